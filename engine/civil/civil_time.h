// Civil time of a birth: the local clock time on a birth certificate, in a zone with its
// history, turned into Universal Time (and back), and Julian-calendar dates into the
// Gregorian ones the chart counts in.
//
// Pure functions of their arguments over the system's tzdata (read-only data). Before a
// zone's first standard time tzdata gives the mean time of the zone's own city ("LMT", or
// named after the city: Moscow's "MMT", Kyiv's "KMT", Perm's "PMT" for Yekaterinburg); every
// town then kept its own, so a birth in those periods is read in the mean time of the
// birthplace (its longitude / 15 hours, with any summer time kept on it) when the longitude
// is known. A local time the clocks skipped or
// showed twice is never resolved silently: the conversion says so and gives both readings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zodrin::civil {

struct DateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// "YYYY-MM-DDTHH:MM:SS" (the side file and zodrin-chart's JSON).
std::string isoDateTime(const DateTime& t);
// "YYYY-MM-DD" and "HH:MM:SS".
std::string isoDate(const DateTime& t);
std::string isoTime(const DateTime& t);
// "YYYY-MM-DD HH:MM[:SS]" or with a "T": the fields as written, not checked for range.
std::optional<DateTime> parseDateTime(std::string_view text);

enum class Calendar { Gregorian, Julian };
std::string_view calendarName(Calendar c);  // "gregorian", "julian"
std::optional<Calendar> calendarFromName(std::string_view name);

// Whether the fields make a date of the calendar (years 1..9999) and a time 00:00:00 up to
// 23:59:59.
bool validDate(const DateTime& t, Calendar calendar = Calendar::Gregorian);
bool validTime(const DateTime& t);
// The same day and clock time in the Gregorian calendar (a valid Julian date expected).
DateTime julianToGregorian(const DateTime& julian);

// Seconds since 1970-01-01 00:00:00 of a Gregorian date and time, and back.
long long secondsOf(const DateTime& t);
DateTime dateTimeOf(long long seconds);

// One way of reading a local clock time.
struct Reading {
  DateTime ut;
  int offsetSeconds = 0;  // local minus UT
  std::string abbrev;     // the zone's abbreviation ("MSK", "EDT"; "LMT", "MMT" for a mean time)
  bool summerTime = false;
  bool meanTime = false;      // the birthplace's own mean time (longitude / 15 h)
  int zoneOffsetSeconds = 0;  // the zone's own offset then (its city's mean time, when meanTime)
};

enum class LocalKind {
  Unique,   // one reading
  Missing,  // the clocks skipped it: readings with the offset before and after the change
  Doubled,  // the clocks showed it twice: the earlier and the later moment
};

enum class CivilError { None, BadDate, BadTime, UnknownZone, BadLongitude, BadOffset };

struct LocalEntry {
  DateTime local;  // as the certificate gives it
  Calendar calendar = Calendar::Gregorian;
  std::string zone;                   // IANA name; may stay empty with a manual offset
  std::optional<double> longitude;    // degrees, east positive: the place's own mean time
  std::optional<int> offsetOverride;  // seconds east of UT, when known to be another time
};

struct Conversion {
  CivilError error = CivilError::None;
  LocalKind kind = LocalKind::Unique;
  DateTime gregorian;             // the local date and time in the Gregorian calendar
  std::vector<Reading> readings;  // 1 when Unique, 2 otherwise (in the order above)
  std::string tzdata;             // version of the zone data used ("" with a manual offset)
  explicit operator bool() const { return error == CivilError::None; }
};

// Local time → UT. Errors: BadDate, BadTime, UnknownZone (a zone is needed unless an
// override is given), BadLongitude (outside −180..180), BadOffset (beyond ±18 h).
Conversion toUniversal(const LocalEntry& entry);

// UT → the local clock of a zone (with the birthplace's mean time before the first standard
// time when the longitude is given, as toUniversal does): one reading, whose `ut` is the given
// moment; `local` gets the clock time. False for an unknown zone.
bool toLocal(const DateTime& ut, std::string_view zone, std::optional<double> longitude,
             Reading& reading, DateTime& local);

// Whether the system's tzdata knows the zone (links such as Europe/Kiev included).
bool knownZone(std::string_view zone);
// The version of the system's tzdata ("2025b"), or "unknown".
std::string tzdataVersion();

// "+03:00", "-04:56:02" (seconds only when there are any).
std::string formatOffset(int offsetSeconds);
// "+3", "+3:30", "-4:56:02" as typed by hand; nothing when it is not an offset.
std::optional<int> parseOffset(std::string_view text);

}  // namespace zodrin::civil
