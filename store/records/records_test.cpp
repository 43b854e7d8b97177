/*
 * Checks both text formats on strings in memory and then the same functions on real files. The
 * plain TEST cases feed fixtures or built texts to the parse, format and recognition functions.
 * The TEST_F cases go through RecordFiles, which gives each one an empty archive folder, so that
 * counting the files there shows whether a save left something extra behind. One case forks child
 * processes to make two saves compete for the next free name.
 */
#include "store/records/records.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <iterator>

#include "platform/files/files.h"
#include "tests/support/files.h"

namespace zodrin {
namespace {

namespace fs = std::filesystem;
using test::readWhole;
using test::writeWhole;

const fs::path kFixtures = fs::path(ZODRIN_SOURCE_DIR) / "data/fixtures/records";

// A fresh folder per test under the build tree.
class RecordFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(ZODRIN_BINARY_DIR) / "test-records" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Files from an earlier run must go first: they would upset the file counts and the next free
    // name that tests below rely on.
    fs::remove_all(dir);
    fs::create_directories(dir / "UTIL/ARCHIVES");
    archives = dir / "UTIL/ARCHIVES";
  }
  fs::path dir, archives;
};

TEST(PersonRecordFormat, FixtureReadsFieldByField) {
  const PersonRecord p = parsePersonRecord(readWhole(kFixtures / "0001"));
  // "Иванова Мария Петровна" in CP866, cut to its first 16 characters.
  EXPECT_EQ(p.name, "\x88\xa2\xa0\xad\xae\xa2\xa0\x20\x8c\xa0\xe0\xa8\xef\x20\x8f\xa5");
  EXPECT_EQ(p.sex, kSexFemale);
  EXPECT_EQ(p.birthDay, 17);
  EXPECT_EQ(p.birthMonth, 3);
  EXPECT_EQ(p.birthYear, 1963);
  EXPECT_EQ(p.birthHour, 4);
  EXPECT_EQ(p.birthMinute, 35);
  EXPECT_EQ(p.birthSecond, 20);
  EXPECT_EQ(p.latitudeDeg, 55);
  EXPECT_EQ(p.latitudeMin, 45);
  EXPECT_EQ(p.longitudeDeg, 37);
  EXPECT_EQ(p.longitudeMin, 37);
  EXPECT_EQ(p.extraText, std::string(15, ' '));  // the line begins with a space

  // This record covers negative coordinates, where the minutes carry a minus of their own (-15),
  // and a free text that is too long.
  const PersonRecord q = parsePersonRecord(readWhole(kFixtures / "0002"));
  EXPECT_EQ(q.name, "Petrov");
  EXPECT_EQ(q.sex, kSexMale);
  EXPECT_EQ(q.latitudeDeg, -33);
  EXPECT_EQ(q.longitudeMin, -15);
  EXPECT_EQ(q.extraText, "Moscow notes 12");  // 18 characters cut to 15
}

TEST(PersonRecordFormat, CutsAndMissingValues) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string name, extraText;
    int16_t day, year;
  };
  // Fields from missing or unreadable lines stay 0, while a later good line is still read, as with
  // x for the day but 1980 for the year. 70000 fits an int but not 16 bits, so it counts as
  // unreadable.
  const Case cases[] = {
      {"17-character name cut to 16", "ABCDEFGHIJKLMNOPQ\r\nM\r\n1\r\n2\r\n1970\r\n",
       "ABCDEFGHIJKLMNOP", std::string(15, ' '), 1, 1970},
      {"empty file keeps initial values", "", "", std::string(15, ' '), 0, 0},
      {"short file stops early", "N\r\nM\r\n5\r\n", "N", std::string(15, ' '), 5, 0},
      {"unreadable integer stays 0", "N\r\nM\r\nx\r\n1\r\n1980\r\n", "N", std::string(15, ' '), 0,
       1980},
      {"bare LF line ends", "N\nM\n9\n1\n1980\n0\n0\n0\n0\n0\n0\n0\nTEXT\n", "N", "TEXT", 9, 1980},
      {"last line without line end",
       "N\r\nM\r\n9\r\n1\r\n1980\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\nabc", "N", "abc", 9, 1980},
      {"value beyond 16 bits stays 0", "N\r\nM\r\n70000\r\n", "N", std::string(15, ' '), 0, 0},
  };
  for (const Case& c : cases) {
    const PersonRecord p = parsePersonRecord(c.bytes);
    EXPECT_EQ(p.name, c.name) << c.what;
    EXPECT_EQ(p.extraText, c.extraText) << c.what;
    EXPECT_EQ(p.birthDay, c.day) << c.what;
    EXPECT_EQ(p.birthYear, c.year) << c.what;
  }
}

TEST(PersonRecordFormat, SavedRecordIsTwentyFiveLinesByteForByte) {
  PersonRecord p;
  p.name = "Petrov";
  p.sex = kSexMale;
  p.birthDay = 1, p.birthMonth = 12, p.birthYear = 1999, p.birthHour = 23, p.birthMinute = 5,
  p.birthSecond = 0, p.latitudeDeg = -33, p.latitudeMin = -52, p.longitudeDeg = 151,
  p.longitudeMin = 12;
  p.extraText = "note";
  std::array<double, 13> g{};
  // 3.0000000000004 has more digits than the notation keeps: at ten decimals the 4 is rounded away
  // and the line reads 3.0000000000E+00.
  const double grades[12] = {3.5, 1, 2, 5.9, 4.665, 3.0000000000004, 4.2, 3.25, 1, 2, 3, 4};
  for (int b = 1; b <= 12; ++b) g[b] = grades[b - 1];
  const std::string expected =
      "Petrov\r\n\x8C\r\n1\r\n12\r\n1999\r\n23\r\n5\r\n0\r\n-33\r\n-52\r\n151\r\n12\r\nnote\r\n"
      " 3.5000000000E+00\r\n 1.0000000000E+00\r\n 2.0000000000E+00\r\n 5.9000000000E+00\r\n"
      " 4.6650000000E+00\r\n 3.0000000000E+00\r\n 4.2000000000E+00\r\n 3.2500000000E+00\r\n"
      " 1.0000000000E+00\r\n 2.0000000000E+00\r\n 3.0000000000E+00\r\n 4.0000000000E+00\r\n";
  EXPECT_EQ(formatPersonRecord(p, g), expected);
}

TEST(PersonRecordFormat, GradeNotation) {
  const std::pair<double, const char*> cases[] = {{3.5, " 3.5000000000E+00"},
                                                  {0, " 0.0000000000E+00"},
                                                  {-0.5, "-5.0000000000E-01"},
                                                  {12.25, " 1.2250000000E+01"},
                                                  {5.9, " 5.9000000000E+00"}};
  for (const auto& [v, text] : cases) {
    EXPECT_EQ(formatGrade(v), text);
    EXPECT_EQ(formatGrade(v).size(), 17u);
  }
}

TEST(ExchangeFileFormat, OnlyLineTwoSurvives) {
  // A lone first line gives an empty name and not its letter; a longer name is cut to four
  // characters; a third line has no effect; 0007 counts even without a line end.
  const std::pair<const char*, const char*> cases[] = {
      {"G\r\n0001\r\n", "0001"},   {"E\r\n", ""},        {"", ""}, {"G\r\nABCDEFG\r\n", "ABCD"},
      {"Q\r\n12\r\nxx\r\n", "12"}, {"G\r\n0007", "0007"}};
  for (const auto& [bytes, name] : cases) EXPECT_EQ(parseExchangeFile(bytes), name) << bytes;
  EXPECT_EQ(formatExchangeFile(Status::Rectified, "0001", true), "Q\r\n0001\r\n");
  EXPECT_EQ(formatExchangeFile(Status::Escape, "0001", false), "E\r\n");
}

TEST_F(RecordFiles, SaveThenReadGivesBackTheThirteenFields) {
  PersonRecord p = parsePersonRecord(readWhole(kFixtures / "0002"));
  // Set by hand, so that one expected value does not come from the parser under test.
  p.birthHour = 7;
  std::array<double, 13> g{};
  g.fill(3.25);
  ASSERT_EQ(writePersonRecord(archives, "0002", p, g), DosCode::Ok);
  PersonRecord back;
  ASSERT_EQ(readPersonRecord(archives, "0002", back), DosCode::Ok);
  EXPECT_EQ(back.name, p.name);
  EXPECT_EQ(back.sex, p.sex);
  EXPECT_EQ(back.birthDay, p.birthDay);
  EXPECT_EQ(back.birthMonth, p.birthMonth);
  EXPECT_EQ(back.birthYear, p.birthYear);
  EXPECT_EQ(back.birthHour, 7);
  EXPECT_EQ(back.birthMinute, p.birthMinute);
  EXPECT_EQ(back.birthSecond, p.birthSecond);
  EXPECT_EQ(back.latitudeDeg, p.latitudeDeg);
  EXPECT_EQ(back.latitudeMin, p.latitudeMin);
  EXPECT_EQ(back.longitudeDeg, p.longitudeDeg);
  EXPECT_EQ(back.longitudeMin, p.longitudeMin);
  EXPECT_EQ(back.extraText, p.extraText);
  // 25 lines on disk, nothing else left behind in the folder.
  const std::string bytes = readWhole(archives / "0002");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 25);
  EXPECT_EQ(std::distance(fs::directory_iterator(archives), fs::directory_iterator()), 1);
}

TEST_F(RecordFiles, OneLineExchangeFileLeavesNothingToRead) {
  writeWhole(dir / "UTIL/BUF", "G\r\n");
  std::string name = "old";
  EXPECT_EQ(readExchangeFile(dir / "UTIL/BUF", name), DosCode::Ok);
  EXPECT_EQ(name, "");
  PersonRecord p;
  // The empty name fails the name check, so it is not joined to the archive path, which would give
  // the folder itself; p gets the initial values.
  EXPECT_NE(readPersonRecord(archives, name, p), DosCode::Ok);
  EXPECT_EQ(p.name, "");
  EXPECT_EQ(p.birthYear, 0);
  EXPECT_EQ(readExchangeFile(dir / "UTIL/NOBUF", name), DosCode::FileNotFound);
}

TEST_F(RecordFiles, RecordNameIsFoundWithoutRegardToCase) {
  // On a host that tells case apart, AB12 does not exist and the folder scan has to find ab12. The
  // write must go the same way, or it would add AB12 beside it.
  fs::copy_file(kFixtures / "0002", archives / "ab12");
  PersonRecord p;
  EXPECT_EQ(readPersonRecord(archives, "AB12", p), DosCode::Ok);
  EXPECT_EQ(p.name, "Petrov");
  std::array<double, 13> g{};
  EXPECT_EQ(writePersonRecord(archives, "AB12", p, g), DosCode::Ok);
  // The existing file is replaced, not joined by a second one.
  EXPECT_EQ(std::distance(fs::directory_iterator(archives), fs::directory_iterator()), 1);
}

TEST_F(RecordFiles, NamesLeadingOutOfTheArchiveAreNeverOpened) {
  // X lies one level above the archive, so ../X would reach a real, readable record if the name
  // check let it pass.
  fs::copy_file(kFixtures / "0002", dir / "UTIL/X");
  fs::copy_file(kFixtures / "0002", dir / "UTIL/ARCHIVES/C");
  // /etc is listed because joining an absolute path with the / operator drops the folder in front
  // of it.
  for (const char* name : {"../X", "..\\X", "C:X", "..", ".", "/etc", ""}) {
    PersonRecord p;
    p.name = "kept?";
    EXPECT_NE(readPersonRecord(archives, name, p), DosCode::Ok) << name;
    EXPECT_EQ(p.name, "") << name;  // read as a missing record
    EXPECT_NE(writePersonRecord(archives, name, p, {}), DosCode::Ok) << name;
  }
  EXPECT_EQ(readWhole(dir / "UTIL/X"), readWhole(kFixtures / "0002"));
  EXPECT_EQ(std::distance(fs::directory_iterator(archives), fs::directory_iterator()), 1);
}

TEST_F(RecordFiles, FailedWriteLeavesTheOldFileIntact) {
  const fs::path buf = dir / "UTIL/BUF";
  writeWhole(buf, "G\r\n0001\r\n");
  // The new bytes cannot be written beside the old file (a folder that is not empty stands at
  // the temporary's name): the old one must survive whole, and the temporary is named.
  const std::string temporary = files::temporaryPath(buf.string());
  // A folder with something in it cannot be cleared away like a plain leftover file, so the
  // replacement has to give up before it touches BUF.
  fs::create_directory(temporary);
  writeWhole(fs::path(temporary) / "inside", "x");
  std::string failed;
  EXPECT_NE(writeExchangeFile(buf, Status::Rectified, "0002", true, &failed), DosCode::Ok);
  EXPECT_EQ(failed, temporary);
  EXPECT_EQ(readWhole(buf), "G\r\n0001\r\n");
  EXPECT_EQ(writeExchangeFile(dir / "MISSING/BUF", Status::Escape, "", false),
            DosCode::PathNotFound);
}

TEST_F(RecordFiles, WriteReplacesTheExchangeFile) {
  const fs::path buf = dir / "UTIL/BUF";
  // The old text is longer than the new one, so bytes left over from it would show up in the
  // comparison.
  writeWhole(buf, "G\r\n0001\r\nmore old text\r\n");
  EXPECT_EQ(writeExchangeFile(buf, Status::Rectified, "0001", true), DosCode::Ok);
  EXPECT_EQ(readWhole(buf), "Q\r\n0001\r\n");
  EXPECT_EQ(writeExchangeFile(buf, Status::Escape, "0001", false), DosCode::Ok);
  EXPECT_EQ(readWhole(buf), "E\r\n");
}

}  // namespace
}  // namespace zodrin

namespace zodrin {
namespace {

// Two programs saving new persons at the same moment: each claims its own name, so no person
// replaces another (before, both took the same next free name and the second rename won).
TEST_F(RecordFiles, NewRecordsSavedAtOnceByTwoProcessesEachGetTheirOwnName) {
  // Repeated because a single round may not bring the two saves together; 20 rounds of two make 40
  // records.
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; ++round) {
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
      children[c] = ::fork();
      ASSERT_GE(children[c], 0);
      // The child leaves with _exit so that it does not run on into the parent's remaining checks
      // or flush output buffers copied by fork. Its exit status tells the parent whether the save
      // worked.
      if (children[c] == 0) {
        std::string name;
        const std::string bytes = "person " + std::to_string(round) + "." + std::to_string(c);
        ::_exit(createPersonRecord(archives, bytes, name) == DosCode::Ok ? 0 : 1);
      }
    }
    // Both children are collected before the next round, so just two saves compete at a time.
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
  }
  std::set<std::string> persons;
  for (const auto& e : fs::directory_iterator(archives)) persons.insert(readWhole(e.path()));
  EXPECT_EQ(persons.size(), 2u * kRounds);  // every person kept, no temporary left
  // Each search starts at 0001 and takes the first free number, so 40 saves fill 0001 to 0040
  // without a gap.
  EXPECT_TRUE(fs::exists(archives / "0040"));
  EXPECT_FALSE(fs::exists(archives / "0041"));
}

TEST_F(RecordFiles, ANewRecordSkipsTakenNamesInAnyCase) {
  writeWhole(archives / "0001", "kept");
  writeWhole(archives / "0002", "kept");
  std::string name;
  EXPECT_EQ(createPersonRecord(archives, "new", name), DosCode::Ok);
  EXPECT_EQ(name, "0003");
  EXPECT_EQ(readWhole(archives / "0001"), "kept");
  EXPECT_EQ(readWhole(archives / "0003"), "new");
}

TEST(PersonRecordFormat, OnlyTextOfThirteenOrTwentyFiveLinesLooksLikeARecord) {
  // Each line is three bytes, so substr(0, 12 * 3) is exactly twelve lines: too few alone, 25 when
  // added to the 13.
  const std::string thirteen = [] {
    std::string s;
    for (int i = 0; i < 13; ++i) s += "x\r\n";
    return s;
  }();
  struct Case {
    std::string bytes;
    bool record;
  };
  // Fourteen lines fit neither form. The binary case is refused for its byte 0x02, not for 0x7F;
  // its literal is split because the hex escape would otherwise swallow the E.
  const Case cases[] = {
      {thirteen, true},
      {thirteen + thirteen.substr(0, 12 * 3), true},  // 25 lines as saved
      {thirteen + "\x1A", true},
      {thirteen.substr(0, thirteen.size() - 2), true},  // last line without its end
      {thirteen.substr(0, 12 * 3), false},
      {thirteen + "x\r\n", false},
      {std::string("\x7F"
                   "ELF\x02\x01\x01",
                   7) +
           thirteen,
       false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(looksLikePersonRecord(c.bytes), c.record) << c.bytes;
}

}  // namespace
}  // namespace zodrin

namespace zodrin {
namespace {

// What a tool accepts as a record handed to it: the ten numbers on lines 3 to 12, whatever
// follows; a side file, a binary or a short file is none.
TEST(PersonRecordFormat, RecordValuesAreTheTenNumbersOnLinesThreeToTwelve) {
  const std::string head = "Name\r\nF\r\n";
  std::string numbers;
  // Each number takes four bytes (blank, digit, CR LF), so the cases below cut by four to drop the
  // last number or the first.
  for (int i = 0; i < 10; ++i) numbers += " " + std::to_string(i) + "\r\n";
  // The PNG case ends at its Ctrl-Z after one line, so the good record behind it is not seen and
  // the line count fails. The text in braces has four lines, under the 12 needed.
  const std::pair<std::string, bool> cases[] = {
      {head + numbers + "extra\r\n", true},
      {head + numbers, true},
      {head + numbers + "extra\r\nmore lines a reader never sees\r\n", true},
      {head + numbers.substr(0, numbers.size() - 4), false},  // nine numbers
      {head + "x\r\n" + numbers.substr(4), false},            // a value that is no number
      {"{\n  \"version\": 1,\n  \"file\": \"0003\",\n}\n", false},
      {std::string("\x89PNG\r\n\x1A\n", 8) + head + numbers, false},
      {"", false},
  };
  for (const auto& [bytes, record] : cases)
    EXPECT_EQ(hasPersonRecordValues(bytes), record) << bytes;
}

// The number fields read exactly what the README says: blanks, one sign, decimal digits up to
// the first other character.
TEST(PersonRecordFormat, NumberFieldsReadTheLeadingDecimalIntegerWithOneSign) {
  // An expected 0 can mean a number read as 0, as 0x10 is up to its x, or one refused, like +-5,
  // since birthDay then keeps its initial 0. 32767 and -32768 are the ends of the 16-bit range;
  // 32768 is one past it.
  const std::pair<const char*, int16_t> cases[] = {
      {"5x", 5}, {"1e3", 1},    {"0x10", 0}, {"2 3", 2},       {"+-5", 0},   {"-+5", 0},
      {"+8", 8}, {" \t-7", -7}, {"", 0},     {"32767", 32767}, {"32768", 0}, {"-32768", -32768},
  };
  for (const auto& [field, value] : cases) {
    std::string bytes = "Name\r\nF\r\n";
    bytes += std::string(field) + "\r\n";
    const PersonRecord p = parsePersonRecord(bytes);
    EXPECT_EQ(p.birthDay, value) << '"' << field << '"';
  }
}

}  // namespace
}  // namespace zodrin
