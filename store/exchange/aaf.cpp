/*
 * Reads and writes AAF, a text format for exchanging birth data, and derives local and Universal
 * time from its records. parseAaf splits the text into chunks; each #A93 opens a record and the
 * chunks after it belong to that record, so their order matters. The field parsers answer with an
 * empty optional for text they cannot read, and the chunk readers turn that into a numbered
 * problem while keeping the other fields. formatAaf writes records in forms these parsers accept.
 * Coordinates are held in arc seconds and zones in seconds, with north and east positive.
 */
#include "store/exchange/aaf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/text/utf8.h"

namespace zodrin::exchange {
namespace {

constexpr std::string_view kWhite = " \t\f\v\r\n";
constexpr std::string_view kLineEnd = "\r\n";
// Years a person record can hold (16 bits).
constexpr int kMinYear = -32768, kMaxYear = 32767;
// The largest offset of a clock from Universal time that this reads (the world's zones
// reach 14 hours; a mean time at the date line 12).
constexpr int kMaxZoneSeconds = 15 * 3600;

// The result is a view into the argument, so the argument's text must outlive it.
std::string_view trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kWhite);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kWhite) - first + 1);
}

bool isUnknown(std::string_view field) { return field.empty() || field == "*"; }

// Gives one field more than there are commas: empty text is one empty field, and "a,,b" is three.
// The fields are views into the text.
std::vector<std::string_view> splitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    fields.push_back(trim(text.substr(start, comma - start)));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// Reads an unsigned decimal number of 1..maxDigits digits at text[i]; i moves past it.
std::optional<int> readNumber(std::string_view text, size_t& i, size_t maxDigits) {
  const size_t start = i;
  int value = 0;
  // The digit limit also keeps the value from overflowing. A digit beyond it stays unread, and the
  // caller's next check then refuses the text.
  while (i < text.size() && i - start < maxDigits && text[i] >= '0' && text[i] <= '9')
    value = value * 10 + (text[i++] - '0');
  if (i == start) return std::nullopt;
  return value;
}

// Moves past c only when it is there, so it serves for both required and optional marks.
bool take(std::string_view text, size_t& i, char c) {
  if (i < text.size() && text[i] == c) {
    ++i;
    return true;
  }
  return false;
}

// Changes ASCII letters only, which leaves the bytes of UTF-8 characters intact.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string quoted(std::string_view field) { return "'" + quotedExcerpt(field) + "'"; }

// The lines of the text with their numbers; CR LF, LF and CR each end a line.
struct Line {
  int number;
  std::string_view text;
};
std::vector<Line> splitLines(std::string_view text) {
  std::vector<Line> lines;
  size_t start = 0;
  int number = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back({number++, text.substr(start, i - start)});
    // CR LF is one line end; counting it twice would put the reported line numbers out.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line without a line end still counts, while a line end at the very end opens no empty
  // line.
  if (start < text.size()) lines.push_back({number, text.substr(start)});
  return lines;
}

// The chunks of the text: a line beginning with '#' opens one, the lines after it that do
// not begin with '#' continue it.
std::vector<Chunk> splitChunks(std::string_view text, AafFile& file) {
  // Beyond the limit problems are only counted, so a badly broken file cannot grow the list
  // without bound.
  const auto problem = [&](int line, std::string message) {
    if (file.problems.size() < kListedProblems)
      file.problems.push_back({line, std::move(message)});
    else
      ++file.unlistedProblems;
  };
  std::vector<Chunk> chunks;
  bool inChunk = false;
  for (const Line& line : splitLines(text)) {
    const std::string_view body = line.text;
    if (body.starts_with('#')) {
      const size_t colon = body.find(':');
      if (colon == std::string_view::npos) {
        problem(line.number, quoted(trim(body)) + " is no chunk: '#', a tag and ':' expected");
        // Closes the chunk before it, so the lines that follow are reported instead of being added
        // to the wrong chunk.
        inChunk = false;
        continue;
      }
      // In "#A93:x" the colon is at 4, so the tag is the 3 characters from 1. The tag is trimmed,
      // the text is kept as written.
      chunks.push_back({line.number, std::string(trim(body.substr(1, colon - 1))),
                        std::string(body.substr(colon + 1))});
      inChunk = true;
    } else if (!trim(body).empty()) {
      if (!inChunk) {
        problem(line.number, "text outside any chunk: " + quoted(trim(body)));
        continue;
      }
      // Continuation lines are joined by a plain LF whatever ended them in the file; blank lines
      // have already been passed over.
      chunks.back().text += '\n';
      // The blank a writer puts before a continuation that begins with '#' is not text.
      chunks.back().text += body.starts_with(" #") ? body.substr(1) : body;
    }
  }
  return chunks;
}

// Fills a new record from the seven fields. A field that cannot be read is reported and stays
// unset while the rest are still taken; a wrong number of fields leaves them all unset, since
// their places can no longer be relied on.
void readA93(AafRecord& r, const Chunk& chunk) {
  std::string joined = chunk.text;
  for (char& c : joined)
    if (c == '\n') c = ' ';
  // The fields point into joined, which therefore has to stay unchanged from here on.
  const std::vector<std::string_view> f = splitFields(joined);
  auto problem = [&](std::string text) { r.problems.push_back({chunk.line, std::move(text)}); };
  if (f.size() != 7) {
    problem("#A93 has " + std::to_string(f.size()) +
            " fields; 7 expected (name, first name, sex, date, time, place, country)");
    return;
  }
  auto text = [](std::string_view field) {
    return isUnknown(field) ? std::string() : std::string(field);
  };
  r.name = text(f[0]);
  r.firstName = text(f[1]);
  if (!isUnknown(f[2])) {
    // Only the first letter is lowered. "W" becomes "w" and then "f", so both letters for a woman
    // end up the same.
    r.type = std::string(1, lower(f[2][0])) + std::string(f[2].substr(1));
    if (r.type == "w") r.type = "f";
  }
  if (!isUnknown(f[3])) {
    std::string_view written = f[3];
    // Other programs mark the calendar after the year: G or g Gregorian, J or j Julian.
    if (const char mark = lower(written.back()); mark == 'g' || mark == 'j') {
      // The mark is kept even when the date before it turns out to be unreadable.
      r.calendarMark = mark == 'j' ? Calendar::Julian : Calendar::Gregorian;
      written.remove_suffix(1);
    }
    // parseDate checks only the form. Whether the day exists depends on the calendar: 29.2.1900 is
    // a day in the Julian calendar but not in the Gregorian, so a mark decides first and
    // writtenCalendar only without one.
    const std::optional<Date> date = parseDate(written);
    if (!date)
      problem("date " + quoted(f[3]) + " is not day.month.year");
    else if (!isValidDate(*date, r.calendarMark.value_or(writtenCalendar(*date))) ||
             date->year < kMinYear || date->year > kMaxYear)
      problem("date " + quoted(f[3]) + " is no day of the calendar");
    else
      r.date = date;
  }
  if (!isUnknown(f[4])) {
    r.time = parseClockTime(f[4]);
    if (!r.time) problem("time " + quoted(f[4]) + " is not hours:minutes[:seconds] of a day");
  }
  r.place = text(f[5]);
  r.country = text(f[6]);
}

void readB93(AafRecord& r, const Chunk& chunk) {
  auto problem = [&](std::string text) { r.problems.push_back({chunk.line, std::move(text)}); };
  // The first #B93 wins; a second is reported and changes nothing.
  if (r.b93Line != 0) {
    problem("a second #B93 in the record of line " + std::to_string(r.line));
    return;
  }
  // Set before the fields are counted, so a malformed #B93 also counts as the record's first.
  r.b93Line = chunk.line;
  std::string joined = chunk.text;
  for (char& c : joined)
    if (c == '\n') c = ' ';
  const std::vector<std::string_view> f = splitFields(joined);
  if (f.size() != 5) {
    problem("#B93 has " + std::to_string(f.size()) +
            " fields; 5 expected (Julian day, latitude, longitude, zone, summer time)");
    return;
  }
  if (!isUnknown(f[0])) {
    r.julianDay = parseJulianDay(f[0]);
    if (!r.julianDay) problem("Julian day " + quoted(f[0]) + " is no number of days in range");
  }
  if (!isUnknown(f[1])) {
    r.latitude = parseCoordinate(f[1], 'n', 's', 90);
    if (!r.latitude) problem("latitude " + quoted(f[1]) + " is not like 49n05 (at most 90)");
  }
  if (!isUnknown(f[2])) {
    r.longitude = parseCoordinate(f[2], 'e', 'w', 180);
    if (!r.longitude) problem("longitude " + quoted(f[2]) + " is not like 8e11 (at most 180)");
  }
  if (!isUnknown(f[3])) {
    r.zone = parseZone(f[3]);
    if (!r.zone) problem("zone " + quoted(f[3]) + " is not like 1he00, 5hw or 0e21:48");
  }
  // Needs no check for an unknown field, because parseSummerTime accepts an empty field or '*' as
  // an answer.
  const std::optional<SummerTime> summer = parseSummerTime(f[4]);
  if (summer)
    r.summer = *summer;
  else
    problem("summer time " + quoted(f[4]) + " is not 0, 1, 2, m (mean time) or *");
}

// Joins the texts of repeated chunks, one below the other; an empty text adds no line.
void appendText(std::string& to, std::string_view text) {
  if (text.empty()) return;
  if (!to.empty()) to += '\n';
  to += text;
}

// A comment's lines without their trailing blanks (the first one, which follows the tag,
// without its leading ones too), with the empty lines at either end dropped.
std::string commentText(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0;;) {
    const size_t nl = text.find('\n', start);
    // On the last line nl is npos, and substr cuts the excessive length to what is left.
    std::string_view line = text.substr(start, nl - start);
    while (!line.empty() && kWhite.find(line.back()) != std::string_view::npos)
      line.remove_suffix(1);
    lines.push_back(lines.empty() ? trim(line) : line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  size_t first = 0, last = lines.size();
  while (first < last && lines[first].empty()) ++first;
  while (last > first && lines[last - 1].empty()) --last;
  std::string out;
  for (size_t k = first; k < last; ++k) {
    if (k > first) out += '\n';
    out += lines[k];
  }
  return out;
}

std::string twoDigits(int v) {
  char s[8];
  std::snprintf(s, sizeof s, "%02d", v);
  return s;
}

// A field as written: '*' for an unknown one; a comma, which would split it, becomes ';'.
std::string field(std::string_view text) {
  if (trim(text).empty()) return "*";
  std::string out(trim(text));
  for (char& c : out) {
    // The comma is not restored on reading: "Paris, France" comes back as "Paris; France".
    if (c == ',') c = ';';
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

}  // namespace

// Checks the form only: 31.2.1900 passes here, and the caller must test it against a calendar and
// the range of years.
std::optional<Date> parseDate(std::string_view text) {
  size_t i = 0;
  Date d;
  const std::optional<int> day = readNumber(text, i, 2);
  if (!day || !take(text, i, '.')) return std::nullopt;
  const std::optional<int> month = readNumber(text, i, 2);
  if (!month || !take(text, i, '.')) return std::nullopt;
  const bool negative = take(text, i, '-');
  const std::optional<int> year = readNumber(text, i, 5);
  // Text left over after the year makes the whole date unreadable.
  if (!year || i != text.size()) return std::nullopt;
  d.day = *day;
  d.month = *month;
  d.year = negative ? -*year : *year;
  return d;
}

// Reads "7:05" as 7:05:00 and refuses 24:00. The date part is not set here; localMoment fills it
// in.
std::optional<DateTime> parseClockTime(std::string_view text) {
  size_t i = 0;
  DateTime t;
  const std::optional<int> hour = readNumber(text, i, 2);
  if (!hour || !take(text, i, ':')) return std::nullopt;
  const std::optional<int> minute = readNumber(text, i, 2);
  if (!minute) return std::nullopt;
  // Starts at 0 for a time without seconds and becomes empty only when a second ':' has no digits
  // after it, so "7:05:" is refused.
  std::optional<int> second = 0;
  if (take(text, i, ':')) second = readNumber(text, i, 2);
  if (!second || i != text.size()) return std::nullopt;
  if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  t.hour = *hour;
  t.minute = *minute;
  t.second = *second;
  return t;
}

// Degrees, a hemisphere letter, then optional minutes and seconds, as signed arc seconds: "49n05"
// is 49 * 3600 + 5 * 60 = 176700, and "8w11" is -29460.
std::optional<int> parseCoordinate(std::string_view text, char positive, char negative,
                                   int maxDegrees) {
  size_t i = 0;
  const std::optional<int> degrees = readNumber(text, i, 3);
  if (!degrees || i >= text.size()) return std::nullopt;
  const char hemisphere = lower(text[i++]);
  if (hemisphere != positive && hemisphere != negative) return std::nullopt;
  std::optional<int> minutes = 0, seconds = 0;
  if (i < text.size()) minutes = readNumber(text, i, 2);
  if (minutes && take(text, i, ':')) seconds = readNumber(text, i, 2);
  if (!minutes || !seconds || i != text.size() || *minutes > 59 || *seconds > 59)
    return std::nullopt;
  const int total = *degrees * 3600 + *minutes * 60 + *seconds;
  // Compared after minutes and seconds are added, so 90n00 passes and 90n01 does not.
  if (total > maxDegrees * 3600) return std::nullopt;
  return hemisphere == positive ? total : -total;
}

// Gives seconds east of Greenwich: "1he00" is 3600, "5hw" is -18000 and "0e21:48" is 1308.
std::optional<int> parseZone(std::string_view text) {
  size_t i = 0;
  const std::optional<int> hours = readNumber(text, i, 2);
  if (!hours) return std::nullopt;
  // The 'h' is optional; the || stops after the first match, so at most one is taken.
  take(text, i, 'h') || take(text, i, 'H');
  if (i == text.size() && *hours == 0) return 0;  // Greenwich: no side to name
  if (i >= text.size()) return std::nullopt;
  const char side = lower(text[i++]);
  if (side != 'e' && side != 'w') return std::nullopt;
  std::optional<int> minutes = 0, seconds = 0;
  if (i < text.size()) minutes = readNumber(text, i, 2);
  if (minutes && take(text, i, ':')) seconds = readNumber(text, i, 2);
  if (!minutes || !seconds || i != text.size() || *minutes > 59 || *seconds > 59)
    return std::nullopt;
  const int total = *hours * 3600 + *minutes * 60 + *seconds;
  // The limit itself is allowed: 15he00 passes, 15he01 does not.
  if (total > kMaxZoneSeconds) return std::nullopt;
  return side == 'e' ? total : -total;
}

// An unknown field gives a default SummerTime, so an empty optional means only text that cannot be
// read. Hours may carry an 'h', as in "1h"; 'm' and 'l' both stand for mean time.
std::optional<SummerTime> parseSummerTime(std::string_view text) {
  if (isUnknown(text)) return SummerTime{};
  const char c = lower(text[0]);
  if ((c == 'm' || c == 'l') && text.size() == 1) return SummerTime{SummerTime::Kind::MeanTime, 0};
  if (c >= '0' && c <= '2' && (text.size() == 1 || (text.size() == 2 && lower(text[1]) == 'h')))
    return SummerTime{SummerTime::Kind::Hours, c - '0'};
  return std::nullopt;
}

std::optional<double> parseJulianDay(std::string_view text) {
  double jd = 0;
  // from_chars ignores the locale, so the decimal mark is a point everywhere. It also accepts
  // "inf" and "nan", hence the isfinite test, and it may stop early, hence the comparison with the
  // end.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jd);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(jd))
    return std::nullopt;
  // Only days whose Gregorian year a person record can hold.
  if (jd < static_cast<double>(dayNumber({kMinYear, 1, 1}, Calendar::Gregorian)) ||
      jd > static_cast<double>(dayNumber({kMaxYear, 12, 31}, Calendar::Gregorian)))
    return std::nullopt;
  return jd;
}

// Never fails as a whole: problems with the chunk structure go to the file, those inside #A93 and
// #B93 to their record.
AafFile parseAaf(std::string_view utf8) {
  AafFile file;
  std::vector<Chunk> chunks = splitChunks(utf8, file);
  for (Chunk& chunk : chunks) {
    if (chunk.tag.empty()) continue;  // "#:" is the file's own comment
    if (chunk.tag == "A93") {
      file.records.emplace_back();
      file.records.back().line = chunk.line;
      readA93(file.records.back(), chunk);
      continue;
    }
    // Without a record there is nothing to attach the chunk to. The same limit on listed problems
    // holds as in splitChunks.
    if (file.records.empty()) {
      if (file.problems.size() < kListedProblems)
        file.problems.push_back({chunk.line, "#" + chunk.tag + " before the first #A93 record"});
      else
        ++file.unlistedProblems;
      continue;
    }
    // Fetched anew for each chunk, because adding a record can move the earlier ones in memory.
    AafRecord& r = file.records.back();
    // A later #ZNAM replaces the earlier one, whereas #COM and #SRC texts add up. Chunks with
    // other tags are kept whole so that formatAaf can write them back.
    if (chunk.tag == "B93")
      readB93(r, chunk);
    else if (chunk.tag == "ZNAM")
      r.zoneName = isUnknown(trim(chunk.text)) ? std::string() : std::string(trim(chunk.text));
    else if (chunk.tag == "COM")
      appendText(r.comment, commentText(chunk.text));
    else if (chunk.tag == "SRC")
      appendText(r.source, commentText(chunk.text));
    else
      r.other.push_back(std::move(chunk));
  }
  // splitChunks listed its problems before this loop added any, so the two runs are merged by line
  // here.
  std::stable_sort(file.problems.begin(), file.problems.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return file;
}

// The reverse of parseCoordinate: -29460 with 'e' and 'w' gives "8w11". Seconds appear only when
// they are not 0, and 0 itself takes the positive letter.
std::string formatCoordinate(int arcSeconds, char positive, char negative) {
  const long long total = std::llabs(arcSeconds);
  std::string s = std::to_string(total / 3600) + (arcSeconds < 0 ? negative : positive) +
                  twoDigits(static_cast<int>(total / 60 % 60));
  if (total % 60 != 0) s += ":" + twoDigits(static_cast<int>(total % 60));
  return s;
}

// The reverse of parseZone: -18000 gives "5hw00" and 1308 gives "0he21:48".
std::string formatZone(int secondsEast) {
  const long long total = std::llabs(secondsEast);
  std::string s = std::to_string(total / 3600) + "h" + (secondsEast < 0 ? "w" : "e") +
                  twoDigits(static_cast<int>(total / 60 % 60));
  if (total % 60 != 0) s += ":" + twoDigits(static_cast<int>(total % 60));
  return s;
}

std::string formatJulianDay(double jd) {
  // Seven places before the point, as the format asks, and six after it: a tenth of a
  // second, so that a whole second reads back as itself.
  char s[48];
  // The width of 14 is 7 digits, the point and 6 decimals, filled with zeros: 2.5 becomes
  // "0000002.500000". A negative day is written without filling.
  std::snprintf(s, sizeof s, jd >= 0 ? "%014.6f" : "%.6f", jd);
  return s;
}

// Writes each record as its #A93 line followed by the chunks that have content, in a fixed order
// that need not be the order they were read in.
std::string formatAaf(const std::vector<AafRecord>& records) {
  std::string out;
  auto line = [&](std::string_view text) {
    out += text;
    out += kLineEnd;
  };
  for (const AafRecord& r : records) {
    std::string date = "*", time = "*";
    if (r.date) {
      date = std::to_string(r.date->day) + "." + std::to_string(r.date->month) + "." +
             std::to_string(r.date->year);
      // Written only when the record has a mark, so an unmarked date stays unmarked.
      if (r.calendarMark) date += *r.calendarMark == Calendar::Julian ? "J" : "G";
    }
    if (r.time) {
      time = std::to_string(r.time->hour) + ":" + twoDigits(r.time->minute);
      if (r.time->second != 0) time += ":" + twoDigits(r.time->second);
    }
    line("#A93:" + field(r.name) + "," + field(r.firstName) + "," + field(r.type) + "," + date +
         "," + time + "," + field(r.place) + "," + field(r.country));
    // With all five values unknown the #B93 line is left out, not written as a row of '*'.
    if (r.julianDay || r.latitude || r.longitude || r.zone ||
        r.summer.kind != SummerTime::Kind::Unknown) {
      const std::string summer = r.summer.kind == SummerTime::Kind::Hours
                                     ? std::to_string(r.summer.hours)
                                 : r.summer.kind == SummerTime::Kind::MeanTime ? "m"
                                                                               : "*";
      line("#B93:" + (r.julianDay ? formatJulianDay(*r.julianDay) : "*") + "," +
           (r.latitude ? formatCoordinate(*r.latitude, 'n', 's') : "*") + "," +
           (r.longitude ? formatCoordinate(*r.longitude, 'e', 'w') : "*") + "," +
           (r.zone ? formatZone(*r.zone) : "*") + "," + summer);
    }
    if (!r.zoneName.empty()) line("#ZNAM:" + field(r.zoneName));
    // Every line end of the text (LF, CR LF or a lone CR) is one of the file, and a line
    // that began with '#' would open a chunk of its own: it gets a blank before it.
    auto block = [&](std::string_view tag, std::string_view text) {
      std::string body;
      for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '\n' && text[k] != '\r') {
          body += text[k];
          continue;
        }
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
        body += kLineEnd;
        // splitChunks takes this blank off again. The first line needs none, as it follows the tag
        // and its colon.
        if (k + 1 < text.size() && text[k + 1] == '#') body += ' ';
      }
      line("#" + std::string(tag) + ":" + body);
    };
    if (!r.comment.empty()) block("COM", r.comment);
    if (!r.source.empty()) block("SRC", r.source);
    for (const Chunk& c : r.other) block(c.tag, c.text);
  }
  return out;
}

// Seconds to subtract from local time to get Universal time, or empty when the record does not
// settle it. Zone 1he00 with one hour of summer time gives 3600 + 3600 = 7200.
std::optional<int> offsetSeconds(const AafRecord& r) {
  switch (r.summer.kind) {
    case SummerTime::Kind::Hours:
      if (!r.zone) return std::nullopt;
      return *r.zone + r.summer.hours * 3600;
    case SummerTime::Kind::MeanTime:
      // A written zone goes before the longitude. Without one, 8e11 is 29460 arc seconds and gives
      // 1964 s, or 32 min 44 s.
      if (r.zone) return *r.zone;
      // One degree of longitude is four minutes of time: an arc second is 1/15 s.
      if (r.longitude) return static_cast<int>(std::lround(*r.longitude / 15.0));
      return std::nullopt;
    case SummerTime::Kind::Unknown:
      // With summer time unknown the zone is used alone, and no zone means no answer.
      return r.zone;
  }
  return std::nullopt;
}

// Follows the same choice as readA93, so a date is converted in the calendar it was checked in.
Calendar recordCalendar(const AafRecord& r) {
  if (r.calendarMark) return *r.calendarMark;
  return r.date ? writtenCalendar(*r.date) : Calendar::Gregorian;
}

std::optional<int64_t> localMoment(const AafRecord& r) {
  // The date is checked again because a record need not have come from parseAaf.
  if (!r.date || !r.time || !isValidDate(*r.date, recordCalendar(r))) return std::nullopt;
  DateTime t = *r.time;
  t.date = *r.date;
  return momentOf(t, recordCalendar(r));
}

// Uses the Julian day alone, so its answer can differ from that of utFromLocalEntry for the same
// record.
std::optional<int64_t> utFromJulianDay(const AafRecord& r) {
  if (!r.julianDay) return std::nullopt;
  return momentOfJulianDay(*r.julianDay);
}

std::optional<int64_t> utFromLocalEntry(const AafRecord& r) {
  const std::optional<int64_t> local = localMoment(r);
  const std::optional<int> offset = offsetSeconds(r);
  if (!local || !offset) return std::nullopt;
  // East is positive, so the offset is subtracted: 12:00 local at 7200 s is 10:00 Universal time.
  return *local - *offset;
}

}  // namespace zodrin::exchange
