// KOLT as the astrologer keeps the archive, run headless on a copy of the demo installation:
// the search, an edit in KOLB's form, a deletion and a restoration under a taken name, with
// every file of the archive compared after each step.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "store/records/side_file.h"
#include "tests/support/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using zodrin::test::DemoInstallation;
using Files = std::map<std::string, std::string>;

// Every file of the archive's three folders by its path from the installation.
Files archiveFiles(const DemoInstallation& inst) {
  Files all;
  for (const char* folder : {"UTIL/ARCHIVES", "UTIL/PERSONS", "UTIL/DELETED"}) {
    if (!fs::exists(inst.root() / folder)) continue;
    for (const auto& e : fs::directory_iterator(inst.root() / folder))
      all[fs::relative(e.path(), inst.root()).string()] =
          inst.read(fs::relative(e.path(), inst.root()).string());
  }
  return all;
}

// The side file a step wrote, checked to be this one but for the dates of its history.
void expectSideFile(const std::string& bytes, zodrin::PersonSide expected) {
  std::string problem;
  auto side = zodrin::parseSideFile(bytes, problem);
  ASSERT_TRUE(side) << problem;
  ASSERT_EQ(side->history.size(), expected.history.size()) << bytes;
  for (size_t k = 0; k < expected.history.size(); ++k) {
    EXPECT_TRUE(
        std::regex_match(side->history[k].saved, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")));
    expected.history[k].saved = side->history[k].saved;
  }
  EXPECT_EQ(bytes, zodrin::formatSideFile(expected));
}

constexpr const char* kAnnasSide = R"({
  "version": 1,
  "file": "0001",
  "fullName": "Анна Сергеевна Соколова",
  "place": {"name": "Москва", "zone": "Europe/Moscow", "source": "atlas"},
  "local": {"date": "1978-05-13", "time": "02:52:00", "calendar": "gregorian"},
  "offsetSeconds": 10800, "offsetSource": "atlas",
  "recordedUt": "1978-05-12T23:52:00"
}
)";

TEST(KoltArchive, FilterEditDeleteAndRestoreChangeOnlyWhatTheySay) {
  DemoInstallation inst;
  inst.write("UTIL/PERSONS/0001.json", kAnnasSide);
  fs::remove(inst.root() / "UTIL/PERSONS/0003.json");  // a person entered before side files
  const Files start = archiveFiles(inst);

  // The search: the side file's full name and place show, Cyrillic capitals find small
  // letters; Enter hands the one found over and nothing else changes.
  auto r = inst.run("UTIL/KOLT.EXE", "type СЕРГЕЕВНА\nkey Enter\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("0001   Анна Сергеевна С Ж 13.05.1978 02:52 23:52:00   Москва"));
  EXPECT_TRUE(inst.logged("1 из 5"));
  EXPECT_EQ(inst.read("UTIL/BUF"), "P\r\n0001\r\n");
  EXPECT_EQ(archiveFiles(inst), start);

  // The edit: F4 opens KOLB's form of the person found; the day goes from 21 to 22. Only
  // that line of the record changes, and the history says so in a new side file.
  r = inst.run("UTIL/KOLT.EXE",
               "type морозова\nkey F4\nkey Esc\nkey Esc\n"
               "[KOLB]\nkey Down\nkey Down\nkey Backspace\nkey Backspace\ntype 22\nkey F2\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Правка персоны 0003"));
  EXPECT_TRUE(inst.logged("Исправлено: 0003"));
  EXPECT_EQ(inst.read("UTIL/BUF"), "E\r\n");
  Files edited = start;
  std::string& record = edited["UTIL/ARCHIVES/0003"];
  record.replace(record.find("\r\n21\r\n"), 6, "\r\n22\r\n");
  edited["UTIL/PERSONS/0003.json"] = inst.read("UTIL/PERSONS/0003.json");
  EXPECT_EQ(archiveFiles(inst), edited);
  zodrin::PersonSide side;
  side.file = "0003";
  side.history.push_back({"", "date 21.08.1990 -> 22.08.1990", {}});
  expectSideFile(edited["UTIL/PERSONS/0003.json"], side);

  // The deletion: refused once, then moved with its side file into UTIL/DELETED as it is.
  r = inst.run("UTIL/KOLT.EXE",
               "type морозова\nkey Del\nkey н\nkey Del\nkey L\nkey Esc\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Удалить запись \"Елена Морозова\"? Д/Н"));
  EXPECT_TRUE(inst.logged("Перенесено в UTIL\\DELETED\\0003: Елена Морозова"));
  Files deleted = edited;
  deleted["UTIL/DELETED/0003"] = deleted.extract("UTIL/ARCHIVES/0003").mapped();
  deleted["UTIL/DELETED/0003.json"] = deleted.extract("UTIL/PERSONS/0003.json").mapped();
  EXPECT_EQ(archiveFiles(inst), deleted);

  // Another person took the name meanwhile: the restored one goes to the next free name and
  // its side file says so; the other person stays as it is.
  const std::string other = inst.read("UTIL/ARCHIVES/0005");
  inst.write("UTIL/ARCHIVES/0003", other);
  deleted["UTIL/ARCHIVES/0003"] = other;
  r = inst.run("UTIL/KOLT.EXE", "key F7\nkey Enter\nkey Esc\nkey Esc\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(inst.logged("Удалённые персоны"));
  EXPECT_TRUE(inst.logged("Имя 0003 занято, восстановлено как 0006: Елена Морозова"));
  Files restored = deleted;
  restored["UTIL/ARCHIVES/0006"] = restored.extract("UTIL/DELETED/0003").mapped();
  restored.erase("UTIL/DELETED/0003.json");
  restored["UTIL/PERSONS/0006.json"] = inst.read("UTIL/PERSONS/0006.json");
  EXPECT_EQ(archiveFiles(inst), restored);
  side.file = "0006";
  side.history.push_back({"", "restored as 0006 (deleted as 0003)", {}});
  expectSideFile(restored["UTIL/PERSONS/0006.json"], side);
}

}  // namespace
