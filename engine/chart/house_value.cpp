#include "engine/chart/house_value.h"

#include "engine/chart/chart.h"
#include "engine/ephemeris/ephemeris.h"

namespace zodrin {

double BodyLongitudeAt(int b, double T) {
  return (b >= 1 && b <= kBodies) ? kBodyLongitudeRoutine[b](T) : 0;
}

int16_t houseValueFrom(int n, double longitudeAtT, double dayBefore, double dayAfter) {
  if (n >= Mercury && n <= Pluto && Norm360(dayAfter - dayBefore) > 180) return -1;
  // Some routines return 360 for a longitude at the start of Aries. A longitude that is not
  // a number (a time far outside the theories) gives Aries rather than an undefined cast.
  if (!(longitudeAtT >= 0 && longitudeAtT <= 360)) return 0;
  return static_cast<int16_t>(static_cast<int>(longitudeAtT / 30) % 12);
}

int16_t houseValue(int n, double T) {
  const bool planet = n >= Mercury && n <= Pluto;
  return houseValueFrom(n, BodyLongitudeAt(n, T), planet ? BodyLongitudeAt(n, T - kOneDay) : 0,
                        planet ? BodyLongitudeAt(n, T + kOneDay) : 0);
}

}  // namespace zodrin
