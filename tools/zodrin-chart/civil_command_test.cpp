// zodrin-chart's local-time commands run as a program: the conversion's fields, the chart
// of the converted moment, the atlas listing, and the errors that name their value.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/houses/houses.h"
#include "tests/support/files.h"
#include "tests/support/tolerances.h"

namespace {

using zodrin::test::readWhole;

struct ProgramRun {
  int exitCode;
  std::string out, err;
};

// Runs the program with the given arguments (fixed test strings, quoted for the shell).
ProgramRun run(const std::string& arguments) {
  // The process id keeps test programs running side by side apart, and the counter does the same
  // for calls within one, so a run does not read another's output.
  static int calls = 0;
  const std::string stem = ::testing::TempDir() + "/zodrin_civil_chart_" +
                           std::to_string(getpid()) + "_" + std::to_string(calls++);
  const std::string out = stem + ".out", err = stem + ".err";
  const std::string command =
      std::string("'") + ZODRIN_CHART_PROGRAM + "' " + arguments + " >" + out + " 2>" + err;
  const int status = std::system(command.c_str());
  // A shell that did not exit normally is recorded as -1, which no exit code can equal, so the
  // comparisons with 0 and 2 fail. Both files are read here, before they are removed.
  ProgramRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readWhole(out), readWhole(err)};
  std::remove(out.c_str());
  std::remove(err.c_str());
  return r;
}

nlohmann::json json(const ProgramRun& r) {
  // EXPECT and not ASSERT, which works only in functions returning void. The run's error text goes
  // along with the failure.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The parser throws on empty text, so a run that printed nothing is read as null.
  return nlohmann::json::parse(r.out.empty() ? "null" : r.out);
}

TEST(ZodrinChartLocal, ATownAndItsClockTimeGiveTheUniversalTimeAndItsChart) {
  const auto j = json(run("--local '1981-06-15 12:00' --place 'Москва'"));
  EXPECT_EQ(j["ut"], "1981-06-15T08:00:00");  // the first Soviet summer time, +4
  EXPECT_EQ(j["zone"], "Europe/Moscow");
  EXPECT_EQ(j["offsetSeconds"], 4 * 3600);
  EXPECT_EQ(j["summerTime"], true);
  EXPECT_EQ(j["meanTime"], false);
  EXPECT_EQ(j["localKind"], "unique");
  // The key is left out altogether for a clock time that occurs once.
  EXPECT_FALSE(j.contains("candidates"));
  EXPECT_EQ(j["place"]["country"], "Россия");
  EXPECT_NEAR(j["latitude"].get<double>(), 55.7522, zodrin::tolerance::kAtlasDegrees);
  // The chart is that of the UT moment at the town's coordinates to the minute of arc,
  // as the person record would store them (55°45′, 37°37′).
  EXPECT_EQ(j["T"].get<double>(), zodrin::DayT(15, 6, 1981, 8, 0, 0));
  // Compared exactly, without a tolerance, because the printed doubles read back as the same
  // value. The last two arguments are the degrees and minutes of the town's longitude.
  EXPECT_EQ(j["RAMC"].get<double>(), zodrin::SiderealTime(15, 6, 1981, 8, 0, 0, 37, 37));
  EXPECT_EQ(j["verdicts"].size(), 8u);
}

// In each row UT is the clock time less the offset, so the expected values have to agree with each
// other. In mean time a degree is 240 seconds: -74.006 degrees give -17761 whole seconds, and
// 09:00:00 becomes 13:56:01.
TEST(ZodrinChartLocal, ZoneAndCoordinatesCalendarAndMeanTime) {
  struct Case {
    const char* arguments;
    const char* ut;
    int offset;
    bool meanTime;
  } cases[] = {
      {"--local '1991-06-15 12:00' --place 'Одесса, Украина'", "1991-06-15T09:00:00", 3 * 3600,
       false},
      {"--local '1991-06-15 12:00' --place 'Одесса, США'", "1991-06-15T17:00:00", -5 * 3600, false},
      {"--local '2007-03-20 12:00' --zone America/New_York --lat 40:43 --lon -74:0",
       "2007-03-20T16:00:00", -4 * 3600, false},
      // Tobolsk's own mean time, 68°15′ E: 4:33:00.
      {"--local '1850-03-01 12:00' --zone Asia/Yekaterinburg --lat 58:12 --lon 68:15",
       "1850-03-01T07:27:00", 16380, true},
      {"--local '1850-03-01 12:00' --place Тобольск", "1850-03-01T07:26:59", 16381, true},
      {"--local '1850-07-04 09:00' --zone America/New_York --lat 40.7143 --lon -74.006",
       "1850-07-04T13:56:01", -17761, true},
      // Moscow's own mean time, 37.6156° E: 2:30:28 (tzdata's MMT has 2:30:17).
      {"--local '1900-02-29 12:00' --place Москва --julian", "1900-03-13T09:29:32", 9028, true},
      // Petrograd's, 30.3141° E: 2:01:15, not Moscow's.
      {"--local '1915-06-01 12:00' --place Петроград", "1915-06-01T09:58:45", 7275, true},
      {"--local '1981-06-15 12:00:30' --zone Europe/Moscow --offset +5 --lat 55:45 --lon 37:37",
       "1981-06-15T07:00:30", 5 * 3600, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const auto j = json(run(c.arguments));
    EXPECT_EQ(j["ut"], c.ut);
    EXPECT_EQ(j["offsetSeconds"], c.offset);
    EXPECT_EQ(j["meanTime"], c.meanTime);
  }
  // 1900 is a leap year in the Julian calendar and not in the Gregorian, so this 29 February
  // exists only when read as Julian, and falls on 13 March.
  const auto julian = json(run("--local '1900-02-29 12:00' --place Москва --julian"));
  EXPECT_EQ(julian["calendar"], "julian");
  EXPECT_EQ(julian["gregorian"], "1900-03-13T12:00:00");
  // Which mean time: the birthplace's, in place of the zone's own (Moscow's MMT).
  EXPECT_EQ(julian["zoneAbbrev"], "MMT");
  // The zone's own 2:30:17 is 9017 seconds, against the 9028 used for the conversion, so the two
  // offsets are shown to be reported apart.
  EXPECT_EQ(julian["zoneOffsetSeconds"], 9017);
  EXPECT_EQ(julian["meanTimeOf"], "birthplace");
  // A Julian date after the calendar left civil use is read, with a word; one before is not.
  const ProgramRun late = run("--local '1950-05-01 12:00' --place Москва --julian");
  // The note goes to err alone and leaves the run a success.
  EXPECT_EQ(late.exitCode, 0);
  EXPECT_NE(late.err.find("note: --julian: 1950-05-01 is after 31 January 1918"), std::string::npos)
      << late.err;
  // The limit itself is still silent: 31 January 1918 is the last date without the note.
  EXPECT_EQ(run("--local '1918-01-31 12:00' --place Москва --julian").err, "");
}

// The clocks went back from -4 to -5 hours that night, so 01:30 occurred twice, at 05:30 and 06:30
// UT. The earlier one comes first and is the reading used when no --candidate is given.
TEST(ZodrinChartLocal, AnAmbiguousClockTimeListsBothCandidates) {
  const std::string doubled =
      "--local '2007-11-04 01:30' --zone America/New_York --lat 40:43 "
      "--lon -74:0";
  const auto j = json(run(doubled));
  EXPECT_EQ(j["localKind"], "doubled");
  ASSERT_EQ(j["candidates"].size(), 2u);
  EXPECT_EQ(j["candidates"][0]["ut"], "2007-11-04T05:30:00");
  EXPECT_EQ(j["candidates"][1]["ut"], "2007-11-04T06:30:00");
  EXPECT_EQ(j["ut"], j["candidates"][0]["ut"]);
  EXPECT_EQ(json(run(doubled + " --candidate 2"))["ut"], "2007-11-04T06:30:00");

  // The clocks jumped from 02:00 to 03:00, so 02:30 did not occur. Two readings are offered all
  // the same, the offset before the change first.
  const auto missing = json(run("--local '2007-03-11 02:30' --place 'Нью-Йорк'"));
  EXPECT_EQ(missing["localKind"], "missing");
  ASSERT_EQ(missing["candidates"].size(), 2u);
  EXPECT_EQ(missing["candidates"][0]["offsetSeconds"], -5 * 3600);
  EXPECT_EQ(missing["candidates"][1]["offsetSeconds"], -4 * 3600);
}

TEST(ZodrinChartLocal, FindPlaceListsTheAtlasMatches) {
  const auto j = json(run("--find-place Одесса"));
  ASSERT_GE(j.size(), 2u);
  EXPECT_EQ(j[0]["name"], "Одесса");
  EXPECT_EQ(j[0]["region"], "Одесская область");
  EXPECT_EQ(j[0]["country"], "Украина");
  EXPECT_EQ(j[0]["zone"], "Europe/Kiev");
  EXPECT_NEAR(j[0]["latitude"].get<double>(), 46.4857, zodrin::tolerance::kAtlasDegrees);
  EXPECT_NEAR(j[0]["longitude"].get<double>(), 30.7438, zodrin::tolerance::kAtlasDegrees);
  // The larger town comes first. The order matters beyond the listing, since --place also takes
  // the first town it is given.
  EXPECT_GT(j[0]["population"].get<long>(), j[1]["population"].get<long>());
  EXPECT_EQ(json(run("--find-place 'Odessa, Texas'"))[0]["region"], "Техас");
}

// The dates fail in both calendars, as neither 2001 nor 1901 is a leap year in either. 0:00 lacks
// a digit of the hour, and 73:-58 carries a sign on its minutes.
TEST(ZodrinChartLocal, ABadValueIsNamedWithExitCode2) {
  const std::string place = " --place Москва";
  struct Case {
    std::string arguments;
    std::string named;
  } cases[] = {
      {"--local '1981-06-15 12:00' --place Ыыыхщ", "Ыыыхщ"},
      {"--local '1981-06-15 12:00' --zone Mars/Olympus --lat 0:0 --lon 0:0", "Mars/Olympus"},
      {"--local '2001-02-29 12:00'" + place, "2001-02-29"},
      {"--local '1901-02-29 12:00' --julian" + place, "1901-02-29"},
      {"--local '2001-02-28 25:00'" + place, "25:00"},
      {"--local '2001-02-28 12:61'" + place, "12:61"},
      {"--local '28.02.2001 12:00'" + place, "28.02.2001"},
      {"--local '2000-01-01 0:00'" + place, "0:00"},
      {"--local '2001-02-28 12:00' --zone Europe/Moscow --lat 95:0 --lon 0:0", "--lat"},
      {"--local '2001-02-28 12:00' --zone Europe/Moscow --lat 0:0 --lon 200", "--lon"},
      {"--local '2001-02-28 12:00' --zone Europe/Moscow --lat 0:0 --lon 73:-58", "73:-58"},
      {"--local '2001-02-28 12:00' --zone Europe/Moscow --lat 0:0", "--lon"},
      {"--local '2001-02-28 12:00'", "--place"},
      {"--local '2001-02-28 12:00'" + place + " --candidate 2", "--candidate"},
      {"--local '2001-02-28 12:00'" + place + " --offset 25", "--offset"},
      {"--local '2001-02-28 12:00'" + place + " --sex X", "--sex"},
      {"--local '2001-02-28 12:00'" + place + " --date 2001-02-28", "--date"},
      {"--zone Europe/Moscow --date 2000-01-01 --time 0:0:0 --lat 0:0 --lon 0:0", "--zone"},
      {"--find-place Ыыыхщ", "Ыыыхщ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun r = run(c.arguments);
    // The last case gets its 2 by another path: findPlace returns it after printing an empty list,
    // where the others come from a thrown Bad.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
  }
}

}  // namespace
