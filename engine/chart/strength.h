// The strength grade of a body (1.0 weak .. 5.9 strong) and the parts it is made of.
#pragma once

#include <cstdint>

#include "engine/chart/chart.h"
#include "engine/chart/placement.h"
#include "engine/ephemeris/degrees_per_radian.h"

namespace zodrin {

// Sum of the aspect weights between body p and all twelve bodies (>= 0).
double AspectSum(const BodyTable& longitude, int p);
double AspectSumFrom(const SeparationRow& d, int p);

// Everything that makes up a grade, so that a screen can show why a body got it.
struct StrengthParts {
  int16_t house = 0;                                        // HouseOf the body
  int16_t A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0;  // the dignity terms
  int16_t dignityScore = 0;                                 // A + ... + G
  double aspectSum = 0;                                     // AspectSum of the body
  double X = 0;                                             // aspect term
  double Y = 0;                                             // marked-degree term (0 or 3)
  double Z = 0;      // angle term (0, 2 Ascendant, 1 Midheaven)
  double total = 0;  // ((dignityScore + X) + Y) + Z
  double grade = 0;  // 1.0 .. 5.9
};

// The parts of body b's grade in the chart's longitudes and cusps; T goes to the
// marked-degree test.
// For T equal to the chart's own T the marked-degree test takes the stored longitude (the
// same value the body's routine gives).
StrengthParts BodyStrengthParts(const ChartRecord& chart, int b, double T);
// The same with the body's AspectSum already known.
StrengthParts BodyStrengthParts(const ChartRecord& chart, int b, double T, double aspectSum);
double BodyStrength(const ChartRecord& chart, int b, double T);

// The grade of a total: below 0 gives 1.0, 0 gives 2.0, up to 3 gives 3 + total/3,
// above 3 gives 4 + 1.9 * total/10, at most 5.9.
double StrengthGrade(double total);

// The order in which the chart grades its bodies.
inline constexpr int kStrengthOrder[12] = {1, 2, 3, 4, 6, 5, 7, 8, 9, 12, 11, 10};

}  // namespace zodrin
