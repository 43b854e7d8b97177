// Every aspect window of the chart analysis, side by side. Three parts of the method sum
// aspect weights W * (1 + cos(K * (d - E))) over open windows, each with tables of its own:
// the strength grades' aspect term (str below), the placement's harmony and tension sums
// behind the criteria's ratios (plc), and the parenthood panel's hard and soft sums (par).
// The analysis screens name the aspect of a pair by the strength grades' windows. The tables
// differ on purpose and are kept exactly as they are, every number and the order of the rows
// (a sum is taken in that order, which sets its last bits). How they differ:
//
//   aspect          window            K:  str   plc   par       W:  str    plc   par
//   semi-sextile    29 .. 31              180   180   180           0.75   1     1
//   semi-square     44 .. 46              180   180   180           0.75   1     1
//   sextile         56.5 .. 63.5          45    45    180 (!)       1.5    5     5
//   square          86.5 .. 93.5          45    45    45            1.5    5     5
//   trine           116 .. 124            45    45    45            1.5    5     5
//   sesquiquadrate  134 .. 136            180   180   180           0.75   1     1
//   quincunx        149 .. 151            180   180   -             0.75   1     -
//   opposition      175.5 .. 184.5        36    36    36            1.5    5     5
//
//   conjunction with  str                    plc                      par
//   a luminary        0 .. 6, K 30, W 2      -                        -
//   a planet          0 .. 5, K 36, W 1.5    Venus or Jupiter:        -
//                                              0 .. 5, K 36, W 5
//   a node            0 .. 4, K 36, W 1.5    the South node:          the South node:
//                                              0 .. 4, K 36, W 3        0 .. 5, K 36, W 3
//
// - A node's own strength grade counts only conjunctions, with the windows of its partner
//   (a luminary's or a planet's); the placement gives a node no sums at all.
// - Parenthood's sextile has K 180 where the others have 45: its weight rises and falls
//   several times across the window. It is the method, and stays.
// - Parenthood lists its soft aspects as sextile, trine, semi-sextile and has no quincunx.
// - Each sum turns degrees into radians with its own factor
//   (engine/ephemeris/degrees_per_radian.h): str and par degreesPerRadian, plc
//   kPlacementDegPerRad.
// - The wheel draws the aspects the aspect grid names (the strength grades' windows), so
//   that its lines and the grid never disagree.
#pragma once

#include <cmath>

namespace zodrin {

// One aspect: exact angle E, open window lo < d < hi, weight W * (1 + cos(K * (d - E)))
// with the angle in degrees turned into radians by dividing by degPerRad.
struct AspectWindow {
  double E, lo, hi, K, W;
};
inline double AspectWeight(const AspectWindow& a, double d, double degPerRad) {
  return (a.lo < d && d < a.hi) ? a.W * (1 + std::cos(a.K * (d - a.E) / degPerRad)) : 0;
}

// clang-format off

// The strength grades' aspect term (AspectSum): the conjunction by the partner (a node's own
// grade takes the luminary and planet windows), the eight other aspects between the Sun, the
// Moon and the planets. The analysis screens read these windows too.
inline constexpr AspectWindow kStrengthConjunctionLuminary = {0, 0, 6, 30, 2};
inline constexpr AspectWindow kStrengthConjunctionPlanet   = {0, 0, 5, 36, 1.5};
inline constexpr AspectWindow kStrengthConjunctionNode     = {0, 0, 4, 36, 1.5};
inline constexpr AspectWindow kStrengthAspects[] = {
    {30,  29,    31,    180, 0.75},  // semi-sextile
    {45,  44,    46,    180, 0.75},  // semi-square
    {60,  56.5,  63.5,  45,  1.5},   // sextile
    {90,  86.5,  93.5,  45,  1.5},   // square
    {120, 116,   124,   45,  1.5},   // trine
    {135, 134,   136,   180, 0.75},  // sesquiquadrate
    {150, 149,   151,   180, 0.75},  // quincunx
    {180, 175.5, 184.5, 36,  1.5},   // opposition
};

// The placement's harmony sum (HarmonySum) and tension sum (TensionSum).
inline constexpr AspectWindow kHarmonious[] = {
    {30,  29,    31,    180, 1},     // semi-sextile
    {60,  56.5,  63.5,  45,  5},     // sextile
    {120, 116,   124,   45,  5},     // trine
    {150, 149,   151,   180, 1},     // quincunx
};
inline constexpr AspectWindow kHarmoniousConjunction = {0, 0, 5, 36, 5};  // with Venus or Jupiter
inline constexpr AspectWindow kTense[] = {
    {45,  44,    46,    180, 1},     // semi-square
    {90,  86.5,  93.5,  45,  5},     // square
    {135, 134,   136,   180, 1},     // sesquiquadrate
    {180, 175.5, 184.5, 36,  5},     // opposition
};
inline constexpr AspectWindow kSouthNodeConjunction = {0, 0, 4, 36, 3};   // tense

// The parenthood panel's hard sum (HardSum) and soft sum (SoftSum).
inline constexpr AspectWindow kParenthoodHard[] = {
    {45,  44,    46,    180, 1},     // semi-square
    {90,  86.5,  93.5,  45,  5},     // square
    {135, 134,   136,   180, 1},     // sesquiquadrate
    {180, 175.5, 184.5, 36,  5},     // opposition (d never exceeds 180)
};
inline constexpr AspectWindow kParenthoodHardSouthNode = {0, 0, 5, 36, 3};  // conjunction
inline constexpr AspectWindow kParenthoodSoft[] = {
    {60,  56.5,  63.5,  180, 5},     // sextile
    {120, 116,   124,   45,  5},     // trine
    {30,  29,    31,    180, 1},     // semi-sextile
};

// clang-format on

}  // namespace zodrin
