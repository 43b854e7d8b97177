#include <array>

#include "engine/ephemeris/ephemeris.h"
#include "engine/ephemeris/sun_view.h"

namespace zodrin {

using namespace ephemeris_detail;

namespace {

// Mercury to Pluto into longitude[5..12] from the Sun's place of their moment; Mercury to
// Neptune go through the common method together.
void planetLongitudes(const SunView& sun, std::array<double, 13>& longitude) {
  const double T = sun.T;
  const GreatInequality g = greatInequality(T);
  const OuterResonance r = outerResonance(T);
  const std::array<PlanetJob, 7> jobs{mercuryJob(T),    venusJob(T),     marsJob(T),
                                      jupiterJob(T, g), saturnJob(T, g), uranusJob(T, r),
                                      neptuneJob(T, r)};
  planetLongitudes(jobs.data(), jobs.size(), sun, &longitude[5]);
  longitude[12] = plutoLongitude(T, sun.apparent);
}

}  // namespace

void AllLongitudes(double T, std::array<double, 13>& longitude) {
  SunView sun = sunView(T);
  longitude[1] = sun.apparent;
  longitude[2] = MoonLongitude(T);
  longitude[3] = northNode(T, sun.apparent);
  longitude[4] = oppositeNode(longitude[3]);
  planetLongitudes(sun, longitude);
}

void PlanetLongitudes(double T, std::array<double, 13>& longitude) {
  planetLongitudes(sunView(T), longitude);
}

}  // namespace zodrin
