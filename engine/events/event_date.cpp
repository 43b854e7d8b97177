/*
 * Turns event text into a date known to the year, month or day, and that date into text or a
 * half-open span of Julian days. Parsing leaves unknown fields at zero, and formatting and spans
 * read the precision from those zeros. The birth and today checks compare spans, so a coarse date
 * fails only when its whole span lies outside.
 */
#include "engine/events/event_date.h"

#include <charconv>
#include <cstdio>

namespace zodrin::events {
namespace {

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

// Exactly `digits` decimal digits.
std::optional<int> digitsField(std::string_view text, std::size_t digits) {
  // A sign or space can't slip through, and a short slice such as "201" fails here because substr
  // clamps instead of padding.
  if (text.size() != digits) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<EventDate> parseEventDate(std::string_view text) {
  EventDate d;
  auto year = digitsField(text.substr(0, 4), 4);
  if (!year || *year < 1 || *year > 2999) return std::nullopt;
  d.year = *year;
  if (text.size() == 4) return d;
  // The length test must come first: it keeps text[4] and the month's substr in range.
  if (text.size() < 7 || text[4] != '-') return std::nullopt;
  auto month = digitsField(text.substr(5, 2), 2);
  if (!month || *month < 1 || *month > 12) return std::nullopt;
  d.month = *month;
  if (text.size() == 7) return d;
  if (text.size() != 10 || text[7] != '-') return std::nullopt;
  auto day = digitsField(text.substr(8, 2), 2);
  // The month is already known to be 1..12, so the table index is valid; 2001-02-29 fails as 29 >
  // 28.
  if (!day || *day < 1 || *day > daysInMonth(d.year, d.month)) return std::nullopt;
  d.day = *day;
  return d;
}

std::string formatEventDate(const EventDate& date) {
  char text[16];
  if (date.month == 0)
    std::snprintf(text, sizeof text, "%04d", date.year);
  else if (date.day == 0)
    std::snprintf(text, sizeof text, "%04d-%02d", date.year, date.month);
  else
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

Span spanOf(const EventDate& date) {
  switch (date.precision()) {
    case Precision::Year:
      return {julianDay(date.year, 1, 1, 0), julianDay(date.year + 1, 1, 1, 0)};
    case Precision::Month: {
      // December ends at 1 January of the next year: 2001-12 gives 2002-01.
      const int nextYear = date.month == 12 ? date.year + 1 : date.year;
      const int nextMonth = date.month == 12 ? 1 : date.month + 1;
      return {julianDay(date.year, date.month, 1, 0), julianDay(nextYear, nextMonth, 1, 0)};
    }
    case Precision::Day:
      break;
  }
  const double first = julianDay(date.year, date.month, date.day, 0);
  return {first, first + 1};
}

std::optional<Event> parseEventArgument(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  auto date = parseEventDate(text.substr(0, colon));
  auto kind = kindOfId(text.substr(colon + 1));
  if (!date || !kind) return std::nullopt;
  return Event{*date, *kind, ""};
}

// The end is exclusive, so a span ending exactly at the birth moment counts as before it.
bool beforeBirth(const EventDate& date, double birthJd) { return spanOf(date).end <= birthJd; }

bool inFuture(const EventDate& date, double todayJd) { return spanOf(date).first > todayJd; }

}  // namespace zodrin::events
