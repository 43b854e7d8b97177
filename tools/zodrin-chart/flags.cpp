/*
 * Turns the text of date, clock and angle flags into checked values. Each parser first sets why to
 * the general form it expects, replaces it with a more exact reason once the parts are read, and
 * returns nothing on refusal. So why has a meaning only when the result is empty; after a success
 * it still holds the general text. The small number readers at the top must use up the whole
 * piece, which is how trailing characters are refused.
 */
#include "tools/zodrin-chart/flags.h"

#include <charconv>
#include <cmath>

namespace zodrin::chartflags {
namespace {

// A whole number of digits only: no sign, no blank.
std::optional<int> digits(std::string_view s) {
  // Six digits at most keep the value within an int, up to 999999, so callers can negate it and
  // compare it with their own limits without overflow.
  if (s.empty() || s.size() > 6) return std::nullopt;
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars itself takes a leading minus, so it is refused here; stopping before the end means
  // that something other than a digit followed.
  if (ec != std::errc() || p != s.data() + s.size() || s[0] == '-') return std::nullopt;
  return v;
}

std::optional<double> number(std::string_view s) {
  // from_chars does not accept a plus sign, so one is removed first. It does accept "inf" and
  // "nan", which is why parseAngle tests for finite values.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

bool isLeap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// The month must already be 1 to 12, since it indexes the table; parseDate checks it before
// calling.
int daysIn(int month, int year) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};

}  // namespace

std::optional<Date> parseDate(std::string_view text, std::string& why) {
  why = "expected YYYY-MM-DD";
  // The leading minus is taken off first, or the search for separators would find it:
  // "-0044-03-15" is read as 0044, 03, 15 and the year then becomes -44.
  const bool before = !text.empty() && text[0] == '-';
  const std::string_view rest = before ? text.substr(1) : text;
  const auto a = rest.find('-'), b = rest.find('-', a == std::string_view::npos ? a : a + 1);
  if (a == std::string_view::npos || b == std::string_view::npos) return std::nullopt;
  const auto year = digits(rest.substr(0, a)), month = digits(rest.substr(a + 1, b - a - 1)),
             day = digits(rest.substr(b + 1));
  if (!year || !month || !day) return std::nullopt;
  const int y = before ? -*year : *year;
  // Checked before the narrowing cast at the end, since digits lets through years up to 999999.
  if (y < INT16_MIN || y > INT16_MAX) {
    why = "the year is -32768 to 32767";
    return std::nullopt;
  }
  if (*month < 1 || *month > 12) {
    why = "month " + std::to_string(*month) + " is not 1 to 12";
    return std::nullopt;
  }
  // The month is known to be good by now, so the length can be looked up: 2023-02-29 is refused
  // with "February 2023 has days 1 to 28".
  if (*day < 1 || *day > daysIn(*month, y)) {
    why = std::string(kMonthNames[*month - 1]) + " " + std::to_string(y) + " has days 1 to " +
          std::to_string(daysIn(*month, y));
    return std::nullopt;
  }
  return Date{static_cast<int16_t>(y), static_cast<int16_t>(*month), static_cast<int16_t>(*day)};
}

std::optional<Clock> parseClock(std::string_view text, std::string& why) {
  why = "expected HH:MM or HH:MM:SS";
  int parts[3] = {0, 0, 0};
  int count = 0;
  for (std::string_view rest = text;; ++count) {
    const auto colon = rest.find(':');
    // Stops a fourth part before it could be written past the end of parts.
    if (count == 3) return std::nullopt;
    const auto v = digits(rest.substr(0, colon));
    if (!v) return std::nullopt;
    parts[count] = *v;
    if (colon == std::string_view::npos) break;
    rest = rest.substr(colon + 1);
  }
  // The loop breaks before its increment, so count is one less than the parts read: "12" leaves 0
  // and is refused, "12:30" leaves 1.
  if (count < 1) return std::nullopt;
  if (parts[0] > 23) why = "hours are 0 to 23";
  if (parts[1] > 59) why = "minutes are 0 to 59";
  if (parts[2] > 59) why = "seconds are 0 to 59";
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return Clock{static_cast<int16_t>(parts[0]), static_cast<int16_t>(parts[1]),
               static_cast<int16_t>(parts[2])};
}

Angle angleOf(double degrees) {
  Angle a{};
  a.degrees = degrees;
  // Rounding the total minutes, not the remainder, carries into the degrees: 10.9999 is 660
  // minutes, so 11 and 0, never 10 and 60. With both parts signed, -0.5 becomes 0 and -30 and
  // keeps its side.
  const long minutes = std::lround(std::fabs(degrees) * 60);
  const int sign = degrees < 0 ? -1 : 1;
  a.deg = static_cast<int16_t>(sign * (minutes / 60));
  a.min = static_cast<int16_t>(sign * (minutes % 60));
  return a;
}

std::optional<Angle> parseAngle(std::string_view s, double limit, std::string& why) {
  const std::string range = std::string(limit == 90 ? "a latitude" : "a longitude") + " is -" +
                            std::to_string(static_cast<int>(limit)) + " to " +
                            std::to_string(static_cast<int>(limit)) + " degrees";
  why = "expected degrees and minutes D:M (" +
        std::string(limit == 90 ? "55:45, -33:52" : "37:37, -73:58") + ") or decimal degrees; " +
        range;
  Angle a{};
  const auto colon = s.find(':');
  if (colon == std::string_view::npos) {
    auto v = number(s);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    if (!(std::fabs(*v) <= limit)) {
      why = range;
      return std::nullopt;
    }
    return angleOf(*v);
  }
  auto d = number(s.substr(0, colon)), m = number(s.substr(colon + 1));
  if (!d || !m || *d != std::trunc(*d) || *m != std::trunc(*m)) return std::nullopt;
  // signbit sees the minus of "-0:30", where the degrees are -0.0 and a test for less than zero
  // would lose it.
  const bool negative = std::signbit(*d) || *m < 0;
  if (*m < 0 && *d > 0) {
    why = "a minus goes before the whole value (-73:58), not before the minutes";
    return std::nullopt;
  }
  if (std::fabs(*m) >= 60) {
    why = "minutes are 0 to 59";
    return std::nullopt;
  }
  // The limit is tested on the whole value, so 90:30 is refused as a latitude although 90 alone
  // passes. The sign is put back afterwards: -73:58 and -73:-58 both give -73.9667 with parts -73
  // and -58.
  const double magnitude = std::fabs(*d) + std::fabs(*m) / 60;
  if (magnitude > limit) {
    why = range;
    return std::nullopt;
  }
  const int sign = negative ? -1 : 1;
  a.degrees = sign * magnitude;
  a.deg = static_cast<int16_t>(sign * std::fabs(*d));
  a.min = static_cast<int16_t>(sign * std::fabs(*m));
  return a;
}

}  // namespace zodrin::chartflags
