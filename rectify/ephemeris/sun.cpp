// The Sun: mean longitude and anomaly, equation of the centre, five planetary and lunar
// perturbations, then nutation and aberration for the apparent place.
#include "rectify/ephemeris/degrees.h"
#include "rectify/ephemeris/ephemeris.h"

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

}  // namespace

double SunLongitude(double T) {
  double T2 = T * T;
  double L = 279.69668 + 36000.76892 * T + 0.0003025 * T2;
  SunArguments s = sunArguments(T);
  double E = 231.19 + 20.2 * T;

  double centre = (1.91946 - 0.004789 * T - 0.000014 * T2) * sinDeg(s.M) +
                  (0.020094 - 0.0001 * T) * sinDeg(2 * s.M) + 0.000293 * sinDeg(3 * s.M);
  double trueLongitude = L + centre + 0.00134 * cosDeg(s.A) + 0.00154 * cosDeg(s.B) +
                         0.002 * cosDeg(s.C) + 0.00179 * sinDeg(s.D) + 0.00178 * sinDeg(E);
  // Nutation and aberration; the node's argument is converted term by term.
  double omega = 259.18 / DegPerRad - 1934.142 * T / DegPerRad;
  double apparent = trueLongitude - 0.00569 - 0.00479 * std::sin(omega);
  return Norm360(apparent);
}

double SunDistance(double T) {
  SunArguments s = sunArguments(T);
  double e = 0.01675104 - 0.0000418 * T - 0.000000126 * T * T;
  double H = 353.4 + 65928.7155 * T;

  double E = Norm360(SolveKepler(s.M, e));
  // The radius from the eccentric anomaly, a (1 - e cos E) with a = 1.0000002.
  return 1.0000002 * (1 - e * cosDeg(E)) + 0.00000543 * sinDeg(s.A) +
         0.00001575 * sinDeg(s.B) + 0.00001627 * sinDeg(s.C) + 0.00003076 * cosDeg(s.D) +
         0.00000927 * sinDeg(H);
}

}  // namespace zodrin
