/*
 * Tests the side file first as text in memory, then on disk. The plain tests parse and format
 * strings and compare moments, with kExample as the full sample for the round trip and recordAt
 * building the records to compare. The SideFileOnDisk tests write and read real files in a
 * temporary folder named after the running test. Faults are matched by a piece of their message,
 * so a change of wording in the parser has to be made here as well.
 */
#include "store/records/side_file.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace zodrin {
namespace {

// The contract's example, with keys of other programs at the top, inside an object and inside
// a list entry.
constexpr const char* kExample = R"({
  "version": 1,
  "file": "0001",
  "fullName": "Анна Соколова",
  "sex": "f",
  "place": {"name": "Москва", "region": "Москва", "country": "Россия",
            "latitude": 55.7522, "longitude": 37.6156, "zone": "Europe/Moscow",
            "source": "atlas", "geonamesId": 524901},
  "local": {"date": "1978-05-12", "time": "02:52:00", "calendar": "gregorian"},
  "offsetSeconds": 10800, "offsetSource": "atlas",
  "zoneAbbrev": "MSK", "summerTime": false, "meanTime": false,
  "tzdata": "2024a",
  "firstUt": "1978-05-11T23:52:00",
  "recordedUt": "1978-05-11T23:37:00",
  "rectified": [ {"ut": "1978-05-11T23:37:00", "saved": "2026-12-30T10:15:00"} ],
  "events": [ {"date": "2001-06", "kind": "marriage", "note": "", "weight": 2} ],
  "history": [ {"saved": "2026-12-30T10:15:00", "change": "date 12.05.1978 -> 13.05.1978"} ],
  "exchange": {"source": "aaf", "line": 3}
})";

// Sets just the six fields that recordMoment reads. The casts make the narrowing from int
// explicit.
PersonRecord recordAt(int y, int mo, int d, int h, int mi, int s) {
  PersonRecord p;
  p.birthYear = static_cast<int16_t>(y);
  p.birthMonth = static_cast<int16_t>(mo);
  p.birthDay = static_cast<int16_t>(d);
  p.birthHour = static_cast<int16_t>(h);
  p.birthMinute = static_cast<int16_t>(mi);
  p.birthSecond = static_cast<int16_t>(s);
  return p;
}

TEST(SideFile, ReadsTheContractsFieldsAndKeepsWhatItDoesNotKnow) {
  std::string problem;
  const auto side = parseSideFile(kExample, problem);
  ASSERT_TRUE(side) << problem;
  EXPECT_EQ(side->file, "0001");
  EXPECT_EQ(side->fullName, "Анна Соколова");
  ASSERT_TRUE(side->place);
  EXPECT_EQ(side->place->zone, "Europe/Moscow");
  EXPECT_DOUBLE_EQ(*side->place->latitude, 55.7522);
  ASSERT_TRUE(side->local);
  EXPECT_EQ(side->local->time, "02:52:00");
  EXPECT_EQ(side->offsetSeconds, 10800);
  // Compares the optional itself with `false`: an empty optional would not be equal, so this also
  // proves that the key was read.
  EXPECT_EQ(side->summerTime, false);
  ASSERT_EQ(side->rectified.size(), 1u);
  EXPECT_EQ(side->rectified[0].ut, "1978-05-11T23:37:00");
  ASSERT_EQ(side->events.size(), 1u);
  EXPECT_EQ(side->events[0].kind, "marriage");

  // Written and read again: the same values, and the other programs' keys where they were.
  const SideJson original = SideJson::parse(kExample);
  // Equality here also needs the empty "note" of the event to come back, which holds because list
  // entries write their own fields even when empty.
  const SideJson rewritten = SideJson::parse(formatSideFile(*side));
  EXPECT_EQ(rewritten, original);
  EXPECT_EQ(rewritten.begin().key(), "version");  // the contract's order, not the alphabet's
}

TEST(SideFile, OnlyVersionAndFileAreNeeded) {
  std::string problem;
  const auto side = parseSideFile(R"({"version": 1, "file": "0007"})", problem);
  ASSERT_TRUE(side) << problem;
  EXPECT_FALSE(side->place);
  EXPECT_FALSE(side->offsetSeconds);
  EXPECT_TRUE(side->rectified.empty());
  // Fields that were not given must stay out of the text; a null or an empty value written for one
  // of them would break this equality.
  EXPECT_EQ(SideJson::parse(formatSideFile(*side)),
            SideJson::parse(R"({"version":1,"file":"0007"})"));
}

// The large numbers each aim at one check. 4294978096 is 2^32 + 10800 and 4294967297 is 2^32 + 1,
// which cut to 32 bits would pass as 10800 and 1. -2147483648 still fits an int, so only the
// 18-hour limit can refuse it, as it does -334800, which is -93 hours.
TEST(SideFile, AFileThatIsNotOneSaysWhatIsWrong) {
  struct Case {
    const char* text;
    const char* problem;
  } cases[] = {
      {"", "not JSON"},
      {"{\"version\": 1, \"file\": \"0001\"", "not JSON"},
      {"[1, 2]", "not a JSON object"},
      {R"({"file": "0001"})", "no \"version\""},
      {R"({"version": 1})", "no \"file\""},
      {R"({"version": 1, "file": "0001", "offsetSeconds": "3h"})",
       "\"offsetSeconds\" is not a whole number"},
      {R"({"version": 1, "file": "0001", "place": {"latitude": "55N"}})",
       "\"place.latitude\" is not a number"},
      {R"({"version": 1, "file": "0001", "rectified": [{"ut": 5}]})",
       "\"rectified[0].ut\" is not a text"},
      {R"({"version": 1, "file": "0001", "events": ["marriage"]})",
       "\"events[0]\" is not an object"},
      {R"({"version": 1, "file": "0001", "summerTime": "no"})",
       "\"summerTime\" is not true or false"},
      // A number beyond a double, in a key nobody reads: the library's range error is caught.
      {R"({"version": 1, "file": "0001", "x": 1e999})", "not JSON"},
      {R"({"version": 1, "file": "0001", "offsetSeconds": 4294978096})", "out of range"},
      {R"({"version": 1, "file": "0001", "offsetSeconds": -2147483648})", "within 18 hours"},
      {R"({"version": 1, "file": "0001", "offsetSeconds": -334800})", "within 18 hours"},
      {R"({"version": 4294967297, "file": "0001"})", "\"version\" is out of range"},
  };
  std::string deep = R"({"version": 1, "file": "0001", "x": )";
  // A million levels, properly closed, so the depth scan has to refuse the text before the parser
  // builds a tree from it.
  deep += std::string(1000000, '[') + std::string(1000000, ']') + "}";
  std::string deepProblem;
  EXPECT_FALSE(parseSideFile(deep, deepProblem));
  EXPECT_NE(deepProblem.find("nested more than 64 deep"), std::string::npos) << deepProblem;
  // Brackets and an escaped quote inside a string are plain text. deepProblem still holds the
  // message from the call before, so this also needs parseSideFile to clear it at the start.
  EXPECT_TRUE(parseSideFile(R"({"version": 1, "file": "0001", "x": "[[[[{{{{\"]]"})", deepProblem));
  for (const Case& c : cases) {
    // Adds the case's text to a failure message, as the expectations below are the same for all
    // the cases.
    SCOPED_TRACE(c.text);
    std::string problem;
    EXPECT_FALSE(parseSideFile(c.text, problem));
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

TEST(SideFile, TheRecordWinsWhenItWasChangedElsewhere) {
  PersonSide side;
  side.recordedUt = "1978-05-11T23:52:00";
  EXPECT_FALSE(sideFileOutOfDate(side, recordAt(1978, 5, 11, 23, 52, 0)));
  EXPECT_TRUE(sideFileOutOfDate(side, recordAt(1978, 5, 11, 23, 53, 0)));
  // One-digit month, day and time parts show that each is padded to two digits.
  EXPECT_EQ(recordMoment(recordAt(1978, 5, 1, 3, 4, 5)), "1978-05-01T03:04:05");
  side.recordedUt.clear();  // nothing to compare with
  EXPECT_FALSE(sideFileOutOfDate(side, recordAt(1978, 5, 11, 23, 53, 0)));
}

// The second call passes 23:37 as the previous moment, but firstUt is already filled and stays
// 23:52. recordedUt follows the latest call to 23:22, and both moments remain in the list in the
// order they were added.
TEST(SideFile, ARectifiedTimeIsAddedAndTheFirstMomentKept) {
  PersonSide side;
  addRectified(side, "1978-05-11T23:52:00", "1978-05-11T23:37:00", "2026-01-02T10:00:00");
  addRectified(side, "1978-05-11T23:37:00", "1978-05-11T23:22:00", "2026-01-03T10:00:00");
  EXPECT_EQ(side.firstUt, "1978-05-11T23:52:00");
  EXPECT_EQ(side.recordedUt, "1978-05-11T23:22:00");
  ASSERT_EQ(side.rectified.size(), 2u);
  EXPECT_EQ(side.rectified[0].ut, "1978-05-11T23:37:00");
  EXPECT_EQ(side.rectified[1].saved, "2026-01-03T10:00:00");
  // Only the length can be fixed, since the time changes: 10 characters of date, the T and 8 of
  // time.
  EXPECT_EQ(savedNow().size(), 19u);
}

// Gives each test a folder of its own, so that one test does not see another's files.
class SideFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zodrin_side_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that ended before TearDown may have left, so that the tests for missing
    // files start from an empty folder.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // before the test reads it. Binary mode keeps line ends as given.
  void write(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::filesystem::path dir_;
};

// SetUp makes only dir_, so the PERSONS folder does not exist yet and writeSideFile has to create
// it.
TEST_F(SideFileOnDisk, WrittenBesideTheRecordInAFolderMadeForIt) {
  const auto persons = dir_ / "PERSONS";
  const auto path = sideFileIn(persons, "0003");
  EXPECT_EQ(path, persons / "0003.json");
  PersonSide side;
  side.file = "0003";
  side.fullName = "Пётр Ильич Чайковский, композитор";  // longer than the record's 16
  ASSERT_EQ(writeSideFile(path, side), DosCode::Ok);
  const SideRead r = readSideFile(path, "0003");
  ASSERT_EQ(r.status, SideStatus::Read) << r.problem;
  EXPECT_EQ(r.side.fullName, side.fullName);
  // Once the replacement has succeeded, its temporary file must be gone.
  EXPECT_FALSE(std::filesystem::exists(files::temporaryPath(path.string())));
}

TEST_F(SideFileOnDisk, MissingIsNoErrorAndABadOneIsNamedAndLeftAlone) {
  // Both kinds of absence count as Missing: no file in an existing folder, and no folder at all.
  EXPECT_EQ(readSideFile(dir_ / "0001.json", "0001").status, SideStatus::Missing);
  EXPECT_EQ(readSideFile(dir_ / "NOFOLDER" / "0001.json", "0001").status, SideStatus::Missing);

  const auto bad = dir_ / "0002.json";
  // Cut off after a key, as a half-written file would be, so the parse fails and the message must
  // name the path.
  write(bad, "{\"version\": 1, \"file\": ");
  SideRead r = readSideFile(bad, "0002");
  EXPECT_EQ(r.status, SideStatus::Unreadable);
  EXPECT_NE(r.problem.find(bad.string()), std::string::npos) << r.problem;

  // A side file copied from another person is not this person's.
  const auto other = dir_ / "0004.json";
  write(other, R"({"version": 1, "file": "0001"})");
  r = readSideFile(other, "0004");
  EXPECT_EQ(r.status, SideStatus::Unreadable);
  EXPECT_NE(r.problem.find("belongs to \"0001\""), std::string::npos) << r.problem;

  // A folder in the file's place does exist, so it must come out as Unreadable and not as Missing.
  std::filesystem::create_directory(dir_ / "0005.json");
  EXPECT_EQ(readSideFile(dir_ / "0005.json", "0005").status, SideStatus::Unreadable);
}

TEST(SideFile, ANameThatWouldLeaveTheFolderHasNoSideFile) {
  EXPECT_EQ(sideFilePath("0001"), "UTIL\\PERSONS\\0001.json");
  // An empty name, parent steps, both kinds of separator and a drive colon: each must give an
  // empty path from both functions.
  for (const char* bad : {"", "..", "../x", "a\\b", "C:"}) {
    EXPECT_EQ(sideFilePath(bad), "") << bad;
    EXPECT_TRUE(sideFileIn("/tmp", bad).empty()) << bad;
  }
  // The empty path is what sideFileIn returns for a refused name, so passing it straight on to the
  // writer ends in an error code and no file.
  EXPECT_EQ(writeSideFile({}, PersonSide{}), DosCode::AccessDenied);
}

}  // namespace
}  // namespace zodrin
