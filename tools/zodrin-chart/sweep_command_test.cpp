// The sweep for use outside the program: its JSON and the zodrin-chart --sweep command.
#include "tools/zodrin-chart/sweep_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "store/records/records.h"
#include "tests/support/files.h"
#include "tools/zodrin-chart/sweep_json.h"

namespace zodrin {
namespace {

const std::string kRecord = std::string(ZODRIN_SOURCE_DIR) + "/data/fixtures/records/0001";

// Fills a record without a file; fields not set here keep the defaults of PersonRecord. The
// numbers run day, month, year, then hour, minute, second, then latitude and longitude, each as
// degrees and minutes.
PersonRecord person(char sex, int d, int mo, int y, int h, int mi, int s, int latD, int latM,
                    int lonD, int lonM) {
  PersonRecord p;
  p.name = "Test";
  p.sex = sex;
  p.birthDay = d, p.birthMonth = mo, p.birthYear = y;
  p.birthHour = h, p.birthMinute = mi, p.birthSecond = s;
  p.latitudeDeg = latD, p.latitudeMin = latM, p.longitudeDeg = lonD, p.longitudeMin = lonM;
  return p;
}

// The first demo record, and a birth in the far north at 07:05 (the steps fall at 00:05,
// 00:20, ...).
const PersonRecord kDemo = person(kSexFemale, 17, 3, 1963, 4, 35, 20, 55, 45, 37, 37);
const PersonRecord kNorthern = person(kSexMale, 21, 6, 1975, 7, 5, 0, 68, 58, 33, 5);

// Compares the JSON with the very Sweep it was made from. The passage through text (dump, then
// parse) also shows that the doubles are written with enough digits to come back equal.
TEST(SweepJson, StepsAndVariantsAsTheSweepHasThem) {
  const Sweep s = computeSweep(kNorthern);
  const nlohmann::json j = nlohmann::json::parse(sweepJson(s).dump());
  EXPECT_EQ(j["date"], "1975-06-21");
  EXPECT_EQ(j["second"], 0);
  EXPECT_EQ(j["birth"], "07:05");
  ASSERT_EQ(j["steps"].size(), 96u);
  for (int k = 0; k < kSweepSteps; ++k) {
    const auto& step = j["steps"][k];
    const ChartRecord& c = s.steps[k].chart;
    EXPECT_EQ(step["time"], formatSweepTime(s.steps[k]));
    ASSERT_EQ(step["verdicts"].size(), 8u);
    // The engine's tables count from 1 and the JSON arrays from 0, hence the index less one here
    // and in the scores.
    for (int slot = 1; slot <= 8; ++slot)
      EXPECT_EQ(step["verdicts"][slot - 1], c.CriterionVerdict[slot]);
    ASSERT_EQ(step["scores"].size(), 20u);
    for (int n = 1; n <= 20; ++n)
      EXPECT_EQ(step["scores"][n - 1].get<double>(), c.CriterionScore[n]);
    EXPECT_EQ(step["ascendant"].get<double>(), c.Cusp[1]);
    EXPECT_EQ(step["midheaven"].get<double>(), c.Cusp[10]);
  }
  // 96 steps of 15 minutes make a day: 00:05 plus 95 × 15 = 1425 minutes is 23:50. The birth at
  // 07:05 is 420 minutes, or 28 steps, after the first.
  EXPECT_EQ(j["steps"][0]["time"], "00:05");
  EXPECT_EQ(j["steps"][95]["time"], "23:50");

  ASSERT_EQ(j["variants"].size(), s.variants.size());
  EXPECT_TRUE(j["variants"][0]["changes"].empty());
  for (size_t v = 0; v < s.variants.size(); ++v) {
    const auto& var = j["variants"][v];
    EXPECT_EQ(var["from"], formatSweepTime(s.steps[s.variants[v].firstStep]));
    EXPECT_EQ(var["to"], formatSweepTime(s.steps[s.variants[v].lastStep]));
    for (int slot = 1; slot <= 8; ++slot)
      EXPECT_EQ(var["verdicts"][slot - 1], s.variants[v].verdicts[slot]);
    // Boundary v - 1 lies between variants v - 1 and v, so the first variant has none to compare.
    if (v == 0) continue;
    const SweepBoundary& b = s.boundaries[v - 1];
    // Sign changes share the array with the verdict changes, so each angle that changed sign adds
    // one to its size.
    const size_t angles = (b.ascendant.changed ? 1 : 0) + (b.midheaven.changed ? 1 : 0);
    ASSERT_EQ(var["changes"].size(), b.changes.size() + angles);
    for (size_t c = 0; c < b.changes.size(); ++c) {
      EXPECT_EQ(var["changes"][c]["criterion"], b.changes[c].criterion);
      EXPECT_EQ(var["changes"][c]["slot"], b.changes[c].slot);
      EXPECT_EQ(var["changes"][c]["from"], b.changes[c].from);
      EXPECT_EQ(var["changes"][c]["to"], b.changes[c].to);
    }
    // The ascendant's entry comes right after the last verdict change, at index b.changes.size().
    if (b.ascendant.changed) {
      EXPECT_EQ(var["changes"][b.changes.size()]["sign"], "ascendant");
      EXPECT_EQ(var["changes"][b.changes.size()]["to"], b.ascendant.to);
    }
  }
}

TEST(SweepJson, NoBirthStepIsNull) {
  PersonRecord p = kDemo;
  // No step falls on minute 61, so the sweep has no birth step to give a time for.
  p.birthMinute = 61;
  EXPECT_TRUE(sweepJson(computeSweep(p))["birth"].is_null());
}

TEST(SweepCommand, PrintsTheSweepOfTheRecord) {
  std::ostringstream out, err;
  ASSERT_EQ(sweepCommand(kRecord, out, err), 0) << err.str();
  EXPECT_TRUE(err.str().empty());
  // The expected sweep comes from the same bytes, parsed here directly and not through the
  // command's own reading.
  const PersonRecord p = parsePersonRecord(test::readWhole(kRecord));
  const auto printed = nlohmann::ordered_json::parse(out.str());
  // Without a side file: the recorded moment ± 12 hours, across midnight with the dates.
  EXPECT_EQ(printed, sweepJson(computeSweep(p, kSweepSteps / 2)));
  EXPECT_EQ(printed["birth"], "04:35");
  EXPECT_EQ(printed["steps"].size(), 96u);
  // 48 steps of 15 minutes are 12 hours: back from 04:35 on 17 March that is 16:35 on the day
  // before, and step 48 is the recorded moment itself.
  EXPECT_EQ(printed["steps"][0]["date"], "1963-03-16");
  EXPECT_EQ(printed["steps"][0]["time"], "16:35");
  EXPECT_EQ(printed["steps"][48]["date"], "1963-03-17");
  EXPECT_EQ(printed["steps"][48]["time"], "04:35");
}

TEST(SweepCommand, AnUnreadableRecordIsAnErrorNamingIt) {
  const std::string missing = std::string(ZODRIN_BINARY_DIR) + "/no-such-record-0099";
  const std::string directory = std::string(ZODRIN_SOURCE_DIR) + "/data/fixtures";
  // A file that is no person record (here this test's own source) is refused, not swept as
  // a record of zeros.
  const std::string notRecord =
      std::string(ZODRIN_SOURCE_DIR) + "/tools/zodrin-chart/sweep_command.h";
  // The three kinds of failure end alike: 1 is returned, nothing is written to out, and err holds
  // the path as it was passed.
  for (const std::string& path : {missing, directory, notRecord}) {
    std::ostringstream out, err;
    EXPECT_EQ(sweepCommand(path, out, err), 1) << path;
    EXPECT_TRUE(out.str().empty());
    EXPECT_NE(err.str().find(path), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace zodrin
