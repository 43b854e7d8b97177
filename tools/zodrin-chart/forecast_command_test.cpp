// zodrin-chart --transits and --synastry: the span and bodies they take, the JSON's contacts
// (each exact date checked on the engine), synastry with oneself, every bad value named.
#include "tools/zodrin-chart/forecast_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/forecast/engine_sky.h"
#include "store/records/records.h"
#include "tests/support/installation.h"

namespace zodrin {
namespace {

using Json = nlohmann::json;
using namespace forecast;

// After the name and the sex letter come day, month, year, hour, minute and second, then degrees
// and minutes of latitude and of longitude. The time comes back unshifted as UT in the JSON: 11,
// 5, 1978, 23, 52, 0 is expected as 1978-05-11T23:52:00.
const test::PersonFields kAnna{"Анна Соколова", "Ж", 11, 5, 1978, 23, 52, 0, 55, 45, 37, 37};
const test::PersonFields kIvan{"Иван Петров", "М", 2, 9, 1975, 6, 10, 0, 59, 56, 30, 19};
// Norilsk, beyond the polar circle.
const test::PersonFields kOlga{"Ольга Полярная", "Ж", 20, 12, 1980, 8, 0, 0, 69, 20, 88, 12};

// Calls the command inside the test process against a small installation made anew for each test.
// run() replaces out and err each time, so a test that compares two runs has to parse or copy the
// first output before it starts the second.
class ForecastCommand : public ::testing::Test {
 protected:
  ForecastCommand() : install("forecast-command") {
    // Three records exist, 0001 to 0003. The error cases rely on 0009 staying absent, so a new
    // record must not take that number.
    install.write("UTIL/ARCHIVES/0001", test::crlf(test::recordLines(kAnna)));
    install.write("UTIL/ARCHIVES/0002", test::crlf(test::recordLines(kIvan)));
    install.write("UTIL/ARCHIVES/0003", test::crlf(test::recordLines(kOlga)));
  }
  std::string record(const char* file) const {
    return (install / "UTIL/ARCHIVES/" / file).string();
  }

  int run(std::vector<std::string> args) {
    // The views point into args, which is a parameter held by value and so outlives the call
    // below.
    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream o, e;
    // Today is pinned to 1 January 2027, which keeps the default span, and every date expected
    // from it, independent of the system clock.
    const int code = forecastCommand(views, o, e, julianDayOf(2027, 1, 1));
    out = o.str();
    err = e.str();
    return code;
  }

  test::Installation install;
  std::string out, err;
};

TEST_F(ForecastCommand, TheLongTermForecastWithEveryExactDateOnItsTarget) {
  ASSERT_EQ(run({"--transits", record("0001"), "--from", "2027-01-01", "--to", "2031-12-31"}), 0)
      << err;
  const Json j = Json::parse(out);
  EXPECT_EQ(j["from"], "2027-01-01T00:00:00");
  // The last day counts in full: --to 2031-12-31 ends at 0h of the next day, 2032-01-01.
  EXPECT_EQ(j["to"], "2032-01-01T00:00:00");
  EXPECT_EQ(j["person"]["name"], "Анна Соколова");
  EXPECT_EQ(j["person"]["ut"], "1978-05-11T23:52:00");
  EXPECT_EQ(j["techniques"], Json::parse(R"(["transit","solar-arc","progressed-moon"])"));
  const EngineSky sky;
  // The natal places are computed here from the same record text, so the command's exact dates are
  // checked against the engine and not against its own output.
  const NatalChart natal =
      natalChart(sky, birthOf(parsePersonRecord(test::crlf(test::recordLines(kAnna)))));
  std::set<std::string> techniques;
  for (const Json& c : j["contacts"]) {
    techniques.insert(c["technique"]);
    const double entry = c["entryJd"], exit = c["exitJd"];
    // A contact only has to overlap the span. Its entry may lie before the first day and its exit
    // after the last, so each is compared with the opposite end.
    EXPECT_LE(entry, julianDayOf(2032, 1, 1));
    EXPECT_GE(exit, julianDayOf(2027, 1, 1));
    // Only a transit is exact where the body's own longitude on that date meets the aspect, so the
    // check below does not fit directions or the progressed Moon.
    if (c["technique"] != "transit") continue;
    const int moving = pointOfId(c["moving"].get<std::string>());
    const int natalPoint = pointOfId(c["natal"].get<std::string>());
    const int angle = c["angle"];
    ASSERT_GE(moving, 0);
    ASSERT_GE(natalPoint, 0);
    for (double jd : c["exactJd"]) {
      EXPECT_LT(entry, jd);
      EXPECT_LT(jd, exit);
      // The sign is dropped because an aspect may fall on either side of the natal point: 280
      // against 10 degrees differs by 270, which wraps to -90 and matches an angle of 90.
      const double d = std::fabs(wrap180(sky.body(moving, jd).longitude - natal.place[natalPoint]));
      // A thousandth of a degree: well under a minute of a slow body's motion.
      EXPECT_NEAR(d, angle, 1e-3) << c.dump();
    }
    EXPECT_FALSE(c["sentence"].get<std::string>().empty());
  }
  // Equality of the sets means each technique gave at least one contact and no other appeared, so
  // the transit checks in the loop did run.
  EXPECT_EQ(techniques, (std::set<std::string>{"transit", "solar-arc", "progressed-moon"}));
  EXPECT_EQ(j["engine"], "files");
}

TEST_F(ForecastCommand, BodiesChooseTheTransitsAloneAndTheSpanDefaultsToFiveYears) {
  // Sun is given twice on purpose: the list expected below has it once, in its first position.
  ASSERT_EQ(run({"--transits", record("0001"), "--bodies", "Sun,Mars,Sun"}), 0) << err;
  const Json j = Json::parse(out);
  EXPECT_EQ(j["from"], "2027-01-01T00:00:00");
  EXPECT_EQ(j["to"], "2032-01-01T00:00:00");
  EXPECT_EQ(j["transitingBodies"], Json::parse(R"(["Sun","Mars"])"));
  // Without this an empty list would pass the loop below unchecked.
  ASSERT_FALSE(j["contacts"].empty());
  for (const Json& c : j["contacts"]) {
    EXPECT_EQ(c["technique"], "transit");
    EXPECT_TRUE(c["moving"] == "Sun" || c["moving"] == "Mars");
  }
}

TEST_F(ForecastCommand, SynastryWithOneselfHasEveryBodyConjunctItsPlace) {
  ASSERT_EQ(run({"--synastry", record("0001"), record("0001")}), 0) << err;
  const Json j = Json::parse(out);
  for (int p = 0; p < kPointCount; ++p) {
    // Counted rather than merely found, so a conjunction listed twice fails as well as a missing
    // one.
    int found = 0;
    for (const Json& x : j["aspects"])
      if (x["a"] == pointId(p) && x["b"] == pointId(p) && x["aspect"] == 0 && x["orb"] == 0)
        ++found;
    EXPECT_EQ(found, 1) << pointId(p);
  }
  // Both charts are the same, so placing the first in the second's houses must equal the reverse.
  EXPECT_EQ(j["firstInSecondHouses"], j["secondInFirstHouses"]);
  ASSERT_EQ(run({"--synastry", record("0001"), record("0002")}), 0) << err;
  const Json k = Json::parse(out);
  EXPECT_EQ(k["persons"][1]["name"], "Иван Петров");
  EXPECT_FALSE(k["strongest"].empty());
  EXPECT_LE(k["strongest"].size(), 6u);
}

// The natal cusps of the system asked, named; the synastry's houses follow them; beyond the
// polar circle a system without cusps there gives Porphyry's and says so.
TEST_F(ForecastCommand, TheHouseSystemChosenGivesTheCuspsAndIsNamed) {
  const std::vector<std::string> month = {"--from",     "2027-01-01", "--to",
                                          "2027-01-31", "--bodies",   "Sun"};
  auto transitsOf = [&](const char* file, std::vector<std::string> more) {
    std::vector<std::string> args = {"--transits", record(file)};
    args.insert(args.end(), month.begin(), month.end());
    args.insert(args.end(), more.begin(), more.end());
    // EXPECT and not ASSERT: a fatal assertion returns void, which a lambda returning Json cannot
    // do.
    EXPECT_EQ(run(args), 0) << err;
    return Json::parse(out)["person"];
  };
  const Json placidus = transitsOf("0001", {});
  const Json koch = transitsOf("0001", {"--house-system", "koch"});
  EXPECT_EQ(placidus["houseSystem"], "placidus");
  EXPECT_EQ(koch["houseSystem"], "koch");
  EXPECT_FALSE(koch.contains("notice"));
  ASSERT_EQ(koch["cusps"].size(), 12u);
  EXPECT_EQ(koch["cusps"][0], placidus["cusps"][0]);  // the Ascendant in both
  // The second cusp must really move, which shows that the system was computed and not just named.
  EXPECT_GT(std::fabs(koch["cusps"][1].get<double>() - placidus["cusps"][1].get<double>()), 0.1);
  // The house system divides the houses only; the natal places stay as they were.
  EXPECT_EQ(koch["natal"], placidus["natal"]);

  // At 69 deg 20 min north Koch and Placidus give way to Porphyry with a notice, while equal and
  // Regiomontanus keep their own cusps and must carry none.
  struct Case {
    const char* asked;
    const char* used;
    bool notice;
  } polar[] = {{"koch", "porphyry", true},
               {"placidus", "porphyry", true},
               {"equal", "equal", false},
               {"regiomontanus", "regiomontanus", false}};
  for (const Case& c : polar) {
    const Json p = transitsOf("0003", {"--house-system", c.asked});
    EXPECT_EQ(p["houseSystem"], c.used) << c.asked;
    EXPECT_EQ(p.contains("notice"), c.notice) << c.asked;
    if (c.notice) {
      EXPECT_NE(p["notice"].get<std::string>().find("Porphyry"), std::string::npos);
    }
  }

  ASSERT_EQ(run({"--synastry", record("0001"), record("0002")}), 0) << err;
  const Json bySemiArcs = Json::parse(out);
  // The flag stands before --synastry here and after the record in the transits above, so both
  // orders are covered.
  ASSERT_EQ(run({"--house-system", "whole-sign", "--synastry", record("0001"), record("0002")}), 0)
      << err;
  const Json bySigns = Json::parse(out);
  EXPECT_EQ(bySigns["persons"][1]["houseSystem"], "whole-sign");
  EXPECT_NE(bySigns["firstInSecondHouses"], bySemiArcs["firstInSecondHouses"]);
  // Aspects run from point to point, so only the house placements may differ between the two runs.
  EXPECT_EQ(bySigns["aspects"], bySemiArcs["aspects"]);
}

TEST_F(ForecastCommand, BadValuesAreNamed) {
  // Code 2 is for arguments that cannot be used, 1 for a record that cannot be read. The message
  // is a fragment to be found in err, not the whole text.
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  } cases[] = {
      {{"--transits", record("0001"), "--bodies", "Sun,Vulcan"}, 2, "'Vulcan' is not a body"},
      {{"--transits", record("0001"), "--bodies", "ASC"}, 2, "'ASC' is not a body"},
      {{"--transits", record("0001"), "--from", "2027-02-30"}, 2, "--from:"},
      {{"--transits", record("0001"), "--from", "2030-01-01", "--to", "2029-01-01"},
       2,
       "ends before it starts"},
      {{"--transits", record("0001"), "--from", "1900-01-01", "--to", "2100-01-01"},
       2,
       "at most 100 years"},
      {{"--transits", record("0001"), "--step", "1"}, 2, "unknown argument '--step'"},
      {{"--transits", record("0001"), "--from"}, 2, "--from needs a value"},
      {{"--transits", record("0009")}, 1, "0009: file not found"},
      {{"--synastry", record("0001")}, 2, "two person record files"},
      {{"--synastry", record("0001"), record("0009")}, 1, "0009: file not found"},
      {{"--transits", record("0001"), "--house-system", "vedic"}, 2, "unknown system 'vedic'"},
      {{"--synastry", record("0001"), record("0002"), "--house-system"},
       2,
       "--house-system needs a value"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), c.code) << c.message;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    // A failed run leaves out empty, so a reader of the JSON never gets part of an answer.
    EXPECT_TRUE(out.empty()) << c.message;
  }
}

TEST_F(ForecastCommand, TheProgramPrintsTheSame) {
  // Both ends of the span are given because the program takes today from the system clock, while
  // run() has it pinned.
  const std::string command = std::string(ZODRIN_CHART_PROGRAM) + " --transits " + record("0001") +
                              " --from 2027-01-01 --to 2027-12-31 --bodies Jupiter";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string text;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) text.append(buffer, n);
  // pclose gives the program's wait status, and 0 means it exited normally with code 0. The loop
  // above has read to the end of the output first.
  EXPECT_EQ(pclose(p), 0);
  ASSERT_EQ(run({"--transits", record("0001"), "--from", "2027-01-01", "--to", "2027-12-31",
                 "--bodies", "Jupiter"}),
            0);
  // Compared as text, so key order and number formatting must agree too, not only the values.
  EXPECT_EQ(text, out);
}

}  // namespace
}  // namespace zodrin
