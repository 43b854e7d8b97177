// KOLB, KOLT and the absent-module program, run headless on copies of the demo installation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/e2e_support.h"

namespace {

using zodrin::test::DemoInstallation;
using zodrin::test::lines;

// The fields of the form from the hour on, each followed by Enter.
const std::string kFromTheMinute =
    "type 5\nkey Enter\ntype 0\nkey Enter\n"
    "type 33\nkey Enter\ntype 52\nkey Enter\ntype ю\nkey Enter\n"
    "type 151\nkey Enter\ntype 12\nkey Enter\ntype в\nkey Enter\n"
    "type Сидней\nkey Enter\n";

// Name, sex, day, month 2 and year 2000, each followed by Enter.
std::string upToTheYear(const std::string& day) {
  return "type Вера Тестова\nkey Enter\ntype ж\nkey Enter\ntype " + day +
         "\nkey Enter\n"
         "type 2\nkey Enter\ntype 2000\nkey Enter\n";
}

std::string upToTheHour(const std::string& day, const std::string& hour) {
  return upToTheYear(day) + "type " + hour + "\nkey Enter\n";
}

std::string typeForm(const std::string& day, const std::string& hour) {
  return upToTheHour(day, hour) + kFromTheMinute;
}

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
      (std::vector<std::string>{"29", "2", "2000", "23", "5", "0", "-33", "-52", "151", "12"}));
}

TEST(Kolb, AnOutOfRangeFieldIsRefusedWithAMessageAndNothingIsSaved) {
  DemoInstallation inst;
  // The day is checked again once month and year are known: Enter on the year goes back to
  // it with the message. F2 saves only a valid form; Esc then leaves without a record.
  const auto r = inst.run("UTIL/KOLB.EXE", upToTheHour("30", "4") + "shot day\nkey F2\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("День: в этом месяце 29 дней"));
  EXPECT_FALSE(std::filesystem::exists(inst.util() / "ARCHIVES" / "0006"));
  EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n");
}

TEST(Kolb, AFieldCorrectedAfterItsMessageIsSaved) {
  DemoInstallation inst;
  const auto r = inst.run("UTIL/KOLB.EXE",
                          upToTheYear("30") +  // back at the day
                              "key Backspace\nkey Backspace\ntype 28\nkey Enter\n"
                              "key Enter\nkey Enter\n"  // month, year
                              "type 24\nkey Enter\n"    // refused
                              "key Backspace\nkey Backspace\ntype 4\nkey Enter\n" +
                              kFromTheMinute);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Час (всемирное время): число от 0 до 23"));
  EXPECT_EQ(inst.read("UTIL/BUF"), "P\r\n0006\r\n");
  const auto record = lines(inst.read("UTIL/ARCHIVES/0006"));
  ASSERT_EQ(record.size(), 13u);
  EXPECT_EQ(record[2], "28");
  EXPECT_EQ(record[5], "4");
}

TEST(Kolt, ListsTheArchiveAndHandsOverTheChoice) {
  struct Case {
    std::string script, buf;
  };
  const Case cases[] = {
      {"key Down\nkey Down\nkey Enter\n", "P\r\n0003\r\n"},
      {"key End\nkey Up\nkey Enter\n", "P\r\n0004\r\n"},
      {"click 100 88\n", "P\r\n0002\r\n"},  // the second row
      {"key Ins\n", "N\r\n"},
      {"key Esc\n", "E\r\n"},
  };
  for (const Case& c : cases) {
    DemoInstallation inst;
    const auto r = inst.run("UTIL/KOLT.EXE", c.script);
    EXPECT_EQ(r.exitCode, 0) << c.script << r.errors;
    EXPECT_EQ(inst.read("UTIL/BUF"), c.buf) << c.script;
    EXPECT_TRUE(inst.logged("0005   Олег Лебедев     М   01.01.2001 00:07:00   Новосибирск"));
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
