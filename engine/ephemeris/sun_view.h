// The Sun's place as the nodes and planets start from it, computed once per moment so that
// a whole chart needs the Sun only once (private to the ephemeris sources). The single
// routines build it for their own T; the values are the same bit for bit.
#pragma once

#include <cstddef>

#include "engine/ephemeris/ephemeris.h"

namespace zodrin::ephemeris_detail {

struct SunView {
  double T;
  double apparent;      // SunLongitude(T)
  double distance;      // SunDistance(T)
  double nutationSine;  // the sine of the nutation term in the apparent place
};

// Both places from one set of the Sun's sines and cosines.
SunView sunView(double T);

// SolveKepler with the sine of M, the first step's sine, already known; and the same for
// count <= kMaxPlanetBatch equations at once (each exactly as alone).
inline constexpr std::size_t kMaxPlanetBatch = 8;
double solveKepler(double M, double e, double sinM);
void solveKeplers(const double* M, const double* e, const double* sinM, double* E,
                  std::size_t count);

// One planet for the common method: its elements at the moment and how it is referred.
struct PlanetJob {
  PlanetElements elements;
  SunPlace place;
  GeocentricFix fix;
};
double planetLongitude(const PlanetJob& job, const SunView& sun);
// count <= kMaxPlanetBatch planets of the moment of sun at once, each exactly as alone.
void planetLongitudes(const PlanetJob* jobs, std::size_t count, const SunView& sun,
                      double* longitude);

double northNode(double T, double S);
PlanetJob mercuryJob(double T);
PlanetJob venusJob(double T);
PlanetJob marsJob(double T);

// The great inequality's sines and cosines that Jupiter and Saturn take (upsilon is
// T / 5 + 0.1, zeta = Q - P; V = 5 Q - 2 P; the sine of 3 zeta is Saturn's alone).
struct GreatInequality {
  double upsilon, zeta;
  double sinV, cosV, sinQ, cosQ, sinZ, cosZ, sin2Z, cos2Z, sin3Z;
};
GreatInequality greatInequality(double T);
PlanetJob jupiterJob(double T, const GreatInequality& g);
PlanetJob saturnJob(double T, const GreatInequality& g);

// The sines and cosines of eta = 2 G - S that Uranus and Neptune both take.
struct OuterResonance {
  double sinEta, cosEta, sin2Eta, cos2Eta;
};
OuterResonance outerResonance(double T);
PlanetJob uranusJob(double T, const OuterResonance& r);
PlanetJob neptuneJob(double T, const OuterResonance& r);

double plutoLongitude(double T, double S);

}  // namespace zodrin::ephemeris_detail
