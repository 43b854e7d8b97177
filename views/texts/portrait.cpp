/*
 * Composes the portrait report's text in memory and returns it as lines, leaving the writing to
 * the caller. The header path builds a table from one row per body and three cusp cells per line;
 * the section path picks a verdict paragraph, finds the strong bodies in the section's houses,
 * adds a sentence for each and ends with a phrase on the scores. Scores and verdict come from the
 * criterion group but bodies from the chart record, so a caller must pass two that belong
 * together. The text is CP866, one byte per character, and the width arithmetic relies on size()
 * being a column count.
 */
#include "views/texts/portrait.h"

#include <cstdio>

#include "platform/text/cp866.h"
#include "views/texts/words.h"

namespace zodrin::portrait {

namespace {

using words::cat;
using words::wrap;

// Never cuts: a text longer than width comes back whole and pushes the later columns right.
std::string pad(std::string_view s, std::size_t width) {
  std::string out(s);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string padLeft(std::string_view s, std::size_t width) {
  std::string out;
  if (s.size() < width) out.assign(width - s.size(), ' ');
  out += s;
  return out;
}

// The two vectors must be distinct, because insert may not read its range from the vector it is
// growing.
void append(std::vector<std::string>& out, const std::vector<std::string>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

// Adds spaces on the left only. An odd remainder rounds down, and a text as wide as the report or
// wider gets no indent.
std::string centred(std::string_view s) {
  std::size_t n = s.size() < words::kReportWidth ? (words::kReportWidth - s.size()) / 2 : 0;
  return std::string(n, ' ') + std::string(s);
}

std::string bodyRow(const ChartRecord& c, int b) {
  double lon = c.BodyLongitude[b];
  std::string row = pad(words::bodyName(b), 16);
  row += pad(words::signName(words::signOf(lon)), 11);
  row += words::degreeInSign(lon);
  row += padLeft(words::romanHouse(c.HousePosition[b]), 7);
  row += padLeft(words::fixed(c.BodyStrength[b], 2), 8);
  // The retrograde mark is read from houseValue, where -1 sets it; the house itself comes from
  // HousePosition.
  if (c.houseValue[b] == -1) row += "     R";
  return row;
}

// House number and sign fill 4 + 1 + 9 = 14 columns, which leaves 10 of the 24 for the position
// and the gap before the next cell.
std::string cuspCell(const ChartRecord& c, int h) {
  double lon = c.Cusp[h];
  std::string cell = padLeft(words::romanHouse(h), 4) + ' ';
  cell += pad(words::signName(words::signOf(lon)), 9);
  cell += words::degreeInSign(lon);
  return pad(cell, 24);
}

}  // namespace

std::vector<std::string> headerLines(const ChartRecord& c, double T, double siderealTime,
                                     Coordinates place) {
  std::vector<std::string> out;
  out.push_back(centred("КАРТА РОЖДЕНИЯ"_cp866));
  out.emplace_back();
  out.push_back(cat("Широта "_cp866, words::latitudeText(place), ", долгота "_cp866,
                    words::longitudeText(place)));
  // The sidereal time is held as an angle and printed twice, as a time and in degrees.
  out.push_back(cat("T = ", words::fixed(T, 10), ", звездное время "_cp866,
                    words::angleAsTime(siderealTime), " (", words::degreesMinutes(siderealTime),
                    ")"));
  out.emplace_back();
  // The spacing follows the widths in bodyRow: the sign starts after 16 columns and the position
  // after 11 more. Change both together.
  out.emplace_back("Планета         Знак       Положение    Дом    Сила  Ретроградность"_cp866);
  out.push_back(std::string(words::kReportWidth, '-'));
  for (int b = 1; b <= kBodies; ++b) out.push_back(bodyRow(c, b));
  out.emplace_back();
  out.emplace_back("Куспиды домов:"_cp866);
  // Cusps run down the columns: row 1 holds houses 1, 5 and 9, row 4 holds 4, 8 and 12. The last
  // cell's padding is then trimmed.
  for (int r = 1; r <= 4; ++r) {
    std::string row = cuspCell(c, r) + cuspCell(c, r + 4) + cuspCell(c, r + 8);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out.push_back(row);
  }
  return out;
}

std::vector<std::pair<int, int>> qualifyingBodies(const SectionText& s, const ChartRecord& c) {
  std::vector<std::pair<int, int>> found;
  for (const HouseSentences& h : s.houses) {
    // Zero marks an entry without a house; skipping it keeps a body whose HousePosition is 0 from
    // matching.
    if (h.house == 0) continue;
    for (int b = 1; b <= kBodies; ++b)
      if (c.BodyStrength[b] >= 3.0 && c.HousePosition[b] == h.house) found.emplace_back(b, h.house);
  }
  return found;
}

std::string_view verdictParagraph(const SectionText& s, int16_t verdict) {
  if (verdict == 10) return s.favourable;
  if (verdict == 7) return s.unfavourable;
  return s.mixed;
}

int strengthLevel(const CriterionGroup& g) {
  // Guards the division below; a group without scores counts as the weakest level.
  if (g.count <= 0) return 0;
  double sum = 0;
  for (int i = 0; i < g.count; ++i) sum += g.score[i];
  double mean = sum / g.count;
  // Each bound belongs to the level above it: scores 0.5, 1.0 and 1.5 have mean 1.0 and give level
  // 2, while a mean of exactly 0.5 gives 1.
  if (mean < 0.5) return 0;
  if (mean < 0.9) return 1;
  if (mean < 1.3) return 2;
  if (mean < 1.7) return 3;
  return 4;
}

std::string strengthPhrase(const SectionText& s, const CriterionGroup& g) {
  // Indexed by strengthLevel, so the order and number of phrases must match its results 0 to 4.
  static constexpr std::string_view kLevels[5] = {
      "едва заметно: ей почти не на что опереться."_cp866,
      "слабо и проявляется лишь в отдельные периоды жизни."_cp866,
      "умеренно, без крайностей."_cp866, "отчетливо и заметно влияет на жизнь."_cp866,
      "очень сильно и во многом определяет судьбу."_cp866};
  std::string scores;
  for (int i = 0; i < g.count; ++i) {
    if (i > 0) scores += ", ";
    scores += words::fixed(g.score[i], 2);
  }
  return cat("По оценкам "_cp866, scores, " тема \""_cp866, s.topic, "\" звучит в карте "_cp866,
             kLevels[strengthLevel(g)]);
}

std::string bodySentence(const SectionText& s, int body, int house, double grade, char sex) {
  std::string_view text;
  for (const HouseSentences& h : s.houses)
    if (h.house == house) text = h.body[body];
  std::string out = words::sexForms(text, sex);
  // The final full stop is dropped so that the grade in brackets falls inside the sentence, before
  // the new stop.
  if (!out.empty() && out.back() == '.') out.pop_back();
  // The grade as the chart table gives it, so that the two never seem to disagree.
  return cat(out, " (сила "_cp866, words::fixed(grade, 2), ").");
}

// Numbered by the criterion, as the summary screen numbers its rows: the generators' fixed
// order puts love and creativity (7) before children (6), and the numbers say so.
int sectionNumber(const SectionText& s) { return s.criterion; }

std::vector<std::string> sectionLines(const SectionText& s, int number, const CriterionGroup& g,
                                      const ChartRecord& c, char sex) {
  std::vector<std::string> out;
  out.emplace_back();
  std::string heading = cat(std::to_string(number), ". ", s.heading);
  out.push_back(heading);
  // As long as the heading in bytes, which equals its width on screen only in a single-byte
  // encoding.
  out.push_back(std::string(heading.size(), '='));
  append(out, wrap(words::sexForms(s.theme, sex)));
  out.emplace_back();
  out.push_back(
      cat("Проверка времени рождения по этой теме: "_cp866, words::verdictWord(g.verdict), "."));
  append(out, wrap(words::sexForms(verdictParagraph(s, g.verdict), sex)));
  // Each body brings its own blank line, so a section with no qualifying body goes from the
  // verdict straight to the strength phrase without a double gap.
  for (auto [body, house] : qualifyingBodies(s, c)) {
    out.emplace_back();
    append(out, wrap(bodySentence(s, body, house, c.BodyStrength[body], sex)));
  }
  out.emplace_back();
  append(out, wrap(strengthPhrase(s, g)));
  return out;
}

}  // namespace zodrin::portrait
