// Where a body stands and how it is aspected: the house placement, the harmonious and
// tense aspect sums, and the two tallies that turn their ratio into votes.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/chart/aspect_orbs.h"
#include "engine/chart/chart.h"

namespace zodrin {

// Body-index tables of the chart (element 0 unused).
using BodyTable = std::array<double, 13>;

// Angular separation of two longitudes folded into 0..180.
double Separation(double x, double y);

// The windows of an aspect list by whole degree of separation 0..180: the index of the one
// window that meets [n, n + 1), or -1. The windows of each list lie degrees apart, so a chart
// tests one window per pair instead of all of them; the weight is the same.
using WindowCells = std::array<int8_t, 181>;
template <std::size_t N>
constexpr WindowCells windowCells(const AspectWindow (&w)[N]) {
  WindowCells at{};
  at.fill(-1);
  for (std::size_t k = 0; k < N; ++k)
    for (int n = 0; n <= 180; ++n)
      if (w[k].lo < n + 1 && w[k].hi > n) {
        if (at[n] >= 0) throw "two windows meet in one degree";  // a compile-time error
        at[n] = static_cast<int8_t>(k);
      }
  return at;
}
template <std::size_t N>
double CellWeight(const AspectWindow (&w)[N], const WindowCells& at, double d, double degPerRad) {
  if (!(d >= 0 && d <= 180)) return 0;
  const int k = at[static_cast<int>(d)];
  return k < 0 ? 0 : AspectWeight(w[k], d, degPerRad);
}

// House 1..12 of a longitude among the twelve cusps. Each house n runs from its cusp
// (inclusive) to the next; of the tests that hold, the last one gives the house. When
// no test holds (disordered cusps) the house whose cusp lies nearest behind the body wins.
int16_t HouseOf(double longitude, const BodyTable& cusp);
int16_t HouseOf(const ChartRecord& chart, int b);

// Harmonious and tense aspect sums of body a against the other bodies. A sum of exactly 0
// (and any sum of a node) becomes 0.0001, so ratios are always defined.
double HarmonySum(const BodyTable& longitude, int a);
double TensionSum(const BodyTable& longitude, int a);

// Separations of body a from every body i = 1..12 (element 0 unused), and the sums from
// them: a chart that needs several sums of one body reduces each pair once.
using SeparationRow = std::array<double, 13>;
SeparationRow SeparationsFrom(const BodyTable& longitude, int a);
double HarmonySumFrom(const SeparationRow& d, int a);
double TensionSumFrom(const SeparationRow& d, int a);

// HarmonySum[k] / TensionSum[k] of the stored sums.
double HarmonyRatio(const ChartRecord& chart, int k);

// Votes from the stored ratio of body k: above 3 good, below 0.3 bad, between both.
void Tally(const ChartRecord& chart, int k, double& good, double& bad);
// The same with the mixed case decided by the body, its grade and its houseValue mark.
void TallyWeighted(const ChartRecord& chart, int16_t mark, int k, double grade, double& good,
                   double& bad);

}  // namespace zodrin
