// The house value of a body: its sign at T, or -1 for a planet moving backwards.
#pragma once

#include <cstdint>

namespace zodrin {

// Longitude of body b (1..12) at T from the body's own position routine.
double BodyLongitudeAt(int b, double T);

// Sign index 0..11 of body n at T, or -1 when n is one of Mercury..Pluto and retrograde
// (its longitude one day later is behind its longitude one day earlier).
int16_t houseValue(int n, double T);

// The same with the longitude at T already known (it must come from BodyLongitudeAt).
int16_t houseValueWith(int n, double T, double longitudeAtT);

}  // namespace zodrin
