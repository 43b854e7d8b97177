// DOS files, folders and codes on the host, in a scratch installation folder.
#include "platform/dos.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/cp866.h"

namespace zodrin::dos {
namespace {

namespace fs = std::filesystem;
using namespace zodrin::literals;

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
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static std::string raw(const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path old_, dir_;
};

TEST_F(Dos, TextFilesHaveCp866LinesWithCrLf) {
  EXPECT_EQ(writeLines("UTIL\\BUF", {"E", "0001"}), kOk);
  EXPECT_EQ(raw("UTIL/BUF"), "E\r\n0001\r\n");
  EXPECT_EQ(appendLines("UTIL\\BUF", {"Иванов"_cp866.data()}), kOk);
  std::vector<std::string> lines;
  EXPECT_EQ(readLines("util\\buf", lines), kOk);  // names match without regard to case
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], std::string("Иванов"_cp866));

  std::ofstream("UTIL/MIXED", std::ios::binary) << "a\nb\r\nc\rd\r\n\r\nlast\x1Aignored";
  EXPECT_EQ(readLines("UTIL\\MIXED"), (std::vector<std::string>{"a", "b", "c", "d", "", "last"}));
}

TEST_F(Dos, MissingFilesAndFoldersGiveTheirCodes) {
  std::vector<std::string> lines{"old"};
  EXPECT_EQ(readLines("UTIL\\ARCHIVES\\0001", lines), kFileNotFound);
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(readLines("UTIL\\ARCHIVES\\0001").empty());  // unchecked: just no lines
  EXPECT_EQ(readLines("NOWHERE\\0001", lines), kPathNotFound);
  EXPECT_EQ(readLines("UTIL", lines), kAccessDenied);  // a folder is not a file
  EXPECT_EQ(writeLines("NOWHERE\\X", {"a"}), kPathNotFound);
  TextFile f;
  EXPECT_EQ(f.append("UTIL\\NEW"), kFileNotFound);
  EXPECT_EQ(f.writeLine("x"), kFileNotFound);  // the failure sticks
  TextFile never;
  EXPECT_EQ(never.writeLine("x"), kFileNotOpen);
}

TEST_F(Dos, TextFileRewritesAppendsAndKeepsItsFirstError) {
  TextFile f;
  ASSERT_EQ(f.rewrite("PORTRAIT.TXT"), kOk);
  f.writeLine();
  f.writeLine("   name");
  EXPECT_EQ(f.close(), kOk);
  ASSERT_EQ(f.append("PORTRAIT.TXT"), kOk);
  f.write("tail");
  EXPECT_EQ(f.close(), kOk);
  EXPECT_EQ(raw("PORTRAIT.TXT"), "\r\n   name\r\ntail");
  ASSERT_EQ(f.rewrite("PORTRAIT.TXT"), kOk);  // a second report overwrites the first
  f.writeLine("new");
  f.close();
  EXPECT_EQ(raw("PORTRAIT.TXT"), "new\r\n");
}

TEST_F(Dos, ReplaceLeavesNoHalfFileBehind) {
  EXPECT_EQ(replaceLines("UTIL\\BUF", {"Q", "0001"}), kOk);
  EXPECT_EQ(replaceLines("UTIL\\BUF", {"E"}), kOk);
  EXPECT_EQ(raw("UTIL/BUF"), "E\r\n");
  int files = 0;
  for (auto& e : fs::directory_iterator("UTIL")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);  // nothing left beside it
  EXPECT_EQ(replaceLines("NOWHERE\\BUF", {"E"}), kPathNotFound);
}

TEST_F(Dos, FoldersAsTheReportNeedsThem) {
  EXPECT_EQ(chDir("PORTRAIT\\IVANOV.001"), kPathNotFound);
  EXPECT_EQ(mkDir("PORTRAIT\\IVANOV.001"), kPathNotFound);  // PORTRAIT must exist first
  EXPECT_EQ(mkDir("PORTRAIT"), kOk);
  EXPECT_EQ(mkDir("PORTRAIT"), kAccessDenied);
  EXPECT_EQ(mkDir("PORTRAIT\\IVANOV.001"), kOk);
  EXPECT_EQ(chDir("PORTRAIT\\IVANOV.001"), kOk);
  EXPECT_EQ(chDir("..\\.."), kOk);
  EXPECT_EQ(fs::current_path(), dir_);
  EXPECT_TRUE(fileExists("portrait\\ivanov.001"));
}

TEST_F(Dos, ExecOfAMissingProgramIsFileNotFound) {
  ExecResult r = exec("UTIL\\KOLB.EXE", "EXE");
  EXPECT_EQ(r.dosError, kFileNotFound);
  std::ofstream("UTIL/TEXT.EXE") << "not a program";
  EXPECT_EQ(exec("UTIL\\TEXT.EXE", "EXE").dosError, kAccessDenied);  // not executable
  std::ofstream("UTIL/ECHO.EXE") << "#!/bin/sh\n[ \"$1\" = EXE ] && exit 4\nexit 9\n";
  fs::permissions("UTIL/ECHO.EXE", fs::perms::owner_all);
  r = exec("UTIL\\ECHO.EXE", "EXE");
  EXPECT_EQ(r.dosError, kOk);
  EXPECT_EQ(r.exitCode, 4);
}

TEST_F(Dos, RunTimeErrorIsOneLineAndTheExitCode) {
  EXPECT_EXIT(runtimeError(kFileNotFound, "UTIL\\ARCHIVES\\0001"), ::testing::ExitedWithCode(2),
              "^ZODRIN: run-time error 2: UTIL/ARCHIVES/0001: file not found\n$");
  EXPECT_EXIT(runtimeError(kDivisionByZero), ::testing::ExitedWithCode(200),
              "^ZODRIN: run-time error 200: division by zero\n$");
  EXPECT_EXIT(exitProgram(0), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zodrin::dos
