#include "store/exchange/julian_day.h"

#include <gtest/gtest.h>

namespace zodrin::exchange {
namespace {

// Day numbers from the almanacs' tables: the epoch, the reform, the Unix and MJD epochs,
// J2000 and the first day of the era in both calendars.
TEST(JulianDay, DayNumbersOfKnownDates) {
  struct Case {
    Date date;
    Calendar calendar;
    int64_t dayNumber;
  } cases[] = {
      {{-4712, 1, 1}, Calendar::Julian, 0},
      {{1582, 10, 4}, Calendar::Julian, 2299160},
      {{1582, 10, 15}, Calendar::Gregorian, 2299161},
      {{1858, 11, 17}, Calendar::Gregorian, 2400001},
      {{1970, 1, 1}, Calendar::Gregorian, 2440588},
      {{2000, 1, 1}, Calendar::Gregorian, 2451545},
      {{1, 1, 1}, Calendar::Julian, 1721424},
      {{1, 1, 1}, Calendar::Gregorian, 1721426},
      {{0, 2, 29}, Calendar::Gregorian, 1721119},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-" +
                 std::to_string(c.date.day));
    EXPECT_EQ(dayNumber(c.date, c.calendar), c.dayNumber);
    EXPECT_EQ(dateOfDayNumber(c.dayNumber, c.calendar), c.date);
  }
}

// Every day from 32768 BC to AD 32767 in both calendars: the next day number is the next
// day of the calendar, and each reads back as itself.
TEST(JulianDay, EveryDayFollowsTheDayBefore) {
  for (Calendar calendar : {Calendar::Gregorian, Calendar::Julian}) {
    const int64_t first = dayNumber({-32768, 1, 1}, calendar);
    const int64_t last = dayNumber({32767, 12, 31}, calendar);
    Date before = dateOfDayNumber(first, calendar);
    for (int64_t n = first + 1; n <= last; ++n) {
      const Date d = dateOfDayNumber(n, calendar);
      ASSERT_TRUE(isValidDate(d, calendar)) << n;
      const bool nextDay =
          d.year == before.year && d.month == before.month && d.day == before.day + 1;
      const bool nextMonth =
          d.day == 1 && ((d.year == before.year && d.month == before.month + 1) ||
                         (d.year == before.year + 1 && d.month == 1 && before.month == 12));
      ASSERT_TRUE(nextDay || nextMonth) << n;
      ASSERT_EQ(dayNumber(d, calendar), n);
      before = d;
    }
  }
}

TEST(JulianDay, CalendarsDifferInTheirLeapYears) {
  EXPECT_TRUE(isValidDate({1900, 2, 29}, Calendar::Julian));
  EXPECT_FALSE(isValidDate({1900, 2, 29}, Calendar::Gregorian));
  EXPECT_TRUE(isValidDate({2000, 2, 29}, Calendar::Gregorian));
  EXPECT_FALSE(isValidDate({1981, 4, 31}, Calendar::Gregorian));
  EXPECT_FALSE(isValidDate({1981, 13, 1}, Calendar::Gregorian));
  EXPECT_FALSE(isValidDate({1981, 1, 0}, Calendar::Gregorian));
}

TEST(JulianDay, WrittenDatesChangeCalendarAtTheReform) {
  EXPECT_EQ(writtenCalendar({1582, 10, 4}), Calendar::Julian);
  EXPECT_EQ(writtenCalendar({1582, 10, 15}), Calendar::Gregorian);
  EXPECT_FALSE(isValidWrittenDate({1582, 10, 10}));
  // 1500 is a leap year in the Julian calendar that was in force.
  EXPECT_TRUE(isValidWrittenDate({1500, 2, 29}));
  EXPECT_FALSE(isValidWrittenDate({1700, 2, 29}));
}

TEST(JulianDay, MomentsAndJulianDays) {
  // J2000.0 is noon; the day number's day starts at the noon.
  const int64_t j2000 = momentOf({{2000, 1, 1}, 12, 0, 0}, Calendar::Gregorian);
  EXPECT_EQ(j2000, 2451545 * kSecondsPerDay);
  EXPECT_DOUBLE_EQ(julianDayOf(j2000), 2451545.0);
  EXPECT_EQ(dateTimeOf(j2000 - 1, Calendar::Gregorian), (DateTime{{2000, 1, 1}, 11, 59, 59}));
  EXPECT_EQ(dateTimeOf(j2000 - 12 * 3600, Calendar::Gregorian), (DateTime{{2000, 1, 1}, 0, 0, 0}));
  EXPECT_EQ(dateTimeOf(j2000 - 12 * 3600 - 1, Calendar::Gregorian),
            (DateTime{{1999, 12, 31}, 23, 59, 59}));
  // The format's own example: 19 January 1839, 0:38:12 UT.
  EXPECT_EQ(dateTimeOf(momentOfJulianDay(2392758.526528), Calendar::Gregorian),
            (DateTime{{1839, 1, 19}, 0, 38, 12}));
  // Before the epoch of the count.
  EXPECT_EQ(dateTimeOf(momentOfJulianDay(-0.75), Calendar::Julian),
            (DateTime{{-4713, 12, 31}, 18, 0, 0}));
}

// A whole second written with six decimals reads back as the same second, over the years a
// record holds.
TEST(JulianDay, SecondsSurviveSixDecimals) {
  const int64_t first = momentOf({{-32000, 1, 1}, 0, 0, 0}, Calendar::Gregorian);
  const int64_t last = momentOf({{32000, 1, 1}, 0, 0, 0}, Calendar::Gregorian);
  const int64_t step = (last - first) / 200003;
  for (int64_t m = first; m < last; m += step) {
    char text[48];
    std::snprintf(text, sizeof text, "%.6f", julianDayOf(m));
    ASSERT_EQ(momentOfJulianDay(std::stod(text)), m) << text;
  }
}

}  // namespace
}  // namespace zodrin::exchange
