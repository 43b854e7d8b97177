// The astrological exchange format (AAF): text records of chunks, each chunk a line that
// begins with '#', its tag and a colon (#A93:, #B93:, #ZNAM:, #COM:, #SRC:, ...), its fields
// separated by commas; a line that does not begin with '#' continues the chunk before it.
// A record begins with its #A93 chunk; '*' stands for an unknown field; #: lines are
// comments of the file. Parsing and writing work on UTF-8 text (encoding.h turns the file's
// bytes into it) and touch no file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/exchange/julian_day.h"

namespace zodrin::exchange {

// A fault of the input, at its line (1 is the file's first line).
struct Problem {
  int line = 0;
  std::string text;
  friend bool operator==(const Problem&, const Problem&) = default;
};

// The summer-time field of #B93: hours of summer time (0, 1 or 2), local mean time (the
// zone field then holds the place's own offset, or '*' to take it from the longitude), or
// unknown ('*').
struct SummerTime {
  enum class Kind { Unknown, Hours, MeanTime };
  Kind kind = Kind::Unknown;
  int hours = 0;
  friend bool operator==(const SummerTime&, const SummerTime&) = default;
};

// A chunk kept as it was written, for the tags this program does not read.
struct Chunk {
  int line = 0;
  std::string tag;   // without '#' and ':'
  std::string text;  // continuation lines joined by '\n'
  friend bool operator==(const Chunk&, const Chunk&) = default;
};

// One record. An unknown ('*') or empty field is an empty text or an empty optional.
struct AafRecord {
  int line = 0;  // of the #A93 chunk
  // #A93: the entry as a person would write it.
  std::string name, firstName;
  std::string type;          // m, f (w is written as f), e event, l country, o organisation, ...
  std::optional<Date> date;  // the local date, in recordCalendar(record)
  // The calendar the date was marked with ("16.7.1872G", "3.3.1799J"; g and j alike);
  // without a mark a date before 15 October 1582 is Julian, a later one Gregorian.
  std::optional<Calendar> calendarMark;
  std::optional<DateTime> time;  // the local clock time (its date part unused)
  std::string place, country;
  // #B93: what the chart is computed from.
  int b93Line = 0;                         // 0 when the record has no #B93
  std::optional<double> julianDay;         // Universal time
  std::optional<int> latitude, longitude;  // arc seconds, north and east positive
  std::optional<int> zone;                 // seconds east of Greenwich
  SummerTime summer;
  std::string zoneName;  // #ZNAM
  std::string comment;   // #COM (several are joined by '\n')
  std::string source;    // #SRC as written
  std::vector<Chunk> other;
  // Faults that make the record unusable; a record with none is complete as far as the
  // format goes.
  std::vector<Problem> problems;
};

// The most problems of the file outside any record that are listed; the rest are counted.
inline constexpr size_t kListedProblems = 1000;

struct AafFile {
  std::vector<AafRecord> records;
  std::vector<Problem> problems;  // of the file, outside any record: the first kListedProblems
  int unlistedProblems = 0;       // those beyond them
};

AafFile parseAaf(std::string_view utf8);
// The records as AAF text with CR LF line ends: #A93, #B93 when the record has coordinates or
// a Julian day, then #ZNAM, #COM, #SRC and the other chunks when they are not empty.
std::string formatAaf(const std::vector<AafRecord>& records);

// Fields of their own, for the parser and for tests. Each gives nothing for text it cannot
// read; a '*' is read by the callers.
std::optional<Date> parseDate(std::string_view text);           // d.m.yyyy
std::optional<DateTime> parseClockTime(std::string_view text);  // h:mm or h:mm:ss
std::optional<int> parseCoordinate(std::string_view text, char positive, char negative,
                                   int maxDegrees);                // 49n05, 8e11, 49n05:30, 8w11
std::optional<int> parseZone(std::string_view text);               // 1he, 1he00, 0e21:48, 5hw
std::optional<SummerTime> parseSummerTime(std::string_view text);  // 0, 1, 2, m, l
std::optional<double> parseJulianDay(std::string_view text);
std::string formatCoordinate(int arcSeconds, char positive, char negative);
std::string formatZone(int secondsEast);
std::string formatJulianDay(double julianDay);

// The calendar of the record's date: its mark, else writtenCalendar of the date.
Calendar recordCalendar(const AafRecord& record);

// What the record's local entry and #B93 give.
// The offset of local time from Universal time in seconds (east positive): zone and summer
// time, or for local mean time the zone field or else the longitude; with summer time unknown
// ('*') the zone field as it stands (the file's own offset of the clock); nothing when the
// zone is unknown.
std::optional<int> offsetSeconds(const AafRecord& record);
// The local entry as a moment (julian_day.h), when date and time are known.
std::optional<int64_t> localMoment(const AafRecord& record);
// Universal time from the Julian day, and from the local entry and the offset.
std::optional<int64_t> utFromJulianDay(const AafRecord& record);
std::optional<int64_t> utFromLocalEntry(const AafRecord& record);

}  // namespace zodrin::exchange
