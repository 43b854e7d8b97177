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
      {"click 100 88\n", "P\r\n0002\r\n"},             // the second row
      {"key т\nkey n\nkey Enter\n", "P\r\n0001\r\n"},  // no new person here: N is no key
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

// In the rectification chain KOLB offers the archive as well as a new person.
TEST(Kolb, InTheChainOffersTheArchiveBesideANewPerson) {
  struct Case {
    std::string script, buf;
    bool formShown;
  } cases[] = {
      {"key Down\nkey Enter\n", "P\r\n0002\r\n", false},
      {"click 100 106\n", "P\r\n0003\r\n", false},  // the third row
      {"key Esc\n", "E\r\n", false},
      {"key n\n" + typeForm("29", "23"), "P\r\n0006\r\n", true},
      {"click 200 420\nkey Esc\n", "E\r\n", true},  // the button for a new person
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    DemoInstallation inst;
    inst.write("UTIL/BUF", "G\r\n");
    const auto r = inst.run("UTIL/KOLB.EXE", c.script);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(inst.read("UTIL/BUF"), c.buf);
    EXPECT_TRUE(inst.logged("0005  Олег Лебедев      01.01.2001  00:07:00"));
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
    if (c.sideFile) inst.write("UTIL/PERSONS/0001.json", side);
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
  DemoInstallation inst;
  inst.write("UTIL/BUF", "Q\r\n");
  EXPECT_EQ(inst.run("UTIL/KOLV.EXE", "key x\n").exitCode, 0);
  EXPECT_TRUE(inst.logged("Персона не выбрана: в UTIL\\BUF нет имени файла"));
  EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n");
}

// WEMS shows and writes the very report MERAN writes for the same person and time.
TEST(Wems, ShowsThePortraitScrollsAndWritesTheReportAsMeranDoes) {
  DemoInstallation inst;
  const std::string report = "PORTRAIT/ELENAMOR.003/14-05-30";
  inst.write("UTIL/BUF", "E\r\n0003\r\n");
  ASSERT_EQ(inst.run("UTIL/MERAN.EXE", "key a\nkey Esc\n").exitCode, 0);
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
  EXPECT_TRUE(inst.logged("Строки 1-36 из "));
  EXPECT_TRUE(inst.logged("Строки 37-72 из "));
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
  for (const std::string name : {"QF", "QJ", "QZ", "YUH"}) {
    DemoInstallation inst;
    const auto r = inst.run("UTIL/" + name + ".EXE", "click 10 10\n");
    EXPECT_EQ(r.exitCode, 0) << name << r.errors;
    EXPECT_TRUE(inst.logged("Модуль " + name + " не входит в эту установку.")) << name;
    EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n") << name;
  }
}

}  // namespace
