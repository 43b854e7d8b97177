// Chart files of other astrology programs, read into the records an AAF file gives, so that
// they enter the archive by the one road the exchange format takes: ZET's chart tables
// (.zbs, one record a line, life events on the lines under a person), Zeus's chart files
// (.zdb), Astro-Databank's XML export, Astrolog's chart files (@AI chart info, @AL chart
// list) and Solar Fire's binary chart files (.SFcht). Each reader works on the file's text
// or bytes and touches no file.
//
// The zone signs differ between the formats: ZET, Zeus and Astro-Databank count local minus
// Universal time (east positive), Astrolog and Solar Fire west positive; every reader turns
// them into the AAF record's seconds east of Greenwich. Dates come out as an AAF record
// holds them (Julian before 15 October 1582, Gregorian from it on), whatever calendar the
// file wrote them in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/exchange/aaf.h"
#include "store/exchange/encoding.h"

namespace zodrin::exchange {

enum class Format { Aaf, Json, Zet, Zeus, AstroDatabank, Astrolog, SolarFire };

// "aaf", "json", "zet" (also "zbs"), "zeus" ("zdb"), "adb" ("xml", "astrodatabank"),
// "astrolog" ("as"), "sfcht" ("solarfire"); case-blind.
std::optional<Format> formatNamed(std::string_view name);
// The format's name as a report says it: "AAF", "ZET", "Zeus", "Astro-Databank XML", ...
std::string_view formatName(Format format);
// The format of a file by its first bytes, else by the extension of its name; AAF when
// neither tells.
Format detectFormat(std::string_view bytes, std::string_view fileName);

// A life event of a person, as a foreign file gives it.
struct ForeignEvent {
  int line = 0;
  std::string date;  // YYYY-MM-DD (Gregorian)
  std::string kind;  // a side file's event kind, or "" when the words name none
  std::string text;  // the file's own words
};

// One person (or a record that is no person: its AAF type says which).
struct ForeignRecord {
  AafRecord record;          // what the chart is computed from
  bool julianEntry = false;  // the file gave the local date in the Julian calendar
  Date enteredDate;          // that date as written, when julianEntry
  std::vector<ForeignEvent> events;
  std::vector<Problem> notes;                             // notices for the report (Russian)
  std::vector<std::pair<std::string, std::string>> kept;  // for the side file: "rating", ...
};

struct ForeignFile {
  Format format = Format::Aaf;
  std::vector<ForeignRecord> records;
  std::vector<Problem> problems;  // lines that are no record, events with no person above
};

// Text formats read from UTF-8 text (encoding.h turns the file's bytes into it).
ForeignFile parseZet(std::string_view utf8);
ForeignFile parseZeus(std::string_view utf8);
ForeignFile parseAstrolog(std::string_view utf8);
// The XML export is UTF-8 by its own declaration; a document type or entity declaration is
// refused (a file from the web is not trusted).
ForeignFile parseAstroDatabank(std::string_view bytes);
// The binary file: its texts in the code page given (Windows-1252 by default, CP1251 for a
// Russian Windows).
ForeignFile parseSolarFire(std::string_view bytes, Encoding textEncoding);

// The life-event kind that an event's words name (Russian or English), or "".
std::string eventKindOf(std::string_view words);

}  // namespace zodrin::exchange
