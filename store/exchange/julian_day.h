// Julian days and calendar dates. A moment is counted in whole seconds from Julian day 0.0
// (noon of 1 January 4713 BC in the Julian calendar), so that every conversion between a
// Julian day, a date and a clock time is exact integer arithmetic and nothing drifts when a
// record goes out and comes back.
#pragma once

#include <cstdint>

namespace zodrin::exchange {

enum class Calendar { Gregorian, Julian };

struct Date {
  int year = 0, month = 0, day = 0;  // astronomical years: 0 is 1 BC
  friend bool operator==(const Date&, const Date&) = default;
};

struct DateTime {
  Date date;
  int hour = 0, minute = 0, second = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

inline constexpr int64_t kSecondsPerDay = 86400;

// The Julian day number of a date: the day whose noon begins at it.
int64_t dayNumber(const Date& date, Calendar calendar);
Date dateOfDayNumber(int64_t dayNumber, Calendar calendar);
// Whether the day exists in that calendar (month 1..12, day within its month).
bool isValidDate(const Date& date, Calendar calendar);

// The calendar a date written in an exchange file is in: the Julian calendar before the
// Gregorian reform of 15 October 1582, the Gregorian from it on. The ten days between
// (5..14 October 1582) exist in neither as written and are not valid.
Calendar writtenCalendar(const Date& date);
bool isValidWrittenDate(const Date& date);

// Seconds from Julian day 0.0 to a date and clock time, and back.
int64_t momentOf(const DateTime& when, Calendar calendar);
DateTime dateTimeOf(int64_t moment, Calendar calendar);

// A Julian day (fractional) as a moment, rounded to the nearest second, and a moment as a
// Julian day.
int64_t momentOfJulianDay(double julianDay);
double julianDayOf(int64_t moment);

}  // namespace zodrin::exchange
