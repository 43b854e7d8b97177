// The 640×480 screen: palette, drawing state and the primitives.
#include "platform/graphics.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/app.h"
#include "platform/text/cp866.h"
#include "platform/font_data.h"
#include "platform/internal.h"

namespace zodrin::gfx {
namespace {

using detail::bitmapGlyph;
using detail::strokeGlyph;

// Components run 0..63. Entries 0..7 use 0 or 42, except entry 6, whose green is halved to 21 to
// give brown; entries 8..15 are the same hues built from 21 and 63.
constexpr std::array<Rgb, 16> kDefaultPalette = {{{0, 0, 0},
                                                  {0, 0, 42},
                                                  {0, 42, 0},
                                                  {0, 42, 42},
                                                  {42, 0, 0},
                                                  {42, 0, 42},
                                                  {42, 21, 0},
                                                  {42, 42, 42},
                                                  {21, 21, 21},
                                                  {21, 21, 63},
                                                  {21, 63, 21},
                                                  {21, 63, 63},
                                                  {63, 21, 21},
                                                  {63, 21, 63},
                                                  {63, 63, 21},
                                                  {63, 63, 63}}};

// Fill patterns, one byte per row, bit 7 = leftmost pixel.
constexpr std::uint8_t kPatterns[12][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},                           // Empty
    {255, 255, 255, 255, 255, 255, 255, 255},           // Solid
    {255, 255, 0, 0, 255, 255, 0, 0},                   // Line
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},   // LtSlash
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},   // Slash
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},   // BkSlash
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},   // LtBkSlash
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},   // Hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},   // XHatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},   // Interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},   // WideDot
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}};  // CloseDot

// Line style masks, bit 15 = a line's first pixel.
constexpr std::uint16_t kLineMasks[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF0F0};

// Fills are opaque: where a pattern bit is clear, the pixel is overwritten with this colour and
// does not keep what was there.
constexpr int kBackground = 0;

// Each pixel byte is a palette index, not a colour, so changing the palette recolours what is
// already drawn. Values must stay in 0..15: floodFill borrows bit 7 as a marker while it runs.
struct State {
  std::array<std::uint8_t, kWidth * kHeight> pixels{};
  std::array<Rgb, 16> palette = kDefaultPalette;
  int colour = White;
  FillPattern fill = FillPattern::Solid;
  int fillColour = White;
  LineStyle lineStyle = LineStyle::Solid;
  Font font = Font::Default;
  Direction direction = Direction::Horizontal;
  int size = 1;
  HJust hjust = HJust::Left;
  VJust vjust = VJust::Top;
  bool open = false;
};
State& st() {
  static State s;
  return s;
}

inline bool onScreen(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
// Clips silently, which lets callers pass any point. It neither masks the colour nor sets
// screenDirty, so callers supply a colour in 0..15 and set the flag once per primitive.
inline void plot(int x, int y, int colour) {
  if (onScreen(x, y)) st().pixels[y * kWidth + x] = static_cast<std::uint8_t>(colour);
}

// One row segment of a filled area: clipped, pattern applied by screen position.
void fillSpan(int y, int x1, int x2) {
  if (y < 0 || y >= kHeight) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kMaxX);
  // A span wholly off screen ends up reversed here: 700..710 becomes 700..639, and the memset
  // below would get a length of -60, which turns into a huge unsigned count.
  if (x1 > x2) return;
  State& s = st();
  std::uint8_t* row = s.pixels.data() + y * kWidth;
  const std::uint8_t bits = kPatterns[static_cast<int>(s.fill)][y & 7];
  // Rows that are all set or all clear need no per-pixel test. This covers Solid, Empty and each
  // row of Line.
  if (bits == 0xFF || bits == 0) {
    std::memset(row + x1, bits ? s.fillColour : kBackground, x2 - x1 + 1);
    return;
  }
  // Indexing by x & 7 and y & 7 ties the pattern to the screen, so neighbouring areas join without
  // a seam. For LtSlash, row 0 is 0x01 and lights x = 7, 15, 23 and so on.
  for (int x = x1; x <= x2; ++x) row[x] = (bits >> (7 - (x & 7))) & 1 ? s.fillColour : kBackground;
}

// Leaves the pixels and the open flag alone; initGraph sets those itself.
void resetState() {
  State& s = st();
  s.palette = kDefaultPalette;
  s.colour = White;
  s.fill = FillPattern::Solid;
  s.fillColour = White;
  s.lineStyle = LineStyle::Solid;
  s.font = Font::Default;
  s.direction = Direction::Horizontal;
  s.size = 1;
  s.hjust = HJust::Left;
  s.vjust = VJust::Top;
}

// Bresenham's algorithm for all directions, with both end points drawn. From (0,0) to (4,2) it
// visits (0,0), (1,1), (2,1), (3,2), (4,2). Points off screen are still stepped through, so
// clipping does not shift the dash pattern.
void styledLine(int x1, int y1, int x2, int y2, std::uint16_t mask, int colour) {
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (int k = 0;; ++k) {
    // k counts steps, so the mask moves on one bit per pixel and repeats after 16. 0xCCCC gives
    // two pixels on, two off.
    if ((mask >> (15 - (k & 15))) & 1) plot(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    // Taken once, before either update, so both tests judge the same error and one step may move
    // in x and y together.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

// --- text ----------------------------------------------------------------------------------
bool stroked() { return st().font != Font::Default; }
// Size 4 draws one font unit per pixel; size 1 draws at a quarter of that.
double strokeScale() { return st().size / 4.0; }

// A glyph that is not present has both bearings 0, so it takes no room in the text.
int strokeAdvance(unsigned char c) {
  const auto& g = strokeGlyph(st().font, c);
  return g.right - g.left;
}

// Text length along the writing direction and its extent across it, in pixels.
int lengthOf(std::string_view text) {
  if (!stroked()) return 8 * st().size * static_cast<int>(text.size());
  int units = 0;
  for (unsigned char c : text) units += strokeAdvance(c);
  // The sum is rounded once, so rounding errors do not pile up from glyph to glyph.
  return static_cast<int>(std::lround(units * strokeScale()));
}
// For stroked fonts this is the capital height, 9 - (-12) = 21 units, without descenders. At size
// 2 that is 10.5, rounded to 11 pixels.
int heightOf() {
  if (!stroked()) return 8 * st().size;
  return static_cast<int>(
      std::lround((detail::kStrokeBaseline - detail::kStrokeCapTop) * strokeScale()));
}

// Where the text starts along its direction and where its baseline (stroked) or cell top
// (default font) lies across it, after justification. Horizontal: (start x, y); vertical
// text runs upwards from (x, start y).
struct Placement {
  double along, across;
};
// Turns the anchor point and justification into a start for the two text painters. Both painters
// rely on its choice of axis: along is x for horizontal text and y for vertical text.
Placement place(int x, int y, std::string_view text) {
  const State& s = st();
  const int len = lengthOf(text), h = heightOf();
  const bool vertical = s.direction == Direction::Vertical;
  if (!vertical) {
    const int hj = static_cast<int>(s.hjust);
    // Relies on HJust numbering Left 0 and Centre 1. Right uses len - 1 so that the last pixel
    // column falls on x: 16 pixels right-justified at 100 start at 85.
    double sx = hj == 0 ? x : hj == 1 ? x - len / 2.0 : x - (len - 1.0);
    double top;  // y of the cell top / capital top
    switch (s.vjust) {
      case VJust::Top:
        top = y;
        break;
      case VJust::Centre:
        top = y - h / 2.0;
        break;
      default:
        // A stroked font has its baseline exactly on y, while an 8-pixel cell starts at y - 7 so
        // that its last row is y.
        top = stroked() ? y - h : y - (h - 1.0);
        break;
    }
    // Adding h turns the capital top into the baseline that drawStrokeText measures from. It stays
    // unrounded because that function rounds each finished point; the bitmap painter needs whole
    // pixels now.
    return {std::round(sx), stroked() ? top + h : std::round(top)};
  }
  // Vertical: the text runs upwards and the glyphs' tops point left; VJust places its
  // length along y, HJust its height across x.
  double sy = s.vjust == VJust::Bottom   ? y
              : s.vjust == VJust::Centre ? y + len / 2.0
                                         : y + (len - 1.0);
  // With the tops pointing left, this is the x of the letters' tops, and the baseline lies h to
  // the right of it.
  double left;
  switch (s.hjust) {
    case HJust::Left:
      left = x;
      break;
    case HJust::Centre:
      left = x - h / 2.0;
      break;
    default:
      left = stroked() ? x - h : x - (h - 1.0);
      break;
  }
  return {std::round(sy), stroked() ? left + h : std::round(left)};
}

// Each set bit becomes an n by n block of pixels. Clear bits are skipped, so the picture shows
// through behind the letters.
void drawBitmapText(const Placement& p, std::string_view text) {
  const State& s = st();
  const int n = s.size;
  int pen = static_cast<int>(p.along);
  const int across = static_cast<int>(p.across);
  for (unsigned char c : text) {
    const auto& g = bitmapGlyph(c);
    for (int r = 0; r < 8; ++r)
      for (int col = 0; col < 8; ++col) {
        if (!((g[r] >> (7 - col)) & 1)) continue;
        for (int a = 0; a < n; ++a)
          for (int b = 0; b < n; ++b) {
            // For vertical text at size 1 with across 50 and pen 100, glyph row r goes to x = 50 +
            // r and column c to y = 100 - c; the next character starts at y = 92.
            if (s.direction == Direction::Horizontal)
              plot(pen + col * n + b, across + r * n + a, s.colour);
            else  // rotated a quarter turn to the left: rows run left to right, columns upwards
              plot(across + r * n + a, pen - col * n - b, s.colour);
          }
      }
    pen += s.direction == Direction::Horizontal ? 8 * n : -8 * n;
  }
}

// The pen stays in font units and is scaled only when a point is computed, so spacing agrees with
// the unrounded sum in lengthOf.
void drawStrokeText(const Placement& p, std::string_view text) {
  const State& s = st();
  const double k = strokeScale();
  const bool vertical = s.direction == Direction::Vertical;
  double pen = 0;  // font units from the text start
  for (unsigned char c : text) {
    const auto& g = strokeGlyph(s.font, c);
    int px = 0, py = 0;
    for (const auto& pt : g.points) {
      // Subtracting the left bearing puts the glyph's left edge on the pen. With size 2, pen 20,
      // left -10 and x 3, this is (20 + 3 + 10) * 0.5 = 16.5 pixels.
      double u = (pen + pt.x - g.left) * k;             // along the text
      double v = (pt.y - detail::kStrokeBaseline) * k;  // across, negative = up
      int sx = static_cast<int>(std::lround(vertical ? p.across + v : p.along + u));
      // Vertical text advances upwards, hence the minus; v moves to x, where its negative values
      // point left.
      int sy = static_cast<int>(std::lround(vertical ? p.along - u : p.across + v));
      // parseGlyph marks the first point of a glyph as pen up, so the initial px and py are never
      // drawn from. The solid mask keeps the current line style out of text.
      if (!pt.penUp) styledLine(px, py, sx, sy, 0xFFFF, s.colour);
      px = sx;
      py = sy;
    }
    pen += g.right - g.left;
  }
}

const char* fontName(Font f) {
  switch (f) {
    case Font::Triplex:
      return "triplex";
    case Font::Astrology:
      return "astrology";
    case Font::Cyrillic:
      return "cyrillic";
    default:
      return "default";
  }
}

// program, x, y, colour, justification, font, size, direction, the text in UTF-8.
void logText(int x, int y, std::string_view text) {
  // Both tables are indexed by the enum values, so their order must follow HJust and VJust.
  static constexpr const char* kH[] = {"left", "centre", "right"};
  static constexpr const char* kV[] = {"bottom", "centre", "top"};
  const State& s = st();
  // Coordinates are logged as the caller gave them, before justification. The text comes last, so
  // a tab inside it cannot shift the other fields.
  std::string line = std::string(programName()) + "\t" + std::to_string(x) + "\t" +
                     std::to_string(y) + "\t" + std::to_string(s.colour) + "\t" +
                     kH[static_cast<int>(s.hjust)] + "-" + kV[static_cast<int>(s.vjust)] + "\t" +
                     fontName(s.font) + "\t" + std::to_string(s.size) + "\t" +
                     (s.direction == Direction::Vertical ? "v" : "h") + "\t" + cp866ToUtf8(text);
  detail::appendTextLog(line);
}

}  // namespace

// --- start and end ----------------------------------------------------------------------
void initGraph() {
  // Comes first because a missing or bad font file ends in startFailure, which does not return;
  // the backend is then never opened. The state is also complete before openGraphics runs.
  detail::loadFonts(utilDir());
  State& s = st();
  resetState();
  s.pixels.fill(0);
  s.open = true;
  detail::screenDirty = true;
  detail::backend().openGraphics();
}

void closeGraph() {
  State& s = st();
  // Makes a repeated call harmless: the backend is closed once per opening. Pixels and drawing
  // state are kept.
  if (!s.open) return;
  s.open = false;
  detail::backend().closeGraphics();
}

bool graphicsOpen() { return st().open; }

// --- palette ---------------------------------------------------------------------------
void setRGBPalette(int entry, int r, int g, int b) {
  // A bad entry is ignored, while components are clamped: 300 becomes 63.
  if (entry < 0 || entry > 15) return;
  auto c = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 63)); };
  st().palette[entry] = {c(r), c(g), c(b)};
  detail::screenDirty = true;
}
// Clamps the entry, so 20 reads entry 15; detail::paletteArgb wraps instead and would read entry
// 4.
Rgb paletteEntry(int entry) { return st().palette[std::clamp(entry, 0, 15)]; }
const std::array<Rgb, 16>& defaultPalette() { return kDefaultPalette; }

// --- drawing state ---------------------------------------------------------------------
void setColor(int colour) { st().colour = colour & 15; }
int getColor() { return st().colour; }
void setFillStyle(FillPattern pattern, int colour) {
  // The value indexes the 12 rows of kPatterns unchecked in fillSpan, so a number cast to
  // FillPattern must be brought into range here.
  int p = static_cast<int>(pattern);
  st().fill = p >= 0 && p <= 11 ? pattern : FillPattern::Solid;
  st().fillColour = colour & 15;
}
void setLineStyle(LineStyle style) {
  // Same guard for the four entries of kLineMasks, which line indexes directly.
  int v = static_cast<int>(style);
  st().lineStyle = v >= 0 && v <= 3 ? style : LineStyle::Solid;
}
void setTextStyle(Font font, Direction direction, int size) {
  State& s = st();
  s.font = font;
  s.direction = direction;
  s.size = std::clamp(size, 1, 10);
}
void setTextJustify(HJust h, VJust v) {
  st().hjust = h;
  st().vjust = v;
}

// --- primitives --------------------------------------------------------------------------
void clearDevice() {
  st().pixels.fill(0);
  detail::screenDirty = true;
}

void putPixel(int x, int y, int colour) {
  plot(x, y, colour & 15);
  detail::screenDirty = true;
}

// Off screen reads as 0, which a caller cannot tell from a pixel of colour 0.
int getPixel(int x, int y) { return onScreen(x, y) ? st().pixels[y * kWidth + x] : 0; }

void line(int x1, int y1, int x2, int y2) {
  styledLine(x1, y1, x2, y2, kLineMasks[static_cast<int>(st().lineStyle)], st().colour);
  detail::screenDirty = true;
}

// Each side is a separate line, so a dashed style starts afresh at every corner.
void rectangle(int x1, int y1, int x2, int y2) {
  line(x1, y1, x2, y1);
  line(x2, y1, x2, y2);
  line(x2, y2, x1, y2);
  line(x1, y2, x1, y1);
}

// Corners may come in either order and are inclusive. Rows are clipped before the loop, so huge
// coordinates cost no extra passes; fillSpan clips the columns.
void bar(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  for (int y = std::max(y1, 0); y <= std::min(y2, kMaxY); ++y) fillSpan(y, x1, x2);
  detail::screenDirty = true;
}

// Midpoint circle: one eighth is computed and mirrored into the other seven. For r = 3 it steps
// through (3,0), (3,1), (2,2). Radius 0 draws the centre pixel, and the line style has no effect.
void circle(int cx, int cy, int r) {
  if (r < 0) return;
  const int c = st().colour;
  int x = r, y = 0, d = 1 - r;
  while (x >= y) {
    plot(cx + x, cy + y, c), plot(cx - x, cy + y, c), plot(cx + x, cy - y, c),
        plot(cx - x, cy - y, c);
    plot(cx + y, cy + x, c), plot(cx - y, cy + x, c), plot(cx + y, cy - x, c),
        plot(cx - y, cy - x, c);
    ++y;
    if (d < 0) {
      d += 2 * y + 1;
    } else {
      --x;
      d += 2 * (y - x) + 1;
    }
  }
  detail::screenDirty = true;
}

// Scanline fill. Found spans are marked in the screen itself with a bit that no colour uses,
// so the search needs one load per pixel and a fill colour equal to the border colour, or a
// pattern, cannot confuse it; the marked spans are painted with the fill style at the end.
// Each span found scans the next row on in its direction, and the row it came from only
// where it reaches beyond its parent, so most pixels are looked at once or twice.
void floodFill(int x, int y, int border) {
  State& s = st();
  border &= 15;
  // A start on the border colour fills nothing. After this test the seed pixel is known to be
  // fillable, which the first span depends on.
  if (!onScreen(x, y) || s.pixels[y * kWidth + x] == border) return;
  constexpr std::uint8_t kFound = 0x80;
  std::uint8_t* px = s.pixels.data();
  const std::uint8_t b = static_cast<std::uint8_t>(border);
  auto free = [&](const std::uint8_t* row, int i) { return row[i] != b && !(row[i] & kFound); };
  struct Pending {
    int y, l, r, dir;  // span (y, l..r) found; scan row y + dir over l..r
  };
  // Static to keep their capacity between calls, so they must be emptied each time and the
  // function cannot be run concurrently.
  static std::vector<Pending> stack;
  static std::vector<std::pair<int, int>> spans;  // (row, l | r << 16) of every span found
  stack.clear();
  spans.clear();
  // Marking at once makes the pixels no longer free, so no span is found twice and the search must
  // end.
  auto found = [&](int row, int l, int r) {
    std::memset(px + row * kWidth + l, kFound, r - l + 1);
    spans.push_back({row, l | (r << 16)});
  };
  {
    const std::uint8_t* row = px + y * kWidth;
    int l = x, r = x;
    while (l > 0 && free(row, l - 1)) --l;
    while (r < kMaxX && free(row, r + 1)) ++r;
    found(y, l, r);
    stack.push_back({y, l, r, 1});
    stack.push_back({y, l, r, -1});
  }
  while (!stack.empty()) {
    // Copied, because the pushes below may reuse or move the stack's storage.
    const Pending p = stack.back();
    stack.pop_back();
    const int ny = p.y + p.dir;
    if (ny < 0 || ny > kMaxY) continue;
    const std::uint8_t* row = px + ny * kWidth;
    for (int i = p.l; i <= p.r; ++i) {
      if (!free(row, i)) continue;
      int l = i, r = i;
      while (l > 0 && free(row, l - 1)) --l;
      while (r < kMaxX && free(row, r + 1)) ++r;
      found(ny, l, r);
      stack.push_back({ny, l, r, p.dir});
      // The overhang may open into areas of the parent's row not yet seen. If the parent is 10..20
      // and this span 5..25, that row is searched again over 5..9 and 21..25 only.
      if (l < p.l) stack.push_back({ny, l, p.l - 1, -p.dir});
      if (r > p.r) stack.push_back({ny, p.r + 1, r, -p.dir});
      // The pixel at r + 1 is already known to be blocked or off screen, so the loop's own
      // increment goes on to r + 2.
      i = r + 1;
    }
  }
  // Must wait until the search is over, since painting removes the marks. fillSpan writes every
  // pixel of a span, set or background, so no marker bit remains.
  for (auto [row, lr] : spans) fillSpan(row, lr & 0xFFFF, lr >> 16);
  detail::screenDirty = true;
}

// --- text ---------------------------------------------------------------------------------
void outTextXY(int x, int y, std::string_view text) {
  // Returns at once when the fonts are loaded, and lets text be drawn without a prior initGraph.
  detail::loadFonts(utilDir());
  if (detail::textLogEnabled()) logText(x, y, text);
  Placement p = place(x, y, text);
  if (stroked())
    drawStrokeText(p, text);
  else
    drawBitmapText(p, text);
  detail::screenDirty = true;
}

int textWidth(std::string_view text) {
  // Stroked widths come from the glyph bearings, so the fonts must be loaded; textHeight uses
  // constants and needs no loading.
  detail::loadFonts(utilDir());
  return lengthOf(text);
}
int textHeight(std::string_view) { return heightOf(); }

// --- saving a rectangle ------------------------------------------------------------------
SavedArea saveArea(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  SavedArea a;
  a.x1 = std::max(x1, 0);
  a.y1 = std::max(y1, 0);
  // The clipped width, at least 0: x from -5 to 4 gives x1 = 0 and width 5, while 700..710 gives
  // 639 - 700 + 1 = -60 and so 0.
  a.width = std::max(0, std::min(x2, kMaxX) - a.x1 + 1);
  a.height = std::max(0, std::min(y2, kMaxY) - a.y1 + 1);
  a.pixels.resize(static_cast<size_t>(a.width) * a.height);
  for (int r = 0; r < a.height; ++r)
    std::memcpy(a.pixels.data() + r * a.width, st().pixels.data() + (a.y1 + r) * kWidth + a.x1,
                a.width);
  return a;
}

// The position is not clipped again, so the area must be one that saveArea produced. An empty area
// copies nothing.
void restoreArea(const SavedArea& a) {
  if (a.pixels.size() != static_cast<size_t>(a.width) * a.height) return;
  for (int r = 0; r < a.height; ++r)
    std::memcpy(st().pixels.data() + (a.y1 + r) * kWidth + a.x1, a.pixels.data() + r * a.width,
                a.width);
  detail::screenDirty = true;
}

// --- for tests and screenshots ------------------------------------------------------------
std::span<const std::uint8_t> frameBuffer() { return {st().pixels.data(), st().pixels.size()}; }

bool writePng(const std::string& hostPath) {
  FILE* f = std::fopen(hostPath.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // An error in any later libpng call jumps back to this test with a nonzero value, so this branch
  // handles every libpng failure. The pointers are tested first because png_jmpbuf needs a valid
  // png.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color pal[16];
  for (int i = 0; i < 16; ++i) {
    // Widens 6 bits to 8 by repeating the top bits, so the ends of the range are exact: 0 gives 0,
    // 21 gives 85, 42 gives 170 and 63 gives 255.
    auto e = [](std::uint8_t v) { return static_cast<png_byte>((v << 2) | (v >> 4)); };
    pal[i] = {e(st().palette[i].r), e(st().palette[i].g), e(st().palette[i].b)};
  }
  png_set_PLTE(png, info, pal, 16);
  png_write_info(png, info);
  for (int y = 0; y < kHeight; ++y) png_write_row(png, st().pixels.data() + y * kWidth);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the last buffered bytes, so a write error may show only here.
  return std::fclose(f) == 0;
}

}  // namespace zodrin::gfx

namespace zodrin::detail {
// Set by the functions above when they change pixels or palette; setters for colour, style and
// justification leave it alone.
bool screenDirty = false;
// The pointer stays valid for the whole run because the state is static. Writing through it does
// not set screenDirty.
std::uint8_t* pixels() { return gfx::st().pixels.data(); }
const std::array<gfx::Rgb, 16>& palette() { return gfx::st().palette; }
// The result is opaque, with red above green above blue: default entry 6, {42, 21, 0}, gives
// 0xFFAA5500.
std::uint32_t paletteArgb(int entry) {
  gfx::Rgb c = gfx::st().palette[entry & 15];
  auto e = [](std::uint8_t v) { return static_cast<std::uint32_t>((v << 2) | (v >> 4)); };
  return 0xFF000000u | (e(c.r) << 16) | (e(c.g) << 8) | e(c.b);
}
}  // namespace zodrin::detail
