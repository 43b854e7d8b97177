// Accuracy of the time argument, the Midheaven and the Ascendant against Swiss Ephemeris:
// 400 moments from 1900 to 2100 (fixed seed), random longitudes, latitudes 0, +-35, +-55.
// Most of the angles' difference is the design's one minute of sidereal time per century
// and, for the Ascendant, the single Placidus correction step; the bounds are what these
// formulas give.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <random>

#include "engine/houses/houses.h"
#include "tests/support/swe_oracle.h"

namespace zodrin {
namespace {

auto moments() { return oracle::randomMoments(400, 1900, 2100, 19631122); }

// The oracle's Julian day and ours (about 2.4e6 days, where a double resolves 5e-10 day;
// 36525 T carries T's rounding up by the same factor) agree to a few units of that; 1e-6
// day is 0.09 s, below the one second a stored time resolves.
constexpr double kJulianDayTolerance = 1e-6;

TEST(HousesAccuracy, DayCountIsTheJulianDay) {
  for (const oracle::Moment& m : moments()) {
    double T = DayT(m.day, m.month, m.year, m.hour, m.minute, m.second);
    ASSERT_NEAR(2415020.0 + 36525 * T, m.jdUt, kJulianDayTolerance)
        << m.year << "-" << m.month << "-" << m.day << " " << m.hour << ":" << m.minute << ":"
        << m.second;
  }
}

void report(const oracle::Worst& worst, const char* name, double bound) {
  std::printf("%s (bound %.2f)\n", worst.describe(name).c_str(), bound);
  EXPECT_LT(worst.difference, bound) << worst.describe(name);
}

TEST(HousesAccuracy, MidheavenAndAscendantWithinTheirBounds) {
  struct Latitude {
    int deg;
    double ascendantBound;
    const char* name;
  };
  // The bounds are what these formulas give (largest differences measured 0.54, 0.73 and
  // 1.30 degrees at 0, 35 and 55) with a margin of a third or more.
  const Latitude latitudes[] = {{0, 0.8, "Ascendant at 0"},
                                {35, 1.1, "Ascendant at +35"},
                                {-35, 1.1, "Ascendant at -35"},
                                {55, 1.8, "Ascendant at +55"},
                                {-55, 1.8, "Ascendant at -55"}};
  std::mt19937 rng(4);
  std::uniform_int_distribution<int> lonDeg(-179, 179), lonMin(0, 59);
  oracle::Worst midheaven;
  for (const Latitude& lat : latitudes) {
    oracle::Worst ascendant;
    for (const oracle::Moment& m : moments()) {
      int deg = lonDeg(rng), min = lonMin(rng);
      if (deg < 0) min = -min;  // both parts carry the sign
      double lon = deg + min / 60.0;
      double ramc = SiderealTime(m.day, m.month, m.year, m.hour, m.minute, m.second, deg, min);
      std::array<double, 13> cusp{};
      AllCusps(ramc, lat.deg, 0, cusp);
      double theirCusps[13], ascmc[10];
      swe_houses(m.jdUt, lat.deg, lon, 'P', theirCusps, ascmc);
      ascendant.offer(oracle::angleDifference(cusp[1], ascmc[0]), m, lat.deg, lon);
      midheaven.offer(oracle::angleDifference(cusp[10], ascmc[1]), m, lat.deg, lon);
    }
    report(ascendant, lat.name, lat.ascendantBound);
  }
  // Likewise: 0.54 degrees measured.
  constexpr double kMidheavenBound = 0.75;
  report(midheaven, "Midheaven", kMidheavenBound);
  swe_close();
}

}  // namespace
}  // namespace zodrin
