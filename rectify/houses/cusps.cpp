// The Midheaven, the Ascendant and the Placidus cusps: a closed estimate for each cusp, then
// exactly one correction step against the Placidus condition.
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "rectify/ephemeris/ephemeris.h"
#include "rectify/houses/houses.h"

namespace zodrin {

namespace {

// The house code converts with 180/pi itself, not with the ephemeris' DegPerRad.
constexpr double kDegPerRad = 57.29577951308232;

double sinDeg(double degrees) { return std::sin(degrees / kDegPerRad); }
double cosDeg(double degrees) { return std::cos(degrees / kDegPerRad); }
double tanDeg(double degrees) { return std::tan(degrees / kDegPerRad); }
double atanDeg(double x) { return kDegPerRad * std::atan(x); }
double asinDeg(double s) { return atanDeg(s / std::sqrt(1 - s * s)); }

// The latitude in degrees and its tangent; beyond the polar limit both fields count as 0
// (the equator).
struct Site {
  double phi;
  double tanPhi;
};

Site siteOf(int16_t latitudeDeg, int16_t latitudeMin) {
  double phi = latitudeDeg + latitudeMin / 60.0;
  if (std::fabs(phi) > PolarLimit) phi = 0.0;
  return {phi, tanDeg(phi)};
}

// The arctangent only gives a half turn: adds 180 when the angle lies on the far side of its
// reference direction (offset = Norm360(angle - reference) strictly between 90 and 270),
// then takes back one turn if that went above 360.
double onSideOf(double angle, double offset) {
  if (offset > 90 && offset < 270) angle += 180;
  return angle > 360 ? angle - 360 : angle;
}

// One row of the cusp estimates: H is the cusp's hour-angle offset from RAMC, factor the
// product sin(obliquity) * fraction of tan(latitude), sign the sign it enters with, target
// the oblique ascension offset the correction aims at.
struct CuspRow {
  int n;
  double H;
  double factor;
  double sign;
  double target;
};

static constexpr std::array<CuspRow, 5> kCuspRows{{
    {1, +90, 0.3953, -1, 90},
    {2, +120, 0.2635, -1, 120},
    {3, +150, 0.13177, -1, 150},
    {5, -150, 0.13177, +1, 210},
    {6, -120, 0.26353, +1, 240},
}};

const CuspRow& cuspRow(int n) {
  for (const CuspRow& row : kCuspRows) {
    if (row.n == n) return row;
  }
  throw std::out_of_range("house cusp " + std::to_string(n) +
                          ": only cusps 1, 2, 3, 5 and 6 are computed directly");
}

double cuspEstimate(const CuspRow& row, double R, const Site& site) {
  double C = Norm360(atanDeg(sinDeg(R + row.H) /
                             (cosDeg(R + row.H) * 0.9174 + row.sign * site.tanPhi * row.factor)));
  return onSideOf(C, Norm360(C - row.H - R));
}

double obliqueAscension(double lambda, double sinBeta, double cosBeta, int n, const Site& site) {
  double sinDelta = sinBeta * 0.917437 + cosBeta * 0.39788 * sinDeg(lambda);
  double delta = asinDeg(sinDelta);
  // The sine of the right ascension; its arcsine is put in the right half by lambda.
  double e = (sinDeg(delta) * 0.917437 - sinBeta) / 0.39788 / cosDeg(delta);
  double root = std::sqrt(std::fabs(1 - e * e));
  double alpha;
  if (lambda > 90 && lambda < 270) {
    alpha = 180 - atanDeg(e / root);
    if (alpha < 90 || alpha > 270) alpha = atanDeg(-e / root);
  } else {
    alpha = atanDeg(e / root);
    if (alpha >= 90 && alpha <= 270) alpha = atanDeg(-e / root);
  }
  double g = tanDeg(delta) * site.tanPhi;
  if (std::fabs(g) >= 1) return -1.0;  // the point never rises
  double ascensionalDifference = asinDeg(g);
  int k = n <= 7 ? n - 4 : 10 - n;
  return Norm360(alpha + k * ascensionalDifference / 3);
}

// The one correction step: move RAMC by the amount the estimate C misses the Placidus
// condition; the cusp is then estimated once more from there. The trial point lies on the
// ecliptic (latitude 0: sine 0, cosine 1).
double correctedRAMC(const CuspRow& row, double R, double C, const Site& site) {
  double F = obliqueAscension(C, 0.0, 1.0, row.n, site);
  return Norm360(R + (R - F + row.target));
}

double houseCusp(const CuspRow& row, double RAMC, const Site& site) {
  double C = cuspEstimate(row, RAMC, site);
  return cuspEstimate(row, correctedRAMC(row, RAMC, C, site), site);
}

}  // namespace

double MC(double RAMC) {
  double M = Norm360(atanDeg(1.09 * sinDeg(RAMC) / cosDeg(RAMC)));
  return onSideOf(M, Norm360(M - RAMC));
}

double HouseObliqueAscension(double lambda, double beta, int n, int16_t latitudeDeg,
                             int16_t latitudeMin) {
  return obliqueAscension(lambda, sinDeg(beta), cosDeg(beta), n,
                          siteOf(latitudeDeg, latitudeMin));
}

double HouseCusp(int n, double RAMC, int16_t latitudeDeg, int16_t latitudeMin) {
  return houseCusp(cuspRow(n), RAMC, siteOf(latitudeDeg, latitudeMin));
}

double Ascendant(double RAMC, int16_t latitudeDeg, int16_t latitudeMin) {
  return HouseCusp(1, RAMC, latitudeDeg, latitudeMin);
}

double OppositeCusp(int n, double RAMC, int16_t latitudeDeg, int16_t latitudeMin) {
  switch (n) {
    case 4: return Norm360(MC(RAMC) + 180);
    case 7: case 8: case 9: case 11: case 12:
      return Norm360(HouseCusp(n - 6, RAMC, latitudeDeg, latitudeMin) + 180);
    default:
      throw std::out_of_range("house cusp " + std::to_string(n) +
                              ": only cusps 4, 7, 8, 9, 11 and 12 are opposite cusps");
  }
}

void AllCusps(double RAMC, int16_t latitudeDeg, int16_t latitudeMin,
              std::array<double, 13>& cusp) {
  Site site = siteOf(latitudeDeg, latitudeMin);
  // The five cusps computed directly do not depend on each other: each step is taken for all
  // five before the next one, so that the processor works on several at a time (each cusp
  // goes through exactly the steps of HouseCusp).
  std::array<double, kCuspRows.size()> C{}, Rc{};
  for (std::size_t k = 0; k < kCuspRows.size(); ++k) C[k] = cuspEstimate(kCuspRows[k], RAMC, site);
  for (std::size_t k = 0; k < kCuspRows.size(); ++k)
    Rc[k] = correctedRAMC(kCuspRows[k], RAMC, C[k], site);
  for (std::size_t k = 0; k < kCuspRows.size(); ++k)
    cusp[kCuspRows[k].n] = cuspEstimate(kCuspRows[k], Rc[k], site);
  double mc = MC(RAMC);
  cusp[10] = mc;
  cusp[4] = Norm360(mc + 180);
  for (int n : {7, 8, 9, 11, 12}) cusp[n] = Norm360(cusp[n - 6] + 180);
}

}  // namespace zodrin
