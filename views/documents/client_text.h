// The portrait in the client's language: one section per theme with the verdict as a plain
// sentence, the report's paragraphs, the strong bodies' sentences and the theme's strength in
// words, every form in the client's sex, and nothing in it that contradicts its verdict (no
// internal score, no word of the method). Pure functions of the chart; texts are UTF-8.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chart/chart.h"

namespace zodrin::documents {

// What a verdict says about its theme.
enum class Outlook { Favourable, Mixed, Unfavourable };
Outlook outlookOf(int16_t verdict);  // 10 favourable, 7 unfavourable, anything else mixed

struct ClientSection {
  int number = 0;       // the criterion, as the summary screen numbers the themes
  std::string heading;  // "Карьера и положение в обществе"
  std::string houses;   // "X дом"
  std::string theme;    // what the houses speak of
  Outlook outlook = Outlook::Mixed;
  std::string verdict;              // the verdict as a plain sentence
  std::string paragraph;            // the report's paragraph for the verdict
  std::vector<std::string> bodies;  // the strong bodies' sentences, each framed by the verdict
  int strengthLevel = 0;            // 0 hardly .. 4 very strongly, from the scores
  std::string strength;             // the strength in words, in the verdict's tone
};

// Sections for criteria 1..8 in that order.
std::vector<ClientSection> clientSections(const ChartRecord& c, char sex);

// The pieces, for tests and for the other documents.
std::string_view themeHeading(int criterion);  // 1..8
std::string_view themeHouses(int criterion);   // "X дом"
std::string_view themeIntro(int criterion);    // with "{man form|woman form}" places
std::string_view verdictSentence(int criterion, Outlook o);
std::string_view strengthPhrase(Outlook o, int level);  // level 0..4
// How strongly a body of a grade expresses itself ("заметное", "сильное", ...).
std::string_view bodyStrengthWord(double grade);
// A short name of an outlook for tables: "благоприятно", "неровно", "трудно".
std::string_view outlookWord(Outlook o);

// Words that would give a sentence the opposite tone: an unfavourable section's text must
// contain none of the favourable markers and the reverse (word stems, lower case).
const std::vector<std::string_view>& favourableMarkers();
const std::vector<std::string_view>& unfavourableMarkers();
// Whether a text holds one of the markers as the start of a word.
bool containsMarker(std::string_view text, const std::vector<std::string_view>& markers);

// The report's plain text turned into print: " - " as a dash, CP866 into UTF-8.
std::string printText(std::string_view cp866);

}  // namespace zodrin::documents
