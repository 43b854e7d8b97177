// The engine and the analysis against the golden file: every value of every moment, bit for
// bit. The staged computation (see engine/ephemeris/ephemeris.h) may be reshaped for speed
// only as long as this stays green.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/houses/houses.h"
#include "tests/golden/golden_charts.h"

namespace zodrin::golden {
namespace {

const std::string kGoldenFile = std::string(ZODRIN_SOURCE_DIR) + "/data/golden/charts.txt";

// One moment of the file with the values stored for it.
struct Block {
  int line = 0;  // of the moment line
  PersonRecord person;
  std::vector<Value> values;
  std::vector<int> valueLines;
};

// The blocks of the file; a line that belongs to no block or cannot be read fails the test.
std::vector<Block> readGoldenFile() {
  std::vector<Block> blocks;
  std::ifstream in(kGoldenFile);
  if (!in) {
    ADD_FAILURE() << "cannot open the golden file " << kGoldenFile;
    return blocks;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("moment ", 0) == 0) {
      Block block;
      block.line = number;
      std::string message;
      if (!parseMomentLine(line, block.person, message)) {
        ADD_FAILURE() << kGoldenFile << ":" << number << ": " << message;
        return {};
      }
      blocks.push_back(block);
      continue;
    }
    std::size_t space = line.find(' ');
    if (blocks.empty() || space == std::string::npos || line.find(' ', space + 1) != line.npos) {
      ADD_FAILURE() << kGoldenFile << ":" << number << ": expected '<name> <value>': " << line;
      return {};
    }
    blocks.back().values.push_back({line.substr(0, space), line.substr(space + 1)});
    blocks.back().valueLines.push_back(number);
  }
  return blocks;
}

const std::vector<Block>& goldenBlocks() {
  static const std::vector<Block> blocks = readGoldenFile();
  return blocks;
}

// The text of a value for a failure message: its hexadecimal and decimal forms.
std::string shown(const std::string& text) {
  char* end = nullptr;
  double x = std::strtod(text.c_str(), &end);
  if (text.rfind("0x", 0) != 0 && text.rfind("-0x", 0) != 0) return text;
  char decimal[64];
  std::snprintf(decimal, sizeof decimal, "%.17g", x);
  return text + " (" + decimal + ")";
}

TEST(GoldenCharts, TheFileCoversFiftyMomentsWithTheExtremeYearsAndPolarLatitudes) {
  const std::vector<Block>& blocks = goldenBlocks();
  ASSERT_GE(blocks.size(), 50u) << kGoldenFile;
  auto has = [&](auto predicate) { return std::any_of(blocks.begin(), blocks.end(), predicate); };
  EXPECT_TRUE(has([](const Block& b) { return b.person.birthYear == -32768; }));
  EXPECT_TRUE(has([](const Block& b) { return b.person.birthYear == 32767; }));
  EXPECT_TRUE(has([](const Block& b) {
    return std::abs(b.person.latitudeDeg + b.person.latitudeMin / 60.0) > PolarLimit;
  }));
}

TEST(GoldenCharts, EveryValueOfEveryMomentIsBitForBitTheStoredOne) {
  const std::vector<Block>& blocks = goldenBlocks();
  ASSERT_FALSE(blocks.empty());
  int differences = 0;
  for (const Block& block : blocks) {
    ChartRecord chart;
    computeChart(block.person, chart);
    const std::vector<Value> now = chartValues(chart);
    ASSERT_EQ(block.values.size(), now.size())
        << kGoldenFile << ":" << block.line << ": " << momentLine(block.person)
        << " stores a different set of values than the chart has";
    for (std::size_t k = 0; k < now.size(); ++k) {
      ASSERT_EQ(block.values[k].name, now[k].name)
          << kGoldenFile << ":" << block.valueLines[k] << ": values out of order";
      if (block.values[k].text == now[k].text) continue;
      ++differences;
      ADD_FAILURE() << kGoldenFile << ":" << block.valueLines[k] << ": " << momentLine(block.person)
                    << ": " << now[k].name << " is " << shown(now[k].text)
                    << ", the golden file has " << shown(block.values[k].text);
    }
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace zodrin::golden
