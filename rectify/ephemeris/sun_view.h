// The Sun's place as the nodes and planets start from it, computed once per moment so that
// a whole chart needs the Sun only once (private to the ephemeris sources). The single
// routines build it for their own T; the values are the same bit for bit.
#pragma once

#include "rectify/ephemeris/ephemeris.h"

namespace zodrin::ephemeris_detail {

struct SunView {
  double T;
  double apparent;      // SunLongitude(T)
  double distance;      // SunDistance(T)
  double nutationSine;  // the sine of the nutation term in the apparent place
};

// Both places from one set of the Sun's sines and cosines.
SunView sunView(double T);

// SolveKepler with the sine of M, the first step's sine, already known.
double solveKepler(double M, double e, double sinM);

double planetLongitude(const PlanetElements& p, const SunView& sun, SunPlace place,
                       GeocentricFix fix);
double northNode(double T, double S);
double mercuryLongitude(const SunView& sun);
double venusLongitude(const SunView& sun);
double marsLongitude(const SunView& sun);

// The great inequality's sines and cosines that Jupiter and Saturn both take (upsilon is
// T / 5 + 0.1, zeta = Q - P; V = 5 Q - 2 P).
struct GreatInequality {
  double upsilon, zeta;
  double sinV, cosV, sinQ, cosQ, sinZ, cosZ, sin2Z, cos2Z;
};
GreatInequality greatInequality(double T);
double jupiterLongitude(const SunView& sun, const GreatInequality& g);
double saturnLongitude(const SunView& sun, const GreatInequality& g);

// The sines and cosines of eta = 2 G - S that Uranus and Neptune both take.
struct OuterResonance {
  double sinEta, cosEta, sin2Eta, cos2Eta;
};
OuterResonance outerResonance(double T);
double uranusLongitude(const SunView& sun, const OuterResonance& r);
double neptuneLongitude(const SunView& sun, const OuterResonance& r);
double plutoLongitude(double T, double S);

}  // namespace zodrin::ephemeris_detail
