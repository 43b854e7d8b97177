// zodrin-archive's list, delete and restore as a script runs them: their output, messages and
// exit codes, and every file of the archive before and after.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/files.h"
#include "tests/support/installation.h"

namespace {

namespace fs = std::filesystem;
using zodrin::test::crlf;
using zodrin::test::recordLines;
using Files = std::map<std::string, std::string>;

// What one run of the program left behind; exitCode is -1 when the program did not end by exiting,
// for example when a signal killed it.
struct Outcome {
  int exitCode;
  std::string out, err;
};

// Runs the program through the shell, with standard output read from a pipe and standard error
// sent to a file. That file lies beside the root, not in it, so it does not show up when a test
// compares the archive's files. The root is quoted here, but the arguments go in as they are: the
// shell splits them, and a test quotes what must stay one word.
Outcome run(const fs::path& root, const std::string& arguments) {
  const fs::path errFile = root.parent_path() / "stderr.txt";
  const std::string command = std::string(ZODRIN_ARCHIVE_PROGRAM) + " --root '" + root.string() +
                              "' " + arguments + " 2>'" + errFile.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  Outcome r{-1, {}, {}};
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) r.out.append(buf.data(), n);
  // The pipe is read to its end before this wait; a program with more output than the pipe holds
  // would otherwise block and never finish. The error file is read only afterwards, when it is
  // complete.
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = zodrin::test::readWhole(errFile);
  return r;
}

// Three persons: a Cyrillic name with a side file (full name, place), a Latin one with only
// its free text, one with ё.
struct SmallArchive {
  // Must stay declared before root, which is initialised from it.
  zodrin::test::Installation inst{"archive-commands"};
  fs::path root = inst.root();
  SmallArchive() {
    inst.write("UTIL/ARCHIVES/0001", crlf(recordLines({.name = "Анна Соколова",
                                                       .sex = "Ж",
                                                       .day = 12,
                                                       .month = 5,
                                                       .year = 1978,
                                                       .hour = 23,
                                                       .minute = 52,
                                                       .second = 0,
                                                       .extra = "клиент"})));
    inst.write("UTIL/PERSONS/0001.json", R"({"version": 1, "file": "0001",
  "fullName": "Анна Сергеевна Соколова", "place": {"name": "Москва"}})");
    inst.write("UTIL/ARCHIVES/0002",
               crlf(recordLines({.name = "Ivan Petrov", .year = 1985, .extra = "Berlin"})));
    inst.write("UTIL/ARCHIVES/0003", crlf(recordLines({.name = "Пётр Ёлкин", .year = 1960})));
  }
  // Maps each path relative to the root, such as UTIL/ARCHIVES/0001, to the file's whole content,
  // so comparing two maps finds a file added, lost, renamed or changed. Files lying directly in
  // UTIL are left out.
  Files files() const {
    Files all;
    for (const auto& e : fs::recursive_directory_iterator(root / "UTIL"))
      if (e.is_regular_file() && e.path().parent_path().filename() != "UTIL")
        all[fs::relative(e.path(), root).string()] = zodrin::test::readWhole(e.path());
    return all;
  }
};

// Picks the file names out of the JSON lines and joins them with spaces. The text searched for is
// 9 characters long, so the four-character name starts at 9 past the match.
std::string filesListed(const std::string& out) {
  std::string files;
  for (size_t at = out.find("{\"file\":\""); at != std::string::npos;
       at = out.find("{\"file\":\"", at + 1))
    files += (files.empty() ? "" : " ") + out.substr(at + 9, 4);
  return files;
}

TEST(ZodrinArchiveList, SearchesCyrillicAndLatinNamesCaseBlindAndChangesNothing) {
  SmallArchive a;
  const Files before = a.files();
  const Outcome all = run(a.root, "list");
  EXPECT_EQ(all.exitCode, 0) << all.err;
  // Compares the first line whole, which pins the order of the keys as well as their values.
  // Without a line end the length wraps round to 0 and the comparison fails.
  EXPECT_EQ(all.out.substr(0, all.out.find('\n') + 1),
            R"({"file":"0001","name":"Анна Сергеевна Соколова","sex":"f","date":"1978-05-12",)"
            R"("time":"23:52:00","place":"Москва","rectified":false})"
            "\n");
  EXPECT_EQ(filesListed(all.out), "0001 0002 0003");
  // Every word has to match the same person, though in different fields: "анна москва" finds a
  // name and a place, while "ivan москва" finds nobody. "ЕЛКИН" finding Ёлкин shows that е and ё
  // count as one letter.
  struct Case {
    const char* search;
    const char* files;
  } cases[] = {
      {"АННА", "0001"},   {"анна москва", "0001"}, {"сергеевна", "0001"}, {"IVAN", "0002"},
      {"petrov", "0002"}, {"berlin", "0002"},      {"ёлкин", "0003"},     {"ЕЛКИН", "0003"},
      {"1978", "0001"},   {"ivan москва", ""},     {"xyz", ""},           {"''", "0001 0002 0003"},
  };
  for (const Case& c : cases) {
    // Quotes keep a search of two words one argument. The case written as '' already has its
    // quotes and reaches the program as an empty search, which lists everyone.
    const Outcome r =
        run(a.root, std::string("list --search ") +
                        (c.search[0] == '\'' ? c.search : "'" + std::string(c.search) + "'"));
    EXPECT_EQ(r.exitCode, 0) << c.search << r.err;
    EXPECT_EQ(filesListed(r.out), c.files) << c.search;
  }
  EXPECT_EQ(a.files(), before);
}

TEST(ZodrinArchiveDelete, MovesThePersonAndRestoreBringsItBackUnderAFreeName) {
  SmallArchive a;
  const Files before = a.files();
  Outcome r = run(a.root, "delete 0001");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "zodrin-archive: 0001 (Анна Сергеевна Соколова) moved to " +
                       (a.root / "UTIL/DELETED/0001").string() + "\n");
  // Moving the entries to new keys states the whole result at once: the old paths are gone, the
  // new ones exist and the contents are unchanged.
  Files expected = before;
  expected["UTIL/DELETED/0001"] = expected.extract("UTIL/ARCHIVES/0001").mapped();
  expected["UTIL/DELETED/0001.json"] = expected.extract("UTIL/PERSONS/0001.json").mapped();
  EXPECT_EQ(a.files(), expected);
  r = run(a.root, "list --deleted");
  EXPECT_EQ(filesListed(r.out), "0001");
  EXPECT_NE(r.out.find(R"("original":"0001")"), std::string::npos) << r.out;

  // Restored under its old name, both files are as they were.
  r = run(a.root, "restore 0001");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "zodrin-archive: 0001 (Анна Сергеевна Соколова) restored as " +
                       (a.root / "UTIL/ARCHIVES/0001").string() + "\n");
  EXPECT_EQ(a.files(), before);

  // Restored after another person took the name: the next free one.
  ASSERT_EQ(run(a.root, "delete 0002").exitCode, 0);
  // With 0001 restored, 0002 taken here and 0003 never touched, the next free name is 0004.
  a.inst.write("UTIL/ARCHIVES/0002", crlf(recordLines({.name = "Новый"})));
  r = run(a.root, "restore 0002");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "zodrin-archive: 0002 (Ivan Petrov) restored as " +
                       (a.root / "UTIL/ARCHIVES/0004").string() + " (0002 is taken)\n");
  EXPECT_EQ(a.inst.read("UTIL/ARCHIVES/0004"), before.at("UTIL/ARCHIVES/0002"));
}

TEST(ZodrinArchiveDelete, ANameThatIsNoPersonIsRefusedWithCodeTwo) {
  SmallArchive a;
  // A file that lies among the persons but holds no record must be refused like a missing one.
  a.inst.write("UTIL/ARCHIVES/NOTE", "not a record\r\n");
  const Files before = a.files();
  // The first four are refused by the archive commands, the last four while the command line is
  // parsed; both ways end with code 2.
  struct Case {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"delete 0009", "zodrin-archive: delete: no person '0009' in "},
      {"delete NOTE", "zodrin-archive: delete: no person 'NOTE' in "},
      {"delete ../ARCHIVES/0001", "zodrin-archive: delete: no person '../ARCHIVES/0001' in "},
      {"restore 0001", "zodrin-archive: restore: no deleted person '0001' in "},
      {"delete", "zodrin-archive: delete: one NNNN expected, got 0"},
      {"restore 0001 0002", "zodrin-archive: restore: one NNNN expected, got 2"},
      {"list --person 0001", "zodrin-archive: list: unknown option '--person'"},
      {"list --search", "zodrin-archive: --search needs a value"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(a.root, c.arguments);
    EXPECT_EQ(r.exitCode, 2) << c.arguments;
    // Only the start is compared, since a folder path or the usage text follows it.
    EXPECT_TRUE(r.err.starts_with(c.message)) << c.arguments << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.arguments;
  }
  EXPECT_EQ(a.files(), before);
}

}  // namespace
