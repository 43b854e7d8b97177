// Compatibility of two charts: the aspects between them by the analysis's aspect windows,
// where each one's bodies fall in the other's houses, their element and mode balance, and
// the strongest contacts of the Sun, the Moon, Venus, Mars and the angles.
#pragma once

#include <array>
#include <vector>

#include "engine/forecast/forecast.h"

namespace zodrin::forecast {

struct SynastryAspect {
  int a = Sun, b = Sun;   // a point of the first chart, one of the second
  int aspect = 0;         // exact angle: 0, 30, 45, 60, 90, 120, 135, 150, 180
  double separation = 0;  // degrees from exact
  double weight = 0;      // the window's weight W * (1 + cos(K * (d - E)))
  Nature nature = Nature::Neutral;
};

// The aspect of two longitudes between two charts, by the windows the strength grades use
// (a conjunction within 6 degrees when a luminary takes part, 5 otherwise; the angles count
// as planets). Unlike the analysis of one chart, a conjunction includes the exact 0: two
// persons' points can stand on the same degree. Nothing when no window holds.
bool synastryAspect(double lonA, int a, double lonB, int b, SynastryAspect& out);

// Harmonious aspects of the windows (semi-sextile, sextile, trine, quincunx), tense ones
// (semi-square, square, sesquiquadrate, opposition), and the conjunction by its bodies.
Nature synastryNature(int aspect, int a, int b);

// The house (1..12) of a longitude among Placidus cusps 1..12.
int houseOf(double longitude, const std::array<double, 13>& cusp);

struct Balance {
  std::array<int, 4> element{};  // fire, earth, air, water: the ten bodies
  std::array<int, 3> mode{};     // cardinal, fixed, mutable
};
Balance balanceOf(const NatalChart& c);

inline constexpr std::array<int, 6> kPersonalPoints = {Sun, Moon, Venus, Mars, Asc, Mc};
inline constexpr int kStrongestShown = 6;

struct Synastry {
  std::vector<SynastryAspect> aspects;  // every pair in a window, rows of the first chart
  std::array<int, kBodyCount> aInB{};   // the first chart's bodies in the second's houses
  std::array<int, kBodyCount> bInA{};
  Balance balanceA, balanceB;
  std::vector<SynastryAspect> strongest;  // major ones among kPersonalPoints, heaviest first
  double harmony = 0, tension = 0;        // the weights of all the aspects by nature
};
Synastry synastry(const NatalChart& a, const NatalChart& b);

}  // namespace zodrin::forecast
