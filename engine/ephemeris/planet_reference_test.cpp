// The common planet method written plainly, one planet at a time and one step after the
// other, against the staged code that works on several planets at once (see ephemeris.h):
// over many moments every planet's longitude must come out bit for bit the same, both from
// its single routine and from the whole chart's batch.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/ephemeris/ephemeris.h"
#include "engine/ephemeris/sun_view.h"

namespace zodrin {
namespace {

// The plain angle reduction: the whole turns cut off toward zero, and a negative angle
// taken into (0, 360] by (|x| / 2 / x - 0.5) * 360, which is -360 for it and 0 otherwise.
double reduced(double x) {
  if (x == 0) return 0;
  double q = x / 360;
  double r = (q - std::trunc(q)) * 360;
  return r - (std::fabs(x) / 2 / x - 0.5) * 360;
}

double sinD(double degrees) { return std::sin(degrees / DegPerRad); }
double cosD(double degrees) { return std::cos(degrees / DegPerRad); }
double atanD(double x) { return DegPerRad * std::atan(x); }

// angle + 180 when it lies on the far side of reference.
double onSideOf(double angle, double reference) {
  double offset = reduced(angle - reference);
  return offset > 90 && offset < 270 ? angle + 180 : angle;
}

double referenceLongitude(double T, const PlanetElements& p, SunPlace place, GeocentricFix fix) {
  // Elements: the mean anomaly reduced.
  const double M = reduced(p.M);

  // Kepler's equation by fixed-point steps from E = M.
  double E = M;
  for (int step = 0; step < 100; ++step) {
    E = M + p.e * DegPerRad * sinD(E);
    if (std::fabs(E - M - p.e * DegPerRad * sinD(E)) < 0.0001) break;
  }
  E = reduced(E);

  // True anomaly: tan(nu / 2) = sqrt((1 + e) / (1 - e)) tan(E / 2).
  const double tanHalfE = sinD(E / 2) / cosD(E / 2);
  const double nu = 2 * DegPerRad * std::atan(tanHalfE * std::sqrt((1 + p.e) / (1 - p.e)));

  // Radius.
  const double r = p.a * (1 - p.e * cosD(E)) + p.radiusTerms;

  // Argument of latitude.
  const double u = reduced(p.L + nu - M - p.Omega);

  // Heliocentric longitude, then put on the side of u.
  const double l0 = reduced(atanD(cosD(p.i) * sinD(u) / cosD(u)) + p.Omega + p.longitudeTerms);
  const double l = onSideOf(l0, p.Omega + u);

  // Heliocentric latitude: arcsin(sin u sin i) as the program's arcsine.
  const double sinB = sinD(u) * sinD(p.i);
  const double b = atanD(sinB / std::sqrt(1 - sinB * sinB));

  // The Sun's place: the apparent one, or for Venus the true one (nutation and aberration
  // taken back out).
  double S = SunLongitude(T);
  if (place == SunPlace::True) {
    S += 0.00569 + 0.00479 * std::sin(259.18 / DegPerRad - 1934.142 * T / DegPerRad);
  }
  const double R = SunDistance(T);

  // Geocentric longitude.
  const double Y = r * cosD(b) * sinD(l - S);
  const double X = r * cosD(b) * cosD(l - S) + R;
  const double lambda = S + atanD(Y / X);
  if (fix == GeocentricFix::None) return reduced(lambda);
  const double fixed = onSideOf(reduced(lambda), l);
  return fixed > 360 ? fixed - 360 : fixed;
}

// Mercury to Neptune (body indices 5 to 11) with their elements from the ephemeris.
std::array<ephemeris_detail::PlanetJob, 7> jobsAt(double T) {
  using namespace ephemeris_detail;
  const GreatInequality g = greatInequality(T);
  const OuterResonance o = outerResonance(T);
  return {mercuryJob(T),   venusJob(T),     marsJob(T),      jupiterJob(T, g),
          saturnJob(T, g), uranusJob(T, o), neptuneJob(T, o)};
}

const char* const kPlanetName[7] = {"Mercury", "Venus",  "Mars",   "Jupiter",
                                    "Saturn",  "Uranus", "Neptune"};
constexpr LongitudeRoutine kPlanetRoutine[7] = {MercuryLongitude, VenusLongitude,  MarsLongitude,
                                                JupiterLongitude, SaturnLongitude, UranusLongitude,
                                                NeptuneLongitude};

std::string hex(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

// Every day of two centuries around the epoch is too many for a unit test; moments drawn
// from 1900-2100 (where the charts are) and from the whole range of a 16-bit year, plus the
// epochs themselves and the ends of that range.
std::vector<double> moments() {
  std::vector<double> T{0.0, 0.5 / 36525, 1.0, -346.8, 308.7};
  std::mt19937 rng(20240612);
  std::uniform_real_distribution<double> usual(0.0, 2.0), any(-346.8, 308.7);
  for (int k = 0; k < 20000; ++k) T.push_back(usual(rng));
  for (int k = 0; k < 5000; ++k) T.push_back(any(rng));
  return T;
}

TEST(PlanetReference, StagedMethodIsBitForBitThePlainOne) {
  int differences = 0;
  for (double T : moments()) {
    const auto jobs = jobsAt(T);
    std::array<double, 13> all{}, planets{};
    AllLongitudes(T, all);
    PlanetLongitudes(T, planets);
    for (int k = 0; k < 7; ++k) {
      const PlanetElements& p = jobs[k].elements;
      const double expected = referenceLongitude(T, p, jobs[k].place, jobs[k].fix);
      const double got[] = {PlanetLongitude(T, p, jobs[k].place, jobs[k].fix), kPlanetRoutine[k](T),
                            all[5 + k], planets[5 + k]};
      const char* const from[] = {"PlanetLongitude", "its routine", "AllLongitudes",
                                  "PlanetLongitudes"};
      for (int w = 0; w < 4; ++w) {
        if (hex(got[w]) == hex(expected)) continue;
        if (++differences <= 20) {
          ADD_FAILURE() << kPlanetName[k] << " at T " << hex(T) << " from " << from[w] << ": "
                        << hex(got[w]) << ", the plain method gives " << hex(expected);
        }
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace zodrin
