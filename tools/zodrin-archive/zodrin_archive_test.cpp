// The program as a script runs it: its commands, exit codes and messages.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "store/exchange/archive_exchange.h"
#include "tests/support/installation.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode;
  std::string out;  // standard output and error, in the order they came
};

// The command line goes through the shell that popen starts, so arguments may hold a redirection
// such as "- </dev/zero", and a path with a space in it would split in two.
Outcome run(const std::string& arguments) {
  // One pipe for both streams keeps messages between the records they came with, which the
  // whole-output comparisons rely on.
  const std::string command = std::string(ZODRIN_ARCHIVE_PROGRAM) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  Outcome r{-1, {}};
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) r.out.append(buf.data(), n);
  const int status = pclose(pipe);
  // -1 stands for a run that ended by a signal; since every test expects 0, 1 or 2, a crash can't
  // pass for a refusal.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A folder of its own for each test, so record numbers start at 0001 each time. installation has
// to stay above root, whose initializer reads it.
struct Folder {
  zodrin::test::Installation installation{"archive-cli"};
  fs::path root = installation.root();
};

const std::string kFixtures = std::string(ZODRIN_SOURCE_DIR) + "/data/fixtures/aaf/";

// The steps share one folder and build on each other: the first import makes record 0001, which
// the later export asks for by number.
TEST(ZodrinArchive, ImportsAndExportsThroughTheCommandLine) {
  Folder f;
  const std::string root = "--root " + f.root.string() + " ";
  Outcome r = run(root + "import " + kFixtures + "cp1251.aaf");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.out, "zodrin-archive: importing " + kFixtures +
                       "cp1251.aaf (CP1251, detected) into " +
                       (f.root / "UTIL" / "ARCHIVES").string() +
                       "\nline 1: imported as 0001: Дмитрий Кузнецов, 07.11.1985 16:05:00 +03:00 "
                       "-> 07.11.1985 13:05:00 UT\n"
                       "1 imported (0001); skipped: 0 event(s), 0 country record(s); 0 not "
                       "imported\n");
  // Records left out make the exit code 1.
  EXPECT_EQ(run(root + "import " + kFixtures + "sample.aaf").exitCode, 1);
  // --person keeps out whatever sample.aaf added just before, so the output can be compared whole.
  r = run(root + "export --person 0001 -");
  EXPECT_EQ(r.exitCode, 0);
  // The #B93 number is the Julian day of the birth in UT: 7.11.1985 0h is 2446376.5, and 16:05
  // less 3 hours is 13:05, or 0.545139 of a day, which gives 2446377.045139. Exported lines end in
  // \r\n, the program's own message in \n alone.
  EXPECT_EQ(r.out, std::string(zodrin::exchange::kAafExportHeader) +
                       "#A93:Кузнецов,Дмитрий,m,7.11.1985,16:05,Санкт-Петербург,RU\r\n"
                       "#B93:2446377.045139,59n57,30e19,3he00,0\r\n#ZNAM:MSK\r\n"
                       "#COM:Старший сын, роды в срок.\r\n"
                       "zodrin-archive: 1 person(s) exported to -\n");
  const fs::path out = f.root / "all.json";
  EXPECT_EQ(run(root + "export --json " + out.string()).exitCode, 0);
  EXPECT_EQ(run(root + "export --json " + out.string()).exitCode, 1);  // there already
  EXPECT_EQ(run(root + "export --json --force " + out.string()).exitCode, 0);
  const fs::path null = f.root / "null";
  // --force has to write through a link, not put a new file in its place; is_symlink looks at the
  // link itself, so a replaced one would show.
  fs::create_symlink("/dev/null", null);
  EXPECT_EQ(run(root + "export --force " + null.string()).exitCode, 0);
  EXPECT_TRUE(fs::is_symlink(null));
  // From the installation folder itself, without --root.
  r = run("import --json " + out.string());
  // The run inherits the test's working directory, so this holds only while that directory has no
  // UTIL/ARCHIVES.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("./UTIL/ARCHIVES: no archive folder"), std::string::npos) << r.out;
}

// One side file the JSON library cannot hold (a number beyond a double) makes only that file
// unreadable: every command goes on with the rest and names it.
TEST(ZodrinArchive, OneOddSideFileLeavesTheOthersReadable) {
  Folder f;
  const std::string root = "--root " + f.root.string() + " ";
  ASSERT_EQ(run(root + "import " + kFixtures + "cp1251.aaf").exitCode, 0);
  // The same file again is not merged with the first: it becomes 0002, the record whose side file
  // stays readable.
  ASSERT_EQ(run(root + "import " + kFixtures + "cp1251.aaf").exitCode, 0);
  // The text is well formed by JSON's grammar; only 1e999, past a double's limit of about 1.8e308,
  // stops it.
  f.installation.write("UTIL/PERSONS/0001.json",
                       R"({"version": 1, "file": "0001", "unknown": 1e999})");
  Outcome r = run(root + "list");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("\"file\":\"0002\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("0001.json: not JSON"), std::string::npos) << r.out;
  // Both persons are still counted: an unreadable side file doesn't keep its person out of the
  // export.
  r = run(root + "export -");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("2 person(s) exported"), std::string::npos) << r.out;
}

// Input without end or without bottom: standard input has the file's limit, and a line
// nested a million deep is refused in its place while the next is imported.
TEST(ZodrinArchive, EndlessOrBottomlessInputIsRefusedNamed) {
  Folder f;
  const std::string root = "--root " + f.root.string() + " ";
  // Without a limit on standard input this run would never return.
  Outcome r = run(root + "import - </dev/zero");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("-: standard input larger than 256 MiB"), std::string::npos) << r.out;
  ASSERT_EQ(run(root + "import " + kFixtures + "cp1251.aaf").exitCode, 0);
  const fs::path json = f.root / "one.json";
  ASSERT_EQ(run(root + "export --json " + json.string()).exitCode, 0);
  // Read before the same path is overwritten below, where this line follows the bad one.
  const std::string good = zodrin::test::readWhole(json);
  zodrin::test::writeWhole(json,
                           R"({"record": {}, "side": )" + std::string(1000000, '[') + "}\n" + good);
  r = run(root + "import --json " + json.string());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("line 1: not imported: lists or objects nested more than 64 deep"),
            std::string::npos)
      << r.out.substr(0, 2000);
  // The refused line uses up no number: 0001 is the first import, so the good line gets 0002. The
  // cut to 2000 characters keeps a failure report short if the program echoes the huge line.
  EXPECT_NE(r.out.find("line 2: imported as 0002"), std::string::npos) << r.out.substr(0, 2000);
}

TEST(ZodrinArchive, UsageErrorsNameWhatIsWrong) {
  struct Case {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"", "zodrin-archive: a command expected"},
      {"lists", "zodrin-archive: unknown command 'lists'"},
      {"import", "zodrin-archive: import: one FILE expected, got 0"},
      {"import --person 0001 x.aaf", "zodrin-archive: import: unknown option '--person'"},
      {"import --encoding koi8 x.aaf",
       "zodrin-archive: --encoding: utf-8, cp1251 or windows-1252 expected, got 'koi8'"},
      {"export --json --encoding cp1251 x", "zodrin-archive: --json files are UTF-8"},
      {"--root", "zodrin-archive: --root needs a folder"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.arguments);
    // Code 2 is for a wrong command line, found before a file is opened: a missing x.aaf would
    // give 1, as the last case shows.
    EXPECT_EQ(r.exitCode, 2) << c.arguments;
    EXPECT_TRUE(r.out.starts_with(c.message)) << c.arguments << "\n" << r.out;
    EXPECT_NE(r.out.find("usage: zodrin-archive"), std::string::npos) << c.arguments;
  }
  const Outcome missing = run("import /no/such/file.aaf");
  EXPECT_EQ(missing.exitCode, 1);
  // A well-formed command that fails on its file prints its message alone, without the usage text.
  EXPECT_EQ(missing.out, "zodrin-archive: /no/such/file.aaf: path not found\n");
}

}  // namespace
