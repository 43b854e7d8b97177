// Where a body stands and how it is aspected: the house placement, the harmonious and
// tense aspect sums, and the two tallies that turn their ratio into votes.
#pragma once

#include <array>
#include <cstdint>

#include "rectify/analysis/chart.h"

namespace zodrin {

// Body-index tables of the chart (element 0 unused).
using BodyTable = std::array<double, 13>;

// Angular separation of two longitudes folded into 0..180.
double Separation(double x, double y);

// One aspect: exact angle E, open window lo < d < hi, weight W * (1 + cos(K * (d - E)))
// with the angle in degrees turned into radians by dividing by degPerRad.
struct AspectWindow {
  double E, lo, hi, K, W;
};
double AspectWeight(const AspectWindow& a, double d, double degPerRad);

// House 1..12 of a longitude among the twelve cusps. Each house n runs from its cusp
// (inclusive) to the next; of the tests that hold, the last one gives the house. When
// no test holds (disordered cusps) the house whose cusp lies nearest behind the body wins.
int16_t HouseOf(double longitude, const BodyTable& cusp);
int16_t HouseOf(const ChartRecord& chart, int b);

// Harmonious and tense aspect sums of body a against the other bodies. A sum of exactly 0
// (and any sum of a node) becomes 0.0001, so ratios are always defined.
double HarmonySum(const BodyTable& longitude, int a);
double TensionSum(const BodyTable& longitude, int a);

// HarmonySum[k] / TensionSum[k] of the stored sums.
double HarmonyRatio(const ChartRecord& chart, int k);

// Votes from the stored ratio of body k: above 3 good, below 0.3 bad, between both.
void Tally(const ChartRecord& chart, int k, double& good, double& bad);
// The same with the mixed case decided by the body, its grade and its houseValue mark.
void TallyWeighted(const ChartRecord& chart, int16_t mark, int k, double grade,
                   double& good, double& bad);

}  // namespace zodrin
