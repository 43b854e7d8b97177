// The birth time's statistics: the chance dates that keep the life, the prior of a recorded
// clock time, the smallest stretches of a probability, the events' likelihood, the questions'
// information.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/events/birth_time.h"

namespace zodrin::events {
namespace {

TEST(ShiftedDates, MoveOneToFourYearsWithinTheLifeAtTheirPrecision) {
  const double birth = julianDay(1963, 3, 17, 0), today = julianDay(2025, 6, 1, 10);
  struct Case {
    EventDate date;
    double lowDays, highDays;  // the move's size either way
  };
  const Case cases[] = {
      {{1990, 0, 0}, 365, 4 * 366}, {{1990, 7, 0}, 360, 4 * 366}, {{1990, 7, 14}, 365, 1461},
      {{1964, 0, 0}, 365, 4 * 366},  // a year after the birth: only later ones
      {{2024, 11, 2}, 365, 1461},    // only earlier ones
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(formatEventDate(c.date));
    uint64_t a = 5, b = 5;
    std::set<std::string> seen;
    for (int k = 0; k < 400; ++k) {
      const EventDate d = shiftedDate(c.date, birth, today, a);
      EXPECT_EQ(d, shiftedDate(c.date, birth, today, b));
      EXPECT_EQ(d.precision(), c.date.precision());
      EXPECT_FALSE(beforeBirth(d, birth)) << formatEventDate(d);
      EXPECT_FALSE(inFuture(d, today)) << formatEventDate(d);
      const double moved = std::fabs(spanOf(d).first - spanOf(c.date).first);
      EXPECT_GE(moved, c.lowDays - 31) << formatEventDate(d);
      EXPECT_LE(moved, c.highDays) << formatEventDate(d);
      seen.insert(formatEventDate(d));
    }
    EXPECT_GT(seen.size(), c.date.precision() == Precision::Year ? 2u : 20u);
  }
  // A life of months leaves no move: the date stays.
  uint64_t s = 1;
  EXPECT_EQ(shiftedDate({2025, 3, 0}, julianDay(2025, 1, 5, 0), today, s), (EventDate{2025, 3, 0}));
}

TEST(RecordedPrior, WidthByRoundnessEvenOverTheDayWhenUnknown) {
  const struct {
    int minute, within;
  } cases[] = {
      {7 * 60, 30}, {7 * 60 + 30, 15}, {7 * 60 + 25, 5}, {7 * 60 + 40, 5}, {7 * 60 + 23, 2}};
  for (auto c : cases) EXPECT_EQ(recordedUncertainty(c.minute), c.within) << c.minute;

  // 23:10 recorded: the window runs 12 hours either way, across both midnights.
  const int rec = 23 * 3600 + 600;
  const Window w{rec - 43200, rec + 43200 - 60, 60};
  const std::vector<double> p = priorOver(w, {rec, 5, false});
  double sum = 0, inside = 0;
  for (int c = 0; c < w.count(); ++c) {
    sum += p[c];
    if (std::abs(w.secondOf(c) - rec) <= 300) inside += p[c];
  }
  EXPECT_NEAR(sum, 1, 1e-12);
  EXPECT_NEAR(inside, 1 - kPriorOutside + kPriorOutside * 11 / 1440.0, 1e-12);
  EXPECT_GT(p[720], p[0] * 100);
  const std::vector<double> flat = priorOver(w, {rec, 5, true});
  for (double x : flat) ASSERT_DOUBLE_EQ(x, 1.0 / 1440);
  // Steps wider than the uncertainty: the nearest candidate holds it.
  const Window coarse{0, 86400 - 900, 900};
  const std::vector<double> q = priorOver(coarse, {7 * 3600 + 500, 2, false});
  EXPECT_NEAR(q[29], 1 - kPriorOutside + kPriorOutside / 96, 1e-12);
}

TEST(CredibleStretches, SmallestSetInTimeOrder) {
  // Two peaks: the 68 % set is the higher one, the 95 % set both.
  const std::vector<double> p = {0.01, 0.02, 0.30, 0.40, 0.02, 0.0, 0.25};
  EXPECT_EQ(credibleStretches(p, 0.68, 3), (std::vector<TimeStretch>{{2, 3}}));
  EXPECT_EQ(credibleStretches(p, 0.95, 3), (std::vector<TimeStretch>{{2, 3}, {6, 6}}));
  EXPECT_NEAR(massOf(p, credibleStretches(p, 0.95, 3)), 0.95, 1e-12);
  // Equal values: those nearer the centre first.
  const std::vector<double> even(10, 0.1);
  EXPECT_EQ(credibleStretches(even, 0.5, 7), (std::vector<TimeStretch>{{5, 9}}));
  EXPECT_EQ(credibleStretches(even, 0.3, 0), (std::vector<TimeStretch>{{0, 2}}));
}

TEST(EventLikelihood, HighScoresWhereContactsTimeEventsLowWhereChanceDoes) {
  // Chance scores low, timed events score high: a candidate with high scores gains, one with
  // none loses, one event alone moves less than two.
  ScoreHistogram chance, timed;
  for (int k = 0; k < 1000; ++k) chance.add(k % 2 ? 0.f : 0.02f * (k % 20));
  for (int k = 0; k < 1000; ++k) timed.add(0.8f + 0.0002f * k);
  const std::vector<std::vector<float>> one = {{0.f, 0.3f, 0.95f}};
  const std::vector<std::vector<float>> two = {{0.f, 0.3f, 0.95f}, {0.f, 0.3f, 0.95f}};
  const std::vector<double> l1 = logLikelihood(one, {chance}, {timed});
  const std::vector<double> l2 = logLikelihood(two, {chance, chance}, {timed, timed});
  EXPECT_LT(l1[0], 0);
  EXPECT_GT(l1[2], 1);
  EXPECT_GT(l2[2], l1[2]);
  EXPECT_LT(l2[0], l1[0]);
  // The same distributions both ways: no evidence anywhere.
  for (double x : logLikelihood(one, {chance}, {chance})) EXPECT_NEAR(x, 0, 1e-12);
}

// The questions' information: two candidates six hours apart, even odds, differ in the
// Ascendant's sign and every body's house, so each chart question settles one bit; with one
// candidate certain nothing is left to learn.
TEST(SettlingQuestions, BitsOfAnAnswerAboutTheMinute) {
  const BirthPlace birth{1963, 3, 17, 55.75, 37.62};
  const Window w{6 * 3600, 12 * 3600, 6 * 3600};
  SearchOptions options;
  options.todayJd = julianDay(2025, 6, 1, 0);
  SearchResult r;
  r.window = w;
  r.tables = buildTables(birth, w, options.todayJd);
  const std::vector<Event> events{{{1985, 6, 22}, EventKind::Marriage, ""}};
  const std::vector<Question> even = settlingQuestions(r, events, {0.5, 0.5}, options, 100);
  int chart = 0;
  for (const Question& q : even) {
    if (q.kind == "chart") {
      ++chart;
      EXPECT_NEAR(q.bits, 1, 1e-12) << q.text;
    } else {
      EXPECT_GE(q.bits, 0) << q.text;
      EXPECT_LE(q.bits, 1) << q.text;
    }
  }
  EXPECT_GE(chart, 6);
  for (const Question& q : settlingQuestions(r, events, {1, 0}, options, 100)) {
    EXPECT_NE(q.kind, "chart") << q.text;
    EXPECT_NEAR(q.bits, 0, 1e-12) << q.text;
  }
}

}  // namespace
}  // namespace zodrin::events
