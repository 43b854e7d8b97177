/*
 * Works out the arcs of primary and symbolic directions and turns them into years and dates.
 * directionsBetween runs the whole path: it collects arcs from primaryArcs or symbolicArcs,
 * converts them with yearsOfArc, and keeps and sorts those inside the span. Mundane and zodiacal
 * arcs go by Placidus positions, Regiomontanus and topocentric ones by a position circle with its
 * own pole. Where the geometry has no answer, an empty optional drops that one contact and not the
 * list.
 */
#include "engine/directions/primary.h"

#include <algorithm>
#include <cmath>

#include "engine/events/techniques.h"

namespace zodrin::directions {
namespace {

constexpr double kRad = M_PI / 180.0;
using events::norm360;
using events::wrap180;

// The order must follow the enum: methodId indexes with its value and methodOfId casts the index
// back. The same holds for kKeyIds, and the bounds 5 and 3 in the loops must grow with the arrays.
constexpr const char* kMethodIds[] = {"mundane", "zodiacal", "regiomontanus", "topocentric",
                                      "symbolic"};
constexpr const char* kKeyIds[] = {"ptolemy", "naibod", "solar-arc"};

constexpr int kAspects[] = {0, 60, 90, 120, 180};

// Holds only while Point lists the bodies before MC and the angles from MC on.
bool isAngle(Point p) { return static_cast<int>(p) >= static_cast<int>(Point::MC); }

// The angles' Placidus positions.
double anglePosition(Point angle) {
  // Positions run westward from the upper meridian, a quarter turn to each semi-arc. The default
  // stands for the ASC, so callers must test isAngle first.
  switch (angle) {
    case Point::MC:
      return 0;
    case Point::DSC:
      return 90;
    case Point::IC:
      return 180;
    default:
      return 270;
  }
}

// The pole of the circle that cuts the equator e degrees from the meridian (0 .. 180).
double circlePole(Method m, double e, double phi) {
  // The share is 0 on the meridian and 1 at e = 90, where the pole reaches phi. At e = 30
  // Regiomontanus gives sin 30 = 0.5, the other branch 30 / 90 = 0.33.
  const double share =
      m == Method::Regiomontanus ? std::sin(e * kRad) : (e <= 90 ? e : 180 - e) / 90.0;
  return std::atan(std::tan(phi * kRad) * share) / kRad;
}

}  // namespace

const char* methodId(Method m) { return kMethodIds[static_cast<int>(m)]; }
std::optional<Method> methodOfId(std::string_view id) {
  for (int k = 0; k < 5; ++k)
    if (id == kMethodIds[k]) return static_cast<Method>(k);
  return std::nullopt;
}
const char* keyId(Key k) { return kKeyIds[static_cast<int>(k)]; }
std::optional<Key> keyOfId(std::string_view id) {
  for (int k = 0; k < 3; ++k)
    if (id == kKeyIds[k]) return static_cast<Key>(k);
  return std::nullopt;
}

std::optional<PositionCircle> circleOf(Method m, const Equatorial& s, double ramc, double phi) {
  const double h = norm360(ramc - s.ra);
  // A point exactly on either half of the meridian (h of 0 or 180) is treated as eastern.
  const bool east = h >= 180 || h == 0;
  // The circle's distance e from the meridian along the equator: where the point's oblique
  // ascension under the circle's pole is RAMC + e (east), or its descension RAMC - e (west).
  // The difference runs from one sign at e = 0 to the other at e = 180: bisection.
  auto f = [&](double e) -> std::optional<double> {
    const auto ad = ascensionalDifference(s.dec, circlePole(m, e, phi));
    if (!ad) return std::nullopt;
    return east ? wrap180(s.ra - *ad - (ramc + e)) : wrap180(s.ra + *ad - (ramc - e));
  };
  double lo = 0, hi = 180;
  const auto flo = f(lo);
  if (!flo) return std::nullopt;
  // The sign at e = 0 is recorded, not assumed, so one loop serves a difference that rises or
  // falls.
  const bool loPositive = *flo > 0;
  // Sixty halvings of 180 degrees leave about 1.6e-16, finer than a double can tell at these
  // sizes. A trial pole without an ascensional difference ends the search with no circle.
  for (int k = 0; k < 60; ++k) {
    const double mid = (lo + hi) / 2;
    const auto fm = f(mid);
    if (!fm) return std::nullopt;
    if ((*fm > 0) == loPositive)
      lo = mid;
    else
      hi = mid;
  }
  const double e = (lo + hi) / 2;
  return PositionCircle{circlePole(m, e, phi), norm360(east ? ramc + e : ramc - e), east};
}

// On the meridian the pole is 0, so only right ascension counts; the horizon has the pole phi.
// With RAMC 300 the ASC's value is the oblique ascension 30, the DSC's the oblique descension 210.
PositionCircle angleCircle(Point angle, double ramc, double phi) {
  switch (angle) {
    case Point::MC:
      return {0, norm360(ramc), true};
    case Point::IC:
      return {0, norm360(ramc + 180), true};
    case Point::ASC:
      return {phi, norm360(ramc + 90), true};
    default:
      return {phi, norm360(ramc - 90), false};
  }
}

// The promissor is measured under the significator's pole, by ascension or descension to match
// what c.value holds. With v = 50 and c.value = 20 the direct arc is 30 and the converse 330.
std::optional<double> arcToCircle(const Equatorial& p, const PositionCircle& c, bool converse) {
  const auto ad = ascensionalDifference(p.dec, c.pole);
  if (!ad) return std::nullopt;
  const double v = c.east ? p.ra - *ad : p.ra + *ad;
  return converse ? norm360(c.value - v) : norm360(v - c.value);
}

namespace {

// Keeps the first of the contacts with the same promissor and the same arc.
void addOnce(std::vector<Direction>& out, const Direction& d) {
  // The difference is wrapped, so arcs just under 360 and just over 0 count as the same.
  for (const Direction& o : out)
    if (o.promissor == d.promissor && std::fabs(wrap180(o.arc - d.arc)) < 1e-6) return;
  out.push_back(d);
}

// The promissor must be a body, since it indexes s.body; primaryArcs sees to that with bodyPoint.
std::optional<double> arcOf(const Sky& s, Method m, Point p, Point sig, int aspect, int side,
                            bool converse) {
  const Ecliptic& pe = s.body[static_cast<int>(p)];
  const double phi = s.latitude;
  if (m == Method::Mundane) {
    // The bodies as they stand, latitude and all; the aspects divide the semi-arcs.
    std::optional<double> pos =
        isAngle(sig) ? std::optional<double>(anglePosition(sig))
                     : placidusPosition(equatorialOf(s.body[static_cast<int>(sig)].lon,
                                                     s.body[static_cast<int>(sig)].lat, s.eps),
                                        s.ramc, phi);
    if (!pos) return std::nullopt;
    // A sextile to the MC aims at position 0 + 60, two thirds of the way to the setting point at
    // 90, however many degrees the semi-arc has.
    return placidusArc(equatorialOf(pe.lon, pe.lat, s.eps), *pos + side * aspect, s.ramc, phi,
                       converse);
  }
  // In the zodiac: the promissor's aspect is an ecliptic point, and so is a body significator.
  const Equatorial point = equatorialOf(pe.lon + side * aspect, 0, s.eps);
  const Equatorial sigPoint = equatorialOf(longitudeOf(s, sig), 0, s.eps);
  if (m == Method::Zodiacal) {
    const std::optional<double> pos = isAngle(sig) ? std::optional<double>(anglePosition(sig))
                                                   : placidusPosition(sigPoint, s.ramc, phi);
    if (!pos) return std::nullopt;
    return placidusArc(point, *pos, s.ramc, phi, converse);
  }
  const std::optional<PositionCircle> circle = isAngle(sig)
                                                   ? std::optional(angleCircle(sig, s.ramc, phi))
                                                   : circleOf(m, sigPoint, s.ramc, phi);
  if (!circle) return std::nullopt;
  return arcToCircle(point, *circle, converse);
}

}  // namespace

std::vector<Direction> primaryArcs(const Sky& s, Method m, bool converse) {
  std::vector<Direction> out;
  // Conjunctions come first, so addOnce keeps a body's conjunction with the IC and drops its
  // opposition to the MC, which has the same arc.
  for (int aspect : kAspects)
    for (int side : {1, -1}) {
      // Adding or subtracting 0 or 180 reaches the same point, so one side is enough.
      if (side < 0 && (aspect == 0 || aspect == 180)) continue;
      for (Point sig : kSignificators)
        for (int k = 0; k < kBodyPoints; ++k) {
          const Point p = bodyPoint(k);
          if (p == sig) continue;
          const auto arc = arcOf(s, m, p, sig, aspect, side, converse);
          if (!arc) continue;
          Direction d;
          d.promissor = p;
          d.significator = sig;
          d.aspect = aspect;
          d.side = side;
          d.arc = *arc;
          d.converse = converse;
          addOnce(out, d);
        }
    }
  return out;
}

std::vector<Direction> symbolicArcs(const Sky& s, double rate, bool converse) {
  std::vector<Direction> out;
  for (int aspect : kAspects)
    for (int side : {1, -1}) {
      if (side < 0 && (aspect == 0 || aspect == 180)) continue;
      for (int g = 0; g < kPointCount; ++g)
        for (int k = 0; k <= static_cast<int>(Point::ASC); ++k) {
          const Point p = static_cast<Point>(k), sig = static_cast<Point>(g);
          // An angle moved onto its own axis only measures the arc itself.
          if (p == sig || (p == Point::MC && sig == Point::IC) ||
              (p == Point::ASC && sig == Point::DSC))
            continue;
          // Here the side puts the aspect on the significator, whereas the zodiacal primary arcs
          // put it on the promissor.
          const double target = longitudeOf(s, sig) + side * aspect;
          Direction d;
          d.promissor = p;
          d.significator = sig;
          d.aspect = aspect;
          d.side = side;
          d.arc =
              converse ? norm360(longitudeOf(s, p) - target) : norm360(target - longitudeOf(s, p));
          d.years = d.arc / rate;
          d.converse = converse;
          addOnce(out, d);
        }
    }
  return out;
}

std::optional<double> yearsOfArc(Key k, double arc, double birthJd, Theory theory, EngineUse& use,
                                 double mostYears) {
  // These two keys ignore mostYears; only the solar arc can come back empty.
  if (k == Key::Ptolemy) return arc;
  if (k == Key::Naibod) return arc / kNaibodArc;
  // The secondary-progressed Sun's right ascension gains `arc` after `a` days (years): the
  // Sun's right ascension only grows, by 0.9 to 1.1 degrees a day, so the secant method
  // finds it in a few steps.
  const double ra0 = events::bodyRightAscension(Body::Sun, birthJd, theory, use);
  auto gained = [&](double a) {
    return norm360(events::bodyRightAscension(Body::Sun, birthJd + a, theory, use) - ra0);
  };
  // With mostYears 120, arcs above 132 are refused without asking for the Sun. As gained() wraps
  // at 360, the second test needs a mostYears in which the Sun gains less than a full turn.
  if (arc > 1.1 * mostYears || gained(mostYears) < arc) return std::nullopt;
  // The first guess uses the mean rate, the second corrects it as if the Sun gained one degree a
  // day.
  double a0 = arc / kNaibodArc, f0 = gained(a0) - arc;
  double a1 = a0 - f0, f1 = gained(a1) - arc;
  // f1 != f0 keeps the secant step from dividing by zero once two steps give the same value.
  for (int i = 0; i < 30 && std::fabs(f1) > 1e-10 && f1 != f0; ++i) {
    const double a2 = a1 - f1 * (a1 - a0) / (f1 - f0);
    a0 = a1;
    f0 = f1;
    a1 = a2;
    f1 = gained(a1) - arc;
  }
  return a1;
}

std::vector<Direction> directionsBetween(const Sky& s, Method m, Key k, bool converse,
                                         double fromJd, double toJd, Theory theory,
                                         EngineUse& use) {
  std::vector<Direction> all;
  if (m == Method::Symbolic)
    all = symbolicArcs(s, k == Key::Ptolemy ? 1.0 : kNaibodArc, converse);
  else
    all = primaryArcs(s, m, converse);
  // One year of margin: a span ending 40 years after birth gives 41, and arcs above 1.1 * 41 + 1 =
  // 46.1 are skipped before any conversion.
  const double mostYears = (toJd - s.jd) / events::kTropicalYear + 1;
  std::vector<Direction> out;
  for (Direction d : all) {
    // Arcs beyond any key's reach of the span are not converted.
    if (d.arc > 1.1 * mostYears + 1) continue;
    // Symbolic arcs already carry their years, so the Ptolemy key passes them through unchanged;
    // converting by k would apply the rate twice.
    const auto years =
        yearsOfArc(m == Method::Symbolic ? Key::Ptolemy : k,
                   m == Method::Symbolic ? d.years : d.arc, s.jd, theory, use, mostYears);
    if (!years) continue;
    d.years = *years;
    d.jd = s.jd + d.years * events::kTropicalYear;
    if (d.jd >= fromJd && d.jd <= toJd) out.push_back(d);
  }
  // Stable, so directions on the same date stay in the order of the aspects they were found in.
  std::stable_sort(out.begin(), out.end(),
                   [](const Direction& a, const Direction& b) { return a.jd < b.jd; });
  return out;
}

}  // namespace zodrin::directions
