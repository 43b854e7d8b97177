/*
 * Tells which chart format a file is in, maps the words of a life event to an event kind, and
 * gives the format readers their shared text, number and calendar helpers. detectFormat trusts
 * content first, then the file's extension by way of formatNamed, then the count of ';' fields.
 * signedHours and arcSeconds both read digits through number, which moves an index so that the
 * caller sees where reading stopped, and they refuse a malformed value whole. The views that trim,
 * split and lines return point into the caller's text, which must outlive them.
 */
#include "store/exchange/formats/formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/text/utf8.h"
#include "store/exchange/formats/detail.h"

namespace zodrin::exchange {

namespace formats {

constexpr std::string_view kWhite = " \t\f\v\r\n";

std::string_view trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kWhite);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kWhite) - first + 1);
}

// Empty fields are kept, so n separators give n + 1 fields and an empty text gives one empty
// field. With most = 2, "a:b:c" gives "a" and "b:c".
std::vector<std::string_view> split(std::string_view text, char separator, size_t most) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    if (most > 0 && out.size() + 1 == most) {
      out.push_back(trim(text.substr(start)));
      return out;
    }
    const size_t at = text.find(separator, start);
    // When no separator is left, at is npos and the huge count is cut by substr to the end of the
    // text.
    out.push_back(trim(text.substr(start, at - start)));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

std::vector<Line> lines(std::string_view text) {
  std::vector<Line> out;
  size_t start = 0;
  int number = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    out.push_back({number++, text.substr(start, i - start)});
    // CR LF counts as one line end; without this step the LF would add an empty line and shift the
    // later numbers.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Only a last line without a line end is added here, so a text ending in a line break gives no
  // extra empty line.
  if (start < text.size()) out.push_back({number, text.substr(start)});
  return out;
}

std::string lowerText(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = nextCharacter(utf8, i);
    // In both alphabets the small letter lies 32 code points above the capital; Ё lies outside the
    // А to Я range and needs its own test below.
    if (c >= U'A' && c <= U'Z') c += 32;
    if (c >= U'А' && c <= U'Я') c += 32;
    if (c == U'Ё' || c == U'ё') c = U'е';
    appendUtf8(out, c);
  }
  return out;
}

bool hasCyrillic(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = nextCharacter(utf8, i);
    if (c >= 0x400 && c <= 0x4FF) return true;
  }
  return false;
}

namespace {

// Unsigned decimal digits at text[i], with an optional fraction after '.' or ','.
std::optional<double> number(std::string_view text, size_t& i, bool fraction) {
  const size_t start = i;
  double v = 0;
  // At most nine digits are taken for the whole part; i then rests on the first character not
  // read.
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 9)
    v = v * 10 + (text[i++] - '0');
  if (i == start) return std::nullopt;
  // The point counts only with a digit after it, so for "5." the index stays on the point and
  // signedHours refuses the text.
  if (fraction && i + 1 < text.size() && (text[i] == '.' || text[i] == ',') && text[i + 1] >= '0' &&
      text[i + 1] <= '9') {
    ++i;
    double scale = 0.1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      v += (text[i++] - '0') * scale;
      scale /= 10;
    }
  }
  return v;
}

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace

std::optional<int> signedHours(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  int sign = 1;
  // The sign is taken off first and applied to the total, so "-3:30" is -(10800 + 1800) = -12600,
  // not -10800 + 1800.
  if (text[0] == '+' || text[0] == '-') {
    sign = text[0] == '-' ? -1 : 1;
    text = trim(text.substr(1));
  }
  size_t i = 0;
  const std::vector<std::string_view> parts = split(text, ':');
  if (parts.size() > 3) return std::nullopt;
  double seconds = 0;
  for (size_t k = 0; k < parts.size(); ++k) {
    i = 0;
    // A fraction is allowed only in a lone number: "5.5" gives 19800 seconds, while "5.5:30" is
    // refused.
    const std::optional<double> v = number(parts[k], i, k == 0 && parts.size() == 1);
    // Each part must be digits to its end, which turns away "3h" and empty parts such as the one
    // in "3:".
    if (!v || i != parts[k].size()) return std::nullopt;
    if (k > 0 && *v >= 60) return std::nullopt;
    seconds += *v * (k == 0 ? 3600 : k == 1 ? 60 : 1);
  }
  if (seconds > 18 * 3600) return std::nullopt;
  return sign * static_cast<int>(std::lround(seconds));
}

std::optional<int> arcSeconds(std::string_view text, char positive, char negative, int maxDegrees,
                              int bareSign, bool dotIsMinutes) {
  text = trim(text);
  int sign = 0;
  bool minusSign = false;
  std::vector<double> parts;
  bool decimal = false;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    const char u = upperAscii(c);
    if (c >= '0' && c <= '9') {
      const size_t start = i;
      // A point after the first number is a decimal point only when minutes are not dotted.
      const bool fraction = !dotIsMinutes && parts.empty();
      // With dotIsMinutes, "33.52S" stops at the point and 52 becomes a second part: 118800 + 3120
      // = 121920, negative when S is the negative letter. Otherwise 33.52 is one number and gives
      // 120672.
      const std::optional<double> v = number(text, i, fraction);
      if (!v) return std::nullopt;
      if (fraction && text.substr(start, i - start).find_first_of(".,") != std::string_view::npos)
        decimal = true;
      parts.push_back(*v);
      continue;
    }
    if (u == upperAscii(positive) || u == upperAscii(negative)) {
      const int s = u == upperAscii(positive) ? 1 : -1;
      // A second hemisphere letter is refused, even if it repeats the first.
      if (sign != 0) return std::nullopt;
      sign = s;
      ++i;
      continue;
    }
    // A minus counts only before the first number; a later one reaches the final refusal.
    if (c == '-' && parts.empty()) {
      minusSign = true;
      ++i;
      continue;
    }
    if (c == '+' && parts.empty()) {
      ++i;
      continue;
    }
    // Separators: colon, point, apostrophes, quotes, blanks, the degree sign (C2 B0).
    if (c == ':' || c == '.' || c == '\'' || c == '"' || c == ' ' || c == '`') {
      ++i;
      continue;
    }
    if (static_cast<unsigned char>(c) == 0xC2 && i + 1 < text.size() &&
        static_cast<unsigned char>(text[i + 1]) == 0xB0) {
      i += 2;
      continue;
    }
    // Each of these prime marks is three bytes long in UTF-8, hence the step.
    if (text.substr(i).starts_with("′") || text.substr(i).starts_with("″")) {
      i += 3;
      continue;
    }
    return std::nullopt;
  }
  // A decimal number of degrees must stand alone, since minutes after it would count the fraction
  // twice.
  if (parts.empty() || parts.size() > 3 || (decimal && parts.size() > 1)) return std::nullopt;
  if (parts.size() > 1 && parts[1] >= 60) return std::nullopt;
  if (parts.size() > 2 && parts[2] >= 60) return std::nullopt;
  double seconds =
      parts[0] * 3600 + (parts.size() > 1 ? parts[1] * 60 : 0) + (parts.size() > 2 ? parts[2] : 0);
  int s = sign != 0 ? sign : bareSign;
  // The minus flips the sign chosen above, so with bareSign -1 a bare "-30" comes out as +108000.
  if (minusSign) s = -s;
  // The limit is on the total: with 180 degrees, 180°00'00" passes and 180°00'01" does not.
  if (seconds > maxDegrees * 3600.0) return std::nullopt;
  return s * static_cast<int>(std::lround(seconds));
}

std::optional<Date> asWritten(const Date& date, Calendar calendar) {
  // Must come first, so that no day number is taken from an impossible date.
  if (!isValidDate(date, calendar)) return std::nullopt;
  const int64_t day = dayNumber(date, calendar);
  const Date gregorian = dateOfDayNumber(day, Calendar::Gregorian);
  // The calendar is chosen by the Gregorian date and the same day is then written in it: Julian 5
  // October 1582 comes out as 15 October 1582.
  const Calendar written = writtenCalendar(gregorian);
  return dateOfDayNumber(day, written);
}

std::string isoDate(const Date& d) {
  char s[32];
  std::snprintf(s, sizeof s, "%04d-%02d-%02d", d.year, d.month, d.day);
  return s;
}

bool beforeRussianReform(const Date& g) {
  // 13 February 1918 is still before the reform, 14 February is not.
  return g.year < 1918 || (g.year == 1918 && (g.month == 1 || (g.month == 2 && g.day < 14)));
}

}  // namespace formats

std::optional<Format> formatNamed(std::string_view name) {
  const std::string n = formats::lowerText(name);
  if (n == "aaf") return Format::Aaf;
  if (n == "json") return Format::Json;
  if (n == "zet" || n == "zbs") return Format::Zet;
  if (n == "zeus" || n == "zdb") return Format::Zeus;
  if (n == "adb" || n == "xml" || n == "astrodatabank" || n == "astro-databank")
    return Format::AstroDatabank;
  if (n == "astrolog" || n == "as") return Format::Astrolog;
  if (n == "sfcht" || n == "solarfire" || n == "solar-fire") return Format::SolarFire;
  return std::nullopt;
}

std::string_view formatName(Format f) {
  switch (f) {
    case Format::Aaf:
      return "AAF";
    case Format::Json:
      return "JSON";
    case Format::Zet:
      return "ZET";
    case Format::Zeus:
      return "Zeus";
    case Format::AstroDatabank:
      return "Astro-Databank XML";
    case Format::Astrolog:
      return "Astrolog";
    case Format::SolarFire:
      return "Solar Fire";
  }
  // Reached only by a value outside the enumeration; the switch has no default, so compilers can
  // warn of an unhandled format.
  return "AAF";
}

Format detectFormat(std::string_view bytes, std::string_view fileName) {
  std::string_view head = bytes.substr(0, 4096);
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  const std::string_view start = formats::trim(head);
  // Tests the raw bytes, not the trimmed head, because the positions count from the start of the
  // file; the size test guards the indexing.
  if (bytes.size() >= 88 && static_cast<unsigned char>(bytes[0]) == 3 && bytes[1] == 0 &&
      static_cast<unsigned char>(bytes[86]) == 1 && static_cast<unsigned char>(bytes[87]) == 1)
    return Format::SolarFire;
  // A leading '<' is not enough: one of the names must also occur within the first 4096 bytes.
  if (start.starts_with("<") && (start.find("astrodatabank_export") != std::string_view::npos ||
                                 start.find("adb_entry") != std::string_view::npos))
    return Format::AstroDatabank;
  if (start.starts_with("@AI") || start.starts_with("@AL") || start.starts_with("@0102") ||
      start.starts_with("@0103"))
    return Format::Astrolog;
  if (start.starts_with("#A93") || start.starts_with("#:") || start.starts_with("#"))
    return Format::Aaf;
  if (start.starts_with("{")) return Format::Json;
  const size_t dot = fileName.rfind('.');
  if (dot != std::string_view::npos) {
    // An unknown extension decides nothing and leaves the choice to the field count.
    if (const auto f = formatNamed(fileName.substr(dot + 1))) return *f;
  }
  // A line of 16 ';' fields is Zeus's; of eight or more with a dotted date, ZET's.
  const std::string_view first = head.substr(0, head.find_first_of("\r\n"));
  const size_t fields = static_cast<size_t>(std::count(first.begin(), first.end(), ';')) + 1;
  // Must precede the test for eight, which sixteen fields would pass too.
  if (fields >= 16) return Format::Zeus;
  if (fields >= 8) return Format::Zet;
  return Format::Aaf;
}

// Keys are word stems sought anywhere in the lowered text, and the first matching test wins, so
// the order of the tests matters.
std::string eventKindOf(std::string_view words) {
  const std::string w = formats::lowerText(words);
  auto has = [&](std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys)
      if (w.find(k) != std::string::npos) return true;
    return false;
  };
  // Stands before marriage so that words naming both, as "divorce after marriage", give "divorce".
  if (has({"развод", "divorce"})) return "divorce";
  if (has({"свадьб", "брак", "венчан", "женитьб", "замуж", "wedding", "marriage", "married"}))
    return "marriage";
  // A death counts by itself only for a parent; other texts go on to the later tests, so "died in
  // a car crash" gives "accident".
  const bool death = has({"смерть", "умер", "гибель", "погиб", "кончин", "death", "died"});
  if (death && has({"отц", "отец", "папа", "father"})) return "death-father";
  if (death && has({"мат", "мама", "mother"})) return "death-mother";
  // Needs a word of birth and a word for a child: "birth of a son" matches, "born" alone does not.
  if (has({"рожден", "родил", "birth of", "born"}) &&
      has({"сын", "доч", "ребен", "ребён", "дет", "son", "daughter", "child"}))
    return "child";
  if (has({"переезд", "эмигр", "переселен", "relocat", "moved", "move to", "emigrat"}))
    return "move";
  if (has({"увольн", "потеря работы", "банкрот", "fired", "dismiss", "lost job", "bankrupt"}))
    return "career-loss";
  if (has({"повышен", "назначен", "карьер", "promot", "appoint"})) return "career-rise";
  if (has({"авари", "травм", "дтп", "катастроф", "accident", "injur", "crash"})) return "accident";
  if (has({"болезн", "операци", "госпитал", "illness", "surgery", "hospital"})) return "illness";
  if (has({"поступлен", "учеб", "учёб", "институт", "университет", "диплом", "выпуск", "graduat",
           "university", "studies"}))
    return "studies";
  return "";
}

}  // namespace zodrin::exchange
