// The nine portrait report generators. Each appends its lines to the open report file:
// the header with the chart table, then one section per criterion in the report's order
// (career, money, learning and travel, health, crises, love and creativity, children,
// marriage and home). Each is a one-line adapter: the scores and the verdict come from the
// criterion group it receives, the chart from the run's records, and the sex from its own
// parameter where it has one (the run's person where it has none).
#include "views/reports.h"
#include "views/texts/portrait.h"

namespace zodrin {

namespace {

void writeLines(ReportFile& f, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) f.line(l);
}

// Criterion group g is read by the section of criterion k.
void writeSection(ReportFile& f, int criterion, const CriterionGroup& g, const ChartRecord& chart,
                  char sex) {
  const portrait::SectionText& s = portrait::sectionOfCriterion(criterion);
  writeLines(f, portrait::sectionLines(s, portrait::sectionNumber(s), g, chart, sex));
}

}  // namespace

void reportHeaderGen(ReportFile& f, double T, double siderealTime, Coordinates place) {
  writeLines(f, portrait::headerLines(runRecords().chart, T, siderealTime, place));
}

void reportGen1(ReportFile& f, char sex, const CriterionGroup& g1, const Positions&,
                const std::array<int16_t, 9>&, Coordinates) {
  writeSection(f, 1, g1, runRecords().chart, sex);
}

void reportGen2(ReportFile& f, const CriterionGroup& g2, double, double, Coordinates,
                const std::array<int16_t, 13>&, const std::array<double, 13>&) {
  writeSection(f, 2, g2, runRecords().chart, runRecords().person.sex);
}

void reportGen3(ReportFile& f, const CriterionGroup& g3) {
  writeSection(f, 3, g3, runRecords().chart, runRecords().person.sex);
}

void reportGen4(ReportFile& f, const CriterionGroup& g4, double, double, Coordinates) {
  writeSection(f, 4, g4, runRecords().chart, runRecords().person.sex);
}

void reportGen5(ReportFile& f, const CriterionGroup& g5, double, double, Coordinates,
                const std::array<int16_t, 13>&, const Positions&) {
  writeSection(f, 5, g5, runRecords().chart, runRecords().person.sex);
}

// Group 8 holds criterion 7 (love and creativity), group 7 criterion 8 (marriage and home).
void reportGen8(ReportFile& f, char sex, double, double, const CriterionGroup& g8, Coordinates) {
  writeSection(f, 7, g8, runRecords().chart, sex);
}

void reportGen6(ReportFile& f, char sex, const CriterionGroup& g6, double, double, Coordinates) {
  writeSection(f, 6, g6, runRecords().chart, sex);
}

void reportGen7(ReportFile& f, char sex, const CriterionGroup& g7, double, double, Coordinates) {
  writeSection(f, 8, g7, runRecords().chart, sex);
}

}  // namespace zodrin
