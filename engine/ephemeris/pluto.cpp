// Pluto from the times it enters each 30-degree sector: a circular arc in the time-longitude
// plane through three consecutive sector boundaries, a mid-sector correction, and a simple
// distance law for the step to the Earth.
#include <array>
#include <cmath>
#include <limits>

#include "engine/ephemeris/degrees.h"
#include "engine/ephemeris/ephemeris.h"
#include "engine/ephemeris/sun_view.h"

namespace zodrin {

using namespace ephemeris_detail;

namespace {

struct PlutoSector {
  double T0;    // time Pluto reaches the base longitude (Julian centuries)
  double d0;    // years to cross this sector
  double d1;    // years to cross the next one, for the arc fit
  double beta;  // base longitude
};

static constexpr std::array<PlutoSector, 13> kPlutoSectors{{
    {-0.7658453, 28.733744, 31.493497, 0},
    {-0.4785, 31.493497, 30.258726, 30},
    {-0.1636, 30.2234, 24.783025, 60},
    {0.138634, 24.91823, 18.965092, 90},
    {0.3878163, 18.7872, 14.234086, 120},
    {0.5756886, 14.35174, 12.13963, 150},
    {0.719206, 12.11798, 11.69336, 180},
    {0.8404, 11.68518, 12.76386, 210},
    {0.9572518, 12.8374, 15.57837, 240},
    {1.085626, 15.4974, 19.485284, 270},
    {1.2406, 19.43369, 23.633127, 300},
    {1.4349, 23.687, 27.939767, 330},
    {1.67177, 27.939767, 30.475017, 0},  // the first sector one revolution later
}};
constexpr double kTableEnd = 1.95117;
constexpr double kRowOneToThirteen = 2.4376153;  // one revolution, from row 1 to row 13
constexpr double kRowTwoToEnd = 2.42967;         // one revolution, from row 2 to the end
// Births lie a few revolutions from the table at most; far beyond, the shifting loops
// would run on without end.
constexpr double kFarthestT = 1e6;

const PlutoSector& sectorOf(double T) {
  std::size_t row = 0;
  while (row + 1 < kPlutoSectors.size() && T >= kPlutoSectors[row + 1].T0) ++row;
  return kPlutoSectors[row];
}

}  // namespace

double PlutoHelioLongitude(double T) {
  if (!(std::fabs(T) < kFarthestT)) return std::numeric_limits<double>::quiet_NaN();
  while (T < kPlutoSectors[0].T0) T += kRowOneToThirteen;
  while (T > kTableEnd) T -= kRowTwoToEnd;

  const PlutoSector& s = sectorOf(T);
  double x = (T - s.T0) * 100;  // years since the sector's start
  double d0 = s.d0, d1 = s.d1;
  double lambda;
  // The circle through (0, beta), (d0, beta + 30) and (d0 + d1, beta + 60).
  if (d0 > d1) {
    double c = (d1 * d1 + 1800 - d0 * d0 + 2 * d0 * d1) / 2 / (d0 - d1);
    double h = (d0 * d0 + 2 * c * d0 + 900) / 60;
    lambda = h - std::sqrt(c * c + h * h - (x + c) * (x + c)) + s.beta;
  } else {
    double c = (d0 * d0 - 2 * d0 * d1 - d1 * d1 - 1800) / 2 / (d0 - d1);
    double h = (2 * c * d0 - d0 * d0 - 900) / 60;
    lambda = std::sqrt(c * c + h * h - (x - c) * (x - c)) - h + s.beta;
  }
  lambda = 360 * (lambda / 360 - std::trunc(lambda / 360));

  // Mid-sector correction: zero at both ends, (d0 - 20) * 0.0375 degrees in the middle.
  double w = d0 / 200;
  double tau = T - s.T0;
  lambda += (d0 - 20) * 0.3 / 8 * (w - std::fabs(tau - w)) / w;
  return lambda;
}

double PlutoLongitude(double T) { return ephemeris_detail::plutoLongitude(T, SunLongitude(T)); }

double ephemeris_detail::plutoLongitude(double T, double S) {
  double lh = PlutoHelioLongitude(T);
  double r = 38 * (1 - 0.247 * cosDeg(lh - 222));
  // The Earth's distance from the Sun is taken as 1; r >= 28.6 keeps the denominator
  // positive, so no half-plane fix is needed.
  double lambda = lh + atanDeg(sinDeg(S - lh) / (cosDeg(lh - S) + r));
  return Norm360(lambda);
}

}  // namespace zodrin
