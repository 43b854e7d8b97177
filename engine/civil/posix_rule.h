// The rule a compiled zone file ends with: a POSIX TZ string ("EST5EDT,M3.2.0,M11.1.0",
// "<-03>3", "AEST-10AEDT,M10.1.0,M4.1.0/3"). Debian's zone files list the changes of the
// clocks up to 2037; after the last one this rule says what the clocks do.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zodrin::civil {

// A stretch of time on one offset (UT seconds since 1970; begin included, end not).
struct ZonePeriod {
  long long begin = 0, end = 0;
  int offsetSeconds = 0;  // local minus UT
  bool summerTime = false;
  std::string abbrev;
};

class PosixRule {
 public:
  // Nothing for text that is not such a string.
  static std::optional<PosixRule> parse(std::string_view text);
  // The period the rule gives at a moment.
  ZonePeriod at(long long utSeconds) const;

 private:
  struct Change {
    char kind = 'M';  // 'M' month.week.day, 'J' 1..365 without 29 February, 'D' 0..365
    int month = 0, week = 0, weekday = 0, day = 0;
    long long time = 7200;  // local seconds after midnight (may be negative or past 24 h)
  };
  long long changeIn(const Change& c, int year) const;  // local seconds since 1970
  std::string stdName_, dstName_;
  int stdOffset_ = 0, dstOffset_ = 0;  // local minus UT
  bool hasDst_ = false;
  Change start_, end_;
};

}  // namespace zodrin::civil
