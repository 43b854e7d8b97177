#include "engine/chart/chart.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/chart/analysis.h"
#include "engine/ephemeris/ephemeris.h"
#include "engine/houses/houses.h"

namespace zodrin {
namespace {

BirthData person(int16_t d, int16_t m, int16_t y, int16_t h, int16_t mi, int16_t s, int16_t latD,
                 int16_t latM, int16_t lonD, int16_t lonM, char sex = kSexMale) {
  BirthData p;
  p.birthDay = d, p.birthMonth = m, p.birthYear = y, p.birthHour = h, p.birthMinute = mi,
  p.birthSecond = s, p.latitudeDeg = latD, p.latitudeMin = latM, p.longitudeDeg = lonD,
  p.longitudeMin = lonM, p.sex = sex;
  return p;
}

// Random birth data 1900..2080 between the polar circles.
std::vector<BirthData> randomPersons(int count) {
  std::mt19937 rng(20240601);
  auto in = [&](int lo, int hi) {
    return static_cast<int16_t>(std::uniform_int_distribution<>(lo, hi)(rng));
  };
  std::vector<BirthData> out;
  for (int i = 0; i < count; ++i) {
    const int16_t latD = in(-66, 66), lonD = in(-179, 179);
    out.push_back(person(in(1, 28), in(1, 12), in(1900, 2080), in(0, 23), in(0, 59), in(0, 59),
                         latD, static_cast<int16_t>(latD < 0 ? -in(0, 59) : in(0, 59)), lonD,
                         static_cast<int16_t>(lonD < 0 ? -in(0, 59) : in(0, 59)),
                         i % 2 ? kSexMale : kSexFemale));
  }
  return out;
}

TEST(ComputeChart, FillsEveryFieldConsistently) {
  const BirthData p = person(17, 3, 1963, 4, 35, 20, 55, 45, 37, 37, kSexFemale);
  ChartRecord c;
  computeChart(p, c);
  EXPECT_DOUBLE_EQ(c.T, DayT(17, 3, 1963, 4, 35, 20));
  EXPECT_DOUBLE_EQ(c.RAMC, SiderealTime(17, 3, 1963, 4, 35, 20, 37, 37));
  EXPECT_EQ(c.BodyLongitude[Moon], MoonLongitude(c.T));
  EXPECT_EQ(c.BodyLongitude[Pluto], PlutoLongitude(c.T));
  EXPECT_EQ(c.Cusp[1], Ascendant(c.RAMC, 55, 45));
  EXPECT_EQ(c.Cusp[10], MC(c.RAMC));
  EXPECT_DOUBLE_EQ(c.Cusp[4], Norm360(c.Cusp[10] + 180));
  EXPECT_DOUBLE_EQ(c.Cusp[7], Norm360(c.Cusp[1] + 180));
  for (int b = 1; b <= 12; ++b) {
    EXPECT_EQ(c.HousePosition[b], HouseOf(c, b)) << "body " << b;
    // The stored grade is the grade with the marked-degree test made at T itself.
    StrengthParts s = BodyStrengthParts(c, b, c.T);
    const double y = DegreeMark(b, c.T)[2] == '*' ? 3 : 0;
    EXPECT_EQ(s.Y, y) << "body " << b;
    EXPECT_EQ(c.BodyStrength[b], s.grade) << "body " << b;
    EXPECT_EQ(c.houseValue[b], houseValue(b, c.T)) << "body " << b;
    EXPECT_EQ(c.HarmonySum[b], HarmonySum(c.BodyLongitude, b)) << "body " << b;
    EXPECT_EQ(c.TensionSum[b], TensionSum(c.BodyLongitude, b)) << "body " << b;
  }
  // Recomputing into a used record gives the same record.
  ChartRecord again = c;
  computeChart(p, again);
  EXPECT_EQ(again.CriterionScore, c.CriterionScore);
  EXPECT_EQ(again.CriterionVerdict, c.CriterionVerdict);
}

TEST(ComputeChart, OneSecondChangesTheMoment) {
  ChartRecord a, b;
  computeChart(person(1, 6, 1985, 12, 0, 0, 48, 51, 2, 21), a);
  computeChart(person(1, 6, 1985, 12, 0, 1, 48, 51, 2, 21), b);
  EXPECT_NE(a.T, b.T);
  EXPECT_NE(a.RAMC, b.RAMC);
  EXPECT_NE(a.BodyLongitude[Moon], b.BodyLongitude[Moon]);
  EXPECT_NE(a.Cusp[1], b.Cusp[1]);
}

// A strength grade's ends: StrengthGrade gives 1.0 below a total of 0 and at most 5.9.
constexpr double kLowestGrade = 1.0, kHighestGrade = 5.9;
// In these 3000 charts 6901 places of Mercury to Pluto are retrograde and 927 bodies stand on
// a marked degree; bounds well below those fail only when a rule never acts at all.
constexpr int kRetrogradeAtLeast = 3000, kMarkedAtLeast = 100;

TEST(ComputeChart, ManyChartsStayInTheirRanges) {
  int retrograde = 0, marked = 0;
  std::array<int, 11> verdictSeen{};
  for (const BirthData& p : randomPersons(3000)) {
    ChartRecord c;
    computeChart(p, c);
    for (int b = 1; b <= 12; ++b) {
      ASSERT_GE(c.HousePosition[b], 1) << "body " << b << " year " << p.birthYear;
      ASSERT_LE(c.HousePosition[b], 12) << "body " << b << " year " << p.birthYear;
      ASSERT_GE(c.BodyStrength[b], kLowestGrade);
      ASSERT_LE(c.BodyStrength[b], kHighestGrade);
      ASSERT_GE(c.houseValue[b], b >= Mercury ? -1 : 0) << "body " << b;
      ASSERT_LE(c.houseValue[b], 11);
      // Only a sum of exactly 0 becomes 0.0001: a partner at the very edge of a window whose
      // cosine reaches -1 there adds a little less.
      ASSERT_GT(c.HarmonySum[b], 0);
      ASSERT_GT(c.TensionSum[b], 0);
      retrograde += c.houseValue[b] == -1;
      marked += BodyStrengthParts(c, b, c.T).Y == 3;
    }
    for (int s = 1; s <= 20; ++s) {
      ASSERT_GE(c.CriterionScore[s], kScoreMin) << "score " << s << " year " << p.birthYear;
      ASSERT_LE(c.CriterionScore[s], kScoreMax) << "score " << s << " year " << p.birthYear;
    }
    for (int v = 1; v <= 8; ++v) {
      const int16_t verdict = c.CriterionVerdict[v];
      ASSERT_TRUE(verdict == 7 || verdict == 10 || verdict == 2)
          << "verdict " << v << " = " << verdict;
      ++verdictSeen[verdict];
    }
  }
  // The rules are exercised, not idle: planets go backwards, marks are hit, all verdicts occur.
  EXPECT_GT(retrograde, kRetrogradeAtLeast);
  EXPECT_GT(marked, kMarkedAtLeast);
  EXPECT_GT(verdictSeen[7], 0);
  EXPECT_GT(verdictSeen[10], 0);
  EXPECT_GT(verdictSeen[2], 0);
}

TEST(HouseValue, SignOrRetrograde) {
  // Mars at its opposition of 28 August 2003 moved backwards; by December it was direct
  // again in Pisces. The Sun, the Moon and the nodes always give their sign.
  const double opposition = DayT(28, 8, 2003, 0, 0, 0), december = DayT(1, 12, 2003, 0, 0, 0);
  EXPECT_EQ(houseValue(Mars, opposition), -1);
  EXPECT_EQ(houseValue(Mars, december), static_cast<int>(MarsLongitude(december) / 30));
  for (int b : {Sun, Moon, NorthNodeBody, SouthNodeBody}) {
    for (double T : {-0.3, 0.1, 0.63, 1.05}) {
      EXPECT_EQ(houseValue(b, T), static_cast<int>(BodyLongitudeAt(b, T) / 30) % 12)
          << "body " << b;
    }
  }
  // A longitude of exactly 360 is the start of Aries; backwards means more than half a turn
  // back over the two days.
  EXPECT_EQ(houseValueFrom(SouthNodeBody, 360, 10, 5), 0);
  EXPECT_EQ(houseValueFrom(Mars, 360, 10, 5), -1);
  EXPECT_EQ(houseValueFrom(Mars, 0.5, 359.8, 1.2), 0);     // forward across 0
  EXPECT_EQ(houseValueFrom(Mars, 359.9, 0.2, 359.7), -1);  // backward across 0
}

}  // namespace
}  // namespace zodrin
