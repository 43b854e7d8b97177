// The launcher and the package start under faults: a missing title picture or font, an
// exchange file that cannot be written, module programs that are missing or cannot run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "tests/faults/fault_install.h"

namespace zodrin::faults {
namespace {

// A folder name for the running test.
std::string testName() {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '-');
  return name;
}

class LauncherFaults : public ::testing::Test {
 protected:
  LauncherFaults() : inst_("launcher-" + testName()) {
    inst_.write("UTIL/BUF", "E\r\n0001\r\n");
    before_ = inst_.storedFiles();
  }
  Installation inst_;
  std::map<std::string, std::string> before_;
};

// Faults found before the menu is shown: the launcher ends with the run-time error.
struct StartFault {
  const char* name;
  void (*prepare)(Installation&);  // what is wrong with the installation
  bool readOnlyUtil;
  Fault fault;
  int exitCode;
  const char* message;
  const char* bufAfter;  // nullptr: as before
};

void PrintTo(const StartFault& c, std::ostream* os) { *os << c.name; }

void nothing(Installation&) {}

void plantFifo(Installation& i, const std::string& rel) {
  i.remove(rel);
  ASSERT_EQ(::mkfifo((i / rel).c_str(), 0644), 0) << rel;
}

const StartFault kStartFaults[] = {
    {"MissingTitlePicture",
     [](Installation& i) { i.remove("UTIL/AQ"); },
     false,
     {},
     2,
     "launcher: run-time error 2: UTIL/AQ: file not found",
     "E\r\n"},
    {"ShortTitlePicture",
     [](Installation& i) { i.write("UTIL/AQ", i.read("UTIL/AQ").substr(0, 1000)); },
     false,
     {},
     100,
     "launcher: run-time error 100: UTIL/AQ: disk read error",
     "E\r\n"},
    {"TitlePictureThatIsAFolder",
     [](Installation& i) {
       i.remove("UTIL/AQ");
       fs::create_directory(i / "UTIL/AQ");
     },
     false,
     {},
     5,
     "launcher: run-time error 5: UTIL/AQ: file access denied",
     "E\r\n"},
    // Not plain files: opened without waiting and refused; far too large: a read error.
    {"TitlePictureThatIsAFifo",
     [](Installation& i) { plantFifo(i, "UTIL/AQ"); },
     false,
     {},
     5,
     "launcher: run-time error 5: UTIL/AQ: file access denied",
     "E\r\n"},
    {"TitlePictureLinkedToDevZero",
     [](Installation& i) {
       i.remove("UTIL/AQ");
       fs::create_symlink("/dev/zero", i / "UTIL/AQ");
     },
     false,
     {},
     5,
     "launcher: run-time error 5: UTIL/AQ: file access denied",
     "E\r\n"},
    {"HugeSparseTitlePicture",
     [](Installation& i) { fs::resize_file(i / "UTIL/AQ", 3ull << 30); },
     false,
     {},
     100,
     "launcher: run-time error 100: UTIL/AQ: disk read error",
     "E\r\n"},
    {"FontThatIsAFifo",
     [](Installation& i) { plantFifo(i, "UTIL/rowmant.jhf"); },
     false,
     {},
     1,
     "rowmant.jhf",
     nullptr},
    {"HugeSparseFont",
     [](Installation& i) { fs::resize_file(i / "UTIL/cyrillic.jhf", 3ull << 30); },
     false,
     {},
     1,
     "cyrillic.jhf",
     nullptr},
    {"MissingFont",
     [](Installation& i) { i.remove("UTIL/rowmant.jhf"); },
     false,
     {},
     1,
     "rowmant.jhf",
     nullptr},
    {"FullDisk",
     nothing,
     false,
     {0, true},
     101,
     "launcher: run-time error 101: UTIL/BUF: disk write error",
     nullptr},
    {"ReadOnlyUtil",
     nothing,
     true,
     {},
     5,
     "launcher: run-time error 5: UTIL/BUF: file access denied",
     nullptr},
};

class LauncherStartFaults : public LauncherFaults,
                            public ::testing::WithParamInterface<StartFault> {};

TEST_P(LauncherStartFaults, EndBeforeTheMenuWithTheRunTimeError) {
  const StartFault& c = GetParam();
  if (c.readOnlyUtil && !Installation::permissionsHold())
    GTEST_SKIP() << "running as root without a user to switch to: write permission does not hold";
  c.prepare(inst_);
  if (c.readOnlyUtil) inst_.makeReadOnly("UTIL");
  const Outcome out = inst_.run("launcher", "[LAUNCHER]\nkey Esc\n", c.fault);
  if (c.readOnlyUtil) inst_.makeWritable("UTIL");
  EXPECT_EQ(out.exitCode, c.exitCode) << out.err;
  EXPECT_NE(out.err.find(c.message), std::string::npos) << out.err;
  if (c.bufAfter) before_["UTIL/BUF"] = c.bufAfter;
  EXPECT_EQ(changes(before_, inst_.storedFiles()), "");
}

INSTANTIATE_TEST_SUITE_P(Faults, LauncherStartFaults, ::testing::ValuesIn(kStartFaults),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(LauncherFaults, AReadOnlyExchangeFileIsKeptAsDosKeepsIt) {
  if (!Installation::permissionsHold()) GTEST_SKIP() << "write permission does not hold for root";
  inst_.makeReadOnly("UTIL/BUF");
  const Outcome out = inst_.run("launcher", "[LAUNCHER]\nkey Esc\n");
  inst_.makeWritable("UTIL/BUF");
  EXPECT_EQ(out.exitCode, 5) << out.err;
  EXPECT_NE(out.err.find("launcher: run-time error 5: UTIL/BUF: file access denied"),
            std::string::npos)
      << out.err;
  EXPECT_EQ(changes(before_, inst_.storedFiles()), "");
}

TEST_F(LauncherFaults, PackageStartPassesTheLaunchersRunTimeErrorOn) {
  inst_.remove("UTIL/AQ");
  const Outcome out = inst_.run("zodrin", "[LAUNCHER]\nkey Esc\n");
  EXPECT_EQ(out.exitCode, 2) << out.err;
  EXPECT_NE(out.err.find("launcher: run-time error 2: UTIL/AQ: file not found"), std::string::npos)
      << out.err;
  EXPECT_NE(out.err.find("zodrin: the launcher ended with run-time error 2"), std::string::npos)
      << out.err;
}

// A module program that cannot be started: the launcher says so, waits for a key and goes
// back to its menu; Esc then closes the package as usual (in the rectification chain, Esc
// in the submenu ends the launcher with the letter the data-entry module left).
struct ModuleFault {
  const char* name;
  const char* program;
  bool replaceByText;  // a file that is not a program stands in its place
  const char* script;
  const char* message;
  const char* bufAfter;
};

void PrintTo(const ModuleFault& c, std::ostream* os) { *os << c.name; }

// The data-entry module of the chain is replaced by a script that chose person 0001, so the
// chain goes on to the rectification program.
constexpr const char* kChosePerson = "#!/bin/sh\nprintf 'P\\r\\n0001\\r\\n' > UTIL/BUF\n";
constexpr const char* kRectificationChain = "[LAUNCHER]\nkey t\nkey h\nkey Space\nkey Esc\n";

const ModuleFault kModuleFaults[] = {
    {"MissingCompatibilityModule", "UTIL/YUH.EXE", false, "[LAUNCHER]\nkey c\nkey Space\nkey Esc\n",
     "Нет программы UTIL\\YUH.EXE", "W\r\n"},
    {"CompatibilityModuleThatIsNoProgram", "UTIL/YUH.EXE", true,
     "[LAUNCHER]\nkey c\nkey Space\nkey Esc\n", "Нельзя запустить UTIL\\YUH.EXE", "W\r\n"},
    {"MissingRectificationProgram", "UTIL/MERAN.EXE", false, kRectificationChain,
     "Нет программы UTIL\\MERAN.EXE", "P\r\n0001\r\n"},
};

class LauncherModuleFaults : public LauncherFaults,
                             public ::testing::WithParamInterface<ModuleFault> {};

TEST_P(LauncherModuleFaults, AreNamedAndTheMenuComesBack) {
  const ModuleFault& c = GetParam();
  inst_.remove(c.program);
  if (c.replaceByText) inst_.write(c.program, "not a program\n");
  inst_.remove("UTIL/KOLB.EXE");
  inst_.write("UTIL/KOLB.EXE", kChosePerson);
  fs::permissions(inst_ / "UTIL/KOLB.EXE", fs::perms::owner_exec, fs::perm_options::add);
  const Outcome out = inst_.run("launcher", c.script, {}, true);
  EXPECT_EQ(out.exitCode, 0) << out.err;
  const std::vector<std::string> texts = inst_.drawnTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), c.message), texts.end()) << c.message;
  EXPECT_EQ(inst_.read("UTIL/BUF"), c.bufAfter);
}

INSTANTIATE_TEST_SUITE_P(Faults, LauncherModuleFaults, ::testing::ValuesIn(kModuleFaults),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace zodrin::faults
