// The sweep screen, headless: what the frame buffer shows, the keys and the mouse.
#include "views/screens/sweep_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/pointer.h"
#include "engine/chart/criteria.h"
#include "tests/support/installation.h"

namespace zodrin {
namespace {

using namespace sweeplayout;

// Each test runs in a process of its own, side by side with the others: the files carry the
// process number.
const std::string kScript =
    std::string(ZODRIN_BINARY_DIR) + "/sweep_screen_test-" + std::to_string(::getpid()) + ".script";
const std::string kTextLog = std::string(ZODRIN_BINARY_DIR) + "/sweep_screen_test-" +
                             std::to_string(::getpid()) + ".textlog";

PersonRecord northernPerson() {
  PersonRecord p;
  p.name = "Test            ";
  p.sex = kSexMale;
  p.birthDay = 21, p.birthMonth = 6, p.birthYear = 1975;
  p.birthHour = 7, p.birthMinute = 5, p.birthSecond = 0;
  p.latitudeDeg = 68, p.latitudeMin = 58, p.longitudeDeg = 33, p.longitudeMin = 5;
  return p;
}

SetMoment birthMoment(const PersonRecord& p) {
  return {p.birthDay, p.birthMonth, p.birthYear, p.birthHour, p.birthMinute};
}

class SweepScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("ZODRIN_UTIL", test::fontFolder().c_str(), 1);
    ::setenv("ZODRIN_TEXTLOG", kTextLog.c_str(), 1);
    std::ofstream(kTextLog, std::ios::trunc);
    gfx::initGraph();
    person = northernPerson();
    sweep = computeSweep(person);
  }
  void TearDown() override {
    std::remove(kScript.c_str());
    std::remove(kTextLog.c_str());
  }

  // Runs the screen on a fresh headless back end that plays `script`.
  std::optional<SetMoment> run(const std::string& script, const SetMoment& current) {
    std::ofstream(kScript, std::ios::trunc) << script;
    ::setenv("ZODRIN_SCRIPT", kScript.c_str(), 1);
    ::unsetenv("ZODRIN_SCRIPT_STATE");
    detail::backend().shutdown();
    detail::setBackend(detail::makeHeadlessBackend());
    std::ofstream(kTextLog, std::ios::trunc);
    return sweepScreen(person, sweep, current);
  }
  std::optional<SetMoment> run(const std::string& script) {
    return run(script, birthMoment(person));
  }

  // The step the cursor frame is drawn on: its top edge is the only white run on that line.
  static int drawnCursor() {
    for (int x = kChartX - 1; x <= chartRight(); ++x)
      if (gfx::getPixel(x, kChartTop - 2) == gfx::White) return (x + 1 - kChartX) / kColumnWidth;
    return -1;
  }

  // The texts of the last frame drawn at height y (the log holds every frame).
  static std::string lastTextAt(int y) {
    std::string found;
    for (const test::DrawnText& d : test::parseTextLog(test::readWhole(kTextLog)))
      if (d.y == y) found = d.text;
    return found;
  }

  SetMoment at(int step) const { return setMomentOfStep(sweep, step); }

  PersonRecord person;
  Sweep sweep;
};

TEST_F(SweepScreen, CellsShowTheVerdictsAndTheAnglesSigns) {
  EXPECT_EQ(run("key Esc\n"), std::nullopt);
  for (int n = 1; n <= kVerdictSlots; ++n)
    for (int s = 0; s < kSweepSteps; ++s)
      ASSERT_EQ(gfx::getPixel(columnX(s) + 2, rowY(n - 1) + kCellHeight / 2),
                sweep.steps[s].chart.CriterionVerdict[kCriteria[n].verdictSlot])
          << "criterion " << n << " at " << formatSweepTime(sweep.steps[s]);
  // The sign rows change colour exactly where the sign changes (a cell's top line stays
  // clear of the sign's abbreviation, its middle of the cursor frame).
  for (int s = 1; s < kSweepSteps; ++s) {
    const int ascY = rowY(kAscendantRow), mcY = rowY(kMidheavenRow);
    EXPECT_EQ(gfx::getPixel(columnX(s) + 2, ascY) != gfx::getPixel(columnX(s - 1) + 2, ascY),
              sweep.steps[s].ascendantSign != sweep.steps[s - 1].ascendantSign)
        << s;
    EXPECT_EQ(gfx::getPixel(columnX(s) + 2, mcY) != gfx::getPixel(columnX(s - 1) + 2, mcY),
              sweep.steps[s].midheavenSign != sweep.steps[s - 1].midheavenSign)
        << s;
  }
  // The cursor starts at the set time, which is the birth time here; both are marked.
  EXPECT_EQ(drawnCursor(), sweep.birthStep);
  auto markedIn = [](int step, int y, int colour) {
    for (int yy = y; yy < y + 8; ++yy)
      for (int x = columnX(step) - 3; x <= columnX(step) + 6; ++x)
        if (gfx::getPixel(x, yy) == colour) return true;
    return false;
  };
  EXPECT_TRUE(markedIn(sweep.birthStep, chartBottom() + 4, gfx::LightBlue));
  EXPECT_TRUE(markedIn(sweep.birthStep, chartBottom() + 13, gfx::LightRed));
  EXPECT_FALSE(markedIn(sweep.birthStep + 3, chartBottom() + 4, gfx::LightBlue));
}

TEST_F(SweepScreen, TheSetTimeMarkAndTheCursorStartWhereTheSetMomentIs) {
  const SetMoment set = at(60);
  EXPECT_EQ(run("key Enter\n", set), set);  // Enter at once gives the set moment back
  EXPECT_EQ(drawnCursor(), 60);

  // A set moment on another day marks no step; the cursor starts at the birth time.
  SetMoment nextDay = set;
  nextDay.day = 22;
  EXPECT_EQ(run("key Enter\n", nextDay), at(sweep.birthStep));
  EXPECT_NE(lastTextAt(chartBottom() + 25).find("вне этих суток"), std::string::npos);
}

TEST_F(SweepScreen, ArrowsMoveTheCursorAndEnterReturnsItsTime) {
  const int b = sweep.birthStep;
  EXPECT_EQ(run("key Right\nkey Right\nkey Right\nkey Left\nkey Enter\n"), at(b + 2));
  EXPECT_EQ(drawnCursor(), b + 2);
  EXPECT_EQ(run("key Home\nkey Left\nkey Enter\n"), at(0));
  EXPECT_EQ(run("key End\nkey Right\nkey Enter\n"), at(95));
  // Esc leaves with nothing, wherever the cursor went.
  EXPECT_EQ(run("key Right\nkey Esc\n"), std::nullopt);
  EXPECT_EQ(drawnCursor(), b + 1);
}

TEST_F(SweepScreen, PageKeysJumpToTheBoundariesAndTheLineSaysWhatChanges) {
  const int b = sweep.birthStep;
  ASSERT_GE(sweep.boundaries.size(), 3u);
  const int next = nextBoundaryStep(sweep, b);
  ASSERT_GT(next, b);
  EXPECT_EQ(run("key PgDn\nkey Enter\n"), at(next));
  const SweepBoundary* boundary = boundaryAt(sweep, next);
  ASSERT_NE(boundary, nullptr);
  const std::string header = lastTextAt(chartBottom() + 51);
  EXPECT_EQ(header, "Граница " + formatSweepTime(sweep.steps[next - 1]) + " \x1A " +
                        formatSweepTime(sweep.steps[next]) + ", меняется:");
  // (the arrow is code 26, logged as that control character.) One item per change in the rows
  // below, the first one at the left: its theme, and the verdicts named, each word in its
  // verdict's colour.
  ASSERT_FALSE(boundary->changes.empty());
  const VerdictChange& first = boundary->changes.front();
  const std::vector<test::DrawnText> all = test::parseTextLog(test::readWhole(kTextLog));
  size_t itemAt = all.size();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].y == chartBottom() + 65 && all[i].x == 8) itemAt = i;  // the last drawing
  ASSERT_LE(itemAt + 4, all.size());
  const auto word = [](int16_t v) {
    return v == kVerdictFavourable     ? "благоприятно"
           : v == kVerdictUnfavourable ? "неблагоприятно"
                                       : "смешанно";
  };
  EXPECT_EQ(all[itemAt + 1].text, word(first.from));
  EXPECT_EQ(all[itemAt + 2].text, " \x1A ");
  EXPECT_EQ(all[itemAt + 3].text, word(first.to));
  EXPECT_EQ(all[itemAt + 3].colour, first.to);  // the verdict's own colour

  EXPECT_EQ(run("key PgDn\nkey PgDn\nkey PgUp\nkey Enter\n"), at(next));
  // PgUp from inside a variant goes to its start; from step 0 nowhere.
  const int start = sweep.variants[variantOfStep(sweep, b)].firstStep;
  ASSERT_LT(start, b) << "the fixture's birth time lies inside its variant";
  EXPECT_EQ(run("key PgUp\nkey Enter\n"), at(start));
  EXPECT_EQ(run("key Home\nkey PgUp\nkey Enter\n"), at(0));
  // PgDn in the last variant stays.
  EXPECT_EQ(run("key End\nkey PgDn\nkey Enter\n"), at(95));
  // Between boundaries the line names the next one.
  EXPECT_EQ(run("key Esc\n"), std::nullopt);
  EXPECT_EQ(lastTextAt(chartBottom() + 51),
            "Внутри варианта; следующая граница " + formatSweepTime(sweep.steps[next]));
}

// At every boundary of the day, however many things change there, the change items stay on
// the screen and in the rows above the colour legend.
TEST_F(SweepScreen, EveryBoundarysChangesStayOnTheScreen) {
  std::string script = "key Home\n";
  for (size_t i = 0; i < sweep.boundaries.size(); ++i) script += "key PgDn\n";
  EXPECT_EQ(run(script + "key Esc\n"), std::nullopt);
  int items = 0;
  for (const test::DrawnText& d : test::parseTextLog(test::readWhole(kTextLog))) {
    const int top = d.y;
    if (top < chartBottom() + 65 || top >= chartBottom() + 119) continue;
    ++items;
    // Characters of eight pixels: count the UTF-8 lead bytes.
    const std::string& text = d.text;
    const long chars =
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
    EXPECT_LE(d.x + 8 * chars, gfx::kWidth) << text << " at " << d.x << "," << d.y;
    EXPECT_LE(top + 8, chartBottom() + 115) << text;
  }
  EXPECT_GE(items, static_cast<int>(sweep.boundaries.size()));
}

TEST_F(SweepScreen, TheMouseMovesTheCursorAndPressesTheButtons) {
  const int y = rowY(2) + 3;
  auto column = [](int step) { return std::to_string(columnX(step) + 1); };
  EXPECT_EQ(run("click " + column(10) + " " + std::to_string(y) + "\nclick 530 447\n"), at(10));
  EXPECT_EQ(run("press " + column(40) + " " + std::to_string(y) + "\nmove " + column(44) + " " +
                std::to_string(y) + "\nrelease " + column(44) + " 300\nclick 595 447\n"),
            std::nullopt);
  EXPECT_EQ(drawnCursor(), 44);
  EXPECT_EQ(pointer::buttons(), 0) << "the screen is left only after the button is released";

  // A press held over the Esc button from the screen underneath chooses nothing.
  detail::backend().shutdown();
  pointer::feedPosition(595, 447);
  pointer::feedButtons(1);
  std::ofstream(kScript, std::ios::trunc) << "wait 100\nrelease 595 447\nkey Enter\n";
  ::unsetenv("ZODRIN_SCRIPT_STATE");
  detail::setBackend(detail::makeHeadlessBackend());
  EXPECT_EQ(sweepScreen(person, sweep, birthMoment(person)), at(sweep.birthStep));
}

// Born at 23:10 on the person's clock (+3, 20:10 UT): the window of 12 hours either side
// crosses the local midnight (step 52) and the UT one (step 64), and each axis shows the date
// there in place of the hour. A midnight at the window's last step keeps its date on the
// screen, and the hour next to it gives way.
TEST_F(SweepScreen, TheHourAxesShowTheDateWhereItChanges) {
  person.birthHour = 20, person.birthMinute = 10;
  sweep = computeSweep(person, 48);
  SweepLocalTimes local;
  for (const SweepStep& st : sweep.steps)
    local.at.push_back(civil::dateTimeOf(
        civil::secondsOf({st.year, st.month, st.day, st.hour, st.minute, sweep.second}) +
        3 * 3600));
  ASSERT_EQ(local.at[sweep.birthStep].hour, 23);

  // The axis labels drawn at height y, by their centres.
  auto labelsAt = [&](int y) {
    std::map<int, std::string> found;
    for (const test::DrawnText& d : test::parseTextLog(test::readWhole(kTextLog)))
      if (d.y == y) found[d.x] = d.text;
    return found;
  };
  auto draw = [&](const SweepLocalTimes* times) {
    detail::backend().shutdown();
    detail::setBackend(detail::makeHeadlessBackend());
    std::ofstream(kTextLog, std::ios::trunc);
    drawSweepScreen(makeSweepView(person, sweep, birthMoment(person), times));
  };
  auto dates = [](const std::map<int, std::string>& labels) {
    std::map<int, std::string> d;
    for (const auto& [x, t] : labels)
      if (t.size() == 5 && t[2] == '.') d[x] = t;  // DD.MM
    return d;
  };

  draw(&local);
  const auto localLabels = labelsAt(kChartTop - 26), utLabels = labelsAt(kChartTop - 13);
  EXPECT_EQ(dates(localLabels), (std::map<int, std::string>{{columnX(52), "22.06"}}));
  EXPECT_EQ(dates(utLabels), (std::map<int, std::string>{{columnX(64), "22.06"}}));
  EXPECT_EQ(localLabels.at(columnX(44)), "22");  // the hours beside the date stay
  EXPECT_EQ(localLabels.at(columnX(60)), "2");
  bool yellow = false;  // the local date in the local axis's colour
  for (int x = columnX(52) - 20; x < columnX(52) + 20; ++x)
    for (int y = kChartTop - 26; y < kChartTop - 18; ++y)
      yellow |= gfx::getPixel(x, y) == gfx::Yellow;
  EXPECT_TRUE(yellow);

  draw(nullptr);  // UT alone
  EXPECT_EQ(dates(labelsAt(kChartTop - 16)), (std::map<int, std::string>{{columnX(64), "22.06"}}));

  sweep = computeSweep(person, 79);  // from 00:25 UT: 00:10 the next day is the last step
  draw(nullptr);
  const auto edge = labelsAt(kChartTop - 16);
  EXPECT_EQ(dates(edge), (std::map<int, std::string>{{gfx::kMaxX - 20, "22.06"}}));
  EXPECT_EQ(edge.count(columnX(87)), 0u);  // 22:10 would run into it
  EXPECT_EQ(edge.at(columnX(79)), "20");
}

TEST(SweepKeys, JumpsAndMovesStayInsideTheDay) {
  PersonRecord p = northernPerson();
  const Sweep s = computeSweep(p);
  SweepView view = makeSweepView(p, s, birthMoment(p));
  view.cursor = 0;
  EXPECT_EQ(sweepKey(view, con::scan::kLeft, true), SweepAction::None);
  EXPECT_EQ(sweepKey(view, con::scan::kPgUp, true), SweepAction::None);
  EXPECT_EQ(sweepKey(view, 'K', false), SweepAction::None);  // plain letters are no arrows
  EXPECT_EQ(view.cursor, 0);
  for (size_t v = 1; v < s.variants.size(); ++v) {
    EXPECT_EQ(sweepKey(view, con::scan::kPgDn, true), SweepAction::Moved);
    EXPECT_EQ(view.cursor, s.variants[v].firstStep);
    EXPECT_NE(boundaryAt(s, view.cursor), nullptr);
  }
  EXPECT_EQ(sweepKey(view, con::scan::kPgDn, true), SweepAction::None);
  view.cursor = 95;
  EXPECT_EQ(sweepKey(view, con::scan::kRight, true), SweepAction::None);
  for (size_t v = s.variants.size(); v-- > 0;) {
    if (s.variants[v].firstStep >= view.cursor) continue;
    EXPECT_EQ(sweepKey(view, con::scan::kPgUp, true), SweepAction::Moved);
    EXPECT_EQ(view.cursor, s.variants[v].firstStep);
  }
  EXPECT_EQ(sweepKey(view, con::kEnter, false), SweepAction::Accept);
  EXPECT_EQ(sweepKey(view, con::kEsc, false), SweepAction::Leave);
}

}  // namespace
}  // namespace zodrin
