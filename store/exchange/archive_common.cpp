/*
 * Turns person records and text between CP866, UTF-8 and moments in time, and packs side file data
 * into single comment lines that can be read back. The functions keep no state; results leave by
 * return value or through a reference parameter. On the way out, zodrinLinesOf and rectifiedLine
 * write tagged lines. On the way in, withoutZodrinLines takes its four kinds out of a comment and
 * hands what is left to withoutRectifiedLine for the fifth. Writers and readers share the same
 * heads and separators, so they must change together. A tagged line that does not parse stays in
 * the comment as plain text.
 */
#include "store/exchange/archive_common.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/text/cp866.h"
#include "platform/files/files.h"
#include "store/exchange/archive_exchange.h"
#include "store/exchange/encoding.h"
#include "engine/houses/houses.h"
#include "store/records/records.h"

namespace zodrin::exchange {
namespace {

// Latin letters that CP866 lacks, by their base letter: U+00C0..U+00FF, then U+0100..U+017F.
constexpr const char* kLatin1[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
    "D", "N", "O", "O", "O", "O", "O",  "x", "O", "U", "U", "U", "U", "Y", "Th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "/", "o", "u", "u", "u", "u", "y", "th", "y",
};
// Indexed by the code point less 0x100, so position matters: capitals and small letters do not
// simply alternate. The lone small letter at U+0138 shifts the pairs after it by one, putting L at
// the odd U+0139.
constexpr const char* kLatinExtendedA[128] = {
    "A", "a", "A",  "a",  "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",
    "D", "d", "E",  "e",  "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",
    "G", "g", "G",  "g",  "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",
    "l", "L", "l",  "N",  "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o",
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",
    "S", "s", "T",  "t",  "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",
    "U", "u", "U",  "u",  "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s",
};

// Typography that a DOS text line writes plainly.
const char* plainPunctuation(char32_t c) {
  switch (c) {
    case 0x2018:
    case 0x2019:
    case 0x201A:
      return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x00AB:
    case 0x00BB:
      return "\"";
    case 0x2013:
    case 0x2014:
      return "-";
    case 0x2026:
      return "...";
  }
  // Null sends recordText on to its last branch, the '?'.
  return nullptr;
}

}  // namespace

// The code page is tried first, so a letter CP866 has is kept as it is and only the others are
// spelled out. The result can have more characters than the input (ß gives two, an ellipsis
// three), so a caller with a width limit must cut afterwards.
std::string recordText(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = nextCharacter(utf8, i);
    const int code = unicodeToCp866(c);
    // Control characters are refused even if the code page has a place for them: a CR or LF let
    // through would split a field and shift the record's lines.
    if (c >= 0x20 && code >= 0) {
      out += static_cast<char>(code);
    } else if (c >= 0xC0 && c <= 0xFF) {
      out += kLatin1[c - 0xC0];
    } else if (c >= 0x100 && c <= 0x17F) {
      out += kLatinExtendedA[c - 0x100];
    } else if (const char* p = plainPunctuation(c)) {
      out += p;
    } else {
      out += c == '\t' ? ' ' : '?';
    }
  }
  return out;
}

namespace detail {

// Sets `problem` only when the folder cannot be opened, so an empty result with `problem`
// unchanged means that no file qualified.
std::vector<std::string> personFiles(const std::filesystem::path& archives, std::string& problem) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(archives, ec);
  if (ec) {
    problem = archives.string() + ": " + ec.message();
    return names;
  }
  for (const auto& entry : it) {
    const std::string file = entry.path().filename().string();
    // The checks on the name come before the file is opened, so other files in the folder are not
    // read in whole.
    if (file.size() > 4 || !isSafePersonFileName(file) || !entry.is_regular_file(ec)) continue;
    std::string bytes;
    if (files::readFile(entry.path().string(), bytes) != DosCode::Ok ||
        !looksLikePersonRecord(bytes))
      continue;
    names.push_back(file);
  }
  // A directory is listed in no particular order; sorting makes the order the same from run to
  // run.
  std::sort(names.begin(), names.end());
  return names;
}

std::string recordBytes(const PersonRecord& person) {
  // The saved form's first 13 lines are the entered form.
  const std::string full = formatPersonRecord(person, {});
  size_t end = 0;
  // Each pass moves `end` just past the next CR LF, so after 13 passes it is the length of 13
  // whole lines, the last line end included. This relies on formatPersonRecord writing at least 13
  // lines ended by CR LF.
  for (int line = 0; line < 13; ++line) end = full.find("\r\n", end) + 2;
  return full.substr(0, end);
}

std::string recordBytes(const PersonRecord& person, const std::array<double, 13>& grades) {
  return formatPersonRecord(person, grades);
}

std::optional<std::array<double, 13>> recordGrades(std::string_view bytes) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    // CR LF, a lone CR and a lone LF each count as one line end. An empty line still gives an
    // entry, which keeps the line numbers right, and a final line end adds none.
    start = end;
    if (start < bytes.size() && bytes[start] == '\r') ++start;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
  }
  if (lines.size() < 25) return std::nullopt;
  std::array<double, 13> grades{};
  for (int b = 1; b <= 12; ++b) {
    // Grade 1 is lines[13], the 14th line, and grade 12 is lines[24], the 25th. The copy is needed
    // because strtod reads up to a terminating zero, which a view does not have.
    const std::string text(lines[12 + b]);
    char* end = nullptr;
    grades[b] = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return std::nullopt;
  }
  return grades;
}

std::string utf8OfCp866(std::string_view cp866) {
  std::string out;
  // Without the cast, a byte above 0x7F would be negative where char is signed.
  for (char c : cp866) appendUtf8(out, cp866ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

int64_t chartMoment(const PersonRecord& p) {
  // MERAN's own day count, so that the exported moment is the one its chart is of.
  const double dayCount =
      DayT(p.birthDay, p.birthMonth, p.birthYear, p.birthHour, p.birthMinute, p.birthSecond) *
      36525.0;
  const int64_t meran = momentOfJulianDay(2415020.0 + dayCount);
  // Before the year 1 that day count leaves the calendar (its whole-year steps round towards
  // zero): there the record's own date is the moment, so that an import of the export stores
  // the same record again.
  const DateTime fields{
      {p.birthYear, p.birthMonth, p.birthDay}, p.birthHour, p.birthMinute, p.birthSecond};
  // Only a real date and clock time can be compared with the day count. A stored 31 February fails
  // here and keeps the day count's moment.
  if (isValidDate(fields.date, Calendar::Gregorian) && p.birthHour >= 0 && p.birthHour < 24 &&
      p.birthMinute >= 0 && p.birthMinute < 60 && p.birthSecond >= 0 && p.birthSecond < 60) {
    const int64_t calendar = momentOf(fields, Calendar::Gregorian);
    // A gap of 60 or less is put down to the day count, which then wins; from 61 on the record's
    // own date is returned.
    if (std::llabs(calendar - meran) > 60) return calendar;
  }
  return meran;
}

std::string isoMoment(int64_t moment) {
  const DateTime t = dateTimeOf(moment, Calendar::Gregorian);
  char s[48];
  // The width is a minimum: year 850 is written 0850 and year -5 as -005, which parseIsoMoment
  // still reads, since its first %d takes a sign.
  std::snprintf(s, sizeof s, "%04d-%02d-%02dT%02d:%02d:%02d", t.date.year, t.date.month, t.date.day,
                t.hour, t.minute, t.second);
  return s;
}

std::optional<int64_t> parseIsoMoment(std::string_view text) {
  DateTime t;
  char sep = 0;
  const std::string s(text);
  int read = 0;
  // %n is not counted among the seven conversions. It stores how many characters were read, and
  // comparing that with the size refuses any text after the seconds.
  if (std::sscanf(s.c_str(), "%d-%d-%d%c%d:%d:%d%n", &t.date.year, &t.date.month, &t.date.day, &sep,
                  &t.hour, &t.minute, &t.second, &read) != 7 ||
      read != static_cast<int>(s.size()) || (sep != 'T' && sep != ' '))
    return std::nullopt;
  // sscanf takes any integers, negative ones too, so the ranges are checked here. A second of 60
  // is refused.
  if (!isValidDate(t.date, Calendar::Gregorian) || t.hour > 23 || t.minute > 59 || t.second > 59 ||
      t.hour < 0 || t.minute < 0 || t.second < 0)
    return std::nullopt;
  return momentOf(t, Calendar::Gregorian);
}

std::string rectifiedLine(int64_t recorded, int64_t rectified) {
  return std::string(kRectifiedPrefix) + isoMoment(recorded) + " UT, rectified " +
         isoMoment(rectified) + " UT";
}

// "Zodrin: recorded <moment> UT, rectified <moment> UT"
std::optional<RectifiedMoments> rectifiedMomentsOf(std::string_view line) {
  constexpr std::string_view kMiddle = " UT, rectified ", kEnd = " UT";
  if (!line.starts_with(kRectifiedPrefix) || !line.ends_with(kEnd)) return std::nullopt;
  // The prefix and the ending may share a blank: "Zodrin: recorded UT" has 19 characters against
  // 17 + 3. The count then wraps to a huge value, substr stops at the end of the line, and the
  // missing middle refuses it below.
  const std::string_view rest =
      line.substr(kRectifiedPrefix.size(), line.size() - kRectifiedPrefix.size() - kEnd.size());
  const size_t mid = rest.find(kMiddle);
  if (mid == std::string_view::npos) return std::nullopt;
  const auto recorded = parseIsoMoment(rest.substr(0, mid));
  const auto rectified = parseIsoMoment(rest.substr(mid + kMiddle.size()));
  if (!recorded || !rectified) return std::nullopt;
  return RectifiedMoments{*recorded, *rectified};
}

// When several lines match, the last one sets `moments`; none leaves it empty. Blank lines at the
// end of the comment are dropped as well, so "a", a rectified line and a blank line give just "a".
std::string withoutRectifiedLine(std::string_view comment,
                                 std::optional<RectifiedMoments>& moments) {
  moments.reset();
  std::vector<std::string_view> kept;
  for (size_t start = 0;;) {
    const size_t end = comment.find('\n', start);
    // On the last line `end` is npos and the length is far too large; substr cuts it to what is
    // there.
    const std::string_view line = comment.substr(start, end - start);
    if (auto m = rectifiedMomentsOf(line))
      moments = m;
    else
      kept.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  while (!kept.empty() && kept.back().empty()) kept.pop_back();
  std::string out;
  for (size_t k = 0; k < kept.size(); ++k) {
    if (k > 0) out += '\n';
    out += kept[k];
  }
  return out;
}

namespace {

constexpr std::string_view kSeparator = " | ";
// These heads are part of the exchange format: a changed one would leave lines in files already
// written as plain comment text.
constexpr std::string_view kEventLine = "Zodrin: event", kRectifiedSaved = "Zodrin: rectified",
                           kHistoryLine = "Zodrin: history", kClientLine = "Zodrin: client's entry";

// A field on one line: a line end would end the comment's line.
std::string oneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\n' || c == '\r') c = ' ';
  return out;
}

std::string joined(std::string_view head, std::initializer_list<std::string_view> fields) {
  std::string out(head);
  // An empty field still gets its separator, so that fieldsOf finds the number of fields it
  // expects.
  for (std::string_view f : fields) out += std::string(kSeparator) + oneLine(f);
  return out;
}

// The fields after `head` when the line is one of its lines, the last keeping any separator.
std::optional<std::vector<std::string>> fieldsOf(std::string_view line, std::string_view head,
                                                 size_t count) {
  // A reader may have dropped the blank after a last separator whose field is empty.
  constexpr std::string_view kBar = " |";
  // Asking for the bar right after the head keeps ordinary text such as "Zodrin: eventful" from
  // matching.
  if (!line.starts_with(head) || !line.substr(head.size()).starts_with(kBar)) return std::nullopt;
  std::vector<std::string> fields;
  std::string_view rest = line.substr(head.size());
  for (;;) {
    // `rest` begins with a bar at this point in each pass: the test above ensures the first, the
    // cut at `at` the later ones. With a count of 3, " | 1999 | move |" gives "1999", "move" and
    // an empty field.
    rest.remove_prefix(kBar.size());
    if (rest.starts_with(' ')) rest.remove_prefix(1);
    // The last field takes all that remains, so a note may hold " | " itself. Free text therefore
    // belongs in the last field.
    if (fields.size() + 1 == count) break;
    const size_t at = rest.find(kBar);
    if (at == std::string_view::npos) return std::nullopt;
    fields.emplace_back(rest.substr(0, at));
    rest.remove_prefix(at);
  }
  fields.emplace_back(rest);
  return fields;
}

}  // namespace

// Entries keep their order within each kind. Only the named fields are written; anything else an
// entry holds does not travel, and the reader gives it an empty object instead.
std::vector<std::string> zodrinLinesOf(const ZodrinLines& z) {
  std::vector<std::string> out;
  if (z.clientEntry)
    out.push_back(
        joined(kClientLine, {z.clientEntry->date, z.clientEntry->time, z.clientEntry->calendar}));
  for (const SideRectified& r : z.rectified)
    out.push_back(joined(kRectifiedSaved, {r.ut, r.saved}));
  for (const SideEvent& e : z.events) out.push_back(joined(kEventLine, {e.date, e.kind, e.note}));
  for (const SideHistory& h : z.history) out.push_back(joined(kHistoryLine, {h.saved, h.change}));
  return out;
}

std::string withoutZodrinLines(std::string_view comment, ZodrinLines& z,
                               std::optional<RectifiedMoments>& moments) {
  z = {};
  std::string rest;
  // Tells whether a line was kept already. Testing `rest` for empty would not do, since a first
  // kept line may be blank and its line end would be lost.
  bool kept = false;
  for (size_t start = 0;;) {
    const size_t end = comment.find('\n', start);
    const std::string_view line = comment.substr(start, end - start);
    if (auto event = fieldsOf(line, kEventLine, 3)) {
      z.events.push_back({(*event)[0], (*event)[1], (*event)[2], SideJson::object()});
    } else if (auto saved = fieldsOf(line, kRectifiedSaved, 2)) {
      z.rectified.push_back({(*saved)[0], (*saved)[1], SideJson::object()});
    } else if (auto change = fieldsOf(line, kHistoryLine, 2)) {
      z.history.push_back({(*change)[0], (*change)[1], SideJson::object()});
    } else if (auto client = fieldsOf(line, kClientLine, 3)) {
      // A later client's entry replaces an earlier one, while the other three kinds collect.
      z.clientEntry = SideLocal{(*client)[0], (*client)[1], (*client)[2], SideJson::object()};
    } else {
      if (kept) rest += '\n';
      rest += line;
      kept = true;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return withoutRectifiedLine(rest, moments);
}

std::string freeTextOf(std::string_view comment) {
  const std::string first(comment.substr(0, comment.find('\n')));
  // Cut twice because recordText can lengthen the text: fifteen ß become thirty letters. The
  // second cut counts bytes, which in CP866 are characters.
  return recordText(firstCharacters(first, 15)).substr(0, 15);
}

}  // namespace detail
}  // namespace zodrin::exchange
