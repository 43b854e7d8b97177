// Primary directions: how far in right ascension the sky must turn to carry a promissor onto
// a significator (its place, or an aspect of it), and the years a key makes of that arc; and
// the symbolic directions, where every point moves along the ecliptic at a fixed rate a year.
//
// Hour angles are measured westward from the upper meridian: H = RAMC - alpha, so that the
// sky's turning (RAMC growing) carries every point to a larger H. A direct direction turns
// the sky forward, a converse one backward (for the angles: norm(-arc) of the direct arc).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/directions/sky.h"

namespace zodrin::directions {

enum class Method : int { Mundane, Zodiacal, Regiomontanus, Topocentric, Symbolic };
enum class Key : int { Ptolemy, Naibod, SolarArc };

const char* methodId(Method m);  // "mundane", "zodiacal", ...
std::optional<Method> methodOfId(std::string_view id);
const char* keyId(Key k);  // "ptolemy", "naibod", "solar-arc"
std::optional<Key> keyOfId(std::string_view id);

// Naibod's rate: the Sun's mean motion in right ascension a day, taken as a year.
inline constexpr double kNaibodArc = 0.985647;

// ---- The spherical astronomy ----

// The ascensional difference, Placidus' mundane position and semi-arc direction:
// engine/events/spherical.h.
using events::ascensionalDifference;
using events::placidusArc;
using events::placidusPosition;

// A circle of position through the north and south points of the horizon (Regiomontanus) or
// of the topocentric family: its pole, and the oblique ascension (east) or descension (west)
// every point on it has.
struct PositionCircle {
  double pole = 0;
  double value = 0;
  bool east = true;
};
// The circle through a point. Regiomontanus: the circle through the horizon's north and
// south points and the point; it cuts the equator at hour angle e from the meridian and its
// pole is atan(tan phi * sin e) (Regiomontanus' own construction; the cusps are the circles
// at e = 30, 60). Topocentric (Polich and Page): the circles of pole atan(tan phi * e / 90)
// whose oblique ascension is RAMC + e (east) or descension RAMC - e (west); the topocentric
// cusps are those at e = 30 and 60 (poles tan phi / 3, 2 tan phi / 3). Nothing where the point
// never rises under the poles met.
std::optional<PositionCircle> circleOf(Method m, const Equatorial& s, double ramc, double phi);
// The four angles' circles: the meridian (pole 0) and the horizon (pole phi).
PositionCircle angleCircle(Point angle, double ramc, double phi);
// The arc that carries p onto the circle: OA under its pole minus the circle's (east), or
// OD (west).
std::optional<double> arcToCircle(const Equatorial& p, const PositionCircle& c, bool converse);

// ---- The directions of a chart ----

struct Direction {
  Point promissor = Point::Sun;
  Point significator = Point::MC;
  int aspect = 0;  // 0, 60, 90, 120, 180
  int side = 1;    // +1: the aspect counted forward along the zodiac (or the mundane circle)
  double arc = 0;  // degrees
  double years = 0;
  double jd = 0;  // UT, the date the direction is exact
  bool converse = false;
};

// The promissors (Sun .. Pluto and the node) and the significators (MC, ASC, IC, DSC, Sun,
// Moon).
inline constexpr Point kSignificators[] = {Point::MC,  Point::ASC, Point::IC,
                                           Point::DSC, Point::Sun, Point::Moon};

// Every arc in [0, 360) of a method (not Symbolic) with each promissor's five aspects to each
// significator, direct or converse. The same contact reached twice (a promissor opposite the
// Ascendant is on the Descendant) is kept once, under the lesser aspect.
std::vector<Direction> primaryArcs(const Sky& s, Method m, bool converse);

// The symbolic directions: every body, the node, the MC and the ASC moved `rate` degrees a
// year along the ecliptic (forward, or back when converse) to each natal point's aspects; an
// angle to the other end of its own axis (MC to IC, ASC to DSC) is no direction.
std::vector<Direction> symbolicArcs(const Sky& s, double rate, bool converse);

// The years of an arc by a key; the solar arc in right ascension asks the engine for the
// secondary-progressed Sun's right ascension (nothing when the arc is not reached within
// `mostYears`).
std::optional<double> yearsOfArc(Key k, double arc, double birthJd, Theory theory, EngineUse& use,
                                 double mostYears = 150);

// The directions of a method and key that are exact between fromJd and toJd, by date.
std::vector<Direction> directionsBetween(const Sky& s, Method m, Key k, bool converse,
                                         double fromJd, double toJd, Theory theory, EngineUse& use);

}  // namespace zodrin::directions
