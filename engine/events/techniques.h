// The techniques that time events, their orbs and weights, the aspects, and the formulas
// they rest on. Longitudes are degrees; a moment is a Julian day (UT).
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/events/event_date.h"

namespace zodrin::events {

enum class Technique : int {
  SolarArc,            // every natal point moved by the arc of the progressed Sun
  ProgressedMoon,      // the secondary-progressed Moon to the natal angles
  ProgressedAngles,    // the Midheaven by solar arc in right ascension, the Ascendant from it
  Transits,            // Jupiter .. Pluto on the event's date to the natal angles
  PrimaryDirections,   // the bodies carried by the sky's turning to the angles (Naibod's key)
  SymbolicDirections,  // every natal point moved by a degree a year of age
  TertiaryAngles,      // the progressed angles with a day after birth for a sidereal month
  MinorAngles,         // the progressed angles with a sidereal month after birth for a year
};
inline constexpr int kTechniqueCount = 8;

struct TechniqueRow {
  Technique technique;
  const char* id;       // in the JSON and on the command line
  const char* name;     // English, for the JSON
  const char* nameRu;   // UTF-8, as the screens show it
  const char* shortRu;  // UTF-8, where a screen line has little room
  double weight;        // how much a contact by this technique counts
  double orb;           // degrees, before a date's precision widens it
};

const std::array<TechniqueRow, kTechniqueCount>& techniqueTable();
const TechniqueRow& techniqueRow(Technique t);
std::optional<Technique> techniqueOfId(std::string_view id);

// Which techniques a search uses: the first five unless asked.
struct TechniqueSet {
  std::array<bool, kTechniqueCount> on{true, true, true, true, true, false, false, false};
  bool has(Technique t) const { return on[static_cast<int>(t)]; }
  void set(Technique t, bool value) { on[static_cast<int>(t)] = value; }
};

// An aspect and its weight (its names: the vocabulary's aspectNames(angle)).
struct AspectRow {
  int angle;
  double weight;
};

// Conjunction, sextile, square, trine, opposition (by angle).
const std::array<AspectRow, 5>& aspectTable();
const AspectRow& aspectOfAngle(int angle);

// Tropical years from the birth to the event.
inline constexpr double kTropicalYear = 365.2422;
double ageInYears(double eventJd, double birthJd);
// "A day for a year": the moment whose sky the progressions read.
double progressedMoment(double birthJd, double age);
// The tertiary and the minor progressions' moments for the event moment eventJd.
inline constexpr double kSiderealMonth = 27.321662;
double tertiaryMoment(double birthJd, double eventJd);
double minorMoment(double birthJd, double eventJd);

namespace detail {
// norm360 of any other x (out of line: it is seldom needed).
double norm360Far(double x);
}  // namespace detail

// x reduced to [0, 360), bit for bit as fmod reduces it; x wrapped into [-180, 180).
[[gnu::always_inline]] inline double norm360(double x) {
  if (x >= 0 && x < 360.0) return x;
  if (x > -360.0 && x < 0) {
    const double r = x + 360.0;
    return r >= 360.0 ? 0.0 : r;
  }
  return detail::norm360Far(x);
}
double wrap180(double x);

// The solar arc: the progressed Sun's distance from the natal Sun, in [0, 360).
double solarArc(double natalSun, double progressedSun);
// The progressed right ascension of the Midheaven by solar arc in right ascension.
double progressedRamc(double ramc, double natalSunRa, double progressedSunRa);
// Naibod's progression of the right ascension of the Midheaven (the Sun's mean motion).
inline constexpr double kNaibodRate = 0.98564733;
double naibodRamc(double ramc, double age);
// The symbolic directions' key: degrees of arc a year of age.
inline constexpr double kSymbolicRate = 1.0;

// The distance of two longitudes from the exact aspect `angle` (either side for 60, 90, 120).
double aspectSeparation(double lon1, double lon2, int angle);
// 1 - d / orb within the orb, 0 outside.
double closeness(double separation, double orb);

}  // namespace zodrin::events
