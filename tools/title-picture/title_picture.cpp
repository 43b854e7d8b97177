// The title artwork: two zodiac wheels, the product name "ZODRIN" in golden stroked letters
// with a shadow, and a scattering of stars, on the blue of the launcher's top band.
#include "title_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

namespace zodrin::title {
namespace {

enum Colour : std::uint8_t {
  Black = 0,
  Blue = 1,
  Cyan = 3,
  Brown = 6,
  LightGray = 7,
  LightBlue = 9,
  LightGreen = 10,
  LightCyan = 11,
  LightRed = 12,
  LightMagenta = 13,
  Yellow = 14,
  White = 15
};

// Drawn top row first; the file stores the bottom row first.
struct Canvas {
  std::array<std::array<std::uint8_t, kColumns>, kRows> px{};
  void put(int x, int y, std::uint8_t c) {
    if (x >= 0 && x < kColumns && y >= 0 && y < kRows) px[y][x] = c;
  }
  std::uint8_t at(int x, int y) const { return px[y][x]; }
};

struct Point {
  double x, y;
};

double segmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// A letter is a few polylines in a 10 × 14 box (y downwards).
using Polyline = std::vector<Point>;

Polyline arc(Point centre, double rx, double ry, double fromDeg, double toDeg) {
  Polyline line;
  constexpr int kSteps = 24;
  for (int i = 0; i <= kSteps; ++i) {
    const double a = (fromDeg + (toDeg - fromDeg) * i / kSteps) * std::numbers::pi / 180;
    line.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
  }
  return line;
}

Polyline join(Polyline a, const Polyline& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<Polyline> letter(char c) {
  switch (c) {
    case 'Z':
      return {{{0, 0}, {10, 0}, {0, 14}, {10, 14}}};
    case 'O':
      return {arc({5, 7}, 5, 7, 0, 360)};
    case 'D':
      return {join({{0, 14}, {0, 0}, {3, 0}}, join(arc({3, 7}, 7, 7, -90, 90), {{0, 14}}))};
    case 'R':
      return {
          join({{0, 14}, {0, 0}, {5.5, 0}}, join(arc({5.5, 3.6}, 4.5, 3.6, -90, 90), {{0, 7.2}})),
          {{4.5, 7.2}, {10, 14}}};
    case 'I':
      return {{{5, 0}, {5, 14}}, {{2, 0}, {8, 0}}, {{2, 14}, {8, 14}}};
    case 'N':
      return {{{0, 14}, {0, 0}, {10, 14}, {10, 0}}};
  }
  return {};
}

// One stroked letter: its box starts at (left, top), scaled to width × height pixels.
void drawLetter(Canvas& cv, char c, int left, int top, int width, int height, double halfWidth,
                int shadow) {
  const auto strokes = letter(c);
  const double sx = width / 10.0, sy = height / 14.0;
  auto inside = [&](double x, double y) {
    for (const auto& line : strokes)
      for (std::size_t i = 1; i < line.size(); ++i) {
        Point a{left + line[i - 1].x * sx, top + line[i - 1].y * sy};
        Point b{left + line[i].x * sx, top + line[i].y * sy};
        if (segmentDistance({x, y}, a, b) <= halfWidth) return true;
      }
    return false;
  };
  const int margin = static_cast<int>(halfWidth) + 2;
  for (int pass = 0; pass < 2; ++pass) {  // shadow first, then the letter over it
    const int off = pass == 0 ? shadow : 0;
    for (int y = top - margin; y <= top + height + margin; ++y)
      for (int x = left - margin; x <= left + width + margin; ++x) {
        if (!inside(x - off, y - off)) continue;
        if (pass == 0) {
          cv.put(x, y, Black);
        } else {
          // Gold from a white top edge down to brown at the foot.
          const double t = (y - top + halfWidth) / (height + 2 * halfWidth);
          cv.put(x, y, t < 0.12 ? White : t < 0.72 ? Yellow : Brown);
        }
      }
  }
}

// A zodiac wheel: twelve sectors in the colours of the four elements (fire, earth, air,
// water in the order of the signs), a white rim, a blue centre with a small sun and a few
// planets.
void drawWheel(Canvas& cv, int cx, int cy, double startDeg) {
  constexpr std::array<std::uint8_t, 4> kElement = {LightRed, LightGreen, Yellow, LightCyan};
  constexpr double kOuter = 32, kRing = 21, kCentre = 19;
  for (int y = cy - 34; y <= cy + 34; ++y)
    for (int x = cx - 34; x <= cx + 34; ++x) {
      const double dx = x - cx, dy = y - cy, r = std::hypot(dx, dy);
      double deg = std::atan2(-dy, dx) * 180 / std::numbers::pi - startDeg;
      deg = std::fmod(deg + 720, 360);
      const int sign = static_cast<int>(deg / 30) % 12;
      const double within = std::fmod(deg, 30);
      if (r > kOuter + 1.5) continue;
      if (r > kOuter) {
        cv.put(x, y, White);
      } else if (r > kRing) {
        const bool boundary = within < 30 / (r * 0.9) * 1.2;  // about one pixel wide
        const bool mark = std::abs(r - 26.5) < 1.6 && std::abs(within - 15) < 0.1 * 30 / r * 17;
        cv.put(x, y, boundary || mark ? std::uint8_t{Black} : kElement[sign % 4]);
      } else if (r > kCentre) {
        cv.put(x, y, Brown);
      } else {
        cv.put(x, y, Cyan);
      }
    }
  // The sun: a disk with eight rays.
  for (int y = cy - 14; y <= cy + 14; ++y)
    for (int x = cx - 14; x <= cx + 14; ++x) {
      const double dx = x - cx, dy = y - cy, r = std::hypot(dx, dy);
      const double deg = std::fmod(std::atan2(dy, dx) * 180 / std::numbers::pi + 360, 45);
      if (r <= 6 || (r <= 14 && (deg < 5 || deg > 40))) cv.put(x, y, Yellow);
    }
  // Three planets on their orbit.
  for (double a : {40.0, 160.0, 285.0}) {
    const int px = cx + static_cast<int>(std::lround(16 * std::cos(a * std::numbers::pi / 180)));
    const int py = cy - static_cast<int>(std::lround(16 * std::sin(a * std::numbers::pi / 180)));
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx * dy == 0) cv.put(px + dx, py + dy, LightMagenta);
  }
}

// A four-pointed star.
void drawStar(Canvas& cv, int x, int y, int arm) {
  for (int k = 1; k <= arm; ++k) {
    const std::uint8_t c = k == arm ? LightGray : LightCyan;
    cv.put(x + k, y, c);
    cv.put(x - k, y, c);
    cv.put(x, y + k, c);
    cv.put(x, y - k, c);
  }
  cv.put(x, y, White);
}

// Stars scattered by a fixed linear congruential sequence, so every build draws the same sky.
void drawSky(Canvas& cv) {
  std::uint32_t seed = 20220202u;
  auto next = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  for (int i = 0; i < 140; ++i) {
    const int x = next(kColumns), y = next(kRows);
    if (cv.at(x, y) == Blue) cv.put(x, y, i % 3 == 0 ? White : i % 3 == 1 ? LightGray : LightBlue);
  }
  constexpr std::array<std::pair<int, int>, 8> kStars = {
      {{100, 14}, {140, 48}, {122, 30}, {158, 20}, {482, 22}, {520, 50}, {540, 16}, {505, 34}}};
  for (const auto& [x, y] : kStars) drawStar(cv, x, y, 3);
}

// The ecliptic: a dotted light-blue band under the name from wheel to wheel.
void drawEcliptic(Canvas& cv) {
  for (int x = 76; x <= 564; ++x) {
    const int y =
        63 + static_cast<int>(std::lround(2.5 * std::sin((x - 76) * std::numbers::pi / 122)));
    if (x % 3 != 0) cv.put(x, y, LightBlue);
    if ((x - 76) % 41 == 0) {
      cv.put(x, y - 1, LightMagenta);
      cv.put(x, y + 1, LightMagenta);
      cv.put(x - 1, y, LightMagenta);
      cv.put(x + 1, y, LightMagenta);
      cv.put(x, y, White);
    }
  }
}

}  // namespace

std::vector<std::uint8_t> makeTitlePicture() {
  Canvas cv;
  for (auto& row : cv.px) row.fill(Blue);
  drawEcliptic(cv);
  drawWheel(cv, 38, 34, 0);
  drawWheel(cv, 602, 34, 15);
  constexpr std::string_view kName = "ZODRIN";
  constexpr int kWidth = 34, kHeight = 44, kAdvance = 50;
  const int left = 320 - (kWidth + kAdvance * (static_cast<int>(kName.size()) - 1)) / 2;
  for (std::size_t i = 0; i < kName.size(); ++i)
    drawLetter(cv, kName[i], left + kAdvance * static_cast<int>(i), 8, kWidth, kHeight, 3.6, 3);
  drawSky(cv);

  std::vector<std::uint8_t> bytes;
  bytes.reserve(kBytes);
  for (int r = 0; r < kRows; ++r) {
    const auto& row = cv.px[kRows - 1 - r];
    bytes.insert(bytes.end(), row.begin(), row.end());
  }
  return bytes;
}

}  // namespace zodrin::title
