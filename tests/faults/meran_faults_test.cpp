// MERAN under faults: full disks, read-only folders, a kill in the middle of a save, missing
// and malformed start-up files, dates and places at the edges. Each case: the message or
// run-time error, the exit code, and the stored files as they were or as the completed save
// left them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <signal.h>

#include <algorithm>
#include <cstdlib>

#include "platform/text/cp866.h"
#include "tests/faults/fault_install.h"

namespace zodrin::faults {
namespace {

constexpr const char* kMeran = "UTIL/MERAN.EXE";
const std::vector<std::string> kAnna = {
    "Анна Соколова", "Ж", "12", "5", "1978", "23", "52", "0", "55", "45", "37", "37", "Москва"};
constexpr const char* kSave = "key t\n";
constexpr const char* kLeave = "key Esc\n";
constexpr const char* kReportThenLeave = "key a\nkey x\nkey Esc\n";

// A folder name for the running test.
std::string testName() {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '-');
  return name;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::vector<std::string> linesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos;
       start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

class MeranFaults : public ::testing::Test {
 protected:
  MeranFaults() : inst_("meran-" + testName()) {
    inst_.write("UTIL/BUF", "E\r\n0001\r\n");
    inst_.write("UTIL/ARCHIVES/0001", crlf(kAnna));
    before_ = inst_.storedFiles();
  }

  void expectStoredAsBefore() { EXPECT_EQ(changes(before_, inst_.storedFiles()), ""); }

  Installation inst_;
  std::map<std::string, std::string> before_;
};

// ---- Saving and leaving on a disk or folder that refuses the write ----

struct WriteFault {
  const char* name;
  const char* script;
  Fault fault;
  bool readOnlyArchives, readOnlyUtil;
  int exitCode;
  const char* message;  // in stderr
};

void PrintTo(const WriteFault& c, std::ostream* os) { *os << c.name; }

const WriteFault kWriteFaults[] = {
    {"SaveOnFullDisk",
     kSave,
     {0, true},
     false,
     false,
     101,
     "MERAN: run-time error 101: UTIL/ARCHIVES/0001: disk write error"},
    {"SaveWhenTheDiskFillsInsideTheRecord",
     kSave,
     {100, true},
     false,
     false,
     101,
     "MERAN: run-time error 101: UTIL/ARCHIVES/0001: disk write error"},
    {"SaveIntoReadOnlyArchives",
     kSave,
     {},
     true,
     false,
     5,
     "MERAN: run-time error 5: UTIL/ARCHIVES/0001: file access denied"},
    {"LeaveOnFullDisk",
     kLeave,
     {0, true},
     false,
     false,
     101,
     "MERAN: run-time error 101: UTIL/BUF: disk write error"},
    {"LeaveWithReadOnlyUtil",
     kLeave,
     {},
     false,
     true,
     5,
     "MERAN: run-time error 5: UTIL/BUF: file access denied"},
};

class MeranWriteFaults : public MeranFaults, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(MeranWriteFaults, EndWithTheRunTimeErrorAndLeaveEveryStoredFile) {
  const WriteFault& c = GetParam();
  if ((c.readOnlyArchives || c.readOnlyUtil) && !Installation::permissionsHold())
    GTEST_SKIP() << "running as root without a user to switch to: write permission does not hold";
  if (c.readOnlyArchives) inst_.makeReadOnly("UTIL/ARCHIVES");
  if (c.readOnlyUtil) inst_.makeReadOnly("UTIL");
  const Outcome out = inst_.run(kMeran, c.script, c.fault);
  EXPECT_EQ(out.exitCode, c.exitCode) << out.err;
  EXPECT_NE(out.err.find(c.message), std::string::npos) << out.err;
  if (c.readOnlyArchives) inst_.makeWritable("UTIL/ARCHIVES");
  if (c.readOnlyUtil) inst_.makeWritable("UTIL");
  // The files as they were, and nothing half-written beside them.
  expectStoredAsBefore();
}

INSTANTIATE_TEST_SUITE_P(Faults, MeranWriteFaults, ::testing::ValuesIn(kWriteFaults),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(MeranFaults, SaveWithReadOnlyUtilKeepsTheSavedRecordAndTheOldExchangeFile) {
  if (!Installation::permissionsHold()) GTEST_SKIP() << "write permission does not hold for root";
  inst_.makeReadOnly("UTIL");
  const Outcome out = inst_.run(kMeran, kSave);
  inst_.makeWritable("UTIL");
  EXPECT_EQ(out.exitCode, 5) << out.err;
  EXPECT_NE(out.err.find("run-time error 5: UTIL/BUF: file access denied"), std::string::npos)
      << out.err;
  // The record was saved whole before the exchange file failed; "Q" was never announced.
  EXPECT_EQ(inst_.read("UTIL/BUF"), "E\r\n0001\r\n");
  const std::vector<std::string> saved = linesOf(inst_.read("UTIL/ARCHIVES/0001"));
  ASSERT_EQ(saved.size(), 25u);
  EXPECT_EQ(std::vector<std::string>(saved.begin() + 1, saved.begin() + 13),
            linesOf(crlf(std::vector<std::string>(kAnna.begin() + 1, kAnna.end()))));
}

TEST_F(MeranFaults, SaveOverAReadOnlyRecordIsRefused) {
  if (!Installation::permissionsHold()) GTEST_SKIP() << "write permission does not hold for root";
  inst_.makeReadOnly("UTIL/ARCHIVES/0001");
  const Outcome out = inst_.run(kMeran, kSave);
  EXPECT_EQ(out.exitCode, 5) << out.err;
  EXPECT_NE(out.err.find("run-time error 5: UTIL/ARCHIVES/0001: file access denied"),
            std::string::npos)
      << out.err;
  expectStoredAsBefore();
}

// An intact record that the program may write but not read: the start-up read fails, so the
// save is refused on the screen and the record keeps its bytes (it was once replaced by
// sixteen blanks and zeros).
TEST_F(MeranFaults, ARecordThatCannotBeReadIsNeverOverwrittenByASave) {
  if (!Installation::permissionsHold()) GTEST_SKIP() << "read permission does not hold for root";
  const fs::path record = inst_ / "UTIL/ARCHIVES/0001";
  fs::permissions(record,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
  const Outcome out = inst_.run(kMeran, std::string(kSave) + kLeave, {}, true);
  fs::permissions(record, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
  EXPECT_EQ(out.exitCode, 0) << out.err;
  const std::vector<std::string> texts = inst_.drawnTexts();
  EXPECT_TRUE(contains(texts, "НЕ ПРОЧИТАН: UTIL\\ARCHIVES\\0001"));
  EXPECT_TRUE(contains(texts, "ЗАПИСЬ НЕВОЗМОЖНА: UTIL\\ARCHIVES\\0001"));
  before_["UTIL/BUF"] = "E\r\n";  // what leaving writes
  expectStoredAsBefore();
}

TEST_F(MeranFaults, KilledInTheMiddleOfASaveLeavesTheRecordAndTheExchangeFile) {
  // The file-size signal ends the program after the first 100 bytes of the new record.
  const Outcome out = inst_.run(kMeran, kSave, {100, false});
  EXPECT_EQ(out.signal, SIGXFSZ) << out.exitCode << out.err;
  // What the kill may leave is the unfinished new file beside the record, under a name that
  // no program reads as a person (longer than four characters).
  std::map<std::string, std::string> after = inst_.storedFiles();
  after.erase("UTIL/ARCHIVES/0001.zodrin-new");
  EXPECT_EQ(changes(before_, after), "");
  // Every later save of the record writes over that one file: leftovers never pile up, and a
  // save that completes leaves none.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(inst_.run(kMeran, kSave, {100, false}).signal, SIGXFSZ);
  after = inst_.storedFiles();
  after.erase("UTIL/ARCHIVES/0001.zodrin-new");
  EXPECT_EQ(changes(before_, after), "");
  const Outcome saved = inst_.run(kMeran, kSave);
  EXPECT_EQ(saved.exitCode, 0) << saved.err;
  after = inst_.storedFiles();
  EXPECT_EQ(after.size(), before_.size());
  EXPECT_FALSE(after.contains("UTIL/ARCHIVES/0001.zodrin-new"));
}

// ---- The report file ----

class MeranReportFaults : public MeranFaults {
 protected:
  static constexpr const char* kReport = "PORTRAIT/ANNASOKO.001/23-52-00";
  static constexpr const char* kNotWritten = "НЕ ЗАПИСАН:";

  // The documents beside the report carry their date of writing to the second: pinned, so
  // that a report written again is the same byte for byte however long the runs take.
  void SetUp() override { setenv("SOURCE_DATE_EPOCH", "1767225600", 1); }
  void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }

  // A first report of the same birth time, written normally.
  void writeFirstReport() {
    const Outcome out = inst_.run(kMeran, kReportThenLeave);
    ASSERT_EQ(out.exitCode, 0) << out.err;
    ASSERT_GT(inst_.read(kReport).size(), 1000u);
    inst_.write("UTIL/BUF", "E\r\n0001\r\n");
    before_ = inst_.storedFiles();
  }
};

TEST_F(MeranReportFaults, ReadOnlyPortraitSaysSoAndTheProgramGoesOn) {
  if (!Installation::permissionsHold()) GTEST_SKIP() << "write permission does not hold for root";
  inst_.makeReadOnly("PORTRAIT");
  const Outcome out = inst_.run(kMeran, kReportThenLeave, {}, true);
  inst_.makeWritable("PORTRAIT");
  EXPECT_EQ(out.exitCode, 0) << out.err;
  const std::vector<std::string> texts = inst_.drawnTexts();
  EXPECT_TRUE(contains(texts, kNotWritten));
  EXPECT_TRUE(contains(texts, "ANNASOKO.001"));
  EXPECT_EQ(inst_.read("UTIL/BUF"), "E\r\n");
  before_["UTIL/BUF"] = "E\r\n";
  expectStoredAsBefore();
}

TEST_F(MeranReportFaults, PortraitThatIsAFileSaysSoAndStaysAsItWas) {
  inst_.remove("PORTRAIT");
  inst_.write("PORTRAIT", "not a folder");
  const Outcome out = inst_.run(kMeran, kReportThenLeave, {}, true);
  EXPECT_EQ(out.exitCode, 0) << out.err;
  const std::vector<std::string> texts = inst_.drawnTexts();
  EXPECT_TRUE(contains(texts, kNotWritten));
  EXPECT_TRUE(contains(texts, "PORTRAIT"));
  EXPECT_EQ(inst_.read("PORTRAIT"), "not a folder");
}

TEST_F(MeranReportFaults, FullDiskKeepsTheEarlierReportOfTheSameTime) {
  writeFirstReport();
  for (long limit : {0L, 300L, 2000L}) {
    const Outcome out = inst_.run(kMeran, kReportThenLeave, {limit, true}, true);
    EXPECT_TRUE(contains(inst_.drawnTexts(), kNotWritten)) << limit;
    // With no room at all, leaving cannot write UTIL/BUF either.
    EXPECT_EQ(out.exitCode, limit == 0 ? 101 : 0) << limit << out.err;
    inst_.write("UTIL/BUF", "E\r\n0001\r\n");
    // Nothing half-written is left beside the report either.
    EXPECT_EQ(changes(before_, inst_.storedFiles()), "") << "limit " << limit;
  }
}

// A clone in a private home: the sanitizers' files (and the caller's home) lie where the
// unprivileged user of the runs cannot read. The run still writes its report.
TEST_F(MeranReportFaults, SettingsInAPrivateFolderStillReachTheProgram) {
  if (!Installation::permissionsHold()) GTEST_SKIP() << "no other user to run as";
  const fs::path privateDir = inst_.root().parent_path() / "private-home";
  fs::create_directories(privateDir);
  fs::permissions(privateDir, fs::perms::owner_all, fs::perm_options::replace);
  { std::ofstream(privateDir / "lsan.supp") << "leak:libfontconfig.so\n"; }
  const char* old = std::getenv("LSAN_OPTIONS");
  const std::string saved = old ? old : "";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("LSAN_OPTIONS", ("suppressions=" + (privateDir / "lsan.supp").string()).c_str(), 1);
  setenv("HOME", privateDir.c_str(), 1);
  const Outcome out = inst_.run(kMeran, kReportThenLeave);
  old ? setenv("LSAN_OPTIONS", saved.c_str(), 1) : unsetenv("LSAN_OPTIONS");
  oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
  EXPECT_EQ(out.exitCode, 0) << out.err;
  EXPECT_EQ(out.err.find("failed to read"), std::string::npos) << out.err;
  EXPECT_GT(inst_.read(kReport).size(), 1000u);
}

TEST_F(MeranReportFaults, KillDuringAReportKeepsTheEarlierReportOfTheSameTime) {
  writeFirstReport();
  const Outcome out = inst_.run(kMeran, kReportThenLeave, {300, false});
  EXPECT_EQ(out.signal, SIGXFSZ) << out.exitCode << out.err;
  std::map<std::string, std::string> after = inst_.storedFiles();
  after.erase(std::string(kReport) + ".zodrin-new");
  EXPECT_EQ(changes(before_, after), "");
  // The next report of the same time writes over what the kill left and leaves nothing.
  const Outcome again = inst_.run(kMeran, kReportThenLeave);
  EXPECT_EQ(again.exitCode, 0) << again.err;
  inst_.write("UTIL/BUF", "E\r\n0001\r\n");
  EXPECT_EQ(changes(before_, inst_.storedFiles()), "");
}

// ---- Start-up files that are missing or malformed ----

TEST_F(MeranFaults, ExchangeFileWithOneLineReadsNoRecordAndRefusesToSave) {
  inst_.write("UTIL/BUF", "G\r\n");
  before_ = inst_.storedFiles();
  const Outcome out = inst_.run(kMeran, std::string(kSave) + kLeave, {}, true);
  EXPECT_EQ(out.exitCode, 0) << out.err;
  const std::vector<std::string> texts = inst_.drawnTexts();
  EXPECT_TRUE(contains(texts, "НЕ ПРОЧИТАН: UTIL\\ARCHIVES\\"));
  EXPECT_TRUE(contains(texts, "ЗАПИСЬ НЕВОЗМОЖНА: UTIL\\ARCHIVES\\"));
  before_["UTIL/BUF"] = "E\r\n";  // what leaving writes
  expectStoredAsBefore();
}

TEST_F(MeranFaults, MissingExchangeFileOrRecordIsNamedOnTheScreen) {
  struct Case {
    const char* buf;  // nullptr: no UTIL/BUF
    const char* notice;
  };
  for (const Case& c : {Case{nullptr, "НЕ ПРОЧИТАН: UTIL\\BUF"},
                        Case{"E\r\n0009\r\n", "НЕ ПРОЧИТАН: UTIL\\ARCHIVES\\0009"},
                        Case{"E\r\n..\r\n", "НЕ ПРОЧИТАН: UTIL\\ARCHIVES\\.."}}) {
    if (c.buf)
      inst_.write("UTIL/BUF", c.buf);
    else
      inst_.remove("UTIL/BUF");
    const Outcome out = inst_.run(kMeran, kLeave, {}, true);
    EXPECT_EQ(out.exitCode, 0) << c.notice << out.err;
    EXPECT_TRUE(contains(inst_.drawnTexts(), c.notice)) << c.notice;
    EXPECT_EQ(inst_.read("UTIL/BUF"), "E\r\n") << c.notice;
    EXPECT_EQ(inst_.read("UTIL/ARCHIVES/0001"), crlf(kAnna)) << c.notice;
  }
}

// Files that are not plain files or are far too large, at the exchange file's or the record's
// place: read without waiting, refused, named on the screen; nothing hangs and nothing is
// written over them. A FIFO at UTIL/BUF is never replaced by the save of "E": the program
// stops with the run-time error that names it, and the FIFO stays.
TEST_F(MeranFaults, FifosDevicesAndHugeFilesAreNamedAsUnreadAndNothingHangs) {
  struct Case {
    const char* what;
    const char* rel;
    std::function<void(const fs::path&)> plant;
    const char* notice;
  };
  const auto fifo = [](const fs::path& p) {
    fs::remove(p);
    ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
    fs::permissions(p, fs::perms::all);  // writable for the user the programs run as
  };
  const auto devZero = [](const fs::path& p) {
    fs::remove(p);
    fs::create_symlink("/dev/zero", p);
  };
  const auto huge = [](const fs::path& p) { fs::resize_file(p, 3ull << 30); };
  const std::vector<Case> cases = {
      {"record FIFO", "UTIL/ARCHIVES/0001", fifo, "НЕ ПРОЧИТАН: UTIL\\ARCHIVES\\0001"},
      {"record /dev/zero", "UTIL/ARCHIVES/0001", devZero, "НЕ ПРОЧИТАН: UTIL\\ARCHIVES\\0001"},
      {"record 3 GB", "UTIL/ARCHIVES/0001", huge, "НЕ ПРОЧИТАН: UTIL\\ARCHIVES\\0001"},
      {"exchange FIFO", "UTIL/BUF", fifo, "НЕ ПРОЧИТАН: UTIL\\BUF"},
      {"exchange 3 GB", "UTIL/BUF", huge, "НЕ ПРОЧИТАН: UTIL\\BUF"},
  };
  for (const Case& c : cases) {
    inst_.write("UTIL/BUF", "E\r\n0001\r\n");
    inst_.write("UTIL/ARCHIVES/0001", crlf(kAnna));
    c.plant(inst_ / c.rel);
    const Outcome out = inst_.run(kMeran, kLeave, {}, true);
    const bool bufFifo = std::string(c.what) == "exchange FIFO";
    EXPECT_EQ(out.exitCode, bufFifo ? 5 : 0) << c.what << out.err;
    if (bufFifo) {
      EXPECT_NE(out.err.find("UTIL/BUF: file access denied"), std::string::npos) << out.err;
      EXPECT_TRUE(fs::is_fifo(inst_ / c.rel));
    }
    EXPECT_TRUE(contains(inst_.drawnTexts(), c.notice)) << c.what;
    fs::remove(inst_ / c.rel);  // before any snapshot reads it
  }
}

// A record whose fields cannot all be read: the program shows what it could read (the rest
// zero), answers the keys, and leaves the record exactly as it was.
struct BadRecord {
  const char* what;
  std::vector<std::string> lines;
  const char* birthTime;  // as shown at (550, 25)
  const char* birthDate;  // as shown at (550, 38)
};

void PrintTo(const BadRecord& c, std::ostream* os) { *os << c.what; }

const BadRecord kBadRecords[] = {
    {"NonNumeric",
     {"Анна", "Ж", "двенадцать", "5x", "1978", "2 3", "-", "0", "55", "45", "37", "37", "Москва"},
     "02:00:00",
     "0.05.1978"},
    {"Empty", {"Анна", "", "", "", "", "", "", "", "", "", "", "", ""}, "00:00:00", "0.00.0"},
    {"TooLong",
     {"Анна Соколова-Вишневецкая", "Жен", "000000000000000000000012", "5", "19781978", "23", "52",
      "0", "55", "45", "37", "37", "Москва, роддом номер 4"},
     "23:52:00",
     "12.05.0"},
    {"OutOf16Bits",
     {"Анна", "Ж", "12", "5", "32768", "-32769", "65536", "99999999999999999999", "55", "45", "37",
      "37", "x"},
     "00:00:00",
     "12.05.0"},
    {"ShortFile", {"Анна", "Ж", "12", "5"}, "00:00:00", "12.05.0"},
    {"BinaryBytes", {std::string("\0\x1A\xFF", 3), "\x01", "12"}, "00:00:00", "0.00.0"},
};

class MeranBadRecords : public MeranFaults, public ::testing::WithParamInterface<BadRecord> {};

TEST_P(MeranBadRecords, ShowWhatCouldBeReadAndLeaveTheRecord) {
  const BadRecord& c = GetParam();
  std::string bytes;
  for (const auto& l : c.lines)
    bytes += (l.find('\x1A') == std::string::npos ? utf8ToCp866(l) : l) + "\r\n";
  inst_.write("UTIL/ARCHIVES/0001", bytes);
  const Outcome out =
      inst_.run(kMeran, "key Right\nkey Enter\nkey n\nkey Esc\nkey Esc\n", {}, true);
  EXPECT_EQ(out.exitCode, 0) << out.err;
  const std::vector<std::string> texts = inst_.drawnTexts();
  EXPECT_TRUE(contains(texts, c.birthTime)) << c.birthTime;
  EXPECT_TRUE(contains(texts, c.birthDate)) << c.birthDate;
  EXPECT_EQ(inst_.read("UTIL/ARCHIVES/0001"), bytes);
  EXPECT_EQ(inst_.read("UTIL/BUF"), "E\r\n");
}

INSTANTIATE_TEST_SUITE_P(Faults, MeranBadRecords, ::testing::ValuesIn(kBadRecords),
                         [](const auto& instance) { return std::string(instance.param.what); });

// ---- Dates and places at the edges: computed, stepped, saved whole ----

struct EdgeMoment {
  const char* what;
  std::vector<std::string> fields;  // day .. longitude minutes
  const char* steppedDate;          // the set date after one step forward, as shown
  const char* notice;               // drawn under the name banner, or nullptr
};

void PrintTo(const EdgeMoment& c, std::ostream* os) { *os << c.what; }

const EdgeMoment kEdges[] = {
    {"ThirtyFirstFebruary",
     {"31", "2", "1990", "23", "50", "0", "40", "0", "0", "0"},
     "4.03.1990",
     nullptr},
    {"Year32767", {"1", "1", "32767", "12", "0", "0", "40", "0", "0", "0"}, "1.01.32767", nullptr},
    {"YearMinus32768",
     {"1", "1", "-32768", "12", "0", "0", "40", "0", "0", "0"},
     "1.01.-32768",
     nullptr},
    {"LatitudeBeyondThePolarLimit",
     {"12", "5", "1978", "23", "52", "0", "66", "34", "37", "37"},
     "13.05.1978",
     "ПОЛЯРНАЯ ШИРОТА: ДОМА ПО ЭКВАТОРУ"},
    {"SouthPole",
     {"12", "5", "1978", "23", "52", "0", "-90", "0", "37", "37"},
     "13.05.1978",
     "ПОЛЯРНАЯ ШИРОТА: ДОМА ПО ЭКВАТОРУ"},
    {"LatitudeMinutesBeyondTheLimit",
     {"12", "5", "1978", "23", "52", "0", "0", "32767", "-32768", "-32768"},
     "13.05.1978",
     "ПОЛЯРНАЯ ШИРОТА: ДОМА ПО ЭКВАТОРУ"},
};

class MeranEdges : public MeranFaults, public ::testing::WithParamInterface<EdgeMoment> {};

TEST_P(MeranEdges, AreComputedSteppedAndSavedWhole) {
  const EdgeMoment& c = GetParam();
  std::vector<std::string> lines = {"Край", "М"};
  lines.insert(lines.end(), c.fields.begin(), c.fields.end());
  lines.push_back("x");
  inst_.write("UTIL/ARCHIVES/0001", crlf(lines));
  const Outcome out =
      inst_.run(kMeran,
                "key Right\nkey Right\nkey Right\nkey Right\nkey Right\n"
                "key Left\nkey Left\nkey Left\nkey Left\nkey Right\nkey Enter\nkey t\n",
                {}, true);
  EXPECT_EQ(out.exitCode, 0) << out.err;
  const std::vector<std::string> texts = inst_.drawnTexts();
  EXPECT_TRUE(contains(texts, c.steppedDate)) << c.steppedDate;
  if (c.notice)
    EXPECT_TRUE(contains(texts, c.notice));
  else
    EXPECT_FALSE(contains(texts, "ПОЛЯРНАЯ ШИРОТА: ДОМА ПО ЭКВАТОРУ"));
  // The save wrote the whole record: 13 fields and 12 grades, each a finite number.
  EXPECT_EQ(inst_.read("UTIL/BUF"), "Q\r\n0001\r\n");
  const std::vector<std::string> saved = linesOf(inst_.read("UTIL/ARCHIVES/0001"));
  ASSERT_EQ(saved.size(), 25u);
  for (size_t k = 13; k < 25; ++k) {
    EXPECT_EQ(saved[k].size(), 17u) << saved[k];
    EXPECT_EQ(saved[k].find_first_of("naNA"), std::string::npos) << saved[k];
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, MeranEdges, ::testing::ValuesIn(kEdges),
                         [](const auto& instance) { return std::string(instance.param.what); });

// ---- Missing fonts ----

TEST_F(MeranFaults, MissingFontIsNamedAndNothingIsWritten) {
  for (const char* font : {"rowmant.jhf", "astrology.jhf", "FullCyrSlav-VGA8.psf.gz"}) {
    Installation inst(std::string("meran-font-") + font);
    inst.write("UTIL/BUF", "E\r\n0001\r\n");
    inst.write("UTIL/ARCHIVES/0001", crlf(kAnna));
    const auto before = inst.storedFiles();
    inst.remove(std::string("UTIL/") + font);
    const Outcome out = inst.run(kMeran, kSave);
    EXPECT_EQ(out.exitCode, 1) << font << out.err;
    EXPECT_NE(out.err.find(font), std::string::npos) << out.err;
    EXPECT_EQ(changes(before, inst.storedFiles()), "") << font;
  }
}

}  // namespace
}  // namespace zodrin::faults
