// The chart wheel inside the two circles of the chart screen, and the command buttons
// around it. drawWheel (reports.h) draws everything; the pieces are here for the screens
// that want the same look and for tests.
//
// Layout (centre (320, 240)): the zodiac ring between radius 150 and 180 with the sign
// glyphs, the cusps between 107 and 150 (Ascendant and Midheaven in colour 4 across the
// ring), the house numbers just outside the inner circle, the body glyphs just inside the
// ring (their boxes end at radius 145, clear of the house numbers), aspect lines inside the
// inner circle (radius 104).
// The Ascendant lies at the left, longitudes run counter-clockwise.
//
// The nine round buttons sit in the mouse zones of the chart screen. The eight outer ones
// are filled with the verdict colour (10 favourable, 2 mixed, 7 unfavourable) of one
// criterion each, taken in the order of their zones:
//   top (Р/H)            slot 1  criterion 1, house 10: career and standing
//   upper right ($/4)    slot 2  criterion 2, house 2: money
//   right (Г/U)          slot 3  criterion 3, house 9: journeys, learning
//   upper left (Ю/.)     slot 4  criterion 4, house 6: health and work
//   left (С/C)           slot 5  criterion 5, house 8: crises, inheritance
//   lower right (В/D)    slot 6  criterion 6, house 5: children
//   bottom (!/1)         slot 7  criterion 8, houses 7 and 4: marriage and home
//   lower left (Т/N)     slot 8  criterion 7, house 5: love and creativity
// The centre button (*/8) is yellow.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/cp866.h"
#include "platform/rect.h"
#include "engine/chart/chart.h"

namespace zodrin::wheel {

inline constexpr int kCentreX = 320, kCentreY = 240;
inline constexpr int kOuterRadius = 180, kRingRadius = 150, kInnerRadius = 107;
inline constexpr int kBodyOuterRadius = 145, kAspectRadius = 104, kSignRadius = 165;
inline constexpr int kButtonRadius = 26;

struct RoundButton {
  Rect zone;                 // the mouse zone it fills
  int verdictSlot;           // 1..8; 0 for the centre button
  std::string_view caption;  // CP866: the Cyrillic key of the command
};
// The eight outer ones in the order of their zones, then the centre.
inline constexpr std::array<RoundButton, 9> kRoundButtons = {{
    {{294, 4, 346, 56}, 1, "Р"_cp866},
    {{447, 64, 499, 116}, 2, "4"_cp866},
    {{504, 214, 556, 266}, 3, "Г"_cp866},
    {{146, 66, 198, 118}, 4, "Ю"_cp866},
    {{86, 214, 136, 266}, 5, "С"_cp866},
    {{447, 362, 499, 414}, 6, "В"_cp866},
    {{294, 424, 346, 476}, 7, "1"_cp866},
    {{146, 362, 198, 414}, 8, "Т"_cp866},
    {{294, 214, 346, 266}, 0, "*"_cp866},
}};
// A round button by its place, as kRoundButtons lists them.
enum class Round { Top, UpperRight, Right, UpperLeft, Left, LowerRight, Bottom, LowerLeft, Centre };
constexpr const Rect& roundZone(Round place) {
  return kRoundButtons[static_cast<size_t>(place)].zone;
}

// The left command buttons and the Esc button. The sweep's button "ВРЕМЯ" (hot letter Я,
// on the key of Z) stands above the report's message area (0, 305)-(140, 375), which the
// report command clears, and so clear of the save test's pixel (22, 377) too.
inline constexpr Rect kSweepButton{20, 277, 90, 297};
// The events' button "СОБЫТИЯ" (hot letter Ы, on the key of S) stands just above it, and ends
// short of the left round button's disc.
inline constexpr Rect kEventsButton{20, 247, 82, 267};
inline constexpr Rect kSaveButton{20, 377, 90, 397};
inline constexpr Rect kReportButton{20, 407, 90, 427};
inline constexpr Rect kAnalysisFButton{20, 437, 90, 457};
inline constexpr Rect kEscButton{570, 437, 620, 457};
// The leave zone starts one row above the Esc button, at y 436: the chart screen's zone
// table is fixed so, and a press on that row leaves as well. The analysis screens, whose Esc
// button stands in the same place, take presses on the button only.
inline constexpr Rect kEscZone{kEscButton.x1, kEscButton.y1 - 1, kEscButton.x2, kEscButton.y2};

// The time-setting buttons under the set time (drawn by the chart screen itself).
inline constexpr Rect kStepBackButton{525, 100, 545, 118};
inline constexpr Rect kAcceptButton{550, 100, 605, 118};
inline constexpr Rect kStepForwardButton{610, 100, 630, 118};

// The wheel of a chart with the buttons around it; the verdicts (slots 1..8) colour the
// eight outer round buttons. drawWheel (reports.h) draws it for the run's chart.
void drawChartWheel(const ChartRecord& chart, const std::array<int16_t, 9>& verdicts);

// The aspect lines inside the inner circle: the analysis's aspects, those the aspect grid
// shows (views::aspectBetween, with the strength grades' windows), one line for each pair of
// bodies in index order, in the grid's colour of its kind.
struct AspectLine {
  int a = 0, b = 0;  // bodies, a < b
  int colour = 0;
};
std::vector<AspectLine> aspectLines(const ChartRecord& c);

// Screen angle (degrees, counter-clockwise from the right) of a longitude when the
// Ascendant lies at the left.
double screenAngle(double longitude, double ascendant);
// Pixel at radius r and screen angle a around the wheel's centre.
void pointAt(double angle, double radius, int& x, int& y);

// Display angles for points on a circle so that neighbours stand at least minGap apart:
// crowded runs are spread evenly around their mean, lone points stay where they are.
// Result i belongs to angles[i]; every value is in [0, 360).
std::vector<double> spreadApart(const std::vector<double>& angles, double minGap);

// The colour a verdict code paints on the chart screen: the code itself when it is a palette
// colour, else 7; unfavourable (7, the screen's own grey) dark grey, so that it shows.
int verdictColour(int verdict);

// A filled disc (rows of bars) in the colour.
void fillDisc(int cx, int cy, int radius, int colour);
// A caption centred on (cx, cy) in colour 0 (default font) with its hot letter blank,
// then the hot letter drawn over the gap in colour 12.
void drawCaption(int cx, int cy, std::string_view cp866, int hotIndex);
// A command button: a colour-10 bar, a black outline one pixel inside, the caption.
void drawCommandButton(const Rect& r, std::string_view cp866, int hotIndex);
// The Esc button at kEscButton: a colour-1 edge, colour 12 inside, "Esc" in colour 15. The
// analysis screens draw it in the same place; leaves the default font justified left and top.
void drawEscButton();

}  // namespace zodrin::wheel
