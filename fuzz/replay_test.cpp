// Every stored fuzzer input (the seeds and each input that once crashed, hung or gave a
// wrong result) replayed through the same entry as the fuzzer, so a regression shows in
// the ordinary build without clang.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/entries.h"
#include "tests/support/files.h"

namespace zodrin::fuzz {
namespace {

namespace fs = std::filesystem;

}  // namespace

// Test names show the target by its name.
void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }

namespace {

class StoredInputs : public testing::TestWithParam<Target> {};

TEST_P(StoredInputs, ReplayCleanly) {
  const fs::path dir = fs::path(ZODRIN_SOURCE_DIR) / "fuzz" / "corpus" / GetParam().name;
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  ASSERT_FALSE(inputs.empty()) << "no stored inputs in " << dir;
  for (const fs::path& input : inputs) {
    const std::string bytes = zodrin::test::readWhole(input);
    const std::string fault =
        GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(fault, "") << input;
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, StoredInputs, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& instance) {
                           return instance.param.name;
                         });

}  // namespace
}  // namespace zodrin::fuzz
