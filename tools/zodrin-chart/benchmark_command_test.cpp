// zodrin-chart --benchmark: a collection rectified blind, judged per birth and in total, the
// same bytes for the same file and seed, and every bad line named.
#include "tools/zodrin-chart/benchmark_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/installation.h"

namespace zodrin {
namespace {

using Json = nlohmann::json;

// The first birth is recorded to the minute of its true time; the second an hour and a half
// off, on the hour (±30 minutes), its time after midnight UT and its record before it.
const char* kLines =
    R"({"id": "a", "date": "1963-03-17", "latitude": 55.75, "longitude": 37.62, "trueUt": "04:35", "recordedUt": "04:35", "events": [{"date": "1985-06-22", "kind": "marriage"}, {"date": "1987-02", "kind": "child"}, {"date": "1994", "kind": "move"}]}

{"id": "b", "date": "1971-11-02", "latitude": 48.1, "longitude": 11.6, "trueUt": "00:40:00", "recordedUt": "23:10", "recordedWithin": 30, "events": [{"date": "1996", "kind": "marriage"}]}
)";

class Benchmark : public ::testing::Test {
 protected:
  Benchmark() : install("benchmark-command") {}
  int run(const std::string& lines, std::vector<std::string> extra = {}) {
    install.write("births.jsonl", lines);
    std::vector<std::string> args{"--benchmark", (install / "births.jsonl").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream o, e;
    const int code = benchmarkCommand(views, o, e);
    out = o.str();
    err = e.str();
    return code;
  }
  test::Installation install;
  std::string out, err;
};

TEST_F(Benchmark, EachBirthBlindThenTheTotalsTheSameBytesEachRun) {
  ASSERT_EQ(run(kLines), 0) << err;
  const std::string first = out;
  const Json j = Json::parse(out);
  EXPECT_EQ(j["people"], 2);
  ASSERT_EQ(j["births"].size(), 2u);
  const Json& a = j["births"][0];
  EXPECT_EQ(a["id"], "a");
  EXPECT_EQ(a["in95"], true);  // recorded at the true minute: the prior holds it
  EXPECT_EQ(a["minutesOff"], 0);
  EXPECT_EQ(a["posteriorIsPrior"], true);
  const Json& b = j["births"][1];
  EXPECT_EQ(b["in68"], false);  // 90 minutes off a record of ±30
  EXPECT_EQ(b["in95"], false);
  EXPECT_EQ(b["minutesOff"], -90);
  EXPECT_EQ(j["coverage95"], 0.5);
  EXPECT_EQ(j["within4"], 0.5);
  EXPECT_EQ(j["within15"], 0.5);
  for (const Json& x : j["births"]) {
    EXPECT_GE(x["percentile"].get<double>(), 0);
    EXPECT_LE(x["percentile"].get<double>(), 100);
  }
  ASSERT_EQ(run(kLines), 0) << err;
  EXPECT_EQ(out, first);
  ASSERT_EQ(run(kLines, {"--seed", "7"}), 0) << err;
  EXPECT_EQ(Json::parse(out)["seed"], 7);
  // The cusps other than the angles from the system asked: the child's fifth cusp moves.
  EXPECT_EQ(j["houseSystem"], "placidus");
  ASSERT_EQ(run(kLines, {"--house-system", "whole-sign"}), 0) << err;
  const Json whole = Json::parse(out);
  EXPECT_EQ(whole["houseSystem"], "whole-sign");
  EXPECT_NE(whole["births"][0]["percentile"], a["percentile"]);
}

TEST_F(Benchmark, EveryBadLineOrValueIsNamed) {
  const std::string good =
      R"({"date": "1963-03-17", "latitude": 55.75, "longitude": 37.62, "trueUt": "04:35", "recordedUt": "04:35", "events": []})";
  const struct {
    std::string line;
    const char* named;
  } cases[] = {
      {"{not json", "line 2: not JSON"},
      {"[1, 2]", "line 2: not a JSON object"},
      {R"({"latitude": 1})", "line 2: no \"date\""},
      {R"({"date": "1963-03", "latitude": 1, "longitude": 2})", "'1963-03' is not YYYY-MM-DD"},
      {R"({"date": "1963-03-17", "latitude": 95, "longitude": 2})", "\"latitude\" is not a number"},
      {R"({"date": "1963-03-17", "latitude": 5, "longitude": 2, "trueUt": "25:00", "recordedUt": "04:35"})",
       "\"trueUt\" '25:00' is not HH:MM"},
      {R"({"date": "1963-03-17", "latitude": 5, "longitude": 2, "trueUt": "04:35", "recordedUt": "04:35", "recordedWithin": -1, "events": []})",
       "\"recordedWithin\" is not minutes"},
      {R"({"date": "1963-03-17", "latitude": 5, "longitude": 2, "trueUt": "04:35", "recordedUt": "04:35", "events": [{"date": "1990", "kind": "wedding"}]})",
       "unknown event kind 'wedding'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(run(good + "\n" + c.line + "\n"), 2);
    EXPECT_NE(err.find(c.named), std::string::npos) << err;
    EXPECT_TRUE(out.empty());
  }
  EXPECT_EQ(run(good, {"--seed", "x"}), 2);
  EXPECT_NE(err.find("--seed: expected a whole number, got 'x'"), std::string::npos) << err;
  EXPECT_EQ(run(good, {"--house-system", "vedic"}), 2);
  EXPECT_NE(err.find("--house-system: unknown system 'vedic'"), std::string::npos) << err;
  std::ostringstream o, e;
  EXPECT_EQ(benchmarkCommand({"--benchmark", "/nonexistent/births.jsonl"}, o, e), 2);
  EXPECT_NE(e.str().find("/nonexistent/births.jsonl: cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace zodrin
