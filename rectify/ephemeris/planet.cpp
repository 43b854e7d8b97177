// The common planet method and the inner planets Mercury, Venus and Mars.
#include <cmath>

#include "rectify/ephemeris/degrees.h"
#include "rectify/ephemeris/ephemeris.h"
#include "rectify/ephemeris/sun_view.h"

namespace zodrin {

using namespace ephemeris_detail;

double SolveKepler(double M, double e) { return solveKepler(M, e, sinDeg(M)); }

// Repeats E = M + e sin E in degrees, with DegPerRad scaling the eccentricity. sinM must be the
// sine of M, because it stands for sin E in the first step. For M = 90 and e = 0.2 the first E is
// about 101.46 and the residual about 0.23, so the loop goes on. It ends below 0.0001 degree, or
// after kMaxSteps with the last value reached.
double ephemeris_detail::solveKepler(double M, double e, double sinM) {
  constexpr int kMaxSteps = 100;
  double E = M;
  double sinE = sinM;
  for (int step = 0; step < kMaxSteps; ++step) {
    E = M + e * DegPerRad * sinE;
    // The residual's sine is the next step's sine.
    sinE = sinDeg(E);
    if (std::fabs(E - M - e * DegPerRad * sinE) < 0.0001) break;
  }
  return E;
}

// Adds a half turn when the angle points away from the reference: 10 against 200 has offset 170
// and becomes 190. The result is not reduced, so 200 against 10 gives 380 and the caller must
// bring it back.
double HalfPlaneFix(double angle, double reference) {
  double offset = Norm360(angle - reference);
  return (offset > 90 && offset < 270) ? angle + 180 : angle;
}

namespace {

double sunPlace(const SunView& sun, SunPlace place) {
  double S = sun.apparent;
  if (place == SunPlace::True) {
    // Venus is referred to the true Sun: the nutation and aberration of the apparent
    // longitude are taken back out.
    S += 0.00569 + 0.00479 * sun.nutationSine;
  }
  return S;
}

}  // namespace

double PlanetLongitude(double T, const PlanetElements& p, SunPlace sun, GeocentricFix fix) {
  return ephemeris_detail::planetLongitude(p, sunView(T), sun, fix);
}

double ephemeris_detail::planetLongitude(const PlanetElements& p, const SunView& sun,
                                         SunPlace place, GeocentricFix fix) {
  // Elements and Kepler's equation.
  double M = Norm360(p.M);
  double E = Norm360(SolveKepler(M, p.e));
  // True anomaly, in (-180, 180).
  double tanHalfE = sinDeg(E / 2) / cosDeg(E / 2);
  // The arctangent lies within 90 degrees of zero, so doubling it covers the full circle and no
  // half-plane correction is needed here. The square root needs an eccentricity below 1.
  double nu = 2 * DegPerRad * std::atan(tanHalfE * std::sqrt((1 + p.e) / (1 - p.e)));
  double r = p.a * (1 - p.e * cosDeg(E)) + p.radiusTerms;
  // Argument of latitude and heliocentric longitude, put on the side of u.
  double u = Norm360(p.L + nu - M - p.Omega);
  // Dividing by cos u loses the half plane, so l0 may be 180 degrees off until the next line
  // compares it with Omega + u.
  double l0 = Norm360(atanDeg(cosDeg(p.i) * sinDeg(u) / cosDeg(u)) + p.Omega + p.longitudeTerms);
  double l = HalfPlaneFix(l0, p.Omega + u);
  double b = asinDeg(sinDeg(u) * sinDeg(p.i));
  // From the Sun to the Earth.
  double S = sunPlace(sun, place);
  double R = sun.distance;
  // Y and X are measured across and along the Sun's direction S; adding R to X moves the origin
  // from the Sun to the Earth.
  double Y = r * cosDeg(b) * sinDeg(l - S);
  double X = r * cosDeg(b) * cosDeg(l - S) + R;
  double lambda = S + atanDeg(Y / X);
  // Without the fix, lambda stays within 90 degrees of the Sun. That holds for Mercury and Venus,
  // whose orbits lie inside the Earth's, so X stays positive.
  if (fix == GeocentricFix::None) return Norm360(lambda);
  // A planet outside the Earth's orbit can stand opposite the Sun, where X is negative and the
  // arctangent is a half turn off. Its heliocentric longitude l tells which half is right.
  double fixed = HalfPlaneFix(Norm360(lambda), l);
  // The half turn can lift the angle above 360, so one turn is taken off: 380 becomes 20.
  return fixed > 360 ? fixed - 360 : fixed;
}

double MercuryLongitude(double T) { return ephemeris_detail::mercuryLongitude(sunView(T)); }

double ephemeris_detail::mercuryLongitude(const SunView& sun) {
  double T = sun.T;
  double T2 = T * T;
  PlanetElements p{};
  p.L = 178.179078 + 149474.07078 * T + 0.0003011 * T2;
  p.a = 0.3870986;
  p.e = 0.20561421 + 0.00002046 * T - 0.00000003 * T2;
  p.i = 7.002881 + 0.0018608 * T - 0.0000183 * T2;
  p.Omega = 47.145944 + 1.1852083 * T + 0.0001739 * T2;
  p.M = 102.27938 + 149472.51529 * T + 0.000007 * T2;
  // Perturbations by Venus and Jupiter from their mean anomalies.
  double M = Norm360(p.M);
  // This is the same polynomial as the mean anomaly in venusLongitude, so a change to one belongs
  // in the other.
  double V = Norm360(212.60322 + 58517.80387 * T + 0.001286 * T2);
  double J = Norm360(225.32833 + 3034.69202 * T + 0.000722 * T2);
  // These terms are added to the radius and so share the unit of p.a, while the longitude terms
  // below are in degrees.
  p.radiusTerms = 0.000007525 * std::cos(2 * rad(J) - rad(M) + rad(53.013)) +
                  0.000006802 * std::cos(5 * rad(V) - 3 * rad(M) - rad(259.918)) +
                  0.000005457 * std::cos(2 * rad(V) - 2 * rad(M) - rad(71.188)) +
                  0.000003569 * std::cos(5 * rad(V) - rad(M) - rad(77.75));
  p.longitudeTerms = 0.00204 * std::cos(5 * rad(V) - 2 * rad(M) + rad(12.22)) +
                     0.00103 * std::cos(2 * rad(V) - rad(M) - rad(160.692));
  return planetLongitude(p, sun, SunPlace::Apparent, GeocentricFix::None);
}

double VenusLongitude(double T) { return ephemeris_detail::venusLongitude(sunView(T)); }

double ephemeris_detail::venusLongitude(const SunView& sun) {
  double T = sun.T;
  double T2 = T * T;
  PlanetElements p{};
  p.L = 342.767053 + 58519.21191 * T + 0.0003097 * T2;
  p.a = 0.7233316;
  p.e = 0.00682069 - 0.00004774 * T + 0.000000091 * T2;
  p.i = 3.393631 + 0.0010058 * T - 0.000001 * T2;
  p.Omega = 75.779647 + 0.89985 * T + 0.00041 * T2;
  p.M = 212.60322 + 58517.80387 * T + 0.001286 * T2;
  // Perturbations by the Earth, from the Sun's mean anomaly (not reduced).
  double M = Norm360(p.M);
  // Matches the Sun's mean anomaly M in sunArguments. It can stay unreduced because it is used
  // only inside cosines.
  double Ms = 358.475833 + 35999.04975 * T - 0.00015 * T2 - 0.0000033 * T * T * T;
  p.radiusTerms = 0.000022501 * std::cos(2 * rad(Ms) - 2 * rad(M) - rad(58.208)) +
                  0.000019045 * std::cos(3 * rad(Ms) - 3 * rad(M) + rad(92.577));
  p.longitudeTerms = 0.00313 * std::cos(2 * rad(Ms) - 2 * rad(M) - rad(148.225));
  // Venus alone among these three planets asks for the true Sun, which makes sunPlace undo the
  // apparent correction.
  return planetLongitude(p, sun, SunPlace::True, GeocentricFix::None);
}

double MarsLongitude(double T) { return ephemeris_detail::marsLongitude(sunView(T)); }

double ephemeris_detail::marsLongitude(const SunView& sun) {
  double T = sun.T;
  double T2 = T * T;
  // Zero initialisation matters here: Mars sets no perturbation terms, and planetLongitude adds
  // both fields regardless.
  PlanetElements p{};
  p.L = 293.737334 + 19141.69551 * T + 0.0003107 * T2;
  p.a = 1.5236883;
  p.e = 0.0933129 + 0.000092064 * T - 0.000000077 * T2;
  p.i = 1.850333 - 0.000675 * T + 0.0000126 * T2;
  p.Omega = 48.786442 + 0.7709917 * T - 0.0000014 * T2 - 0.00000533 * T * T * T;
  p.M = 319.51913 + 19139.85475 * T + 0.000181 * T2;
  return planetLongitude(p, sun, SunPlace::Apparent, GeocentricFix::HalfPlane);
}

}  // namespace zodrin
