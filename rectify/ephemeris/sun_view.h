// The Sun's place as the nodes and planets start from it, computed once per moment so that
// a whole chart needs the Sun only once (private to the ephemeris sources). The single
// routines build it for their own T; the values are the same bit for bit.
#pragma once

#include "rectify/ephemeris/ephemeris.h"

namespace zodrin::ephemeris_detail {

struct SunView {
  double T;
  double apparent;  // SunLongitude(T)
  double distance;  // SunDistance(T)
};

inline SunView sunView(double T) { return {T, SunLongitude(T), SunDistance(T)}; }

double planetLongitude(const PlanetElements& p, const SunView& sun, SunPlace place,
                       GeocentricFix fix);
double northNode(double T, double S);
double mercuryLongitude(const SunView& sun);
double venusLongitude(const SunView& sun);
double marsLongitude(const SunView& sun);
double jupiterLongitude(const SunView& sun);
double saturnLongitude(const SunView& sun);
double uranusLongitude(const SunView& sun);
double neptuneLongitude(const SunView& sun);
double plutoLongitude(double T, double S);

}  // namespace zodrin::ephemeris_detail
