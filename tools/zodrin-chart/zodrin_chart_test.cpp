// zodrin-chart run as a program: its JSON against the engine, its usage errors, and inputs
// outside the usual ranges.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/chart/chart.h"
#include "engine/ephemeris/ephemeris.h"
#include "engine/houses/houses.h"
#include "store/records/records.h"
#include "tests/support/files.h"
#include "tools/zodrin-chart/chart_json.h"

namespace {

using zodrin::test::readWhole;

// What one run left behind: its exit code, or -1 when the status was not a normal exit, and all it
// wrote to its two streams.
struct ProgramRun {
  int exitCode;
  std::string out, err;
};

// Runs the program with the given arguments (fixed test strings, quoted for the shell).
ProgramRun runChart(const std::string& arguments) {
  // The test cases run as parallel processes: each takes files of its own.
  static int calls = 0;
  // The process id keeps parallel processes apart, and the counter keeps the calls within one
  // process apart.
  std::string stem = ::testing::TempDir() + "/zodrin_chart_" + std::to_string(getpid()) + "_" +
                     std::to_string(calls++);
  std::string out = stem + ".out", err = stem + ".err";
  // The shell splits this line into words. The program's path is quoted here, but the arguments go
  // in as they are, so a test that passes a file name puts single quotes round it.
  std::string command =
      std::string("'") + ZODRIN_CHART_PROGRAM + "' " + arguments + " >" + out + " 2>" + err;
  int status = std::system(command.c_str());
  // std::system gives a wait status and not the exit code itself, so the code has to be taken out
  // with WEXITSTATUS, which has a meaning only when WIFEXITED holds. Both files are read here,
  // before they are removed.
  ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readWhole(out), readWhole(err)};
  std::remove(out.c_str());
  std::remove(err.c_str());
  return run;
}

// Computes the same moment with the engine inside the test and compares the doubles with ==,
// without a tolerance, so a number printed with too few digits would fail.
TEST(ZodrinChart, PrintsTheEnginesChartExactly) {
  ProgramRun run = runChart("--date 1963-11-22 --time 18:30:05 --lat 55:45 --lon -73:-58");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(run.out);
  // The engine takes day, month, year, the reverse of the flag's order. The longitude goes in as
  // its two signed parts, -73 and -58, just as the flag spells it.
  double T = zodrin::DayT(22, 11, 1963, 18, 30, 5);
  double ramc = zodrin::SiderealTime(22, 11, 1963, 18, 30, 5, -73, -58);
  // Numbers read back bit for bit.
  EXPECT_EQ(j["T"].get<double>(), T);
  EXPECT_EQ(j["RAMC"].get<double>(), ramc);
  // The sizes are asserted first because the loops below index these arrays.
  ASSERT_EQ(j["longitudes"].size(), 12u);
  ASSERT_EQ(j["cusps"].size(), 12u);
  for (int b = 1; b <= 12; ++b) {
    EXPECT_EQ(j["longitudes"][b - 1].get<double>(), zodrin::kBodyLongitudeRoutine[b](T)) << b;
  }
  // Thirteen places for twelve cusps, so that the cusps can keep their numbers 1 to 12.
  std::array<double, 13> cusp{};
  zodrin::AllCusps(ramc, 55, 45, cusp);
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(j["cusps"][n - 1].get<double>(), cusp[n]) << n;
  // The chart fields come first, as chartJson gives them; the analysis fields follow.
  const nlohmann::ordered_json chart =
      zodrin::chartJson({22, 11, 1963, 18, 30, 5, 55, 45, -73, -58});
  // The loop runs over the keys of chartJson and not over those of j, so the analysis fields that
  // the program adds do not count as differences.
  for (const auto& [key, value] : chart.items()) EXPECT_EQ(j[key], value) << key;
}

// Each case spoils one thing in an otherwise full command line. The run must exit with 2, print
// nothing to its output, and give both the message and the usage on its error stream.
TEST(ZodrinChart, UsageErrorsNameTheArgumentAndExitWith2) {
  // Good values for the four flags; a case leaves one out, repeats it or puts a bad one in its
  // place.
  const std::string date = "--date 2000-01-01", time = "--time 12:00:00", lat = "--lat 0:0",
                    lon = "--lon 0:0";
  struct Case {
    std::string arguments;
    std::string named;  // the flag and what it takes, as the message says them
  };
  // The second text is searched for right behind "zodrin-chart: ", so it may stop before the
  // message ends, as "--time: expected" does. The dates test both leap rules: 1963 is not
  // divisible by 4, and 1900 is divisible by 100 but not by 400. The places 90:01 and 180:01 lie
  // one minute beyond their limits.
  const Case cases[] = {
      {time + " " + lat + " " + lon, "missing --date"},
      {date + " " + lat + " " + lon, "missing --time"},
      {date + " " + time + " " + lon, "missing --lat"},
      {date + " " + time + " " + lat, "missing --lon"},
      {date + " " + time + " " + lat + " --lon", "--lon needs a value"},
      {"--date 2000/01/01 " + time + " " + lat + " " + lon, "--date: expected YYYY-MM-DD"},
      {"--date 2000-01 " + time + " " + lat + " " + lon, "--date: expected YYYY-MM-DD"},
      {"--date 1963-13-22 " + time + " " + lat + " " + lon, "--date: month 13 is not 1 to 12"},
      {"--date 1963-00-22 " + time + " " + lat + " " + lon, "--date: month 0 is not 1 to 12"},
      {"--date 1963-02-29 " + time + " " + lat + " " + lon,
       "--date: February 1963 has days 1 to 28"},
      {"--date 1900-02-29 " + time + " " + lat + " " + lon,
       "--date: February 1900 has days 1 to 28"},
      {"--date 1963-04-31 " + time + " " + lat + " " + lon, "--date: April 1963 has days 1 to 30"},
      {"--date 1963-04-00 " + time + " " + lat + " " + lon, "--date: April 1963"},
      {"--date 40000-01-01 " + time + " " + lat + " " + lon, "--date: the year is -32768"},
      {date + " --time 25:00:00 " + lat + " " + lon, "--time: hours are 0 to 23, got '25:00:00'"},
      {date + " --time 24:00 " + lat + " " + lon, "--time: hours are 0 to 23"},
      {date + " --time 12:60 " + lat + " " + lon, "--time: minutes are 0 to 59"},
      {date + " --time 12:00:60 " + lat + " " + lon, "--time: seconds are 0 to 59"},
      {date + " --time -1:00 " + lat + " " + lon, "--time: expected HH:MM or HH:MM:SS"},
      {date + " --time 12 " + lat + " " + lon, "--time: expected HH:MM or HH:MM:SS"},
      {date + " --time 12:xx:00 " + lat + " " + lon, "--time: expected"},
      {date + " --time 1:2:3:4 " + lat + " " + lon, "--time: expected"},
      {date + " " + time + " --lat 95:00 " + lon, "--lat: a latitude is -90 to 90 degrees"},
      {date + " " + time + " --lat 90:01 " + lon, "--lat: a latitude is -90 to 90 degrees"},
      {date + " " + time + " --lat -90.5 " + lon, "--lat: a latitude is -90 to 90 degrees"},
      {date + " " + time + " --lat 55:60 " + lon, "--lat: minutes are 0 to 59"},
      {date + " " + time + " --lat 55.5:0 " + lon, "--lat: expected degrees and minutes"},
      {date + " " + time + " --lat 40000:0 " + lon, "--lat: a latitude"},
      {date + " " + time + " " + lat + " --lon 180:01", "--lon: a longitude is -180 to 180"},
      {date + " " + time + " " + lat + " --lon 181.5", "--lon: a longitude is -180 to 180"},
      {date + " " + time + " " + lat + " --lon 73:-58", "--lon: a minus goes before the whole"},
      {date + " " + time + " " + lat + " --lon abc", "--lon: expected degrees and minutes"},
      {date + " " + time + " " + lat + " --lon 10:5: ", "--lon: expected"},
      {date + " " + date + " " + time + " " + lat + " " + lon, "--date given twice"},
      {date + " " + time + " " + lat + " " + lon + " --zones 3", "unknown argument '--zones'"},
  };
  for (const Case& c : cases) {
    ProgramRun run = runChart(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
    EXPECT_TRUE(run.out.empty()) << c.arguments;
    EXPECT_NE(run.err.find("zodrin-chart: " + c.named), std::string::npos)
        << c.arguments << ": " << run.err;
    EXPECT_NE(run.err.find("usage: zodrin-chart"), std::string::npos) << c.arguments;
  }
}

// A minus before the whole value, the record's own signed parts, decimal degrees and a time
// without seconds all name the same moment and place.
TEST(ZodrinChart, EquivalentFormsOfTheFlagsGiveTheSameChart) {
  const std::string moment = "--date 2000-02-29 ";
  // The base form gives a minus to the degrees and to the minutes; the others must print the same
  // text as this run.
  const ProgramRun base = runChart(moment + "--time 18:30:00 --lat -33:52 --lon -73:-58");
  ASSERT_EQ(base.exitCode, 0) << base.err;
  // The decimal forms meet the others only when rounded to whole minutes: 0.8667 × 60 is 52.002,
  // taken as 52, and 0.9667 × 60 is 58.002, taken as 58.
  for (const char* rest :
       {"--time 18:30 --lat -33:52 --lon -73:58", "--time 18:30:00 --lat -33.8667 --lon -73.9667",
        "--time 18:30:00 --lat -33:-52 --lon -73.96667"}) {
    const ProgramRun run = runChart(moment + rest);
    ASSERT_EQ(run.exitCode, 0) << rest << ": " << run.err;
    EXPECT_EQ(run.out, base.out) << rest;
  }
  // Equal outputs could still share a wrong sign, so the result is also held against the engine's
  // own value for -73, -58.
  const double west = zodrin::SiderealTime(29, 2, 2000, 18, 30, 0, -73, -58);
  EXPECT_EQ(nlohmann::json::parse(base.out)["RAMC"].get<double>(), west);
  // The limits themselves are places.
  EXPECT_EQ(runChart(moment + "--time 23:59:59 --lat 90:00 --lon -180:00").exitCode, 0);
}

// A person record keeps its own rules: whatever its fields hold is computed, as the
// rectification program computes it.
TEST(ZodrinChart, ARecordWithValuesOutsideTheUsualRangesIsComputed) {
  // One file serves all the records in turn: opening it for writing empties it each time. The
  // process id keeps it apart from the files of other test processes.
  const std::string file = ::testing::TempDir() + "/zodrin_chart_odd_" + std::to_string(getpid());
  // Day, month, year, hour, minute, second, latitude and longitude in degrees and minutes.
  const std::vector<std::vector<int>> records = {
      {1, 13, 1990, 12, 75, 0, 89, 0, 0, 0},
      {-32768, -32768, -32768, 32767, -1, 99, -32768, 32767, 32767, -5},
      {31, 2, 2001, 25, 0, 0, 95, 0, 200, 0}};
  // The first record has month 13 and minute 75, the second the limits of a signed 16-bit number,
  // and the third 31 February with hour 25, latitude 95 and longitude 200. As flags such values
  // would be usage errors.
  for (const auto& fields : records) {
    // A record is text with one field to a line, each ended by CR LF: the name, the letter of the
    // sex, then the ten numbers.
    std::string bytes = "Name\r\nM\r\n";
    for (int v : fields) bytes += std::to_string(v) + "\r\n";
    // Binary mode keeps the CR LF pairs as written. The stream is a temporary, so it is flushed
    // and closed at the end of this statement, before the program opens the file.
    std::ofstream(file, std::ios::binary) << bytes << "x\r\n";
    ProgramRun run = runChart("'" + file + "'");
    ASSERT_EQ(run.exitCode, 0) << bytes << ": " << run.err;
    nlohmann::json j = nlohmann::json::parse(run.out);
    // JSON has no form for NaN or infinity, and the library writes them as null, so asking for
    // numbers also asks for finite ones.
    EXPECT_TRUE(j["T"].is_number_float()) << bytes;
    for (const auto& value : j["longitudes"]) EXPECT_TRUE(value.is_number()) << bytes;
    for (const auto& value : j["cusps"]) EXPECT_TRUE(value.is_number()) << bytes;
  }
  std::remove(file.c_str());
}

// ---- The analysis fields and person record files ----

const std::string kRecord = std::string(ZODRIN_SOURCE_DIR) + "/data/fixtures/records/0001";

// Takes one record along two ways, through the program and through parsePersonRecord with
// computeChart, and expects equal values in the analysis fields.
TEST(ZodrinChart, RecordFileGivesTheAnalysedChartOfTheRecord) {
  ProgramRun run = runChart("'" + kRecord + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(run.out);
  zodrin::PersonRecord p = zodrin::parsePersonRecord(readWhole(kRecord));
  zodrin::ChartRecord c;
  zodrin::computeChart(p, c);
  EXPECT_EQ(j["T"].get<double>(), c.T);
  const std::pair<const char*, int> sizes[] = {
      {"longitudes", 12}, {"cusps", 12},   {"strengths", 12}, {"houses", 12}, {"houseValues", 12},
      {"harmony", 12},    {"tension", 12}, {"scores", 20},    {"verdicts", 8}};
  // Asserted before any indexing: the library's non-const operator[] would lengthen a short array
  // with nulls, and the loops would then fail less clearly.
  for (const auto& [field, n] : sizes) ASSERT_EQ(j[field].size(), static_cast<size_t>(n)) << field;
  for (int b = 1; b <= 12; ++b) {
    EXPECT_EQ(j["strengths"][b - 1].get<double>(), c.BodyStrength[b]) << b;
    EXPECT_EQ(j["houses"][b - 1].get<int>(), c.HousePosition[b]) << b;
    EXPECT_EQ(j["houseValues"][b - 1].get<int>(), c.houseValue[b]) << b;
    EXPECT_EQ(j["harmony"][b - 1].get<double>(), c.HarmonySum[b]) << b;
    EXPECT_EQ(j["tension"][b - 1].get<double>(), c.TensionSum[b]) << b;
  }
  for (int s = 1; s <= 20; ++s)
    EXPECT_EQ(j["scores"][s - 1].get<double>(), c.CriterionScore[s]) << s;
  for (int v = 1; v <= 8; ++v)
    EXPECT_EQ(j["verdicts"][v - 1].get<int>(), c.CriterionVerdict[v]) << v;
  // The record is a woman's: the motherhood heading, in UTF-8 with its leading blanks.
  EXPECT_EQ(j["parenthood"]["heading"], "     ОСОБЕННОСТИ МАТЕРИНСТВА:");
  EXPECT_TRUE(j["parenthood"]["lines"].is_array());

  // The same moment, place and sex given as flags print the same object.
  ProgramRun flags = runChart("--date 1963-03-17 --time 04:35:20 --lat 55:45 --lon 37:37 --sex Ж");
  ASSERT_EQ(flags.exitCode, 0) << flags.err;
  // The whole objects are compared, parenthood included. That part depends on the sex, which is
  // why the flags have to give it.
  EXPECT_EQ(nlohmann::ordered_json::parse(flags.out), j);
  // --sex overrides the record's letter.
  ProgramRun man = runChart("--sex М '" + kRecord + "'");
  // The record is the same as in the first run, so the fatherhood heading can come only from the
  // flag.
  ASSERT_EQ(man.exitCode, 0) << man.err;
  EXPECT_EQ(nlohmann::ordered_json::parse(man.out)["parenthood"]["heading"],
            "      ОСОБЕННОСТИ ОТЦОВСТВА:");
}

// Tells the two kinds of failure apart: a record that cannot be used exits with 1, a wrong
// argument with 2.
TEST(ZodrinChart, RecordAndSexErrorsNameTheirValue) {
  ProgramRun missing = runChart("/nonexistent/UTIL/ARCHIVES/0009");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("/nonexistent/UTIL/ARCHIVES/0009"), std::string::npos) << missing.err;
  // A person's side file handed over in place of the record is refused, and names the record.
  const std::string demo = std::string(ZODRIN_SOURCE_DIR) + "/data/demo";
  // The record's path in the message is built from the path as given: PERSONS becomes ARCHIVES and
  // the extension is dropped.
  ProgramRun side = runChart(demo + "/PERSONS/0003.json");
  EXPECT_EQ(side.exitCode, 1);
  EXPECT_NE(side.err.find("0003.json: not a person record (a side file; its record is " + demo +
                          "/ARCHIVES/0003)"),
            std::string::npos)
      << side.err;
  for (const char* arguments : {"--sex X --date 2000-01-01 --time 0:0:0 --lat 0:0 --lon 0:0",
                                "--sex", "--sex М --sex Ж x"}) {
    // The three command lines hold an unknown letter, a flag without its value and a flag given
    // twice. Their messages may differ, so only the name of the flag is looked for.
    ProgramRun run = runChart(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_NE(run.err.find("--sex"), std::string::npos) << arguments << ": " << run.err;
  }
}

}  // namespace

// Ties the printed sweep to a chart computed here, by way of the step that falls on the recorded
// time.
TEST(ZodrinChart, SweepPrintsTheBirthDaysStepsAndVariants) {
  ProgramRun run = runChart("--sweep '" + kRecord + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(run.out);
  ASSERT_EQ(j["steps"].size(), 96u);
  // The record's own time is a step, and that step is the chart of the record.
  zodrin::PersonRecord p = zodrin::parsePersonRecord(readWhole(kRecord));
  zodrin::ChartRecord c;
  zodrin::computeChart(p, c);
  // Steps are found by their text, so the recorded time is put in the same HH:MM form, without its
  // seconds.
  char birth[16];
  std::snprintf(birth, sizeof birth, "%02d:%02d", p.birthHour, p.birthMinute);
  // Without this flag a sweep that lacks the birth time would pass, since the loop would skip each
  // step and compare nothing.
  bool found = false;
  for (const auto& step : j["steps"]) {
    if (step["time"] != birth) continue;
    found = true;
    for (int v = 1; v <= 8; ++v)
      EXPECT_EQ(step["verdicts"][v - 1].get<int>(), c.CriterionVerdict[v]);
  }
  EXPECT_TRUE(found) << birth;
  EXPECT_FALSE(j["variants"].empty());
  EXPECT_NE(runChart("--sweep /nonexistent/0001").exitCode, 0);
}
