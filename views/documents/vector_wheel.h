// The chart wheel as a vector drawing: the chart screen's geometry and colours (the wheel's
// radii, the Ascendant at the left, the element colours of the signs, the red axes), drawn from
// the chart record itself at print quality, with each body's degrees and minutes beside its
// glyph and the analysis's aspects as lines, explained by a legend.
//
// Wheel units are the chart screen's pixels, with the wheel's centre at (0, 0) and y growing
// downwards; a caller scales them onto its page.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/chart/chart.h"
#include "views/documents/canvas.h"
#include "views/screens/chart_views.h"

namespace zodrin::documents {

// A colour index of the chart screen's palette (the standard 16 colours with MERAN's own
// entries 2, 3 and 4) as print colour.
Rgb screenColour(int index);

// Where the wheel puts a body.
struct BodyPlace {
  double trueAngle = 0;  // screen angle of its longitude (degrees counter-clockwise from the right)
  double shownAngle = 0;  // the glyph's angle, spread apart from its neighbours as on the screen
  Point glyph;            // the glyph's centre
  Point label;            // the centre of its degrees-and-minutes text
  std::string labelText;  // "15°23'"
};

struct AspectLine {
  int a = 0, b = 0;  // bodies
  views::AspectKind kind = views::AspectKind::None;
  double orb = 0;
};

struct WheelGeometry {
  std::array<BodyPlace, 13> body{};  // 1..12
  std::vector<AspectLine> aspects;   // the analysis's aspects, by body pairs in index order
};
WheelGeometry wheelGeometry(const ChartRecord& c);

// Screen angle to wheel units: the point at a radius.
Point wheelPoint(double angle, double radius);

inline constexpr double kWheelRadius = 180;  // the outer circle, in wheel units
inline constexpr double kGlyphScale = 0.5;   // the screen's size-2 glyphs

// Draws the wheel centred on (0, 0) of the canvas.
void drawWheel(Canvas& canvas, const ChartRecord& c);

// The aspects' legend in rows within a width, from its top left corner; its height.
double aspectLegendHeight(const ChartRecord& c, double width, double size);
void drawAspectLegend(Canvas& canvas, const ChartRecord& c, Point topLeft, double width,
                      double size);

// The wheel with its legend as an SVG file of its own (UTF-8).
std::string wheelSvg(const ChartRecord& c, std::string_view title);

}  // namespace zodrin::documents
