// The portrait report built as lines: the header with the chart table and one section per
// criterion. Pure functions of the chart values; the report generators write their lines.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "views/reports.h"
#include "views/texts/portrait_texts.h"

namespace zodrin::portrait {

// The chart table: place, T and sidereal time, each body with sign, degree and minute,
// house, grade and retrograde mark, then the twelve cusps with their signs.
std::vector<std::string> headerLines(const ChartRecord& c, double T, double siderealTime,
                                     Coordinates place);

// The bodies of grade 3 or more standing in one of the section's houses, as (body, house),
// in the order of the section's houses and then of the body index.
std::vector<std::pair<int, int>> qualifyingBodies(const SectionText& s, const ChartRecord& c);

// The paragraph chosen by a verdict (10 favourable, 7 unfavourable, anything else mixed).
std::string_view verdictParagraph(const SectionText& s, int16_t verdict);

// How strongly the scores express the theme: 0 (hardly) .. 4 (very strongly), from their mean.
int strengthLevel(const CriterionGroup& g);
std::string strengthPhrase(const SectionText& s, const CriterionGroup& g);

// The sentence of one body in one house with its grade, sex forms resolved.
std::string bodySentence(const SectionText& s, int body, int house, double grade, char sex);

// One whole section: a blank line, the numbered heading and its underline, the theme, the
// verdict line and paragraph, the body sentences and the strength phrase, all wrapped to
// the report width.
std::vector<std::string> sectionLines(const SectionText& s, int number, const CriterionGroup& g,
                                      const ChartRecord& c, char sex);

// The number (1..8) of a section's heading: its criterion, as the summary screen numbers it.
int sectionNumber(const SectionText& s);

}  // namespace zodrin::portrait
