/*
 * Fills a table of longitudes, indexed by body, for one moment. The Sun is computed once and
 * handed to the node and planet routines, and both public functions share one helper for entries 5
 * to 12.
 */
#include <array>

#include "rectify/ephemeris/ephemeris.h"
#include "rectify/ephemeris/sun_view.h"

namespace zodrin {

using namespace ephemeris_detail;

namespace {

// Mercury to Pluto into longitude[5..12] from the Sun's place of their moment.
void planetLongitudes(const SunView& sun, std::array<double, 13>& longitude) {
  longitude[5] = mercuryLongitude(sun);
  longitude[6] = venusLongitude(sun);
  longitude[7] = marsLongitude(sun);
  // Jupiter and Saturn share these terms, as Uranus and Neptune share the resonance below, so each
  // set is computed once.
  const GreatInequality g = greatInequality(sun.T);
  longitude[8] = jupiterLongitude(sun, g);
  longitude[9] = saturnLongitude(sun, g);
  const OuterResonance r = outerResonance(sun.T);
  longitude[10] = uranusLongitude(sun, r);
  longitude[11] = neptuneLongitude(sun, r);
  longitude[12] = plutoLongitude(sun.T, sun.apparent);
}

}  // namespace

void AllLongitudes(double T, std::array<double, 13>& longitude) {
  SunView sun = sunView(T);
  longitude[1] = sun.apparent;
  longitude[2] = MoonLongitude(T);
  longitude[3] = northNode(T, sun.apparent);
  // Entry 3 must already be stored, because the south node is derived from it.
  longitude[4] = oppositeNode(longitude[3]);
  planetLongitudes(sun, longitude);
}

// Entries 0 to 4 keep whatever the caller had in them.
void PlanetLongitudes(double T, std::array<double, 13>& longitude) {
  planetLongitudes(sunView(T), longitude);
}

}  // namespace zodrin
