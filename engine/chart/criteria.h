// The eight rectification criteria: each judges one or two houses of the chart and
// leaves its scores and one verdict in the chart record.
#pragma once

#include <array>
#include <cstdint>

#include "engine/chart/chart.h"

namespace zodrin {

inline constexpr int16_t kVerdictUnfavourable = 7;
inline constexpr int16_t kVerdictFavourable = 10;
inline constexpr int16_t kVerdictMixed = 2;

// The criterion scores' range: every score lies between kScoreMin and kScoreMax (the
// summary screen's bars are drawn full at kScoreMax).
inline constexpr double kScoreMin = 0.2;
inline constexpr double kScoreMax = 1.97;

// What a criterion judges and where it leaves its results. Criterion 7 keeps its
// verdict in slot 8 and criterion 8 in slot 7; score slots 16-17 belong to criterion 8.
struct CriterionInfo {
  int8_t number;                 // 1..8, evaluation order
  std::array<int8_t, 2> houses;  // the houses judged (second 0 when only one)
  int8_t firstScore;             // first CriterionScore slot
  int8_t scoreCount;             // 2 or 3
  int8_t verdictSlot;            // CriterionVerdict slot
};
inline constexpr std::array<CriterionInfo, 9> kCriteria = {{
    {0, {0, 0}, 0, 0, 0},
    {1, {10, 0}, 1, 3, 1},
    {2, {2, 0}, 4, 3, 2},
    {3, {9, 0}, 7, 3, 3},
    {4, {6, 0}, 10, 2, 4},
    {5, {8, 0}, 12, 2, 5},
    {6, {5, 0}, 14, 2, 6},
    {7, {5, 0}, 18, 3, 8},
    {8, {7, 4}, 16, 2, 7},
}};

// The criterion whose verdict lies in a CriterionVerdict slot (1..8); 0 for no such slot.
constexpr int criterionOfVerdictSlot(int slot) {
  for (int k = 1; k <= 8; ++k)
    if (kCriteria[k].verdictSlot == slot) return k;
  return 0;
}

// Verdict of a criterion from its votes: good/bad below 0.3 gives 7, above 3 gives 10,
// otherwise 2.
int16_t VerdictFromVotes(double good, double bad);

// Runs criteria 1..8 in order on a chart whose grades, houses, house values and aspect
// sums are filled; sex is the person's CP866 sex letter.
void evaluateCriteria(ChartRecord& chart, char sex);

}  // namespace zodrin
