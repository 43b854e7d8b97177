#include "engine/chart/placement.h"

#include <gtest/gtest.h>

#include "engine/ephemeris/degrees_per_radian.h"
#include "engine/ephemeris/ephemeris.h"
#include "tests/support/test_charts.h"
#include "tests/support/tolerances.h"

#include <array>
#include <cmath>

namespace zodrin {
namespace {

BodyTable evenCusps(double first) {
  BodyTable c{};
  for (int n = 1; n <= 12; ++n) c[n] = std::fmod(first + 30.0 * (n - 1), 360.0);
  return c;
}

TEST(Separation, FoldsIntoHalfCircle) {
  const struct {
    double x, y, d;
  } cases[] = {{10, 350, 20}, {350, 10, 20},   {0, 180, 180},
               {0, 360, 0},   {359.5, 0.5, 1}, {100, 100, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Separation(c.x, c.y), c.d) << c.x << " " << c.y;
}

TEST(HouseOf, CuspsAndBoundaries) {
  const BodyTable cusp = evenCusps(15);  // house n runs from 15 + 30(n-1)
  const struct {
    double x;
    int house;
  } cases[] = {
      {15, 1},  // exactly on a cusp: the house that begins there
      {44.999, 1},   {45, 2},  {344.999, 11},
      {345, 12},     {0, 12},  {14.999, 12},  // house 12 runs across 0
      {359.999, 12}, {195, 7},
  };
  for (const auto& c : cases) EXPECT_EQ(HouseOf(c.x, cusp), c.house) << c.x;
}

// The house test reads only on which side of 180 the body stands past each cusp, and skips
// the reduction where that side is plain; at the borders (on a cusp, opposite a cusp, a last
// unit away, subnormal and non-finite distances) it must agree with the reduced distances.
TEST(HouseOf, SideOfTheHalfTurnAtTheBordersAsReduced) {
  auto reduced = [](double x, const BodyTable& cusp) {
    std::array<double, 14> behind{};
    for (int n = 1; n <= 12; ++n) behind[n] = Norm360(x - cusp[n]);
    behind[13] = behind[1];
    int house = 0;
    for (int n = 1; n <= 12; ++n)
      if (behind[n] < 180 && behind[n + 1] > 180) house = n;
    return house;  // 0: the disordered case, tested above
  };
  // Distances from the borders: none, subnormal, a few units of the last place, and either
  // side of the 1e-6 within which the house test reduces the distance itself.
  const double offsets[] = {0, 1e-310, -1e-310, 1e-13, -1e-13, 1e-7, -1e-7, 2e-6, -2e-6};
  for (double first : {0.0, 15.0, 179.5, 359.9}) {
    BodyTable cusp = evenCusps(first);
    cusp[4] = std::fmod(cusp[10] + 180, 360);  // cusps exactly opposite
    for (int n = 1; n <= 12; ++n)
      for (double turn : {0.0, 180.0, -180.0})
        for (double o : offsets) {
          double x = cusp[n] + turn + o;
          for (double edge : {std::nextafter(x, -1.0), x, std::nextafter(x, 1e9)}) {
            if (edge < 0 || edge > 360) continue;
            const int expected = reduced(edge, cusp);
            if (expected != 0) {
              EXPECT_EQ(HouseOf(edge, cusp), expected) << edge << " " << first;
            }
          }
        }
  }
  EXPECT_EQ(HouseOf(std::nan(""), evenCusps(15)), 1);
}

TEST(HouseOf, DisorderedCuspsGiveTheCuspNearestBehind) {
  BodyTable cusp{};
  for (int n = 1; n <= 12; ++n) cusp[n] = 100;  // every test fails
  EXPECT_EQ(HouseOf(50, cusp), 1);
  cusp[7] = 40;
  EXPECT_EQ(HouseOf(50, cusp), 7);
}

TEST(AspectSums, WindowsAndPartners) {
  // Sun at 0 and one partner moved to d; the other bodies sit on the Sun.
  const struct {
    const char* what;
    int a, partner;
    double at, harmony, tension;
  } cases[] = {
      {"exact sextile", Sun, Mars, 60, 10, 0.0001},
      {"sextile window open at 56.5", Sun, Mars, 56.5, 0.0001, 0.0001},
      {"just inside 56.5", Sun, Mars, 56.6, 5 * (1 + std::cos(-153 / kPlacementDegPerRad)), 0.0001},
      {"exact trine", Sun, Saturn, 240, 10, 0.0001},
      {"semi-sextile", Sun, Moon, 30, 2, 0.0001},
      {"quincunx", Sun, Moon, 150, 2, 0.0001},
      {"Venus conjunction", Sun, Venus, 2, 5 * (1 + std::cos(72 / kPlacementDegPerRad)), 0.0001},
      {"Jupiter conjunction", Sun, Jupiter, 358, 5 * (1 + std::cos(72 / kPlacementDegPerRad)),
       0.0001},
      {"Mars conjunction counts nowhere", Sun, Mars, 2, 0.0001, 0.0001},
      {"square", Sun, Mars, 90, 0.0001, 10},
      {"semi-square", Sun, Mars, 45, 0.0001, 2},
      {"sesquiquadrate", Sun, Mars, 135, 0.0001, 2},
      {"exact opposition", Sun, Mars, 180, 0.0001, 10},
      {"opposition window open at 175.5", Sun, Mars, 175.5, 0.0001, 0.0001},
      {"South node conjunction", Sun, SouthNodeBody, 2, 0.0001,
       3 * (1 + std::cos(72 / kPlacementDegPerRad))},
      {"South node square adds nothing", Sun, SouthNodeBody, 90, 0.0001, 0.0001},
      {"North node adds nothing", Sun, NorthNodeBody, 60, 0.0001, 0.0001},
      {"a node has no sums", NorthNodeBody, Mars, 60, 0.0001, 0.0001},
  };
  for (const auto& c : cases) {
    BodyTable lon = clustered(0);
    lon[c.partner] = c.at;
    EXPECT_NEAR(HarmonySum(lon, c.a), c.harmony, tolerance::kWeights) << c.what;
    EXPECT_NEAR(TensionSum(lon, c.a), c.tension, tolerance::kWeights) << c.what;
  }
  // Venus paired with itself (and with bodies on it) gets nothing.
  EXPECT_EQ(HarmonySum(clustered(0), Venus), 0.0001);
}

ChartRecord withRatio(int k, double harmony, double tension) {
  ChartRecord c;
  c.HarmonySum[k] = harmony;
  c.TensionSum[k] = tension;
  return c;
}

TEST(Tally, RatioVotes) {
  const struct {
    double h, t, good, bad;
  } cases[] = {{4, 1, 1, 0}, {3, 1, 1, 1}, {0.3, 1, 1, 1}, {0.2, 1, 0, 1}, {0.0001, 0.0001, 1, 1}};
  for (const auto& c : cases) {
    double good = 0, bad = 0;
    Tally(withRatio(Sun, c.h, c.t), Sun, good, bad);
    EXPECT_EQ(good, c.good) << c.h;
    EXPECT_EQ(bad, c.bad) << c.h;
  }
}

TEST(TallyWeighted, MixedRatioIsDecidedByTheBody) {
  const struct {
    int k;
    double ratio, grade;
    int16_t mark;
    double good, bad;
  } cases[] = {
      {Sun, 5, 1, -1, 1, 0},          {Saturn, 0.1, 5, 0, 0, 1},  // clear ratios ignore the body
      {Sun, 1, 3, 0, 1, 0},           {Sun, 1, 2.9, 0, 0, 0},         {Jupiter, 1, 4, -1, 0, 0},
      {NorthNodeBody, 1, 3, 5, 1, 0}, {Moon, 1, 3, 0, 1, 1},          {Mars, 1, 2, 0, 0, 1},
      {Neptune, 1, 5, -1, 0, 1},      {SouthNodeBody, 1, 5, 0, 0, 1}, {Saturn, 1, 5, 0, 0, 1},
      {Uranus, 1, 5, 0, 0, 1},        {Pluto, 1, 5, 0, 0, 1},
  };
  for (const auto& c : cases) {
    double good = 0, bad = 0;
    TallyWeighted(withRatio(c.k, c.ratio, 1), c.mark, c.k, c.grade, good, bad);
    EXPECT_EQ(good, c.good) << "body " << c.k << " grade " << c.grade;
    EXPECT_EQ(bad, c.bad) << "body " << c.k << " grade " << c.grade;
  }
}

}  // namespace
}  // namespace zodrin
