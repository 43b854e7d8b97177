// The values of zodrin-chart's flags, checked: a flag that does not hold a real date, a
// clock time or an angle on the globe is refused with what it takes, so that no chart is
// printed for a moment or place that does not exist. (A person record keeps its own rules:
// it is read as the rectification program reads it, whatever it holds.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zodrin::chartflags {

// YYYY-MM-DD of the Gregorian calendar (the year a 16-bit value, a leading minus before it
// for years before 1): month 1 to 12, a day the month has.
struct Date {
  int16_t year = 0, month = 0, day = 0;
};
std::optional<Date> parseDate(std::string_view text, std::string& why);

// HH:MM or HH:MM:SS: hours 0 to 23, minutes and seconds 0 to 59.
struct Clock {
  int16_t hour = 0, minute = 0, second = 0;
};
std::optional<Clock> parseClock(std::string_view text, std::string& why);

// Degrees and minutes ("55:45"; a western or southern one "-73:58", the minus for the whole
// value, or, as a person record stores it, "-73:-58") or decimal degrees ("-73.9667"),
// within ±limit degrees. "73:-58" would be 72°02′: refused rather than guessed.
struct Angle {
  double degrees = 0;        // exact, for the birthplace's mean time
  int16_t deg = 0, min = 0;  // as the person record stores it, both parts signed
};
std::optional<Angle> parseAngle(std::string_view text, double limit, std::string& why);
// Decimal degrees as the record stores them: to the nearest minute of arc.
Angle angleOf(double degrees);

}  // namespace zodrin::chartflags
