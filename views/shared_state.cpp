// The run-wide records, the state shared with the entries, and the values handed to them.
#include "views/reports.h"

#include "platform/graphics.h"

namespace zodrin {

namespace {
RunRecords* current = nullptr;
}  // namespace

RunRecords& runRecords() {
  static RunRecords unplaced;
  return current ? *current : unplaced;
}

UseRunRecords::UseRunRecords(RunRecords& records) : previous_(current) { current = &records; }
UseRunRecords::~UseRunRecords() { current = previous_; }

Coordinates coordinatesOf(const PersonRecord& p) {
  return {p.latitudeDeg, p.latitudeMin, p.longitudeDeg, p.longitudeMin};
}

namespace {
// Score slots and counts of the eight groups, in verdict-slot order: groups 1..6 are
// criteria 1..6, group 7 is criterion 8 (marriage and home), group 8 is criterion 7.
struct GroupLayout {
  int firstSlot;
  int count;
};
constexpr GroupLayout kGroups[9] = {{0, 0},  {1, 3},  {4, 3},  {7, 3}, {10, 2},
                                    {12, 2}, {14, 2}, {16, 2}, {18, 3}};
}  // namespace

CriterionGroup criterionGroup(const ChartRecord& c, int k) {
  CriterionGroup g;
  if (k < 1 || k > 8) return g;
  g.index = k;
  g.firstSlot = kGroups[k].firstSlot;
  g.count = kGroups[k].count;
  for (int i = 0; i < g.count; ++i) g.score[i] = c.CriterionScore[g.firstSlot + i];
  g.verdict = c.CriterionVerdict[k];
  return g;
}

Positions positionsOf(const ChartRecord& c) { return {c.BodyLongitude, c.Cusp, c.BodyStrength}; }

// Nothing needs preparing before a chart is computed: the chart record is filled whole
// by computeChart.
void prepareChart() {}

// The banner is written in the default 8×8 font.
void bannerPrepare() { gfx::setTextStyle(gfx::Font::Default, gfx::Direction::Horizontal, 1); }

}  // namespace zodrin
