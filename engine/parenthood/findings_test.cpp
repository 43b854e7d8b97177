/*
 * Checks the text lines and heading produced for a chart, given body longitudes, house cusps and a
 * sex letter. A small builder puts all but one body on a single point, and each case moves a few
 * of them, so the expected lines follow from those moves. One test runs a table of such cases
 * through parenthoodFindingsFor, and the next checks the ruler lookup and the aspect sums by
 * number. The last starts from a moment and a place and expects parenthoodFindings to agree with
 * parenthoodFindingsFor on longitudes and cusps computed separately.
 */
#include "engine/parenthood/findings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/text/cp866.h"
#include "engine/chart/chart.h"
#include "engine/chart/house_value.h"
#include "engine/ephemeris/degrees_per_radian.h"
#include "engine/houses/houses.h"
#include "tests/support/tolerances.h"

namespace zodrin {
namespace {

// Houses of 30 degrees from `first`; bodies on one point, from which a test moves a few.
// Bodies on the same longitude aspect nothing, so each case controls every aspect it has.
struct Chart {
  // Entries 1 to 12 are used in both tables; element 0 stays zero.
  BodyTable lon{}, cusp{};
  explicit Chart(double first = 0) {
    // This loop covers the South node too, so the assignment of 190 has to come after it.
    for (int b = 1; b <= 12; ++b) lon[b] = 10;
    lon[SouthNodeBody] = 190;
    // fmod brings cusps past the full circle back to 0: with houses from 90, cusp 10 is 90 + 270 =
    // 360, stored as 0, and the cluster at 10 falls in house 10.
    for (int n = 1; n <= 12; ++n) cusp[n] = std::fmod(first + 30.0 * (n - 1), 360.0);
  }
  // Changes this chart and returns it, so moves can be chained. A second move of the same body
  // replaces the first.
  Chart& at(int b, double x) {
    lon[b] = x;
    return *this;
  }
};

constexpr std::string_view kMany = "- многодетность;"_cp866;
constexpr std::string_view kLate = "- поздний ребенок;"_cp866;
constexpr std::string_view kUnwanted = "- нежелательная беременность;"_cp866;
// One finding printed over two lines. The second starts with two spaces to stand under the text
// after the dash, and each line is a separate entry in the result.
constexpr std::string_view kUntimely1 = "- несвоевременная перспектива"_cp866;
constexpr std::string_view kUntimely2 = "  отцовства;"_cp866;
constexpr std::string_view kWedlock = "- внебрачный ребенок;"_cp866;
constexpr std::string_view kChildless = "- бездетность;"_cp866;
constexpr std::string_view kSickly = "- болезненные дети;"_cp866;
constexpr std::string_view kClever = "- умные дети;"_cp866;
// The trailing space is part of the expected text, since lines are compared exactly.
constexpr std::string_view kTalented = "- удачливые, талантливые дети; "_cp866;
constexpr std::string_view kAbortion1 = "- предрасположенность к абортам"_cp866;
constexpr std::string_view kAbortion2 = "  или выкидышам;"_cp866;
constexpr std::string_view kTrouble = "- неприятности с ребенком;"_cp866;

// With houses from 0, a longitude divided by 30 and rounded down, plus 1, gives the house: the Sun
// at 220 is in house 8, at 340 in house 12. With houses from 90, subtract 90 first: Mars at 250 is
// in house 6 and Pluto at 335 in house 9.
TEST(Parenthood, LinesForConstructedCharts) {
  // Default chart: cusp 5 at 120 (Leo: R1 = R2 = the Sun), cusp 8 at 210 (Scorpio: Mars,
  // Pluto), everything in house 1. Moving a body to 130 puts it in house 5 in trine with
  // the rest (well aspected, no hard aspect at all); to 145 in sesquiquadrate (not).
  const struct {
    const char* what;
    Chart chart;
    char sex;
    // Listed in output order, which is not the order of the moves in a case. A wrapped finding
    // takes two entries, so afflicted Uranus for a woman expects four.
    std::vector<std::string_view> lines;
  } cases[] = {
      {"nothing found: empty list", Chart(), kSexMale, {}},
      {"nothing found for a woman", Chart(), kSexFemale, {}},
      {"Jupiter in the fifth of a man", Chart().at(Jupiter, 130), kSexMale, {kMany}},
      {"the Sun in the fifth of a woman", Chart().at(Sun, 130), kSexFemale, {kMany}},
      {"the Sun in the fifth of a man", Chart().at(Sun, 130), kSexMale, {}},
      {"the Moon in the fifth of a man", Chart().at(Moon, 130), kSexMale, {kMany}},
      {"the Moon in the fifth of a woman", Chart().at(Moon, 130), kSexFemale, {}},
      {"the Moon in the fifth, sex letter unknown", Chart().at(Moon, 130), 'X', {}},
      {"well aspected Saturn in the fifth", Chart().at(Saturn, 130), kSexMale, {kLate}},
      {"afflicted Saturn in the fifth", Chart().at(Saturn, 145), kSexMale, {kChildless}},
      {"Saturn square the ruler", Chart().at(Saturn, 100), kSexMale, {kChildless}},
      {"Saturn opposite the ruler", Chart().at(Saturn, 194), kSexMale, {kChildless}},
      {"Saturn just outside the square orb", Chart().at(Saturn, 103.5), kSexMale, {}},
      {"Uranus in the fifth of a woman", Chart().at(Uranus, 130), kSexFemale, {kUnwanted}},
      {"Uranus in the fifth of a man", Chart().at(Uranus, 130), kSexMale, {kUntimely1, kUntimely2}},
      {"afflicted Uranus for a woman",
       Chart().at(Uranus, 145),
       kSexFemale,
       {kUnwanted, kAbortion1, kAbortion2, kTrouble}},
      {"afflicted Uranus for a man",
       Chart().at(Uranus, 145),
       kSexMale,
       {kUntimely1, kUntimely2, kTrouble}},
      {"Neptune in the fifth", Chart().at(Neptune, 130), kSexMale, {kWedlock}},
      {"ruler in house 6", Chart().at(Sun, 160), kSexMale, {kSickly}},
      {"ruler in house 9", Chart().at(Sun, 250), kSexMale, {kClever}},
      {"ruler in house 10", Chart().at(Sun, 295), kSexMale, {kTalented}},
      {"ruler in house 12", Chart().at(Sun, 340), kSexMale, {kWedlock}},
      {"Neptune in the fifth and the ruler in 12: once",
       Chart().at(Sun, 340).at(Neptune, 130),
       kSexMale,
       {kWedlock}},
      {"ruler in house 8", Chart().at(Sun, 220), kSexFemale, {kAbortion1, kAbortion2, kTrouble}},
      {"Mars square the ruler", Chart().at(Mars, 100), kSexMale, {kTrouble}},
      {"Pluto opposite the ruler", Chart().at(Pluto, 190), kSexMale, {kTrouble}},
      {"the South node in the fifth", Chart().at(SouthNodeBody, 130), kSexMale, {kTrouble}},
      {"afflicted Mars (Q1) in the fifth", Chart().at(Mars, 145), kSexMale, {kTrouble}},
      {"well aspected Mars in the fifth", Chart().at(Mars, 130), kSexMale, {}},
      // Cusp 5 in Scorpio (houses from 90): R1 Mars, R2 Pluto; the cluster is in house 10.
      {"two rulers in different houses",
       Chart(90).at(Mars, 250).at(Pluto, 335),
       kSexMale,
       {kSickly, kClever}},
      {"two rulers in one house: one line",
       Chart(90).at(Mars, 250).at(Pluto, 255),
       kSexMale,
       {kSickly}},
      {"R1 = R2 in house 10 of the rotated chart", Chart(90), kSexMale, {kTalented}},
      {"everything at once for a woman",
       Chart().at(Jupiter, 130).at(Saturn, 131).at(Uranus, 132).at(Neptune, 133).at(Sun, 235),
       kSexFemale,
       {kMany, kLate, kUnwanted, kWedlock, kAbortion1, kAbortion2, kTrouble}},
  };
  for (const auto& c : cases) {
    const ParenthoodFindings f = parenthoodFindingsFor(c.chart.lon, c.chart.cusp, c.sex);
    // This has to stop the test on a mismatch, because the loop below indexes f.lines by the
    // expected count.
    ASSERT_EQ(f.lines.size(), c.lines.size()) << c.what;
    EXPECT_EQ(f.n, static_cast<int>(c.lines.size())) << c.what;
    for (size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_EQ(f.lines[i], c.lines[i]) << c.what << " line " << i;
    // Only kSexFemale selects the motherhood heading. The letter 'X' gets the fatherhood one,
    // although its case expects no line for the Moon as a man would have.
    EXPECT_EQ(f.heading, c.sex == kSexFemale ? "     ОСОБЕННОСТИ МАТЕРИНСТВА:"_cp866
                                             : "      ОСОБЕННОСТИ ОТЦОВСТВА:"_cp866)
        << c.what;
  }
}

TEST(Parenthood, RulersAndAspectTests) {
  // A sign starts exactly on its multiple of 30: 29.99 still has the rulers of the first sign, 30
  // those of the second. A cusp of 360 stays with the last sign, like 359.99, and does not wrap
  // round to the rulers of 0.
  const struct {
    double cusp;
    int r1, r2;
  } rulers[] = {{0, Mars, Mars},
                {29.99, Mars, Mars},
                {30, Venus, Venus},
                {215, Mars, Pluto},
                {300, Uranus, Saturn},
                {330, Neptune, Jupiter},
                {359.99, Neptune, Jupiter},
                {360, Neptune, Jupiter}};
  for (const auto& r : rulers) {
    EXPECT_EQ(SignRulers(r.cusp).first, r.r1) << r.cusp;
    EXPECT_EQ(SignRulers(r.cusp).second, r.r2) << r.cusp;
  }
  Chart c;
  // All eleven other bodies are 90 from Mars, the South node at 190 included, yet the expected sum
  // counts nine of them. Each exact square gives 5 * (1 + 1) = 10, so the total is 90.
  c.at(Mars, 100);  // 90 ahead of the cluster: hard sum 5 (1 + cos 0) from each of 9 partners
  EXPECT_NEAR(HardSum(c.lon, Mars), 9 * 10, tolerance::kWeights);
  EXPECT_EQ(SoftSum(c.lon, Mars), 0);
  EXPECT_FALSE(WellAspected(c.lon, Mars));
  // The same chart is reused, so this replaces the square. Mars is now 60 from the cluster and 120
  // from the South node, and the expected 90 leaves no share for that trine.
  c.at(Mars, 70);  // sextile: soft only, and the sextile scale is 180 here
  EXPECT_NEAR(SoftSum(c.lon, Mars), 9 * 10, tolerance::kWeights);
  EXPECT_EQ(HardSum(c.lon, Mars), 0);
  EXPECT_TRUE(WellAspected(c.lon, Mars));  // no hard aspect at all counts as well aspected
  // Both aspects are 2 degrees from exact, and 1 + cos 72 is about 1.309. The conjunction gives 3
  // * 1.309 = 3.93 and the nine oppositions 45 * 1.309 = 58.91, about 62.83 together.
  c.at(Mars, 192);  // 2 from the South node: a hard conjunction, and opposite the cluster
  EXPECT_NEAR(
      HardSum(c.lon, Mars),
      3 * (1 + std::cos(72 / degreesPerRadian)) + 9 * 5 * (1 + std::cos(36 * 2 / degreesPerRadian)),
      tolerance::kWeights);
}

TEST(Parenthood, FromTheMomentUsesAFreshChart) {
  const double T = DayT(17, 3, 1963, 4, 35, 20);
  // The longitude, 37 degrees 37 minutes, enters only through the sidereal time; the latitude, 55
  // degrees 45 minutes, goes to the cusps.
  const double ramc = SiderealTime(17, 3, 1963, 4, 35, 20, 37, 37);
  BodyTable lon{}, cusp{};
  for (int b = 1; b <= 12; ++b) lon[b] = BodyLongitudeAt(b, T);
  AllCusps(ramc, 55, 45, cusp);
  for (char sex : {kSexMale, kSexFemale}) {
    const ParenthoodFindings a = parenthoodFindings(T, ramc, 55, 45, sex);
    const ParenthoodFindings b = parenthoodFindingsFor(lon, cusp, sex);
    // Heading and lines must match exactly, with no tolerance, since both are text.
    EXPECT_EQ(a.heading, b.heading);
    EXPECT_EQ(a.lines, b.lines);
  }
}

}  // namespace
}  // namespace zodrin
