// Edge cases of the day count, the sidereal time and the cusps.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/ephemeris/ephemeris.h"
#include "engine/houses/houses.h"
#include "tests/support/tolerances.h"

namespace zodrin {
namespace {

double dayCount(int day, int month, int year, int hour = 0, int minute = 0, int second = 0) {
  return DayT(day, month, year, hour, minute, second) * 36525;
}

TEST(DayT, WorkedValues) {
  EXPECT_NEAR(dayCount(1, 1, 1900), 0.5, tolerance::kDays);
  EXPECT_EQ(DayT(1, 1, 2000, 12, 0, 0), 1.0);
  // September to December land on their own day (a literal floating-point month step puts
  // them one day early).
  EXPECT_NEAR(dayCount(1, 9, 2000), 36768.5, tolerance::kDays);
  EXPECT_NEAR(dayCount(31, 12, 1999, 12), 36524.0, tolerance::kDays);
  EXPECT_NEAR(dayCount(1, 1, 1900, 6, 30, 36), 0.5 + 0.25 + 30 / 1440.0 + 36 / 86400.0,
              tolerance::kDays);
}

bool gregorianLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysIn(int month, int year) {
  static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && gregorianLeap(year) ? 29 : kDays[month];
}

// Walks the calendar day by day: each date is exactly one day after the one before, for
// every month and every kind of year (1900 and 2100 common, 2000 and 1984 leap, and the
// proleptic calendar before 1582).
TEST(DayT, EveryDateFollowsThePreviousOneByOneDay) {
  double previous = dayCount(31, 12, 1499);
  for (int y = 1500; y <= 2400; ++y) {
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= daysIn(m, y); ++d) {
        double now = dayCount(d, m, y);
        ASSERT_NEAR(now - previous, 1.0, tolerance::kDays) << y << "-" << m << "-" << d;
        previous = now;
      }
    }
  }
}

TEST(DayT, LeapYears) {
  struct Case {
    int year;
    double daysFrom28FebTo1Mar;
  };
  const Case cases[] = {{1900, 1}, {1984, 2}, {2000, 2}, {2100, 1}, {2023, 1}, {2024, 2}};
  for (const Case& c : cases) {
    EXPECT_NEAR(dayCount(1, 3, c.year) - dayCount(28, 2, c.year), c.daysFrom28FebTo1Mar,
                tolerance::kDays)
        << c.year;
  }
  EXPECT_NEAR(dayCount(1, 3, 1984) - dayCount(29, 2, 1984), 1.0, tolerance::kDays);
}

TEST(DayT, ValuesOutsideTheUsualRangesAreComputed) {
  // Month 13, minute 75, the extremes of a 16-bit field: computed, finite.
  EXPECT_TRUE(std::isfinite(DayT(1, 13, 2000, 0, 75, 0)));
  EXPECT_NEAR(dayCount(1, 1, 2000, 0, 75) - dayCount(1, 1, 2000, 1, 15), 0, tolerance::kDays);
  EXPECT_TRUE(std::isfinite(DayT(32767, -32768, -32768, 32767, -32768, 32767)));
  EXPECT_TRUE(std::isfinite(SiderealTime(0, 0, 32767, 99, 99, 99, 32767, -32768)));
}

TEST(SiderealTime, AtGreenwichMidnightIsTheDaysSiderealTime) {
  for (int year : {1900, 1963, 2000, 2050}) {
    double T0 = DayT(1, 1, year, 0, 0, 0);
    double S0 = 6.6460656 + 2400.051262 * T0 + 0.00002581 * T0 * T0;
    EXPECT_NEAR(SiderealTime(1, 1, year, 0, 0, 0, 0, 0), Norm360(15 * (S0 + T0 / 60)),
                tolerance::kDegrees)
        << year;
  }
}

TEST(SiderealTime, LongitudeAndClockEnterAsTheyShould) {
  double greenwich = SiderealTime(15, 6, 1980, 12, 30, 0, 0, 0);
  // West lowers RAMC by its angle: 73 deg 58 min W is stored as -73:-58.
  double west = SiderealTime(15, 6, 1980, 12, 30, 0, -73, -58);
  EXPECT_NEAR(Norm360(greenwich - (73 + 58 / 60.0)), west, tolerance::kDegrees);
  EXPECT_TRUE(west >= 0 && west <= 360);
  // A clock hour gains 1/360 hour of sidereal time; clock minutes do not.
  double hourLater = SiderealTime(15, 6, 1980, 13, 30, 0, 0, 0);
  EXPECT_NEAR(std::remainder(hourLater - greenwich, 360.0), 15 * (1 + 1 / 360.0),
              tolerance::kDegrees);
  double minuteLater = SiderealTime(15, 6, 1980, 12, 31, 0, 0, 0);
  EXPECT_NEAR(std::remainder(minuteLater - greenwich, 360.0), 0.25, tolerance::kDegrees);
}

// How far the Midheaven can stand from RAMC: atan(1.09 tan RAMC) - RAMC is largest,
// atan(0.09 / (2 sqrt 1.09)) = 2.47 degrees, midway between the cardinal points; the wrong
// half-plane puts it 180 degrees off.
constexpr double kObliquityReach = 3;

TEST(MC, AtTheCardinalPoints) {
  for (double ramc : {0.0, 90.0, 180.0, 270.0, 360.0}) {
    EXPECT_NEAR(std::remainder(MC(ramc) - ramc, 360.0), 0, tolerance::kDegrees) << "RAMC " << ramc;
  }
  EXPECT_EQ(MC(0), 0.0);
  for (double ramc = 0; ramc <= 360; ramc += 0.25) {
    double mc = MC(ramc);
    ASSERT_TRUE(mc >= 0 && mc <= 360) << "RAMC " << ramc << " gives " << mc;
    // The Midheaven lies in the same quadrant as RAMC, within the obliquity's reach.
    ASSERT_LT(std::fabs(std::remainder(mc - ramc, 360.0)), kObliquityReach) << "RAMC " << ramc;
  }
}

std::array<double, 13> cuspsAt(double ramc, int latDeg, int latMin) {
  std::array<double, 13> cusp{};
  AllCusps(ramc, latDeg, latMin, cusp);
  return cusp;
}

TEST(Cusps, BeyondThePolarLimitAreTheEquatorsCusps) {
  for (double ramc : {17.0, 123.4, 301.9}) {
    auto equator = cuspsAt(ramc, 0, 0);
    EXPECT_EQ(cuspsAt(ramc, 66, 34), equator) << "66 deg 34 min is beyond 66.56";
    EXPECT_EQ(cuspsAt(ramc, 70, 0), equator);
    EXPECT_EQ(cuspsAt(ramc, -66, -34), equator);
    EXPECT_NE(cuspsAt(ramc, 66, 33), equator) << "66 deg 33 min is computed normally";
    EXPECT_NE(cuspsAt(ramc, -66, -33), equator);
  }
}

TEST(Cusps, OppositeCuspsAreExactlyOpposite) {
  for (int lat : {-55, -35, 0, 35, 55, 66}) {
    for (double ramc = 0; ramc < 360; ramc += 11.25) {
      auto c = cuspsAt(ramc, lat, 0);
      for (auto [n, from] : {std::pair{4, 10}, {7, 1}, {8, 2}, {9, 3}, {11, 5}, {12, 6}}) {
        ASSERT_EQ(c[n], Norm360(c[from] + 180)) << "cusp " << n << " RAMC " << ramc;
        ASSERT_EQ(c[n], OppositeCusp(n, ramc, lat, 0)) << "cusp " << n << " RAMC " << ramc;
      }
      ASSERT_EQ(c[1], Ascendant(ramc, lat, 0));
      ASSERT_EQ(c[10], MC(ramc));
      for (int n : {2, 3, 5, 6}) ASSERT_EQ(c[n], HouseCusp(n, ramc, lat, 0)) << n;
    }
  }
}

// Hour-angle offset from RAMC of cusps 1, 2, 3, 5, 6 in the Placidus condition.
constexpr double kPlacidusOffset[7] = {0, 90, 120, 150, 0, 210, 240};

// After the one correction step each cusp nearly meets the Placidus condition, and the
// twelve cusps follow each other round the zodiac.
TEST(Cusps, TheOneCorrectionStepNearlyMeetsThePlacidusCondition) {
  // How far the single step leaves each cusp from the condition, degrees: measured 2e-5 at
  // the equator, 0.0018 at 35 and 0.12 at 60 degrees; the bounds leave a margin of four to
  // five, and a wrong target or factor of the step misses by far more.
  struct Case {
    int lat;
    double bound;
  };
  constexpr Case kMissBounds[] = {{-60, 0.5}, {-35, 0.01}, {0, 1e-4}, {35, 0.01}, {60, 0.5}};
  for (auto [lat, bound] : kMissBounds) {
    double worst = 0;
    for (double ramc = 0.5; ramc < 360; ramc += 5) {
      auto c = cuspsAt(ramc, lat, 0);
      for (int n : {1, 2, 3, 5, 6}) {
        double F = HouseObliqueAscension(c[n], 0, n, lat, 0);
        worst = std::max(worst, std::fabs(std::remainder(F - ramc - kPlacidusOffset[n], 360.0)));
      }
      for (int n = 1; n <= 12; ++n) {
        double gap = Norm360(c[n % 12 + 1] - c[n]);
        ASSERT_TRUE(gap > 0 && gap < 180)
            << "cusps " << n << " and " << n % 12 + 1 << " at RAMC " << ramc << " latitude " << lat;
      }
    }
    EXPECT_LT(worst, bound) << "latitude " << lat << ": largest miss " << worst;
  }
}

TEST(HouseObliqueAscension, AlwaysRisesWithinThePolarLimit) {
  for (int lat : {66, -66}) {
    for (double lambda = 0; lambda < 360; lambda += 0.5) {
      for (int n = 1; n <= 12; ++n) {
        ASSERT_NE(HouseObliqueAscension(lambda, 0, n, lat, lat > 0 ? 33 : -33), -1.0)
            << "lambda " << lambda << " house " << n;
      }
    }
  }
}

TEST(Cusps, OtherHouseNumbersAreRefused) {
  EXPECT_THROW(HouseCusp(4, 0, 0, 0), std::out_of_range);
  EXPECT_THROW(HouseCusp(13, 0, 0, 0), std::out_of_range);
  EXPECT_THROW(OppositeCusp(1, 0, 0, 0), std::out_of_range);
}

}  // namespace
}  // namespace zodrin
