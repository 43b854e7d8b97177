#include "store/exchange/archive_exchange.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "store/exchange/archive_common.h"
#include "store/records/records.h"
#include "store/records/side_file.h"
#include "tests/support/files.h"
#include "tests/support/installation.h"

namespace zodrin::exchange {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) { return test::readWhole(path); }

std::string fixture(const std::string& name) {
  return readAll(fs::path(ZODRIN_SOURCE_DIR) / "data/fixtures/aaf" / name);
}

// An installation of its own in the temporary folder, with an empty archive.
struct TempInstallation {
  test::Installation installation;
  Installation inst;
  explicit TempInstallation(const std::string& tag)
      : installation("archive-" + tag), inst{installation.root()} {}
  std::string record(const std::string& name) const { return readAll(inst.archives() / name); }
  PersonSide side(const std::string& name) const {
    const SideRead read = readSideFile(sideFileIn(inst.persons(), name), name);
    EXPECT_EQ(read.status, SideStatus::Read) << read.problem;
    return read.side;
  }
  // Every file of the archive and the side files, by name.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> all;
    for (const fs::path& dir : {inst.archives(), inst.persons()}) {
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(dir, ec))
        all[dir.filename().string() + "/" + e.path().filename().string()] = readAll(e.path());
    }
    return all;
  }
};

// A record's 13 lines from their texts (UTF-8 for the name, the sex and the free text).
std::string recordOf(const std::string& name, const std::string& sex,
                     std::initializer_list<int> numbers, const std::string& text = "") {
  std::string out = recordText(name) + "\r\n" + recordText(sex) + "\r\n";
  for (int n : numbers) out += std::to_string(n) + "\r\n";
  return out + recordText(text) + "\r\n";
}

TEST(ArchiveImport, TheHandWrittenSampleGoesInRecordByRecord) {
  TempInstallation t("sample");
  const ImportReport report = importAaf(t.inst, fixture("sample.aaf"), std::nullopt);
  EXPECT_EQ(report.encoding, "UTF-8, detected");
  EXPECT_EQ(report.created,
            (std::vector<std::string>{"0001", "0002", "0003", "0004", "0005", "0006"}));
  EXPECT_EQ(report.events, 1);
  EXPECT_EQ(report.bad, 1);
  EXPECT_FALSE(report.complete());
  EXPECT_EQ(
      reportText(report),
      (std::vector<std::string>{
          "line 2: imported as 0001: Анна Соколова, 12.05.1978 02:52:00 +03:00 -> 11.05.1978 "
          "23:52:00 UT",
          "line 8: imported as 0002: Klaus Brandt, 03.02.1954 14:20:00 +01:00 -> 03.02.1954 "
          "13:20:00 UT",
          "line 9: note: zone from the atlas: Freiburg im Breisgau, Germany (Europe/Berlin, CET "
          "+01:00)",
          "line 10: skipped: an event, 'Stadtfest'",
          "line 11: not imported: date '31.2.1980' is no day of the calendar",
          "line 13: imported as 0003: Louis Aubert, 03.04.1850 06:30:00 +00:21:36 -> 03.04.1850 "
          "06:08:24 UT",
          "line 16: imported as 0004: Mary Walsh, 04.07.1962 23:40:00 -04:00 -> 05.07.1962 "
          "03:40:00 UT",
          "line 19: imported as 0005: Petra Novak, 20.03.1975 09:10:00 +01:00 -> 20.03.1975 "
          "08:05:00 UT",
          "line 20: note: the local entry 20.03.1975 09:10:00 at +01:00 gives 20.03.1975 "
          "08:10:00 UT, the Julian day 20.03.1975 08:05:00 UT: 5 min 0 s apart; the Julian "
          "day's moment is stored",
          "line 21: imported as 0006: Karin Lindqvist, 30.06.1991 08:15:00 +02:00 -> 30.06.1991 "
          "06:15:00 UT",
          "line 21: note: zone from the atlas: Stockholm, Sweden (Europe/Stockholm, CEST +02:00)",
          "line 21: note: coordinates from the atlas: Stockholm",
          "6 imported (0001..0006); skipped: 1 event(s), 0 country record(s); 1 not imported",
      }));
  // The records as MERAN reads them: UT, CP866, the name cut to 16, the comment's start.
  EXPECT_EQ(
      t.record("0001"),
      recordOf("Анна Соколова", "Ж", {11, 5, 1978, 23, 52, 0, 55, 45, 37, 37}, "Записано со сло"));
  EXPECT_EQ(t.record("0002"),
            recordOf("Klaus Brandt", "М", {3, 2, 1954, 13, 20, 0, 47, 59, 7, 51}));
  EXPECT_EQ(t.record("0003"), recordOf("Louis Aubert", "М", {3, 4, 1850, 6, 8, 24, 43, 18, 5, 24}));
  EXPECT_EQ(t.record("0004"), recordOf("Mary Walsh", "Ж", {5, 7, 1962, 3, 40, 0, 42, 21, -71, -4}));
  EXPECT_EQ(t.record("0005"), recordOf("Petra Novak", "Ж", {20, 3, 1975, 8, 5, 0, 50, 5, 14, 25}));
  EXPECT_EQ(t.record("0006"),
            recordOf("Karin Lindqvist", "Ж", {30, 6, 1991, 6, 15, 0, 59, 20, 18, 4}));
  // The side file: what the record cannot hold.
  const PersonSide anna = t.side("0001");
  EXPECT_EQ(anna.fullName, "Анна Соколова");
  EXPECT_EQ(anna.sex, "f");
  EXPECT_EQ(anna.comment, "Записано со слов матери.\nВремя по роддому.");
  ASSERT_TRUE(anna.place && anna.local);
  EXPECT_EQ(anna.place->name, "Москва");
  EXPECT_EQ(anna.place->source, "manual");
  EXPECT_EQ(anna.local->date, "1978-05-12");
  EXPECT_EQ(anna.local->time, "02:52:00");
  EXPECT_EQ(anna.offsetSeconds, 10800);
  EXPECT_EQ(anna.zoneAbbrev, "MSK");
  EXPECT_EQ(anna.firstUt, "1978-05-11T23:52:00");
  EXPECT_EQ(anna.recordedUt, "1978-05-11T23:52:00");
  EXPECT_EQ(anna.extra["aaf"]["source"], "AA,свидетельство о рождении");
  const PersonSide karin = t.side("0006");
  EXPECT_EQ(karin.place->zone, "Europe/Stockholm");
  EXPECT_EQ(karin.offsetSource, "atlas");
  EXPECT_EQ(karin.summerTime, true);
  EXPECT_FALSE(karin.tzdata.empty());
}

// Other programs' exports go in whole: the file's own offset kept where its summer time is
// '*', the marked calendar, an unknown sex, the comment's lines and the source's rating.
TEST(ArchiveImport, OtherProgramsExportsGoInWithTheirOwnOffsets) {
  TempInstallation t("others");
  const ImportReport report = importAaf(t.inst, fixture("other_programs.aaf"), std::nullopt);
  EXPECT_EQ(reportText(report),
            (std::vector<std::string>{
                "line 3: imported as 0001: Zofia Wiśniewska, 16.07.1872 06:30:00 +01:24 -> "
                "16.07.1872 05:06:00 UT",
                "line 4: note: summer time unknown ('*'): the file's own offset +01:24 is the "
                "clock's; the atlas is not asked",
                "line 10: imported as 0002: Georg Hoffmann, 19.01.1809 23:15:00 +00:46:20 -> "
                "19.01.1809 22:28:40 UT",
                "line 11: note: summer time unknown ('*'): the file's own offset +00:46:20 is "
                "the clock's; the atlas is not asked",
                "line 13: imported as 0003: Пётр Волков, 03.03.1799 11:00:00 +02:30:17 -> "
                "14.03.1799 08:29:43 UT",
                "line 15: imported as 0004: Alex Smith, 12.04.1961 09:07:00 -05:00 -> 12.04.1961 "
                "14:07:00 UT",
                "line 15: note: sex unknown ('*'): stored as '*' until it is set (the analysis "
                "reads it as male)",
                "line 16: note: summer time unknown ('*'): the file's own offset -05:00 is the "
                "clock's; the atlas is not asked",
                "4 imported (0001..0004); skipped: 0 event(s), 0 country record(s); 0 not "
                "imported",
            }));
  EXPECT_EQ(t.record("0004"), recordOf("Alex Smith", "*", {12, 4, 1961, 14, 7, 0, 40, 43, -74, 0},
                                       "Sex not given i"));
  const PersonSide zofia = t.side("0001");
  EXPECT_EQ(zofia.offsetSeconds, 84 * 60);
  EXPECT_EQ(zofia.offsetSource, "manual");
  EXPECT_EQ(zofia.extra["aaf"]["rating"], "AA");
  EXPECT_NE(zofia.comment.find("\n   Copied from a biography"), std::string::npos);
  const PersonSide petr = t.side("0003");
  ASSERT_TRUE(petr.local);
  EXPECT_EQ(petr.local->date, "1799-03-03");
  EXPECT_EQ(petr.local->calendar, "julian");
  EXPECT_EQ(t.side("0004").sex, "");
}

TEST(ArchiveImport, TheCodePagesGoInAsTheirLetters) {
  TempInstallation t("codepages");
  const ImportReport cyrillic = importAaf(t.inst, fixture("cp1251.aaf"), std::nullopt);
  EXPECT_EQ(cyrillic.encoding, "CP1251, detected");
  const ImportReport western = importAaf(t.inst, fixture("windows1252.aaf"), Encoding::Windows1252);
  EXPECT_EQ(western.encoding, "Windows-1252");
  EXPECT_TRUE(cyrillic.complete() && western.complete());
  EXPECT_EQ(t.record("0001"), recordOf("Дмитрий Кузнецов", "М",
                                       {7, 11, 1985, 13, 5, 0, 59, 57, 30, 19}, "Старший сын, ро"));
  // CP866 has no ü: the record spells the name without it, the side file keeps it.
  EXPECT_EQ(t.record("0002"), recordOf("Jurgen Muller", "М", {14, 8, 1969, 4, 45, 0, 48, 8, 11, 35},
                                       "Hebamme: \"Gebur"));
  EXPECT_EQ(t.side("0002").fullName, "Jürgen Müller");
  EXPECT_EQ(t.side("0002").place->name, "München");
  // Read in the wrong code page, the names are other letters, but nothing breaks.
  EXPECT_TRUE(importAaf(t.inst, fixture("cp1251.aaf"), Encoding::Windows1252).complete());
}

// The Julian day of every fixture record that has one is the moment stored in its record,
// as MERAN counts it.
TEST(ArchiveImport, TheStoredMomentIsTheJulianDay) {
  TempInstallation t("julian");
  int compared = 0;
  for (const char* name : {"sample.aaf", "cp1251.aaf", "windows1252.aaf"}) {
    const std::string bytes = fixture(name);
    const AafFile file = parseAaf(toUtf8(bytes, detectEncoding(bytes)));
    const ImportReport report = importAaf(t.inst, bytes, std::nullopt);
    size_t k = 0;
    for (const AafRecord& r : file.records) {
      const bool imported = std::any_of(report.lines.begin(), report.lines.end(), [&](auto& l) {
        return l.line == r.line && l.kind == ReportLine::Kind::Imported;
      });
      if (!imported) continue;
      const std::string stored = report.created[k++];
      if (!r.julianDay) continue;
      SCOPED_TRACE(r.name);
      EXPECT_EQ(detail::chartMoment(parsePersonRecord(t.record(stored))), *utFromJulianDay(r));
      ++compared;
    }
  }
  EXPECT_EQ(compared, 6);
}

TEST(ArchiveImport, NothingStoredChanges) {
  TempInstallation t("untouched");
  const std::string demo = readAll(fs::path(ZODRIN_SOURCE_DIR) / "data/demo/ARCHIVES/0001");
  test::writeWhole(t.inst.archives() / "0001", demo);
  test::writeWhole(t.inst.archives() / "0003", demo);
  // A side file without its record: its name is passed over, not written over.
  test::writeWhole(t.inst.persons() / "0002.json", "{\"version\": 1, \"file\": \"0002\"}");
  const auto before = t.files();
  const ImportReport report = importAaf(t.inst, fixture("cp1251.aaf"), std::nullopt);
  EXPECT_EQ(report.created, (std::vector<std::string>{"0004"}));
  auto after = t.files();
  for (const auto& [name, bytes] : before) EXPECT_EQ(after[name], bytes) << name;
  EXPECT_EQ(after.size(), before.size() + 2);
  // No archive folder: nothing is made, and the report says where it looked.
  TempInstallation none("none");
  fs::remove_all(none.inst.archives());
  const ImportReport nowhere = importAaf(none.inst, fixture("cp1251.aaf"), std::nullopt);
  EXPECT_EQ(nowhere.failure, none.inst.archives().string() +
                                 ": no archive folder (is the installation folder right?)");
  EXPECT_FALSE(fs::exists(none.inst.archives()));
}

// Two programs importing at once take different names and neither loses a person.
TEST(ArchiveImport, ImportsAtTheSameTimeTakeTheirOwnNames) {
  TempInstallation t("together");
  const std::string bytes = fixture("cp1251.aaf") + fixture("cp1251.aaf");
  std::vector<ImportReport> reports(4);
  std::vector<std::thread> threads;
  for (auto& r : reports)
    threads.emplace_back([&] { r = importAaf(t.inst, bytes, Encoding::Cp1251); });
  for (auto& th : threads) th.join();
  std::set<std::string> names;
  for (const ImportReport& r : reports) {
    EXPECT_TRUE(r.complete()) << r.failure;
    names.insert(r.created.begin(), r.created.end());
  }
  EXPECT_EQ(names.size(), 8u);
  for (const std::string& name : names) {
    EXPECT_EQ(t.record(name), t.record("0001"));
    EXPECT_EQ(t.side(name).file, name);
  }
}

// Export, then import into another archive: the same records, and the side files' contents.
TEST(ArchiveExport, ImportingAnExportGivesTheSameRecords) {
  TempInstallation from("from"), aaf("aaf"), json("json");
  ASSERT_TRUE(importAaf(from.inst, fixture("cp1251.aaf"), std::nullopt).complete());
  importAaf(from.inst, fixture("sample.aaf"), std::nullopt);
  ASSERT_TRUE(importAaf(from.inst, fixture("windows1252.aaf"), std::nullopt).complete());
  // A person entered by hand (no side file) and one that was rectified.
  const std::string demo = readAll(fs::path(ZODRIN_SOURCE_DIR) / "data/demo/ARCHIVES/0002");
  test::writeWhole(from.inst.archives() / "0009", demo);
  PersonRecord dima = parsePersonRecord(from.record("0001"));
  PersonSide side = from.side("0001");
  const std::string before = recordMoment(dima);
  dima.birthMinute = 50;  // 13:05 rectified to 13:50
  ASSERT_EQ(writePersonRecord(from.inst.archives(), "0001", dima, {}), DosCode::Ok);
  addRectified(side, before, recordMoment(dima), "2026-01-02T10:00:00");
  side.events = {{"2010-06-12", "marriage", "в Петербурге | второй брак", SideJson::object()},
                 {"1999", "move", "", SideJson::object()}};
  side.history = {{"2026-01-02T10:00:00", "rectified from 13:05 to 13:50", SideJson::object()}};
  ASSERT_EQ(writeSideFile(sideFileIn(from.inst.persons(), "0001"), side), DosCode::Ok);

  const ExportResult out = exportAaf(from.inst, std::nullopt, Encoding::Utf8);
  EXPECT_EQ(out.persons, 9);
  EXPECT_EQ(out.bytes.find(kAafExportHeader), 0u);
  // The chart lines agree: #A93 holds the rectified moment on the client's clock (+3).
  EXPECT_NE(out.bytes.find("#A93:Кузнецов,Дмитрий,m,7.11.1985,16:50,"), std::string::npos);
  EXPECT_NE(out.bytes.find("#COM:Старший сын, роды в срок.\r\nZodrin: recorded "
                           "1985-11-07T13:05:00 UT, rectified 1985-11-07T13:50:00 UT\r\n"
                           "Zodrin: client's entry | 1985-11-07 | 16:05:00 | gregorian\r\n"
                           "Zodrin: rectified | 1985-11-07T13:50:00 | 2026-01-02T10:00:00\r\n"
                           "Zodrin: event | 2010-06-12 | marriage | в Петербурге | второй брак\r\n"
                           "Zodrin: event | 1999 | move | \r\n"
                           "Zodrin: history | 2026-01-02T10:00:00 | rectified from 13:05 to "
                           "13:50\r\n"),
            std::string::npos);
  const ImportReport back = importAaf(aaf.inst, out.bytes, std::nullopt);
  EXPECT_TRUE(back.complete());
  ASSERT_EQ(back.created.size(), 9u);
  std::string problem;
  const std::vector<std::string> names = detail::personFiles(from.inst.archives(), problem);
  for (size_t k = 0; k < names.size(); ++k) {
    SCOPED_TRACE(names[k]);
    // MERAN saved 0001 with its grades: its first 13 lines are the record.
    EXPECT_EQ(aaf.record(back.created[k]),
              from.record(names[k]).substr(0, aaf.record(back.created[k]).size()));
  }
  // The rectified person keeps both moments, and its local entry is not reported as wrong.
  const PersonSide rectified = aaf.side("0001");
  EXPECT_EQ(rectified.firstUt, "1985-11-07T13:05:00");
  ASSERT_EQ(rectified.rectified.size(), 1u);
  EXPECT_EQ(rectified.rectified[0].ut, "1985-11-07T13:50:00");
  EXPECT_EQ(rectified.comment, "Старший сын, роды в срок.");
  EXPECT_EQ(rectified.fullName, "Дмитрий Кузнецов");
  // Nothing of the side file is lost: the client's entry, events, rectifications, history.
  // What an exchange file must carry of a side file: the client's entry, events,
  // rectifications, history.
  auto carried = [](const PersonSide& kept) {
    PersonSide only;
    only.file = "x";
    only.local = kept.local;
    only.events = kept.events;
    only.rectified = kept.rectified;
    only.history = kept.history;
    only.firstUt = kept.firstUt;
    only.recordedUt = kept.recordedUt;
    return formatSideFile(only);
  };
  EXPECT_EQ(carried(rectified), carried(from.side("0001")));

  // JSON lines carry the records byte for byte, grades included, and the side files.
  const ExportResult lines = exportJson(from.inst, std::nullopt);
  EXPECT_EQ(lines.persons, 9);
  const ImportReport again = importJson(json.inst, lines.bytes);
  EXPECT_TRUE(again.complete());
  ASSERT_EQ(again.created.size(), 9u);
  for (size_t k = 0; k < names.size(); ++k) {
    SCOPED_TRACE(names[k]);
    EXPECT_EQ(json.record(again.created[k]), from.record(names[k]));
    if (names[k] != "0009") {
      PersonSide a = from.side(names[k]), b = json.side(again.created[k]);
      b.file = a.file;
      EXPECT_EQ(formatSideFile(a), formatSideFile(b));
    }
  }
  // The same export into the archive it came from: every person is already there, and the
  // caller says what to do with each; here 0001 is put anew in its place, the rest skipped.
  std::vector<std::string> asked;
  const ImportReport twice = importAaf(from.inst, out.bytes, std::nullopt, [&](const Duplicate& d) {
    asked.push_back(d.existing);
    return d.existing == "0001" ? OnDuplicate::Replace : OnDuplicate::Skip;
  });
  EXPECT_EQ(asked.size(), 9u);
  EXPECT_TRUE(twice.created.empty());
  EXPECT_EQ(twice.replaced, std::vector<std::string>{"0001"});
  EXPECT_EQ(twice.duplicatesSkipped, 8);
  EXPECT_EQ(carried(from.side("0001")), carried(rectified));
  EXPECT_EQ(reportText(twice).back(),
            "0 imported; skipped: 0 event(s), 0 country record(s), 8 already in the archive; 1 "
            "replaced; 0 not imported");
  // Without a question, a duplicate is imported anyway and the report says so.
  const ImportReport anyway = importAaf(from.inst, out.bytes, std::nullopt);
  EXPECT_EQ(anyway.created.size(), 9u);
  const std::vector<std::string> said = reportText(anyway);
  EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& l) {
    return l.find("note: already in the archive as 0001: imported anyway as") != l.npos;
  }));
}

// What an export writes imports as the same persons and no more: a CR inside a comment, a
// comment line that begins with '#', a kept chunk under a tag of the format's own, and an
// offset no zone of the format can write.
TEST(ArchiveExport, HostileSideFilesRoundTripAsTheSamePersons) {
  TempInstallation from("hostile");
  ASSERT_TRUE(importAaf(from.inst, fixture("cp1251.aaf"), std::nullopt).complete());
  PersonSide side = from.side("0001");
  side.comment = "первая\r#A93:Фантом,*,m,1.1.2000,12:00,*,*\n#вторая";
  side.extra["aaf"]["chunks"] =
      SideJson::array({{{"tag", "A93"}, {"text", "Фантом,*,m,1.1.2000,12:00,*,*"}},
                       {{"tag", "VIA"}, {"text", "x"}}});
  side.offsetSeconds = 17 * 3600 + 1800;  // a clock may be so far out, the zone field not
  ASSERT_EQ(writeSideFile(sideFileIn(from.inst.persons(), "0001"), side), DosCode::Ok);
  const ExportResult out = exportAaf(from.inst, std::nullopt, Encoding::Utf8);
  EXPECT_EQ(out.persons, 1);
  const std::string notes = ::testing::PrintToString(out.notes);
  EXPECT_NE(notes.find("tagged 'A93' is left out"), std::string::npos) << notes;
  EXPECT_NE(notes.find("the offset 63000 s is beyond what the format writes"), std::string::npos)
      << notes;
  std::string bytes = out.bytes;
  for (int round = 0; round < 3; ++round) {  // nothing grows from one round to the next
    TempInstallation again("hostile-" + std::to_string(round));
    const ImportReport report = importAaf(again.inst, bytes, std::nullopt);
    EXPECT_TRUE(report.complete()) << ::testing::PrintToString(reportText(report));
    ASSERT_EQ(report.created.size(), 1u) << bytes;
    EXPECT_EQ(again.side("0001").comment, "первая\n#A93:Фантом,*,m,1.1.2000,12:00,*,*\n#вторая");
    const std::string next = exportAaf(again.inst, std::nullopt, Encoding::Utf8).bytes;
    if (round > 0) {
      EXPECT_EQ(next, bytes);
    }
    bytes = next;
  }
}

// A Julian day far from the local entry with no zone: the implied offset is not one a clock
// has, so none is stored (it was, and the export wrote a zone that no import reads).
TEST(ArchiveImport, AnOffsetBeyondEighteenHoursIsNotStored) {
  TempInstallation t("far-offset");
  const ImportReport r = importAaf(
      t.inst, "#A93:Даль,Ян,m,10.3.1990,12:00,*,*\r\n#B93:2447964.375000,55n45,37e37,*,*\r\n",
      std::nullopt);
  ASSERT_EQ(r.created.size(), 1u) << ::testing::PrintToString(reportText(r));
  EXPECT_FALSE(t.side("0001").offsetSeconds);
  const std::string text = ::testing::PrintToString(reportText(r));
  EXPECT_NE(text.find("more than a clock's 18 hours"), std::string::npos) << text;
  const ExportResult out = exportAaf(t.inst, std::nullopt, Encoding::Utf8);
  TempInstallation back("far-offset-back");
  EXPECT_TRUE(importAaf(back.inst, out.bytes, std::nullopt).complete()) << out.bytes;
}

// An import writes only what the side file's readers take: long texts and many chunks are
// cut, each said; an import that stops says how many records it left out.
TEST(ArchiveImport, TextsAreCutToTheSideFilesLimitsAndTheLeftOutCounted) {
  TempInstallation t("caps");
  std::string aaf = "#A93:" + std::string(2 << 20, 'N') + ",Ян,m,10.3.1990,12:00,*,*\r\n" +
                    "#B93:*,55n45,37e37,3he00,0\r\n#COM:" + std::string(100000, 'c') + "\r\n";
  for (int k = 0; k < 2000; ++k) aaf += "#VIA:" + std::string(10000, 'v') + "\r\n";
  const ImportReport r = importAaf(t.inst, aaf, std::nullopt);
  ASSERT_EQ(r.created.size(), 1u);
  const std::string text = ::testing::PrintToString(reportText(r));
  EXPECT_NE(text.find("the name cut to 1000 of its 2097152 bytes"), std::string::npos);
  EXPECT_NE(text.find("the comment cut to 16384 of its 100000 bytes"), std::string::npos);
  EXPECT_NE(text.find("1936 of its 2000 other chunks left out (64 are kept)"), std::string::npos);
  EXPECT_NE(text.find("#VIA chunk cut to 4096 of its 10000 bytes"), std::string::npos);
  EXPECT_LE(fs::file_size(sideFileIn(t.inst.persons(), "0001")), kSideFileLimit);
  EXPECT_EQ(t.side("0001").comment.size(), 16384u);

  // A side file that cannot be made (PERSONS is a file): the import stops, counting the rest.
  TempInstallation full("stopped");
  fs::remove_all(full.inst.persons());
  test::writeWhole(full.inst.persons(), "not a folder");
  const std::string three = fixture("cp1251.aaf") + fixture("cp1251.aaf") + fixture("cp1251.aaf");
  const std::vector<std::string> lines = reportText(importAaf(full.inst, three, std::nullopt));
  EXPECT_TRUE(lines.back().ends_with("; 3 record(s) left out")) << lines.back();
  const std::string json = exportJson(t.inst, std::nullopt).bytes;
  const std::vector<std::string> jsonLines =
      reportText(importJson(full.inst, json + "\n\n" + json));
  EXPECT_TRUE(jsonLines.back().ends_with("; 2 record(s) left out")) << jsonLines.back();
}

// A report a terminal shows: no control character of a file's names reaches it raw, and a
// bad line is quoted to at most 200 characters.
TEST(ArchiveImport, TheReportQuotesShortlyAndShowsNoControlCharacters) {
  TempInstallation t("report");
  const std::string aaf =
      "#A93:\x1b]0;owned\x07\x1b[2J,Ян\xc2\x9b,m,10.3.1990,12:00,*,*\r\n"
      "#B93:*,55n45,37e37,3he00,0\r\n#" +
      std::string(5000, 'x') + "\r\n";
  const std::vector<std::string> lines = reportText(importAaf(t.inst, aaf, std::nullopt));
  const std::string all = ::testing::PrintToString(lines);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    EXPECT_EQ(line.find("\xc2\x9b"), std::string::npos) << line;
    EXPECT_LT(line.size(), 300u) << line;
  }
  EXPECT_NE(all.find("Ян? ?]0;owned??[2J"), std::string::npos) << all;
  // A file of junk lists the first thousand and counts the rest.
  std::string junk;
  for (int k = 0; k < 1500; ++k) junk += "junk\r\n";
  const std::vector<std::string> many = reportText(importAaf(t.inst, junk, std::nullopt));
  EXPECT_EQ(many.size(), 1002u);
  EXPECT_EQ(many[1000], "note: 500 more line(s) outside any record, not listed");
}

TEST(ArchiveExport, OnePersonAndTheCodePages) {
  TempInstallation t("one");
  importAaf(t.inst, fixture("sample.aaf"), std::nullopt);
  const ExportResult walsh = exportAaf(t.inst, std::string("0004"), Encoding::Windows1252);
  EXPECT_EQ(walsh.persons, 1);
  EXPECT_EQ(walsh.bytes, std::string(kAafExportHeader) +
                             "#A93:Walsh,Mary,f,4.7.1962,23:40,Boston,USA\r\n"
                             "#B93:2437850.652778,42n21,71w04,5hw00,1\r\n"
                             "#ZNAM:EDT\r\n");
  const ExportResult anna = exportAaf(t.inst, std::string("0001"), Encoding::Windows1252);
  EXPECT_NE(anna.bytes.find("#A93:????????,????,f,12.5.1978,2:52,??????,RU"), std::string::npos);
  EXPECT_EQ(anna.notes.back(), "74 character(s) that Windows-1252 lacks written as '?'");
  EXPECT_EQ(exportAaf(t.inst, std::string("0099"), Encoding::Utf8).failure,
            (t.inst.archives() / "0099").string() + ": no person record");
  EXPECT_EQ(exportAaf(t.inst, std::string("../x"), Encoding::Utf8).failure,
            "'../x' is no person file name");
}

TEST(ArchiveExport, WritesANewFileOrReplacesOnlyWhenAsked) {
  TempInstallation t("write");
  const fs::path target = t.inst.root / "out.aaf";
  EXPECT_EQ(writeExport(target, "one", false), "");
  EXPECT_EQ(writeExport(target, "two", false),
            target.string() + ": exists already (--force replaces it)");
  EXPECT_EQ(readAll(target), "one");
  EXPECT_EQ(writeExport(target, "two", true), "");
  EXPECT_EQ(readAll(target), "two");
  EXPECT_EQ(writeExport(t.inst.root / "no/such/folder.aaf", "x", false),
            (t.inst.root / "no/such/folder.aaf").string() + ": path not found");
}

TEST(ArchiveImport, JsonLinesWithFaultsAreNamedByLine) {
  TempInstallation t("jsonbad");
  const std::string good =
      R"({"record":{"name":"Ирина","sex":"Ж","birthDay":1,"birthMonth":2,"birthYear":1990,)"
      R"("birthHour":3,"birthMinute":4,"birthSecond":5,"latitudeDeg":55,"latitudeMin":45,)"
      R"("longitudeDeg":37,"longitudeMin":37,"extraText":""},"side":null})";
  const ImportReport report = importJson(
      t.inst, good + "\n\nnot json\n" + R"({"record":{"name":"X","sex":"Q","birthDay":1}})" + "\n" +
                  R"({"record":{"name":"X","sex":"М","birthDay":1,"birthMonth":99999}})" + "\n" +
                  good.substr(0, good.find(R"("side")")) + R"("side":{"version":"one"}})" + "\n");
  EXPECT_EQ(report.created, (std::vector<std::string>{"0001"}));
  EXPECT_EQ(reportText(report),
            (std::vector<std::string>{
                "line 1: imported as 0001: Ирина",
                "line 3: not imported: not a JSON object",
                "line 4: not imported: \"record.sex\" is not М or Ж",
                "line 5: not imported: \"record.birthMonth\" is not a whole number from -32768 "
                "to 32767",
                "line 6: not imported: \"side\": \"version\" is not a whole number",
                "1 imported (0001); skipped: 0 event(s), 0 country record(s); 4 not imported",
            }));
  EXPECT_EQ(t.record("0001"), recordOf("Ирина", "Ж", {1, 2, 1990, 3, 4, 5, 55, 45, 37, 37}));
}

}  // namespace
}  // namespace zodrin::exchange

namespace zodrin::exchange {
namespace {

// KOLT's report in Russian: the importer's notes in Russian words, the moment taken written
// out, the summary counted in Russian.
TEST(ImportReportRu, SaysTheImportersLinesInRussian) {
  using Kind = ReportLine::Kind;
  ImportReport r;
  r.lines = {
      {Kind::Imported, 3,
       "imported as 0006: Иван, 12.05.1978 07:35:00 +05:00 -> 12.05.1978 02:20:00 UT"},
      {Kind::Imported, 9, "imported as 0007: Ольга, no local entry -> 01.01.1990 10:00:00 UT"},
      {Kind::Note, 4, "zone from the atlas: Perm, Russia (Asia/Yekaterinburg, PERT +05:00)"},
      {Kind::Skipped, 12, "skipped: an event, Свадьба"},
      {Kind::Bad, 15, "not imported: sex unknown ('*'): m, f or w expected"},
  };
  r.created = {"0006", "0007"};
  r.events = 1;
  r.bad = 1;
  const std::vector<std::string> want = {
      "строка 3: принята как 0006: Иван, 12.05.1978 07:35:00 по местному времени (UT+05:00), это "
      "12.05.1978 02:20:00 UT",
      "строка 9: принята как 0007: Ольга, местного времени нет; 01.01.1990 10:00:00 UT",
      "строка 4: примечание: пояс по атласу: Perm, Russia (Asia/Yekaterinburg, PERT +05:00)",
      "строка 12: пропущено: событие, Свадьба",
      "строка 15: не принята: пол неизвестен ('*'): нужен m, f или w",
      "принято 2 (0006..0007); пропущено: событий 1, стран 0; не принято 1",
  };
  EXPECT_EQ(reportTextRu(r), want);
}

}  // namespace
}  // namespace zodrin::exchange
