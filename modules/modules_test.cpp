// KOLB, KOLT and the absent-module program, run headless on copies of the demo installation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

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

// From the minute on, for a place the atlas has no entry for: the name typed, its list
// closed with Esc, coordinates and zone typed by hand, no offset, the note; Enter saves.
const std::string kFromTheMinuteByHand =
    "type 5\nkey Enter\ntype 0\nkey Enter\n"
    "type Сидней\nkey Esc\nkey Enter\n"
    "type 33\nkey Enter\ntype 52\nkey Enter\ntype ю\nkey Enter\n"
    "type 151\nkey Enter\ntype 12\nkey Enter\ntype в\nkey Enter\n"
    "type Australia/Sydney\nkey Enter\nkey Enter\n"
    "type Бонди\nkey Enter\n";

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

// The town typed in Cyrillic, picked from the atlas list, the local time typed.
const std::string kMoscowBirth =
    "type Анна Соколова\nkey Enter\ntype ж\nkey Enter\n"
    "type 12\nkey Enter\ntype 5\nkey Enter\ntype 1978\nkey Enter\nkey Enter\n"
    "type 2\nkey Enter\ntype 52\nkey Enter\nkey Enter\n"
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
      "type 1\nkey Enter\ntype 30\nkey Enter\nkey Enter\n"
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
  DemoInstallation inst;  // Esc goes back to the form; nothing is saved
  const auto r = inst.run("UTIL/KOLB.EXE", nyBirth + "key Esc\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_FALSE(std::filesystem::exists(inst.util() / "ARCHIVES" / "0006"));
  EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n");
}

TEST(Kolb, AnOutOfRangeFieldIsRefusedWithAMessageAndNothingIsSaved) {
  DemoInstallation inst;
  // The day is checked again once month and year are known: Enter on the year goes back to
  // it with the message. F2 saves only a valid form; Esc then leaves without a record.
  const auto r = inst.run("UTIL/KOLB.EXE", upToTheHour("30", "4") + "shot day\nkey F2\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("День: в этом месяце 29 дней"));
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
      {"click 100 88\n", "P\r\n0002\r\n"},  // the second row
      {"key т\n", "N\r\n"},
      {"key Esc\n", "E\r\n"},
  };
  for (const Case& c : cases) {
    DemoInstallation inst;
    const auto r = inst.run("UTIL/KOLT.EXE", c.script);
    EXPECT_EQ(r.exitCode, 0) << c.script << r.errors;
    EXPECT_EQ(inst.read("UTIL/BUF"), c.buf) << c.script;
    EXPECT_TRUE(inst.logged("0005  Олег Лебедев      01.01.2001  00:07:00"));
  }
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
  for (const std::string name : {"KOLV", "WEMS", "QF", "QJ", "QZ", "YUH"}) {
    DemoInstallation inst;
    const auto r = inst.run("UTIL/" + name + ".EXE", "click 10 10\n");
    EXPECT_EQ(r.exitCode, 0) << name << r.errors;
    EXPECT_TRUE(inst.logged("Модуль " + name + " не входит в эту установку.")) << name;
    EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n") << name;
  }
}

}  // namespace
