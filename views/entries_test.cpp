// The values handed to the report entries, the folder-name converter and the spreading of
// crowded body glyphs on the wheel.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/text/cp866.h"
#include "views/reports.h"
#include "views/wheel.h"
#include "engine/chart/criteria.h"
#include "platform/graphics.h"
#include "tests/support/tolerances.h"

namespace zodrin {
namespace {

TEST(ConvertName, TransliteratesCyrillicKeepsLatinAndDigitsDropsTheRestCutsToEight) {
  struct Case {
    const char* name;
    const char* folder;
  };
  const Case cases[] = {
      {"Иванов Иван     ", "IVANOVIV"},
      {"Жук", "ZHUK"},
      {"Щука Юля", "SHCHUKAY"},
      {"Эхо-2", "EKHO2"},
      {"Ёлка", "YOLKA"},
      {"объём", "OBYOM"},
      {"Smith 1999", "SMITH199"},
      {"John Smith", "JOHNSMIT"},  // two Latin names, two folders
      {"Mary Jones", "MARYJONE"},
      {"Анна Smith", "ANNASMIT"},
      {"-- .. \\/:", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(convertName(utf8ToCp866(c.name)), c.folder) << c.name;
  // Every CP866 code gives only capitals and digits.
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  for (char ch : convertName(all))
    EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'));
}

TEST(CriterionGroup, SlotsAndVerdictsInVerdictSlotOrder) {
  ChartRecord c;
  for (int i = 1; i <= 20; ++i) c.CriterionScore[i] = i;
  for (int k = 1; k <= 8; ++k) c.CriterionVerdict[k] = static_cast<int16_t>(100 + k);
  const int first[9] = {0, 1, 4, 7, 10, 12, 14, 16, 18};
  const int count[9] = {0, 3, 3, 3, 2, 2, 2, 2, 3};
  for (int k = 1; k <= 8; ++k) {
    const CriterionGroup g = criterionGroup(c, k);
    EXPECT_EQ(g.index, k);
    EXPECT_EQ(g.count, count[k]);
    EXPECT_EQ(g.firstSlot, first[k]);
    for (int i = 0; i < g.count; ++i) EXPECT_EQ(g.score[i], first[k] + i) << "group " << k;
    EXPECT_EQ(g.verdict, 100 + k);
  }
}

double gap(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

TEST(SpreadApart, CrowdedGlyphsStandApartLoneOnesStay) {
  struct Case {
    std::vector<double> angles;
  };
  const Case cases[] = {
      {{10, 11, 12, 100, 200}},
      {{359, 0.5, 2, 180}},        // a crowd across 0
      {{50, 50, 50, 50, 50, 50}},  // all on one point
      {{0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}},
      {{5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 45, 49}},  // a long run
  };
  const double minGap = 8;
  // The spread places are built from the gap and reduced, so two of them may stand a few
  // units of the last place closer than the gap; a millionth of a degree is still far below
  // the third of a degree a pixel spans on the ring.
  constexpr double kGapSlack = 1e-6;
  for (const Case& c : cases) {
    const auto shown = wheel::spreadApart(c.angles, minGap);
    ASSERT_EQ(shown.size(), c.angles.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_GE(shown[i], 0);
      EXPECT_LT(shown[i], 360);
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_GE(gap(shown[i], shown[j]), minGap - kGapSlack) << i << " " << j;
    }
  }
  // A lone point keeps its place; an evenly spaced ring is untouched.
  EXPECT_NEAR(wheel::spreadApart({10, 11, 12, 100}, minGap)[3], 100, tolerance::kDegrees);
  const auto ring = wheel::spreadApart(cases[3].angles, minGap);
  for (size_t i = 0; i < ring.size(); ++i)
    EXPECT_NEAR(ring[i], cases[3].angles[i], tolerance::kDegrees);
  // A crowd is spread around its mean: 10, 11, 12 become 3, 11, 19.
  const auto crowd = wheel::spreadApart({10, 11, 12, 100}, minGap);
  EXPECT_NEAR(crowd[0], 3, tolerance::kDegrees);
  EXPECT_NEAR(crowd[1], 11, tolerance::kDegrees);
  EXPECT_NEAR(crowd[2], 19, tolerance::kDegrees);
}

TEST(Wheel, AscendantAtTheLeftLongitudesCounterClockwise) {
  EXPECT_DOUBLE_EQ(wheel::screenAngle(100, 100), 180);
  EXPECT_DOUBLE_EQ(wheel::screenAngle(190, 100), 270);  // 90 degrees on: the bottom
  int x, y;
  wheel::pointAt(270, 180, x, y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 420);
  EXPECT_EQ(wheel::verdictColour(10), 10);
  EXPECT_EQ(wheel::verdictColour(2), 2);
  EXPECT_EQ(wheel::verdictColour(99), 7);
  EXPECT_EQ(wheel::verdictColour(kVerdictUnfavourable), gfx::DarkGray);  // not grey on grey
}

}  // namespace
}  // namespace zodrin
