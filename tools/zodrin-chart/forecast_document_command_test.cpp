// zodrin-chart --pdf with --transits and --synastry run as a program: the client's documents
// of the long-term forecast, of chosen transits and of the compatibility from records of an
// installation (their side files give the name, the place and the clock), and the errors that
// name their file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/documents.h"
#include "tests/support/installation.h"

namespace zodrin {
namespace {

using namespace test;

struct ProgramRun {
  int exitCode;
  std::string out, err;
};

class ForecastDocumentCommand : public ::testing::Test {
 protected:
  Installation install{"chart-forecast-documents", Layout::Demo};
  std::string anna = quoted(install / "UTIL/ARCHIVES/0001");
  std::string boris = quoted(install / "UTIL/ARCHIVES/0002");

  // Runs the program with arguments the test builds from its own paths.
  ProgramRun program(const std::string& arguments) {
    const fs::path out = install.work() / "stdout.txt", err = install.work() / "stderr.txt";
    const std::string command = std::string("'") + ZODRIN_CHART_PROGRAM + "' " + arguments + " >" +
                                quoted(out) + " 2>" + quoted(err);
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readWhole(out), readWhole(err)};
  }
};

const char* const kMonths[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                               "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

TEST_F(ForecastDocumentCommand, TheLongTermForecastWithItsContactsDatesInWords) {
  const std::string span = " --from 2027-01-01 --to 2031-12-31";
  const ProgramRun json = program("--transits " + anna + span);
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const fs::path pdf = install.work() / "forecast.pdf";
  const ProgramRun r = program("--pdf " + quoted(pdf) + " --transits " + anna + span);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const std::string text = pdfFlatText(pdf);
  EXPECT_NE(text.find("Анна Соколова Долгосрочный прогноз"), std::string::npos) << text;
  EXPECT_NE(text.find("с 1 января 2027 г. по 31 декабря 2031 г."), std::string::npos);
  EXPECT_NE(text.find("время местное (Europe/Moscow)"), std::string::npos);  // the side file's
  EXPECT_NE(text.find("График периода"), std::string::npos);
  // A contact's exact date, in UT in the JSON, is in words in the document (on Moscow's
  // clock: one exact before 21:00 UT falls on the same day there).
  int checked = 0;
  const nlohmann::json contacts = nlohmann::json::parse(json.out)["contacts"];
  for (const auto& c : contacts)
    for (const auto& e : c["exact"]) {
      const std::string iso = e;
      if (iso < "2027-01-01" || iso >= "2032" || std::stoi(iso.substr(11, 2)) >= 21) continue;
      const std::string words = std::to_string(std::stoi(iso.substr(8, 2))) + " " +
                                kMonths[std::stoi(iso.substr(5, 2)) - 1] + " " + iso.substr(0, 4) +
                                " г.";
      EXPECT_NE(text.find(words), std::string::npos) << words;
      ++checked;
    }
  EXPECT_GT(checked, 10);
  EXPECT_GT(pdfPages(pdf), 3);
}

// --pdf after the arguments too; --bodies makes it the transits of those bodies alone.
TEST_F(ForecastDocumentCommand, ChosenTransitsAndTheCompatibility) {
  const fs::path transits = install.work() / "transits.pdf", pair = install.work() / "pair.pdf";
  ProgramRun r =
      program("--transits " + anna + " --from 2027-03-01 --to 2027-03-31 --bodies Sun,Mars --pdf " +
              quoted(transits));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string text = pdfFlatText(transits);
  EXPECT_NE(text.find("Анна Соколова Транзиты"), std::string::npos) << text;
  EXPECT_NE(text.find("Аспекты транзитных планет (Солнце, Марс)"), std::string::npos);
  EXPECT_NE(text.find("с 1 марта 2027 г. по 31 марта 2027 г."), std::string::npos);
  EXPECT_EQ(text.find("График периода"), std::string::npos);

  r = program("--pdf " + quoted(pair) + " --synastry " + anna + " " + boris);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  text = pdfFlatText(pair);
  EXPECT_NE(text.find("Анна Соколова и Борис Ветров Совместимость"), std::string::npos) << text;
  EXPECT_NE(text.find("13 мая 1978 г., 02:52:00 по местному времени"), std::string::npos);
  EXPECT_NE(text.find("Планеты в домах партнера"), std::string::npos);
  EXPECT_EQ(text.find("Система домов"), std::string::npos);
  // Another house system: named over the partners' houses.
  r = program("--pdf " + quoted(pair) + " --synastry " + anna + " " + boris +
              " --house-system regiomontanus");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(pdfFlatText(pair).find("Система домов: Региомонтан."), std::string::npos);
}

TEST_F(ForecastDocumentCommand, NamesTheFileAtFault) {
  const fs::path nowhere = install.work() / "no-such-folder/forecast.pdf";
  ProgramRun r = program("--pdf " + quoted(nowhere) + " --transits " + anna);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(nowhere.string() + ": not written"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(nowhere));

  const fs::path pdf = install.work() / "x.pdf";
  const fs::path missing = install / "UTIL/ARCHIVES/0099";
  r = program("--pdf " + quoted(pdf) + " --synastry " + anna + " " + quoted(missing));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(missing.string()), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(pdf));

  r = program("--transits " + anna + " --pdf");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--pdf needs one output file"), std::string::npos) << r.err;
  r = program("--pdf " + quoted(pdf) + " --transits " + anna + " --bodies Sun,Vulcan");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("'Vulcan' is not a body"), std::string::npos) << r.err;

  // A side file that cannot be read is named and the document is made without it.
  install.write("UTIL/PERSONS/0001.json", "{ not json");
  r = program("--pdf " + quoted(pdf) + " --transits " + anna);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("0001.json"), std::string::npos) << r.err;
  EXPECT_NE(pdfFlatText(pdf).find("время всемирное (UT)"), std::string::npos);
}

}  // namespace
}  // namespace zodrin
