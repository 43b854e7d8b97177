// The chart ephemeris: geocentric ecliptic longitudes of the Sun, the Moon, the lunar nodes
// and Mercury to Pluto for a time argument T (Julian centuries of 36525 days from
// JD 2415020.0, 1899 December 31 at 12h). Low-precision theories of the book Astronomical
// Formulae for Calculators, computed exactly as the rectification program always has: the
// strength grades and verdicts depend on the last hundredth of a degree, so the constants,
// the order of the steps and the quirks are kept as they are.
//
// Every routine is a pure function of its arguments (no state between calls).
//
// How the engine (these routines and the house cusps) is arranged for speed; the places that
// do it refer here.
// - Staged steps. Where values of one moment do not depend on each other (the planets, the
//   cusps, the Moon's terms, the sines of the Sun and of the perturbations), each step is
//   taken for all of them before the next, and each step first forms all its arguments, then
//   makes all its library calls, then uses their results: the processor works on several
//   calls at a time, and a call that lands on a wrongly guessed branch inside the library
//   finds the next argument ready. Every value still goes through exactly the operations it
//   would alone, in the same order.
// - Selections without a branch. Where either outcome is as likely as the other (the side of
//   a half-plane fix, the sign of an angle), branchlessSelect picks by a mask instead of a
//   branch the processor would guess wrong half the time.
// - Shared work. A whole chart (AllLongitudes) computes the Sun's place and the sines its
//   planets have in common once, not once per routine.
// - Compiler flags (the engine's CMakeLists files): with -fno-math-errno the library's sine,
//   cosine and square root are plain calls without errno bookkeeping (repeated ones can be
//   shared); with -fno-trapping-math the compiler may pick a side without a branch; -O3
//   unrolls the short loops over the planets and cusps in optimised builds. None of them
//   changes a result: there is no reassociation and no fused multiply-add.
// That the results stay the same bit for bit is checked, not assumed: the golden file of
// whole charts (data/golden/charts.txt, golden_test) and the plain one-step-after-another
// planet method (planet_reference_test.cpp) hold the code to them.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/ephemeris/degrees_per_radian.h"

namespace zodrin {

// a when condition holds, else b, without a branch.
inline double branchlessSelect(bool condition, double a, double b) {
  const std::uint64_t mask = std::uint64_t{0} - static_cast<std::uint64_t>(condition);
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(a) & mask) |
                               (std::bit_cast<std::uint64_t>(b) & ~mask));
}

// The one angle reduction: 0 stays 0, a positive angle goes into [0, 360), a negative one
// into (0, 360] (a negative exact multiple of 360 gives 360, not 0). Inline: a chart
// reduces about a hundred angles.
inline double Norm360(double x) {
  if (x == 0) return 0;
  double q = x / 360;
  // The whole turns are cut to a 64-bit integer (within the 32-bit range, where the program
  // has always cut them, this is the same cut); beyond that range, and for non-finite input,
  // the cut is made in floating point.
  double k = std::fabs(q) < 9223372036854775808.0 ? static_cast<double>(static_cast<long long>(q))
                                                  : std::trunc(q);
  double r = (q - k) * 360;
  // The correction (|x| / 2 / x - 0.5) * 360 is 0 for positive and -360 for negative x, so a
  // negative angle lands in (0, 360]: a negative exact multiple of 360 gives 360, which
  // stored charts rely on. For normal x the quotient is exactly +-0.5, and taking away the
  // correction is adding 360 or nothing (r is never -0 for positive x); only a subnormal x
  // loses a bit in |x| / 2, so only there (and for a NaN, which stays NaN) is it worked out.
  // The sign of an angle is as likely one way as the other: a selection (see above).
  double absX = std::fabs(x);
  if (!(absX >= 2.2250738585072014e-308)) return r - (absX / 2 / x - 0.5) * 360;
  return r + (x < 0 ? 360.0 : 0.0);
}

// Sun: apparent longitude, degrees in [0, 360); Earth-Sun distance in astronomical units.
double SunLongitude(double T);
double SunDistance(double T);

// Moon (20 periodic terms), true ascending node and its opposite point.
double MoonLongitude(double T);  // [0, 360)
double NorthNode(double T);      // [0, 360)
double SouthNode(double T);      // (0, 360]: a node at 180 gives 360
// The south node's rule on a north node n in [0, 360): n - 180 above 180, else n + 180.
double oppositeNode(double n);

// Kepler's equation in degrees: E = M + e * DegPerRad * sin E by fixed-point steps from
// E = M until the residual is below 0.0001. At most 100 steps, so that a non-finite argument
// cannot hang; every finite case of the planets converges in a handful of steps.
double SolveKepler(double M, double e);

// The mean elements of one planet at T (degrees, a in astronomical units) with the planet's
// own periodic terms already formed.
struct PlanetElements {
  double L;               // mean longitude (not reduced)
  double a;               // semi-major axis
  double e;               // eccentricity
  double i;               // inclination
  double Omega;           // longitude of the ascending node
  double M;               // mean anomaly (PlanetLongitude reduces it)
  double radiusTerms;     // added to the radius a (1 - e cos E)
  double longitudeTerms;  // added to the heliocentric longitude before its reduction
};

// Which place of the Sun the geocentric step starts from.
enum class SunPlace {
  Apparent,  // SunLongitude: every planet but Venus
  True,      // SunLongitude with nutation and aberration taken back out: Venus
};

// Whether the geocentric longitude gets the second half-plane fix. Mercury and Venus never
// need it (their geocentric X is always positive); Mars and the outer planets do, because X
// turns negative near conjunction with the Sun.
enum class GeocentricFix { None, HalfPlane };

// The arctangent of a quotient only gives (-90, 90): puts angle on the side of reference
// (adds 180 when Norm360(angle - reference) lies strictly between 90 and 270). The result
// is not reduced again and may exceed 360.
double HalfPlaneFix(double angle, double reference);

// The common planet method: elements, Kepler, true anomaly, radius, argument of latitude,
// heliocentric longitude, half-plane fix, latitude, the Sun's place, geocentric longitude.
double PlanetLongitude(double T, const PlanetElements& elements, SunPlace sun, GeocentricFix fix);

double MercuryLongitude(double T);  // [0, 360)
double VenusLongitude(double T);    // [0, 360)
double MarsLongitude(double T);     // [0, 360]
double JupiterLongitude(double T);  // [0, 360]
double SaturnLongitude(double T);   // [0, 360]
double UranusLongitude(double T);   // [0, 360]
double NeptuneLongitude(double T);  // [0, 360]

// Pluto from the table of the times it enters each 30-degree sector (about 1823 to 2095,
// earlier and later times shifted by whole revolutions). Heliocentric longitude as the arc
// fit gives it, then the geocentric longitude in [0, 360). Arguments farther than a million
// centuries from the table give NaN.
double PlutoHelioLongitude(double T);
double PlutoLongitude(double T);

// The longitude routines by body index: 1 Sun, 2 Moon, 3 North node, 4 South node,
// 5 Mercury, 6 Venus, 7 Mars, 8 Jupiter, 9 Saturn, 10 Uranus, 11 Neptune, 12 Pluto
// (element 0 is empty).
using LongitudeRoutine = double (*)(double T);
inline constexpr std::array<LongitudeRoutine, 13> kBodyLongitudeRoutine{
    nullptr,          SunLongitude,     MoonLongitude, NorthNode,        SouthNode,
    MercuryLongitude, VenusLongitude,   MarsLongitude, JupiterLongitude, SaturnLongitude,
    UranusLongitude,  NeptuneLongitude, PlutoLongitude};

// All twelve longitudes of one moment into longitude[1..12] (element 0 is left alone). The
// Sun's place and the sines the planets have in common are computed once and shared: the
// values are bit for bit those of the single routines, in less than half the time.
void AllLongitudes(double T, std::array<double, 13>& longitude);

// Only Mercury to Pluto into longitude[5..12] (the rest is left alone), bit for bit as
// AllLongitudes gives them: for a test that needs the planets alone, such as their motion.
void PlanetLongitudes(double T, std::array<double, 13>& longitude);

}  // namespace zodrin
