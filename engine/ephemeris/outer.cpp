// Jupiter and Saturn with their great inequality; Uranus and Neptune with the perturbations
// by the planets inside them. All four take the common planet method with both half-plane
// fixes and the Sun's apparent place.
#include "engine/ephemeris/degrees.h"
#include "engine/ephemeris/ephemeris.h"
#include "engine/ephemeris/sun_view.h"

namespace zodrin {

using namespace ephemeris_detail;

namespace {

// Auxiliary angles of the outer planets (degrees, not reduced; upsilon is a pure number).
struct OuterArguments {
  double upsilon;  // T / 5 + 0.1
  double P;        // Jupiter
  double Q;        // Saturn
};

// The fields are filled by position here and unpacked by position where callers write auto [v, P,
// Q], so their order must stay the same in both. The angles may grow past 360 because they only
// feed sines and cosines, in whole multiples.
OuterArguments outerArguments(double T) {
  return {T / 5 + 0.1, 237.47555 + 3034.9061 * T, 265.9165 + 1222.1139 * T};
}

// The arctangent of the geocentric step covers only half a circle, so these planets need the
// second fix. Jupiter at opposition: l - S is 180, Y is 0 and X is about -5.2 + 1 = -4.2, so the
// arctangent is 0 and lambda falls on the Sun. That is 180 from l, and HalfPlaneFix turns it
// round. Comparing with l works because an outer planet seen from the Earth stays well within 90
// degrees of its heliocentric longitude, about 11 for Jupiter.
PlanetJob outerJob(const PlanetElements& p) {
  return {p, SunPlace::Apparent, GeocentricFix::HalfPlane};
}

}  // namespace

// Computes the sines and cosines that jupiterJob and saturnJob both need, so one result can serve
// both planets. It holds for a single moment: pass the jobs the same T that was used here.
GreatInequality ephemeris_detail::greatInequality(double T) {
  auto [v, P, Q] = outerArguments(T);
  // Five turns of Saturn nearly equal two of Jupiter, so V creeps: 5 * 1222.1139 - 2 * 3034.9061
  // is about 40.76 degrees a century, one turn in some 883 years.
  double V = 5 * Q - 2 * P;
  double zeta = Q - P;
  // All arguments before the first call (staged, see ephemeris.h); Saturn's sine of 3 zeta
  // comes along.
  const double x[] = {rad(V), rad(Q), rad(zeta), rad(2 * zeta), rad(3 * zeta)};
  GreatInequality g{};
  g.upsilon = v;
  g.zeta = zeta;
  g.sinV = std::sin(x[0]);
  g.cosV = std::cos(x[0]);
  g.sinQ = std::sin(x[1]);
  g.cosQ = std::cos(x[1]);
  g.sinZ = std::sin(x[2]);
  g.cosZ = std::cos(x[2]);
  g.sin2Z = std::sin(x[3]);
  g.cos2Z = std::cos(x[3]);
  g.sin3Z = std::sin(x[4]);
  return g;
}

double JupiterLongitude(double T) {
  return planetLongitude(jupiterJob(T, greatInequality(T)), sunView(T));
}

PlanetJob ephemeris_detail::jupiterJob(double T, const GreatInequality& g) {
  double T2 = T * T;
  double T3 = T * T * T;
  const double v = g.upsilon, sinV = g.sinV, cosV = g.cosV, sinQ = g.sinQ, cosQ = g.cosQ;
  const double sinZ = g.sinZ, cosZ = g.cosZ, sin2Z = g.sin2Z;
  double A = (0.331364 - 0.010281 * v - 0.004692 * v * v) * sinV + 0.013619 * sinZ +
             0.018472 * sin2Z - (0.033839 + 0.001125 * v) * cosZ * sinQ -
             (0.035681 + 0.001208 * v) * sinZ * cosQ;
  double B = (-0.020428 - 0.000675 * v + 0.000197 * v * v) * cosV + 0.034036 * cosZ * sinQ +
             0.037761 * sinZ * cosQ;

  // The braces matter: radiusTerms and longitudeTerms are not assigned below, yet planetLongitudes
  // adds both.
  PlanetElements p{};
  p.L = 238.049257 + 3036.301987 * T + 0.0003347 * T2 - 0.00000165 * T3 + A;
  p.a = 5.202561;
  p.e = 0.04833475 + 0.00016418 * T - 0.0000004676 * T2 - 0.0000000017 * T3;
  p.i = 1.308736 - 0.0056961 * T + 0.0000039 * T2;
  p.Omega = 99.443414 + 1.01053 * T + 0.00035222 * T2 - 0.00000851 * T3;
  // planetLongitudes uses L - M, the perihelion's longitude. A is in both and cancels there,
  // acting only through the anomaly, while B / e turns the perihelion: a B of 0.02 degrees moves
  // it by about 0.41. p.e has to be set before this line.
  p.M = 225.32833 + 3034.69202 * T + 0.000722 * T2 + A - B / p.e;
  return outerJob(p);
}

double SaturnLongitude(double T) {
  return planetLongitude(saturnJob(T, greatInequality(T)), sunView(T));
}

// Unlike Jupiter's, Saturn's axis and eccentricity also carry periodic terms.
PlanetJob ephemeris_detail::saturnJob(double T, const GreatInequality& g) {
  double T2 = T * T;
  double T3 = T * T * T;
  const double v = g.upsilon, sinV = g.sinV, cosV = g.cosV, sinQ = g.sinQ;
  const double cosQ = g.cosQ, sinZ = g.sinZ, cosZ = g.cosZ, sin2Z = g.sin2Z, cos2Z = g.cos2Z;
  double v2 = v * v;
  double A = (-0.814181 + 0.01815 * v + 0.016714 * v2) * sinV +
             (-0.010497 + 0.160906 * v - 0.0041 * v2) * cosV - 0.148811 * sinZ - 0.040786 * sin2Z -
             0.015208 * g.sin3Z - 0.0165 * sin2Z * sinQ + (0.081344 + 0.003206 * v) * cosZ * sinQ +
             0.015019 * cos2Z * sinQ + (0.085581 + 0.002494 * v) * sinZ * cosQ +
             (0.025328 - 0.003117 * v) * cosZ * cosQ + 0.014394 * cos2Z * cosQ;
  double B = (0.077108 + 0.007186 * v - 0.001533 * v2) * sinV +
             (0.045803 - 0.014766 * v - 0.000536 * v2) * cosV - 0.075825 * sinZ * sinQ -
             0.024839 * sin2Z * sinQ - 0.072586 * cosQ - 0.150383 * cosZ * cosQ +
             0.026897 * cos2Z * cosQ;
  // Kept apart from p.e because the division of B below takes the eccentricity without its
  // periodic terms.
  double e0 = 0.05589232 - 0.0003455 * T - 0.000000728 * T2 + 0.00000000074 * T3;

  PlanetElements p{};
  p.L = 266.564377 + 1223.509884 * T + 0.0003245 * T2 - 0.0000058 * T3 + A;
  p.a = 9.554747 + 0.033629 * cosZ;
  // The whole numbers count units of the seventh decimal: -7927 stands for -0.0007927.
  p.e = e0 + (-7927 + 2548 * v + 91 * v2) * 1e-7 * sinV +
        (13381 + 1226 * v - 253 * v2) * 1e-7 * cosV + 0.0012415 * sinQ + 0.0026599 * cosZ * sinQ -
        0.0012696 * sinZ * cosQ;
  p.i = 2.492519 - 0.0039189 * T - 0.00001549 * T2 + 0.00000004 * T3;
  p.Omega = 112.790414 + 0.8731951 * T - 0.00015218 * T2 - 0.00000531 * T3;
  p.M = 175.46622 + 1221.55147 * T + 0.000502 * T2 + A - B / e0;
  return outerJob(p);
}

namespace {

// Uranus' and Neptune's own auxiliary angles: S (Uranus), G (Neptune), eta = 2G - S.
struct FarArguments {
  double S, eta;
};

// eta moves by only 2 * 218.4901 - 428.4677 = 8.5125 degrees a century, one turn in about 42
// centuries.
FarArguments farArguments(double T) {
  double S = 243.51721 + 428.4677 * T;
  double G = 83.76922 + 218.4901 * T;
  return {S, 2 * G - S};
}

}  // namespace

// Shared by uranusJob and neptuneJob for one T. The returned values go to the fields by position.
OuterResonance ephemeris_detail::outerResonance(double T) {
  double eta = farArguments(T).eta;
  const double x[] = {rad(eta), rad(2 * eta)};
  return {std::sin(x[0]), std::cos(x[0]), std::sin(x[1]), std::cos(x[1])};
}

double UranusLongitude(double T) {
  return planetLongitude(uranusJob(T, outerResonance(T)), sunView(T));
}

// Adds to the resonance the direct terms of Jupiter (P) and Saturn (Q), which go into the radius
// and the heliocentric longitude rather than the elements.
PlanetJob ephemeris_detail::uranusJob(double T, const OuterResonance& r) {
  double T2 = T * T;
  auto [v, P, Q] = outerArguments(T);
  double S = farArguments(T).S;
  const double sinEta = r.sinEta, cosEta = r.cosEta;
  double A = (0.864319 - 0.001583 * v) * sinEta + (0.082222 - 0.006833 * v) * cosEta +
             0.036017 * r.sin2Eta;
  double B = 0.120303 * sinEta + (0.019472 - 0.000947 * v) * cosEta + 0.006197 * r.sin2Eta;
  double e0 = 0.0463444 - 0.00002658 * T + 0.000000077 * T2;

  PlanetElements p{};
  p.L = 244.19747 + 429.863546 * T + 0.000316 * T2 - 0.0000006 * T * T * T + A;
  p.a = 19.21814 - 0.003825 * cosEta;
  p.e = e0 + (-3349 + 163 * v) * 1e-7 * sinEta + 0.0020981 * cosEta + 0.0001311 * r.cos2Eta;
  p.i = 0.772464 + 0.0006253 * T - 0.0000395 * T2;
  p.Omega = 73.477111 + 0.4986678 * T + 0.0013117 * T2;
  p.M = 72.64878 + 428.37911 * T + 0.000079 * T2 + A - B / e0;
  // x[1] serves both a sine and a cosine; the digit in c0, s1, c1 and c2 is the index in x.
  const double x[] = {rad(S) - rad(P), 2 * rad(S) - rad(Q), 3 * rad(S) - rad(Q)};
  const double c0 = std::cos(x[0]), s1 = std::sin(x[1]), c1 = std::cos(x[1]), c2 = std::cos(x[2]);
  p.radiusTerms = -0.025948 + 0.004985 * c0;
  p.longitudeTerms = (0.010122 - 0.000988 * v) * s1 +
                     (-0.038581 + 0.002031 * v - 0.00191 * v * v) * c1 +
                     (0.034964 - 0.001038 * v + 0.000868 * v * v) * c2;
  return outerJob(p);
}

double NeptuneLongitude(double T) {
  return planetLongitude(neptuneJob(T, outerResonance(T)), sunView(T));
}

// The terms of A have the opposite signs to those of Uranus, so when the resonance carries one
// planet ahead it holds the other back.
PlanetJob ephemeris_detail::neptuneJob(double T, const OuterResonance& r) {
  double T2 = T * T;
  double v = outerArguments(T).upsilon;
  const double sinEta = r.sinEta, cosEta = r.cosEta;
  double A = (-0.589833 + 0.001089 * v) * sinEta + (-0.056094 + 0.004685 * v) * cosEta -
             0.024286 * r.sin2Eta;
  double B = 0.024039 * sinEta - 0.025303 * cosEta;
  double e0 = 0.00899704 + 0.00000633 * T - 0.000000002 * T2;

  PlanetElements p{};
  p.L = 84.457994 + 219.885914 * T + 0.0003205 * T2 - 0.0000006 * T * T * T + A;
  p.a = 30.10957 + 0.008189 * cosEta;
  p.e = e0 + 0.0004389 * sinEta + 0.0004262 * cosEta;
  p.i = 1.779242 - 0.0095436 * T - 0.0000091 * T2;
  p.Omega = 130.681389 + 1.098935 * T + 0.00024987 * T2 - 0.000004718 * T * T * T;
  // With so small an eccentricity B is magnified about 111 times: 0.024 degrees becomes about 2.7
  // in the perihelion. Here too the divisor is e0, not p.e.
  p.M = 37.73063 + 218.46134 * T + 0.00007 * T2 + A - B / e0;
  p.radiusTerms = -0.040596;
  return outerJob(p);
}

}  // namespace zodrin
