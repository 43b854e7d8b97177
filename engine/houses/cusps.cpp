// The Midheaven, the Ascendant and the Placidus cusps: a closed estimate for each cusp, then
// exactly one correction step against the Placidus condition.
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/ephemeris/degrees_per_radian.h"
#include "engine/ephemeris/ephemeris.h"
#include "engine/houses/houses.h"

namespace zodrin {

namespace {

// The house code converts with its own kDegPerRad (180/pi), not with the ephemeris'
// DegPerRad (see engine/ephemeris/degrees_per_radian.h).
double sinDeg(double degrees) { return std::sin(degrees / kDegPerRad); }
double cosDeg(double degrees) { return std::cos(degrees / kDegPerRad); }
double tanDeg(double degrees) { return std::tan(degrees / kDegPerRad); }
double atanDeg(double x) { return kDegPerRad * std::atan(x); }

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
// then takes back one turn if that went above 360. Either side is as likely as the other:
// both are selections (see engine/ephemeris/ephemeris.h).
double onSideOf(double angle, double offset) {
  angle = branchlessSelect(offset > 90 && offset < 270, angle + 180, angle);
  return branchlessSelect(angle > 360, angle - 360, angle);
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

// The estimates, the oblique ascensions and the cusps below are worked out for several cusps
// at once, staged as the ephemeris is (see engine/ephemeris/ephemeris.h): every cusp goes
// through exactly the steps it would alone.
constexpr std::size_t kMaxCusps = kCuspRows.size();

// The closed estimate: the cusp from R + H through the ratio of its sine to a cosine term.
void cuspEstimates(const CuspRow* const* rows, const double* R, std::size_t count, const Site& site,
                   double* C) {
  std::array<double, kMaxCusps> x{}, s{}, c{}, q{}, a{};
  for (std::size_t k = 0; k < count; ++k) x[k] = (R[k] + rows[k]->H) / kDegPerRad;
  for (std::size_t k = 0; k < count; ++k) {
    s[k] = std::sin(x[k]);
    c[k] = std::cos(x[k]);
  }
  for (std::size_t k = 0; k < count; ++k)
    q[k] = s[k] / (c[k] * 0.9174 + rows[k]->sign * site.tanPhi * rows[k]->factor);
  for (std::size_t k = 0; k < count; ++k) a[k] = std::atan(q[k]);
  for (std::size_t k = 0; k < count; ++k) {
    double Ck = Norm360(kDegPerRad * a[k]);
    C[k] = onSideOf(Ck, Norm360(Ck - rows[k]->H - R[k]));
  }
}

// The Placidus condition for count points (lambda, beta) of the houses n.
void obliqueAscensions(const double* lambda, const double* sinBeta, const double* cosBeta,
                       const int* n, std::size_t count, const Site& site, double* F) {
  std::array<double, kMaxCusps> x{}, sinL{}, q{}, a{}, d{}, sinD{}, cosD{}, tanD{}, g{}, gRatio{},
      e{}, root{}, aRatio{}, aG{};
  for (std::size_t k = 0; k < count; ++k) x[k] = lambda[k] / kDegPerRad;
  for (std::size_t k = 0; k < count; ++k) sinL[k] = std::sin(x[k]);
  for (std::size_t k = 0; k < count; ++k) {
    double sinDelta = sinBeta[k] * 0.917437 + cosBeta[k] * 0.39788 * sinL[k];
    q[k] = sinDelta / std::sqrt(1 - sinDelta * sinDelta);
  }
  for (std::size_t k = 0; k < count; ++k) a[k] = std::atan(q[k]);
  // The declination is in degrees between the arc tangent and its sines, as the formulas
  // have it: the round trip through degrees stays, for the same last bits.
  for (std::size_t k = 0; k < count; ++k) {
    double delta = kDegPerRad * a[k];
    d[k] = delta / kDegPerRad;
  }
  for (std::size_t k = 0; k < count; ++k) {
    sinD[k] = std::sin(d[k]);
    cosD[k] = std::cos(d[k]);
    tanD[k] = std::tan(d[k]);
  }
  for (std::size_t k = 0; k < count; ++k) {
    // The sine of the right ascension; its arcsine is put in the right half by lambda.
    e[k] = (sinD[k] * 0.917437 - sinBeta[k]) / 0.39788 / cosD[k];
    root[k] = std::sqrt(std::fabs(1 - e[k] * e[k]));
    g[k] = tanD[k] * site.tanPhi;
    // The arcsine's quotient is formed for every point; one that never rises drops it.
    gRatio[k] = g[k] / std::sqrt(1 - g[k] * g[k]);
  }
  for (std::size_t k = 0; k < count; ++k) {
    aRatio[k] = std::atan(e[k] / root[k]);
    aG[k] = std::atan(gRatio[k]);
  }
  for (std::size_t k = 0; k < count; ++k) {
    // The side of lambda is as likely one way as the other: a selection.
    double near = kDegPerRad * aRatio[k];
    bool far = lambda[k] > 90 && lambda[k] < 270;
    double alpha = branchlessSelect(far, 180 - near, near);
    bool across = far ? (alpha < 90 || alpha > 270) : (alpha >= 90 && alpha <= 270);
    if (across) alpha = atanDeg(-e[k] / root[k]);
    if (std::fabs(g[k]) >= 1) {  // the point never rises
      F[k] = -1.0;
      continue;
    }
    double ascensionalDifference = kDegPerRad * aG[k];
    int m = n[k] <= 7 ? n[k] - 4 : 10 - n[k];
    F[k] = Norm360(alpha + m * ascensionalDifference / 3);
  }
}

// Each cusp of rows: the estimate, the one correction step, which moves RAMC by the amount
// the estimate misses the Placidus condition, and the estimate once more from there. The
// trial point lies on the ecliptic (latitude 0: sine 0, cosine 1).
void houseCusps(const CuspRow* const* rows, std::size_t count, double RAMC, const Site& site,
                double* cusp) {
  std::array<double, kMaxCusps> R{}, C{}, zero{}, one{}, F{}, Rc{};
  std::array<int, kMaxCusps> n{};
  for (std::size_t k = 0; k < count; ++k) {
    R[k] = RAMC;
    one[k] = 1.0;
    n[k] = rows[k]->n;
  }
  cuspEstimates(rows, R.data(), count, site, C.data());
  obliqueAscensions(C.data(), zero.data(), one.data(), n.data(), count, site, F.data());
  for (std::size_t k = 0; k < count; ++k) Rc[k] = Norm360(RAMC + (RAMC - F[k] + rows[k]->target));
  cuspEstimates(rows, Rc.data(), count, site, cusp);
}

}  // namespace

double MC(double RAMC) {
  double M = Norm360(atanDeg(1.09 * sinDeg(RAMC) / cosDeg(RAMC)));
  return onSideOf(M, Norm360(M - RAMC));
}

double HouseObliqueAscension(double lambda, double beta, int n, int16_t latitudeDeg,
                             int16_t latitudeMin) {
  double sinBeta = sinDeg(beta), cosBeta = cosDeg(beta), F;
  obliqueAscensions(&lambda, &sinBeta, &cosBeta, &n, 1, siteOf(latitudeDeg, latitudeMin), &F);
  return F;
}

double HouseCusp(int n, double RAMC, int16_t latitudeDeg, int16_t latitudeMin) {
  const CuspRow* row = &cuspRow(n);
  double cusp;
  houseCusps(&row, 1, RAMC, siteOf(latitudeDeg, latitudeMin), &cusp);
  return cusp;
}

double Ascendant(double RAMC, int16_t latitudeDeg, int16_t latitudeMin) {
  return HouseCusp(1, RAMC, latitudeDeg, latitudeMin);
}

double OppositeCusp(int n, double RAMC, int16_t latitudeDeg, int16_t latitudeMin) {
  switch (n) {
    case 4:
      return Norm360(MC(RAMC) + 180);
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
      return Norm360(HouseCusp(n - 6, RAMC, latitudeDeg, latitudeMin) + 180);
    default:
      throw std::out_of_range("house cusp " + std::to_string(n) +
                              ": only cusps 4, 7, 8, 9, 11 and 12 are opposite cusps");
  }
}

void AllCusps(double RAMC, int16_t latitudeDeg, int16_t latitudeMin, std::array<double, 13>& cusp) {
  std::array<const CuspRow*, kCuspRows.size()> rows{};
  std::array<double, kCuspRows.size()> direct{};
  for (std::size_t k = 0; k < kCuspRows.size(); ++k) rows[k] = &kCuspRows[k];
  houseCusps(rows.data(), rows.size(), RAMC, siteOf(latitudeDeg, latitudeMin), direct.data());
  for (std::size_t k = 0; k < kCuspRows.size(); ++k) cusp[kCuspRows[k].n] = direct[k];
  double mc = MC(RAMC);
  cusp[10] = mc;
  cusp[4] = Norm360(mc + 180);
  for (int n : {7, 8, 9, 11, 12}) cusp[n] = Norm360(cusp[n - 6] + 180);
}

}  // namespace zodrin
