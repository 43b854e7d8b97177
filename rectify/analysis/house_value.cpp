#include "rectify/analysis/house_value.h"

#include "rectify/analysis/chart.h"
#include "rectify/ephemeris/ephemeris.h"

namespace zodrin {

double BodyLongitudeAt(int b, double T) {
  switch (b) {
    case Sun: return SunLongitude(T);
    case Moon: return MoonLongitude(T);
    case NorthNodeBody: return NorthNode(T);
    case SouthNodeBody: return SouthNode(T);
    case Mercury: return MercuryLongitude(T);
    case Venus: return VenusLongitude(T);
    case Mars: return MarsLongitude(T);
    case Jupiter: return JupiterLongitude(T);
    case Saturn: return SaturnLongitude(T);
    case Uranus: return UranusLongitude(T);
    case Neptune: return NeptuneLongitude(T);
    case Pluto: return PlutoLongitude(T);
    default: return 0;
  }
}

int16_t houseValueWith(int n, double T, double longitudeAtT) {
  if (n >= Mercury && n <= Pluto) {
    constexpr double oneDay = 1.0 / 36525;
    const double motion = Norm360(BodyLongitudeAt(n, T + oneDay) - BodyLongitudeAt(n, T - oneDay));
    if (motion > 180) return -1;
  }
  // Some routines return 360 for a longitude at the start of Aries. A longitude that is not
  // a number (a time far outside the theories) gives Aries rather than an undefined cast.
  if (!(longitudeAtT >= 0 && longitudeAtT <= 360)) return 0;
  return static_cast<int16_t>(static_cast<int>(longitudeAtT / 30) % 12);
}

int16_t houseValue(int n, double T) { return houseValueWith(n, T, BodyLongitudeAt(n, T)); }

}  // namespace zodrin
