#include "title_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace zodrin::title {
namespace {

TEST(TitlePicture, HoldsColourIndicesOfEveryRowAndTheLineEndBytes) {
  const auto bytes = makeTitlePicture();
  ASSERT_EQ(bytes.size(), 44870u);
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b <= 15; }));
  // The launcher reads the file as text: CR (13) and LF (10) bytes must stay colours.
  const std::set<std::uint8_t> used(bytes.begin(), bytes.end());
  EXPECT_TRUE(used.count(10) && used.count(13));
  EXPECT_GE(used.size(), 10u);
}

TEST(TitlePicture, IsStoredBottomRowFirst) {
  const auto bytes = makeTitlePicture();
  auto at = [&](int x, int yFromTop) { return bytes[(kRows - 1 - yFromTop) * kColumns + x]; };
  // The letters' golden top edge is white in the upper rows; their brown foot lies lower.
  int whiteTop = 0, brownTop = 0, whiteBottom = 0, brownBottom = 0;
  for (int x = 170; x < 470; ++x) {
    for (int y = 0; y < 30; ++y) whiteTop += at(x, y) == 15, brownTop += at(x, y) == 6;
    for (int y = 40; y < 70; ++y) whiteBottom += at(x, y) == 15, brownBottom += at(x, y) == 6;
  }
  EXPECT_GT(whiteTop, whiteBottom);
  EXPECT_GT(brownBottom, brownTop);
}

}  // namespace
}  // namespace zodrin::title
