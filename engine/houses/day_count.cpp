// The day count, the time argument and the local sidereal time of a stored birth moment.
#include <cstdlib>

#include "engine/ephemeris/ephemeris.h"
#include "engine/houses/houses.h"

namespace zodrin {

namespace {

// Each step of the Gregorian day count as the integer it stands for. Evaluated in floating
// point, the quotient of the month step for September to December comes out just below 1
// (and that of the step for March onward just below 1/2) and truncation would put those
// dates a day early; whole numbers give every step its value for every month.

// Whole days before 1 January of year Y (day 1 = 0001-01-01 minus one).
long long daysBeforeYear(long long Y) { return 1461 * (Y - 1) / 4 - (Y - 1) / 100 + (Y - 1) / 400; }

// s: +1 for months 3..12 (and above), -1 for January, February (and below).
long long monthSign(long long M) { return M >= 3 ? 1 : -1; }

// 2 D: 1 for months 9..12 (and above), else 0.
long long twiceD(long long M) { return M >= 9 ? 1 : 0; }

// E = trunc(30.5 M - 30 + D), truncated toward zero.
long long monthStart(long long M) { return (61 * M - 60 + twiceD(M)) / 2; }

// G: 0 for January and February (and below), 1 otherwise.
long long afterFebruary(long long M) { return M >= 3 ? 1 : 0; }

// 1 in a Gregorian leap year; the remainders keep the dividend's sign, so every year before
// year 0 counts as a leap year, as the program always counted it.
long long leapYear(long long Y) {
  return (400 - Y % 400) / 400 - (100 - Y % 100) / 100 + (4 - Y % 4) / 4;
}

}  // namespace

double DayT(int16_t day, int16_t month, int16_t year, int16_t hour, int16_t minute,
            int16_t second) {
  long long Y = year, M = month;
  long long wholeDays =
      daysBeforeYear(Y) + leapYear(Y) * afterFebruary(M) + monthStart(M) - monthSign(M) - 2 + day;
  double dayCount =
      static_cast<double>(wholeDays) + hour / 24.0 + minute / 1440.0 + second / 86400.0 - 693594.5;
  return dayCount / 36525;
}

double SiderealTime(int16_t day, int16_t month, int16_t year, int16_t hour, int16_t minute,
                    int16_t second, int16_t longitudeDeg, int16_t longitudeMin) {
  double T0 = DayT(day, month, year, 0, 0, 0);
  // Greenwich sidereal time at 0h, in hours.
  double S0 = 6.6460656 + 2400.051262 * T0 + 0.00002581 * T0 * T0;
  // Only the clock hours get the sidereal gain (1/360 hour per hour); T0/60 adds one minute
  // of time per Julian century.
  double hours = hour + S0 + minute / 60.0 + second / 3600.0 + longitudeDeg / 15.0 +
                 longitudeMin / 900.0 + hour / 360.0 + T0 / 60;
  return Norm360(15 * hours);
}

}  // namespace zodrin
