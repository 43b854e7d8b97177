// The events screen in the running MERAN program: added, changed, deleted and cancelled, and
// the person's side file after each; what other programs keep in it stays.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/e2e_support.h"

namespace zodrin {
namespace {

using test::DemoInstallation;
using Json = nlohmann::json;

// What another program wrote: a rectified time and a key of its own.
const char* kSideFile = R"({
  "version": 1,
  "file": "0001",
  "recordedUt": "1978-05-11T23:52:00",
  "rectified": [{"ut": "1978-05-11T23:52:00", "saved": "2026-01-01T10:00:00"}],
  "events": [{"date": "1995", "kind": "marriage", "note": ""}],
  "theirs": {"kept": [1, 2, 3]}
})";

class EventsInMeran : public ::testing::Test {
 protected:
  EventsInMeran() { inst.write("UTIL/PERSONS/0001.json", kSideFile); }

  // One run of MERAN on the first demo person: the script, then Esc on the chart screen.
  void meran(const std::string& script) {
    inst.write("UTIL/BUF", "G\r\n0001\r\n");
    const test::RunResult r = inst.run("UTIL/MERAN.EXE", script + "key Esc\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(inst.read("UTIL/BUF"), "E\r\n");
  }
  Json side() const { return Json::parse(inst.read("UTIL/PERSONS/0001.json")); }
  Json events() const { return side()["events"]; }
  std::string lastChange() const { return side()["history"].back()["change"]; }

  // What must survive every rewrite.
  void expectTheirsKept() const {
    const Json s = side();
    EXPECT_EQ(s["theirs"], Json::parse(R"({"kept": [1, 2, 3]})"));
    EXPECT_EQ(s["recordedUt"], "1978-05-11T23:52:00");
    EXPECT_EQ(s["rectified"].size(), 1u);
  }

  DemoInstallation inst;
};

TEST_F(EventsInMeran, AddChangeDeleteAndEscEachLeaveTheSideFileAsShown) {
  // Added from the key (Ы on the key of S): a child's birth with a note.
  meran(
      "key s\nshot list\nkey Ins\ntype 22.06.2001\nkey Tab\nkey Right\nkey Right\nkey Tab\n"
      "type в Москве\nkey Enter\nshot added\nkey Esc\n");
  EXPECT_TRUE(inst.logged("СОБЫТИЯ ЖИЗНИ"));
  EXPECT_TRUE(inst.logged("22.06.2001"));
  ASSERT_EQ(events().size(), 2u);
  EXPECT_EQ(events()[1],
            Json::parse(R"({"date": "2001-06-22", "kind": "child", "note": "в Москве"})"));
  EXPECT_EQ(lastChange(), "event added: 2001-06-22 child");
  expectTheirsKept();

  // Changed, from the button beside ВРЕМЯ: the marriage's year becomes a month.
  meran(
      "click 50 257\nkey Enter\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
      "type 06.1996\nkey Enter\nkey Esc\n");
  ASSERT_EQ(events().size(), 2u);
  EXPECT_EQ(events()[0]["date"], "1996-06");
  EXPECT_EQ(events()[0]["kind"], "marriage");
  EXPECT_EQ(lastChange(), "event changed: 1995 marriage -> 1996-06 marriage");
  expectTheirsKept();

  // A date before the birth is refused on the screen and nothing is written.
  const std::string before = inst.read("UTIL/PERSONS/0001.json");
  meran("key s\nkey Ins\ntype 1970\nkey Enter\nshot refused\nkey Esc\nkey Esc\n");
  EXPECT_TRUE(inst.logged("ДАТА РАНЬШЕ РОЖДЕНИЯ (12.05.1978): 1970"));
  EXPECT_EQ(inst.read("UTIL/PERSONS/0001.json"), before);

  // Esc in the form and Esc at the question change nothing either.
  meran("key s\nkey Ins\ntype 2003\nkey Esc\nkey Del\nkey Esc\nkey Esc\n");
  EXPECT_EQ(inst.read("UTIL/PERSONS/0001.json"), before);

  // Deleted: the first event, after the question.
  meran("key s\nkey Del\nshot ask\nkey Enter\nkey Esc\n");
  EXPECT_TRUE(inst.logged("Удалить событие 1? Enter - да, Esc - нет"));
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0]["date"], "2001-06-22");
  EXPECT_EQ(lastChange(), "event deleted: 1996-06 marriage");
  expectTheirsKept();
  EXPECT_EQ(side()["history"].size(), 3u);
}

TEST_F(EventsInMeran, ASideFileThatCannotBeReadIsShownAndNeverWritten) {
  const std::string broken = "{ \"version\": 1, \"file\": ";
  inst.write("UTIL/PERSONS/0001.json", broken);
  meran("key s\nkey Ins\ntype 2001\nkey Enter\nkey Del\nkey Enter\nkey Esc\n");
  EXPECT_TRUE(inst.logged("НЕ ПРОЧИТАН: "));
  EXPECT_EQ(inst.read("UTIL/PERSONS/0001.json"), broken);
}

TEST_F(EventsInMeran, WithoutASideFileTheFirstEventMakesOne) {
  std::filesystem::remove(inst / "UTIL/PERSONS/0001.json");
  meran("key S\nkey Ins\ntype 1999\nkey Enter\nkey Esc\n");
  const Json s = side();
  EXPECT_EQ(s["file"], "0001");
  EXPECT_EQ(s["events"], Json::parse(R"([{"date": "1999", "kind": "marriage", "note": ""}])"));
}

// The sweep of the birth day shows the events' row and their verdict once they are stored.
TEST_F(EventsInMeran, TheSweepScoresTheStoredEvents) {
  meran("key z\nkey l\nshot evidence\nkey x\nkey Esc\n");
  EXPECT_TRUE(inst.logged("События"));
  EXPECT_TRUE(inst.logged("меньше трёх событий: время не называется"));
  EXPECT_TRUE(inst.logged("ДОВОДЫ СОБЫТИЙ ДЛЯ "));
  EXPECT_TRUE(inst.logged("1. 1995 брак: "));
}

// ] on the events screen jumps to a moment at which a directed or progressed angle is exact
// for the stored event, and Enter makes its minute the set moment of the chart screen.
TEST_F(EventsInMeran, AJumpToAnExactMomentBecomesTheSetMoment) {
  const std::string before = inst.read("UTIL/PERSONS/0001.json");
  meran("key s\nkey ]\nshot jumped\nkey Enter\n");
  std::string jumped;
  for (const std::string& line : inst.textLog())
    if (line.find("точно ") != std::string::npos &&
        line.find(" UT 1995 брак: ") != std::string::npos)
      jumped = line.substr(line.find("точно ") + std::string("точно ").size(), 8);
  ASSERT_EQ(jumped.size(), 8u) << "no line names the moment jumped to";
  EXPECT_TRUE(inst.logged("[ ] точно  С список  Enter установить  Backspace назад"));
  // The set moment, where the chart screen shows it: the nearest minute, with the birth's
  // seconds (none for this person).
  const int second = std::stoi(jumped.substr(0, 2)) * 3600 + std::stoi(jumped.substr(3, 2)) * 60 +
                     std::stoi(jumped.substr(6, 2));
  const int minute = (second + 30) / 60 % 1440;
  char expected[16];
  std::snprintf(expected, sizeof expected, "\t%02d:%02d:00", minute / 60, minute % 60);
  std::string set;
  for (const std::string& line : inst.textLog())
    if (line.find("\t550\t70\t") != std::string::npos) set = line;
  EXPECT_TRUE(set.ends_with(expected)) << set;
  EXPECT_EQ(inst.read("UTIL/PERSONS/0001.json"), before)
      << "Enter took the minute, changed nothing";
}

// Under the events, the questions that would settle the birth time, ranked with their bits:
// the demo's fourth person was born at a round 04:40 on his clock, which leaves the houses of
// Mars and Uranus open.
TEST_F(EventsInMeran, TheQuestionsThatWouldSettleTheTimeStandUnderTheEvents) {
  std::string side = inst.read("UTIL/PERSONS/0004.json");
  side.insert(side.rfind('}'), R"(, "events": [{"date": "2008-06-12", "kind": "marriage"}])");
  inst.write("UTIL/PERSONS/0004.json", side);
  inst.write("UTIL/BUF", "G\r\n0004\r\n");
  const test::RunResult r = inst.run("UTIL/MERAN.EXE", "key s\nkey Esc\nkey Esc\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Что уточнило бы время рождения (ожидаемая информация, бит):"));
  EXPECT_TRUE(inst.logged("1. В каком доме Марс: 9 или 10?  1."));
  EXPECT_TRUE(inst.logged("2. В каком доме Уран: 10 или 11?  1."));
}

}  // namespace
}  // namespace zodrin
