/*
 * Tells whether a body stands on one of its marked degrees and gives the answer as five characters
 * of text. Each body that has marks owns a constant table of windows; MarkedWindows picks the
 * table by body number, OnMarkedDegree shifts its windows to T and tests a longitude supplied by
 * the caller, and DegreeMark works out that longitude first and turns the result into text. The
 * code here keeps no changing state, so the calls need no set-up or order.
 */
#include "engine/chart/degree_mark.h"

#include "engine/chart/chart.h"
#include "engine/chart/house_value.h"

namespace zodrin {
namespace {

// Windows in degrees at T = 0, in ascending order of their lower bound.
// clang-format off
constexpr DegreeWindow kSunWindows[] = {
    {296.41, 297.41},
};
constexpr DegreeWindow kMoonWindows[] = {
    {25.93, 26.93}, {58.35, 58.85}, {81.13, 82.13}, {125.33, 126.33}, {173.2, 174.2},
    {263.87, 264.87}, {266.8, 267.8}, {268.75, 269.75},
};
// A window that several bodies share is written out in each of their tables, as 175.7 to 175.8 is
// here and under Mars, so changing it for one body leaves the others as they were.
constexpr DegreeWindow kMercuryWindows[] = {
    {7.5, 8}, {52.3, 53.3}, {64.3, 64.5}, {79.1, 79.6}, {79.95, 81.25}, {86.85, 87.85},
    {88.25, 88.75}, {91.75, 92.25}, {93.68, 94.18}, {97.5, 98}, {107.5, 107.7}, {108.6, 109.1},
    {113.9, 114.9}, {132.2, 132.4}, {145.9, 146.75}, {175.2, 175.4}, {175.7, 175.8},
    {183.3, 183.5}, {188.3, 188.8}, {196.17, 196.67}, {211.5, 212}, {215.5, 215.6},
    {220.67, 221.17}, {227.7, 228.2}, {262.38, 262.88}, {280.74, 281.14}, {282, 282.5},
    {283.4, 284.4}, {299.7, 300.2}, {321.75, 322.25}, {331.7, 332.95}, {333.45, 334.45},
    {351.83, 352.33}, {357.7, 358.2},
};
constexpr DegreeWindow kVenusWindows[] = {
    {12.66, 13.16}, {28.75, 29.15}, {42.6, 43.1}, {86.9, 87.4}, {91.75, 92.25}, {93.68, 94.18},
    {97.5, 98}, {107.5, 107.7}, {145.61, 146.11}, {159.66, 160.16}, {169.96, 170.46},
    {173.2, 174.2}, {175.2, 175.4}, {183.3, 183.5}, {201.93, 202.93}, {220.67, 221.17},
    {231.93, 232.93}, {237.7, 238.7}, {240.67, 241.17}, {247.6, 248.87}, {250.3, 250.8},
    {256.3, 256.8}, {260.8, 261.3}, {268.1, 268.6}, {283.4, 284.4}, {299.7, 300.2},
    {302.3, 302.5}, {331.95, 332.95}, {333.45, 334.45},
};
// Neighbouring windows may overlap: 201.93 to 202.93 and 202.33 to 203.33 both hold 202.5. The
// order by lower bound therefore does not mean that at most one window matches.
constexpr DegreeWindow kMarsWindows[] = {
    {7.5, 8}, {25.93, 26.93}, {32.3, 32.8}, {36, 36.5}, {52.3, 53.3}, {58.35, 58.85},
    {67.9, 68.9}, {74.95, 75.95}, {79.1, 79.6}, {79.95, 82.17}, {83.13, 83.63}, {86.85, 87.85},
    {88.25, 88.75}, {102.2, 103.2}, {111.33, 112.33}, {113.9, 114.9}, {125.33, 126.33},
    {139.05, 139.55}, {147.93, 148.93}, {175.7, 175.8}, {191.8, 192.3}, {201.93, 202.93},
    {202.33, 203.33}, {215.5, 215.6}, {223.43, 223.93}, {230.4, 230.9}, {240.9, 241.4},
    {241.53, 242.03}, {247.87, 248.87}, {262.38, 262.88}, {263.87, 264.87}, {266.8, 267.8},
    {268.75, 269.75}, {271.57, 272.07}, {288.15, 288.65}, {296.41, 297.41}, {299.87, 300.87},
    {302.3, 302.5}, {351.83, 352.33}, {357.7, 358.2},
};
constexpr DegreeWindow kJupiterWindows[] = {
    {12.66, 13.16}, {25.17, 25.67}, {54.27, 55.27}, {74.95, 75.95}, {81.83, 82.33},
    {102.2, 104.07}, {147.93, 148.93}, {177.27, 177.77}, {200.27, 201.27}, {220, 221},
    {223.43, 223.93}, {227.7, 228.2}, {231.93, 232.93}, {237.7, 238.7}, {247.87, 248.87},
    {271.57, 272.07}, {280.74, 281.14}, {282, 282.5}, {288.15, 288.65}, {299.87, 300.87},
    {321.9, 322.4}, {337.21, 337.71}, {343.39, 344.39},
};
constexpr DegreeWindow kSaturnWindows[] = {
    {0.93, 1.43}, {20.47, 20.97}, {25.17, 25.67}, {32.3, 32.8}, {36, 36.5}, {42.67, 43.17},
    {54.27, 55.27}, {64.3, 64.5}, {80.75, 81.25}, {81.83, 82.33}, {86.9, 87.4},
    {103.07, 104.07}, {106.87, 107.37}, {132.2, 132.4}, {139.05, 139.55}, {145.61, 146.11},
    {145.9, 146.75}, {159.66, 160.16}, {169.96, 170.46}, {177.27, 177.77}, {188.3, 188.8},
    {191.8, 192.3}, {196.17, 196.67}, {200.27, 201.27}, {211.5, 212}, {230.4, 230.9},
    {240.67, 241.43}, {241.53, 242.03}, {247.6, 248.87}, {250.3, 250.8}, {256.3, 256.8},
    {260.8, 261.3}, {268.1, 268.6}, {302.3, 302.5}, {321.75, 322.38}, {331.7, 332.95},
    {337.21, 337.71},
};
// clang-format on

}  // namespace

// The span points into the constant tables above, which last for the whole program, so a caller
// may keep it. Any body number without a table, including one outside 1 to 12, gets an empty span,
// which DegreeMark takes to mean that the body has no marks.
std::span<const DegreeWindow> MarkedWindows(int b) {
  switch (b) {
    case Sun:
      return kSunWindows;
    case Moon:
      return kMoonWindows;
    case Mercury:
      return kMercuryWindows;
    case Venus:
      return kVenusWindows;
    case Mars:
      return kMarsWindows;
    case Jupiter:
      return kJupiterWindows;
    case Saturn:
      return kSaturnWindows;
    default:
      return {};
  }
}

// The windows are fixed against the stars, so they move with the equinox; they are
// compared as plain numbers, a window carried past 360 matches nothing near 0.
bool OnMarkedDegree(int b, double longitude, double T) {
  // All windows are tested without an early way out: a few dozen comparisons cost less
  // than the mispredicted branch of a search.
  const double s = kPrecessionPerCentury * T;
  bool inside = false;
  // The single & evaluates both comparisons without a branch. For the Moon at T = 1 the shift is
  // 1.3956, so 58.35 to 58.85 becomes 59.7456 to 60.2456 and holds 60.0 but no longer 58.6. A
  // negative T moves the windows back, and a longitude that is not a number fails every comparison
  // and gives false.
  for (const DegreeWindow& w : MarkedWindows(b))
    inside |= (w.lower + s < longitude) & (longitude < w.upper + s);
  return inside;
}

std::string_view DegreeMark(int b, double T) {
  // Leaving here spares a body without windows the cost of its position routine.
  if (MarkedWindows(b).empty()) return "     ";
  // The longitude and the windows must be taken at the same T, or the body would be tested against
  // windows shifted for another time.
  return OnMarkedDegree(b, BodyLongitudeAt(b, T), T) ? "  *  " : "     ";
}

}  // namespace zodrin
