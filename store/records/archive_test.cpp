#include "store/records/archive.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <thread>

#include "store/records/records.h"
#include "tests/support/files.h"
#include "tests/support/installation.h"

namespace zodrin::archive {
namespace {

namespace fs = std::filesystem;
using test::crlf;
using test::PersonFields;
using test::readWhole;
using test::recordLines;
using test::writeWhole;

// A fixed time, so the history entries a call writes can be composed beforehand and compared byte
// for byte.
constexpr const char* kSaved = "2027-01-02T03:04:05";

// Three persons: 0001 with a side file and the grades MERAN saves, 0002 with neither,
// 0003 with a side file whose place is a town.
struct SmallArchive {
  // The process number and a counter make up its name, so test processes running side by side, or
  // two archives in one process, do not share a folder.
  fs::path root;
  Folders folders;

  SmallArchive() {
    static int n = 0;
    root = fs::temp_directory_path() /
           ("zodrin-archive-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    // A process number can come round again, so what an earlier run left under the same name is
    // cleared first.
    fs::remove_all(root);
    folders = Folders::of(root);
    // UTIL\DELETED is not made here: tests rely on its absence, both to see a missing folder
    // listed as empty and to put a link in its place.
    fs::create_directories(folders.archives);
    // The record holds UT: 11 May 23:52 is 12 May 02:52 in the side file's local entry, three
    // hours ahead. The two dates differ, so a search can show that both are looked at. The
    // rectified moment equals the record's, which makes rectified() true until the birth moment is
    // edited.
    PersonFields anna{.name = "Анна Соколова",
                      .sex = "Ж",
                      .day = 11,
                      .month = 5,
                      .year = 1978,
                      .hour = 23,
                      .minute = 52,
                      .second = 0,
                      .extra = "клиент"};
    std::vector<std::string> annaLines = recordLines(anna);
    // Thirteen lines and twelve grades make the 25-line form of a record; the other two persons
    // have the short form.
    for (int g = 0; g < 12; ++g) annaLines.push_back(formatGrade(g * 0.5));
    writeWhole(folders.archives / "0001", crlf(annaLines));
    writeWhole(folders.persons / "0001.json", R"({"version": 1, "file": "0001",
  "fullName": "Анна Сергеевна Соколова", "sex": "f",
  "place": {"name": "Москва", "country": "Россия"},
  "local": {"date": "1978-05-12", "time": "02:52:00", "calendar": "gregorian"},
  "rectified": [{"ut": "1978-05-11T23:52:00", "saved": "2026-12-30T10:15:00"}]}
)");
    PersonFields ivan{.name = "Ivan Petrov", .sex = "М", .year = 1985, .extra = "Berlin"};
    writeWhole(folders.archives / "0002", crlf(recordLines(ivan)));
    // The record says 1960 and the side file 1917 in the old calendar, so a search for the 1917
    // date can only succeed through the side file. The empty free text leaves the side file as the
    // only source of a place.
    PersonFields petr{.name = "Пётр Ёлкин", .sex = "М", .year = 1960, .extra = ""};
    writeWhole(folders.archives / "0003", crlf(recordLines(petr)));
    writeWhole(folders.persons / "0003.json",
               R"({"version": 1, "file": "0003", "place": {"name": "Санкт-Петербург"},
                   "local": {"date": "1917-06-02", "time": "10:00:00", "calendar": "julian"}})");
  }
  ~SmallArchive() { fs::remove_all(root); }

  // Every file under the root by its relative path.
  std::map<std::string, std::string> files() const {
    // Keys look like "UTIL/ARCHIVES/0001". Only regular files count, so an emptied UTIL\DELETED
    // folder does not make two snapshots differ, while a forgotten temporary file would.
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file()) all[fs::relative(e.path(), root).string()] = readWhole(e.path());
    return all;
  }
};

std::vector<std::string> fileNames(const std::vector<Person>& persons) {
  std::vector<std::string> names;
  for (const Person& p : persons) names.push_back(p.file);
  return names;
}

TEST(Archive, ListsPersonsWithWhatTheirSideFilesSay) {
  SmallArchive a;
  writeWhole(a.folders.archives / "NOTE.TXT", "not a record\r\n");
  // The contents are a good record; only the name, longer than four characters, keeps it out of
  // the list. An unfinished replacement must not show up as a person.
  writeWhole(a.folders.archives / "0004.zodrin-new", crlf(recordLines({})));
  const Listing l = listPersons(a.folders);
  ASSERT_EQ(l.folder, DosCode::Ok);
  ASSERT_EQ(fileNames(l.persons), (std::vector<std::string>{"0001", "0002", "0003"}));
  const Person& anna = l.persons[0];
  EXPECT_EQ(anna.displayName(), "Анна Сергеевна Соколова");
  EXPECT_EQ(anna.place(), "Москва");
  EXPECT_EQ(anna.sex(), "f");
  EXPECT_TRUE(anna.rectified());
  const Person& ivan = l.persons[1];
  EXPECT_EQ(ivan.displayName(), "Ivan Petrov");
  EXPECT_EQ(ivan.place(), "Berlin");  // the free text without a side file
  EXPECT_EQ(ivan.sex(), "m");
  EXPECT_FALSE(ivan.rectified());
  EXPECT_EQ(l.persons[2].place(), "Санкт-Петербург");

  // The same absence means two things: without its archive folder an installation is broken, while
  // without a deleted folder nothing has been deleted yet.
  fs::remove_all(a.folders.archives);
  EXPECT_EQ(listPersons(a.folders).folder, DosCode::PathNotFound);
  EXPECT_EQ(listDeleted(a.folders).folder, DosCode::Ok);  // none deleted yet
}

TEST(Archive, SearchIsCaseBlindInCyrillicAndLatinAndNeedsEveryWord) {
  SmallArchive a;
  const Listing l = listPersons(a.folders);
  struct Case {
    const char* query;
    std::vector<std::string> found;
  } cases[] = {
      {"", {"0001", "0002", "0003"}},
      {"анна", {"0001"}},
      {"АННА", {"0001"}},
      {"сергеевна", {"0001"}},  // the full name of the side file
      {"соколова москва", {"0001"}},
      {"москва 1985", {}},
      {"IVAN", {"0002"}},
      {"iVaN pet", {"0002"}},
      {"berlin", {"0002"}},  // the free text
      {"1978", {"0001"}},
      {"05.1978", {"0001"}},
      {"петр", {"0003"}},  // ё is searched as е
      {"ЁЛКИН", {"0003"}},
      {"санкт", {"0003"}},
      {"0002", {"0002"}},
      {"  ivan  ", {"0002"}},
      {"xyz", {}},
      {"12.05.1978", {"0001"}},  // the local date beside the UT one
      {"02.06.1917", {"0003"}},  // an old-style date as typed
      // Latin finds Cyrillic by its transliterations.
      {"anna sokolova", {"0001"}},
      {"Sergeyevna", {"0001"}},
      {"moskva", {"0001"}},
      {"elkin", {"0003"}},
      {"petr", {"0002", "0003"}},
      {"sankt-peterburg", {"0003"}},
      {"annaz", {}},
  };
  // The words may match in different fields, but all in one person: "москва 1985" finds no one, as
  // Москва belongs to 0001 and 1985 to 0002. "petr" finds two, Petrov as it is written and Пётр by
  // transliteration.
  for (const Case& c : cases) {
    std::vector<std::string> found;
    for (const Person& p : l.persons)
      if (matchesUtf8(p, c.query)) found.push_back(p.file);
    EXPECT_EQ(found, c.found) << c.query;
  }
  // Typed on the screen in CP866, capitals and small letters alike.
  EXPECT_EQ(foldCp866("\x80\xad\xad\xa0"), foldUtf8("анна"));  // "Анна"
  EXPECT_EQ(foldCp866("\xf0\xeb"), foldUtf8("еы"));            // "Ёы"
}

TEST(Archive, SortsByFileNameOrBirth) {
  SmallArchive a;
  std::vector<Person> persons = listPersons(a.folders).persons;
  // Latin letters come before Cyrillic ones, so Ivan leads, then Анна, then Пётр. Each order
  // expected here differs from the one before it, so a sort that did nothing would fail at every
  // step.
  sortPersons(persons, Order::Name);
  EXPECT_EQ(fileNames(persons), (std::vector<std::string>{"0002", "0001", "0003"}));
  sortPersons(persons, Order::Birth);
  EXPECT_EQ(fileNames(persons), (std::vector<std::string>{"0003", "0001", "0002"}));
  sortPersons(persons, Order::File);
  EXPECT_EQ(fileNames(persons), (std::vector<std::string>{"0001", "0002", "0003"}));
}

TEST(Archive, DeleteMovesBothFilesAsTheyAreAndRestoreBringsThemBack) {
  SmallArchive a;
  const auto before = a.files();
  Outcome d = deletePerson(a.folders, "0001");
  ASSERT_EQ(d.code, DosCode::Ok) << d.faultPath;
  EXPECT_EQ(d.name, "0001");
  auto expected = before;
  // extract takes the entry out under its old key and the assignment puts its bytes under the new
  // one, so the expected snapshot says both that the file arrived unchanged and that it left its
  // old place.
  expected["UTIL/DELETED/0001"] = expected.extract("UTIL/ARCHIVES/0001").mapped();
  expected["UTIL/DELETED/0001.json"] = expected.extract("UTIL/PERSONS/0001.json").mapped();
  EXPECT_EQ(a.files(), expected);
  const Listing deleted = listDeleted(a.folders);
  ASSERT_EQ(fileNames(deleted.persons), std::vector<std::string>{"0001"});
  EXPECT_EQ(deleted.persons[0].displayName(), "Анна Сергеевна Соколова");

  // The old name is still free, so both files come back byte for byte, with no history entry
  // added.
  const Outcome r = restorePerson(a.folders, "0001", kSaved);
  ASSERT_EQ(r.code, DosCode::Ok) << r.faultPath;
  EXPECT_EQ(r.name, "0001");
  EXPECT_EQ(r.note, "");
  EXPECT_EQ(a.files(), before);
}

TEST(Archive, ARestoredPersonWhoseNameWasTakenGoesToTheNextFreeOne) {
  SmallArchive a;
  const auto before = a.files();
  ASSERT_EQ(deletePerson(a.folders, "0001").code, DosCode::Ok);
  std::string taken;
  // The new record takes the lowest free number, which the deletion has just made 0001.
  ASSERT_EQ(createPersonRecord(a.folders.archives, crlf(recordLines({})), taken), DosCode::Ok);
  ASSERT_EQ(taken, "0001");  // a new person took the free name meanwhile

  const Outcome r = restorePerson(a.folders, "0001", kSaved);
  ASSERT_EQ(r.code, DosCode::Ok) << r.faultPath;
  // 0001 to 0003 are all in use by now, so 0004 is the next free name.
  EXPECT_EQ(r.name, "0004");
  EXPECT_EQ(readWhole(a.folders.archives / "0004"), before.at("UTIL/ARCHIVES/0001"));
  // Its side file names it now and says why, and keeps everything else.
  std::string problem;
  auto side = parseSideFile(before.at("UTIL/PERSONS/0001.json"), problem);
  ASSERT_TRUE(side) << problem;
  // The expected file is the old one parsed, given the new name and one history entry, and
  // formatted again, so a field lost on the way would show up in the comparison.
  side->file = "0004";
  side->history.push_back({kSaved, "restored as 0004 (deleted as 0001)", {}});
  EXPECT_EQ(readWhole(a.folders.persons / "0004.json"), formatSideFile(*side));
  EXPECT_TRUE(listDeleted(a.folders).persons.empty());
  EXPECT_FALSE(fs::exists(a.folders.deleted / "0001.json"));
}

TEST(Archive, ADeletedSideFileThatCannotBeReadStaysWhereItIs) {
  SmallArchive a;
  ASSERT_EQ(deletePerson(a.folders, "0003").code, DosCode::Ok);
  // A restoration under the old name moves the side file as it is. Only a new name has to be
  // written into it, so the test needs both an unreadable side file and a taken name to reach this
  // case.
  writeWhole(a.folders.deleted / "0003.json", "{not json");
  writeWhole(a.folders.archives / "0003", crlf(recordLines({})));  // the name taken meanwhile
  const Outcome r = restorePerson(a.folders, "0003", kSaved);
  // The person counts as restored although the side file stayed behind; the note is what tells the
  // user.
  ASSERT_EQ(r.code, DosCode::Ok);
  EXPECT_EQ(r.name, "0004");
  EXPECT_NE(r.note.find("side file left in"), std::string::npos) << r.note;
  EXPECT_EQ(readWhole(a.folders.deleted / "0003.json"), "{not json");
  EXPECT_FALSE(fs::exists(a.folders.persons / "0004.json"));
}

TEST(Archive, ASecondDeletionOfOneNameIsKeptBesideTheFirst) {
  SmallArchive a;
  const std::string ivan = readWhole(a.folders.archives / "0002");
  ASSERT_EQ(deletePerson(a.folders, "0002").code, DosCode::Ok);
  std::string taken;
  const std::string other = crlf(recordLines({.name = "Другой"}));
  ASSERT_EQ(createPersonRecord(a.folders.archives, other, taken), DosCode::Ok);
  ASSERT_EQ(taken, "0002");
  const Outcome d = deletePerson(a.folders, "0002");
  ASSERT_EQ(d.code, DosCode::Ok);
  // UTIL\DELETED already holds a 0002, and a move never replaces its target, so the second one
  // gets a suffix. The listing still gives 0002 as its original name, which is where a restoration
  // tries to put it.
  EXPECT_EQ(d.name, "0002~2");
  const Listing deleted = listDeleted(a.folders);
  ASSERT_EQ(fileNames(deleted.persons), (std::vector<std::string>{"0002", "0002~2"}));
  EXPECT_EQ(deleted.persons[1].original, "0002");
  // Its old name is free again: the later one goes back there, the earlier one to the next.
  EXPECT_EQ(restorePerson(a.folders, "0002~2", kSaved).name, "0002");
  EXPECT_EQ(readWhole(a.folders.archives / "0002"), other);
  // The other person has just taken 0002 again, and 0003 is in use.
  EXPECT_EQ(restorePerson(a.folders, "0002", kSaved).name, "0004");
  EXPECT_EQ(readWhole(a.folders.archives / "0004"), ivan);
}

TEST(Archive, WhatIsNotAPersonIsNeitherDeletedNorRestored) {
  SmallArchive a;
  writeWhole(a.folders.archives / "NOTE", "not a record\r\n");
  const auto before = a.files();
  // Each name fails in its own way: no such file, four characters but no record inside, empty, a
  // folder, a path that would lead to a real record if it were simply joined on, and five
  // characters.
  for (const char* name : {"0009", "NOTE", "", "..", "../ARCHIVES/0001", "00001"})
    EXPECT_EQ(deletePerson(a.folders, name).code, DosCode::FileNotFound) << name;
  // 0001 exists, but in the archive: a restoration looks only among the deleted.
  for (const char* name : {"0009", "0001", "0001.json", "", ".."})
    EXPECT_EQ(restorePerson(a.folders, name, kSaved).code, DosCode::FileNotFound) << name;
  EXPECT_EQ(a.files(), before);
  // A DELETED that links out of the installation is not followed.
  const fs::path elsewhere = a.root.string() + "-elsewhere";
  fs::create_directories(elsewhere);
  fs::create_symlink(elsewhere, a.folders.deleted);
  const Outcome linked = deletePerson(a.folders, "0001");
  EXPECT_EQ(linked.code, DosCode::AccessDenied);
  EXPECT_EQ(linked.faultPath, a.folders.deleted.string());
  // The target lies outside the root, where the snapshots do not see it, so it is checked and
  // removed separately.
  EXPECT_TRUE(fs::is_empty(elsewhere));
  // Removes the link itself, not the folder it points to.
  fs::remove(a.folders.deleted);
  EXPECT_EQ(a.files(), before);
  fs::remove_all(elsewhere);
}

// Calls that fail the rename of one path, as a full or broken disk would.
struct FailingMove : files::Os {
  // Compared with the end of the target path, so a test need not know the temporary root. While it
  // is empty every rename fails, as every path ends with an empty string; set it before installing
  // the object.
  std::string failTo;
  int renameNoReplace(const char* from, const char* to) override {
    if (std::string_view(to).ends_with(failTo)) {
      // The tests expect this error to come back as DosCode::DiskWrite.
      errno = EIO;
      return -1;
    }
    return files::Os::renameNoReplace(from, to);
  }
};

TEST(Archive, ADeletionThatFailsHalfWayPutsTheSideFileBack) {
  SmallArchive a;
  const auto before = a.files();
  FailingMove os;
  // The side file's target ends in "0001.json" and does not match, so its move succeeds and only
  // the record's fails. The move back goes to another folder and is let through as well.
  os.failTo = "DELETED/0001";  // the record's move, after the side file's
  files::ScopedOs scoped(os);
  const Outcome d = deletePerson(a.folders, "0001");
  EXPECT_EQ(d.code, DosCode::DiskWrite);
  // The fault is reported at the record's place in the archive, not at the target of the move.
  EXPECT_EQ(d.faultPath, (a.folders.archives / "0001").string());
  auto now = a.files();
  EXPECT_EQ(now, before);
}

TEST(Archive, ARestoreThatCannotMoveTheRecordLeavesItDeleted) {
  SmallArchive a;
  ASSERT_EQ(deletePerson(a.folders, "0003").code, DosCode::Ok);
  const auto deleted = a.files();
  FailingMove os;
  // Only 0003 is blocked; a move to 0004 would succeed. The error expected below therefore shows
  // that a disk fault ends the restoration, and that only a taken name leads on to the next
  // number.
  os.failTo = "ARCHIVES/0003";
  files::ScopedOs scoped(os);
  EXPECT_EQ(restorePerson(a.folders, "0003", kSaved).code, DosCode::DiskWrite);
  EXPECT_EQ(a.files(), deleted);
}

TEST(Archive, AnEditRewritesTheChangedLinesAndKeepsTheHistory) {
  SmallArchive a;
  EditSession s;
  ASSERT_EQ(openEdit(a.folders, "0001", s), DosCode::Ok);
  // Read before the save, which rewrites this file; the expected history is built on the old
  // contents.
  const std::string oldSide = readWhole(a.folders.persons / "0001.json");
  PersonRecord e = s.record;
  e.birthDay = 12;
  e.latitudeMin = 46;
  const EditResult r = saveEdit(a.folders, s, e, kSaved);
  ASSERT_EQ(r.status, EditStatus::Saved) << r.faultPath;
  EXPECT_EQ(r.changes, (std::vector<std::string>{"date 11.05.1978 -> 12.05.1978",
                                                 "latitude 55°45' N -> 55°46' N"}));
  // Only the day and the latitude's minutes change; the grades of the old moment go.
  std::vector<std::string> lines = test::splitCrlf(s.recordBytes);
  // Cuts the twelve grades off the 25 lines. They belong to the old moment and place, and both
  // change here.
  lines.resize(13);
  lines[2] = "12";
  lines[9] = "46";
  EXPECT_EQ(readWhole(a.folders.archives / "0001"), crlf(lines));
  std::string problem;
  auto side = parseSideFile(oldSide, problem);
  side->history.push_back({kSaved, r.changes[0], {}});
  side->history.push_back({kSaved, r.changes[1], {}});
  EXPECT_EQ(readWhole(a.folders.persons / "0001.json"), formatSideFile(*side));
  // The record no longer holds the rectified moment.
  EXPECT_FALSE(listPersons(a.folders).persons[0].rectified());
}

TEST(Archive, ANameEditKeepsTheGradesAndStartsASideFileWhereThereWasNone) {
  SmallArchive a;
  EditSession s;
  ASSERT_EQ(openEdit(a.folders, "0001", s), DosCode::Ok);
  PersonRecord e = s.record;
  // Record text is CP866, unlike the side file, so the bytes are given as such.
  e.name = "\x80\xad\xad\xa0";  // Анна
  ASSERT_EQ(saveEdit(a.folders, s, e, kSaved).status, EditStatus::Saved);
  std::vector<std::string> lines = test::splitCrlf(s.recordBytes);
  lines[0] = e.name;
  // All 25 lines stay: a name has no bearing on the moment or the place, so the grades remain
  // valid.
  EXPECT_EQ(readWhole(a.folders.archives / "0001"), crlf(lines));
  // The full name in the side file goes before the record's name, so the new name shows only
  // because the save changed it there too.
  EXPECT_EQ(listPersons(a.folders).persons[0].displayName(), "Анна");

  ASSERT_EQ(openEdit(a.folders, "0002", s), DosCode::Ok);
  e = s.record;
  e.extraText = "Paris";
  const EditResult r = saveEdit(a.folders, s, e, kSaved);
  ASSERT_EQ(r.status, EditStatus::Saved);
  EXPECT_EQ(r.changes, std::vector<std::string>{"text \"Berlin\" -> \"Paris\""});
  // The new side file holds its person's file name and the one history entry, nothing more: name
  // and sex are not copied into it, as they did not change.
  PersonSide side;
  side.file = "0002";
  side.history.push_back({kSaved, r.changes[0], {}});
  EXPECT_EQ(readWhole(a.folders.persons / "0002.json"), formatSideFile(side));
}

TEST(Archive, AnEditWithoutChangesWritesNothing) {
  SmallArchive a;
  const auto before = a.files();
  EditSession s;
  ASSERT_EQ(openEdit(a.folders, "0003", s), DosCode::Ok);
  PersonRecord e = s.record;
  e.extraText = "";  // an empty free text reads as 15 blanks: the same record
  EXPECT_EQ(saveEdit(a.folders, s, e, kSaved).status, EditStatus::Unchanged);
  EXPECT_EQ(a.files(), before);
}

TEST(Archive, TheSecondOfTwoEditsOfOnePersonIsRefused) {
  SmallArchive a;
  EditSession first, second;
  ASSERT_EQ(openEdit(a.folders, "0002", first), DosCode::Ok);
  ASSERT_EQ(openEdit(a.folders, "0002", second), DosCode::Ok);
  PersonRecord e1 = first.record, e2 = second.record;
  e1.birthHour = 9;
  e2.name = "Ivan";
  ASSERT_EQ(saveEdit(a.folders, first, e1, kSaved).status, EditStatus::Saved);
  const auto afterFirst = a.files();
  // The two edits touch different fields, the hour and the name, yet they are not merged: the
  // whole record is compared with the bytes read at opening.
  EXPECT_EQ(saveEdit(a.folders, second, e2, kSaved).status, EditStatus::ChangedMeanwhile);
  // The refused edit leaves no trace in the history either, so the side file has to wait until the
  // record is saved.
  EXPECT_EQ(a.files(), afterFirst);

  // A person deleted while open is not brought back by the save.
  ASSERT_EQ(openEdit(a.folders, "0003", first), DosCode::Ok);
  ASSERT_EQ(deletePerson(a.folders, "0003").code, DosCode::Ok);
  const auto afterDelete = a.files();
  e1 = first.record;
  e1.birthHour = 9;
  // A vanished record counts as changed, not as a failed write, and neither of its files is made
  // anew.
  EXPECT_EQ(saveEdit(a.folders, first, e1, kSaved).status, EditStatus::ChangedMeanwhile);
  EXPECT_EQ(a.files(), afterDelete);
}

// Another window's save that lands just as this one starts: the comparison must happen under
// the replacement, not before it.
struct SaveOfAnotherWindow : files::Os {
  // The bytes are written once and then cleared, so later temporary files in the same save do not
  // trigger it again.
  std::string target, bytes;
  int open(const char* path, int flags, unsigned mode) override {
    // Opening the temporary file marks the start of the replacement. A comparison finished before
    // this point would still have seen the old bytes, and the save would then overwrite the other
    // window's record.
    if (files::isTemporaryPath(path) && !bytes.empty()) {
      writeWhole(target, bytes);
      bytes.clear();
    }
    return files::Os::open(path, flags, mode);
  }
};

TEST(Archive, AnEditComparesTheRecordUnderTheReplacement) {
  SmallArchive a;
  EditSession s;
  ASSERT_EQ(openEdit(a.folders, "0002", s), DosCode::Ok);
  SaveOfAnotherWindow os;
  os.target = (a.folders.archives / "0002").string();
  os.bytes = crlf(recordLines({.name = "Ivan Petrov", .year = 1986}));
  PersonRecord e = s.record;
  e.birthMinute = 6;
  {
    // The inner block ends the substitution before the files are read back.
    files::ScopedOs scoped(os);
    EXPECT_EQ(saveEdit(a.folders, s, e, kSaved).status, EditStatus::ChangedMeanwhile);
  }
  EXPECT_EQ(readWhole(a.folders.archives / "0002"),
            crlf(recordLines({.name = "Ivan Petrov", .year = 1986})));
  EXPECT_FALSE(fs::exists(a.folders.persons / "0002.json"));
}

// A side-file save takes the lock a deletion holds and needs the record: one racing a
// deletion never leaves a side file without its person, and one that would grow past what
// the readers take is refused, saying so, with the file as it was.
TEST(UpdateSideFile, NeedsTheRecordAndStaysWithinTheReadersLimit) {
  SmallArchive a;
  const auto addEvent = [](PersonSide& s) { s.events.push_back({"2001", "move", "", {}}); };
  EXPECT_EQ(updateSideFile(a.folders, "0002", addEvent), "");
  // 0002 had no side file, so the first save has made one.
  EXPECT_EQ(readSideFile(a.folders.persons / "0002.json", "0002").side.events.size(), 1u);
  ASSERT_EQ(deletePerson(a.folders, "0003").code, DosCode::Ok);
  const std::string gone = updateSideFile(a.folders, "0003", addEvent);
  EXPECT_NE(gone.find("0003 is no longer in the archive"), std::string::npos) << gone;
  EXPECT_FALSE(fs::exists(a.folders.persons / "0003.json"));

  const std::string before = readWhole(a.folders.persons / "0001.json");
  // The comment alone is as long as the limit, so with the rest of the file around it the result
  // is always over.
  const std::string big = updateSideFile(
      a.folders, "0001", [](PersonSide& s) { s.comment = std::string(kSideFileLimit, 'x'); });
  EXPECT_NE(big.find("more than the 1024 KiB a side file may hold"), std::string::npos) << big;
  EXPECT_EQ(readWhole(a.folders.persons / "0001.json"), before);

  // Racing: every save either lands with its record or is refused; none makes an orphan.
  for (int round = 0; round < 20; ++round) {
    // The result is ignored because both are right: a save that gets the lock first has its side
    // file moved along with the record, one that comes second is refused.
    std::thread save([&] { updateSideFile(a.folders, "0002", addEvent); });
    const Outcome out = deletePerson(a.folders, "0002");
    // Joined before the checks, so a late save can neither slip past them nor land in the next
    // round.
    save.join();
    ASSERT_EQ(out.code, DosCode::Ok);
    ASSERT_FALSE(fs::exists(a.folders.persons / "0002.json")) << round;
    // Puts the record back for the next round. It would not get the name 0002 if a stray side file
    // still held it.
    ASSERT_EQ(restorePerson(a.folders, out.name, kSaved).name, "0002");
  }
}

}  // namespace
}  // namespace zodrin::archive
