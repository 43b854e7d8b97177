// Loading the fonts from UTIL: the PSF console font and the Hershey .jhf stroke files.
#include <sys/stat.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/text/cp866.h"
#include "platform/files/files.h"
#include "platform/font_data.h"
#include "platform/internal.h"

namespace zodrin::detail {
namespace {

constexpr const char* kBitmapFile = "FullCyrSlav-VGA8.psf.gz";
constexpr const char* kRomanFile = "rowmant.jhf";
constexpr const char* kAstrologyFile = "astrology.jhf";
constexpr const char* kCyrillicFile = "cyrillic.jhf";

// The Cyrillic Hershey face keeps its letters at ASCII positions: the position of
// А..Я and а..я in that file.
constexpr unsigned char kCyrillicCapitals[32] = {65, 66, 86, 71, 68, 91, 72, 90, 73, 69, 75,
                                                 76, 77, 78, 79, 80, 82, 83, 84, 89, 70, 88,
                                                 96, 74, 81, 87, 93, 36, 95, 67, 85, 94};
constexpr unsigned char kCyrillicSmall[32] = {97,  98,  118, 103, 100, 123, 104, 122, 105, 101, 107,
                                              108, 109, 110, 111, 112, 114, 115, 116, 121, 102, 120,
                                              37,  106, 113, 119, 124, 38,  126, 99,  117, 125};

// The file's capital Й is a copy of И: the breve of й, raised to capital height.
constexpr const char* kCapitalShortIBreve = " ROBOANANBODQESEUDVB";
// The Hershey set has no Libra: the balance, a hump over a line, in the same units.
constexpr const char* kLibraGlyph = "12345 16G]JWZW RJSOSNQNOOMQLSLUMVOVQUSZS";

struct Fonts {
  std::array<BitmapGlyph, 256> bitmap{};
  std::array<StrokeGlyph, 256> triplex, astrology, cyrillic;
  bool loaded = false;
};
Fonts& fonts() {
  static Fonts f;
  return f;
}

[[noreturn]] void missing(const std::string& path, const char* what) {
  startFailure(std::string("font file ") + path + " " + what);
}

// --- PSF version 1 ------------------------------------------------------------------------
// The whole font file through the one whole-file reader: never waits on a FIFO or a device,
// and refuses a file far larger than any font.
std::string readFontFile(const std::string& path) {
  std::string bytes;
  switch (files::readFile(path, bytes, files::kFontFileLimit)) {
    case DosCode::Ok:
      return bytes;
    case DosCode::FileNotFound:
    case DosCode::PathNotFound:
      missing(path, "not found");
    case DosCode::DiskRead:
      missing(path, "is not readable (a read error, or larger than a font)");
    default:
      missing(path, "is not readable");
  }
}

std::string gunzipFile(const std::string& path) {
  const std::string packed = readFontFile(path);
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) missing(path, "is not readable");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  std::string data;
  char buf[8192];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    data.append(buf, sizeof buf - z.avail_out);
    if (data.size() > files::kFontFileLimit) rc = Z_MEM_ERROR;  // a packed bomb
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) missing(path, "is not readable");
  return data;
}

void loadBitmapFont(const std::string& path, std::array<BitmapGlyph, 256>& out) {
  std::string d = gunzipFile(path);
  auto u8 = [&](size_t i) { return static_cast<unsigned char>(d[i]); };
  if (d.size() < 4 || u8(0) != 0x36 || u8(1) != 0x04 || u8(3) != 8)
    missing(path, "is not an 8x8 PSF font");
  const int count = (u8(2) & 1) ? 512 : 256;
  const size_t glyphBytes = 8;
  if (d.size() < 4 + count * glyphBytes) missing(path, "is truncated");
  // Unicode table: per glyph, 16-bit values up to FFFF; FFFE starts sequences (skipped).
  std::map<char32_t, int> glyphOf;
  if (u8(2) & 2) {
    size_t p = 4 + count * glyphBytes;
    for (int g = 0; g < count && p + 1 < d.size(); ++g) {
      bool sequence = false;
      while (p + 1 < d.size()) {
        unsigned v = u8(p) | (u8(p + 1) << 8);
        p += 2;
        if (v == 0xFFFF) break;
        if (v == 0xFFFE) sequence = true;
        if (!sequence) glyphOf.emplace(v, g);
      }
    }
  } else {
    for (int g = 0; g < count; ++g) glyphOf.emplace(cp866ToUnicode(g & 0xFF), g);
  }
  for (int code = 0; code < 256; ++code) {
    auto it = glyphOf.find(cp866ToUnicode(static_cast<unsigned char>(code)));
    if (code == 0 || it == glyphOf.end()) continue;  // blank
    for (int r = 0; r < 8; ++r) out[code][r] = u8(4 + it->second * glyphBytes + r);
  }
}

// --- Hershey .jhf ---------------------------------------------------------------------------
// Each glyph: a 5-character number, a 3-character vertex count, then the vertex pairs
// (coordinate + 'R'); the first pair holds the side bearings, " R" lifts the pen. Long glyphs
// may continue on the next line.
StrokeGlyph parseGlyph(const std::string& body, int vertices) {
  StrokeGlyph g;
  g.present = true;
  if (body.size() < 2) return g;
  g.left = body[0] - 'R';
  g.right = body[1] - 'R';
  bool penUp = true;
  for (int i = 1; i < vertices && 2 * i + 1 < static_cast<int>(body.size()); ++i) {
    char a = body[2 * i], b = body[2 * i + 1];
    if (a == ' ' && b == 'R') {
      penUp = true;
      continue;
    }
    g.points.push_back(
        {static_cast<std::int8_t>(a - 'R'), static_cast<std::int8_t>(b - 'R'), penUp});
    penUp = false;
  }
  return g;
}

std::vector<StrokeGlyph> parseJhf(std::istream& in, const std::string& path) {
  std::vector<StrokeGlyph> glyphs;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    if (line.size() < 8) missing(path, "has a malformed glyph line");
    int vertices = std::atoi(line.substr(5, 3).c_str());
    std::string body = line.substr(8);
    while (static_cast<int>(body.size()) < 2 * vertices && std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      body += line;
    }
    glyphs.push_back(parseGlyph(body, vertices));
  }
  return glyphs;
}

std::vector<StrokeGlyph> loadJhf(const std::string& path) {
  std::istringstream in(readFontFile(path));
  auto glyphs = parseJhf(in, path);
  if (glyphs.size() < 95) missing(path, "has too few glyphs");
  return glyphs;
}

StrokeGlyph parseOne(const std::string& text) {
  std::istringstream in(text);
  return parseJhf(in, "built-in glyph").at(0);
}

// Files hold the glyphs of codes 32, 33, ... in order.
void placeAscii(const std::vector<StrokeGlyph>& file, std::array<StrokeGlyph, 256>& font, int from,
                int to) {
  for (int code = from; code <= to && code - 32 < static_cast<int>(file.size()); ++code)
    font[code] = file[code - 32];
}

void placeCyrillicLetters(const std::vector<StrokeGlyph>& cyr, std::array<StrokeGlyph, 256>& font) {
  for (int i = 0; i < 32; ++i) {
    int capital = unicodeToCp866(0x0410 + i), small = unicodeToCp866(0x0430 + i);
    font[capital] = cyr[kCyrillicCapitals[i] - 32];
    font[small] = cyr[kCyrillicSmall[i] - 32];
  }
  StrokeGlyph shortI = font[unicodeToCp866(0x0418)];
  for (StrokeGlyph::Point p : parseOne(std::string("12345 11F^") + kCapitalShortIBreve).points)
    shortI.points.push_back(p);
  font[unicodeToCp866(0x0419)] = shortI;
  font[0xF0] = font[unicodeToCp866(0x0415)];  // Ё as Е
  font[0xF1] = font[unicodeToCp866(0x0435)];  // ё as е
}

}  // namespace

bool fontsLoaded() { return fonts().loaded; }

void loadFonts(const std::string& utilDir) {
  Fonts& f = fonts();
  if (f.loaded) return;
  auto in = [&](const char* name) { return utilDir + "/" + name; };
  // Check every file first so that the message names the first missing one.
  for (const char* name : {kBitmapFile, kRomanFile, kAstrologyFile, kCyrillicFile}) {
    struct stat sb {};
    if (::stat(in(name).c_str(), &sb) != 0) missing(in(name), "not found");
  }
  loadBitmapFont(in(kBitmapFile), f.bitmap);
  auto roman = loadJhf(in(kRomanFile));
  auto astro = loadJhf(in(kAstrologyFile));
  auto cyr = loadJhf(in(kCyrillicFile));

  placeAscii(roman, f.triplex, 32, 126);
  placeCyrillicLetters(cyr, f.triplex);

  placeAscii(roman, f.cyrillic, 32, 126);
  for (int code = 32; code <= 126; ++code)
    if (!(code >= 'A' && code <= 'Z') && !(code >= 'a' && code <= 'z') && code != 36 &&
        code != 37 && code != 38 && code != 96)
      f.cyrillic[code] = cyr[code - 32];
  placeCyrillicLetters(cyr, f.cyrillic);

  placeAscii(astro, f.astrology, 32, 127);
  f.astrology[0x7F] = parseOne(kLibraGlyph);
  f.loaded = true;
}

const BitmapGlyph& bitmapGlyph(unsigned char code) { return fonts().bitmap[code]; }

const StrokeGlyph& strokeGlyph(gfx::Font font, unsigned char code) {
  Fonts& f = fonts();
  switch (font) {
    case gfx::Font::Astrology:
      return f.astrology[code];
    case gfx::Font::Cyrillic:
      return f.cyrillic[code];
    default:
      return f.triplex[code];
  }
}

}  // namespace zodrin::detail
