#include "store/exchange/julian_day.h"

#include <cmath>

namespace zodrin::exchange {
namespace {

// Division rounding toward minus infinity, so that the day counts hold before year 0 too.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

bool isLeap(int64_t year, Calendar calendar) {
  if (calendar == Calendar::Julian) return floorMod(year, 4) == 0;
  return floorMod(year, 4) == 0 && (floorMod(year, 100) != 0 || floorMod(year, 400) == 0);
}

int daysInMonth(int64_t year, int month, Calendar calendar) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year, calendar) ? 29 : kDays[month - 1];
}

// Both calendars counted from 1 March of year 0, so that the leap day ends the count's year.
constexpr int64_t kGregorianEpoch = 1721120;  // day number of 1 March 0, Gregorian
constexpr int64_t kJulianEpoch = 1721118;     // day number of 1 March 0, Julian

}  // namespace

int64_t dayNumber(const Date& d, Calendar calendar) {
  const int64_t y = d.year - (d.month <= 2 ? 1 : 0);
  const int64_t m = d.month <= 2 ? d.month + 9 : d.month - 3;  // 0 = March
  const int64_t daysBeforeMonth = (153 * m + 2) / 5;
  if (calendar == Calendar::Julian)
    return kJulianEpoch + 365 * y + floorDiv(y, 4) + daysBeforeMonth + d.day - 1;
  return kGregorianEpoch + 365 * y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400) +
         daysBeforeMonth + d.day - 1;
}

Date dateOfDayNumber(int64_t n, Calendar calendar) {
  int64_t y = 0, dayOfYear = 0;
  if (calendar == Calendar::Julian) {
    const int64_t days = n - kJulianEpoch;
    const int64_t quad = floorDiv(days, 1461);  // four years
    const int64_t inQuad = days - quad * 1461;
    const int64_t yearInQuad = inQuad == 1460 ? 3 : inQuad / 365;
    y = 4 * quad + yearInQuad;
    dayOfYear = inQuad - 365 * yearInQuad;
  } else {
    const int64_t days = n - kGregorianEpoch;
    const int64_t era = floorDiv(days, 146097);  // four hundred years
    const int64_t inEra = days - era * 146097;
    const int64_t yearInEra = (inEra - inEra / 1460 + inEra / 36524 - inEra / 146096) / 365;
    y = 400 * era + yearInEra;
    dayOfYear = inEra - (365 * yearInEra + yearInEra / 4 - yearInEra / 100);
  }
  const int64_t m = (5 * dayOfYear + 2) / 153;  // 0 = March
  Date d;
  d.day = static_cast<int>(dayOfYear - (153 * m + 2) / 5 + 1);
  d.month = static_cast<int>(m < 10 ? m + 3 : m - 9);
  d.year = static_cast<int>(y + (d.month <= 2 ? 1 : 0));
  return d;
}

bool isValidDate(const Date& d, Calendar calendar) {
  return d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= daysInMonth(d.year, d.month, calendar);
}

Calendar writtenCalendar(const Date& d) {
  const bool beforeReform = d.year < 1582 || (d.year == 1582 && d.month < 10) ||
                            (d.year == 1582 && d.month == 10 && d.day < 15);
  return beforeReform ? Calendar::Julian : Calendar::Gregorian;
}

bool isValidWrittenDate(const Date& d) {
  if (d.year == 1582 && d.month == 10 && d.day >= 5 && d.day <= 14) return false;
  return isValidDate(d, writtenCalendar(d));
}

int64_t momentOf(const DateTime& t, Calendar calendar) {
  // A day number's day begins at the noon before its civil date's midnight ends: midnight
  // starting the date is half a day before its noon.
  return dayNumber(t.date, calendar) * kSecondsPerDay - kSecondsPerDay / 2 +
         t.hour * int64_t{3600} + t.minute * int64_t{60} + t.second;
}

DateTime dateTimeOf(int64_t moment, Calendar calendar) {
  const int64_t fromMidnight = moment + kSecondsPerDay / 2;
  const int64_t day = floorDiv(fromMidnight, kSecondsPerDay);
  const int64_t second = fromMidnight - day * kSecondsPerDay;
  DateTime t;
  t.date = dateOfDayNumber(day, calendar);
  t.hour = static_cast<int>(second / 3600);
  t.minute = static_cast<int>(second / 60 % 60);
  t.second = static_cast<int>(second % 60);
  return t;
}

int64_t momentOfJulianDay(double julianDay) {
  return static_cast<int64_t>(std::llround(julianDay * kSecondsPerDay));
}

double julianDayOf(int64_t moment) {
  // Whole days and the rest apart, so that the day part stays exact.
  const int64_t day = floorDiv(moment, kSecondsPerDay);
  return static_cast<double>(day) +
         static_cast<double>(moment - day * kSecondsPerDay) / kSecondsPerDay;
}

}  // namespace zodrin::exchange
