// Edge cases of the ephemeris: the angle reduction, the Kepler guard, the node's opposite
// point, the half-plane fixes (no 180-degree jumps anywhere in two centuries) and Pluto's
// sector table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/ephemeris/ephemeris.h"
#include "tests/support/tolerances.h"

namespace zodrin {
namespace {

TEST(Norm360, ReducesAsTheProgramAlwaysHas) {
  struct Case {
    double x, expected;
  };
  // 370 comes out as 9.999999999999964 by the literal steps, hence the tolerance.
  const Case cases[] = {{0, 0},
                        {370, 10},
                        {720, 0},
                        {-10, 350},
                        {-360, 360},
                        {-725, 355},
                        {-0.000001, 359.999999},
                        {359.5, 359.5},
                        {1e6, 280},
                        {-1e6, 80}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Norm360(c.x), c.expected, tolerance::kDegrees) << "Norm360(" << c.x << ")";
  }
  EXPECT_EQ(Norm360(-360), 360.0) << "a negative whole turn gives 360, not 0";
  EXPECT_EQ(Norm360(-720), 360.0);
}

TEST(Norm360, HugeAndNonFiniteArgumentsDoNotCrash) {
  EXPECT_TRUE(std::isfinite(Norm360(1e300)));
  EXPECT_TRUE(std::isnan(Norm360(std::numeric_limits<double>::quiet_NaN())));
  double inf = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(std::isfinite(Norm360(inf)));
}

// SolveKepler stops once the residual of the equation is below this (degrees): the method's
// own bound, not a tolerance of the test.
constexpr double kKeplerResidual = 0.0001;

TEST(SolveKepler, MeetsItsResidualForEveryPlanetEccentricity) {
  for (double e : {0.0068, 0.0167, 0.0933, 0.2056}) {
    for (double M = 0; M < 360; M += 7.5) {
      double E = SolveKepler(M, e);
      EXPECT_LT(std::fabs(E - M - e * DegPerRad * std::sin(E / DegPerRad)), kKeplerResidual)
          << "M " << M << " e " << e;
    }
  }
}

TEST(SolveKepler, NonFiniteOrRunawayArgumentsReturn) {
  double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(SolveKepler(nan, 0.1)));
  EXPECT_TRUE(std::isnan(SolveKepler(10, nan)));
  // e far above 1 never converges: the step cap ends the loop.
  EXPECT_FALSE(std::isnan(SolveKepler(10, 5)));
}

TEST(Sun, AtTheEpoch) {
  // 1899 December 31, 12h: the Sun near 279.64 and the Earth near perihelion. The worked
  // values are given to two decimals of a degree and five of an astronomical unit; the
  // tolerances are one and two units of those last places.
  constexpr double kLongitudePlaces = 0.01, kDistancePlaces = 0.00002;
  EXPECT_NEAR(SunLongitude(0), 279.64, kLongitudePlaces);
  EXPECT_NEAR(SunDistance(0), 0.98327, kDistancePlaces);
}

TEST(SouthNode, IsTheOppositePointInZeroExclusiveTo360) {
  EXPECT_EQ(oppositeNode(180), 360.0) << "a node of exactly 180 gives 360, not 0";
  EXPECT_EQ(oppositeNode(0), 180.0);
  EXPECT_EQ(oppositeNode(180.5), 0.5);
  EXPECT_EQ(oppositeNode(90), 270.0);
  for (double T = -1; T <= 2; T += 0.0137) {
    EXPECT_EQ(SouthNode(T), oppositeNode(NorthNode(T))) << "T " << T;
  }
}

// Largest plausible daily motion of each body in degrees (the Moon's 15.4 plus a margin;
// the nodes' true-node swing; the planets' fastest geocentric motion).
constexpr double kMaxDailyMotion[13] = {0,   1.1, 16.5, 0.5, 0.5,  2.3, 1.3,
                                        0.9, 0.3, 0.2,  0.1, 0.05, 0.05};
const char* const kBodyName[13] = {"",        "Sun",     "Moon", "North node", "South node",
                                   "Mercury", "Venus",   "Mars", "Jupiter",    "Saturn",
                                   "Uranus",  "Neptune", "Pluto"};

// Every day from 1900 to 2100: each body stays in its range and moves less than its
// fastest motion. A wrong half-plane choice shows as a 180-degree jump (Mars and the
// outer planets near conjunction with the Sun, u near 90 or 270, E near 180).
TEST(Bodies, StayInRangeAndMoveContinuouslyEveryDayFor200Years) {
  const double firstT = 0.5 / 36525, lastT = 2.0;
  const double step = 1.0 / 36525;
  for (int b = 1; b <= 12; ++b) {
    LongitudeRoutine longitude = kBodyLongitudeRoutine[b];
    double previous = longitude(firstT);
    double worst = 0, worstT = firstT;
    for (double T = firstT + step; T <= lastT; T += step) {
      double now = longitude(T);
      ASSERT_TRUE(now >= 0 && now <= 360) << kBodyName[b] << " " << now << " at T " << T;
      double motion = std::fabs(std::remainder(now - previous, 360.0));
      if (motion > worst) {
        worst = motion;
        worstT = T;
      }
      previous = now;
    }
    EXPECT_LT(worst, kMaxDailyMotion[b])
        << kBodyName[b] << ": largest daily motion " << worst << " at T " << worstT;
  }
}

// Y / X of the geocentric step: X is negative when Mars is nearer the Sun's opposite point
// than the Earth's distance allows (around opposition), where the second half-plane fix has
// to act; near conjunction X is positive and the result must stay by the Sun.
TEST(Mars, AtConjunctionStaysNearTheSunAndAtOppositionOppositeIt) {
  struct Case {
    const char* date;
    double T;
    double elongation;  // expected distance from the Sun, degrees
  };
  const Case cases[] = {
      {"2019-09-02 conjunction", 1.196718, 0},  {"2021-10-08 conjunction", 1.217782, 0},
      {"2023-11-18 conjunction", 1.238850, 0},  {"2018-07-27 opposition", 1.185681, 180},
      {"2020-10-13 opposition", 1.207830, 180}, {"2022-12-08 opposition", 1.229350, 180},
  };
  // The dates are whole days: around opposition Mars and the Sun move apart by about 1.4
  // degrees a day, so half a day and the theory's tenth of a degree stay within 2 degrees,
  // while the wrong half-plane puts Mars 180 degrees off.
  constexpr double kWithinTheDay = 2.0;
  for (const Case& c : cases) {
    double elongation = std::fabs(std::remainder(MarsLongitude(c.T) - SunLongitude(c.T), 360.0));
    EXPECT_NEAR(elongation, c.elongation, kWithinTheDay)
        << c.date << ": Mars " << MarsLongitude(c.T) << " Sun " << SunLongitude(c.T);
  }
}

TEST(Pluto, SectorStartsGiveTheirBaseLongitude) {
  struct Row {
    double T0, beta;
  };
  const Row rows[] = {{-0.7658453, 0},  {-0.4785, 30},    {-0.1636, 60},   {0.138634, 90},
                      {0.3878163, 120}, {0.5756886, 150}, {0.719206, 180}, {0.8404, 210},
                      {0.9572518, 240}, {1.085626, 270},  {1.2406, 300},   {1.4349, 330},
                      {1.67177, 0}};
  for (const Row& r : rows) {
    EXPECT_NEAR(std::remainder(PlutoHelioLongitude(r.T0) - r.beta, 360.0), 0, tolerance::kDegrees)
        << "T0 " << r.T0;
  }
}

TEST(Pluto, TimesOutsideTheTableShiftByWholeRevolutions) {
  // Before the table: one revolution earlier gives the same place.
  for (double T : {-0.5, 0.3, 1.2}) {
    EXPECT_NEAR(PlutoHelioLongitude(T - 2.4376153), PlutoHelioLongitude(T), tolerance::kDegrees)
        << T;
  }
  // After the table's end the time is taken back by 2.42967 centuries.
  for (double T : {-0.4, 0.0, 0.8}) {
    EXPECT_NEAR(PlutoHelioLongitude(T + 2.42967), PlutoHelioLongitude(T), tolerance::kDegrees) << T;
  }
  // Several revolutions away (the years -20000 and 30000) still give a longitude.
  for (double T : {-219.0, 281.0}) {
    double lambda = PlutoLongitude(T);
    EXPECT_TRUE(lambda >= 0 && lambda < 360) << "T " << T << " gives " << lambda;
  }
  EXPECT_TRUE(std::isnan(PlutoLongitude(std::numeric_limits<double>::infinity())));
}

TEST(Bodies, FarTimesAndNonFiniteTimesReturn) {
  // The years -32768 and 32767 bound what a record holds.
  for (double T : {-347.0, 309.0, std::numeric_limits<double>::quiet_NaN()}) {
    for (int b = 1; b <= 12; ++b) {
      double lambda = kBodyLongitudeRoutine[b](T);
      if (std::isfinite(T)) {
        EXPECT_TRUE(lambda >= 0 && lambda <= 360) << kBodyName[b] << " at T " << T;
      }
    }
  }
}

}  // namespace
}  // namespace zodrin
