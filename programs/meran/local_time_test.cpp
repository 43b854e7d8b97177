// The person's own clock in MERAN, end to end on the demo installation: the astronomical data,
// the sweep over the recorded moment ± 12 hours (the local day when the time is unknown), the
// portrait report, and the side file that is out of date or cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/text/cp866.h"
#include "tests/support/e2e_support.h"

namespace zodrin {
namespace {

using test::DemoInstallation;

// The demo's first person: 12.05.1978 23:52 UT, born in Moscow at 02:52 MSK on the 13th.
class MeranLocalTime : public ::testing::Test {
 protected:
  test::RunResult run(const std::string& script) {
    inst_.write("UTIL/BUF", "E\r\n0001\r\n");
    return inst_.run("UTIL/MERAN.EXE", script);
  }
  DemoInstallation inst_;
};

TEST_F(MeranLocalTime, TheAstronomicalDataGiveTheLocalTimeZoneAndOffsetBesideUt) {
  const auto r = run("key d\nkey Esc\nkey Esc\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst_.logged("Дата и время рождения (Гринвич)"));  // the screen's own rows stay
  EXPECT_TRUE(inst_.logged("12.05.1978  23:52:00"));
  EXPECT_TRUE(inst_.logged("Местное время рождения"));
  EXPECT_TRUE(inst_.logged("13.05.1978  02:52:00"));
  EXPECT_TRUE(inst_.logged("Europe/Moscow (MSK)"));
  EXPECT_TRUE(inst_.logged("+03:00, летнее время: нет"));
  EXPECT_TRUE(inst_.logged("Москва, Россия"));
}

// The chart screen gives the birth time on the person's clock first with UT beside it, and
// keeps the recorded time after Enter accepted another (nothing is saved yet).
TEST_F(MeranLocalTime, TheChartScreenShowsTheLocalTimeFirstAndKeepsTheRecordedOne) {
  const auto r = run("key Right\nkey Enter\nkey Esc\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst_.logged("02:52:00 13.05.1978 местное"));
  EXPECT_TRUE(inst_.logged("23:52:00 12.05.1978 UT"));
  EXPECT_TRUE(inst_.logged("03:07:00 местн."));  // the set moment, a quarter hour on
  EXPECT_TRUE(inst_.logged("00:07:00 UT"));
  EXPECT_FALSE(inst_.logged("03:07:00 13.05.1978 местное")) << "the recorded time stays";
}

// The evidence screen of a person with events gives the cursor's time, the best stretch and the
// most probable minute with its stretches on the person's clock first, and leaving each event out
// in words.
TEST_F(MeranLocalTime, TheEvidenceScreenGivesTheLocalTimeFirst) {
  inst_.write("UTIL/BUF", "E\r\n0003\r\n");
  // The screenshots' events of the demo's third person, placed on her chart.
  std::string side = inst_.read("UTIL/PERSONS/0003.json");
  side.insert(side.rfind('}'), R"(, "events": [
      {"date": "2002-05-09", "kind": "move"}, {"date": "2014-02-08", "kind": "career-rise"},
      {"date": "2000-05-21", "kind": "illness"}, {"date": "2014-01-19", "kind": "divorce"},
      {"date": "2004-03-25", "kind": "career-rise"}, {"date": "2010-01-10", "kind": "marriage"}])");
  inst_.write("UTIL/PERSONS/0003.json", side);
  const auto r = inst_.run("UTIL/MERAN.EXE", "key z\nkey l\nkey x\nkey Esc\nkey Esc\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst_.logged("ДОВОДЫ СОБЫТИЙ ДЛЯ 00:05 местн. (14:05:30 UT)"));
  // The most probable minute and its stretches too.
  EXPECT_TRUE(inst_.logged("Вероятнее всего 00:05 местн. (14:05:30 UT)"));
  EXPECT_TRUE(inst_.logged("95 %: 00:04-00:05 местн. (14:04-14:05 UT)"));
  EXPECT_TRUE(inst_.logged("68 %: 00:05-00:05 местн. (14:05-14:05 UT)"));
  EXPECT_TRUE(inst_.logged("Лучшее время держится без любого одного события."));
}

// Born 8 minutes before midnight UT: the sweep runs over the recorded moment ± 12 hours (from
// 11:52 UT the day before, 14:52 on the person's clock), its times local with the UT beside
// them; with the time unknown it runs over the local day (from 21:07 UT the day before).
TEST_F(MeranLocalTime, TheSweepRunsTwelveHoursEitherSideOrOverTheLocalDayWhenUnknown) {
  auto r = run("key z\nkey Home\nkey Esc\nkey Esc\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst_.logged("местн."));
  EXPECT_TRUE(inst_.logged("рождение 02:52 (23:52:00 UT)"));
  EXPECT_TRUE(inst_.logged("Курсор 14:52 (11:52:00 UT)"));  // Home: the window's first step
  EXPECT_TRUE(inst_.logged("Анна Соколова  13.05.1978"));

  std::string side = inst_.read("UTIL/PERSONS/0001.json");
  const std::string calendar = "\"calendar\": \"gregorian\"";
  ASSERT_NE(side.find(calendar), std::string::npos);
  side.replace(side.find(calendar), calendar.size(), calendar + ", \"timeUnknown\": true");
  inst_.write("UTIL/PERSONS/0001.json", side);
  r = run("key z\nkey Home\nkey Esc\nkey Esc\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst_.logged("Курсор 00:07 (21:07:00 UT)"));  // the local day's first step
}

// Without a side file the window is the recorded moment ± 12 hours, in UT.
TEST_F(MeranLocalTime, WithoutASideFileTheSweepIsTheRecordedMomentTwelveHoursEitherSide) {
  std::filesystem::remove(inst_.util() / "PERSONS" / "0001.json");
  const auto r = run("key z\nkey Home\nkey End\nkey Esc\nkey d\nkey Esc\nkey Esc\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst_.logged("Курсор 11:52:00"));
  EXPECT_TRUE(inst_.logged("Курсор 11:37:00"));  // End: the next morning
  EXPECT_FALSE(inst_.logged("местн."));
  EXPECT_FALSE(inst_.logged("Местное время рождения"));
}

TEST_F(MeranLocalTime, ThePortraitSaysItsTimesAreUtAndGivesTheLocalTimeAndPlace) {
  ASSERT_EQ(run("key a\nkey x\nkey Esc\n").exitCode, 0);
  const auto lines = test::lines(inst_.read("PORTRAIT/ANNASOKO.001/23-52-00"));
  ASSERT_GT(lines.size(), 11u);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 72u) << cp866ToUtf8(line);
  EXPECT_EQ(cp866ToUtf8(lines[4]), "               23:52:00  12 мая 1978 года.");  // as before
  EXPECT_EQ(cp866ToUtf8(lines[7]),
            "               Время указано всемирное (UT). Местное время рождения:");
  EXPECT_EQ(cp866ToUtf8(lines[8]),
            "               13.05.1978  02:52:00, Москва, Россия; пояс Europe/Moscow,");
  EXPECT_EQ(cp866ToUtf8(lines[9]), "               MSK +03:00.");
  EXPECT_EQ(lines[10], "");
}

TEST_F(MeranLocalTime, ASideFileOutOfDateOrUnreadableIsSaidAndTheRecordCounts) {
  std::string side = inst_.read("UTIL/PERSONS/0001.json");
  const auto at = side.find("\"recordedUt\": \"1978-05-12T23:52:00\"");
  ASSERT_NE(at, std::string::npos);
  side.replace(at, 35, "\"recordedUt\": \"1978-05-12T22:00:00\"");  // changed elsewhere
  inst_.write("UTIL/PERSONS/0001.json", side);
  auto r = run("shot chart\nkey d\nkey Esc\nkey Esc\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst_.logged("МЕСТНОЕ ВРЕМЯ УСТАРЕЛО: ЗАПИСЬ ИЗМЕНЕНА"));
  EXPECT_TRUE(inst_.logged("устарело: запись изменена"));
  EXPECT_TRUE(inst_.logged("12.05.1978  23:52:00"));
  EXPECT_FALSE(inst_.logged("13.05.1978  02:52:00"));

  inst_.write("UTIL/PERSONS/0001.json", "{ not json");
  r = run("key Esc\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst_.logged("НЕ ПРОЧИТАН: UTIL\\PERSONS\\0001.json"));
  EXPECT_EQ(inst_.read("UTIL/PERSONS/0001.json"), "{ not json");
}

}  // namespace
}  // namespace zodrin
