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

#include <nlohmann/json.hpp>

#include "rectify/ephemeris/ephemeris.h"
#include "rectify/houses/houses.h"
#include "tools/zodrin-chart/chart_json.h"

namespace {

struct ProgramRun {
  int exitCode;
  std::string out, err;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the program with the given arguments (fixed test strings, quoted for the shell).
ProgramRun runChart(const std::string& arguments) {
  // The test cases run as parallel processes: each takes files of its own.
  static int calls = 0;
  std::string stem = ::testing::TempDir() + "/zodrin_chart_" + std::to_string(getpid()) + "_" +
                     std::to_string(calls++);
  std::string out = stem + ".out", err = stem + ".err";
  std::string command = std::string("'") + ZODRIN_CHART_PROGRAM + "' " + arguments + " >" +
                        out + " 2>" + err;
  int status = std::system(command.c_str());
  ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
  std::remove(out.c_str());
  std::remove(err.c_str());
  return run;
}

TEST(ZodrinChart, PrintsTheEnginesChartExactly) {
  ProgramRun run = runChart("--date 1963-11-22 --time 18:30:05 --lat 55:45 --lon -73:-58");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(run.out);
  double T = zodrin::DayT(22, 11, 1963, 18, 30, 5);
  double ramc = zodrin::SiderealTime(22, 11, 1963, 18, 30, 5, -73, -58);
  // Numbers read back bit for bit.
  EXPECT_EQ(j["T"].get<double>(), T);
  EXPECT_EQ(j["RAMC"].get<double>(), ramc);
  ASSERT_EQ(j["longitudes"].size(), 12u);
  ASSERT_EQ(j["cusps"].size(), 12u);
  for (int b = 1; b <= 12; ++b) {
    EXPECT_EQ(j["longitudes"][b - 1].get<double>(), zodrin::kBodyLongitudeRoutine[b](T)) << b;
  }
  std::array<double, 13> cusp{};
  zodrin::AllCusps(ramc, 55, 45, cusp);
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(j["cusps"][n - 1].get<double>(), cusp[n]) << n;
  EXPECT_EQ(j, zodrin::chartJson({22, 11, 1963, 18, 30, 5, 55, 45, -73, -58}));
}

TEST(ZodrinChart, UsageErrorsNameTheArgumentAndExitWith2) {
  const std::string date = "--date 2000-01-01", time = "--time 12:00:00", lat = "--lat 0:0",
                    lon = "--lon 0:0";
  struct Case {
    std::string arguments;
    std::string named;
  };
  const Case cases[] = {
      {time + " " + lat + " " + lon, "--date"},
      {date + " " + lat + " " + lon, "--time"},
      {date + " " + time + " " + lon, "--lat"},
      {date + " " + time + " " + lat, "--lon"},
      {date + " " + time + " " + lat + " --lon", "--lon"},
      {"--date 2000/01/01 " + time + " " + lat + " " + lon, "--date"},
      {"--date 2000-01 " + time + " " + lat + " " + lon, "--date"},
      {date + " --time 12:00 " + lat + " " + lon, "--time"},
      {date + " --time 12:xx:00 " + lat + " " + lon, "--time"},
      {date + " " + time + " --lat 55.5:0 " + lon, "--lat"},
      {date + " " + time + " --lat 40000:0 " + lon, "--lat"},
      {date + " " + time + " " + lat + " --lon abc", "--lon"},
      {date + " " + time + " " + lat + " --lon 10:5: ", "--lon"},
      {date + " " + date + " " + time + " " + lat + " " + lon, "--date"},
      {date + " " + time + " " + lat + " " + lon + " --zone 3", "--zone"},
  };
  for (const Case& c : cases) {
    ProgramRun run = runChart(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
    EXPECT_TRUE(run.out.empty()) << c.arguments;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << c.arguments << ": " << run.err;
    EXPECT_NE(run.err.find("usage: zodrin-chart"), std::string::npos) << c.arguments;
  }
}

TEST(ZodrinChart, ValuesOutsideTheUsualRangesAreComputed) {
  for (const char* arguments :
       {"--date 1990-13-01 --time 12:75:00 --lat 89:0 --lon 0:0",
        "--date -32768--32768--32768 --time 32767:-1:99 --lat -32768:32767 --lon 32767:-5",
        "--date +2000-+1-+1 --time 0:0:0 --lat -66:-34 --lon 180:0"}) {
    ProgramRun run = runChart(arguments);
    ASSERT_EQ(run.exitCode, 0) << arguments << ": " << run.err;
    nlohmann::json j = nlohmann::json::parse(run.out);
    EXPECT_TRUE(j["T"].is_number_float()) << arguments;
    for (const auto& v : j["longitudes"]) EXPECT_TRUE(v.is_number()) << arguments;
    for (const auto& v : j["cusps"]) EXPECT_TRUE(v.is_number()) << arguments;
  }
}

}  // namespace
