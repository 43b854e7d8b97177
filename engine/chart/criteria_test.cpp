/*
 * Checks the criteria on charts built by hand, so no ephemeris or house calculation is involved.
 * Each case starts from quietChart, where no rule fires, changes a few bodies, runs
 * evaluateCriteria and compares the slots it lists. Expected scores are often written as start
 * value plus contributions, which shows the rule behind them. Two further tests check the slot
 * table kCriteria and the limits of VerdictFromVotes.
 */
#include "engine/chart/criteria.h"

#include <gtest/gtest.h>

#include <cmath>

#include <functional>

#include "tests/support/tolerances.h"

namespace zodrin {
namespace {

// Nothing counts anywhere: every grade 1, every ratio 1, all bodies in house 1 with
// mark 0, the Sun, the Moon, Venus and Neptune clear of the aspect rules.
ChartRecord quietChart() {
  // Grade 1 is below the lowest grade limit, 2, so standing in house 1 sets off none of the rules
  // for that house.
  ChartRecord c;
  for (int b = 1; b <= 12; ++b) {
    c.BodyStrength[b] = 1;
    c.HousePosition[b] = 1;
    c.houseValue[b] = 0;
    c.HarmonySum[b] = 1;
    c.TensionSum[b] = 1;
    c.BodyLongitude[b] = 0;
  }
  // At 0 Venus would be conjunct Neptune and add 0.4 to score 19; a difference of 10 lies outside
  // every window.
  c.BodyLongitude[Venus] = 10;
  // Equal houses put cusp 7 at 180, half a circle from Saturn at 0, so the seventh cusp rule stays
  // quiet.
  for (int n = 1; n <= 12; ++n) c.Cusp[n] = 30.0 * (n - 1);
  return c;
}

// The ratio goes into HarmonySum over a TensionSum of 1. The longitude is left alone, so house and
// longitude may disagree; the criteria read the house from HousePosition and do not derive it.
void place(ChartRecord& c, int b, double grade, int16_t house, double ratio = 1, int16_t mark = 0) {
  c.BodyStrength[b] = grade;
  c.HousePosition[b] = house;
  c.HarmonySum[b] = ratio;
  c.TensionSum[b] = 1;
  c.houseValue[b] = mark;
}

struct Expect {
  int slot;
  double score;
};
// Slots that a case does not list are not checked, so list each one the case is meant to prove.
struct Case {
  const char* what;
  std::function<void(ChartRecord&)> setUp;
  char sex;
  std::vector<Expect> scores;
  // The key is the verdict slot, not the criterion number; the two differ for criteria 7 and 8.
  std::vector<std::pair<int, int16_t>> verdicts;  // slot, verdict
};

TEST(Criteria, ConstructedCharts) {
  const Case cases[] = {
      {"quiet chart: start values and mixed verdicts",
       [](ChartRecord&) {},
       kSexMale,
       {{1, 0.2}, {2, 0.2}, {3, 0.2},  {4, 1},  {5, 0.5},  {6, 1},    {7, 0.2},
        {8, 0.2}, {9, 0.2}, {10, 0.2}, {11, 1}, {12, 0.2}, {13, 0.9}, {14, 1},
        {15, 1},  {16, 1},  {17, 1},   {18, 1}, {19, 1},   {20, 1}},
       {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}},
      {"strong Sun in house 10",
       [](ChartRecord& c) { place(c, Sun, 4.5, 10, 4); },
       kSexMale,
       {{1, 0.2 + 1.5 + 0.125}, {2, 0.2 + 1.5 + 0.125}, {3, 1.7}},
       {{1, 10}}},
      {"nothing of grade 3 in house 10",
       [](ChartRecord& c) {
         // Each body misses one condition: the Sun has the right house but a grade just under 3,
         // Jupiter has the grade but stands in house 9.
         place(c, Sun, 2.9, 10, 4);
         place(c, Jupiter, 5, 9, 4);
       },
       kSexMale,
       {{1, 0.2}, {2, 0.2}, {3, 0.2}},
       {{1, 2}}},
      {"retrograde Saturn in house 10 adds to B only",
       [](ChartRecord& c) { place(c, Saturn, 4.2, 10, 4, -1); },
       kSexMale,
       {{1, 0.2}, {2, 1.97}, {3, 0.2}},
       {{1, 2}}},
      {"Saturn in house 2 with a poor ratio",
       [](ChartRecord& c) {
         // Saturn takes 3.6 / 4 = 0.9 from A and C. A ends at 0.1 and is raised to 0.2, while C
         // gains 0.2 from Venus before the clamp and ends at 0.3.
         place(c, Saturn, 3.6, 2, 0.5);
         place(c, Venus, 4.8, 12);  // Venus above 4 wherever it stands
       },
       kSexMale,
       {{4, 0.2}, {5, 0.5}, {6, 1 - 0.9 + 0.2}},
       {{2, 2}}},
      {"retrograde Mercury in house 2",
       [](ChartRecord& c) { place(c, Mercury, 4, 2, 1, -1); },
       kSexMale,
       {{4, 0.2}, {5, 1.5}, {6, 1}},
       {{2, 2}}},
      {"strong Uranus in house 1 counts for house 9",
       [](ChartRecord& c) { place(c, Uranus, 4.5, 1, 4); },
       kSexMale,
       {{7, 1.97}, {8, 0.2 + 1.125 + 0.5}, {9, 1.97}},
       {{3, 10}}},
      {"retrograde strong Uranus in house 1",
       [](ChartRecord& c) { place(c, Uranus, 4.5, 1, 4, -1); },
       kSexMale,
       {{7, 0.2}, {8, 0.2 + 1.125 + 0.5}, {9, 0.2 + 0.5}},
       {{3, 2}}},
      {"Moon with a poor ratio in house 6",
       [](ChartRecord& c) { place(c, Moon, 3, 6, 0.2); },
       kSexMale,
       {{10, 1.2}, {11, 0.2}},
       {{4, 7}}},
      {"Sun and Moon in sextile",
       [](ChartRecord& c) { c.BodyLongitude[Sun] = 60; },
       kSexMale,
       {{10, 0.2}, {11, 1.5}},
       {{4, 10}}},
      {"Saturn of grade 2 in house 1 under a bad ratio",
       [](ChartRecord& c) { place(c, Saturn, 2, 1, 0.2); },
       kSexMale,
       {{11, 1 - 2.0 / 3}},
       {{4, 7}}},
      {"Mars in house 1 counts for house 8",
       [](ChartRecord& c) { place(c, Mars, 3.6, 1); },
       kSexMale,
       {{12, 0.2 * 1.2}, {13, 1.97}},
       {{5, 2}}},
      {"Moon in house 5 of a man",
       [](ChartRecord& c) { place(c, Moon, 2, 5, 4); },
       kSexMale,
       {{14, 1.97}, {15, 1.97}, {18, 1 + 2.0 / 3}, {19, 1 + 2.0 / 3}, {20, 1 + 2.0 / 3}},
       {{6, 10}, {8, 10}, {7, 2}}},
      {"Moon in house 5 of a woman",
       [](ChartRecord& c) { place(c, Moon, 2, 5, 4); },
       kSexFemale,
       {{14, 1 + 2.0 / 3}, {15, 1 + 2.0 / 3}, {18, 1.97}, {19, 1.97}, {20, 1.97}},
       {{6, 10}, {8, 10}, {7, 2}}},
      {"criterion 7 in slot 8, criterion 8 in slot 7",
       [](ChartRecord& c) {
         // Jupiter lifts criterion 7 to 1 + 3 / 3 = 2, stored as 1.97, and Saturn drops criterion
         // 8 to 0, stored as 0.2. The two verdicts are opposite, so swapped slots would fail the
         // case.
         place(c, Jupiter, 3, 5, 4);
         place(c, Saturn, 3, 7, 0.1);
       },
       kSexMale,
       {{16, 0.2}, {17, 0.2}, {18, 1.97}},
       {{6, 10}, {7, 7}, {8, 10}}},
      {"house 7 limited by criterion 7's scores",
       [](ChartRecord& c) { place(c, Jupiter, 5.9, 7, 4); },
       kSexMale,
       {{16, 1.2}, {17, 1.2}},
       {{7, 10}}},
      {"Saturn on the seventh cusp",
       [](ChartRecord& c) { c.BodyLongitude[Saturn] = 181; },
       kSexMale,
       {{16, 0.3}, {17, 0.3}},
       {{7, 7}}},
      {"retrograde Venus costs half a point in the houses of love",
       [](ChartRecord& c) { c.houseValue[Venus] = -1; },
       kSexMale,
       {{14, 0.5}, {15, 0.5}, {16, 0.5}, {17, 0.5}, {18, 0.5}},
       {}},
      {"Venus and Neptune in trine",
       [](ChartRecord& c) { c.BodyLongitude[Neptune] = 250, c.BodyLongitude[Venus] = 10; },
       kSexMale,
       {{19, 1.4}},
       {}},
  };
  for (const Case& tc : cases) {
    // A fresh chart for each case keeps changes and stored scores from leaking into the next one.
    ChartRecord c = quietChart();
    tc.setUp(c);
    evaluateCriteria(c, tc.sex);
    // Scores are sums of fractions and need a tolerance; verdicts are whole codes and must match
    // exactly.
    for (const Expect& e : tc.scores)
      EXPECT_NEAR(c.CriterionScore[e.slot], e.score, tolerance::kWeights)
          << tc.what << ": score " << e.slot;
    for (const auto& [slot, verdict] : tc.verdicts)
      EXPECT_EQ(c.CriterionVerdict[slot], verdict) << tc.what << ": verdict " << slot;
  }
}

// Counts how often each slot is claimed: a gap in the table shows as 0 and an overlap as 2.
TEST(Criteria, MetadataCoversEverySlotOnce) {
  std::array<int, 21> scoreUse{};
  std::array<int, 9> verdictUse{};
  for (int k = 1; k <= 8; ++k) {
    const CriterionInfo& info = kCriteria[k];
    EXPECT_EQ(info.number, k);
    for (int s = info.firstScore; s < info.firstScore + info.scoreCount; ++s) ++scoreUse[s];
    ++verdictUse[info.verdictSlot];
  }
  for (int s = 1; s <= 20; ++s) EXPECT_EQ(scoreUse[s], 1) << "score slot " << s;
  for (int v = 1; v <= 8; ++v) EXPECT_EQ(verdictUse[v], 1) << "verdict slot " << v;
  // The counts above would still pass if these two slots were exchanged, so the crossing is
  // checked by itself.
  EXPECT_EQ(kCriteria[7].verdictSlot, 8);
  EXPECT_EQ(kCriteria[8].verdictSlot, 7);
}

TEST(Criteria, VerdictFromVotes) {
  const struct {
    double good, bad;
    int16_t verdict;
  } cases[] = {{1, 4, 7}, {0.3, 1, 2}, {3, 1, 2}, {3.01, 1, 10}, {0.29, 1, 7}, {0.0001, 0.0001, 2}};
  for (const auto& c : cases) EXPECT_EQ(VerdictFromVotes(c.good, c.bad), c.verdict) << c.good;
}

}  // namespace
}  // namespace zodrin
