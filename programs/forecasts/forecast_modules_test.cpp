// QF, QJ, QZ and YUH run headless on copies of the demo installation: each chooses a person
// from the archive list (UTIL\BUF's preselected), moves its span, answers its four keys and
// the mouse, and leaves with Esc writing "E"; each writes its report and the client's
// document beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/text/cp866.h"
#include "tests/support/documents.h"
#include "tests/support/e2e_support.h"

namespace {

using zodrin::test::DemoInstallation;
using zodrin::test::lines;
using zodrin::test::pdfFlatText;
using zodrin::test::pdfPages;

// "02.01.2027" of a report in words as the client's document writes it: "2 января 2027 г.".
std::string inWords(const std::string& ddmmyyyy) {
  static const char* const kMonths[] = {"января",   "февраля", "марта",  "апреля",
                                        "мая",      "июня",    "июля",   "августа",
                                        "сентября", "октября", "ноября", "декабря"};
  return std::to_string(std::stoi(ddmmyyyy.substr(0, 2))) + " " +
         kMonths[std::stoi(ddmmyyyy.substr(3, 2)) - 1] + " " + ddmmyyyy.substr(6, 4) + " г.";
}

// The first contact of a report: the date (or the time, for the day's) its line starts with.
std::string firstContactWhen(const std::vector<std::string>& text) {
  for (const std::string& line : text) {
    if (line.size() >= 10 && line[2] == '.' && line[5] == '.') return line.substr(0, 10);
    if (line.size() >= 5 && line[2] == ':' && line[0] != ' ') return line.substr(0, 5);
  }
  return {};
}

// The modules' today, so that the spans the tests see are fixed.
class ForecastModules : public ::testing::Test {
 protected:
  void SetUp() override { setenv("ZODRIN_TODAY", "2027-01-01", 1); }
  void TearDown() override { unsetenv("ZODRIN_TODAY"); }
};

TEST_F(ForecastModules, LongTermChoosesThePersonMovesTheSpanAndLeavesWithE) {
  DemoInstallation inst;
  inst.write("UTIL/BUF", "E\r\n0002\r\n");
  const auto r = inst.run("UTIL/QF.EXE",
                          "shot choose\nkey Enter\nshot list\nkey Right\nshot later\n"
                          "key Left\nkey Left\nshot earlier\nkey u\nshot chart\nkey Esc\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n");
  EXPECT_TRUE(inst.logged("Борис Ветров (0002)"));  // the person UTIL\BUF named
  EXPECT_TRUE(inst.logged("Период: 01.01.2027 - 01.01.2032"));
  EXPECT_TRUE(inst.logged("Период: 01.01.2028 - 01.01.2033"));
  EXPECT_TRUE(inst.logged("Период: 01.01.2026 - 01.01.2031"));
  EXPECT_FALSE(inst.shot("list") == inst.shot("later"));
  EXPECT_FALSE(inst.shot("list") == inst.shot("chart"));
}

// Ф writes the report and the client's document beside it: the person, the period and the
// contacts with their dates in words (times for the day's), on as many pages as they take.
TEST_F(ForecastModules, EachForecastWritesItsReportAndTheClientsDocumentBesideIt) {
  struct Case {
    const char* program;
    const char* name;
    const char* period;
    int pages;
  };
  for (const Case& c :
       {Case{"UTIL/QF.EXE", "QF20270101", "с 1 января 2027 г. по 31 декабря 2031 г.", 3},
        Case{"UTIL/QJ.EXE", "QJ202701", "с 1 января 2027 г. по 31 января 2027 г.", 2},
        Case{"UTIL/QZ.EXE", "QZ20270101", "День 1 января 2027 г.", 1}}) {
    SCOPED_TRACE(c.program);
    DemoInstallation inst;
    inst.write("UTIL/BUF", "E\r\n0001\r\n");
    const auto r = inst.run(c.program, "key Enter\nkey ф\nshot written\nkey Enter\nkey Esc\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(inst.logged("ЗАПИСАНО В ПАПКУ PORTRAIT\\ANNASOKO.001"));
    EXPECT_TRUE(inst.logged(std::string(c.name) + ".pdf"));
    const std::vector<std::string> report =
        lines(inst.read(std::string("PORTRAIT/ANNASOKO.001/") + c.name));
    ASSERT_GT(report.size(), 8u);
    EXPECT_EQ(zodrin::cp866ToUtf8(report[3]).find("  Анна Соколова (0001)"), 0u);
    const std::string when = firstContactWhen(report);
    ASSERT_FALSE(when.empty());
    const auto pdf = inst.root() / "PORTRAIT/ANNASOKO.001" / (std::string(c.name) + ".pdf");
    const std::string text = pdfFlatText(pdf);
    EXPECT_NE(text.find("Анна Соколова"), std::string::npos);
    EXPECT_NE(text.find("12 мая 1978 г., 23:52:00 UT"), std::string::npos);
    EXPECT_NE(text.find(c.period), std::string::npos) << text;
    EXPECT_NE(text.find(when.size() == 10 ? inWords(when) : when + " ("), std::string::npos)
        << when;
    EXPECT_GE(pdfPages(pdf), c.pages);
  }
}

TEST_F(ForecastModules, ADocumentThatCannotBeWrittenIsNamed) {
  DemoInstallation inst;
  inst.write("UTIL/BUF", "E\r\n0001\r\n");
  std::filesystem::create_directories(inst.root() / "PORTRAIT/ANNASOKO.001/QJ202701.pdf");
  const auto r = inst.run("UTIL/QJ.EXE", "key Enter\nkey ф\nkey Esc\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("НЕ ЗАПИСАН: PORTRAIT\\ANNASOKO.001\\QJ202701.pdf"));
  EXPECT_FALSE(inst.logged("ЗАПИСАНО В ПАПКУ"));
}

TEST_F(ForecastModules, EveryCommandAnswersItsFourKeysAndItsButton) {
  // The chart view by U, u, Г, г and a click on its button: the same screen each time.
  std::vector<zodrin::test::Shot> shots;
  for (const char* keys : {"key U", "key u", "key Г", "key г", "click 400 420"}) {
    DemoInstallation inst;
    inst.write("UTIL/BUF", "E\r\n0001\r\n");
    const auto r =
        inst.run("UTIL/QF.EXE", std::string("key Enter\n") + keys + "\nshot chart\nkey Esc\n");
    ASSERT_EQ(r.exitCode, 0) << keys << r.errors;
    shots.push_back(inst.shot("chart"));
  }
  for (std::size_t k = 1; k < shots.size(); ++k) EXPECT_TRUE(shots[k] == shots[0]) << k;
}

TEST_F(ForecastModules, EscInTheArchiveListLeavesAtOnce) {
  for (const char* program : {"UTIL/QF.EXE", "UTIL/QJ.EXE", "UTIL/QZ.EXE", "UTIL/YUH.EXE"}) {
    DemoInstallation inst;
    const auto r = inst.run(program, "key Esc\n");
    EXPECT_EQ(r.exitCode, 0) << program << r.errors;
    EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n") << program;
  }
}

TEST_F(ForecastModules, DatesBeyondTheEngineAreSaidAndNothingEnds) {
  // A birth the engine cannot compute stays in the list with a message naming it.
  DemoInstallation inst;
  const std::string record = inst.read("UTIL/ARCHIVES/0005");
  std::string far = record;
  far.replace(far.find("2001"), 4, "5000");
  inst.write("UTIL/ARCHIVES/0006", far);
  inst.write("UTIL/BUF", "E\r\n0006\r\n");
  auto r = inst.run("UTIL/QF.EXE", "key Enter\nkey Esc\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Даты вне пределов эфемериды: UTIL\\ARCHIVES\\0006"));
  EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n");
  // A span beyond them: the screen says so and goes on.
  setenv("ZODRIN_TODAY", "4500-01-01", 1);
  for (const char* program : {"UTIL/QF.EXE", "UTIL/QJ.EXE", "UTIL/QZ.EXE"}) {
    inst.write("UTIL/BUF", "E\r\n0001\r\n");
    r = inst.run(program, "key Enter\nkey Right\nkey ф\nkey Esc\n");
    ASSERT_EQ(r.exitCode, 0) << program << r.errors;
    EXPECT_TRUE(inst.logged("Даты вне пределов эфемериды")) << program;
    EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n") << program;
  }
  // Ф writes no report of contacts that could not be computed.
  EXPECT_FALSE(std::filesystem::exists(inst.root() / "PORTRAIT/ANNASOKO.001"));
}

TEST_F(ForecastModules, TheLauncherStartsTheForecastsAndCompatibility) {
  for (const char* keys :
       {"key g\nkey u\n[QF]", "key g\nkey м\n[QJ]", "key g\nkey L\n[QZ]", "key с\n[YUH]"}) {
    DemoInstallation inst;
    const auto r = inst.run("launcher", std::string("[LAUNCHER]\n") + keys +
                                            "\nkey Enter\nkey Enter\nshot module\nkey Esc\n");
    ASSERT_EQ(r.exitCode, 0) << keys << r.errors;
    EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n") << keys;
    EXPECT_TRUE(inst.logged("Анна Соколова (0001)")) << keys;
  }
}

TEST_F(ForecastModules, MonthMovesByMonthsAndDaysAndAClickChoosesADay) {
  DemoInstallation inst;
  const auto r = inst.run("UTIL/QJ.EXE",
                          "key Down\nkey Enter\nshot month\nkey PgDn\nshot next\n"
                          "key Right\nkey Down\nclick 100 150\nshot clicked\nkey Esc\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n");
  EXPECT_TRUE(inst.logged("Январь 2027, время"));
  EXPECT_TRUE(inst.logged("Февраль 2027"));
  EXPECT_TRUE(inst.logged("01.02.2027: тон"));
  EXPECT_TRUE(inst.logged("09.02.2027: тон"));  // → and ↓: the 9th
  // The third week's Wednesday of February 2027 (the 1st is a Monday): the 17th.
  EXPECT_TRUE(inst.logged("17.02.2027: тон"));
}

TEST_F(ForecastModules, DayKeepsTheLocalClockOfTheSideFile) {
  DemoInstallation inst;
  inst.write("UTIL/BUF", "E\r\n0001\r\n");
  std::filesystem::create_directories(inst.util() / "PERSONS");
  inst.write("UTIL/PERSONS/0001.json",
             R"({"version": 1, "file": "0001", "place": {"name": "Москва", "latitude": 55.75,)"
             R"( "longitude": 37.6167, "zone": "Europe/Moscow"}})");
  const auto r = inst.run("UTIL/QZ.EXE",
                          "key Enter\nshot day\nkey Right\nshot next\nkey Down\nclick 300 80\n"
                          "key Esc\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n");
  EXPECT_TRUE(inst.logged("01.01.2027, время местное (Europe/Moscow)"));
  EXPECT_TRUE(inst.logged("02.01.2027, время местное (Europe/Moscow)"));
  EXPECT_TRUE(inst.logged("Восходит"));
  EXPECT_TRUE(inst.logged("Кульминирует"));
  EXPECT_FALSE(inst.shot("day") == inst.shot("next"));
}

// A client born in Yekaterinburg who lives in Moscow: the month and the day on Moscow's clock.
TEST_F(ForecastModules, TheResidenceSetsTheClockOfTheMonthAndTheDay) {
  DemoInstallation inst;
  inst.write("UTIL/BUF", "E\r\n0001\r\n");
  std::filesystem::create_directories(inst.util() / "PERSONS");
  inst.write("UTIL/PERSONS/0001.json",
             R"({"version": 1, "file": "0001", "place": {"name": "Екатеринбург", "latitude":)"
             R"( 56.85, "longitude": 60.61, "zone": "Asia/Yekaterinburg"}, "residence": {"name":)"
             R"( "Москва", "latitude": 55.75, "longitude": 37.6167, "zone": "Europe/Moscow"}})");
  for (const char* program : {"UTIL/QZ.EXE", "UTIL/QJ.EXE"}) {
    SCOPED_TRACE(program);
    const auto r = inst.run(program, "key Enter\nkey Esc\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(inst.logged("время места жительства (Москва, Europe/Moscow)"));
    EXPECT_FALSE(inst.logged("Asia/Yekaterinburg"));
  }
}

TEST_F(ForecastModules, DayNamesASideFileItCannotUse) {
  DemoInstallation inst;
  inst.write("UTIL/BUF", "E\r\n0001\r\n");
  std::filesystem::create_directories(inst.util() / "PERSONS");
  inst.write("UTIL/PERSONS/0001.json", "{ not json");
  const auto r = inst.run("UTIL/QZ.EXE", "key Enter\nkey Esc\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Не прочитан UTIL\\PERSONS\\0001.json: время всемирное"));
  EXPECT_TRUE(inst.logged("01.01.2027, время всемирное (UT)"));
  EXPECT_EQ(inst.read("UTIL/PERSONS/0001.json"), "{ not json");
}

TEST_F(ForecastModules, CompatibilityShowsEveryViewAndWritesItsReport) {
  DemoInstallation inst;
  inst.write("UTIL/BUF", "E\r\n0001\r\n");
  const auto r = inst.run("UTIL/YUH.EXE",
                          "key Enter\nkey Down\nkey Enter\nshot grid\nkey l\nshot houses\n"
                          "key с\nshot balance\nkey И\nshot summary\nkey ф\nkey Enter\n"
                          "key Esc\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n");
  EXPECT_TRUE(inst.logged("Анна Соколова (0001)  +  Борис Ветров (0002)"));
  EXPECT_TRUE(inst.logged("ЗАПИСАНО В ПАПКУ PORTRAIT\\ANNASOKO.001"));
  EXPECT_TRUE(inst.logged("SYN0002.pdf"));
  // Every row of the grid is named whole: the Midheaven's row too.
  EXPECT_TRUE(inst.logged("Сер. неба"));
  for (const char* a : {"grid", "houses", "balance"})
    for (const char* b : {"houses", "balance", "summary"})
      if (std::string(a) != b) {
        EXPECT_FALSE(inst.shot(a) == inst.shot(b)) << a << " " << b;
      }
  const std::string bytes = inst.read("PORTRAIT/ANNASOKO.001/SYN0002");
  const std::vector<std::string> text = lines(bytes);
  ASSERT_GT(text.size(), 30u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  for (const std::string& line : text) {
    EXPECT_LE(line.size(), 72u) << zodrin::cp866ToUtf8(line);
    EXPECT_TRUE(line.empty() || line.back() != ' ') << zodrin::cp866ToUtf8(line);
  }
  EXPECT_EQ(zodrin::cp866ToUtf8(text[3]).find("  Анна Соколова (0001)"), 0u);
  EXPECT_NE(bytes.find(zodrin::utf8ToCp866("Итог:")), std::string::npos);
  // The client's document beside it: both persons with their birth dates in words.
  const auto pdf = inst.root() / "PORTRAIT/ANNASOKO.001/SYN0002.pdf";
  const std::string pdfText = pdfFlatText(pdf);
  EXPECT_NE(pdfText.find("Анна Соколова и Борис Ветров"), std::string::npos) << pdfText;
  EXPECT_NE(pdfText.find("12 мая 1978 г., 23:52:00 UT"), std::string::npos) << pdfText;
  EXPECT_NE(pdfText.find("Аспекты между картами"), std::string::npos);
}

TEST_F(ForecastModules, CompatibilityWithOneselfPutsAConjunctionOnTheDiagonal) {
  DemoInstallation inst;
  inst.write("UTIL/BUF", "E\r\n0003\r\n");
  // Esc in the partner's list goes back to the first person's list.
  const auto r = inst.run("UTIL/YUH.EXE",
                          "key Enter\nkey Esc\nkey Enter\nkey Enter\nkey a\nkey Enter\nkey Esc\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const std::string report = zodrin::cp866ToUtf8(inst.read("PORTRAIT/ELENAMOR.003/SYN0003"));
  for (const char* body : {"Солнце", "Луна", "Меркурий", "Венера", "Марс", "Юпитер", "Сатурн",
                           "Уран", "Нептун", "Плутон"}) {
    const std::string name =
        std::string(body) + std::string(14 - zodrin::utf8ToCp866(body).size(), ' ');
    EXPECT_NE(report.find("  " + name + "соединение      " + name + "  0°00'"), std::string::npos)
        << body;
  }
}

}  // namespace
