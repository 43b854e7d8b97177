// What the analysis screens read out of a chart, computed without drawing: the aspect of
// two bodies with its orb, the sign rulers, the bodies of a house, and the balance of
// elements, modes and hemispheres.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/chart/chart.h"

namespace zodrin::views {

enum class AspectKind {
  None,
  Conjunction,
  SemiSextile,
  SemiSquare,
  Sextile,
  Square,
  Trine,
  Sesquiquadrate,
  Quincunx,
  Opposition
};

struct Aspect {
  AspectKind kind = AspectKind::None;
  double orb = 0;  // distance from the exact angle, degrees
};

// The aspect of bodies a and b (1..12) within the windows the strength grades use
// (kStrengthConjunction* and kStrengthAspects of engine/chart/aspect_orbs.h): a
// conjunction within 6 degrees when a luminary takes part, 5 between planets, 4 with a
// node; the other aspects only between the Sun, the Moon and the planets (the nodes form
// conjunctions only); the windows are open, so an exact 0 is no conjunction.
Aspect aspectBetween(const std::array<double, 13>& longitude, int a, int b);

std::string_view aspectAbbreviation(AspectKind k);  // CP866, two letters
std::string_view aspectName(AspectKind k);          // CP866
int aspectColour(AspectKind k);  // harmonious blue, tense red, conjunction black, quincunx magenta

// The ruler of a sign (0..11) and its modern co-ruler (0 when none): Scorpio Mars and Pluto,
// Aquarius Saturn and Uranus, Pisces Jupiter and Neptune.
struct Rulers {
  int ruler = 0, coRuler = 0;
};
Rulers rulersOf(int sign);

// The bodies standing in house h, by body index.
std::vector<int> bodiesInHouse(const ChartRecord& c, int h);

// The ten bodies of the balance: the Sun, the Moon and the planets (the nodes are points).
inline constexpr auto kBalanceBodies = kTenBodies;

struct Balance {
  std::array<std::vector<int>, 4> element;  // fire, earth, air, water: the bodies
  std::array<std::vector<int>, 3> mode;     // cardinal, fixed, mutable
  std::array<double, 4> elementGrade{};     // the sum of the bodies' grades
  std::array<double, 3> modeGrade{};
  int aboveHorizon = 0, belowHorizon = 0;  // houses 7..12 / 1..6
  int eastern = 0, western = 0;            // houses 10..3 / 4..9
};
Balance balanceOf(const ChartRecord& c);

inline int elementOfSign(int sign) { return sign % 4; }
inline int modeOfSign(int sign) { return sign % 3; }

}  // namespace zodrin::views
