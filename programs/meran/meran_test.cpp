// MERAN end to end: the real program run headless from scripts on a fixture installation;
// exit codes, UTIL/BUF, the person record, the report file, the text and tone logs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "platform/text/cp866.h"
#include "engine/chart/chart.h"
#include "store/records/records.h"
#include "store/records/side_file.h"
#include "tests/support/documents.h"
#include "tests/support/installation.h"

namespace zodrin {
namespace {

using namespace test;

struct Outcome {
  int exitCode = -1;
  std::string err;
  std::vector<DrawnText> texts;
  std::vector<std::string> tones;  // "sound 250", "nosound"
};

class Meran : public ::testing::Test {
 protected:
  Meran()
      : install_(std::string("meran-") +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    writeWhole(install_ / "UTIL/BUF", "G\r\n0001\r\n");
    writePerson(PersonFields{});
  }

  void writePerson(const PersonFields& p, const std::string& file = "0001") {
    writeWhole(install_ / ("UTIL/ARCHIVES/" + file), crlf(recordLines(p)));
  }

  Outcome run(const std::string& script) {
    writeWhole(install_ / "script.txt", script);
    for (const char* f : {"text.log", "tone.log"}) fs::remove(install_ / f);
    const std::string cmd = "cd '" + install_.root().string() +
                            "' && env -u DISPLAY -u ZODRIN_SCRIPT_STATE ZODRIN_HEADLESS=1 "
                            "ZODRIN_UTIL= ZODRIN_SCRIPT=script.txt ZODRIN_SHOTS=shots "
                            "ZODRIN_TEXTLOG=text.log ZODRIN_TONELOG=tone.log '" MERAN_EXE
                            "' 2>stderr.txt";
    const int status = std::system(cmd.c_str());
    Outcome r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = readWhole(install_ / "stderr.txt");
    r.texts = parseTextLog(readWhole(install_ / "text.log"));
    std::istringstream tones(readWhole(install_ / "tone.log"));
    for (std::string line; std::getline(tones, line);) {
      const size_t t = line.find('\t', line.find('\t') + 1);
      std::string what = line.substr(t + 1);
      for (char& c : what) c = c == '\t' ? ' ' : c;
      r.tones.push_back(what);
    }
    return r;
  }

  std::string file(const std::string& rel) { return readWhole(install_ / rel); }

  // The 25 lines a save must write for this person at this moment.
  static std::vector<std::string> savedLines(PersonFields p) {
    PersonRecord rec = parsePersonRecord(crlf(recordLines(p)));
    ChartRecord c;
    computeChart(rec, c);
    p.name.resize(p.name.size() + (16 - 11), ' ');  // the banner leaves the name padded to 16
    std::vector<std::string> lines = recordLines(p);
    for (int b = 1; b <= 12; ++b) lines.push_back(formatGrade(c.BodyStrength[b]));
    return lines;
  }

  Installation install_;
};

TEST_F(Meran, EscByKeyOrButtonWritesEAndEndsWithCodeZero) {
  for (const char* script : {"key Esc\n", "click 595 447\n"}) {
    writeWhole(install_ / "UTIL/BUF", "G\r\n0001\r\n");
    const Outcome r = run(script);
    EXPECT_EQ(r.exitCode, 0) << script << r.err;
    EXPECT_EQ(file("UTIL/BUF"), "E\r\n") << script;
    EXPECT_EQ(file("UTIL/ARCHIVES/0001"), crlf(recordLines(PersonFields{})));
  }
}

TEST_F(Meran, SaveWritesQAndTheRecordWithTheTwelveGrades) {
  for (const char* script : {"key t\n", "type Е\n", "click 55 387\n"}) {
    writeWhole(install_ / "UTIL/BUF", "G\r\n0001\r\n");
    writePerson(PersonFields{});
    const Outcome r = run(script);
    EXPECT_EQ(r.exitCode, 0) << script << r.err;
    EXPECT_EQ(file("UTIL/BUF"), "Q\r\n0001\r\n") << script;
    const auto lines = splitCrlf(file("UTIL/ARCHIVES/0001"));
    ASSERT_EQ(lines.size(), 25u) << script;
    EXPECT_EQ(lines, savedLines(PersonFields{})) << script;
    for (int i = 13; i < 25; ++i) EXPECT_EQ(lines[i].size(), 17u) << lines[i];
  }
}

// Each save keeps the new time and the one it replaced in the person's side file; one that
// cannot be read is left as it is.
TEST_F(Meran, SavingKeepsTheRectifiedTimeAndTheOneBeforeInTheSideFile) {
  ASSERT_EQ(run("key Right\nkey Enter\nkey t\n").exitCode, 0);
  std::string problem;
  auto side = parseSideFile(file("UTIL/PERSONS/0001.json"), problem);
  ASSERT_TRUE(side) << problem;
  EXPECT_EQ(side->file, "0001");
  EXPECT_EQ(side->firstUt, "1975-06-15T07:05:30");
  ASSERT_EQ(side->rectified.size(), 1u);
  EXPECT_EQ(side->rectified[0].ut, "1975-06-15T07:20:30");
  EXPECT_EQ(side->recordedUt, "1975-06-15T07:20:30");

  // A second rectification adds to it and keeps what another program wrote there.
  side->extra["note"] = "kept";
  writeWhole(install_ / "UTIL/PERSONS/0001.json", formatSideFile(*side));
  writeWhole(install_ / "UTIL/BUF", "G\r\n0001\r\n");
  ASSERT_EQ(run("key Left\nkey Left\nkey Enter\nkey t\n").exitCode, 0);
  side = parseSideFile(file("UTIL/PERSONS/0001.json"), problem);
  ASSERT_TRUE(side) << problem;
  EXPECT_EQ(side->firstUt, "1975-06-15T07:05:30");
  ASSERT_EQ(side->rectified.size(), 2u);
  EXPECT_EQ(side->rectified[1].ut, "1975-06-15T06:50:30");
  EXPECT_EQ(side->extra["note"], "kept");

  writeWhole(install_ / "UTIL/PERSONS/0001.json", "not a side file");
  writeWhole(install_ / "UTIL/BUF", "G\r\n0001\r\n");
  const Outcome r = run("key t\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(file("UTIL/PERSONS/0001.json"), "not a side file");
  EXPECT_NE(r.err.find("0001.json"), std::string::npos) << r.err;
  EXPECT_EQ(file("UTIL/BUF"), "Q\r\n0001\r\n");  // the record is saved all the same
}

TEST_F(Meran, AfterAStepTheSaveKeysAreIgnored) {
  const Outcome r = run("key Right\nkey T\nkey t\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(file("UTIL/BUF"), "E\r\n");
  EXPECT_EQ(file("UTIL/ARCHIVES/0001"), crlf(recordLines(PersonFields{})));
  EXPECT_EQ(textsAt(r.texts, 550, 70).back().text, "07:20:30");
  EXPECT_EQ(r.tones.front(), "sound 250");
}

TEST_F(Meran, EnterBeforeAStepDoesNothing) {
  const Outcome r = run("key Enter\nkey Enter\nkey t\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(countText(r.texts, "ВРЕМЯ РОЖДЕНИЯ:"), 1) << "the screen was not rebuilt";
  EXPECT_EQ(splitCrlf(file("UTIL/ARCHIVES/0001")), savedLines(PersonFields{}));
}

TEST_F(Meran, AcceptedStepsAreSavedWithTheSecondKeptAndTheirGrades) {
  // K is the step back like the Left arrow; three quarter-hours back, one forward.
  const Outcome r = run("key Left\nkey K\nkey Left\nkey Right\nkey Enter\nkey T\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(countText(r.texts, "ВРЕМЯ РОЖДЕНИЯ:"), 2);
  PersonFields accepted;
  accepted.hour = 6;
  accepted.minute = 35;
  EXPECT_EQ(splitCrlf(file("UTIL/ARCHIVES/0001")), savedLines(accepted));
  EXPECT_EQ(file("UTIL/BUF"), "Q\r\n0001\r\n");
  EXPECT_EQ(textsAt(r.texts, 550, 25).back().text, "07:05:30") << "recorded until the save";
  EXPECT_EQ(textsAt(r.texts, 550, 70).back().text, "06:35:30");
}

TEST_F(Meran, AHeldButtonOverAStepZoneStepsOnEveryPass) {
  const Outcome r = run("press 620 110\nwait 2000\nrelease 620 110\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  int steps = 0;
  for (const auto& t : r.tones) steps += t == "sound 250";
  constexpr int kStepsInTheHold = 2000 / 650;  // each step takes 650 ms of the 2 s hold
  EXPECT_GE(steps, kStepsInTheHold);
  const auto shown = textsAt(r.texts, 550, 70);
  ASSERT_EQ(static_cast<int>(shown.size()), steps + 1);
  const int minutes = 7 * 60 + 5 + 15 * steps;
  char want[32];
  std::snprintf(want, sizeof want, "%02d:%02d:30", minutes / 60, minutes % 60);
  EXPECT_EQ(shown.back().text, want);
}

TEST_F(Meran, BeepWaitsThenSoundsSevenHundredHertz) {
  const Outcome r = run("key u\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  ASSERT_GE(r.tones.size(), 2u);
  EXPECT_EQ(r.tones[0], "sound 700");
  EXPECT_EQ(r.tones[1], "nosound");
}

TEST_F(Meran, ReportWritesTheHeaderAndOverwritesOnASecondWrite) {
  const Outcome r = run("key a\nkey x\ntype Ф\nkey x\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string report = file("PORTRAIT/IVANOVIV.001/07-05-30");
  const std::vector<std::string> header = {"", std::string(25, ' ') + "Иванов Иван", "",
                                           "               Предполагаемое время рождения:",
                                           "               07:05:30  15 июня 1975 года.", "", "",
                                           // after the fixed lines: what kind of time it is
                                           "               Время указано всемирное (UT)."};
  const auto lines = splitCrlf(report);
  ASSERT_GE(lines.size(), header.size());
  for (size_t i = 0; i < header.size(); ++i)
    EXPECT_EQ(cp866ToUtf8(lines[i]), header[i]) << "line " << i + 1;
  EXPECT_EQ(report.find(utf8ToCp866("Предполагаемое")), report.rfind(utf8ToCp866("Предполагаемое")))
      << "the second report replaced the first";
  EXPECT_EQ(countText(r.texts, "Ж Д И Т Е ..."), 2);
  EXPECT_EQ(textsAt(r.texts, 50, 360).front().text, "07-05-30");
}

TEST_F(Meran, ReportMakesAMissingPortraitFolderAndNamesAnEmptyConversionXXXXXXX) {
  fs::remove_all(install_ / "PORTRAIT");
  PersonFields p;
  p.name = "-- --";
  writePerson(p);
  const Outcome r = run("type ф\nkey x\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto lines = splitCrlf(file("PORTRAIT/XXXXXXX.001/07-05-30"));
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[1], std::string(28, ' ') + "-- --");
}

TEST_F(Meran, AReportThatCannotBeWrittenSaysWhereAndTheProgramGoesOn) {
  fs::remove_all(install_ / "PORTRAIT");
  writeWhole(install_ / "PORTRAIT", "a file where the folder should be");
  const Outcome r = run("key A\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(countText(r.texts, "НЕ ЗАПИСАН:"), 1);
  EXPECT_EQ(textsAt(r.texts, 10, 336).back().text, "PORTRAIT");
  EXPECT_EQ(file("UTIL/BUF"), "E\r\n");

  fs::remove(install_ / "PORTRAIT");
  fs::create_directories(install_ /
                         "PORTRAIT/IVANOVIV.001/07-05-30");  // a folder in the file's place
  writeWhole(install_ / "UTIL/BUF", "G\r\n0001\r\n");
  const Outcome again = run("key A\nkey Esc\n");
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(countText(again.texts, "НЕ ЗАПИСАН:"), 1);
  EXPECT_EQ(textsAt(again.texts, 10, 368).back().text, "07-05-30");
}

// Beside the CP866 report: the client's PDF, the wheel's SVG and the astrologer's sheet, for
// the accepted time, with the time the record held as the recorded one.
TEST_F(Meran, ReportWritesTheClientsPdfTheWheelAndTheSheetBesideIt) {
  const Outcome r = run("key Right\nkey Enter\nkey a\nkey x\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const fs::path folder = install_ / "PORTRAIT/IVANOVIV.001";
  EXPECT_FALSE(file("PORTRAIT/IVANOVIV.001/07-20-30").empty());
  const std::string text = pdfFlatText(folder / "07-20-30.pdf");
  EXPECT_NE(text.find("Иванов Иван"), std::string::npos) << text;
  EXPECT_NE(text.find("15 июня 1975 г., 07:05:30 UT"), std::string::npos) << text;
  EXPECT_NE(text.find("15 июня 1975 г., 07:20:30 UT"), std::string::npos) << text;
  EXPECT_NE(file("PORTRAIT/IVANOVIV.001/07-20-30.svg").find("class=\"body\""), std::string::npos);
  EXPECT_EQ(pdfPages(folder / "07-20-30.sheet.pdf"), 1);
  EXPECT_EQ(countText(r.texts, "НЕ ЗАПИСАН:"), 0);
}

// With the person's side file the documents give the place and the local clock times.
TEST_F(Meran, TheDocumentsTakeThePlaceAndTheLocalTimesFromTheSideFile) {
  writeWhole(install_ / "UTIL/PERSONS/0001.json", R"({
  "version": 1, "file": "0001", "fullName": "Иван Петрович Иванов", "sex": "m",
  "place": {"name": "Москва", "country": "Россия", "latitude": 55.75, "longitude": 37.62,
            "zone": "Europe/Moscow", "source": "atlas"},
  "local": {"date": "1975-06-15", "time": "10:05:30", "calendar": "gregorian"},
  "offsetSeconds": 10800, "offsetSource": "atlas", "zoneAbbrev": "MSK",
  "firstUt": "1975-06-15T07:05:30", "recordedUt": "1975-06-15T07:05:30"
})");
  const Outcome r = run("key a\nkey x\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string text = pdfFlatText(install_ / "PORTRAIT/IVANOVIV.001/07-05-30.pdf");
  EXPECT_NE(text.find("Иван Петрович Иванов"), std::string::npos) << text;
  EXPECT_NE(text.find("Москва, Россия"), std::string::npos) << text;
  EXPECT_NE(text.find("15 июня 1975 г., 10:05:30 по местному времени (MSK, UT+03:00); 15 июня "
                      "1975 г., 07:05:30 UT"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Время указано всемирное"), std::string::npos);
}

// A document that cannot be written is shown as the report's failures are; the CP866 report
// and the other documents are written all the same.
TEST_F(Meran, ADocumentThatCannotBeWrittenIsShownAndTheReportIsStillWritten) {
  fs::create_directories(install_ / "PORTRAIT/IVANOVIV.001/07-05-30.pdf");  // a folder there
  const Outcome r = run("key a\nkey x\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(countText(r.texts, "НЕ ЗАПИСАН:"), 1);
  EXPECT_EQ(textsAt(r.texts, 10, 368).back().text, "07-05-30.pdf");
  EXPECT_GE(splitCrlf(file("PORTRAIT/IVANOVIV.001/07-05-30")).size(), 7u);
  EXPECT_EQ(pdfPages(install_ / "PORTRAIT/IVANOVIV.001/07-05-30.sheet.pdf"), 1);
  EXPECT_TRUE(fs::is_directory(install_ / "PORTRAIT/IVANOVIV.001/07-05-30.pdf"));
}

TEST_F(Meran, AnUnsafePersonFileNameIsNeitherReadNorWritten) {
  PersonFields outside;
  outside.name = "Чужой";
  writeWhole(install_ / "UTIL/0", crlf(recordLines(outside)));
  writeWhole(install_ / "UTIL/BUF", "G\r\n..\\0\r\n");
  const Outcome r = run("key t\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(countText(r.texts, "Чужой"), 0);
  EXPECT_EQ(countText(r.texts, "НЕ ПРОЧИТАН: UTIL\\ARCHIVES\\..\\0"), 1);
  EXPECT_EQ(countText(r.texts, "ЗАПИСЬ НЕВОЗМОЖНА: UTIL\\ARCHIVES\\..\\0"), 1);
  EXPECT_EQ(file("UTIL/0"), crlf(recordLines(outside)));
  EXPECT_EQ(file("UTIL/BUF"), "E\r\n");
}

// After a start-up read that failed the fields are blanks and zeros: saving them is refused
// as for an unsafe name, whether the record is missing or cannot be read.
TEST_F(Meran, NothingIsSavedAfterAFailedStartUpRead) {
  struct Case {
    const char* buf;
    bool unreadableRecord;
    const char* refused;
  } cases[] = {
      {"G\r\n0009\r\n", false, "ЗАПИСЬ НЕВОЗМОЖНА: UTIL\\ARCHIVES\\0009"},
      {"G\r\n0001\r\n", true, "ЗАПИСЬ НЕВОЗМОЖНА: UTIL\\ARCHIVES\\0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buf);
    writeWhole(install_ / "UTIL/BUF", c.buf);
    if (c.unreadableRecord) {
      fs::remove(install_ / "UTIL/ARCHIVES/0001");
      fs::create_directories(install_ / "UTIL/ARCHIVES/0001");  // a folder: no record to read
    }
    const Outcome r = run("key t\nkey Esc\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(countText(r.texts, c.refused), 1);
    EXPECT_FALSE(fs::exists(install_ / "UTIL/ARCHIVES/0009"));
    EXPECT_FALSE(fs::exists(install_ / "UTIL/PERSONS"));
    EXPECT_EQ(file("UTIL/BUF"), "E\r\n");
  }
}

TEST_F(Meran, AFailedSaveEndsWithTheIoErrorAndNeitherFileSaysSaved) {
  // The record reads, but the place where its replacement is written cannot be cleared.
  writeWhole(install_ / "UTIL/ARCHIVES/0001.zodrin-new/in-the-way", "x");
  const Outcome r = run("key t\n");
  EXPECT_EQ(r.exitCode, 5) << r.err;
  EXPECT_NE(r.err.find("UTIL/ARCHIVES/0001"), std::string::npos) << r.err;
  EXPECT_EQ(file("UTIL/BUF"), "G\r\n0001\r\n");
}

TEST_F(Meran, ParenthoodPanelOpensAndTheChartScreenComesBack) {
  // 1 January 1960, 2:00 at Moscow: a chart without findings, so the panel's Esc button
  // stands at y = 178 to 193.
  PersonFields p;
  p.day = 1, p.month = 1, p.year = 1960, p.hour = 2, p.minute = 0, p.second = 0;
  writePerson(p);
  const Outcome r = run("key n\nkey Esc\ntype Т\nclick 417 185\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(countText(r.texts, "      ОСОБЕННОСТИ ОТЦОВСТВА:"), 2);
  EXPECT_EQ(countText(r.texts, "ВРЕМЯ РОЖДЕНИЯ:"), 3);
  EXPECT_EQ(file("UTIL/BUF"), "E\r\n");
}

TEST_F(Meran, AnalysisScreensComeBackToTheChartScreen) {
  // H, 4, D, 1, period, C, F and F1, each left with Esc, then the program.
  const Outcome r =
      run("type h\nkey Esc\ntype 4\nkey Esc\ntype d\nkey Esc\ntype 1\nkey Esc\n"
          "type .\nkey Esc\ntype c\nkey Esc\ntype f\nkey Esc\nkey F1\nkey Esc\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(countText(r.texts, "ВРЕМЯ РОЖДЕНИЯ:"), 9);
  EXPECT_EQ(countText(r.texts, "КОМАНДЫ ЭКРАНА КАРТЫ"), 2);
  EXPECT_EQ(file("UTIL/BUF"), "E\r\n");
}

constexpr const char* kSweepTitle = "ВЕРДИКТЫ ЗА СУТКИ РОЖДЕНИЯ";

TEST_F(Meran, TheSweepOpensByItsKeysAndItsButtonAndEscLeavesTheSetMoment) {
  // After Esc the chart screen is rebuilt with the birth moment still set: Enter does
  // nothing, the save button is there, and the record is saved at the birth time.
  for (const char* open : {"key Z\n", "key z\n", "type Я\n", "type я\n", "click 55 287\n"}) {
    writeWhole(install_ / "UTIL/BUF", "G\r\n0001\r\n");
    writePerson(PersonFields{});
    const Outcome r = run(std::string(open) + "key Esc\nkey Enter\nkey t\n");
    EXPECT_EQ(r.exitCode, 0) << open << r.err;
    EXPECT_EQ(countText(r.texts, kSweepTitle), 1) << open;
    EXPECT_EQ(countText(r.texts, "ВРЕМЯ РОЖДЕНИЯ:"), 2) << open << "rebuilt once, not accepted";
    EXPECT_EQ(textsAt(r.texts, 550, 70).back().text, "07:05:30") << open;
    EXPECT_EQ(file("UTIL/BUF"), "Q\r\n0001\r\n") << open;
    EXPECT_EQ(splitCrlf(file("UTIL/ARCHIVES/0001")), savedLines(PersonFields{})) << open;
  }
}

TEST_F(Meran, TheSweepsTimeBecomesTheSetMomentThatEnterAccepts) {
  // Two steps on from the birth time by key, or one by key and a click on the sweep's Enter
  // button after a step on the chart screen: 07:35 either way. The save key is ignored until
  // Enter on the chart screen accepts the time.
  for (const char* script : {"key z\nkey Right\nkey Right\nkey Enter\n",
                             "key Right\nclick 55 287\nkey Right\nclick 530 447\n"}) {
    writeWhole(install_ / "UTIL/BUF", "G\r\n0001\r\n");
    writePerson(PersonFields{});
    const Outcome r = run(std::string(script) + "key t\nkey Enter\nkey t\n");
    EXPECT_EQ(r.exitCode, 0) << script << r.err;
    const auto set = textsAt(r.texts, 550, 70);
    ASSERT_GE(set.size(), 2u) << script;
    // The set texts of the rebuilt screen, then the chosen time over them.
    EXPECT_EQ(set[set.size() - 2].text, "07:35:30") << script;
    EXPECT_EQ(set[set.size() - 2].colour, 4) << script;
    EXPECT_EQ(textsAt(r.texts, 550, 83)[set.size() - 2].text, "15.06.1975") << script;
    // The birth time stays the recorded one until the save.
    EXPECT_EQ(textsAt(r.texts, 550, 25).back().text, "07:05:30") << script;
    PersonFields accepted;
    accepted.minute = 35;
    EXPECT_EQ(splitCrlf(file("UTIL/ARCHIVES/0001")), savedLines(accepted)) << script;
    EXPECT_EQ(file("UTIL/BUF"), "Q\r\n0001\r\n") << script;
  }
}

TEST_F(Meran, EscFromTheSweepKeepsAStepMadeBefore) {
  const Outcome r = run("key Right\nkey z\nkey Left\nkey Left\nkey Esc\nkey t\nkey Enter\nkey t\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(countText(r.texts, kSweepTitle), 3) << "drawn, then at each cursor move";
  EXPECT_EQ(textsAt(r.texts, 550, 70).back().text, "07:20:30");
  PersonFields accepted;
  accepted.minute = 20;
  EXPECT_EQ(splitCrlf(file("UTIL/ARCHIVES/0001")), savedLines(accepted));
}

}  // namespace
}  // namespace zodrin
