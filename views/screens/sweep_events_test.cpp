// The sweep screen with the person's events: the score row, the stretches, the variants'
// scores, the engines' disagreements on the sign rows, and the evidence screen.
#include "views/screens/sweep_events.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/console.h"
#include "platform/text/cp866.h"
#include "platform/graphics.h"
#include "platform/internal.h"
#include "views/screens/sweep_screen.h"
#include "views/texts/words.h"
#include "tests/support/installation.h"

namespace zodrin {
namespace {

using namespace sweeplayout;
namespace ev = events;

const std::string kScript =
    std::string(ZODRIN_BINARY_DIR) + "/sweep_events_test-" + std::to_string(::getpid()) + ".script";
const std::string kTextLog = std::string(ZODRIN_BINARY_DIR) + "/sweep_events_test-" +
                             std::to_string(::getpid()) + ".textlog";

PersonRecord moscowPerson() {
  PersonRecord p;
  p.name = "Test            ";
  p.sex = kSexFemale;
  p.birthDay = 17, p.birthMonth = 3, p.birthYear = 1963;
  p.birthHour = 4, p.birthMinute = 35, p.birthSecond = 20;
  p.latitudeDeg = 55, p.latitudeMin = 45, p.longitudeDeg = 37, p.longitudeMin = 37;
  return p;
}

ev::RecordPlace recordPlaceOf(const PersonRecord& p) {
  return {p.birthDay,    p.birthMonth,   p.birthYear,   p.latitudeDeg,
          p.latitudeMin, p.longitudeDeg, p.longitudeMin};
}

// The person's events scored over the sweep's day, as the program hands them to the screen.
SweepEvents sweepEventsFor(const PersonRecord& p, const Sweep& sweep,
                           std::vector<ev::Event> events) {
  SweepEvents e;
  e.events = std::move(events);
  const ev::Window w = sweepEventWindow(sweep, p);
  ev::SearchOptions o;
  o.todayJd = ev::julianDay(2025, 6, 1, 12);
  o.chanceSets = 40;
  if (!e.events.empty())
    e.search = ev::searchEvents(ev::birthPlaceOf(recordPlaceOf(p)), e.events, w, o);
  e.search.window = w;
  e.signChanges = ev::angleSignChanges(recordPlaceOf(p), w);
  return e;
}

const std::vector<ev::Event> kThreeEvents = {
    {{1985, 6, 22}, ev::EventKind::Marriage, ""},
    {{1990, 0, 0}, ev::EventKind::Move, ""},
    {{2001, 9, 14}, ev::EventKind::DeathFather, ""},
};

TEST(SweepEventParts, ScoresOfStepsAndVariantsAndWhereSecondsFall) {
  SweepEvents e;
  e.search.score.assign(kSweepSteps * kSweepStepMinutes, 0.f);
  e.search.score[15] = 1.f;   // step 1, its first minute
  e.search.score[44] = 2.5f;  // step 2, its last minute
  e.search.score[45] = 0.5f;  // step 3
  EXPECT_FLOAT_EQ(stepScore(e, 0), 0.f);
  EXPECT_FLOAT_EQ(stepScore(e, 1), 1.f);
  EXPECT_FLOAT_EQ(stepScore(e, 2), 2.5f);
  EXPECT_FLOAT_EQ(stepScore(e, 3), 0.5f);
  EXPECT_FLOAT_EQ(variantScore(e, {1, 3, {}}), 2.5f);
  EXPECT_FLOAT_EQ(variantScore(e, {3, 95, {}}), 0.5f);

  const ev::Window w = ev::sweepWindow(35, 20);  // from 00:05:20
  struct Case {
    int first, last;
    StepRange steps;
  } cases[] = {
      {320, 320, {0, 0}}, {320 + 899, 320 + 900, {0, 1}}, {4 * 3600, 5 * 3600, {15, 19}},
      {0, 100, {0, 0}},   {86000, 90000, {95, 95}},
  };
  for (const Case& c : cases) {
    const StepRange r = stepsOfSeconds(w, c.first, c.last);
    EXPECT_EQ(r.first, c.steps.first) << c.first;
    EXPECT_EQ(r.last, c.steps.last) << c.last;
  }
  // The UT date's sweep is the day from the birth minute's place in its quarter hour; a sweep
  // over the local day starts the day before.
  const PersonRecord p = moscowPerson();
  const ev::Window ut = sweepEventWindow(computeSweep(p), p);
  EXPECT_EQ(ut.firstSecond, w.firstSecond);
  EXPECT_EQ(ut.lastSecond, w.lastSecond);
  EXPECT_EQ(ut.stepSeconds, 60);
  const Sweep around = computeSweep(p, 48);  // the recorded moment ± 12 hours
  const ev::Window local = sweepEventWindow(around, p);
  EXPECT_EQ(local.firstSecond, (4 * 60 + 35 - 12 * 60) * 60 + 20);
  EXPECT_EQ(local.count(), kSweepSteps * kSweepStepMinutes);
  // The birth time's probability by step: a step sums its fifteen minutes; the 95 % stretches
  // fall on the steps that hold their minutes.
  SweepEvents b;
  b.search.window = local;
  b.birthTime.posterior.assign(local.count(), 0.0);
  b.birthTime.posterior[30] = 0.25;  // step 2
  b.birthTime.posterior[44] = 0.25;  // step 2
  b.birthTime.posterior[720] = 0.5;  // step 48: the recorded moment
  EXPECT_DOUBLE_EQ(stepProbability(b, 2), 0.5);
  EXPECT_DOUBLE_EQ(stepProbability(b, 48), 0.5);
  EXPECT_DOUBLE_EQ(stepProbability(b, 3), 0.0);
  b.birthTime.interval95 = {{30, 44}, {720, 721}};
  const std::vector<StepRange> frames = stretchSteps95(b);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].first, 2);
  EXPECT_EQ(frames[0].last, 2);
  EXPECT_EQ(frames[1].first, 48);
  EXPECT_EQ(frames[1].last, 48);
  EXPECT_EQ(scoreColour(0, 3), gfx::DarkGray);
  EXPECT_EQ(scoreColour(0.5f, 3), gfx::Blue);
  EXPECT_EQ(scoreColour(1.5f, 3), gfx::LightBlue);
  EXPECT_EQ(scoreColour(2.4f, 3), gfx::LightCyan);
  EXPECT_EQ(scoreColour(3, 3), gfx::White);

  e.search.chance.tooFewEvents = true;
  EXPECT_EQ(cp866ToUtf8(eventsVerdictText(e)), "меньше трёх событий: время не называется");
  e.search.chance = {200, 1, 2.f, 5, 6.0 / 201, false, true, {}};
  EXPECT_EQ(cp866ToUtf8(eventsVerdictText(e)), "события указывают на время, p 0.030");
  e.search.chance.discriminates = false;
  e.search.chance.p = 0.4;
  EXPECT_EQ(cp866ToUtf8(eventsVerdictText(e)), "события не различают варианты, p 0.400");
}

class SweepWithEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("ZODRIN_UTIL", test::fontFolder().c_str(), 1);
    ::setenv("ZODRIN_TEXTLOG", kTextLog.c_str(), 1);
    std::ofstream(kTextLog, std::ios::trunc);
    gfx::initGraph();
    person = moscowPerson();
    sweep = computeSweep(person);
  }
  void TearDown() override {
    std::remove(kScript.c_str());
    std::remove(kTextLog.c_str());
  }

  std::optional<SetMoment> run(const std::string& script, const SweepEvents* e) {
    std::ofstream(kScript, std::ios::trunc) << script;
    ::setenv("ZODRIN_SCRIPT", kScript.c_str(), 1);
    ::unsetenv("ZODRIN_SCRIPT_STATE");
    detail::backend().shutdown();
    detail::setBackend(detail::makeHeadlessBackend());
    std::ofstream(kTextLog, std::ios::trunc);
    const SetMoment birth{person.birthDay, person.birthMonth, person.birthYear, person.birthHour,
                          person.birthMinute};
    return sweepScreen(person, sweep, birth, nullptr, e);
  }

  static bool logged(const std::string& utf8) {
    for (const test::DrawnText& d : test::parseTextLog(test::readWhole(kTextLog)))
      if (d.text.find(utf8) != std::string::npos) return true;
    return false;
  }

  static bool markedIn(int step, int y, int colour) {
    for (int yy = y; yy < y + 8; ++yy)
      for (int x = columnX(step) - 3; x <= columnX(step) + 6; ++x)
        if (gfx::getPixel(x, yy) == colour) return true;
    return false;
  }

  // Every step's pixel in the gap under a sign row: red where an engine-sensitive change of
  // that angle spans the step.
  void expectSensitiveMarks(const SweepEvents& e) const {
    for (bool asc : {true, false}) {
      std::vector<bool> expected(kSweepSteps, false);
      for (const ev::AngleSignChange& c : e.signChanges) {
        if (c.ascendant != asc || !c.engineSensitive()) continue;
        const StepRange r = stepsOfSeconds(e.search.window, c.firstSecond(), c.lastSecond());
        for (int s = r.first; s <= r.last; ++s) expected[s] = true;
      }
      const int y = rowY(asc ? kAscendantRow : kMidheavenRow) + kCellHeight;
      for (int s = 0; s < kSweepSteps; ++s)
        EXPECT_EQ(gfx::getPixel(columnX(s) + 2, y) == gfx::LightRed, expected[s])
            << (asc ? "ASC" : "MC") << " step " << s;
    }
  }

  PersonRecord person;
  Sweep sweep;
};

TEST_F(SweepWithEvents, TheScoreRowStretchesVariantScoresAndTheEnginesMarks) {
  const SweepEvents e = sweepEventsFor(person, sweep, kThreeEvents);
  ASSERT_FALSE(e.search.stretches.empty());
  EXPECT_EQ(run("key Esc\n", &e), std::nullopt);
  const float best = e.search.chance.realBest;
  for (int s = 0; s < kSweepSteps; ++s)
    ASSERT_EQ(gfx::getPixel(columnX(s) + 2, kEventRowY + kCellHeight / 2),
              scoreColour(stepScore(e, s), best))
        << "step " << s;
  // The best stretch is framed: in yellow only when the events point to a time.
  const ev::Window& w = e.search.window;
  const ev::StretchRange& top = e.search.stretches.front().range;
  const StepRange r = stepsOfSeconds(w, w.secondOf(top.first), w.secondOf(top.last));
  EXPECT_EQ(gfx::getPixel(columnX(r.first) + 2, kEventRowY - 1),
            e.search.namesTime() ? gfx::Yellow : gfx::LightMagenta);
  expectSensitiveMarks(e);
  // Below the event row everything moved down by its height.
  EXPECT_TRUE(markedIn(sweep.birthStep, chartBottom() + kEventRowShift + 4, gfx::LightBlue));
  EXPECT_TRUE(logged("События"));
  EXPECT_TRUE(logged(cp866ToUtf8(eventsVerdictText(e))));
  const int v = variantOfStep(sweep, sweep.birthStep);
  EXPECT_TRUE(logged(cp866ToUtf8(words::fixed(variantScore(e, sweep.variants[v]), 2))));
  EXPECT_TRUE(logged("Д доводы"));
}

TEST_F(SweepWithEvents, WithoutEventsOnlyTheEnginesMarksAreAdded) {
  const SweepEvents e = sweepEventsFor(person, sweep, {});
  ASSERT_FALSE(e.signChanges.empty());
  EXPECT_EQ(run("key l\nkey Esc\n", &e), std::nullopt);
  expectSensitiveMarks(e);
  EXPECT_TRUE(markedIn(sweep.birthStep, chartBottom() + 4, gfx::LightBlue));
  EXPECT_FALSE(logged("События"));
  EXPECT_FALSE(logged("ДОВОДЫ")) << "no evidence screen without events";
}

TEST(SweepEvidence, LeavingEachEventOutInWords) {
  struct Case {
    std::vector<events::LeaveOneOut> all;
    const char* text;
  } cases[] = {
      {{{0, {}, true}, {1, {}, true}}, "Лучшее время держится без любого одного события."},
      {{{0, {}, false}, {1, {}, false}}, "Лучшее время уходит без любого одного события."},
      {{{0, {}, false}, {1, {}, false}, {2, {}, false}, {3, {}, true}},
       "Лучшее время держится без события 4 и уходит без событий 1, 2 и 3."},
      {{{0, {}, true}, {1, {}, true}, {2, {}, false}},
       "Лучшее время держится без событий 1 и 2 и уходит без события 3."},
  };
  for (const Case& c : cases) EXPECT_EQ(cp866ToUtf8(leaveOneOutText(c.all)), c.text);
}

TEST_F(SweepWithEvents, TheJumpKeysGoToTheExactMomentsAndBack) {
  const SweepEvents e = sweepEventsFor(person, sweep, kThreeEvents);
  const SetMoment birth{person.birthDay, person.birthMonth, person.birthYear, person.birthHour,
                        person.birthMinute};
  SweepView view = makeSweepView(person, sweep, birth, nullptr, &e);
  ASSERT_GE(view.jumps.moments.size(), 3u);
  // ] twice, [ once: the first exact moment from the cursor's step on; Enter takes its minute.
  sweepKey(view, ']', false);
  ASSERT_NE(view.jumps.current(), nullptr);
  const ev::ExactMoment m = *view.jumps.current();
  EXPECT_GE(m.second, e.search.window.secondOf(sweep.birthStep * kSweepStepMinutes));
  const int step = stepsOfSeconds(e.search.window, m.second, m.second).first;
  EXPECT_EQ(view.cursor, step);
  const SetMoment taken = chosenMoment(view);
  // The settable moment nearest it: the chart's times keep the birth's seconds.
  EXPECT_LE(std::abs((taken.hour * 60 + taken.minute) * 60 + person.birthSecond - m.second % 86400),
            30);
  EXPECT_EQ(run("key ]\nkey ]\nkey [\nkey Enter\n", &e), taken);
  EXPECT_TRUE(logged(cp866ToUtf8(exactMomentText(e, m))));
  EXPECT_TRUE(logged("[ ] точно"));
  // On a clock three hours ahead of UT the moment comes first in it, UT beside it.
  SweepLocalTimes local;
  for (const SweepStep& s : sweep.steps)
    local.at.push_back({s.year, s.month, s.day, (s.hour + 3) % 24, s.minute, sweep.second});
  const int ut = ((m.second % 86400) + 86400) % 86400, clock = (ut + 3 * 3600) % 86400;
  char both[40];
  std::snprintf(both, sizeof both, "точно %02d:%02d (%02d:%02d:%02d UT) ", clock / 3600,
                clock / 60 % 60, ut / 3600, ut / 60 % 60, ut % 60);
  EXPECT_EQ(cp866ToUtf8(exactMomentText(e, m, &local)).rfind(both, 0), 0u)
      << cp866ToUtf8(exactMomentText(e, m, &local));
  // Backspace goes back to where the cursor stood; a step of the cursor leaves the moment.
  EXPECT_EQ(run("key ]\nkey ]\nkey Backspace\nkey Enter\n", &e), birth);
  EXPECT_EQ(run("key ]\nkey Right\nkey Enter\n", &e), setMomentOfStep(sweep, step + 1));

  // С (the key of C) lists the moments from the first at or after the cursor's step; ↓ and
  // Enter jump to the next one as ] would, and Backspace goes back; Esc only closes the list.
  view = makeSweepView(person, sweep, birth, nullptr, &e);
  SweepView byKeys = view;
  sweepKey(byKeys, ']', false);
  sweepKey(byKeys, ']', false);
  EXPECT_EQ(sweepKey(view, 0x91, false), SweepAction::Moved);
  ASSERT_TRUE(view.jumps.listOpen());
  EXPECT_EQ(view.jumps.moments[view.jumps.chosen].second, m.second);
  EXPECT_EQ(sweepKey(view, con::scan::kRight, true), SweepAction::None) << "the list has the keys";
  sweepKey(view, con::scan::kDown, true);
  EXPECT_EQ(sweepKey(view, con::kEnter, false), SweepAction::Moved);
  EXPECT_FALSE(view.jumps.listOpen());
  EXPECT_EQ(view.jumps.shown, byKeys.jumps.shown);
  EXPECT_EQ(view.cursor, byKeys.cursor);
  sweepKey(view, 'c', false);
  EXPECT_EQ(view.jumps.chosen, view.jumps.shown) << "on the moment shown";
  EXPECT_EQ(sweepKey(view, con::kEsc, false), SweepAction::Moved);
  EXPECT_FALSE(view.jumps.listOpen());
  sweepKey(view, con::kBackspace, false);
  EXPECT_EQ(view.cursor, sweep.birthStep);
  // On the screen: Enter in the list jumps, Enter again takes the minute; the panel names
  // the moments with their events and contacts.
  EXPECT_EQ(run("key c\nkey Down\nkey Enter\nkey Enter\n", &e), chosenMoment(byKeys));
  EXPECT_TRUE(logged(cp866ToUtf8(exactMomentText(e, m, nullptr, true).substr(6, 72))));
  // The rows give the aspect's short name, so that the natal point stays in them.
  const std::string row = cp866ToUtf8(exactMomentText(e, m, nullptr, true));
  EXPECT_TRUE(row.find(" соед ") != std::string::npos || row.find(" опп ") != std::string::npos)
      << row;
  EXPECT_TRUE(logged("ТОЧНЫЕ МОМЕНТЫ, "));
  // A press on a row stands for Enter on its moment, off the panel for Esc, on its title for
  // nothing; the sweep's own presses wait until the panel is closed.
  SweepView pressed = makeSweepView(person, sweep, birth, nullptr, &e);
  sweepKey(pressed, 'c', false);
  const int chosen = pressed.jumps.chosen;
  EXPECT_EQ(jumpListPress(pressed.jumps, 300, jumplist::kTop + 3), 0);
  EXPECT_EQ(jumpListPress(pressed.jumps, 5, 470), con::kEsc);
  EXPECT_EQ(jumpListPress(pressed.jumps, 300, jumplist::rowY(jumplist::kRowsShown / 2) + 9),
            con::kEnter);
  EXPECT_EQ(pressed.jumps.chosen, chosen) << "the rows are listed around the chosen one";
  const std::string middle = std::to_string(jumplist::rowY(jumplist::kRowsShown / 2 + 1) + 4);
  EXPECT_EQ(run("key c\nclick 300 " + middle + "\nkey Enter\n", &e), chosenMoment(byKeys));
  EXPECT_TRUE(logged("С список"));
}

TEST_F(SweepWithEvents, TheEvidenceScreenForTheCursorsTime) {
  const SweepEvents e = sweepEventsFor(person, sweep, kThreeEvents);
  // The cursor starts at the birth time; two steps on, then the evidence, back, and Enter.
  EXPECT_EQ(run("key Right\nkey Right\nkey l\nkey x\nkey Enter\n", &e),
            setMomentOfStep(sweep, sweep.birthStep + 2));
  EXPECT_TRUE(logged("ДОВОДЫ СОБЫТИЙ ДЛЯ 05:05:20"));
  const std::vector<std::string> lines = evidenceLines(e, sweep, sweep.birthStep + 2);
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    EXPECT_TRUE(logged(cp866ToUtf8(line.substr(0, 78)))) << cp866ToUtf8(line);
  }

  // Each event: a line with its date, kind and share, then its contact or "контактов нет".
  const std::vector<std::string> atPeak =
      evidenceLines(e, sweep, e.search.stretches.front().range.peak / kSweepStepMinutes);
  ASSERT_GE(atPeak.size(), 3 + 2 * kThreeEvents.size());
  EXPECT_EQ(cp866ToUtf8(atPeak[3]).rfind("1. 22.06.1985 брак: ", 0), 0u) << cp866ToUtf8(atPeak[3]);
  EXPECT_EQ(cp866ToUtf8(atPeak[5]).rfind("2. 1990 переезд: ", 0), 0u);
  EXPECT_EQ(cp866ToUtf8(atPeak[7]).rfind("3. 14.09.2001 смерть отца: ", 0), 0u);
  for (size_t k = 4; k <= 8; k += 2) {
    const std::string detail = cp866ToUtf8(atPeak[k]);
    EXPECT_TRUE(detail.find("натал. ") != std::string::npos ||
                detail.find("контактов нет") != std::string::npos)
        << detail;
  }
  // The sweep keys: Д (and L) asks for the evidence only where there are events.
  SweepView view = makeSweepView(person, sweep, {}, nullptr, &e);
  EXPECT_EQ(sweepKey(view, 132, false), SweepAction::Evidence);  // Д
  EXPECT_EQ(sweepKey(view, 'l', false), SweepAction::Evidence);
  SweepView plain = makeSweepView(person, sweep, {});
  EXPECT_EQ(sweepKey(plain, 132, false), SweepAction::None);
}

}  // namespace
}  // namespace zodrin
