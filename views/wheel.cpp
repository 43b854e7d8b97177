// The chart wheel: zodiac ring, cusps, bodies, aspects, and the command buttons.
#include "views/wheel.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "platform/text/cp866.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "views/reports.h"
#include "views/screens/chart_views.h"
#include "engine/chart/criteria.h"

namespace zodrin::wheel {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBodyGap = 8.0;    // degrees between body glyphs
constexpr double kGlyphHalf = 6.0;  // half the side of a body glyph's box

// Element colours of the signs: fire, earth, air, water.
constexpr int kElementColour[4] = {gfx::Red, gfx::Green, gfx::Magenta, gfx::Blue};

constexpr int kCentreButtonColour = gfx::Yellow;

double norm360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360.0 : a;
}

void radialLine(double angle, double r1, double r2, int colour) {
  int x1, y1, x2, y2;
  pointAt(angle, r1, x1, y1);
  pointAt(angle, r2, x2, y2);
  gfx::setColor(colour);
  gfx::line(x1, y1, x2, y2);
}

void glyphAt(double angle, double radius, char glyph, int colour, int size) {
  int x, y;
  pointAt(angle, radius, x, y);
  gfx::setTextStyle(gfx::Font::Astrology, gfx::Direction::Horizontal, size);
  gfx::setTextJustify(gfx::HJust::Centre, gfx::VJust::Centre);
  gfx::setColor(colour);
  gfx::outTextXY(x, y, std::string_view(&glyph, 1));
}

void defaultText(gfx::HJust h, gfx::VJust v) {
  gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1);
  gfx::setTextJustify(h, v);
}

// The ring: its inner border, the sign boundaries, ten-degree ticks and the sign glyphs.
void drawZodiacRing(double asc) {
  gfx::setColor(gfx::DarkGray);
  gfx::circle(kCentreX, kCentreY, kRingRadius);
  for (int d = 0; d < 360; d += 10)
    radialLine(screenAngle(d, asc), kRingRadius, d % 30 == 0 ? kOuterRadius : kRingRadius + 4,
               gfx::DarkGray);
  for (int s = 0; s < 12; ++s)
    glyphAt(screenAngle(30 * s + 15, asc), kSignRadius, gfx::kSignGlyph[s], kElementColour[s % 4],
            2);
}

// The cusps with their house numbers; the Ascendant-Descendant and Midheaven-IC axes in
// colour 4, drawn three pixels wide across the ring.
void drawCusps(const ChartRecord& c) {
  const double asc = c.Cusp[1];
  for (int h = 1; h <= 12; ++h) {
    const double a = screenAngle(c.Cusp[h], asc);
    const bool axis = h == 1 || h == 4 || h == 7 || h == 10;
    if (!axis) {
      radialLine(a, kInnerRadius, kRingRadius, gfx::Blue);
      continue;
    }
    for (double off : {-0.4, 0.0, 0.4}) radialLine(a + off, kInnerRadius, kOuterRadius, gfx::Red);
  }
  // Each house number just outside the inner circle, its box kept clear of the circle and
  // of the body glyphs further out, however wide the number stands along the radius.
  defaultText(gfx::HJust::Centre, gfx::VJust::Centre);
  for (int h = 1; h <= 12; ++h) {
    const double from = c.Cusp[h], to = c.Cusp[h % 12 + 1];
    const double a = screenAngle(from + norm360(to - from) / 2, asc) * kPi / 180.0;
    const std::string number = std::to_string(h);
    const double halfAlongRadius = std::fabs(std::cos(a)) * gfx::textWidth(number) / 2 +
                                   std::fabs(std::sin(a)) * gfx::textHeight(number) / 2;
    int x, y;
    pointAt(a * 180.0 / kPi, kInnerRadius + 2 + halfAlongRadius, x, y);
    gfx::setColor(gfx::DarkGray);
    gfx::outTextXY(x, y, number);
  }
}

// The axis names just inside the inner circle, each on a patch of the disc's colour over the
// aspect lines that start there.
void drawAxisName(double angle, std::string_view name) {
  int x, y;
  pointAt(angle + 8, kInnerRadius - 14, x, y);
  defaultText(gfx::HJust::Centre, gfx::VJust::Centre);
  const int half = gfx::textWidth(name) / 2;
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::LightCyan);
  gfx::bar(x - half - 1, y - 5, x + half, y + 4);
  gfx::setColor(gfx::Red);
  gfx::outTextXY(x, y, name);
}

void drawAxisNames(const ChartRecord& c) {
  drawAxisName(screenAngle(c.Cusp[1], c.Cusp[1]), "AC");
  drawAxisName(screenAngle(c.Cusp[10], c.Cusp[1]), "MC");
}

void drawAspects(const ChartRecord& c) {
  const double asc = c.Cusp[1];
  for (const AspectLine& l : aspectLines(c)) {
    int x1, y1, x2, y2;
    pointAt(screenAngle(c.BodyLongitude[l.a], asc), kAspectRadius, x1, y1);
    pointAt(screenAngle(c.BodyLongitude[l.b], asc), kAspectRadius, x2, y2);
    gfx::setColor(l.colour);
    gfx::line(x1, y1, x2, y2);
  }
}

// Each body: a tick at its true longitude on the ring's inner edge and its glyph at the
// spread-apart angle.
void drawBodies(const ChartRecord& c) {
  const double asc = c.Cusp[1];
  std::vector<double> angles;
  for (int b = 1; b <= kBodies; ++b) angles.push_back(screenAngle(c.BodyLongitude[b], asc));
  const std::vector<double> shown = spreadApart(angles, kBodyGap);
  for (int b = 1; b <= kBodies; ++b) {
    radialLine(angles[b - 1], kRingRadius - 3, kRingRadius, gfx::Black);
    // The glyph's box (about 12 pixels square) ends just inside the ticks, whatever its angle.
    const double a = shown[b - 1] * kPi / 180.0;
    const double halfAlongRadius = kGlyphHalf * (std::fabs(std::cos(a)) + std::fabs(std::sin(a)));
    const double radius = kBodyOuterRadius - halfAlongRadius;
    // A patch of the ring's colour first, so that a cusp or axis line under the glyph does
    // not run through it.
    int x, y;
    pointAt(shown[b - 1], radius, x, y);
    fillDisc(x, y, static_cast<int>(kGlyphHalf) + 1, gfx::Cyan);
    glyphAt(shown[b - 1], radius, gfx::kPlanetGlyph[b - 1], gfx::Black, 2);
  }
}

void drawRoundButton(const RoundButton& b, int colour) {
  const int cx = (b.zone.x1 + b.zone.x2) / 2, cy = (b.zone.y1 + b.zone.y2) / 2;
  fillDisc(cx, cy, kButtonRadius, colour);
  gfx::setColor(gfx::DarkGray);
  gfx::circle(cx, cy, kButtonRadius);
  gfx::setColor(gfx::Black);
  gfx::circle(cx, cy, kButtonRadius - 2);
  drawCaption(cx, cy, b.caption, 0);
}

}  // namespace

void drawEscButton() {
  const Rect& r = kEscButton;
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Blue);
  gfx::bar(r.x1, r.y1, r.x2, r.y2);
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::LightRed);
  gfx::bar(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1);
  defaultText(gfx::HJust::Centre, gfx::VJust::Centre);
  gfx::setColor(gfx::White);
  gfx::outTextXY((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2 + 1, "Esc");
  defaultText(gfx::HJust::Left, gfx::VJust::Top);
}

std::vector<AspectLine> aspectLines(const ChartRecord& c) {
  std::vector<AspectLine> lines;
  for (int a = 1; a <= kBodies; ++a)
    for (int b = a + 1; b <= kBodies; ++b)
      if (const views::Aspect asp = views::aspectBetween(c.BodyLongitude, a, b);
          asp.kind != views::AspectKind::None)
        lines.push_back({a, b, views::aspectColour(asp.kind)});
  return lines;
}

double screenAngle(double longitude, double ascendant) {
  return norm360(180.0 + longitude - ascendant);
}

void pointAt(double angle, double radius, int& x, int& y) {
  const double r = angle * kPi / 180.0;
  x = kCentreX + static_cast<int>(std::lround(radius * std::cos(r)));
  y = kCentreY - static_cast<int>(std::lround(radius * std::sin(r)));
}

std::vector<double> spreadApart(const std::vector<double>& angles, double minGap) {
  const size_t n = angles.size();
  std::vector<double> shown(n);
  if (n == 0) return shown;
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return norm360(angles[a]) < norm360(angles[b]); });
  // Cut the circle open at its widest gap, so the points lie on a line.
  size_t start = 0;
  double widest = -1;
  for (size_t i = 0; i < n; ++i) {
    const double gap = norm360(angles[order[i]] - angles[order[(i + n - 1) % n]]);
    const double g = n == 1 ? 360 : gap;
    if (g > widest) widest = g, start = i;
  }
  const double base = norm360(angles[order[start]]);
  std::vector<double> pos(n);
  for (size_t i = 0; i < n; ++i) pos[i] = norm360(angles[order[(start + i) % n]] - base);
  // Clusters of neighbours closer than the gap, each laid out evenly around its mean;
  // merge clusters that touch until none do.
  struct Cluster {
    size_t first, count;
    double sum, begin;
  };
  std::vector<Cluster> clusters;
  for (size_t i = 0; i < n; ++i) clusters.push_back({i, 1, pos[i], pos[i]});
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t k = 0; k + 1 < clusters.size(); ++k) {
      Cluster& a = clusters[k];
      const Cluster& b = clusters[k + 1];
      if (b.begin - (a.begin + (a.count - 1) * minGap) >= minGap - 1e-9) continue;
      a.count += b.count;
      a.sum += b.sum;
      a.begin = a.sum / a.count - (a.count - 1) * minGap / 2;
      clusters.erase(clusters.begin() + k + 1);
      merged = true;
      break;
    }
  }
  for (const Cluster& c : clusters)
    for (size_t j = 0; j < c.count; ++j)
      shown[order[(start + c.first + j) % n]] = norm360(base + c.begin + j * minGap);
  return shown;
}

int verdictColour(int verdict) {
  // Unfavourable is the screen's own light grey: it is painted dark grey so that it shows.
  if (verdict == kVerdictUnfavourable) return gfx::DarkGray;
  return verdict >= 0 && verdict <= 15 ? verdict : gfx::LightGray;
}

void fillDisc(int cx, int cy, int radius, int colour) {
  gfx::setFillStyle(gfx::FillPattern::Solid, colour);
  for (int dy = -radius; dy <= radius; ++dy) {
    const int dx = static_cast<int>(std::sqrt(double(radius) * radius - double(dy) * dy));
    gfx::bar(cx - dx, cy + dy, cx + dx, cy + dy);
  }
}

void drawCaption(int cx, int cy, std::string_view cp866, int hotIndex) {
  defaultText(gfx::HJust::Centre, gfx::VJust::Centre);
  std::string blanked(cp866);
  const bool hasHot = hotIndex >= 0 && hotIndex < static_cast<int>(blanked.size());
  if (hasHot) blanked[hotIndex] = ' ';
  gfx::setColor(gfx::Black);
  gfx::outTextXY(cx, cy, blanked);
  if (!hasHot) return;
  const int left = cx - gfx::textWidth(blanked) / 2;
  gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Centre);
  gfx::setColor(gfx::LightRed);
  gfx::outTextXY(left + gfx::textWidth(cp866.substr(0, hotIndex)), cy, cp866.substr(hotIndex, 1));
}

void drawCommandButton(const Rect& r, std::string_view cp866, int hotIndex) {
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::LightGreen);
  gfx::bar(r.x1, r.y1, r.x2, r.y2);
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::Black);
  gfx::bar(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1);
  gfx::setFillStyle(gfx::FillPattern::Solid, gfx::LightGreen);
  gfx::bar(r.x1 + 2, r.y1 + 2, r.x2 - 2, r.y2 - 2);
  drawCaption((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2 + 1, cp866, hotIndex);
}

// Leaves the default font justified left and top.
void drawChartWheel(const ChartRecord& chart, const std::array<int16_t, 9>& verdicts) {
  drawZodiacRing(chart.Cusp[1]);
  drawCusps(chart);
  drawAspects(chart);
  drawAxisNames(chart);
  drawBodies(chart);
  for (const RoundButton& b : kRoundButtons)
    drawRoundButton(
        b, b.verdictSlot == 0 ? kCentreButtonColour : verdictColour(verdicts[b.verdictSlot]));
  drawCommandButton(kEventsButton, "СОБЫТИЯ"_cp866, 3);    // Ы: the events of the life
  drawCommandButton(kSweepButton, "ВРЕМЯ"_cp866, 4);       // Я: the sweep of the birth day
  drawCommandButton(kSaveButton, "ЗАНЕСТИ"_cp866, 3);      // Е: save the time and leave
  drawCommandButton(kReportButton, "ФАЙЛ"_cp866, 0);       // Ф: write the portrait file
  drawCommandButton(kAnalysisFButton, "АНАЛИЗ"_cp866, 0);  // А: analysis screen F
  drawEscButton();
  defaultText(gfx::HJust::Left, gfx::VJust::Top);
  gfx::setColor(gfx::White);
}

}  // namespace zodrin::wheel

namespace zodrin {

// The wheel shows no scores: they reach the screen through the verdicts.
void drawWheel(std::array<double, 21>& /*scores*/, std::array<int16_t, 9> verdicts) {
  wheel::drawChartWheel(runRecords().chart, verdicts);
}

}  // namespace zodrin
