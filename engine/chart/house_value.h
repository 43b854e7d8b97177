// The house value of a body: its sign at T, or -1 for a planet moving backwards.
#pragma once

#include <cstdint>

namespace zodrin {

// Longitude of body b (1..12) at T from the body's own position routine.
double BodyLongitudeAt(int b, double T);

// Sign index 0..11 of body n at T, or -1 when n is one of Mercury..Pluto and retrograde
// (its longitude one day later is behind its longitude one day earlier).
int16_t houseValue(int n, double T);

// The same from the body's longitudes at T and one day before and after it (as the body's
// own routine gives them), for a caller that has all twelve at those moments.
int16_t houseValueFrom(int n, double longitudeAtT, double dayBefore, double dayAfter);

// One day in Julian centuries: the step of the retrograde test.
inline constexpr double kOneDay = 1.0 / 36525;

}  // namespace zodrin
