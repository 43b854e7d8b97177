// Astro-Databank's XML export: adb_entry elements, each with public_data (name, sflname,
// gender@csex, roddenrating, bdata with sbdate@ccalendar/iyear/imonth/iday,
// sbtime@ctimetype/jd_ut/stmerid/time_unknown, place@slati/slong, country@sctr) and
// text_data/sourcenotes. The Julian day (UT) decides the moment; the local clock time beside
// it gives the offset; without the Julian day the standard meridian (h3e, h5w, h0e45, or
// m37e35 for local mean time) and the time type (s standard, d summer, l mean) give it.
// Read as a stream (the whole export is hundreds of megabytes); a document type or entity
// declaration is refused.
#include <expat.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "store/exchange/formats/detail.h"
#include "store/exchange/formats/formats.h"

namespace zodrin::exchange {
namespace {

std::string quoted(std::string_view s) { return "«" + std::string(s) + "»"; }

using Attributes = std::map<std::string, std::string, std::less<>>;

// What one adb_entry holds, as raw text and attributes. Nothing is interpreted until the end tag,
// so the order of the elements inside an entry does not matter.
struct Entry {
  int line = 0;
  std::string name, sflname, sex, rating, sbtime, place, country, sctr, notes, sbdateText;
  Attributes sbdate, sbtimeAttrs, placeAttrs;
};

// "55n45", "52n0445", "37e37", "122w1959": degrees, the hemisphere letter, minutes and
// seconds as two-digit groups.
std::optional<int> adbCoordinate(std::string_view text, char positive, char negative,
                                 int maxDegrees) {
  // Takes degrees before the hemisphere letter and minutes, with or without seconds, after it.
  // "52n0445" gives 52 * 3600 + 4 * 60 + 45 = 187485 seconds of arc; "122w1959" gives -440399.
  const size_t letter = text.find_first_of(std::string{positive, negative});
  if (letter == std::string_view::npos || letter == 0) return std::nullopt;
  const std::string_view deg = text.substr(0, letter), rest = text.substr(letter + 1);
  // Two digits are minutes, four are minutes and seconds. Any other length is refused, since the
  // split would be a guess.
  if (rest.size() != 2 && rest.size() != 4) return std::nullopt;
  auto digits = [](std::string_view s) -> std::optional<int> {
    int v = 0;
    if (s.empty()) return std::nullopt;
    for (char c : s) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + (c - '0');
    }
    return v;
  };
  const auto d = digits(deg), m = digits(rest.substr(0, 2));
  const auto s = rest.size() == 4 ? digits(rest.substr(2)) : std::optional<int>(0);
  if (!d || !m || !s || *m >= 60 || *s >= 60) return std::nullopt;
  int value = *d * 3600 + *m * 60 + *s;
  if (text[letter] == negative) value = -value;
  // Aleutian places are written beyond 180° west: wrap them.
  if (maxDegrees == 180 && std::abs(value) > 180 * 3600)
    value += value > 0 ? -360 * 3600 : 360 * 3600;
  // Latitudes are not wrapped, so "91n00" fails here. A longitude gets one turn at most: "187w30"
  // becomes 172.5° east, while "600e00" is still 240° and is refused.
  if (std::abs(value) > maxDegrees * 3600) return std::nullopt;
  return value;
}

// "h3e" (UTC+3), "h5w", "h0e45", "h3w30": seconds east; "m37e35" a meridian: its mean time.
std::optional<int> meridianOffset(std::string_view text, bool& meanTime) {
  if (text.size() < 3 || (text[0] != 'h' && text[0] != 'm')) return std::nullopt;
  // Set before the digits are read, so the caller's flag holds this value even when the rest
  // proves unreadable and no offset is returned.
  meanTime = text[0] == 'm';
  const size_t letter = text.find_first_of("ew", 1);
  if (letter == std::string_view::npos) return std::nullopt;
  const int sign = text[letter] == 'e' ? 1 : -1;
  const std::string_view whole = text.substr(1, letter - 1), part = text.substr(letter + 1);
  int w = 0, p = 0;
  for (char c : whole) {
    if (c < '0' || c > '9') return std::nullopt;
    w = w * 10 + (c - '0');
  }
  for (char c : part) {
    if (c < '0' || c > '9') return std::nullopt;
    p = p * 10 + (c - '0');
  }
  // Minutes may be missing and then count as 0, so "h3e" is 10800 and "h0e45" is 2700; the whole
  // part may not be. "h3w30" is -12600, the sign covering hours and minutes alike.
  if (whole.empty() || p >= 60) return std::nullopt;
  // The numbers are degrees and minutes of arc here, at 240 seconds of time to a degree: "m37e35"
  // gives 8880 + 140 = 9020, which is 2 h 30 min 20 s.
  if (meanTime) return static_cast<int>(std::lround(sign * (w + p / 60.0) * 240.0));  // 4 min/°
  if (w > 18) return std::nullopt;
  return sign * (w * 3600 + p * 60);
}

// Turns the parser's events into records. A start tag opens an Entry or files its attributes,
// characters gathers text, and an end tag files that text; the end of adb_entry converts the Entry
// and appends it to the file. Only one entry is held at a time, however large the export.
class Reader {
 public:
  explicit Reader(ForeignFile& file) : file_(file) {}

  void start(const char* name, const char** atts) {
    const std::string_view n(name);
    Attributes a;
    // Expat passes names and values in turn, with a null pointer after the last pair.
    for (int i = 0; atts[i]; i += 2) a.emplace(atts[i], atts[i + 1]);
    // Cleared at each start tag, so only text after the last tag reaches end; indentation between
    // elements never gets into a value.
    text_.clear();
    if (n == "adb_entry") {
      entry_.emplace();
      entry_->line = line_;
    }
    if (!entry_) return;
    // The element names tested below may occur again inside bdata_alt, where they would overwrite
    // the main birth data. Everything is passed over until its end tag.
    if (n == "bdata_alt") inAlt_ = true;
    if (inAlt_) return;
    if (n == "gender") entry_->sex = attr(a, "csex");
    if (n == "sbdate") entry_->sbdate = a;
    if (n == "sbtime") entry_->sbtimeAttrs = a;
    if (n == "place") entry_->placeAttrs = a;
    if (n == "country") entry_->sctr = attr(a, "sctr");
  }

  void end(const char* name) {
    const std::string_view n(name);
    if (!entry_) return;
    // A copy of its own, made before text_ is cleared.
    const std::string t(formats::trim(text_));
    text_.clear();
    if (n == "bdata_alt") {
      inAlt_ = false;
      return;
    }
    if (inAlt_) return;
    if (n == "name") entry_->name = t;
    if (n == "sflname") entry_->sflname = t;
    if (n == "roddenrating") entry_->rating = t;
    if (n == "sbdate") entry_->sbdateText = t;
    if (n == "sbtime") entry_->sbtime = t;
    if (n == "place") entry_->place = t;
    if (n == "country") entry_->country = t;
    if (n == "sourcenotes") entry_->notes = t;
    if (n == "adb_entry") {
      file_.records.push_back(convert(*entry_));
      // With no entry open, both start and end ignore elements until the next adb_entry.
      entry_.reset();
    }
  }

  // Expat may deliver one text in several calls, so the pieces are appended. They are not
  // null-terminated; len is the only bound.
  void characters(const char* s, int len) { text_.append(s, static_cast<size_t>(len)); }
  // Must come before start for the same tag, because start copies the line into a new entry.
  void setLine(int line) { line_ = line; }

 private:
  static std::string attr(const Attributes& a, std::string_view key) {
    const auto it = a.find(key);
    return it == a.end() ? std::string() : it->second;
  }

  // Builds the record from one complete entry. A value that cannot be read adds a problem and the
  // rest is still converted, so one record can carry several problems; notes are for what was read
  // but deserves a mention.
  ForeignRecord convert(const Entry& e) {
    ForeignRecord out;
    AafRecord& r = out.record;
    r.line = e.line;
    r.b93Line = e.line;
    auto problem = [&](std::string text) { r.problems.push_back({e.line, std::move(text)}); };
    auto note = [&](std::string text) { out.notes.push_back({e.line, std::move(text)}); };
    r.name = !e.sflname.empty() ? e.sflname : e.name;
    r.type = e.sex == "m" || e.sex == "M" ? "m" : e.sex == "f" || e.sex == "F" ? "f" : "";
    if (r.type.empty()) note("пол " + quoted(e.sex) + " не указан");
    // The date, in its calendar.
    const Calendar calendar =
        attr(e.sbdate, "ccalendar") == "j" ? Calendar::Julian : Calendar::Gregorian;
    // atoi gives 0 for a missing attribute, so an absent date reaches asWritten as zeros and is
    // judged there.
    const Date d{std::atoi(attr(e.sbdate, "iyear").c_str()),
                 std::atoi(attr(e.sbdate, "imonth").c_str()),
                 std::atoi(attr(e.sbdate, "iday").c_str())};
    if (const std::optional<Date> written = formats::asWritten(d, calendar)) {
      r.date = written;
      // The record keeps the date asWritten returned; the Julian date as entered is kept beside
      // it.
      if (calendar == Calendar::Julian) {
        out.julianEntry = true;
        out.enteredDate = d;
        note("дата по юлианскому календарю: " + e.sbdateText);
      }
    } else {
      problem("дата " + quoted(e.sbdateText) + " — нет такого дня");
    }
    // The mark adds a note and nothing more; the time itself is still read from sbtime.
    const std::string unknown = attr(e.sbtimeAttrs, "time_unknown");
    if (unknown == "yes" || unknown == "1") note("время рождения неизвестно: взят полдень");
    r.time = parseClockTime(e.sbtime);
    if (!r.time) problem("время " + quoted(e.sbtime) + " не прочитано");
    r.latitude = adbCoordinate(attr(e.placeAttrs, "slati"), 'n', 's', 90);
    r.longitude = adbCoordinate(attr(e.placeAttrs, "slong"), 'e', 'w', 180);
    if (!r.latitude) problem("широта " + quoted(attr(e.placeAttrs, "slati")) + " не прочитана");
    if (!r.longitude) problem("долгота " + quoted(attr(e.placeAttrs, "slong")) + " не прочитана");
    r.place = e.place;
    r.country = !e.sctr.empty() ? e.sctr : e.country;
    // The offset the meridian and the time type give.
    bool mean = false;
    const std::string type = attr(e.sbtimeAttrs, "ctimetype");
    std::optional<int> fromMeridian = meridianOffset(attr(e.sbtimeAttrs, "stmerid"), mean);
    // Daylight time is an hour ahead of the meridian's standard time: "h1e" with type "d" gives
    // 7200.
    if (fromMeridian && type == "d") *fromMeridian += 3600;
    if (type == "l") mean = true;
    if (const std::string jd = attr(e.sbtimeAttrs, "jd_ut"); !jd.empty()) {
      r.julianDay = parseJulianDay(jd);
      if (!r.julianDay) problem("jd_ut " + quoted(jd) + " — не юлианский день");
    }
    // Date and time must already be in r, because localMoment works from them.
    if (r.julianDay && r.date && r.time) {
      // Local clock time minus the Julian day's time of day, within half a day.
      const std::optional<int64_t> local = localMoment(r);
      if (local) {
        int64_t offset = *local - momentOfJulianDay(*r.julianDay);
        // Folds the difference into -43200 to 43199 seconds, so a date that is a day off does no
        // harm. Local 01:00 against 22:00 UT of the same date is -75600, which becomes 10800, or
        // UTC+3. The added day is there because % keeps a negative sign in C++.
        offset =
            ((offset % kSecondsPerDay) + kSecondsPerDay + kSecondsPerDay / 2) % kSecondsPerDay -
            kSecondsPerDay / 2;
        // The Julian day wins over the meridian. They may differ by up to 60 seconds without a
        // note.
        r.zone = static_cast<int>(offset);
        if (fromMeridian && std::abs(*fromMeridian - *r.zone) > 60)
          note("смещение по jd_ut (" + std::to_string(*r.zone / 60) + " мин) расходится с " +
               attr(e.sbtimeAttrs, "stmerid") + "/" + type + ": взят jd_ut");
      }
    } else if (fromMeridian) {
      // Reached when the Julian day, the date or the time is missing.
      r.zone = *fromMeridian;
    } else if (!r.julianDay) {
      // Not added when there is a Julian day but no date or time, since those already have a
      // problem of their own.
      problem("ни jd_ut, ни stmerid: момент не определить");
    }
    // The zone already contains any summer hour, whether it came from the Julian day or the
    // meridian, so the summer time adds 0 and the hour is not counted twice.
    r.summer =
        mean ? SummerTime{SummerTime::Kind::MeanTime, 0} : SummerTime{SummerTime::Kind::Hours, 0};
    if (!e.rating.empty()) out.kept.push_back({"rating", e.rating});
    if (!e.notes.empty()) out.kept.push_back({"sourceNotes", e.notes});
    return out;
  }

  ForeignFile& file_;
  // Holds a value only between the start and end tags of an adb_entry.
  std::optional<Entry> entry_;
  std::string text_;
  bool inAlt_ = false;
  int line_ = 0;
};

// What expat hands back to each callback. The refused flag tells a stop made here from a real XML
// error, since XML_Parse reports failure for both.
struct Parser {
  XML_Parser parser;
  Reader* reader;
  bool refused = false;
};

void XMLCALL onStart(void* data, const char* name, const char** atts) {
  auto* p = static_cast<Parser*>(data);
  p->reader->setLine(static_cast<int>(XML_GetCurrentLineNumber(p->parser)));
  p->reader->start(name, atts);
}
void XMLCALL onEnd(void* data, const char* name) { static_cast<Parser*>(data)->reader->end(name); }
void XMLCALL onText(void* data, const char* s, int len) {
  static_cast<Parser*>(data)->reader->characters(s, len);
}
void XMLCALL onDoctype(void* data, const char*, const char*, const char*, int) {
  auto* p = static_cast<Parser*>(data);
  p->refused = true;
  // XML_FALSE makes the stop final, so the parser cannot be resumed.
  XML_StopParser(p->parser, XML_FALSE);
}
// An entity can be declared only within a document type declaration, so onDoctype normally stops
// the parser first; this is a second bar.
void XMLCALL onEntity(void* data, const char*, int, const char*, int, const char*, const char*,
                      const char*, const char*) {
  auto* p = static_cast<Parser*>(data);
  p->refused = true;
  XML_StopParser(p->parser, XML_FALSE);
}

}  // namespace

ForeignFile parseAstroDatabank(std::string_view bytes) {
  ForeignFile file;
  file.format = Format::AstroDatabank;
  Reader reader(file);
  // The name given here overrides any encoding the document declares, so bytes must already be
  // UTF-8. Expat keeps the address of p, which therefore has to outlive the parser.
  Parser p{XML_ParserCreate("UTF-8"), &reader};
  XML_SetUserData(p.parser, &p);
  XML_SetElementHandler(p.parser, onStart, onEnd);
  XML_SetCharacterDataHandler(p.parser, onText);
  XML_SetStartDoctypeDeclHandler(p.parser, onDoctype);
  XML_SetEntityDeclHandler(p.parser, onEntity);
  // In pieces, so that a file of any size goes through without one huge call.
  constexpr size_t kPiece = 1 << 20;
  bool ok = true;
  // The <= lets empty input through once, with n = 0 and last set, so that expat reports a missing
  // root element and the file does not pass as empty.
  for (size_t at = 0; ok && at <= bytes.size(); at += kPiece) {
    const size_t n = std::min(kPiece, bytes.size() - at);
    const bool last = at + n >= bytes.size();
    // A piece may end in the middle of a tag or a character, as expat keeps the unfinished part
    // for the next call. At most 1 MiB is passed, so the cast to int cannot overflow.
    ok = XML_Parse(p.parser, bytes.data() + at, static_cast<int>(n), last) == XML_STATUS_OK;
    if (last) break;
  }
  // Tested before ok, which is false after a refusal as well. Records finished before the stop
  // stay in the file beside the problem.
  if (p.refused)
    file.problems.push_back({static_cast<int>(XML_GetCurrentLineNumber(p.parser)),
                             "объявление типа документа или сущности: такой XML не читается"});
  else if (!ok)
    file.problems.push_back(
        {static_cast<int>(XML_GetCurrentLineNumber(p.parser)),
         std::string("ошибка XML: ") + XML_ErrorString(XML_GetErrorCode(p.parser))});
  // Freed only now, because the messages above still ask the parser for its line and error code.
  XML_ParserFree(p.parser);
  return file;
}

}  // namespace zodrin::exchange
