// zodrin-chart --events: the events it takes (side file, command line), the window and step,
// the JSON's parts, and every bad value named with exit code 2.
#include "tools/zodrin-chart/events_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/events/precise.h"
#include "tests/support/installation.h"

namespace zodrin {
namespace {

using Json = nlohmann::json;

// A birth at 04:35:20 UT: the window runs 12 hours either way, from 16:35:20 the day before,
// at one candidate a minute.
const test::PersonFields kPerson{"Анна Соколова", "Ж", 17, 3, 1963, 4, 35, 20, 55, 45, 37, 37};

const char* kSideFile = R"({
  "version": 1,
  "file": "0001",
  "events": [
    {"date": "1985-06-22", "kind": "marriage", "note": "в Москве"},
    {"date": "1987-02", "kind": "child", "note": ""},
    {"date": "1994", "kind": "move", "note": ""}
  ],
  "futureKey": {"kept": true}
})";

double today() { return events::julianDay(2025, 6, 1, 12); }

class EventsCommand : public ::testing::Test {
 protected:
  EventsCommand() : install("events-command") {
    install.write("UTIL/ARCHIVES/0001", test::crlf(test::recordLines(kPerson)));
    install.write("UTIL/PERSONS/0001.json", kSideFile);
  }
  std::string record() const { return (install / "UTIL/ARCHIVES/0001").string(); }

  int run(std::vector<std::string> args) {
    std::vector<std::string_view> views;
    for (const std::string& a : args) views.push_back(a);
    std::ostringstream o, e;
    const int code = eventsCommand(views, o, e, today());
    out = o.str();
    err = e.str();
    return code;
  }
  Json json() const { return Json::parse(out); }

  test::Installation install;
  std::string out, err;
};

// The birth time's probability: the prior from the recorded 04:35:20 (a multiple of five: ±5
// minutes) or as given, the posterior summing to 1, the stretches and the questions.
TEST_F(EventsCommand, ProbabilityOfEveryCandidateFromTheRecordedTime) {
  ASSERT_EQ(run({"--events", record()}), 0) << err;
  Json j = json();
  EXPECT_EQ(j["recorded"]["ut"], "04:35:20");
  EXPECT_EQ(j["recorded"]["withinMinutes"], 5);
  EXPECT_EQ(j["recorded"]["source"], "roundness");
  EXPECT_EQ(j["recorded"]["local"], nullptr);  // no clock in this side file
  ASSERT_EQ(j["posterior"].size(), 1440u);
  ASSERT_EQ(j["prior"].size(), 1440u);
  double sum = 0;
  for (const Json& x : j["posterior"]) sum += x.get<double>();
  EXPECT_NEAR(sum, 1, 1e-6);
  // Three events do not discriminate: the posterior is the prior, and says so.
  EXPECT_EQ(j["posteriorIsPrior"], true);
  EXPECT_EQ(j["posterior"], j["prior"]);
  EXPECT_EQ(j["mostProbable"]["ut"], "04:35:20");
  ASSERT_EQ(j["interval95"].size(), 1u);
  EXPECT_EQ(j["interval95"][0]["from"], "04:30:20");
  EXPECT_EQ(j["interval95"][0]["to"], "04:40:20");
  EXPECT_GE(j["interval68"][0]["from"].get<std::string>(), "04:30:20");
  for (const Json& q : j["questions"]) {
    EXPECT_FALSE(q["text"].get<std::string>().empty());
    EXPECT_GE(q["bits"].get<double>(), 0);
  }
  ASSERT_EQ(run({"--events", record(), "--recorded-within", "30"}), 0) << err;
  j = json();
  EXPECT_EQ(j["recorded"]["source"], "command line");
  EXPECT_EQ(j["interval95"][0]["from"], "04:05:20");
  EXPECT_EQ(j["interval95"][0]["to"], "05:05:20");
  ASSERT_EQ(run({"--events", record(), "--recorded-within", "unknown"}), 0) << err;
  j = json();
  EXPECT_EQ(j["recorded"]["unknown"], true);
  EXPECT_EQ(j["prior"][0], j["prior"][900]);
}

TEST_F(EventsCommand, StoredEventsThenGivenOnesTwelveHoursEitherSide) {
  ASSERT_EQ(run({"--events", record(), "--event", "2001-09-14:divorce"}), 0) << err;
  const Json j = json();
  EXPECT_EQ(j["engine"]["name"], "Swiss Ephemeris");
  EXPECT_EQ(j["engine"]["ephemeris"], "files");
  EXPECT_EQ(j["file"], "0001");
  EXPECT_EQ(j["birthDate"], "1963-03-17");
  ASSERT_EQ(j["events"].size(), 4u);
  EXPECT_EQ(j["events"][0]["kind"], "marriage");
  EXPECT_EQ(j["events"][0]["note"], "в Москве");
  EXPECT_EQ(j["events"][0]["source"], "side file");
  EXPECT_EQ(j["events"][2]["date"], "1994");
  EXPECT_EQ(j["events"][3]["date"], "2001-09-14");
  EXPECT_EQ(j["events"][3]["source"], "command line");

  EXPECT_EQ(j["window"]["from"], "16:35:20");
  EXPECT_EQ(j["window"]["fromDate"], "1963-03-16");
  EXPECT_EQ(j["window"]["to"], "16:34:20");
  EXPECT_EQ(j["window"]["toDate"], "1963-03-17");
  EXPECT_EQ(j["window"]["pastMidnight"], false);
  ASSERT_EQ(j["candidates"].size(), 1440u);
  EXPECT_EQ(j["candidates"][720]["ut"], "04:35:20");  // the recorded time is a candidate
  EXPECT_EQ(j["techniques"].size(), 5u);

  ASSERT_FALSE(j["stretches"].empty());
  double previous = 1e9;
  for (const Json& s : j["stretches"]) {
    EXPECT_LE(s["score"].get<double>(), previous) << "ranked best first";
    previous = s["score"];
    ASSERT_EQ(s["evidence"].size(), 4u);
    for (const Json& e : s["evidence"])
      if (!e["technique"].is_null()) {
        EXPECT_TRUE(e["exact"].is_null() || e["exact"].get<std::string>().size() == 10);
        EXPECT_LE(e["separation"].get<double>(), e["orb"].get<double>());
      }
  }
  const Json& c = j["chance"];
  EXPECT_EQ(c["sets"], 200);
  EXPECT_NEAR(c["p"].get<double>(), (1.0 + c["atLeastAsHigh"].get<int>()) / 201, 1e-4);
  EXPECT_EQ(c["discriminates"].get<bool>(), c["p"].get<double>() < 0.05);
  EXPECT_EQ(c["verdict"], c["discriminates"].get<bool>() ? "события указывают на время"
                                                         : "события не различают варианты");
  EXPECT_EQ(j["best"].is_null(), !c["discriminates"].get<bool>());
  EXPECT_EQ(j["leaveOneOut"].size(), 4u);
  EXPECT_GE(j["signChanges"].size(), 22u);
  // The command reads the side file and never writes it.
  EXPECT_EQ(install.read("UTIL/PERSONS/0001.json"), kSideFile);
}

TEST_F(EventsCommand, OnlyGivenWindowStepAndTechniques) {
  ASSERT_EQ(run({"--events", record(), "--only-given", "--event", "1990:career-rise", "--window",
                 "10:00-12:00", "--step", "5", "--techniques", "transits,solar-arc"}),
            0)
      << err;
  const Json j = json();
  ASSERT_EQ(j["events"].size(), 1u);
  EXPECT_EQ(j["events"][0]["kind"], "career-rise");
  EXPECT_EQ(j["chance"]["tooFewEvents"], true);
  EXPECT_EQ(j["chance"]["discriminates"], false);
  EXPECT_TRUE(j["best"].is_null());
  ASSERT_EQ(j["candidates"].size(), 25u);
  EXPECT_EQ(j["candidates"][1]["ut"], "10:05:00");
  EXPECT_EQ(j["window"]["to"], "12:00:00");
  ASSERT_EQ(j["techniques"].size(), 2u);
  for (const Json& s : j["stretches"])
    for (const Json& e : s["evidence"]) {
      if (e["technique"].is_null()) continue;
      EXPECT_TRUE(e["technique"] == "transits" || e["technique"] == "solar-arc");
    }

  // The symbolic directions, off by default, on when named: their evidence names the key.
  EXPECT_EQ(j["techniques"][0]["id"], "solar-arc");
  ASSERT_EQ(
      run({"--events", record(), "--only-given", "--event", "1985:marriage", "--event",
           "1990:career-rise", "--window", "04:00-05:00", "--techniques", "symbolic-directions"}),
      0)
      << err;
  const Json sym = json();
  ASSERT_EQ(sym["techniques"].size(), 1u);
  EXPECT_EQ(sym["techniques"][0]["id"], "symbolic-directions");
  int symbolic = 0;
  for (const Json& s : sym["stretches"])
    for (const Json& e : s["evidence"]) {
      if (e["technique"].is_null()) continue;
      EXPECT_EQ(e["technique"], "symbolic-directions");
      EXPECT_EQ(e["key"], "one-degree");
      ++symbolic;
    }
  EXPECT_GT(symbolic, 0);
  ASSERT_EQ(run({"--events", record(), "--only-given", "--event", "1985-06-22:marriage", "--window",
                 "04:00-05:00", "--techniques", "tertiary-angles,minor-angles"}),
            0)
      << err;
  EXPECT_EQ(json()["techniques"].size(), 2u);
  ASSERT_EQ(run({"--events", record(), "--only-given", "--event", "1985:marriage"}), 0) << err;
  const Json defaults = json()["techniques"];  // kept: a range over a temporary's part dangles
  for (const Json& t : defaults)
    for (const char* off : {"symbolic-directions", "tertiary-angles", "minor-angles"})
      EXPECT_NE(t["id"], off);

  // The house system gives the cusps of the axes other than the angles: a child (cusp 5) meets
  // other contacts under Koch's cusps than under Placidus'.
  ASSERT_EQ(run({"--events", record(), "--only-given", "--event", "1987-02-11:child", "--window",
                 "04:00-05:00", "--techniques", "solar-arc"}),
            0);
  const Json placidus = json();
  ASSERT_EQ(run({"--events", record(), "--only-given", "--event", "1987-02-11:child", "--window",
                 "04:00-05:00", "--techniques", "solar-arc", "--house-system", "koch"}),
            0)
      << err;
  EXPECT_EQ(placidus["houseSystem"], "placidus");
  EXPECT_EQ(json()["houseSystem"], "koch");
  EXPECT_NE(json()["candidates"], placidus["candidates"]);

  // A window that ends before it begins runs past midnight.
  ASSERT_EQ(run({"--events", record(), "--window", "23:30-00:30", "--step", "15"}), 0) << err;
  EXPECT_EQ(json()["candidates"].size(), 5u);
  EXPECT_EQ(json()["candidates"][4]["ut"], "00:30:00");
  EXPECT_EQ(json()["window"]["pastMidnight"], true);
}

// The side file's trust in the recorded time. Time unknown: the sweep's window, so that the
// screen, the documents and this command weigh the same candidates. Moscow kept UT+3 in 1963: the
// recorded 07:35:20 local; the local day's first quarter hour keeping the minute's offset is
// 00:05:20 (21:05:20 UT the day before), not its midnight.
TEST_F(EventsCommand, TheSideFilesTrustAndTheSweepsWindowWhenTheTimeIsUnknown) {
  auto sideFile = [&](const std::string& trust) {
    install.write("UTIL/PERSONS/0001.json", R"({"version": 1, "file": "0001",
      "place": {"name": "Москва", "latitude": 55.75, "longitude": 37.6167,
                "zone": "Europe/Moscow", "source": "atlas"},
      "local": {"date": "1963-03-17", "time": "07:35:20", "calendar": "gregorian", )" +
                                                trust + R"(},
      "offsetSeconds": 10800, "offsetSource": "atlas",
      "firstUt": "1963-03-17T04:35:20", "recordedUt": "1963-03-17T04:35:20"})");
  };
  // The side file's trust is the prior's: 20 minutes either way, on the person's clock.
  sideFile(R"("withinMinutes": 20)");
  ASSERT_EQ(run({"--events", record()}), 0) << err;
  Json j = json();
  EXPECT_EQ(j["recorded"]["source"], "side file");
  EXPECT_EQ(j["window"]["from"], "16:35:20");
  EXPECT_EQ(j["interval95"][0]["from"], "04:15:20");
  EXPECT_EQ(j["interval95"][0]["toLocal"], "07:55:20");
  // Five hours either way: the stretch begins on the UT day before, the same local day.
  ASSERT_EQ(run({"--events", record(), "--recorded-within", "300"}), 0) << err;
  j = json();
  EXPECT_EQ(j["recorded"]["date"], "1963-03-17");
  EXPECT_EQ(j["mostProbable"]["localDate"], "1963-03-17");
  ASSERT_EQ(j["interval95"].size(), 1u);
  EXPECT_EQ(j["interval95"][0]["fromDate"], "1963-03-16");
  EXPECT_EQ(j["interval95"][0]["toDate"], "1963-03-17");
  EXPECT_EQ(j["interval95"][0]["fromLocalDate"], "1963-03-17");

  // A side file whose moment is no longer the record's: no local times, and it says so.
  install.write("UTIL/PERSONS/0001.json",
                std::regex_replace(install.read("UTIL/PERSONS/0001.json"),
                                   std::regex("T04:35:20\"\\}"), "T04:30:20\"}"));
  ASSERT_EQ(run({"--events", record()}), 0) << err;
  j = json();
  EXPECT_EQ(j["recorded"]["source"], "roundness");
  EXPECT_EQ(j["recorded"]["local"], nullptr);
  ASSERT_EQ(j["notices"].size(), 1u);
  EXPECT_NE(j["notices"][0].get<std::string>().find("out of date"), std::string::npos);
  EXPECT_NE(err.find("0001.json: its local entry is out of date"), std::string::npos) << err;

  sideFile(R"("timeUnknown": true)");
  ASSERT_EQ(run({"--events", record()}), 0) << err;
  j = json();
  EXPECT_EQ(j["recorded"]["source"], "side file");
  EXPECT_EQ(j["recorded"]["unknown"], true);
  EXPECT_EQ(j["window"]["from"], "21:05:20");
  EXPECT_EQ(j["window"]["fromDate"], "1963-03-16");
  EXPECT_EQ(j["candidates"].size(), 1440u);
  // The record's sweep takes the same window: the local day from its first quarter hour.
  const auto sweepFrom = [&] {
    std::ostringstream o, e;
    EXPECT_EQ(recordSweepCommand(record(), o, e), 0) << e.str();
    const Json s = Json::parse(o.str());
    return s["steps"][0]["date"].get<std::string>() + " " +
           s["steps"][0]["time"].get<std::string>();
  };
  EXPECT_EQ(sweepFrom(), "1963-03-16 21:05");
  sideFile(R"("withinMinutes": 20)");
  EXPECT_EQ(sweepFrom(), "1963-03-16 16:35");
  sideFile(R"("timeUnknown": true)");
  // The command line's trust takes the side file's place, window and all.
  ASSERT_EQ(run({"--events", record(), "--recorded-within", "30"}), 0) << err;
  EXPECT_EQ(json()["window"]["from"], "16:35:20");
  sideFile(R"("withinMinutes": 20)");
  ASSERT_EQ(run({"--events", record(), "--recorded-within", "unknown"}), 0) << err;
  EXPECT_EQ(json()["window"]["from"], "21:05:20");
  sideFile(R"("timeUnknown": true)");
  // A coarser step keeps the recorded moment a candidate.
  ASSERT_EQ(run({"--events", record(), "--step", "7"}), 0) << err;
  j = json();
  EXPECT_EQ(j["window"]["from"], "21:07:20");
  EXPECT_EQ(j["candidates"][(7 * 60 + 28) / 7]["ut"], "04:35:20");
}

TEST_F(EventsCommand, ASideFileThatCannotBeUsedIsNamedAndKept) {
  const std::string broken = "{ not json";
  install.write("UTIL/PERSONS/0001.json", broken);
  ASSERT_EQ(run({"--events", record(), "--event", "1990:move"}), 0) << err;
  EXPECT_NE(err.find("0001.json"), std::string::npos) << err;
  EXPECT_EQ(json()["events"].size(), 1u);
  EXPECT_EQ(json()["notices"].size(), 1u);
  EXPECT_EQ(install.read("UTIL/PERSONS/0001.json"), broken);

  // A stored entry with a kind or date this program cannot use is named and left out.
  const std::string odd = R"({"version": 1, "file": "0001", "events": [
    {"date": "1985-06-22", "kind": "wedding"}, {"date": "1950", "kind": "move"},
    {"date": "85-06", "kind": "move"}, {"date": "1999", "kind": "move"}]})";
  install.write("UTIL/PERSONS/0001.json", odd);
  ASSERT_EQ(run({"--events", record()}), 0) << err;
  EXPECT_EQ(json()["events"].size(), 1u);
  EXPECT_EQ(json()["notices"].size(), 3u);
  EXPECT_NE(err.find("wedding"), std::string::npos) << err;
  EXPECT_NE(err.find("1950:move: before the birth"), std::string::npos) << err;
  EXPECT_EQ(install.read("UTIL/PERSONS/0001.json"), odd);

  // A search takes 200 events: the rest are left out, said so, and the chance check shrinks.
  std::string many = R"({"version": 1, "file": "0001", "events": [)";
  for (int k = 0; k < 250; ++k)
    many += std::string(k ? "," : "") + R"({"date": "1999", "kind": "move"})";
  install.write("UTIL/PERSONS/0001.json", many + "]}");
  ASSERT_EQ(run({"--events", record(), "--window", "10:00-10:20"}), 0) << err;
  EXPECT_EQ(json()["events"].size(), 200u);
  EXPECT_NE(err.find("50 of the 250 events left out: a search takes 200"), std::string::npos)
      << err;
  EXPECT_EQ(json()["chance"]["sets"], 40);

  // Without a side file the record works as before.
  std::filesystem::remove(install / "UTIL/PERSONS/0001.json");
  ASSERT_EQ(run({"--events", record()}), 0) << err;
  EXPECT_TRUE(json()["events"].empty());
  EXPECT_TRUE(json()["stretches"].empty());
}

TEST_F(EventsCommand, EveryBadValueIsNamedWithExitCode2) {
  struct Case {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"--event", "2001-06:wedding"}, "unknown kind 'wedding'"},
      {{"--event", "2001-13:marriage"}, "the date '2001-13'"},
      {{"--event", "2001-02-29:marriage"}, "the date '2001-02-29'"},
      {{"--event", "marriage"}, "--event marriage: expected YYYY[-MM[-DD]]:KIND"},
      {{"--event", "1962:move"}, "--event 1962:move: before the birth"},
      {{"--event", "1963-03-16:move"}, "--event 1963-03-16:move: before the birth"},
      {{"--event", "2025-06-02:move"}, "--event 2025-06-02:move: in the future"},
      {{"--event", "2026:move"}, "--event 2026:move: in the future"},
      {{"--window", "10-12"}, "--window: expected HH:MM-HH:MM (UT), got '10-12'"},
      {{"--window", "10:00-25:00"}, "got '10:00-25:00'"},
      {{"--step", "0"}, "--step: expected whole minutes from 1 to 1440, got '0'"},
      {{"--step", "five"}, "got 'five'"},
      {{"--techniques", "transits,primary"}, "unknown technique 'primary'"},
      {{"--techniques", "symbolic"}, "unknown technique 'symbolic' (solar-arc, progressed-moon"},
      {{"--house-system", "vedic"}, "--house-system: unknown system 'vedic'"},
      {{"--only-given"}, "--only-given without any --event"},
      {{"--window", "10:00-11:00", "--window", "10:00-11:00"}, "--window given twice"},
      {{"--colour", "red"}, "unknown argument '--colour'"},
      {{"--event"}, "--event needs a value"},
      {{"--recorded-within", "-3"}, "--recorded-within: expected whole minutes from 0 to 720"},
      {{"--recorded-within", "soon"}, "or 'unknown', got 'soon'"},
  };
  std::vector<std::string> tooMany;
  for (int k = 0; k < 201; ++k) tooMany.insert(tooMany.end(), {"--event", "1999:move"});
  EXPECT_EQ(run([&] {
              std::vector<std::string> args{"--events", record()};
              args.insert(args.end(), tooMany.begin(), tooMany.end());
              return args;
            }()),
            2);
  EXPECT_NE(err.find("--event: at most 200 events, got 201"), std::string::npos) << err;
  for (const Case& c : cases) {
    std::vector<std::string> args{"--events", record()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.named);
    EXPECT_EQ(run(args), 2);
    EXPECT_NE(err.find(c.named), std::string::npos) << err;
    EXPECT_TRUE(out.empty());
  }
  EXPECT_EQ(run({"--events", (install / "UTIL/ARCHIVES/0009").string()}), 1);
  EXPECT_NE(err.find("0009: file not found"), std::string::npos) << err;

  test::PersonFields far = kPerson;
  far.year = 3100;
  install.write("UTIL/ARCHIVES/0002", test::crlf(test::recordLines(far)));
  EXPECT_EQ(run({"--events", (install / "UTIL/ARCHIVES/0002").string()}), 2);
  EXPECT_NE(err.find("the birth year 3100"), std::string::npos) << err;
}

// The real program: the usage names the command and a bad kind ends it with code 2.
TEST(EventsProgram, ABadKindEndsTheProgramWithCode2) {
  const std::string cmd = std::string(ZODRIN_CHART_PROGRAM) + " --events " + ZODRIN_SOURCE_DIR +
                          "/data/fixtures/records/0001 --event 2001:wedding 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string text;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) text += buf;
  const int status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(text.find("unknown kind 'wedding'"), std::string::npos) << text;
}

}  // namespace
}  // namespace zodrin
