/*
 * Checks the marked degrees from the raw tables up to the printed text. The first test looks at
 * the tables alone, the second passes fixed longitudes to OnMarkedDegree, and the third runs
 * DegreeMark with real body positions.
 */
#include "engine/chart/degree_mark.h"

#include <gtest/gtest.h>

#include "engine/chart/chart.h"
#include "engine/chart/house_value.h"

namespace zodrin {
namespace {

// The tables' narrowest window is a tenth of a degree and their widest 2.22 degrees (Mars,
// 79.95 to 82.17): a bound typed wrong, or swapped, falls outside these.
constexpr double kNarrowerThanAnyWindow = 0.09, kWiderThanAnyWindow = 2.23;

TEST(MarkedDegrees, WindowCountsPerBody) {
  const std::pair<int, size_t> counts[] = {
      {Sun, 1},   {Moon, 8},     {NorthNodeBody, 0}, {SouthNodeBody, 0}, {Mercury, 34}, {Venus, 29},
      {Mars, 40}, {Jupiter, 23}, {Saturn, 37},       {Uranus, 0},        {Neptune, 0},  {Pluto, 0}};
  // The counts are pinned, so adding or dropping a window means changing the number here too.
  for (const auto& [b, n] : counts) EXPECT_EQ(MarkedWindows(b).size(), n) << "body " << b;
  for (int b = 1; b <= 12; ++b)
    for (const DegreeWindow& w : MarkedWindows(b)) {
      // Both limits lie 0.01 beyond the real extremes, so rounding in the subtraction cannot fail
      // a correct window.
      EXPECT_GT(w.upper - w.lower, kNarrowerThanAnyWindow) << "body " << b << " at " << w.lower;
      EXPECT_LT(w.upper - w.lower, kWiderThanAnyWindow) << "body " << b << " at " << w.lower;
    }
}

TEST(MarkedDegrees, StrictBoundsPrecessionAndNoWrap) {
  const struct {
    const char* what;
    int b;
    double longitude, T;
    bool marked;
  } cases[] = {
      {"inside at the epoch", Moon, 58.6, 0, true},
      {"lower bound is open", Moon, 58.35, 0, false},
      {"upper bound is open", Moon, 58.85, 0, false},
      {"a century later the window has moved on", Moon, 58.6, 1, false},
      {"and now holds 60", Moon, 60.0, 1, true},
      {"moved back half a century", Sun, 295.72, -0.5, true},
      {"above the moved-back window", Sun, 296.8, -0.5, false},
      {"the unmoved Sun window", Sun, 296.9, 0, true},
      {"Mercury below a window carried past 360", Mercury, 359.8, 2, false},
      {"no wrap to just above 0", Mercury, 0.6, 2, false},
      {"compared as plain numbers", Mercury, 360.6, 2, true},
      {"Saturn's first window", Saturn, 1.2, 0, true},
      {"Jupiter's last window", Jupiter, 344, 0, true},
      {"Venus between windows", Venus, 100, 0, false},
      {"Mars's widest window", Mars, 82.1, 0, true},
  };
  for (const auto& c : cases) EXPECT_EQ(OnMarkedDegree(c.b, c.longitude, c.T), c.marked) << c.what;
}

TEST(MarkedDegrees, TextOfTheMark) {
  for (int b : {NorthNodeBody, SouthNodeBody, Uranus, Neptune, Pluto})
    for (double T : {-1.0, 0.0, 0.63, 1.2}) EXPECT_EQ(DegreeMark(b, T), "     ");
  // The Sun crosses its one window each year: find a moment inside and one outside.
  int marked = 0;
  // The range of 0.01 century is about one year and a step about 0.37 day, in which the Sun moves
  // roughly a third of a degree, so its one-degree window cannot fall between two samples.
  for (double T = 0.6; T < 0.61; T += 0.00001) {
    const std::string_view text = DegreeMark(Sun, T);
    EXPECT_EQ(text.size(), 5u);
    const bool on = OnMarkedDegree(Sun, BodyLongitudeAt(Sun, T), T);
    EXPECT_EQ(text, on ? "  *  " : "     ");
    marked += on;
  }
  // Without this check the loop would also pass if no sample ever reached the starred text.
  EXPECT_GT(marked, 0);
}

}  // namespace
}  // namespace zodrin
