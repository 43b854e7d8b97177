// The archive list's view and key handler, without a screen.
#include "programs/common/archive_list.h"

#include <gtest/gtest.h>

#include "programs/common/module_screen.h"
#include "platform/console.h"
#include "platform/text/cp866.h"
#include "store/records/records.h"
#include "tests/support/files.h"
#include "tests/support/installation.h"

namespace zodrin::modules {
namespace {

using zodrin::test::crlf;
using zodrin::test::PersonFields;
using zodrin::test::recordLines;

// The record's fields come from parsing its own bytes, so the two agree as they would for a record
// read from disk. The side file stays at its default until a test sets one.
archive::Person person(const std::string& file, const PersonFields& fields) {
  archive::Person p;
  p.file = p.original = file;
  p.recordBytes = crlf(recordLines(fields));
  p.record = parsePersonRecord(p.recordBytes);
  return p;
}

// Three persons whose file, name and birth orders all differ, so a wrong sort cannot pass by
// chance: by name 0002, 0001, 0003; by birth 0003, 0002, 0001. One name is Latin, which the search
// tests rely on.
ArchiveView smallView() {
  ArchiveView v;
  v.persons.push_back(
      person("0001", {.name = "Анна Соколова", .sex = "Ж", .year = 1978, .extra = "Москва"}));
  v.persons.push_back(person("0002", {.name = "Boris Vetrov", .year = 1954, .extra = "Berlin"}));
  v.persons.push_back(
      person("0003", {.name = "Елена Морозова", .sex = "Ж", .year = 1950, .extra = "Сидней"}));
  // Filling persons alone lists nobody: refilter builds shown, and current() looks only there.
  refilter(v);
  return v;
}

// Follows the indices in shown back to file names, so a comparison checks the order as well as who
// is listed.
std::vector<std::string> shownFiles(const ArchiveView& v) {
  std::vector<std::string> files;
  for (int i : v.shown) files.push_back(v.persons[i].file);
  return files;
}

// Letters above 0x7F would become negative key codes where char is signed, hence the cast. Each
// key must also return no action, since typing only edits the search.
void type(ArchiveView& v, std::string_view utf8, const ArchiveScreen& s) {
  for (char c : utf8ToCp866(utf8)) EXPECT_FALSE(archiveKey(v, static_cast<unsigned char>(c), s));
}

// Function keys as readKeyCode gives them, scan code plus 256: F3 is 61 + 256 = 317. No plain
// CP866 character can reach that range.
constexpr int kF3 = kExtended + 61, kF4 = kExtended + 62, kF7 = kExtended + 65;
constexpr int kDel = kExtended + con::scan::kDel, kIns = kExtended + con::scan::kIns;

TEST(ArchiveList, TypingFiltersAndBackspaceAndEscTakeItBack) {
  // The flags after the title are newPerson, manage and deleted; exchange is left out and stays
  // false.
  const ArchiveScreen chooser{"", false, false, false};
  ArchiveView v = smallView();
  EXPECT_FALSE(archiveKey(v, kExtended + con::scan::kDown, chooser));
  ASSERT_EQ(v.current()->file, "0002");
  type(v, "о", chooser);  // Соколова, Морозова; Boris has a Latin o
  EXPECT_EQ(shownFiles(v), (std::vector<std::string>{"0001", "0003"}));
  EXPECT_EQ(v.current()->file, "0001");  // the chosen one is gone: the first is chosen
  // The search is now "оРОЗ", in mixed case, and still matches inside "Морозова".
  type(v, "РОЗ", chooser);
  EXPECT_EQ(shownFiles(v), std::vector<std::string>{"0003"});
  type(v, "x", chooser);
  EXPECT_TRUE(v.shown.empty());
  EXPECT_EQ(v.current(), nullptr);
  EXPECT_FALSE(archiveKey(v, con::kEnter, chooser));  // nobody to take
  // Takes off only the Latin x, so the search is "оРОЗ" again and 0003 returns.
  EXPECT_FALSE(archiveKey(v, con::kBackspace, chooser));
  EXPECT_EQ(shownFiles(v), std::vector<std::string>{"0003"});
  EXPECT_FALSE(archiveKey(v, con::kEsc, chooser));  // clears the search first
  EXPECT_EQ(v.search, "");
  EXPECT_EQ(shownFiles(v), (std::vector<std::string>{"0001", "0002", "0003"}));
  EXPECT_EQ(v.current()->file, "0003");  // still the one chosen
  EXPECT_EQ(archiveKey(v, con::kEsc, chooser), ListAction::Leave);
  // The place and the year stand in different fields, and "berlin" differs in case from the
  // record's "Berlin".
  type(v, "berlin 1954", chooser);
  EXPECT_EQ(shownFiles(v), std::vector<std::string>{"0002"});
  EXPECT_EQ(archiveKey(v, con::kEnter, chooser), ListAction::Take);
}

TEST(ArchiveList, F3ChangesTheOrderAndKeepsTheChosenPerson) {
  const ArchiveScreen chooser{"", false, false, false};
  ArchiveView v = smallView();
  EXPECT_FALSE(archiveKey(v, kExtended + con::scan::kEnd, chooser));
  ASSERT_EQ(v.current()->file, "0003");
  EXPECT_FALSE(archiveKey(v, kF3, chooser));
  EXPECT_EQ(v.order, archive::Order::Name);
  // In this order the Latin "Boris" comes before the Cyrillic names, and Анна before Елена.
  EXPECT_EQ(shownFiles(v), (std::vector<std::string>{"0002", "0001", "0003"}));
  EXPECT_EQ(v.current()->file, "0003");
  EXPECT_FALSE(archiveKey(v, kF3, chooser));
  EXPECT_EQ(v.order, archive::Order::Birth);
  // Earliest birth first: 1950, 1954, 1978.
  EXPECT_EQ(shownFiles(v), (std::vector<std::string>{"0003", "0002", "0001"}));
  // The third press wraps round from Birth to File.
  EXPECT_FALSE(archiveKey(v, kF3, chooser));
  EXPECT_EQ(v.order, archive::Order::File);
}

// The rows also fix how the flags combine: in the deleted list Enter restores, Esc goes back to
// the archive instead of leaving, and neither Del nor Ins answers, even with newPerson set.
TEST(ArchiveList, CommandsAnswerOnlyWhereTheScreenOffersThem) {
  struct Case {
    ArchiveScreen screen;
    int key;
    std::optional<ListAction> action;
  } cases[] = {
      {{"", false, false, false}, kIns, std::nullopt},
      {{"", true, false, false}, kIns, ListAction::NewPerson},
      {{"", false, false, false}, kF4, std::nullopt},
      {{"", false, true, false}, kF4, ListAction::Edit},
      {{"", false, true, false}, kDel, ListAction::Delete},
      {{"", false, true, false}, kF7, ListAction::ToggleDeleted},
      {{"", false, true, true}, kF7, ListAction::ToggleDeleted},
      {{"", false, true, true}, con::kEsc, ListAction::ToggleDeleted},
      {{"", false, true, true}, con::kEnter, ListAction::Restore},
      {{"", false, true, true}, kDel, std::nullopt},
      {{"", true, true, true}, kIns, std::nullopt},
  };
  for (const Case& c : cases) {
    // A fresh view for each row, because a key may change the view it is given and so colour the
    // next case.
    ArchiveView v = smallView();
    EXPECT_EQ(archiveKey(v, c.key, c.screen), c.action)
        << c.key << " manage " << c.screen.manage << " deleted " << c.screen.deleted;
  }
  // With nobody shown there is nothing to edit or delete.
  ArchiveView none;
  // The commands behind these keys use current() without asking whether it is null, so the key
  // handler has to hold them back when nobody is selected.
  EXPECT_EQ(archiveKey(none, kF4, {"", false, true, false}), std::nullopt);
  EXPECT_EQ(archiveKey(none, kDel, {"", false, true, false}), std::nullopt);
}

// Forty persons against 18 visible rows, so that paging has to scroll the list.
TEST(ArchiveList, PagesKeepTheChosenRowInSight) {
  ArchiveView v;
  for (int i = 1; i <= 40; ++i) {
    char file[8];
    std::snprintf(file, sizeof file, "%04d", i);
    v.persons.push_back(person(file, {}));
  }
  refilter(v);
  const ArchiveScreen chooser{"", false, false, false};
  archiveKey(v, kExtended + con::scan::kPgDn, chooser);
  // From row 0 a page goes down 18 rows to row 18. The window scrolls just far enough to hold it:
  // rows 1 to 18.
  EXPECT_EQ(v.selected, kArchiveVisibleRows);
  EXPECT_EQ(v.first, 1);
  archiveKey(v, kExtended + con::scan::kEnd, chooser);
  EXPECT_EQ(v.selected, 39);
  // The last window is rows 22 to 39, full to the bottom with no blank rows after the end.
  EXPECT_EQ(v.first, 40 - kArchiveVisibleRows);
  // The selected 0040 drops out, and the 11 left fit in the 18 rows, so the old scroll position of
  // 22 must fall back to 0.
  type(v, "001", chooser);  // 0001 and 0010..0019
  EXPECT_EQ(v.shown.size(), 11u);
  EXPECT_EQ(v.first, 0);
}

TEST(ArchiveList, ALineShowsSexPlaceAndTheRectifiedMark) {
  // Without a side file the name and the remark come from the record, the date is its UT date, and
  // the local clock shows dashes.
  archive::Person p = person("0001", {.name = "Анна Соколова",
                                      .sex = "Ж",
                                      .day = 11,
                                      .month = 5,
                                      .year = 1978,
                                      .hour = 23,
                                      .minute = 52,
                                      .second = 0,
                                      .extra = "клиент"});
  EXPECT_EQ(cp866ToUtf8(archiveLine(p)),
            "0001   Анна Соколова    Ж 11.05.1978 --:-- 23:52:00   клиент");
  std::string problem;
  // No file is read here, so the status is set by hand along with the content.
  p.side.status = SideStatus::Read;
  p.side.side = *parseSideFile(R"({"version": 1, "file": "0001",
      "fullName": "Анна Сергеевна Соколова-Вишневская", "place": {"name": "Москва"},
      "rectified": [{"ut": "1978-05-11T23:52:00", "saved": "2026-12-30T10:15:00"}]})",
                               problem);
  // The full name replaces the record's and is cut to 16 characters, and the place replaces the
  // remark. The side file has no local entry, so the clock keeps its dashes.
  EXPECT_EQ(cp866ToUtf8(archiveLine(p)),
            "0001   Анна Сергеевна С Ж 11.05.1978 --:-- 23:52:00 √ Москва");
}

}  // namespace
}  // namespace zodrin::modules
