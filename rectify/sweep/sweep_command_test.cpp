/*
 * Tests the sweep command on a stored record and on paths it cannot read. The streams are string
 * streams, so both the output and the error text can be checked along with the return code.
 */
#include "rectify/sweep/sweep_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "rectify/records/records.h"
#include "rectify/sweep/sweep_json.h"

namespace zodrin {
namespace {

const std::string kRecord = std::string(ZODRIN_SOURCE_DIR) + "/data/fixtures/records/0001";

TEST(SweepCommand, PrintsTheSweepOfTheRecord) {
  std::ostringstream out, err;
  ASSERT_EQ(sweepCommand(kRecord, out, err), 0) << err.str();
  EXPECT_TRUE(err.str().empty());
  std::ifstream in(kRecord, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const PersonRecord p = parsePersonRecord(bytes);
  const auto printed = nlohmann::ordered_json::parse(out.str());
  // The expected value takes the same parse and compute path as the command, so this checks the
  // printing; the literal values below pin the result itself.
  EXPECT_EQ(printed, sweepJson(computeSweep(p)));
  EXPECT_EQ(printed["date"], "1963-03-17");
  EXPECT_EQ(printed["birth"], "04:35");
  EXPECT_EQ(printed["steps"].size(), 96u);
}

TEST(SweepCommand, AnUnreadableRecordIsAnErrorNamingIt) {
  const std::string missing = std::string(ZODRIN_BINARY_DIR) + "/no-such-record-0099";
  const std::string directory = std::string(ZODRIN_SOURCE_DIR) + "/data/fixtures";
  // One path does not exist, the other exists but is a folder; both must fail alike.
  for (const std::string& path : {missing, directory}) {
    std::ostringstream out, err;
    EXPECT_EQ(sweepCommand(path, out, err), 1) << path;
    EXPECT_TRUE(out.str().empty());
    EXPECT_NE(err.str().find(path), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace zodrin
