// Degree-based trigonometry of the ephemeris, all through its own DegPerRad
// (private to the ephemeris sources).
#pragma once

#include <cmath>

#include "engine/ephemeris/ephemeris.h"

namespace zodrin::ephemeris_detail {

inline double rad(double degrees) { return degrees / DegPerRad; }
inline double sinDeg(double degrees) { return std::sin(degrees / DegPerRad); }
inline double cosDeg(double degrees) { return std::cos(degrees / DegPerRad); }
inline double atanDeg(double x) { return DegPerRad * std::atan(x); }
// The program's arcsine: arctan(s / sqrt(1 - s^2)).
inline double asinDeg(double s) { return atanDeg(s / std::sqrt(1 - s * s)); }

}  // namespace zodrin::ephemeris_detail
