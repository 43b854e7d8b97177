/*
 * Draws a chart record as a wheel of vector shapes, on a given canvas or as an SVG of its own with
 * a legend of the aspects. wheelGeometry works out the angles, glyph places, labels and aspects,
 * and the drawing helpers share its result, so they agree on where things stand. Angles are screen
 * degrees reckoned from cusp 1, and wheelPoint turns them into points round the centre (0, 0).
 * Later parts paint over earlier ones, so the order in drawWheel matters. The legend is measured
 * and drawn from the same layout function.
 */
#include "views/documents/vector_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "views/documents/glyphs.h"
#include "views/texts/words.h"
#include "views/wheel.h"

namespace zodrin::documents {

namespace {

constexpr double kPi = 3.14159265358979323846;

// As the chart screen spaces and boxes its body glyphs.
constexpr double kBodyGap = 8.0;    // degrees between glyphs
constexpr double kGlyphHalf = 6.0;  // half the side of a glyph's box

// Print sizes of what the screen draws in its 8x8 font, and of the new position labels.
constexpr double kHouseNumberSize = 6.0;
constexpr double kAxisNameSize = 7.0;
constexpr double kLabelSize = 4.5;
constexpr double kCapHeight = 0.73;  // DejaVu's digits and capitals, in ems

constexpr double kThinLine = 0.8;
constexpr double kAxisLine = 1.8;  // the screen's three lines side by side
constexpr double kAspectLine = 0.7;

// Element colours of the signs (fire, earth, air, water), the screen's palette indices.
constexpr int kElementColour[4] = {gfx::Red, gfx::Green, gfx::Magenta, gfx::Blue};
// This colour and the next also fill the patches behind body glyphs and axis names, which blend in
// because they match their ground.
constexpr int kRingColour = gfx::Cyan;  // MERAN's pale rose
constexpr int kDiscColour = gfx::LightCyan;
constexpr int kLabelColour = gfx::Blue;  // set off from the black glyphs

// fmod keeps the sign of its argument, so a negative angle is raised by a full turn: -30 becomes
// 330.
double norm360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360.0 : a;
}

double rad(double degrees) { return degrees * kPi / 180.0; }

// How far a box of width w and height h reaches along the radius at a screen angle, from its
// centre.
double halfAlongRadius(double angle, double w, double h) {
  // For a box 10 wide and 4 high this gives 5 at 0 degrees, 2 at 90 and about 4.95 at 45.
  return std::fabs(std::cos(rad(angle))) * w / 2 + std::fabs(std::sin(rad(angle))) * h / 2;
}

// The radius of a glyph's centre that keeps its upright box within the outer circle's radius along
// the spoke: 6 units in at 0 degrees, about 8.5 at 45, where the corner points outward.
double glyphRadius(double angle) {
  return wheel::kBodyOuterRadius -
         kGlyphHalf * (std::fabs(std::cos(rad(angle))) + std::fabs(std::sin(rad(angle))));
}

TextStyle labelStyle() {
  return {kLabelSize, Face::Sans, screenColour(kLabelColour), Anchor::Middle};
}
TextStyle houseStyle() {
  return {kHouseNumberSize, Face::Sans, screenColour(gfx::DarkGray), Anchor::Middle};
}

std::string utf8(std::string_view cp866) { return cp866ToUtf8(cp866); }

// The shorter way round: 350 and 10 differ by 340 one way, so the result is 20.
double angularDistance(double a, double b) {
  const double d = norm360(a - b);
  return d > 180 ? 360 - d : d;
}

void textCentred(Canvas& canvas, Point c, const std::string& s, TextStyle style) {
  style.anchor = Anchor::Middle;
  canvas.text({c.x, c.y + middleToBaseline(style.size)}, s, style);
}

void drawRing(Canvas& canvas, double asc) {
  const Rgb grey = screenColour(gfx::DarkGray);
  canvas.disc({0, 0}, wheel::kOuterRadius, screenColour(kRingColour));
  canvas.circle({0, 0}, wheel::kOuterRadius, grey, kThinLine);
  canvas.disc({0, 0}, wheel::kInnerRadius, screenColour(kDiscColour));
  canvas.circle({0, 0}, wheel::kInnerRadius, grey, kThinLine);
  canvas.circle({0, 0}, wheel::kRingRadius, grey, kThinLine);
  for (int d = 0; d < 360; d += 10) {
    const double a = wheel::screenAngle(d, asc);
    // Multiples of 30 run on to the outer circle and divide the signs; the other tens are ticks 4
    // units long at half the thickness.
    canvas.line(wheelPoint(a, wheel::kRingRadius),
                wheelPoint(a, d % 30 == 0 ? wheel::kOuterRadius : wheel::kRingRadius + 4), grey,
                d % 30 == 0 ? kThinLine : kThinLine / 2);
  }
  for (int s = 0; s < 12; ++s) {
    canvas.beginGroup("sign-" + std::to_string(s), "sign");
    canvas.title(utf8(words::signName(s)));
    drawSignGlyph(canvas, s, wheelPoint(wheel::screenAngle(30 * s + 15, asc), wheel::kSignRadius),
                  kGlyphScale, screenColour(kElementColour[s % 4]));
    canvas.endGroup();
  }
}

// The angle of each house number: the middle of its house, moved along the house when a
// position label stands there.
double houseNumberAngle(const ChartRecord& c, int h, const WheelGeometry& g) {
  // h % 12 + 1 leads from house 12 back to cusp 1, and norm360 keeps the width right across 0:
  // cusps at 350 and 20 give 30.
  const double from = c.Cusp[h], width = norm360(c.Cusp[h % 12 + 1] - from);
  const double middle = wheel::screenAngle(from + width / 2, c.Cusp[1]);
  constexpr double kClear = 5;  // degrees between a number and a label
  auto clear = [&](double a) {
    for (int b = 1; b <= kBodies; ++b)
      if (angularDistance(a, g.body[b].shownAngle) < kClear) return false;
    return true;
  };
  // Tries the middle first, then one degree further to either side at each step, staying more than
  // 2 degrees inside the house: a width of 30 allows shifts up to 12. A house of 4 degrees or less
  // gets no search, and like one with no clear spot it takes the middle.
  for (double shift = 0; shift < width / 2 - 2; shift += 1)
    for (double a : {middle + shift, middle - shift})
      if (clear(a)) return norm360(a);
  return middle;
}

void drawCusps(Canvas& canvas, const ChartRecord& c, const WheelGeometry& g) {
  const double asc = c.Cusp[1];
  canvas.beginGroup("cusps", "cusps");
  for (int h = 1; h <= 12; ++h) {
    const double a = wheel::screenAngle(c.Cusp[h], asc);
    const bool axis = h == 1 || h == 4 || h == 7 || h == 10;
    if (axis)
      canvas.line(wheelPoint(a, wheel::kInnerRadius), wheelPoint(a, wheel::kOuterRadius),
                  screenColour(gfx::Red), kAxisLine);
    else
      canvas.line(wheelPoint(a, wheel::kInnerRadius), wheelPoint(a, wheel::kRingRadius),
                  screenColour(gfx::Blue), kThinLine);
  }
  const TextStyle style = houseStyle();
  for (int h = 1; h <= 12; ++h) {
    const std::string number = std::to_string(h);
    const double a = houseNumberAngle(c, h, g);
    const double half = halfAlongRadius(a, textWidth(number, style), kCapHeight * style.size);
    // Adding the text's own half extent leaves 2 units between its box and the inner circle at
    // whatever angle it stands.
    textCentred(canvas, wheelPoint(a, wheel::kInnerRadius + 2 + half), number, style);
  }
  canvas.endGroup();
}

// Lines end at the true angles, so spreading crowded glyphs apart does not bend the aspects.
void drawAspects(Canvas& canvas, const WheelGeometry& g) {
  canvas.beginGroup("aspects", "aspects");
  for (const AspectLine& l : g.aspects)
    canvas.line(wheelPoint(g.body[l.a].trueAngle, wheel::kAspectRadius),
                wheelPoint(g.body[l.b].trueAngle, wheel::kAspectRadius),
                screenColour(views::aspectColour(l.kind)), kAspectLine);
  canvas.endGroup();
}

// Each axis name just inside the inner circle, on a patch of the disc's colour.
void drawAxisName(Canvas& canvas, double angle, const std::string& name) {
  // The 8 degrees set the name beside its axis instead of on the line.
  const Point p = wheelPoint(angle + 8, wheel::kInnerRadius - 14);
  const TextStyle style{kAxisNameSize, Face::SansBold, screenColour(gfx::Red), Anchor::Middle};
  const double w = textWidth(name, style);
  canvas.rect(p.x - w / 2 - 1, p.y - 4.5, w + 2, 9, screenColour(kDiscColour));
  textCentred(canvas, p, name, style);
}

void drawBodies(Canvas& canvas, const ChartRecord& c, const WheelGeometry& g) {
  for (int b = 1; b <= kBodies; ++b) {
    const BodyPlace& p = g.body[b];
    canvas.beginGroup("body-" + std::to_string(b), "body");
    canvas.title(
        utf8(words::cat(words::bodyName(b), " ", words::signName(words::signOf(c.BodyLongitude[b])),
                        " ", words::degreeInSign(c.BodyLongitude[b]))));
    // The tick marks the true longitude, since the glyph may have been moved aside.
    canvas.line(wheelPoint(p.trueAngle, wheel::kRingRadius - 3),
                wheelPoint(p.trueAngle, wheel::kRingRadius), kBlack, kThinLine);
    // A patch of the ring's colour first, so that a cusp under the glyph does not run through it.
    canvas.disc(p.glyph, kGlyphHalf + 1, screenColour(kRingColour));
    drawBodyGlyph(canvas, b, p.glyph, kGlyphScale, kBlack);
    textCentred(canvas, p.label, p.labelText, labelStyle());
    canvas.endGroup();
  }
}

}  // namespace

// Palette channels run from 0 to 63 and are scaled to 0..1. Green, cyan and red get print values
// of their own in place of the palette's; an index outside 0..15 takes the nearest end.
Rgb screenColour(int index) {
  gfx::Rgb v = gfx::defaultPalette()[std::clamp(index, 0, 15)];
  if (index == gfx::Green) v = {0, 40, 0};
  if (index == gfx::Cyan) v = {63, 57, 63};
  if (index == gfx::Red) v = {45, 0, 0};
  return {v.r / 63.0, v.g / 63.0, v.b / 63.0};
}

// Canvas y grows downward, hence the minus: 0 degrees lies to the right, 90 at the top.
Point wheelPoint(double angle, double radius) {
  return {radius * std::cos(rad(angle)), -radius * std::sin(rad(angle))};
}

WheelGeometry wheelGeometry(const ChartRecord& c) {
  WheelGeometry g;
  const double asc = c.Cusp[1];
  std::vector<double> angles;
  for (int b = 1; b <= kBodies; ++b) angles.push_back(wheel::screenAngle(c.BodyLongitude[b], asc));
  // The result is read by the same index as angles, with body b at b - 1, so both must keep body
  // order.
  const std::vector<double> shown = wheel::spreadApart(angles, kBodyGap);
  const TextStyle style = labelStyle();
  for (int b = 1; b <= kBodies; ++b) {
    BodyPlace& p = g.body[b];
    p.trueAngle = angles[b - 1];
    p.shownAngle = shown[b - 1];
    const double r = glyphRadius(p.shownAngle);
    p.glyph = wheelPoint(p.shownAngle, r);
    p.labelText = utf8(words::degreeInSign(c.BodyLongitude[b]));
    // A padding space would push the centred label off its middle.
    if (p.labelText.front() == ' ') p.labelText.erase(0, 1);
    // The label right inside the glyph's box, whatever its angle.
    const double glyphInner = r - kGlyphHalf * (std::fabs(std::cos(rad(p.shownAngle))) +
                                                std::fabs(std::sin(rad(p.shownAngle))));
    const double half =
        halfAlongRadius(p.shownAngle, textWidth(p.labelText, style), kCapHeight * style.size);
    // Traced at 0 degrees: the glyph's centre is 6 inside the outer radius and its inner side 12,
    // so the label's centre lies 12.8 plus half the text's width inside.
    p.label = wheelPoint(p.shownAngle, glyphInner - 0.8 - half);
  }
  for (int a = 1; a <= kBodies; ++a)
    for (int b = a + 1; b <= kBodies; ++b) {
      const views::Aspect asp = views::aspectBetween(c.BodyLongitude, a, b);
      if (asp.kind != views::AspectKind::None) g.aspects.push_back({a, b, asp.kind, asp.orb});
    }
  return g;
}

// Bodies come last so that their patches hide the cusp lines beneath, and axis names follow the
// aspects so that theirs cover any line crossing them. The geometry is computed once here and
// shared.
void drawWheel(Canvas& canvas, const ChartRecord& c) {
  const WheelGeometry g = wheelGeometry(c);
  canvas.beginGroup("wheel", "wheel");
  drawRing(canvas, c.Cusp[1]);
  drawCusps(canvas, c, g);
  drawAspects(canvas, g);
  drawAxisName(canvas, wheel::screenAngle(c.Cusp[1], c.Cusp[1]), "AC");
  drawAxisName(canvas, wheel::screenAngle(c.Cusp[10], c.Cusp[1]), "MC");
  drawBodies(canvas, c, g);
  canvas.endGroup();
}

namespace {

// The aspect kinds the chart has, in the grid legend's order.
std::vector<views::AspectKind> kindsPresent(const ChartRecord& c) {
  using views::AspectKind;
  static constexpr AspectKind kOrder[] = {
      AspectKind::Conjunction,    AspectKind::SemiSextile, AspectKind::SemiSquare,
      AspectKind::Sextile,        AspectKind::Square,      AspectKind::Trine,
      AspectKind::Sesquiquadrate, AspectKind::Quincunx,    AspectKind::Opposition};
  const WheelGeometry g = wheelGeometry(c);
  std::vector<AspectKind> kinds;
  // A kind is listed once however many lines have it.
  for (AspectKind k : kOrder)
    if (std::any_of(g.aspects.begin(), g.aspects.end(),
                    [&](const AspectLine& l) { return l.kind == k; }))
      kinds.push_back(k);
  return kinds;
}

struct LegendItem {
  std::string text;
  Rgb colour;
  Point at;  // the line sample's left end, on the text's middle
};

// Sets the items in rows after the heading; wrapped rows start under the first item, not under the
// heading. The result holds at least one item, which aspectLegendHeight needs for back().
std::vector<LegendItem> legendItems(const ChartRecord& c, Point topLeft, double width,
                                    double size) {
  const TextStyle style{size, Face::Sans, kBlack, Anchor::Start};
  const double sample = 2.2 * size, gap = 0.5 * size, spacing = 1.6 * size;
  const double rowHeight = 1.5 * size;
  std::vector<LegendItem> items;
  const std::string heading = "Аспекты:";
  double x = topLeft.x + textWidth(heading, style) + spacing, y = topLeft.y + rowHeight / 2;
  const auto kinds = kindsPresent(c);
  // Shifted left by the sample and the gap that drawAspectLegend adds again, so the word lands at
  // x, where a sample would have begun.
  if (kinds.empty()) items.push_back({"нет", kBlack, {x - sample - gap, y}});
  for (views::AspectKind k : kinds) {
    LegendItem item{utf8(views::aspectName(k)), screenColour(views::aspectColour(k)), {}};
    const double w = sample + gap + textWidth(item.text, style);
    // Wraps an item that would pass the right edge, unless it is the first in its row: one too
    // wide for any row stays there rather than leaving an empty row.
    if (x + w > topLeft.x + width && x > topLeft.x + textWidth(heading, style) + spacing + 1)
      x = topLeft.x + textWidth(heading, style) + spacing, y += rowHeight;
    item.at = {x, y};
    items.push_back(item);
    x += w + spacing;
  }
  return items;
}

}  // namespace

// Adds half a row below the last row's middle: at size 7 one row gives 5.25 + 5.25 = 10.5, two
// rows 21.
double aspectLegendHeight(const ChartRecord& c, double width, double size) {
  const auto items = legendItems(c, {0, 0}, width, size);
  return items.back().at.y + 0.75 * size;
}

void drawAspectLegend(Canvas& canvas, const ChartRecord& c, Point topLeft, double width,
                      double size) {
  const TextStyle style{size, Face::Sans, kBlack, Anchor::Start};
  canvas.beginGroup("aspect-legend", "legend");
  canvas.text({topLeft.x, topLeft.y + 0.75 * size + middleToBaseline(size)}, "Аспекты:", style);
  // Must equal the sample and gap in legendItems, which spaced the items by them.
  const double sample = 2.2 * size, gap = 0.5 * size;
  for (const LegendItem& item : legendItems(c, topLeft, width, size)) {
    if (item.text != "нет")
      canvas.line(item.at, {item.at.x + sample, item.at.y}, item.colour, 0.15 * size);
    canvas.text({item.at.x + sample + gap, item.at.y + middleToBaseline(size)}, item.text, style);
  }
  canvas.endGroup();
}

// The wheel's centre is the origin, so the picture starts at -side and the legend at y = side,
// just below the wheel's square. The legend is measured and drawn with the same width and size;
// otherwise its rows could wrap differently and outgrow the height set aside.
std::string wheelSvg(const ChartRecord& c, std::string_view title) {
  constexpr double kMargin = 8, kLegendSize = 7;
  const double side = kWheelRadius + kMargin;
  const double width = 2 * side;
  const double legend = aspectLegendHeight(c, width - 2 * kMargin, kLegendSize);
  const double height = 2 * side + legend + kMargin;
  SvgCanvas svg(-side, -side, width, height, 0.4, title);
  svg.rect(-side, -side, width, height, kWhite);
  drawWheel(svg, c);
  drawAspectLegend(svg, c, {-side + kMargin, side}, width - 2 * kMargin, kLegendSize);
  return svg.finish();
}

}  // namespace zodrin::documents
