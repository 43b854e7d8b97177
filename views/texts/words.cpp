/*
 * Turns chart values into CP866 text and shapes paragraphs for the report. Angles pass through
 * reduce before they are split into sign, degrees and minutes or time, and the name lookups answer
 * an index out of range with an empty view. Widths count bytes, which works because CP866 has one
 * byte per character. Resolve a text with sexForms before wrap, or a braced pair containing spaces
 * may be split between lines.
 */
#include "views/texts/words.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/text/cp866.h"
#include "engine/chart/criteria.h"
#include "engine/vocabulary/names.h"

namespace zodrin::words {

namespace {

constexpr std::array<std::string_view, 12> kSignNames = {
    "Овен"_cp866,    "Телец"_cp866,   "Близнецы"_cp866, "Рак"_cp866,
    "Лев"_cp866,     "Дева"_cp866,    "Весы"_cp866,     "Скорпион"_cp866,
    "Стрелец"_cp866, "Козерог"_cp866, "Водолей"_cp866,  "Рыбы"_cp866};
// Elements and modes follow the zodiac's order, so sign % 4 and sign % 3 index them: Leo, sign 4,
// is fire (0) and fixed (1).
constexpr std::array<std::string_view, 4> kElements = {"Огонь"_cp866, "Земля"_cp866, "Воздух"_cp866,
                                                       "Вода"_cp866};
constexpr std::array<std::string_view, 3> kModes = {"Кардинальный"_cp866, "Фиксированный"_cp866,
                                                    "Мутабельный"_cp866};
constexpr std::array<std::string_view, 13> kRoman = {"",    "I",    "II", "III", "IV", "V",  "VI",
                                                     "VII", "VIII", "IX", "X",   "XI", "XII"};

// fmod keeps the sign of its argument, so -10 needs the added turn to become 350. A tiny negative
// angle can round to exactly 360.
double reduce(double angle) {
  double a = std::fmod(angle, 360.0);
  return a < 0 ? a + 360.0 : a;
}

// Whole degrees and minutes of a non-negative angle, minutes rounded down.
void splitMinutes(double angle, long& degrees, long& minutes) {
  // The small addend keeps a whole minute that floating point left just below its value from
  // losing one. Splitting the total as an integer holds minutes within 0..59.
  long total = static_cast<long>(std::floor(angle * 60.0 + 1e-7));
  degrees = total / 60;
  minutes = total % 60;
}

std::string placePart(int deg, int min, std::string_view positive, std::string_view negative) {
  // Either part may carry the sign, as zero degrees cannot: 0 and -10 give 0°10' on the negative
  // side.
  bool neg = deg < 0 || min < 0;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", std::abs(deg));
  std::string out = buf;
  out += "°"_cp866;
  std::snprintf(buf, sizeof buf, "%02d' ", std::abs(min));
  out += buf;
  out += neg ? negative : positive;
  return out;
}

// "15°23'" with the degrees right-aligned in width characters; a value that rounds to 360
// stays below it.
std::string degreeText(double angle, int width) {
  long d, m;
  splitMinutes(angle, d, m);
  // 359.9999999999 reaches 21600 minutes through the addend, hence 360 degrees, and is shown as
  // 0°00'.
  if (d >= 360) d -= 360;
  char buf[24];
  std::snprintf(buf, sizeof buf, "%*ld", width, d);
  std::string out = buf;
  out += "°"_cp866;
  std::snprintf(buf, sizeof buf, "%02ld'", m);
  return out + buf;
}

}  // namespace

std::string_view bodyName(int b) {
  return b >= 1 && b <= kBodies ? names::bodyNames(Body(b)).nominative.cp866 : "";
}
std::string_view bodyShortName(int b) {
  return b >= 1 && b <= kBodies ? names::bodyNames(Body(b)).three.cp866 : "";
}
std::string_view signName(int sign) { return sign >= 0 && sign < 12 ? kSignNames[sign] : ""; }
std::string_view elementName(int e) { return e >= 0 && e < 4 ? kElements[e] : ""; }
std::string_view modeName(int m) { return m >= 0 && m < 3 ? kModes[m] : ""; }
std::string_view romanHouse(int h) { return h >= 1 && h <= 12 ? kRoman[h] : ""; }

std::string_view criterionTheme(int k) {
  // Indexed by criterion number, not by report order, in which 7 comes before 6.
  static constexpr std::string_view kThemes[9] = {"",
                                                  "Карьера и положение"_cp866,
                                                  "Деньги и имущество"_cp866,
                                                  "Учеба, путешествия"_cp866,
                                                  "Здоровье и работа"_cp866,
                                                  "Кризисы, общие ресурсы"_cp866,
                                                  "Дети"_cp866,
                                                  "Любовь и творчество"_cp866,
                                                  "Брак и дом"_cp866};
  return k >= 1 && k <= 8 ? kThemes[k] : std::string_view();
}

std::string criterionHouses(int k) {
  if (k < 1 || k > 8) return {};
  const CriterionInfo& info = kCriteria[k];
  std::string h(romanHouse(info.houses[0]));
  if (info.houses[1] != 0) h = cat(h, ", ", romanHouse(info.houses[1]));
  return h;
}

// Any value other than 10 and 7 reads as mixed, not just 2.
std::string_view verdictWord(int16_t verdict) {
  if (verdict == 10) return "благоприятно"_cp866;
  if (verdict == 7) return "неблагоприятно"_cp866;
  return "смешанно"_cp866;
}

int signOf(double longitude) {
  // The cap catches a reduced angle of exactly 360, which would give sign 12.
  int s = static_cast<int>(reduce(longitude) / 30.0);
  return s > 11 ? 11 : s;
}

std::string degreeInSign(double longitude) {
  return degreeText(reduce(longitude) - 30.0 * signOf(longitude), 2);
}

std::string degreesMinutes(double angle) { return degreeText(reduce(angle), 3); }

std::string angleAsTime(double angle) {
  // A degree is 86400 / 360 = 240 seconds: 188.75 gives 45300, or 12:35:00. The remainder turns a
  // rounded-up 24:00:00 into 00:00:00.
  long seconds = static_cast<long>(std::floor(reduce(angle) * 240.0 + 1e-6)) % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return buf;
}

std::string latitudeText(const Coordinates& p) {
  return placePart(p.latitudeDeg, p.latitudeMin, "с.ш."_cp866, "ю.ш."_cp866);
}
std::string longitudeText(const Coordinates& p) {
  return placePart(p.longitudeDeg, p.longitudeMin, "в.д."_cp866, "з.д."_cp866);
}

std::string fixed(double value, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

bool isFemale(char sex) { return sex == kSexFemale; }

std::string sexForms(std::string_view text, char sex) {
  std::string out;
  out.reserve(text.size());
  bool female = isFemale(sex);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A brace that is never closed is copied as plain text.
    std::size_t close = text[i] == '{' ? text.find('}', i) : std::string_view::npos;
    if (close == std::string_view::npos) {
      out += text[i];
      continue;
    }
    std::string_view both = text.substr(i + 1, close - i - 1);
    std::size_t bar = both.find('|');
    std::string_view man = both.substr(0, bar);
    // Without a bar the single form serves both sexes, so "{e}" gives "e".
    std::string_view woman = bar == std::string_view::npos ? man : both.substr(bar + 1);
    out += female ? woman : man;
    i = close;
  }
  return out;
}

// Fills each line greedily. The width must be at least 1, or the loop that cuts long words would
// never shorten them.
std::vector<std::string> wrap(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string current;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(i, end - i);
    i = end;
    if (word.empty()) break;
    while (word.size() > width) {  // a word longer than a line: cut it
      // The pending line goes out first to keep the word order; clear() is needed because a
      // moved-from string has unspecified contents.
      if (!current.empty()) lines.push_back(std::move(current)), current.clear();
      lines.emplace_back(word.substr(0, width));
      word.remove_prefix(width);
    }
    // Ten characters at width 5 leave nothing over; a remainder such as "xx" starts a line that
    // later words can join.
    if (word.empty()) continue;
    // The 1 is the joining space: at width 5, "aa bb" just fits.
    if (!current.empty() && current.size() + 1 + word.size() > width) {
      lines.push_back(std::move(current));
      current.clear();
    }
    if (!current.empty()) current += ' ';
    current += word;
  }
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

}  // namespace zodrin::words
