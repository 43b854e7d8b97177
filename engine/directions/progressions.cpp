/*
 * Turns a natal sky and a later date into a progressed sky, a solar or lunar return, or a
 * profected sign. Progressions map the date to a moment near the birth and read the bodies there,
 * while the angles come from the natal RAMC moved by the Sun's gain. Both returns make a first
 * guess and hand it to one shared Newton search. Profections are plain arithmetic on the
 * Ascendant.
 */
#include "engine/directions/progressions.h"

#include <cmath>

#include "engine/events/techniques.h"

namespace zodrin::directions {
namespace {

using events::norm360;
using events::wrap180;

// Indexed by the value of Progression, and cast back to it in progressionOfId, so the order must
// match the enum.
constexpr const char* kIds[] = {"secondary", "tertiary", "minor"};
constexpr const char* kSigns[12] = {"Aries",       "Taurus",    "Gemini",   "Cancer",
                                    "Leo",         "Virgo",     "Libra",    "Scorpio",
                                    "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
using enum Body;
constexpr Body kRulers[12] = {Mars,  Venus, Mercury, Moon,   Sun,    Mercury,
                              Venus, Mars,  Jupiter, Saturn, Saturn, Jupiter};

// The moment near `guess` where the point's longitude is `target`: Newton's steps on the
// longitude and its speed (the Sun and the Moon never stand still).
double returnNear(Point p, double target, double guess, Theory theory, EngineUse& use) {
  double t = guess;
  for (int i = 0; i < 20; ++i) {
    double speed = 0;
    const double lon = pointAt(p, t, theory, use, &speed).lon;
    // wrap180 takes the short way round: from 359 to a target of 1 the step is +2 degrees, not
    // -358.
    const double step = wrap180(target - lon) / speed;
    t += step;
    if (std::fabs(step) < 1e-9) break;
  }
  return t;
}

}  // namespace

const char* progressionId(Progression p) { return kIds[static_cast<int>(p)]; }
std::optional<Progression> progressionOfId(std::string_view id) {
  for (int k = 0; k < 3; ++k)
    if (id == kIds[k]) return static_cast<Progression>(k);
  return std::nullopt;
}

// At age 30, secondary reads 30 days after birth, minor about 819.65 days, and tertiary about 401
// days (10957 / 27.321662).
double progressedMomentOf(Progression p, double birthJd, double jd) {
  const double age = events::ageInYears(jd, birthJd);
  switch (p) {
    case Progression::Secondary:
      return birthJd + age;
    case Progression::Tertiary:
      return birthJd + (jd - birthJd) / kSiderealMonth;
    case Progression::Minor:
      break;
  }
  return birthJd + age * kSiderealMonth;
}

Progressed progressedSky(const Sky& natal, Progression p, double jd, HouseSystem system,
                         Theory theory, EngineUse& use) {
  Progressed r;
  r.kind = p;
  r.moment = progressedMomentOf(p, natal.jd, jd);
  for (int k = 0; k < kBodyPoints; ++k) r.body[k] = pointAt(bodyPoint(k), r.moment, theory, use);
  const double gain = events::bodyRightAscension(Body::Sun, r.moment, theory, use) -
                      events::bodyRightAscension(Body::Sun, natal.jd, theory, use);
  // A gain that is off by a whole turn, because the Sun's right ascension passed 0 in between, is
  // absorbed by norm360.
  r.ramc = norm360(natal.ramc + gain);
  r.houses = events::housesOfRamc(r.ramc, natal.latitude, natal.eps, system);
  return r;
}

double solarReturn(const Sky& natal, int year, Theory theory, EngineUse& use) {
  int y, m, d;
  double hours;
  events::calendarDate(natal.jd, y, m, d, hours);
  const double guess = events::julianDay(year, m, d, hours);
  return returnNear(Point::Sun, natal.body[0].lon, guess, theory, use);
}

double lunarReturn(const Sky& natal, double fromJd, Theory theory, EngineUse& use) {
  // The Moon gains some 13 degrees a day: the day it passes the natal place, then Newton.
  const double target = natal.body[1].lon;
  double t = fromJd;
  double before = wrap180(pointAt(Point::Moon, t, theory, use).lon - target);
  if (before == 0) return t;
  for (int k = 0; k < 30; ++k) {
    const double after = wrap180(pointAt(Point::Moon, t + 1, theory, use).lon - target);
    // Only the rise through zero is the return; the jump from +180 to -180 opposite the target
    // goes from positive to negative and is passed over. With before -5 and after 8, the guess is
    // t + 5/13.
    if (before < 0 && after >= 0) {
      const double r =
          returnNear(Point::Moon, target, t + (-before) / (after - before), theory, use);
      // Newton's last step may land a hair before fromJd.
      return r < fromJd ? fromJd : r;
    }
    before = after;
    t += 1;
  }
  return t;
}

Profection profection(double natalAsc, int age) {
  Profection p;
  p.age = age;
  p.ascendant = norm360(natalAsc + 30.0 * age);
  // An Ascendant of 350 at age 2 gives 410, reduced to 50: sign 1, Taurus, ruled by Venus.
  p.sign = static_cast<int>(p.ascendant / 30) % 12;
  p.ruler = kRulers[p.sign];
  return p;
}

// The double remainder also accepts negative signs: -1 gives 11, Pisces.
const char* signId(int sign) { return kSigns[((sign % 12) + 12) % 12]; }

}  // namespace zodrin::directions
