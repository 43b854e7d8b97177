// zodrin-chart --directions, --progressed, --return and --precise: the JSON's shape, what the
// flags choose, and every bad value named with exit code 2.
#include "tools/zodrin-chart/directions_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/installation.h"

namespace zodrin {
namespace {

using Json = nlohmann::json;

// Born 17 March 1963 04:35:20 UT in Moscow; one born in Murmansk (68:58 N).
const test::PersonFields kPerson{"Анна Соколова", "Ж", 17, 3, 1963, 4, 35, 20, 55, 45, 37, 37};
// The same moment and place as the flags of the --precise run below, so both the record and the
// typed values exercise a birth beyond the polar circle.
const test::PersonFields kNorth{"Ян Лунд", "М", 2, 12, 1990, 9, 0, 0, 68, 58, 33, 5};

// Gives each test its own installation holding the two records, and runs the command in the same
// process, keeping the output of the latest run for the checks.
class DirectionsCommand : public ::testing::Test {
 protected:
  DirectionsCommand() : install("directions-command") {
    install.write("UTIL/ARCHIVES/0001", test::crlf(test::recordLines(kPerson)));
    install.write("UTIL/ARCHIVES/0002", test::crlf(test::recordLines(kNorth)));
  }
  // Only builds the path: a name that was not written in the constructor, such as 0009, yields a
  // path to a missing record.
  std::string record(const char* file = "0001") const {
    return (install / "UTIL/ARCHIVES" / file).string();
  }
  // The views point into args, which is taken by value and so outlives the call. Both out and err
  // are replaced on every run, so a check made after a second run sees nothing of the first.
  int run(std::vector<std::string> args) {
    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream o, e;
    const int code = directionsCommand(views, o, e);
    out = o.str();
    err = e.str();
    return code;
  }
  // Parses afresh on each call and throws when the output is not JSON, which is why the runs
  // before it assert exit code 0.
  Json json() const { return Json::parse(out); }

  test::Installation install;
  std::string out, err;
};

TEST_F(DirectionsCommand, DirectionsByDateWithinTheSpan) {
  ASSERT_EQ(run({"--directions", record(), "--method", "regiomontanus", "--key", "solar-arc",
                 "--from", "1990-01-01", "--to", "1999-12-31"}),
            0)
      << err;
  const Json j = json();
  EXPECT_EQ(j["method"], "regiomontanus");
  EXPECT_EQ(j["key"], "solar-arc");
  // Guards the loop below, which would pass without checking anything on an empty list.
  ASSERT_GT(j["directions"].size(), 5u);
  // Year-month-day dates sort as text in time order. Starting from the --from date makes the first
  // comparison test the lower bound and the later ones the ordering.
  std::string last = "1990-01-01";
  for (const Json& d : j["directions"]) {
    ASSERT_EQ(d.size(), 6u);
    EXPECT_GE(d["date"].get<std::string>(), last);
    last = d["date"];
    EXPECT_EQ(d["direction"], "direct");
    // The span covers ages of about 26.8 to 36.8 years; at roughly a degree a year the arcs fall
    // inside 24 to 38 with some slack.
    EXPECT_GT(d["arc"].get<double>(), 24);
    EXPECT_LT(d["arc"].get<double>(), 38);
  }
  EXPECT_LE(last, "1999-12-31");
  // The defaults: mundane, Naibod, the first century of life; --converse turns the sky back.
  ASSERT_EQ(run({"--directions", record(), "--converse", "--to", "1973-03-17"}), 0) << err;
  EXPECT_EQ(json()["method"], "mundane");
  EXPECT_EQ(json()["key"], "naibod");
  const Json converse = json();  // kept: a loop over a temporary's member would outlive it
  for (const Json& d : converse["directions"]) EXPECT_EQ(d["direction"], "converse");
  // The symbolic method is accepted with this key, while the pair symbolic and solar-arc is
  // refused in BadValuesAreNamed.
  ASSERT_EQ(run({"--directions", record(), "--method", "symbolic", "--key", "ptolemy"}), 0);
  EXPECT_EQ(json()["method"], "symbolic");
  // The natal cusps of the system asked come with them; the directions are those of the angles
  // and the bodies, the same in any system.
  ASSERT_EQ(run({"--directions", record(), "--to", "1993-03-17"}), 0) << err;
  const Json placidus = json();
  ASSERT_EQ(run({"--directions", record(), "--to", "1993-03-17", "--house-system", "koch"}), 0);
  const Json koch = json();
  EXPECT_EQ(placidus["houseSystem"], "placidus");
  EXPECT_EQ(koch["houseSystem"], "koch");
  // Index 1 is the second cusp. The first is the ascendant, which Placidus and Koch share, so
  // comparing it would not tell the systems apart.
  EXPECT_NE(koch["cusps"][1], placidus["cusps"][1]);
  EXPECT_EQ(koch["directions"], placidus["directions"]);
  // At 68:58 N Koch has no cusps: the run still succeeds, reports the system really used, and
  // names the requested one in the notice.
  ASSERT_EQ(run({"--directions", record("0002"), "--to", "2000-12-02", "--house-system", "koch"}),
            0);
  EXPECT_EQ(json()["houseSystem"], "porphyry");
  EXPECT_NE(json()["notice"].get<std::string>().find("Koch"), std::string::npos);
}

TEST_F(DirectionsCommand, ProgressedReturnAndPrecise) {
  ASSERT_EQ(run({"--progressed", record(), "--date", "1993-03-17", "--kind", "minor"}), 0) << err;
  Json j = json();
  EXPECT_EQ(j["kind"], "minor");
  // Thirty months of about 27.32 days make some 819.7 days: 731 of them reach 17 March 1965 and
  // the next 88 reach 13 June.
  EXPECT_EQ(j["moment"].get<std::string>().substr(0, 10), "1965-06-13");  // 30 sidereal months
  EXPECT_EQ(j["cusps"].size(), 12u);
  EXPECT_EQ(j["longitudes"].size(), 11u);

  ASSERT_EQ(run({"--return", record(), "--year", "2000", "--house-system", "koch"}), 0) << err;
  j = json();
  EXPECT_EQ(j["kind"], "solar");
  // The day before the birthday: 37 tropical years are about 13513.96 days, while the calendar
  // counts 13515 from 17 March 1963 to 17 March 2000.
  EXPECT_EQ(j["moment"].get<std::string>().substr(0, 10), "2000-03-16");
  EXPECT_EQ(j["houseSystem"], "koch");
  // 2000 less 1963.
  EXPECT_EQ(j["profection"]["age"], 37);
  // The longitude's value begins with a dash and must still be read as a value, not as a flag.
  ASSERT_EQ(run({"--return", record(), "--year", "2000", "--lunar", "--month", "2", "--lat",
                 "40:43", "--lon", "-74:00"}),
            0)
      << err;
  j = json();
  EXPECT_EQ(j["moment"].get<std::string>().substr(0, 7), "2000-02");
  EXPECT_DOUBLE_EQ(j["place"]["longitude"].get<double>(), -74);
  // Asked with contains, since indexing a non-const object with a missing key would insert a null.
  EXPECT_FALSE(j.contains("profection"));

  // Beyond the polar circle Placidus falls back to Porphyry and says so; Campanus does not.
  ASSERT_EQ(run({"--precise", record("0002")}), 0) << err;
  EXPECT_EQ(json()["houseSystem"], "porphyry");
  EXPECT_NE(json()["notice"].get<std::string>().find("Placidus"), std::string::npos);
  ASSERT_EQ(run({"--precise", "--date", "1990-12-02", "--time", "09:00", "--lat", "68:58", "--lon",
                 "33:05", "--house-system", "campanus"}),
            0)
      << err;
  EXPECT_EQ(json()["houseSystem"], "campanus");
  EXPECT_FALSE(json().contains("notice"));
  EXPECT_EQ(json()["longitudes"].size(), 12u);
}

TEST_F(DirectionsCommand, BadValuesAreNamed) {
  // One refused command line and a fragment its message must hold; the rest of the wording is free
  // to change.
  struct Case {
    std::vector<std::string> args;
    const char* words;
  };
  const std::vector<Case> cases = {
      {{"--directions", record(), "--method", "placidus"}, "unknown method 'placidus'"},
      {{"--directions", record(), "--key", "cardan"}, "unknown key 'cardan'"},
      {{"--directions", record(), "--method", "symbolic", "--key", "solar-arc"}, "symbolic"},
      {{"--directions", record(), "--from", "2000-02-30"}, "--from"},
      {{"--directions", record(), "--from", "2000-01-01", "--to", "1990-01-01"}, "ends before"},
      {{"--directions", record(), "--lunar"}, "--lunar is not a flag of --directions"},
      {{"--progressed", record()}, "needs --date"},
      {{"--progressed", record(), "--date", "1950-01-01"}, "before the birth"},
      {{"--progressed", record(), "--date", "1990-01-01", "--kind", "solar"}, "unknown progr"},
      {{"--return", record(), "--year", "1963"}, "first solar return is in 1964"},
      {{"--return", record(), "--year", "2000", "--lunar"}, "--lunar needs --month"},
      {{"--return", record(), "--year", "2000", "--lunar", "--month", "13"}, "--month"},
      {{"--return", record(), "--year", "2000", "--lat", "10:00"}, "go together"},
      {{"--precise", record(), "--house-system", "vedic"}, "unknown system 'vedic'"},
      {{"--directions", record(), "--house-system", "vedic"}, "unknown system 'vedic'"},
      {{"--precise", "--date", "1990-01-01"}, "--precise needs"},
  };
  // The checks do not stop the loop, so one run reports every failing case, labelled by its
  // expected words.
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), 2) << c.words;
    EXPECT_NE(err.find(c.words), std::string::npos) << err;
  }
  // The arguments are well formed here and only the record is missing, hence 1 instead of 2.
  EXPECT_EQ(run({"--directions", record("0009")}), 1);
  EXPECT_NE(err.find("0009"), std::string::npos);
}

}  // namespace
}  // namespace zodrin
