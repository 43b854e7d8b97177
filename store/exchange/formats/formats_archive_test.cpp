// Other programs' chart files into the archive: what is stored, what goes into the side
// files, and the round trips out and in again.
#include <gtest/gtest.h>

#include "store/exchange/archive_exchange.h"
#include "store/records/side_file.h"
#include "tests/support/files.h"
#include "tests/support/installation.h"

namespace zodrin::exchange {
namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
  return test::readWhole(fs::path(ZODRIN_SOURCE_DIR) / "data/fixtures/formats" / name);
}

// installation has to stay declared before inst, because members are built in that order and inst
// takes its root from it. The tag goes into the installation's name and keeps apart the three
// archives that the round-trip test holds at once.
struct Archive {
  test::Installation installation;
  Installation inst;
  explicit Archive(const std::string& tag)
      : installation("formats-" + tag), inst{installation.root()} {}
  // A failed read is reported with EXPECT, which does not stop the test, so the caller goes on
  // with whatever side came back and its later checks may fail as a consequence.
  PersonSide side(const std::string& name) const {
    const SideRead read = readSideFile(sideFileIn(inst.persons(), name), name);
    EXPECT_EQ(read.status, SideStatus::Read) << read.problem;
    return read.side;
  }
};

TEST(ForeignImport, AZetTableBringsItsPersonsWithTheirLifeEvents) {
  Archive a("zet");
  const std::string bytes = fixture("orlova.zbs");
  ASSERT_EQ(detectFormat(bytes, "orlova.zbs"), Format::Zet);
  const ImportReport report = importFile(a.inst, bytes, Format::Zet, std::nullopt);
  EXPECT_EQ(report.encoding, "CP1251, detected");
  EXPECT_EQ(report.created, (std::vector<std::string>{"0001", "0002", "0003"}));
  EXPECT_EQ(report.bad, 1);  // 31.02.1990, named with its line
  EXPECT_EQ(report.lifeEvents, 3);
  const PersonSide vera = a.side("0001");
  EXPECT_EQ(vera.fullName, "Орлова Вера Николаевна");
  ASSERT_EQ(vera.events.size(), 3u);
  EXPECT_EQ(vera.events[0].kind, "marriage");
  EXPECT_EQ(vera.events[1].kind, "move");
  EXPECT_EQ(vera.events[2].kind, "");
  EXPECT_EQ(vera.recordedUt, "1962-03-14T04:25:00");
  EXPECT_EQ(vera.extra["import"]["format"], "ZET");
  const std::vector<std::string> text = reportText(report);
  // Looks for a part of a line, so the expectations below fix the line number, the severity and
  // the start of a message but leave the rest of its wording free.
  auto has = [&](const std::string& part) {
    for (const std::string& l : text)
      if (l.find(part) != std::string::npos) return true;
    return false;
  };
  // parseZet writes no note for an event without a kind, so this one shows that the import step
  // adds notes of its own.
  EXPECT_TRUE(has("line 4: note: событие «Встреча с учителем»"));
  EXPECT_TRUE(has("line 6: note: дата «03.02.1905» раньше 14.02.1918"));
  EXPECT_TRUE(has("line 7: not imported: дата «31.02.1990»"));
}

TEST(ForeignImport, ZeusKeepsTheJulianEntryAndTheRating) {
  Archive a("zeus");
  const ImportReport report = importFile(a.inst, fixture("charts.zdb"), Format::Zeus, std::nullopt);
  ASSERT_EQ(report.created.size(), 2u);
  const PersonSide belov = a.side("0002");
  ASSERT_TRUE(belov.local.has_value());
  EXPECT_EQ(belov.local->date, "1890-02-03");
  EXPECT_EQ(belov.local->calendar, "julian");
  // The twelve days between the calendars turn 3 February into 15 February, and 02:29:43 is what
  // 05:00:00 at an offset of 2:30:17 comes to.
  EXPECT_EQ(belov.recordedUt, "1890-02-15T02:29:43");
  EXPECT_EQ(a.side("0001").extra["import"]["rating"], "B");
}

TEST(ForeignImport, NothingIsStoredWithoutAnArchiveFolder) {
  Archive a("none");
  fs::remove_all(a.inst.archives());
  const ImportReport report = importFile(a.inst, fixture("orlova.zbs"), Format::Zet, std::nullopt);
  EXPECT_FALSE(report.failure.empty());
  EXPECT_TRUE(report.created.empty());
  // The import must not create the missing folder on its own way to failing.
  EXPECT_FALSE(fs::exists(a.inst.persons()));
}

TEST(ForeignImport, OutAndInAgainKeepsPersonsAndEvents) {
  Archive a("trip");
  importFile(a.inst, fixture("orlova.zbs"), Format::Zet, std::nullopt);
  // JSON carries the side files whole.
  const ExportResult json = exportJson(a.inst, std::nullopt);
  Archive b("trip-json");
  const ImportReport again = importJson(b.inst, json.bytes);
  EXPECT_EQ(again.created.size(), 3u);
  EXPECT_EQ(b.side("0001").events.size(), 3u);
  // AAF carries every person and its moment.
  const ExportResult aaf = exportAaf(a.inst, std::nullopt, Encoding::Utf8);
  Archive c("trip-aaf");
  const ImportReport fromAaf = importAaf(c.inst, aaf.bytes, std::nullopt);
  EXPECT_EQ(fromAaf.created.size(), 3u);
  // Comparing by name works because a fresh archive numbers its persons from 0001 in the order
  // they arrive. Only the moments are compared here, not the events.
  for (const char* name : {"0001", "0002", "0003"})
    EXPECT_EQ(c.side(name).recordedUt, a.side(name).recordedUt) << name;
}

}  // namespace
}  // namespace zodrin::exchange
