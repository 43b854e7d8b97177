// zodrin-chart --batch run as a program: a few hundred records in one process give what one
// run per record gives, line for line; moments as JSON, the sweep, the event search, and the
// lines that cannot be charted.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/files.h"
#include "tests/support/installation.h"

namespace {

using Json = nlohmann::json;
using zodrin::test::Installation;
using zodrin::test::readWhole;
using zodrin::test::writeWhole;

// exitCode is -1 when the shell running the command did not exit normally, so such a run cannot be
// taken for 0, 1 or 2, the codes the tests expect.
struct ProgramRun {
  int exitCode;
  std::string out, err;
};

// The program with these arguments and this standard input (paths of the test's own).
ProgramRun runChart(const Installation& inst, const std::string& arguments,
                    const std::string& input = {}) {
  // The counter runs on through all tests of the process, so no run overwrites the .in, .out and
  // .err files of another.
  static int calls = 0;
  const std::string stem = (inst.work() / ("run" + std::to_string(calls++))).string();
  writeWhole(stem + ".in", input);
  // The paths are quoted here, but the arguments go to the shell as they stand, so a caller quotes
  // its own paths. Input and output pass through files, so megabytes of text need no pipe that is
  // fed and drained at once.
  const std::string command = std::string("'") + ZODRIN_CHART_PROGRAM + "' " + arguments + " <'" +
                              stem + ".in' >'" + stem + ".out' 2>'" + stem + ".err'";
  const int status = std::system(command.c_str());
  // WEXITSTATUS has a meaning only when WIFEXITED holds, hence the order of the test.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readWhole(stem + ".out"),
          readWhole(stem + ".err")};
}

// The newline after the last line adds no empty entry, but a blank line in the middle counts as
// one, so the size checks in the tests also catch stray blank output.
std::vector<std::string> outputLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream s(out);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

// Records over the years a chart is drawn for and every part of the globe, both sexes.
std::vector<std::string> writeRecords(const Installation& inst, int count) {
  std::vector<std::string> paths;
  // Each field is worked out from k alone, so a failing record is the same in every run. For k =
  // 1: 1937-02-08, 05:13:29, latitude -49 and -3, longitude -163 and -23.
  for (int k = 0; k < count; ++k) {
    zodrin::test::PersonFields p;
    p.sex = k % 2 ? "Ж" : "М";
    // 37 and 151 share no factor, so the first 151 records have 151 different years from 1900 to
    // 2050.
    p.year = 1900 + (k * 37) % 151;
    p.month = 1 + k % 12;
    // Days stop at 28, which every month has, so no record holds an impossible date.
    p.day = 1 + (k * 7) % 28;
    p.hour = (k * 5) % 24;
    p.minute = (k * 13) % 60;
    p.second = (k * 29) % 60;
    p.latDeg = -60 + (k * 11) % 131;
    p.latMin = (k * 3) % 60;
    p.lonDeg = -180 + (k * 17) % 361;
    p.lonMin = (k * 23) % 60;
    // Both parts of an angle carry the sign: -49 degrees with 3 minutes has to be stored as -49
    // and -3, or the minutes would pull the place the other way.
    if (p.latDeg < 0) p.latMin = -p.latMin;
    if (p.lonDeg < 0) p.lonMin = -p.lonMin;
    // Adding 1000 and dropping the first digit pads to three digits: 2 gives "1002", then "B002",
    // a name the event search test relies on. A count above 1000 would repeat names and overwrite
    // records.
    const std::string name = "B" + std::to_string(1000 + k).substr(1);
    const auto path = inst.util() / "ARCHIVES" / name;
    std::string bytes;
    for (const std::string& line : zodrin::test::recordLines(p)) bytes += line + "\r\n";
    writeWhole(path, bytes);
    paths.push_back(path.string());
  }
  return paths;
}

// Anything one record left behind in the process for the next would show here as a difference from
// the run that charts that record alone.
TEST(ZodrinChartBatch, HundredsOfRecordsGiveWhatOneRunPerRecordGives) {
  Installation inst("batch");
  const std::vector<std::string> paths = writeRecords(inst, 300);
  std::string input;
  for (const std::string& p : paths) input += p + "\n";
  const ProgramRun batch = runChart(inst, "--batch", input);
  ASSERT_EQ(batch.exitCode, 0) << batch.err;
  const std::vector<std::string> lines = outputLines(batch.out);
  // The sizes must agree before lines[k] is read, as the loop indexes both lists with the same k.
  ASSERT_EQ(lines.size(), paths.size());
  for (size_t k = 0; k < paths.size(); ++k) {
    // This path passes through the shell and needs quotes; in the batch input a path is a bare
    // line.
    const ProgramRun one = runChart(inst, "'" + paths[k] + "'");
    ASSERT_EQ(one.exitCode, 0) << one.err;
    // The same values bit for bit (each number is written to read back exactly).
    ASSERT_EQ(Json::parse(lines[k]), Json::parse(one.out)) << paths[k];
  }
}

TEST(ZodrinChartBatch, MomentsAsJsonAndRecordFieldsGiveTheFlagsChart) {
  Installation inst("batch-json");
  // Three moments and one blank line: degrees with minutes as text, decimal degrees without
  // seconds or sex, and the first moment again as record fields, where -73:58 becomes -73 and -58.
  const std::string input =
      R"({"date": "1963-11-22", "time": "18:30:05", "lat": "55:45", "lon": "-73:58", "sex": "Ж"})"
      "\n"
      R"({"date": "2001-01-01", "time": "00:07", "lat": -33.8688, "lon": 151.2093})"
      "\n\n"
      R"({"record": {"name": "Анна", "sex": "Ж", "birthDay": 22, "birthMonth": 11, )"
      R"("birthYear": 1963, "birthHour": 18, "birthMinute": 30, "birthSecond": 5, )"
      R"("latitudeDeg": 55, "latitudeMin": 45, "longitudeDeg": -73, "longitudeMin": -58, )"
      R"("extraText": ""}})"
      "\n";
  const ProgramRun batch = runChart(inst, "--batch", input);
  ASSERT_EQ(batch.exitCode, 0) << batch.err;
  const std::vector<std::string> lines = outputLines(batch.out);
  // Three answers for four lines: the blank one is passed over without an answer.
  ASSERT_EQ(lines.size(), 3u);
  const ProgramRun first =
      runChart(inst, "--date 1963-11-22 --time 18:30:05 --lat 55:45 --lon -73:58 --sex Ж");
  const ProgramRun second =
      runChart(inst, "--date 2001-01-01 --time 00:07 --lat -33.8688 --lon 151.2093");
  EXPECT_EQ(Json::parse(lines[0]), Json::parse(first.out));
  EXPECT_EQ(Json::parse(lines[1]), Json::parse(second.out));
  // The record states the first moment, so it must give the first chart; its name leaves no trace
  // in the output.
  EXPECT_EQ(Json::parse(lines[2]), Json::parse(first.out));
}

TEST(ZodrinChartBatch, TheSweepAndTheEventSearchGoTheSameWay) {
  Installation inst("batch-sweep");
  const std::vector<std::string> paths = writeRecords(inst, 3);
  std::string input;
  for (const std::string& p : paths) input += p + "\n";
  const ProgramRun sweeps = runChart(inst, "--batch --sweep", input);
  ASSERT_EQ(sweeps.exitCode, 0) << sweeps.err;
  const std::vector<std::string> lines = outputLines(sweeps.out);
  ASSERT_EQ(lines.size(), 3u);
  for (size_t k = 0; k < paths.size(); ++k)
    EXPECT_EQ(Json::parse(lines[k]), Json::parse(runChart(inst, "--sweep '" + paths[k] + "'").out));
  // The event search's flags apply to every record.
  const std::string flags =
      "--event 1990:marriage --event 1995-06:move --window 06:00-08:00 --step 20";
  // B002 is the third record written above, k = 2.
  const std::string person = (inst.util() / "ARCHIVES" / "B002").string();
  const ProgramRun found = runChart(inst, "--batch --events " + flags, person + "\n");
  ASSERT_EQ(found.exitCode, 0) << found.err;
  const ProgramRun one = runChart(inst, "--events '" + person + "' " + flags);
  ASSERT_EQ(one.exitCode, 0) << one.err;
  // at(0) throws when there is no output line, where an index would read past the end.
  EXPECT_EQ(Json::parse(outputLines(found.out).at(0)), Json::parse(one.out));
}

TEST(ZodrinChartBatch, ALineThatCannotBeChartedGivesItsErrorInItsPlace) {
  Installation inst("batch-errors");
  const std::vector<std::string> paths = writeRecords(inst, 1);
  // Five lines in order: an absent path, a good record, a day February lacks, broken JSON, and an
  // object with no moment in it.
  const std::string input = "/no/such/record\n" + paths[0] +
                            "\n{\"date\": \"1963-02-30\", \"time\": \"1:00\", \"lat\": 1, "
                            "\"lon\": 2}\n{not json\n{\"name\": \"x\"}\n";
  const ProgramRun batch = runChart(inst, "--batch", input);
  // One failed line is enough for exit code 1, though the good record is still charted; 2 is the
  // code for a usage error.
  EXPECT_EQ(batch.exitCode, 1);
  const std::vector<std::string> lines = outputLines(batch.out);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(Json::parse(lines[0]),
            Json::parse(R"({"line": 1, "error": "/no/such/record: path not found"})"));
  EXPECT_TRUE(Json::parse(lines[1]).contains("longitudes"));
  EXPECT_EQ(Json::parse(lines[2])["error"],
            "\"date\": February 1963 has days 1 to 28, got \"1963-02-30\"");
  EXPECT_EQ(Json::parse(lines[3])["error"], "not a JSON object");
  EXPECT_EQ(Json::parse(lines[4])["line"], 5);
  // The message goes to standard error as well, there with the line number in front.
  EXPECT_NE(batch.err.find("zodrin-chart: line 3: \"date\": February 1963"), std::string::npos);
  // Lines that once ended the batch: a path not in UTF-8, a million brackets, a line over
  // 1 MiB; each is answered in its place (quoting at most 200 characters) and the next read.
  const std::string longPath = "/" + std::string(150, 'b') + "/" + std::string(150, 'c');
  // Again five lines, the last a good record that shows the batch still reading after the faults.
  // 2 << 20 is 2 MiB, twice the limit.
  const std::string faults = "/no/\xff\xfe\n{\"x\": " + std::string(1000000, '[') + "}\n/" +
                             std::string(2 << 20, 'a') + "\n" + longPath + "\n" + paths[0] + "\n";
  const ProgramRun odd = runChart(inst, "--batch", faults);
  const std::vector<std::string> answers = outputLines(odd.out);
  ASSERT_EQ(answers.size(), 5u) << odd.err;
  // Each of the two bytes that are not UTF-8 is answered by its own replacement character, which
  // keeps the output line valid JSON.
  EXPECT_EQ(Json::parse(answers[0])["error"], "/no/\uFFFD\uFFFD: path not found");
  EXPECT_EQ(Json::parse(answers[1])["error"], "lists or objects nested more than 64 deep");
  EXPECT_EQ(Json::parse(answers[2]),
            Json::parse(R"({"line": 3, "error": "longer than 1 MiB: passed over"})"));
  // The path has 302 characters, so the quote is cut at 200 and marked with an ellipsis. Its two
  // parts of 150 stay below the usual 255-byte limit on a file name, so the path is merely absent.
  EXPECT_EQ(Json::parse(answers[3])["error"], longPath.substr(0, 200) + "…: path not found");
  EXPECT_TRUE(Json::parse(answers[4]).contains("longitudes"));
  // What --batch does not take is a usage error.
  EXPECT_EQ(runChart(inst, "--batch --date 2000-01-01").exitCode, 2);
}

TEST(ZodrinChartBatch, ThreadsGiveTheOneThreadBytesInTheInputOrder) {
  Installation inst("batch-threads");
  const std::vector<std::string> paths = writeRecords(inst, 40);
  // Enough lines for several chunks of two threads, errors and blank lines among them.
  std::string input;
  // For k = 0 this writes an absent path, a blank line and a JSON moment; k = 1 adds paths[1], and
  // k = 3 the moment 1913-03-04 12:13. Starting the two-digit parts at 10 keeps their width
  // without padding.
  for (int k = 0; k < 3000; ++k) {
    if (k % 97 == 0) input += "/no/such/record" + std::to_string(k) + "\n";
    if (k % 211 == 0) input += "\n";
    input += k % 3 ? paths[k % paths.size()] + "\n"
                   : R"({"date": "19)" + std::to_string(10 + k % 90) + R"(-03-0)" +
                         std::to_string(1 + k % 9) + R"(", "time": "12:)" +
                         std::to_string(10 + k % 50) + R"(", "lat": 10, "lon": 20})" + "\n";
  }
  const ProgramRun one = runChart(inst, "--batch --threads 1", input);
  EXPECT_EQ(one.exitCode, 1);
  // Multiples of 97 below 3000 run from 0 to 2910, which makes 31 absent paths; blank lines add no
  // answers.
  EXPECT_EQ(outputLines(one.out).size(), 3000u + 31u);
  for (const char* threads : {"2", "7"}) {
    const ProgramRun many = runChart(inst, std::string("--batch --threads ") + threads, input);
    EXPECT_EQ(many.exitCode, 1);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two outputs of over 3000 lines.
    // Standard error must match too, so messages also keep the input order.
    EXPECT_TRUE(many.out == one.out) << threads << " threads";
    EXPECT_EQ(many.err, one.err) << threads << " threads";
  }
  // The cut at 4000 bytes may fall inside a line; both runs get the same text, so only their
  // agreement matters. The flags also change places between the two.
  const ProgramRun sweeps = runChart(inst, "--batch --sweep --threads 1", input.substr(0, 4000));
  EXPECT_TRUE(runChart(inst, "--batch --threads 3 --sweep", input.substr(0, 4000)).out ==
              sweeps.out);
  // The empty string leaves --threads as the last argument with no value at all.
  for (const char* bad : {"0", "x", "2000", ""}) {
    const ProgramRun refused = runChart(inst, std::string("--batch --threads ") + bad, input);
    EXPECT_EQ(refused.exitCode, 2) << bad;
    EXPECT_NE(refused.err.find("--threads takes a count"), std::string::npos) << refused.err;
  }
}

}  // namespace
