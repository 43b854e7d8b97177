// zodrin-chart's document commands run as a program: the three documents from a record of an
// installation (with its side file) or from a record elsewhere, and the errors that name
// their file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/documents.h"
#include "tests/support/installation.h"

namespace zodrin {
namespace {

using namespace test;

struct ProgramRun {
  int exitCode;
  std::string err;
};

class DocumentCommand : public ::testing::Test {
 protected:
  Installation install{"chart-documents", Layout::Demo};
  fs::path record = install / "UTIL/ARCHIVES/0001";

  // Runs the program with arguments the test builds from its own paths.
  ProgramRun program(const std::string& arguments) {
    const fs::path err = install.work() / "stderr.txt";
    const std::string command =
        std::string("'") + ZODRIN_CHART_PROGRAM + "' " + arguments + " 2>" + quoted(err);
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readWhole(err)};
  }
};

TEST_F(DocumentCommand, WritesTheClientsPdfTheWheelAndTheSheetFromARecord) {
  const fs::path pdf = install.work() / "portrait.pdf", svg = install.work() / "wheel.svg",
                 sheet = install.work() / "sheet.pdf";
  EXPECT_EQ(program("--pdf " + quoted(pdf) + " " + quoted(record)).exitCode, 0);
  EXPECT_EQ(program("--svg " + quoted(svg) + " " + quoted(record)).exitCode, 0);
  EXPECT_EQ(program("--sheet " + quoted(sheet) + " " + quoted(record)).exitCode, 0);
  EXPECT_NE(pdfFlatText(pdf).find("Анна Соколова"), std::string::npos);
  EXPECT_GE(pdfPages(pdf), 3);
  EXPECT_EQ(pdfPages(sheet), 1);
  std::string error;
  EXPECT_EQ(svgCounts(svg, {".//g[@class='body']"}, &error), std::vector<int>{12}) << error;
}

// The side file beside the record gives the place and the events; a record outside an
// installation is drawn with the DejaVu symbols for glyphs.
TEST_F(DocumentCommand, TakesTheSideFileAndWorksOutsideAnInstallation) {
  install.write("UTIL/PERSONS/0001.json", R"({"version": 1, "file": "0001",
    "place": {"name": "Казань", "country": "Россия", "zone": "Europe/Moscow"},
    "events": [{"date": "2001-06", "kind": "marriage", "note": "в Казани"}]})");
  const fs::path pdf = install.work() / "portrait.pdf";
  ASSERT_EQ(program("--pdf " + quoted(pdf) + " " + quoted(record)).exitCode, 0);
  const std::string text = pdfFlatText(pdf);
  EXPECT_NE(text.find("Казань, Россия"), std::string::npos) << text;
  // The zone gives both times on the local clock, though no local entry was typed.
  EXPECT_NE(text.find("13 мая 1978 г., 02:52:00 по местному времени (MSK, UT+03:00); 12 мая "
                      "1978 г., 23:52:00 UT"),
            std::string::npos);
  EXPECT_EQ(text.find("Уточненное время"), std::string::npos) << "no rectified time was saved";
  EXPECT_EQ(text.find("Время указано всемирное"), std::string::npos);
  EXPECT_NE(text.find("События жизни"), std::string::npos);
  EXPECT_NE(text.find("июнь 2001 брак — в Казани"), std::string::npos) << text;

  const fs::path alone = install.work() / "alone/0001";
  writeWhole(alone, readWhole(record));
  EXPECT_EQ(program("--svg " + quoted(install.work() / "alone.svg") + " " + quoted(alone)).exitCode,
            0);
  EXPECT_NE(readWhole(install.work() / "alone.svg").find("☉"), std::string::npos);
}

// --house-system draws the wheel's cusps and lists them in that system, named in each
// document; beyond the polar circle Koch falls back to Porphyry and the document says so.
TEST_F(DocumentCommand, TheHouseSystemChosenDrawsItsCuspsAndIsNamed) {
  const fs::path placidus = install.work() / "placidus.svg", koch = install.work() / "koch.svg";
  ASSERT_EQ(program("--svg " + quoted(placidus) + " " + quoted(record)).exitCode, 0);
  ASSERT_EQ(
      program("--svg " + quoted(koch) + " " + quoted(record) + " --house-system koch").exitCode, 0);
  EXPECT_EQ(readWhole(placidus).find("дома:"), std::string::npos);
  EXPECT_NE(readWhole(koch).find("дома: Кох"), std::string::npos);
  std::string error;
  const std::vector<std::string> cusps = {".//g[@id='cusps']//*"};
  EXPECT_EQ(svgCounts(placidus, cusps, &error), svgCounts(koch, cusps, &error)) << error;
  EXPECT_NE(readWhole(placidus), readWhole(koch));

  const fs::path pdf = install.work() / "whole.pdf", sheet = install.work() / "sheet.pdf";
  ASSERT_EQ(
      program("--pdf " + quoted(pdf) + " --house-system whole-sign " + quoted(record)).exitCode, 0);
  EXPECT_NE(pdfFlatText(pdf).find("Дома гороскопа (система Целые знаки)"), std::string::npos);
  ASSERT_EQ(
      program("--sheet " + quoted(sheet) + " " + quoted(record) + " --house-system equal").exitCode,
      0);
  EXPECT_NE(pdfFlatText(sheet).find("Дома: Равнодомная"), std::string::npos);

  const fs::path polar = install.work() / "polar/0001", polarPdf = install.work() / "polar.pdf";
  writeWhole(polar,
             crlf(recordLines({"Ольга Полярная", "Ж", 20, 12, 1980, 8, 0, 0, 69, 20, 88, 12})));
  ASSERT_EQ(
      program("--pdf " + quoted(polarPdf) + " " + quoted(polar) + " --house-system koch").exitCode,
      0);
  const std::string text = pdfFlatText(polarPdf);
  EXPECT_NE(text.find("Дома гороскопа (система Порфирий)"), std::string::npos) << text;
  EXPECT_NE(text.find("За полярным кругом у системы Кох нет куспидов"), std::string::npos);

  const ProgramRun unknown =
      program("--pdf " + quoted(pdf) + " " + quoted(record) + " --house-system vedic");
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("unknown system 'vedic'"), std::string::npos) << unknown.err;
}

TEST_F(DocumentCommand, NamesTheFileAtFault) {
  const ProgramRun missing = program("--pdf " + quoted(install.work() / "x.pdf") + " " +
                                     quoted(install / "UTIL/ARCHIVES/0099"));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("0099: file not found"), std::string::npos) << missing.err;
  const ProgramRun nowhere =
      program("--sheet " + quoted(install.work() / "no/such/folder.pdf") + " " + quoted(record));
  EXPECT_EQ(nowhere.exitCode, 1);
  EXPECT_NE(nowhere.err.find("folder.pdf: not written (path not found)"), std::string::npos)
      << nowhere.err;
  EXPECT_EQ(program("--pdf " + quoted(install.work() / "x.pdf")).exitCode, 2);
  // A device is written into as a shell writes, never replaced by the document.
  const fs::path null = install.work() / "null", full = install.work() / "full";
  fs::create_symlink("/dev/null", null);
  fs::create_symlink("/dev/full", full);
  EXPECT_EQ(program("--svg " + quoted(null) + " " + quoted(record)).exitCode, 0);
  const ProgramRun diskFull = program("--pdf " + quoted(full) + " " + quoted(record));
  EXPECT_EQ(diskFull.exitCode, 1);
  EXPECT_NE(diskFull.err.find("full: not written (disk full)"), std::string::npos) << diskFull.err;
  EXPECT_TRUE(fs::is_symlink(null) && fs::is_symlink(full));
  install.write("UTIL/PERSONS/0001.json", "not a side file");
  const ProgramRun unreadable =
      program("--pdf " + quoted(install.work() / "x.pdf") + " " + quoted(record));
  EXPECT_EQ(unreadable.exitCode, 0);
  EXPECT_NE(unreadable.err.find("0001.json"), std::string::npos) << unreadable.err;
}

}  // namespace
}  // namespace zodrin
