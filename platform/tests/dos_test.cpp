// DOS files, folders and codes on the host, in a scratch installation folder.
#include "platform/dos.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/text/cp866.h"
#include "tests/support/files.h"

namespace zodrin::dos {
namespace {

namespace fs = std::filesystem;
using namespace zodrin::literals;

// Runs the DOS-style file, folder, program and error calls against real files on the host. SetUp
// builds a fresh folder tree and makes it the current folder, so relative names such as UTIL\BUF
// resolve inside it, while raw reads the same files by host path to check their exact bytes. The
// current folder belongs to the whole process, so these tests must not run on parallel threads of
// one process.
class Dos : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("zodrin-dos-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "UTIL" / "ARCHIVES");
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Leave the scratch folder before deleting it, or the process would be left in a folder that
    // no longer exists.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static std::string raw(const std::string& host) { return test::readWhole(host); }
  fs::path old_, dir_;
};

TEST_F(Dos, TextFilesHaveCp866LinesWithCrLf) {
  EXPECT_EQ(writeLines("UTIL\\BUF", {"E", "0001"}), DosCode::Ok);
  EXPECT_EQ(raw("UTIL/BUF"), "E\r\n0001\r\n");
  EXPECT_EQ(appendLines("UTIL\\BUF", {"Иванов"_cp866.data()}), DosCode::Ok);
  std::vector<std::string> lines;
  EXPECT_EQ(readLines("util\\buf", lines), DosCode::Ok);  // names match without regard to case
  ASSERT_EQ(lines.size(), 3u);
  // The name comes back as the same CP866 bytes; reading does not convert it to UTF-8.
  EXPECT_EQ(lines[2], std::string("Иванов"_cp866));

  // LF, CR LF and a lone CR each end a line, two CR LF in a row give an empty one, and 0x1A ends
  // the text, so "last" counts without a line end and "ignored" is dropped.
  std::ofstream("UTIL/MIXED", std::ios::binary) << "a\nb\r\nc\rd\r\n\r\nlast\x1Aignored";
  EXPECT_EQ(readLines("UTIL\\MIXED"), (std::vector<std::string>{"a", "b", "c", "d", "", "last"}));
}

TEST_F(Dos, MissingFilesAndFoldersGiveTheirCodes) {
  // Starts with an old entry so that the check below proves a failed read empties the vector.
  std::vector<std::string> lines{"old"};
  EXPECT_EQ(readLines("UTIL\\ARCHIVES\\0001", lines), DosCode::FileNotFound);
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(readLines("UTIL\\ARCHIVES\\0001").empty());  // unchecked: just no lines
  EXPECT_EQ(readLines("NOWHERE\\0001", lines), DosCode::PathNotFound);
  EXPECT_EQ(readLines("UTIL", lines), DosCode::AccessDenied);  // a folder is not a file
  EXPECT_EQ(writeLines("NOWHERE\\X", {"a"}), DosCode::PathNotFound);
  TextFile f;
  // append needs an existing file; unlike rewrite, it does not create one.
  EXPECT_EQ(f.append("UTIL\\NEW"), DosCode::FileNotFound);
  EXPECT_EQ(f.writeLine("x"), DosCode::FileNotFound);  // the failure sticks
  TextFile never;
  EXPECT_EQ(never.writeLine("x"), DosCode::FileNotOpen);
}

TEST_F(Dos, TextFileRewritesAppendsAndKeepsItsFirstError) {
  TextFile f;
  ASSERT_EQ(f.rewrite("PORTRAIT.TXT"), DosCode::Ok);
  f.writeLine();
  f.writeLine("   name");
  EXPECT_EQ(f.close(), DosCode::Ok);
  ASSERT_EQ(f.append("PORTRAIT.TXT"), DosCode::Ok);
  // write adds no line end, so the file stops right after "tail".
  f.write("tail");
  EXPECT_EQ(f.close(), DosCode::Ok);
  EXPECT_EQ(raw("PORTRAIT.TXT"), "\r\n   name\r\ntail");
  ASSERT_EQ(f.rewrite("PORTRAIT.TXT"), DosCode::Ok);  // a second report overwrites the first
  f.writeLine("new");
  f.close();
  EXPECT_EQ(raw("PORTRAIT.TXT"), "new\r\n");
}

TEST_F(Dos, ReplaceLeavesNoHalfFileBehind) {
  EXPECT_EQ(replaceLines("UTIL\\BUF", {"Q", "0001"}), DosCode::Ok);
  // The second text is shorter, so any bytes left over from the first would show in the
  // comparison.
  EXPECT_EQ(replaceLines("UTIL\\BUF", {"E"}), DosCode::Ok);
  EXPECT_EQ(raw("UTIL/BUF"), "E\r\n");
  // ARCHIVES also lies in UTIL, but as a folder it is not counted.
  int files = 0;
  for (auto& e : fs::directory_iterator("UTIL")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);  // nothing left beside it
  EXPECT_EQ(replaceLines("NOWHERE\\BUF", {"E"}), DosCode::PathNotFound);
}

TEST_F(Dos, FoldersAsTheReportNeedsThem) {
  EXPECT_EQ(chDir("PORTRAIT\\IVANOV.001"), DosCode::PathNotFound);
  EXPECT_EQ(mkDir("PORTRAIT\\IVANOV.001"), DosCode::PathNotFound);  // PORTRAIT must exist first
  EXPECT_EQ(mkDir("PORTRAIT"), DosCode::Ok);
  EXPECT_EQ(mkDir("PORTRAIT"), DosCode::AccessDenied);
  EXPECT_EQ(mkDir("PORTRAIT\\IVANOV.001"), DosCode::Ok);
  EXPECT_EQ(chDir("PORTRAIT\\IVANOV.001"), DosCode::Ok);
  EXPECT_EQ(chDir("..\\.."), DosCode::Ok);
  EXPECT_EQ(fs::current_path(), dir_);
  // Folders count as existing too, and case is ignored in every part of the path.
  EXPECT_TRUE(fileExists("portrait\\ivanov.001"));
}

TEST_F(Dos, ExecOfAMissingProgramIsFileNotFound) {
  ExecResult r = exec("UTIL\\KOLB.EXE", "EXE");
  EXPECT_EQ(r.dosError, DosCode::FileNotFound);
  std::ofstream("UTIL/TEXT.EXE") << "not a program";
  EXPECT_EQ(exec("UTIL\\TEXT.EXE", "EXE").dosError, DosCode::AccessDenied);  // not executable
  // The script returns 4 only if its first argument is EXE and 9 otherwise, so the 4 below proves
  // that the argument arrived and the exit code came back. The temporary stream closes at the end
  // of this statement, before exec needs the file.
  std::ofstream("UTIL/ECHO.EXE") << "#!/bin/sh\n[ \"$1\" = EXE ] && exit 4\nexit 9\n";
  fs::permissions("UTIL/ECHO.EXE", fs::perms::owner_all);
  r = exec("UTIL\\ECHO.EXE", "EXE");
  EXPECT_EQ(r.dosError, DosCode::Ok);
  EXPECT_EQ(r.exitCode, 4);
}

TEST_F(Dos, RunTimeErrorIsOneLineAndTheExitCode) {
  // EXPECT_EXIT runs the call in a child process, so the test program survives it, and matches the
  // pattern against stderr. The DOS code becomes the exit status, and the path is printed with
  // host slashes.
  EXPECT_EXIT(runtimeError(DosCode::FileNotFound, "UTIL\\ARCHIVES\\0001"),
              ::testing::ExitedWithCode(2),
              "^ZODRIN: run-time error 2: UTIL/ARCHIVES/0001: file not found\n$");
  EXPECT_EXIT(runtimeError(DosCode::DivisionByZero), ::testing::ExitedWithCode(200),
              "^ZODRIN: run-time error 200: division by zero\n$");
  EXPECT_EXIT(exitProgram(0), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zodrin::dos
