// The Sun: mean longitude and anomaly, equation of the centre, five planetary and lunar
// perturbations, then nutation and aberration for the apparent place.
#include "engine/ephemeris/degrees.h"
#include "engine/ephemeris/ephemeris.h"
#include "engine/ephemeris/sun_view.h"

namespace zodrin {

using namespace ephemeris_detail;

namespace {

// The arguments both Sun routines share. None is reduced: the library sine and cosine
// reduce their radian arguments themselves.
struct SunArguments {
  double M, A, B, C, D;
};

SunArguments sunArguments(double T) {
  double T2 = T * T;
  double T3 = T * T * T;
  return {
      358.475833 + 35999.04975 * T - 0.00015 * T2 - 0.0000033 * T3,
      153.22 + 22518.7541 * T,
      216.57 + 45037.5082 * T,
      312.69 + 32964.3577 * T,
      350.74 + 445267.1142 * T - 0.00144 * T2,
  };
}

// The sines and cosines the Sun takes: of the shared arguments the longitude takes one of
// each pair and the distance the other (and Kepler's equation starts from the sine of M);
// the rest belong to one place each. All arguments are formed before the first call (staged,
// see ephemeris.h).
struct SunTrig {
  double sinM, sinA, cosA, sinB, cosB, sinC, cosC, sinD, cosD;
  double sin2M, sin3M, sinE, sinOmega, sinH;
};

// The nutation's argument of the node (converted term by term); Venus takes the same term
// back out.
inline double nutationArgument(double T) { return 259.18 / DegPerRad - 1934.142 * T / DegPerRad; }

inline SunTrig sunTrig(double T, const SunArguments& s) {
  const double x[] = {rad(s.M),
                      rad(s.A),
                      rad(s.B),
                      rad(s.C),
                      rad(s.D),
                      rad(2 * s.M),
                      rad(3 * s.M),
                      rad(231.19 + 20.2 * T),
                      nutationArgument(T),
                      rad(353.4 + 65928.7155 * T)};
  SunTrig t;
  t.sinM = std::sin(x[0]);
  t.sinA = std::sin(x[1]);
  t.cosA = std::cos(x[1]);
  t.sinB = std::sin(x[2]);
  t.cosB = std::cos(x[2]);
  t.sinC = std::sin(x[3]);
  t.cosC = std::cos(x[3]);
  t.sinD = std::sin(x[4]);
  t.cosD = std::cos(x[4]);
  t.sin2M = std::sin(x[5]);
  t.sin3M = std::sin(x[6]);
  t.sinE = std::sin(x[7]);
  t.sinOmega = std::sin(x[8]);
  t.sinH = std::sin(x[9]);
  return t;
}

inline double apparentLongitude(double T, const SunTrig& t) {
  double T2 = T * T;
  double L = 279.69668 + 36000.76892 * T + 0.0003025 * T2;

  double centre = (1.91946 - 0.004789 * T - 0.000014 * T2) * t.sinM +
                  (0.020094 - 0.0001 * T) * t.sin2M + 0.000293 * t.sin3M;
  double trueLongitude = L + centre + 0.00134 * t.cosA + 0.00154 * t.cosB + 0.002 * t.cosC +
                         0.00179 * t.sinD + 0.00178 * t.sinE;
  // Nutation and aberration.
  double apparent = trueLongitude - 0.00569 - 0.00479 * t.sinOmega;
  return Norm360(apparent);
}

inline double distance(double T, const SunArguments& s, const SunTrig& t) {
  double e = 0.01675104 - 0.0000418 * T - 0.000000126 * T * T;

  double E = Norm360(solveKepler(s.M, e, t.sinM));
  // The radius from the eccentric anomaly, a (1 - e cos E) with a = 1.0000002.
  return 1.0000002 * (1 - e * cosDeg(E)) + 0.00000543 * t.sinA + 0.00001575 * t.sinB +
         0.00001627 * t.sinC + 0.00003076 * t.cosD + 0.00000927 * t.sinH;
}

}  // namespace

double SunLongitude(double T) { return apparentLongitude(T, sunTrig(T, sunArguments(T))); }

double SunDistance(double T) {
  SunArguments s = sunArguments(T);
  return distance(T, s, sunTrig(T, s));
}

SunView ephemeris_detail::sunView(double T) {
  SunArguments s = sunArguments(T);
  SunTrig t = sunTrig(T, s);
  return {T, apparentLongitude(T, t), distance(T, s, t), t.sinOmega};
}

}  // namespace zodrin
