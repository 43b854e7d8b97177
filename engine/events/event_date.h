// Dated life events: a date known to the day, the month or the year, its kind and a note.
// A date stands for its whole calendar span (UT): a day, a month or a year.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/events/kinds.h"

namespace zodrin::events {

enum class Precision { Year, Month, Day };

struct EventDate {
  int year = 0;
  int month = 0;  // 0 when only the year is known
  int day = 0;    // 0 when only the year or the month is known
  Precision precision() const {
    return month == 0 ? Precision::Year : day == 0 ? Precision::Month : Precision::Day;
  }
  bool operator==(const EventDate&) const = default;
};

// "YYYY", "YYYY-MM" or "YYYY-MM-DD" (a real calendar date, years 1..2999); anything else
// gives nothing.
std::optional<EventDate> parseEventDate(std::string_view text);
std::string formatEventDate(const EventDate& date);

// The date's span: its first moment and the first moment after it (Julian days, UT).
struct Span {
  double first = 0;
  double end = 0;
  double middle() const { return (first + end) / 2; }
};
Span spanOf(const EventDate& date);

struct Event {
  EventDate date;
  EventKind kind = EventKind::Marriage;
  std::string note;  // UTF-8
  bool operator==(const Event&) const = default;
};

// "YYYY[-MM[-DD]]:KIND" as the command line gives an event; nothing when either part is bad.
std::optional<Event> parseEventArgument(std::string_view text);

// Whether the date lies wholly before the birth day (its span ends before the birth moment)
// or begins after today; a year or month that holds the birth or today is neither.
bool beforeBirth(const EventDate& date, double birthJd);
bool inFuture(const EventDate& date, double todayJd);

}  // namespace zodrin::events
