#include "engine/civil/posix_rule.h"

#include <gtest/gtest.h>

#include "engine/civil/civil_time.h"

namespace zodrin::civil {
namespace {

long long ut(int y, int mo, int d, int h, int mi) { return secondsOf({y, mo, d, h, mi, 0}); }

// The changes worked out by hand from the rules: the second Sunday of March 2050 is the 13th,
// the first Sunday of November the 6th; Sydney's first Sunday of April 2061 is the 3rd.
TEST(PosixRule, GivesThePeriodsOfItsRule) {
  const auto ny = PosixRule::parse("EST5EDT,M3.2.0,M11.1.0");
  ASSERT_TRUE(ny);
  ZonePeriod p = ny->at(ut(2050, 7, 1, 12, 0));
  EXPECT_EQ(p.offsetSeconds, -4 * 3600);
  EXPECT_TRUE(p.summerTime);
  EXPECT_EQ(p.abbrev, "EDT");
  EXPECT_EQ(p.begin, ut(2050, 3, 13, 7, 0));  // 02:00 EST
  EXPECT_EQ(p.end, ut(2050, 11, 6, 6, 0));    // 02:00 EDT
  EXPECT_EQ(ny->at(ut(2050, 12, 1, 0, 0)).abbrev, "EST");

  const auto sydney = PosixRule::parse("AEST-10AEDT,M10.1.0,M4.1.0/3");
  ASSERT_TRUE(sydney);
  p = sydney->at(ut(2061, 1, 15, 0, 0));
  EXPECT_EQ(p.offsetSeconds, 11 * 3600);
  EXPECT_EQ(p.end, ut(2061, 4, 2, 16, 0));  // 03:00 AEDT on 3 April

  const auto quoted = PosixRule::parse("<-03>3");
  ASSERT_TRUE(quoted);
  EXPECT_EQ(quoted->at(ut(2090, 1, 1, 0, 0)).offsetSeconds, -3 * 3600);
  EXPECT_EQ(quoted->at(ut(2090, 1, 1, 0, 0)).abbrev, "-03");
  EXPECT_EQ(PosixRule::parse("<+0330>-3:30")->at(0).offsetSeconds, 3 * 3600 + 1800);

  for (const char* bad : {"", "E5", "EST", "EST5EDT,M13.1.0,M11.1.0", "EST5EDT,M3.2.0", "<-03",
                          "EST5EDT,M3.2.0,M11.1.0x"})
    EXPECT_FALSE(PosixRule::parse(bad)) << bad;
}

}  // namespace
}  // namespace zodrin::civil
