#include "engine/sweep/sweep.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/chart/criteria.h"

namespace zodrin {
namespace {

BirthData person(char sex, int d, int mo, int y, int h, int mi, int s, int latD, int latM, int lonD,
                 int lonM) {
  BirthData p;
  p.sex = sex;
  p.birthDay = d, p.birthMonth = mo, p.birthYear = y;
  p.birthHour = h, p.birthMinute = mi, p.birthSecond = s;
  p.latitudeDeg = latD, p.latitudeMin = latM, p.longitudeDeg = lonD, p.longitudeMin = lonM;
  return p;
}

// The two demo records, a birth in the far north (Ascendant signs of very unequal length)
// and one on a leap day.
const BirthData kFixtures[] = {
    person(kSexFemale, 17, 3, 1963, 4, 35, 20, 55, 45, 37, 37),
    person(kSexMale, 1, 12, 1999, 23, 59, 59, -33, -52, -70, -15),
    person(kSexMale, 21, 6, 1975, 7, 5, 0, 68, 58, 33, 5),
    person(kSexFemale, 29, 2, 2000, 0, 0, 30, 40, 25, -3, -42),
};

void expectSameChart(const ChartRecord& a, const ChartRecord& b, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(a.T, b.T);
  EXPECT_EQ(a.RAMC, b.RAMC);
  EXPECT_EQ(a.BodyLongitude, b.BodyLongitude);
  EXPECT_EQ(a.Cusp, b.Cusp);
  EXPECT_EQ(a.BodyStrength, b.BodyStrength);
  EXPECT_EQ(a.HousePosition, b.HousePosition);
  EXPECT_EQ(a.houseValue, b.houseValue);
  EXPECT_EQ(a.HarmonySum, b.HarmonySum);
  EXPECT_EQ(a.TensionSum, b.TensionSum);
  EXPECT_EQ(a.CriterionScore, b.CriterionScore);
  EXPECT_EQ(a.CriterionVerdict, b.CriterionVerdict);
}

bool sameVerdicts(const Verdicts& a, const Verdicts& b) {
  for (int slot = 1; slot <= kVerdictSlots; ++slot)
    if (a[slot] != b[slot]) return false;
  return true;
}

TEST(SweepSteps, TrialTimesKeepTheBirthMinutesOffsetAndTheSeconds) {
  struct Case {
    int hour, minute;
    const char *first, *last;
    int birthStep;
  } cases[] =
      {
          {7, 5, "00:05", "23:50", 28},   {0, 0, "00:00", "23:45", 0},
          {23, 59, "00:14", "23:59", 95}, {12, 30, "00:00", "23:45", 50},
          {4, 75, "00:00", "23:45", -1},   // a stored minute out of range is no step
          {25, 10, "00:10", "23:55", -1},  // nor is an hour out of range
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    BirthData p = kFixtures[0];
    p.birthHour = c.hour, p.birthMinute = c.minute;
    const Sweep s = computeSweep(p);
    EXPECT_EQ(formatSweepTime(s.steps[0]), c.first);
    EXPECT_EQ(formatSweepTime(s.steps[95]), c.last);
    EXPECT_EQ(s.birthStep, c.birthStep);
    for (int k = 1; k < kSweepSteps; ++k)
      EXPECT_EQ(s.steps[k].hour * 60 + s.steps[k].minute,
                s.steps[k - 1].hour * 60 + s.steps[k - 1].minute + 15);
    EXPECT_EQ(s.second, p.birthSecond);
    EXPECT_EQ(s.day, p.birthDay);
  }
}

// Stepping the set time from the birth time to a trial time and accepting it puts the trial
// hour and minute into the person (date and seconds kept) and computes the chart: the
// sweep's step must be exactly that chart.
TEST(SweepSteps, EachStepIsTheChartAcceptingThatTimeGives) {
  for (const BirthData& p : kFixtures) {
    const Sweep s = computeSweep(p);
    const int birth = p.birthHour * 60 + p.birthMinute;
    for (int k = 0; k < kSweepSteps; ++k) {
      // Quarter-hour steps from the birth time that reach step k without leaving the day.
      const int stepsFromBirth = (k * 15 + birth % 15 - birth) / 15;
      const int minutes = birth + 15 * stepsFromBirth;
      BirthData accepted = p;
      accepted.birthHour = static_cast<int16_t>(minutes / 60);
      accepted.birthMinute = static_cast<int16_t>(minutes % 60);
      ChartRecord expected;
      computeChart(accepted, expected);
      expectSameChart(s.steps[k].chart, expected, formatSweepTime(s.steps[k]));
      EXPECT_EQ(s.steps[k].ascendantSign, signOf(expected.Cusp[1]));
      EXPECT_EQ(s.steps[k].midheavenSign, signOf(expected.Cusp[10]));
    }
    // The step at the birth time is the birth chart itself.
    ChartRecord birthChart;
    computeChart(p, birthChart);
    expectSameChart(s.steps[s.birthStep].chart, birthChart, "birth");
  }
}

TEST(SweepSteps, SignOfALongitude) {
  const std::pair<double, int> cases[] = {{0, 0},   {29.999, 0},  {30, 1},
                                          {185, 6}, {359.99, 11}, {360, 0}};
  for (auto [lon, sign] : cases) EXPECT_EQ(signOf(lon), sign) << lon;
}

// Variants cover the day without gaps; a boundary is never inside a variant: the steps on
// each side of it differ in at least one verdict, the steps inside a variant in none; every
// boundary names exactly the criteria that changed, and the sign changes of the angles.
void expectVariantsSound(const Sweep& s) {
  ASSERT_FALSE(s.variants.empty());
  ASSERT_EQ(s.boundaries.size(), s.variants.size() - 1);
  EXPECT_EQ(s.variants.front().firstStep, 0);
  EXPECT_EQ(s.variants.back().lastStep, kSweepSteps - 1);
  for (size_t v = 0; v < s.variants.size(); ++v) {
    const SweepVariant& var = s.variants[v];
    ASSERT_LE(var.firstStep, var.lastStep);
    if (v > 0) {
      EXPECT_EQ(var.firstStep, s.variants[v - 1].lastStep + 1);
    }
    for (int k = var.firstStep; k <= var.lastStep; ++k) {
      EXPECT_TRUE(sameVerdicts(s.steps[k].chart.CriterionVerdict, var.verdicts)) << k;
      EXPECT_EQ(variantOfStep(s, k), static_cast<int>(v));
    }
  }
  for (size_t i = 0; i < s.boundaries.size(); ++i) {
    const SweepBoundary& b = s.boundaries[i];
    ASSERT_EQ(b.step, s.variants[i + 1].firstStep);
    EXPECT_EQ(boundaryAt(s, b.step), &b);
    const ChartRecord& before = s.steps[b.step - 1].chart;
    const ChartRecord& after = s.steps[b.step].chart;
    EXPECT_FALSE(sameVerdicts(before.CriterionVerdict, after.CriterionVerdict));
    ASSERT_FALSE(b.changes.empty());
    size_t c = 0;
    for (int n = 1; n <= kVerdictSlots; ++n) {
      const int slot = kCriteria[n].verdictSlot;
      if (before.CriterionVerdict[slot] == after.CriterionVerdict[slot]) continue;
      ASSERT_LT(c, b.changes.size());
      EXPECT_EQ(b.changes[c].criterion, n);
      EXPECT_EQ(b.changes[c].slot, slot);
      EXPECT_EQ(b.changes[c].from, before.CriterionVerdict[slot]);
      EXPECT_EQ(b.changes[c].to, after.CriterionVerdict[slot]);
      ++c;
    }
    EXPECT_EQ(c, b.changes.size());
    EXPECT_EQ(b.ascendant.changed,
              s.steps[b.step - 1].ascendantSign != s.steps[b.step].ascendantSign);
    EXPECT_EQ(b.ascendant.to, s.steps[b.step].ascendantSign);
    EXPECT_EQ(b.midheaven.changed,
              s.steps[b.step - 1].midheavenSign != s.steps[b.step].midheavenSign);
    EXPECT_EQ(b.midheaven.from, s.steps[b.step - 1].midheavenSign);
  }
  for (int k = 1; k < kSweepSteps; ++k)
    if (boundaryAt(s, k) == nullptr) {
      EXPECT_TRUE(
          sameVerdicts(s.steps[k - 1].chart.CriterionVerdict, s.steps[k].chart.CriterionVerdict))
          << k;
    }
}

TEST(SweepVariants, FixturePersonsHaveSoundVariants) {
  int boundaries = 0;
  for (const BirthData& p : kFixtures) {
    const Sweep s = computeSweep(p);
    expectVariantsSound(s);
    boundaries += static_cast<int>(s.boundaries.size());
  }
  EXPECT_GT(boundaries, 0) << "the fixtures must show at least one change over a day";
}

// Hand-made verdict patterns: one variant for an unchanging day, a boundary at every step,
// and a change of criterion 7, whose verdict lives in slot 8.
TEST(SweepVariants, HandMadePatterns) {
  auto stepsWith = [](auto verdictAt) {
    std::array<SweepStep, kSweepSteps> steps{};
    for (int k = 0; k < kSweepSteps; ++k) {
      for (int slot = 1; slot <= kVerdictSlots; ++slot)
        steps[k].chart.CriterionVerdict[slot] = verdictAt(k, slot);
      steps[k].ascendantSign = k / 10 % 12;
      steps[k].midheavenSign = k / 30;
    }
    Sweep s;
    s.steps = steps;
    s.variants = sweepVariants(s.steps);
    s.boundaries = sweepBoundaries(s.steps, s.variants);
    return s;
  };
  const Sweep flat = stepsWith([](int, int) { return kVerdictMixed; });
  EXPECT_EQ(flat.variants.size(), 1u);
  EXPECT_TRUE(flat.boundaries.empty());
  expectVariantsSound(flat);

  const Sweep everyStep = stepsWith(
      [](int k, int slot) { return slot == 3 && k % 2 ? kVerdictFavourable : kVerdictMixed; });
  EXPECT_EQ(everyStep.variants.size(), 96u);
  expectVariantsSound(everyStep);

  const Sweep love = stepsWith(
      [](int k, int slot) { return slot == 8 && k >= 30 ? kVerdictUnfavourable : kVerdictMixed; });
  ASSERT_EQ(love.boundaries.size(), 1u);
  const SweepBoundary& b = love.boundaries[0];
  EXPECT_EQ(b.step, 30);
  ASSERT_EQ(b.changes.size(), 1u);
  EXPECT_EQ(b.changes[0].criterion, 7);
  EXPECT_EQ(b.changes[0].slot, 8);
  EXPECT_EQ(b.changes[0].from, kVerdictMixed);
  EXPECT_EQ(b.changes[0].to, kVerdictUnfavourable);
  EXPECT_TRUE(b.ascendant.changed);  // signs 2 -> 3 at step 30
  EXPECT_TRUE(b.midheaven.changed);  // 0 -> 1
  EXPECT_EQ(b.ascendant.from, 2);
  EXPECT_EQ(b.ascendant.to, 3);
  expectVariantsSound(love);
}

}  // namespace
}  // namespace zodrin

namespace zodrin {
namespace {

// A birth at 23:52 UT: the window of ± 12 hours (or the local day) runs past midnight, with
// the dates, and every step is the chart that stepping there would give.
TEST(SweepWindow, RunsAcrossMidnightWithTheDates) {
  const BirthData p = person(kSexFemale, 31, 12, 1999, 23, 52, 7, 55, 45, 37, 37);
  const Sweep s = computeSweep(p, 48);
  EXPECT_EQ(s.birthStep, 48);
  EXPECT_EQ(s.second, 7);
  const SweepStep& first = s.steps[0];
  EXPECT_EQ((std::array<int, 5>{first.day, first.month, first.year, first.hour, first.minute}),
            (std::array<int, 5>{31, 12, 1999, 11, 52}));
  const SweepStep& last = s.steps[kSweepSteps - 1];
  EXPECT_EQ((std::array<int, 5>{last.day, last.month, last.year, last.hour, last.minute}),
            (std::array<int, 5>{1, 1, 2000, 11, 37}));
  ChartRecord birth;
  computeChart(p, birth);
  expectSameChart(s.steps[48].chart, birth, "the birth step");
  BirthData after = p;
  after.birthDay = 1, after.birthMonth = 1, after.birthYear = 2000, after.birthHour = 0;
  after.birthMinute = 7;
  ChartRecord next;
  computeChart(after, next);
  expectSameChart(s.steps[49].chart, next, "the step after midnight");
  EXPECT_EQ(sweepStepOf(s, 1, 1, 2000, 0, 7), 49);
  EXPECT_EQ(sweepStepOf(s, 31, 12, 1999, 0, 7), -1);

  // A window that is the UT date is that date's sweep.
  const Sweep day = computeSweep(p), same = computeSweep(p, day.birthStep);
  for (int i = 0; i < kSweepSteps; ++i)
    expectSameChart(same.steps[i].chart, day.steps[i].chart, "step " + std::to_string(i));
  EXPECT_EQ(same.variants.size(), day.variants.size());

  // A stored date no calendar has keeps the UT date's sweep.
  BirthData odd = p;
  odd.birthDay = 31, odd.birthMonth = 2;
  EXPECT_EQ(computeSweep(odd, 48).birthStep, computeSweep(odd).birthStep);
}

}  // namespace
}  // namespace zodrin
