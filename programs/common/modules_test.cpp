// KOLB, KOLT and the absent-module program, run headless on copies of the demo installation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/text/cp866.h"
#include "engine/civil/local_birth.h"
#include "store/records/records.h"
#include "store/records/side_file.h"
#include "tests/support/e2e_support.h"

namespace {

using zodrin::test::DemoInstallation;
using zodrin::test::lines;

// Name, sex, day, month 2 and year 2000, each followed by Enter; Enter keeps the Gregorian
// calendar.
std::string upToTheYear(const std::string& day) {
  return "type Вера Тестова\nkey Enter\ntype ж\nkey Enter\ntype " + day +
         "\nkey Enter\n"
         "type 2\nkey Enter\ntype 2000\nkey Enter\nkey Enter\n";
}

std::string upToTheHour(const std::string& day, const std::string& hour) {
  return upToTheYear(day) + "type " + hour + "\nkey Enter\n";
}

// From the minute on, for a place the atlas has no entry for: what goes into the time's
// trust (nothing: the clock time's roundness), the name typed, its list closed with Esc,
// coordinates and zone typed by hand, no offset, the note; Enter saves.
std::string fromTheMinuteByHand(const std::string& within = "") {
  return "type 5\nkey Enter\ntype 0\nkey Enter\n" + within +
         "key Enter\n"
         "type Сидней\nkey Esc\nkey Enter\n"
         "type 33\nkey Enter\ntype 52\nkey Enter\ntype ю\nkey Enter\n"
         "type 151\nkey Enter\ntype 12\nkey Enter\ntype в\nkey Enter\n"
         "type Australia/Sydney\nkey Enter\nkey Enter\n"
         "type Бонди\nkey Enter\n";
}
const std::string kFromTheMinuteByHand = fromTheMinuteByHand();

std::string typeForm(const std::string& day, const std::string& hour) {
  return upToTheHour(day, hour) + kFromTheMinuteByHand;
}

nlohmann::json sideFile(const DemoInstallation& inst, const std::string& name) {
  const std::string text = inst.read("UTIL/PERSONS/" + name + ".json");
  return nlohmann::json::parse(text.empty() ? "null" : text);
}

// A village by hand: the record holds the UT of Sydney's summer time (+11), the side file the
// entry as typed, marked as the astrologer's own place.
TEST(Kolb, SavesTheNextFreeRecordAndHandsItOverWithP) {
  DemoInstallation inst;
  const auto r = inst.run("UTIL/KOLB.EXE", typeForm("29", "23"));
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(inst.read("UTIL/BUF"), "P\r\n0006\r\n");
  const auto record = lines(inst.read("UTIL/ARCHIVES/0006"));
  ASSERT_EQ(record.size(), 13u);
  EXPECT_EQ(record[0], "\x82\xA5\xE0\xA0 \x92\xA5\xE1\xE2\xAE\xA2\xA0");  // Вера Тестова in CP866
  EXPECT_EQ(record[1], "\x86");                                           // Ж
  EXPECT_EQ(
      std::vector<std::string>(record.begin() + 2, record.begin() + 12),
      (std::vector<std::string>{"29", "2", "2000", "12", "5", "0", "-33", "-52", "151", "12"}));
  const auto side = sideFile(inst, "0006");
  EXPECT_EQ(side["file"], "0006");
  EXPECT_EQ(side["fullName"], "Вера Тестова");
  EXPECT_EQ(side["comment"], "Бонди");
  EXPECT_EQ(side["place"]["name"], "Сидней");
  EXPECT_EQ(side["place"]["source"], "manual");
  EXPECT_EQ(side["place"]["zone"], "Australia/Sydney");
  EXPECT_DOUBLE_EQ(side["place"]["latitude"].get<double>(), -(33 + 52 / 60.0));
  EXPECT_EQ(side["local"]["date"], "2000-02-29");
  EXPECT_EQ(side["local"]["time"], "23:05:00");
  EXPECT_EQ(side["offsetSeconds"], 11 * 3600);
  EXPECT_EQ(side["summerTime"], true);
  EXPECT_EQ(side["firstUt"], "2000-02-29T12:05:00");
  EXPECT_EQ(side["recordedUt"], "2000-02-29T12:05:00");
}

// How far the recorded time is trusted: minutes typed, Н for a time the client does not know,
// a value out of range refused by name; the side file's local entry keeps it where the
// rectification reads it, and the line under the form says what it will take.
TEST(Kolb, TheTimesTrustGoesIntoTheSideFileForTheRectification) {
  struct Case {
    std::string within, status;
    bool unknown;
    std::optional<int> minutes;
  };
  const Case cases[] = {
      {"", "Точность времени по записи 23:05: 5 мин в обе стороны", false, std::nullopt},
      {"type 15\n", "Точность времени задана: 15 мин в обе стороны", false, 15},
      {"type н\n", "Время неизвестно: в расчёт идут все сутки", true, std::nullopt},
      {"type 999\nkey Enter\nkey Backspace\nkey Backspace\nkey Backspace\ntype 90\n",
       "Точность времени задана: 90 мин в обе стороны", false, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.within);
    DemoInstallation inst;
    const auto r =
        inst.run("UTIL/KOLB.EXE", upToTheHour("29", "23") + fromTheMinuteByHand(c.within));
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(inst.logged(c.status));
    EXPECT_EQ(inst.logged("Точность времени 999: минуты от 0 до 720, пусто - по записи, Н - "
                          "неизвестно"),
              c.within.find("999") != std::string::npos);
    const auto side = zodrin::readSideFile(inst.util() / "PERSONS" / "0006.json", "0006");
    ASSERT_EQ(side.status, zodrin::SideStatus::Read) << side.problem;
    const auto birth = zodrin::civil::localBirthOf(
        side, zodrin::parsePersonRecord(inst.read("UTIL/ARCHIVES/0006")));
    EXPECT_EQ(birth.state, zodrin::civil::LocalBirth::State::Current);
    EXPECT_EQ(birth.timeUnknown, c.unknown);
    EXPECT_EQ(birth.withinMinutes, c.minutes);
  }
}

// The town typed in Cyrillic, picked from the atlas list, the local time typed.
const std::string kMoscowBirth =
    "type Анна Соколова\nkey Enter\ntype ж\nkey Enter\n"
    "type 12\nkey Enter\ntype 5\nkey Enter\ntype 1978\nkey Enter\nkey Enter\n"
    "type 2\nkey Enter\ntype 52\nkey Enter\nkey Enter\nkey Enter\n"
    "type Моск\nshot list\nkey Enter\n";

TEST(Kolb, ATownPickedFromTheAtlasGivesTheRecordItsUtAndCoordinates) {
  DemoInstallation inst;
  const auto r = inst.run("UTIL/KOLB.EXE", kMoscowBirth + "shot picked\nkey Enter\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Москва, Россия, 10 381 222"));
  EXPECT_TRUE(inst.logged("Всемирное время (UT): 11.05.1978 23:52:00"));
  EXPECT_TRUE(inst.logged("MSK +03:00, летнее время: нет"));
  EXPECT_EQ(inst.read("UTIL/BUF"), "P\r\n0006\r\n");
  const auto record = lines(inst.read("UTIL/ARCHIVES/0006"));
  ASSERT_EQ(record.size(), 13u);
  EXPECT_EQ(std::vector<std::string>(record.begin() + 2, record.begin() + 12),
            (std::vector<std::string>{"11", "5", "1978", "23", "52", "0", "55", "45", "37", "37"}));
  const auto side = sideFile(inst, "0006");
  EXPECT_EQ(side["place"]["name"], "Москва");
  EXPECT_EQ(side["place"]["country"], "Россия");
  EXPECT_EQ(side["place"]["source"], "atlas");
  EXPECT_EQ(side["place"]["zone"], "Europe/Moscow");
  EXPECT_NEAR(side["place"]["longitude"].get<double>(), 37.6156, 1e-3);
  EXPECT_EQ(side["local"]["date"], "1978-05-12");
  EXPECT_EQ(side["local"]["time"], "02:52:00");
  EXPECT_EQ(side["local"]["calendar"], "gregorian");
  EXPECT_EQ(side["offsetSource"], "atlas");
  EXPECT_EQ(side["zoneAbbrev"], "MSK");
  EXPECT_EQ(side["firstUt"], "1978-05-11T23:52:00");
  EXPECT_FALSE(side["tzdata"].get<std::string>().empty());
}

// A birth record known to keep another time: the offset typed over the zone's.
TEST(Kolb, AnOffsetTypedByHandOverridesTheZone) {
  DemoInstallation inst;
  const auto r = inst.run("UTIL/KOLB.EXE", kMoscowBirth + "key Up\ntype +5\nkey F2\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Смещение задано вручную: +05:00"));
  const auto record = lines(inst.read("UTIL/ARCHIVES/0006"));
  ASSERT_EQ(record.size(), 13u);
  EXPECT_EQ(record[5], "21");  // 02:52 at +5 is 21:52 UT the day before
  EXPECT_EQ(record[2], "11");
  const auto side = sideFile(inst, "0006");
  EXPECT_EQ(side["offsetSeconds"], 5 * 3600);
  EXPECT_EQ(side["offsetSource"], "manual");
  EXPECT_EQ(side["place"]["source"], "atlas");
}

// 01:30 on 4 November 2007 in New York happened twice: the form asks which one.
TEST(Kolb, ADoubledLocalTimeIsAskedAbout) {
  const std::string nyBirth =
      "type Джон\nkey Enter\ntype м\nkey Enter\n"
      "type 4\nkey Enter\ntype 11\nkey Enter\ntype 2007\nkey Enter\nkey Enter\n"
      "type 1\nkey Enter\ntype 30\nkey Enter\nkey Enter\nkey Enter\n"
      "type Нью-Й\nkey Enter\nkey F2\nshot question\n";
  {
    DemoInstallation inst;
    const auto r = inst.run("UTIL/KOLB.EXE", nyBirth + "type 2\n");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(inst.logged("Это местное время было дважды: часы переводили назад."));
    EXPECT_TRUE(inst.logged("1) 04.11.2007 05:30:00 UT (EDT)"));
    const auto record = lines(inst.read("UTIL/ARCHIVES/0006"));
    ASSERT_EQ(record.size(), 13u);
    EXPECT_EQ(record[5], "6");  // the later one, EST
    EXPECT_EQ(sideFile(inst, "0006")["zoneAbbrev"], "EST");
  }
  // Esc goes back to the form; Esc on a filled form asks before anything typed is lost: Н
  // stays in the form, Д leaves without a record.
  DemoInstallation inst;
  const auto r = inst.run("UTIL/KOLB.EXE", nyBirth + "key Esc\nkey Esc\ntype н\nkey Esc\ntype д\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Выйти без записи? Д/Н"));
  EXPECT_FALSE(std::filesystem::exists(inst.util() / "ARCHIVES" / "0006"));
  EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n");
}

// The zone field takes a town's name, and typed coordinates offer the zone of the nearest
// town: 55°53′ N 37°26′ E is Khimki, in Moscow's zone.
TEST(Kolb, TheZoneFieldTakesATownAndTypedCoordinatesOfferTheNearestTownsZone) {
  const std::string byHand = upToTheHour("12", "14") +
                             "type 0\nkey Enter\ntype 0\nkey Enter\nkey Enter\n"
                             "type Сидней\nkey Esc\nkey Enter\n"
                             "type 55\nkey Enter\ntype 53\nkey Enter\ntype с\nkey Enter\n"
                             "type 37\nkey Enter\ntype 26\nkey Enter\ntype в\nkey Enter\n";
  {
    DemoInstallation inst;
    const auto r = inst.run("UTIL/KOLB.EXE", byHand + "key Enter\nkey Enter\nkey Enter\n");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(inst.logged("Пояс ближайшего города (Химки): Enter - взять, или введите другой"));
    EXPECT_EQ(sideFile(inst, "0006")["place"]["zone"], "Europe/Moscow");
  }
  DemoInstallation inst;  // typed over: a town's name in Russian names its zone
  const auto r =
      inst.run("UTIL/KOLB.EXE", byHand + "type Екатеринбург\nkey Enter\nkey Enter\nkey Enter\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Пояс города Екатеринбург: Asia/Yekaterinburg"));
  EXPECT_EQ(sideFile(inst, "0006")["place"]["zone"], "Asia/Yekaterinburg");
  EXPECT_EQ(lines(inst.read("UTIL/ARCHIVES/0006"))[5], "9");  // 14:00 at +5 in 2000
}

TEST(Kolb, AnOutOfRangeFieldIsRefusedWithAMessageAndNothingIsSaved) {
  DemoInstallation inst;
  // The day is checked again once month and year are known: Enter on the year goes back to
  // it with the message. F2 saves only a valid form; Esc then leaves without a record.
  const auto r =
      inst.run("UTIL/KOLB.EXE", upToTheHour("30", "4") + "shot day\nkey F2\nkey Esc\ntype д\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("День: в феврале 2000 года 29 дней"));
  EXPECT_FALSE(std::filesystem::exists(inst.util() / "ARCHIVES" / "0006"));
  EXPECT_FALSE(std::filesystem::exists(inst.util() / "PERSONS" / "0006.json"));
  EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n");
}

TEST(Kolb, AFieldCorrectedAfterItsMessageIsSaved) {
  DemoInstallation inst;
  const auto r = inst.run("UTIL/KOLB.EXE",
                          "type Вера Тестова\nkey Enter\ntype ж\nkey Enter\ntype 30\nkey Enter\n"
                          "type 2\nkey Enter\ntype 2000\nkey Enter\n"  // back at the day
                          "key Backspace\nkey Backspace\ntype 28\nkey Enter\n"
                          "key Enter\nkey Enter\nkey Enter\n"  // month, year, calendar
                          "type 24\nkey Enter\n"               // refused
                          "key Backspace\nkey Backspace\ntype 4\nkey Enter\n" +
                              kFromTheMinuteByHand);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Час (местное время): число от 0 до 23"));
  EXPECT_EQ(inst.read("UTIL/BUF"), "P\r\n0006\r\n");
  const auto record = lines(inst.read("UTIL/ARCHIVES/0006"));
  ASSERT_EQ(record.size(), 13u);
  EXPECT_EQ(record[2], "27");  // 28.02 04:05 at +11 is 27.02 17:05 UT
  EXPECT_EQ(record[5], "17");
}

TEST(Kolt, ListsTheArchiveAndHandsOverTheChoice) {
  struct Case {
    std::string script, buf;
  };
  const Case cases[] = {
      {"key Down\nkey Down\nkey Enter\n", "P\r\n0003\r\n"},
      {"key End\nkey Up\nkey Enter\n", "P\r\n0004\r\n"},
      {"click 100 88\n", "P\r\n0002\r\n"},        // the second row
      {"key Ins\nkey Enter\n", "P\r\n0001\r\n"},  // no new person here
      {"key Esc\n", "E\r\n"},
  };
  for (const Case& c : cases) {
    DemoInstallation inst;
    const auto r = inst.run("UTIL/KOLT.EXE", c.script);
    EXPECT_EQ(r.exitCode, 0) << c.script << r.errors;
    EXPECT_EQ(inst.read("UTIL/BUF"), c.buf) << c.script;
    EXPECT_TRUE(
        inst.logged("0005   Олег Лебедев     М 01.01.2001 06:07 00:07:00   Новосибирск, Россия"));
  }
}

// Beside the record's UT: the local time of that moment, the place, and a mark for a person
// whose rectified time was saved; "??:??" for a side file the record has moved away from.
TEST(Kolt, ShowsThePlaceTheLocalTimeAndARectifiedMark) {
  DemoInstallation inst;
  inst.write("UTIL/PERSONS/0002.json",
             R"({"version": 1, "file": "0002",
                 "place": {"name": "Буэнос-Айрес", "country": "Аргентина",
                           "zone": "America/Argentina/Buenos_Aires"},
                 "local": {"date": "1954-11-03", "time": "03:30:00"},
                 "firstUt": "1954-11-03T06:30:00", "recordedUt": "1954-11-03T06:15:00",
                 "rectified": [{"ut": "1954-11-03T06:15:00", "saved": "2026-01-01T10:00:00"}]})");
  inst.write("UTIL/PERSONS/0004.json",
             R"({"version": 1, "file": "0004", "place": {"zone": "America/New_York"},
                 "local": {"date": "1984-02-29", "time": "04:40:00"},
                 "recordedUt": "1984-02-29T09:00:00"})");
  const auto r = inst.run("UTIL/KOLT.EXE", "key Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Местн Время UT √ Место"));
  EXPECT_TRUE(inst.logged("0001   Анна Соколова    Ж 13.05.1978 02:52 23:52:00   Москва, Россия"));
  EXPECT_TRUE(inst.logged("03:15 06:15:00 √ Буэнос-Айрес"));
  EXPECT_TRUE(inst.logged("??:?? 09:40:00"));
}

TEST(Kolt, AnEmptyArchiveSaysSoAndEnterChoosesNothing) {
  DemoInstallation inst;
  std::filesystem::remove_all(inst.util() / "ARCHIVES");
  std::filesystem::create_directory(inst.util() / "ARCHIVES");
  const auto r = inst.run("UTIL/KOLT.EXE", "key Enter\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Архив пуст"));
  EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n");
}

// In the rectification chain KOLB offers the archive as well as a new person.
TEST(Kolb, InTheChainOffersTheArchiveBesideANewPerson) {
  struct Case {
    std::string script, buf;
    bool formShown;
  } cases[] = {
      {"key Down\nkey Enter\n", "P\r\n0002\r\n", false},
      {"click 100 106\n", "P\r\n0003\r\n", false},  // the third row
      {"key Esc\n", "E\r\n", false},
      {"key Ins\n" + typeForm("29", "23"), "P\r\n0006\r\n", true},
      {"click 250 420\nkey Esc\n", "E\r\n", true},  // the button for a new person
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    DemoInstallation inst;
    inst.write("UTIL/BUF", "G\r\n");
    const auto r = inst.run("UTIL/KOLB.EXE", c.script);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(inst.read("UTIL/BUF"), c.buf);
    EXPECT_TRUE(
        inst.logged("0005   Олег Лебедев     М 01.01.2001 06:07 00:07:00   Новосибирск, Россия"));
    EXPECT_EQ(inst.logged("Новая персона"), true);
    EXPECT_EQ(inst.logged("Записать (F2)"), c.formShown);
  }
  // Outside the chain, or with an empty archive, the form comes at once.
  DemoInstallation inst;
  inst.run("UTIL/KOLB.EXE", "key Esc\n");
  EXPECT_FALSE(inst.logged("Олег Лебедев"));
  EXPECT_TRUE(inst.logged("Записать (F2)"));
  std::filesystem::remove_all(inst.util() / "ARCHIVES");
  std::filesystem::create_directory(inst.util() / "ARCHIVES");
  inst.write("UTIL/BUF", "G\r\n");
  inst.run("UTIL/KOLB.EXE", "key Esc\n");
  EXPECT_TRUE(inst.logged("Записать (F2)"));
}

TEST(Kolv, ShowsTheTimeBeforeTheRectificationAndTheSavedOneAndLeavesOnAKey) {
  const std::string side =
      R"({"version": 1, "file": "0001", "firstUt": "1978-05-12T23:07:00",
          "recordedUt": "1978-05-12T23:52:00",
          "rectified": [{"ut": "1978-05-12T23:37:00", "saved": "2024-01-02T10:00:00"},
                        {"ut": "1978-05-12T23:52:00", "saved": "2024-01-03T11:00:00"}]})";
  struct Case {
    const char* script;
    bool sideFile;
    const char* buf;
  } cases[] = {
      {"key Enter\n", true, "P\r\n0001\r\n"},  // on to the portrait
      {"key Esc\n", true, "E\r\n"},
      {"click 470 420\n", false, "E\r\n"},  // the Esc button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    DemoInstallation inst;
    inst.write("UTIL/BUF", "Q\r\n0001\r\n");
    if (c.sideFile)
      inst.write("UTIL/PERSONS/0001.json", side);
    else
      std::filesystem::remove(inst.util() / "PERSONS" / "0001.json");  // the demo's own
    const auto r = inst.run("UTIL/KOLV.EXE", c.script);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(inst.read("UTIL/BUF"), c.buf);
    EXPECT_TRUE(inst.logged("Персона: Анна Соколова   (0001)"));
    EXPECT_TRUE(inst.logged("23:52:00  12.05.1978"));            // saved
    EXPECT_EQ(inst.logged("23:37:00  12.05.1978"), c.sideFile);  // the time it replaced
    EXPECT_EQ(inst.logged("23:07:00  12.05.1978"), c.sideFile);  // as first entered
    EXPECT_EQ(inst.logged("Прежнее время не записано: нет файла UTIL\\PERSONS\\0001.json"),
              !c.sideFile);
  }
  {
    // With the person's clock in the side file: local first, UT under it.
    DemoInstallation inst;
    inst.write("UTIL/BUF", "Q\r\n0001\r\n");
    std::string withClock = inst.read("UTIL/PERSONS/0001.json");
    withClock.insert(
        withClock.rfind('}'),
        R"(, "rectified": [{"ut": "1978-05-12T23:37:00", "saved": "2024-01-02T10:00:00"},
                     {"ut": "1978-05-12T23:52:00", "saved": "2024-01-03T11:00:00"}])");
    inst.write("UTIL/PERSONS/0001.json", withClock);
    ASSERT_EQ(inst.run("UTIL/KOLV.EXE", "key Esc\n").exitCode, 0);
    EXPECT_TRUE(inst.logged("02:52:00  13.05.1978 местное"));  // saved
    EXPECT_TRUE(inst.logged("23:52:00  12.05.1978 UT"));
    EXPECT_TRUE(inst.logged("02:37:00  13.05.1978 местное"));  // the time it replaced
  }
  DemoInstallation inst;
  inst.write("UTIL/BUF", "Q\r\n");
  EXPECT_EQ(inst.run("UTIL/KOLV.EXE", "key x\n").exitCode, 0);
  EXPECT_TRUE(inst.logged("Персона не выбрана: в UTIL\\BUF нет имени файла"));
  EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n");
}

// Every demo person (names of every length, with and without the person's clock in the side
// file): the report WEMS writes is MERAN's, byte for byte.
TEST(Wems, WritesMeransPortraitLinesForEveryDemoPerson) {
  namespace fs = std::filesystem;
  for (const char* file : {"0001", "0002", "0003", "0004", "0005"}) {
    DemoInstallation inst;
    inst.write("UTIL/BUF", std::string("E\r\n") + file + "\r\n");
    ASSERT_EQ(inst.run("UTIL/MERAN.EXE", "key a\nkey x\nkey Esc\n").exitCode, 0) << file;
    fs::path report;
    for (const auto& e : fs::recursive_directory_iterator(inst.root() / "PORTRAIT"))
      if (e.is_regular_file() && e.path().extension().empty()) report = e.path();
    ASSERT_FALSE(report.empty()) << file;
    const std::string relative = fs::relative(report, inst.root()).string();
    const std::string meran = inst.read(relative);
    fs::remove(report);
    inst.write("UTIL/BUF", std::string("P\r\n") + file + "\r\n");
    ASSERT_EQ(inst.run("UTIL/WEMS.EXE", "key F2\nkey Esc\n").exitCode, 0) << file;
    EXPECT_EQ(inst.read(relative), meran) << file;
  }
}

// WEMS shows and writes the very report MERAN writes for the same person and time.
TEST(Wems, ShowsThePortraitScrollsAndWritesTheReportAsMeranDoes) {
  DemoInstallation inst;
  const std::string report = "PORTRAIT/ELENAMOR.003/14-05-30";
  inst.write("UTIL/BUF", "E\r\n0003\r\n");
  ASSERT_EQ(inst.run("UTIL/MERAN.EXE", "key a\nkey x\nkey Esc\n").exitCode, 0);
  const std::string meran = inst.read(report);
  ASSERT_FALSE(meran.empty());
  std::filesystem::remove(inst.root() / report);

  inst.write("UTIL/BUF", "P\r\n0003\r\n");
  const auto r = inst.run("UTIL/WEMS.EXE", "shot top\nkey PgDn\nshot down\nkey F2\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(inst.read(report), meran);
  EXPECT_TRUE(inst.logged("Портрет: Елена Морозова"));
  EXPECT_TRUE(inst.logged("Записан: PORTRAIT\\ELENAMOR.003\\14-05-30"));
  EXPECT_FALSE(inst.shot("top") == inst.shot("down"));
  EXPECT_TRUE(inst.logged("Строки 1-40 из "));
  EXPECT_TRUE(inst.logged("Строки 41-80 из "));
  // The cusps' table stands whole on the first page: its heading and four rows in lines 1-40.
  const std::vector<std::string> shown = lines(meran);
  const auto cusps = std::find_if(shown.begin(), shown.end(), [](const std::string& l) {
    return zodrin::cp866ToUtf8(l).starts_with("Куспиды домов");
  });
  ASSERT_NE(cusps, shown.end());
  EXPECT_LE(cusps - shown.begin() + 5, 40);
  EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n");

  inst.write("UTIL/BUF", "P\r\n0009\r\n");
  EXPECT_EQ(inst.run("UTIL/WEMS.EXE", "key x\n").exitCode, 0);
  EXPECT_TRUE(inst.logged("НЕ ПРОЧИТАН: UTIL\\ARCHIVES\\0009"));
  EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n");
}

TEST(Kolt, AMissingArchiveFolderIsSaidAsSuchAndFilesThatAreNotRecordsAreNotListed) {
  {
    DemoInstallation inst;
    std::filesystem::remove_all(inst.util() / "ARCHIVES");
    const auto r = inst.run("UTIL/KOLT.EXE", "key Esc\n");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(inst.logged("Нет папки архива: UTIL/ARCHIVES"));
    EXPECT_FALSE(inst.logged("Архив пуст"));
  }
  DemoInstallation inst;
  const auto archives = inst.util() / "ARCHIVES";
  std::filesystem::remove_all(archives);
  std::filesystem::create_directory(archives);
  std::filesystem::copy_file(inst.root() / "UTIL/BUF", archives / "BUF");  // two lines
  {
    std::ofstream(archives / "BIN", std::ios::binary) << std::string(
        "\x7F"
        "ELF\x02\x01",
        6);
  }
  const auto r = inst.run("UTIL/KOLT.EXE", "key Enter\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Архив пуст"));
  EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n");
}

// A press that is never released while a key waits to be read: the script cannot go on, so
// the program ends with its message and code 3 instead of waiting for ever.
TEST(Kolt, APressThatNoLineReleasesEndsTheScriptWithCodeThree) {
  DemoInstallation inst;
  const auto r = inst.run("UTIL/KOLT.EXE", "press 10 300\nkey Enter\n");
  EXPECT_EQ(r.exitCode, 3) << r.errors;
  EXPECT_NE(r.errors.find("script used up while waiting for input"), std::string::npos) << r.errors;
}

TEST(AbsentModule, SaysItIsNotInstalledUnderEachNameAndWritesE) {
  // Every module of the menu is installed: the program stands in under a name of its own.
  for (const std::string name : {"QX", "ZZZ"}) {
    DemoInstallation inst;
    std::filesystem::copy_file(ZODRIN_BINARY_DIR "/programs/common/zodrin_absent_module",
                               inst.util() / (name + ".EXE"));
    const auto r = inst.run("UTIL/" + name + ".EXE", "click 10 10\n");
    EXPECT_EQ(r.exitCode, 0) << name << r.errors;
    EXPECT_TRUE(inst.logged("Модуль " + name + " не входит в эту установку.")) << name;
    EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n") << name;
  }
}

}  // namespace
