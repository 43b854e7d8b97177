#include "engine/chart/strength.h"

#include <gtest/gtest.h>

#include "tests/support/test_charts.h"
#include "tests/support/tolerances.h"

#include <cmath>

namespace zodrin {
namespace {

double cosDeg(double x) { return std::cos(x / degreesPerRadian); }

// The worked aspect terms and totals below are exact but for one addition to values below 20
// (a rounding of 4e-15) or the cosine of a window's edge at 90 degrees, which the factor's
// last bits leave at 1e-13 instead of 0.
constexpr double kNearlyExact = 1e-12;

TEST(AspectSum, PairRows) {
  // Body p on the cluster, one partner moved to d.
  const struct {
    const char* what;
    int p, partner;
    double d, sum;
  } cases[] = {
      {"Sun with the Moon 3 degrees away", Sun, Moon, 3, 2},
      {"Sun with a planet 3 degrees away", Sun, Mars, 3, 1.5 * (1 + cosDeg(108))},
      {"exact opposition", Sun, Mars, 180, 3},
      {"sextile at 56.6", Sun, Mars, 56.6, 1.5 * (1 + cosDeg(45 * -3.4))},
      {"sextile window open at 56.5", Sun, Mars, 56.5, 0},
      {"semi-square", Moon, Saturn, 45, 1.5},
      {"planet with a node: conjunction only", Mars, NorthNodeBody, 2, 1.5 * (1 + cosDeg(72))},
      {"planet with a node in trine: nothing", Mars, NorthNodeBody, 120, 0},
      {"node with the Sun: conjunction", NorthNodeBody, Sun, 3, 2},
      {"node with a planet in square: nothing", SouthNodeBody, Mars, 90, 0},
      {"node with the other node: nothing", NorthNodeBody, SouthNodeBody, 2, 0},
  };
  for (const auto& c : cases) {
    BodyTable lon = clustered(100);
    lon[c.partner] = 100 + c.d;
    EXPECT_NEAR(AspectSum(lon, c.p), c.sum, tolerance::kWeights) << c.what;
  }
  EXPECT_EQ(AspectSum(clustered(100), Sun), 0);  // same longitude adds nothing
}

TEST(StrengthGrade, Mapping) {
  // A total just above 0 takes the rising branch 3 + total / 3, not the 2.0 of exactly 0.
  constexpr double kJustAboveZero = 1e-9;
  const std::pair<double, double> cases[] = {
      {-0.5, 1.0},  {0, 2.0},  {1.5, 3.5}, {3, 4.0},
      {3.5, 4.665}, {10, 5.9}, {14, 5.9},  {kJustAboveZero, 3.0}};
  for (const auto& [total, grade] : cases)
    EXPECT_NEAR(StrengthGrade(total), grade, tolerance::kWeights) << total;
}

// A chart whose cusps are 30-degree houses from first and whose bodies are given.
ChartRecord chartOf(const BodyTable& lon, double firstCusp = 0, double midheaven = 270) {
  ChartRecord c;
  c.BodyLongitude = lon;
  for (int n = 1; n <= 12; ++n) c.Cusp[n] = std::fmod(firstCusp + 30.0 * (n - 1), 360.0);
  c.Cusp[10] = midheaven;
  return c;
}

TEST(BodyStrength, AspectTerm) {
  BodyTable lon = clustered(200);
  lon[NorthNodeBody] = 100;
  lon[SouthNodeBody] = 280;
  // No partner inside a window: a planet loses 3, a node gains 1.
  ChartRecord c = chartOf(lon);
  EXPECT_EQ(BodyStrengthParts(c, Mars, 0).X, -3);
  EXPECT_EQ(BodyStrengthParts(c, NorthNodeBody, 0).X, 1);
  // Mars squared by one planet: S = 3, X = 1.5. Squared by three: S = 9, X capped at 3.
  lon[Saturn] = 290;
  c = chartOf(lon);
  EXPECT_DOUBLE_EQ(BodyStrengthParts(c, Mars, 0).X, 1.5);
  lon[Uranus] = lon[Neptune] = 110;
  c = chartOf(lon);
  EXPECT_DOUBLE_EQ(BodyStrengthParts(c, Mars, 0).aspectSum, 9);
  EXPECT_DOUBLE_EQ(BodyStrengthParts(c, Mars, 0).X, 3);
  // A node has no cap: the Sun and the Moon one degree either side.
  lon = clustered(200);
  lon[NorthNodeBody] = 50, lon[SouthNodeBody] = 230, lon[Sun] = 51, lon[Moon] = 49;
  c = chartOf(lon);
  const StrengthParts node = BodyStrengthParts(c, NorthNodeBody, 0);
  EXPECT_NEAR(node.aspectSum, 4 * (1 + cosDeg(30)), tolerance::kWeights);
  EXPECT_NEAR(node.X, node.aspectSum + 1, kNearlyExact);
}

TEST(BodyStrength, ClosedAndHalfOpenSignTests) {
  const struct {
    const char* what;
    int b;
    double at;
    int16_t StrengthParts::*term;
    int16_t value;
  } cases[] = {
      {"Sun at 30: closed Aries exaltation of the Sun", Sun, 30, &StrengthParts::B, 2},
      {"Sun at 30: closed Aries exaltation as F", Sun, 30, &StrengthParts::F, 3},
      {"Sun at 30: half-open Taurus, no E", Sun, 30, &StrengthParts::E, 0},
      {"Sun at 150: half-open Leo ends before 150", Sun, 150, &StrengthParts::E, 0},
      {"Sun at 150: and no A", Sun, 150, &StrengthParts::A, 0},
      {"Sun at 149.9 rules Leo", Sun, 149.9, &StrengthParts::A, 3},
      {"Neptune at 120: Leo rule after Cancer", Neptune, 120, &StrengthParts::F, -3},
      {"Neptune at 300: Capricorn rule after Aquarius", Neptune, 300, &StrengthParts::F, -3},
      {"Neptune at 100: Cancer", Neptune, 100, &StrengthParts::F, 3},
      {"Saturn in Cancer-Leo", Saturn, 145, &StrengthParts::E, -3},
      {"Mars in Scorpio", Mars, 215, &StrengthParts::E, 2},
      {"Mercury at 180: closed Virgo", Mercury, 180, &StrengthParts::F, 1},
  };
  for (const auto& c : cases) {
    BodyTable lon = clustered(c.at);
    ChartRecord chart = chartOf(lon, 5, 95);  // angles far from every test's sign
    EXPECT_EQ(BodyStrengthParts(chart, c.b, 0).*(c.term), c.value) << c.what;
  }
  // The North node's exaltation test of the Sun is half-open: the Sun at 90 is not Gemini.
  BodyTable lon = clustered(200);
  lon[Sun] = 90;
  EXPECT_EQ(BodyStrengthParts(chartOf(lon), NorthNodeBody, 0).B, 0);
  EXPECT_EQ(BodyStrengthParts(chartOf(lon), Moon, 0).B, 0);
  lon[Sun] = 60;
  EXPECT_EQ(BodyStrengthParts(chartOf(lon), SouthNodeBody, 0).B, 0);
  lon[Sun] = 240;  // closed Sagittarius: 240 counts for the South node
  EXPECT_EQ(BodyStrengthParts(chartOf(lon), SouthNodeBody, 0).B, 2);
}

TEST(BodyStrength, AngleTerm) {
  const struct {
    double asc, mc, body;
    double Z;
  } cases[] = {
      {1, 270, 358, 0},  // exactly 357 behind: not on the Ascendant
      {1, 270, 358.5, 2}, {1, 270, 3.9, 2}, {1, 270, 4, 0},
      {1, 270, 272, 1},   {1, 2, 2.5, 1},  // near both: the Midheaven wins
  };
  for (const auto& c : cases) {
    BodyTable lon = clustered(150);
    lon[Mars] = c.body;
    ChartRecord chart = chartOf(lon, c.asc, c.mc);
    EXPECT_EQ(BodyStrengthParts(chart, Mars, 0).Z, c.Z) << c.body;
  }
}

TEST(BodyStrength, WholeGradeFromItsParts) {
  // The Sun in Leo at 130 in house 5 (cusps from 10), Ascendant in Leo, Midheaven in Leo,
  // Moon 3 degrees away, on no marked degree: A 3, C 4, D 2, E 3, G +1 (house 5, whose
  // cusp it stands on),
  // X = 2 / 2 = 1, Y 0, Z 0: total 14, grade 5.9.
  BodyTable lon = clustered(200);  // 70 degrees from the Sun: no aspect
  lon[Sun] = 130, lon[Moon] = 133;
  ChartRecord c = chartOf(lon, 10, 140);
  c.Cusp[1] = 125;  // Ascendant in Leo, 5 behind the Sun
  const StrengthParts s = BodyStrengthParts(c, Sun, 0);
  EXPECT_EQ(s.house, 5);
  EXPECT_EQ(s.A, 3);
  EXPECT_EQ(s.B, 0);
  EXPECT_EQ(s.C, 4);
  EXPECT_EQ(s.D, 2);
  EXPECT_EQ(s.E, 3);
  EXPECT_EQ(s.F, 0);
  EXPECT_EQ(s.G, 1);
  EXPECT_EQ(s.dignityScore, 13);
  EXPECT_NEAR(s.X, 1, kNearlyExact);
  EXPECT_EQ(s.Y, 0);
  EXPECT_EQ(s.Z, 0);
  EXPECT_NEAR(s.total, 14, kNearlyExact);
  EXPECT_EQ(s.grade, 5.9);
  EXPECT_EQ(BodyStrength(c, Sun, 0), s.grade);
  // On its marked degree at T = 0 the Sun gains 3; the outer bodies never do.
  lon[Sun] = 296.9;
  c = chartOf(lon);
  EXPECT_EQ(BodyStrengthParts(c, Sun, 0).Y, 3);
  for (int b : {NorthNodeBody, SouthNodeBody, Uranus, Neptune, Pluto}) {
    lon = clustered(296.9);
    EXPECT_EQ(BodyStrengthParts(chartOf(lon), b, 0).Y, 0) << "body " << b;
  }
}

}  // namespace
}  // namespace zodrin
