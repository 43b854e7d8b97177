// Test support for the analysis screens: the text log the headless screen keeps, pixels of
// screenshots, and a fixture person with the chart computed for it.
#pragma once

#include <png.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "rectify/analysis/chart.h"

namespace zodrin::screentest {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void spit(const fs::path& p, std::string_view bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// One text drawn: position, colour, justification and the text in UTF-8; markers ("#shot
// NAME") have no position and keep the marker in text.
struct Drawn {
  int x = 0, y = 0, colour = 0;
  std::string justify, text;
  bool marker = false;
};

inline std::vector<Drawn> parseTextLog(const std::string& log) {
  std::vector<Drawn> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f;
    size_t start = 0;
    for (size_t tab; f.size() < 8 && (tab = line.find('\t', start)) != std::string::npos;
         start = tab + 1)
      f.push_back(line.substr(start, tab - start));
    if (f.size() < 8) {
      Drawn m;
      m.marker = true;
      m.text = line.substr(start);
      out.push_back(m);
      continue;
    }
    out.push_back({std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3]), f[4], line.substr(start)});
  }
  return out;
}

inline bool drawn(const std::vector<Drawn>& all, std::string_view utf8) {
  for (const Drawn& d : all)
    if (!d.marker && d.text == utf8) return true;
  return false;
}

// Characters, not bytes: the default font draws 8 pixels per character.
inline int characters(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// Texts of the default font that would run past the right edge or the bottom.
inline std::vector<std::string> outsideScreen(const std::vector<Drawn>& all, int right = 640) {
  std::vector<std::string> bad;
  for (const Drawn& d : all) {
    if (d.marker) continue;
    const int w = 8 * characters(d.text);
    const int x1 = d.justify.rfind("centre", 0) == 0 ? d.x - w / 2 : d.x;
    if (x1 < 0 || x1 + w > right || d.y < 0 || d.y + 8 > 480) bad.push_back(d.text);
  }
  return bad;
}

// The colour of one pixel of a PNG screenshot as 0xRRGGBB (0xFFFFFFFF when unreadable).
inline unsigned pixel(const fs::path& png, int x, int y) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, png.c_str())) return 0xFFFFFFFF;
  img.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> buf(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return 0xFFFFFFFF;
  const unsigned char* p = buf.data() + (y * img.width + x) * 3;
  return (p[0] << 16) | (p[1] << 8) | p[2];
}

// The standard VGA colours as a screenshot shows them (6-bit values scaled to 8 bits).
inline unsigned rgbOf(int r6, int g6, int b6) {
  auto s = [](int v) { return static_cast<unsigned>(v * 255 / 63); };
  return (s(r6) << 16) | (s(g6) << 8) | s(b6);
}

// The fixture person: a woman born 17 March 1963, 04:35:20 at 55°45' N, 37°37' E.
inline PersonRecord fixturePerson() {
  PersonRecord p;
  p.name = utf8ToCp866("Петрова Анна");
  p.sex = kSexFemale;
  p.birthDay = 17, p.birthMonth = 3, p.birthYear = 1963;
  p.birthHour = 4, p.birthMinute = 35, p.birthSecond = 20;
  p.latitudeDeg = 55, p.latitudeMin = 45, p.longitudeDeg = 37, p.longitudeMin = 37;
  p.extraText = std::string(15, ' ');
  return p;
}

// The 13 lines of its person record, CP866 with CR LF.
inline std::string recordBytes(const PersonRecord& p) {
  std::string out = p.name + "\r\n" + std::string(1, p.sex) + "\r\n";
  for (int v : {p.birthDay, p.birthMonth, p.birthYear, p.birthHour, p.birthMinute, p.birthSecond,
                p.latitudeDeg, p.latitudeMin, p.longitudeDeg, p.longitudeMin})
    out += std::to_string(v) + "\r\n";
  return out + p.extraText + "\r\n";
}

}  // namespace zodrin::screentest
