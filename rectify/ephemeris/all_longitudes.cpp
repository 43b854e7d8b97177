#include <array>

#include "rectify/ephemeris/ephemeris.h"
#include "rectify/ephemeris/sun_view.h"

namespace zodrin {

using namespace ephemeris_detail;

void AllLongitudes(double T, std::array<double, 13>& longitude) {
  SunView sun = sunView(T);
  longitude[1] = sun.apparent;
  longitude[2] = MoonLongitude(T);
  longitude[3] = northNode(T, sun.apparent);
  longitude[4] = oppositeNode(longitude[3]);
  longitude[5] = mercuryLongitude(sun);
  longitude[6] = venusLongitude(sun);
  longitude[7] = marsLongitude(sun);
  longitude[8] = jupiterLongitude(sun);
  longitude[9] = saturnLongitude(sun);
  longitude[10] = uranusLongitude(sun);
  longitude[11] = neptuneLongitude(sun);
  longitude[12] = plutoLongitude(T, sun.apparent);
}

}  // namespace zodrin
