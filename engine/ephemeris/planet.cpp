// The common planet method and the inner planets Mercury, Venus and Mars.
#include <array>
#include <cmath>

#include "engine/ephemeris/degrees.h"
#include "engine/ephemeris/ephemeris.h"
#include "engine/ephemeris/sun_view.h"

namespace zodrin {

using namespace ephemeris_detail;

double SolveKepler(double M, double e) { return solveKepler(M, e, sinDeg(M)); }

double ephemeris_detail::solveKepler(double M, double e, double sinM) {
  double E;
  solveKeplers(&M, &e, &sinM, &E, 1);
  return E;
}

void ephemeris_detail::solveKeplers(const double* M, const double* e, const double* sinM, double* E,
                                    std::size_t count) {
  constexpr int kMaxSteps = 100;
  std::array<double, kMaxPlanetBatch> sinE{}, eK{}, x{};
  std::array<bool, kMaxPlanetBatch> done{};
  for (std::size_t j = 0; j < count; ++j) {
    E[j] = M[j];
    sinE[j] = sinM[j];
    eK[j] = e[j] * DegPerRad;
  }
  // Each equation takes its own steps until its own residual is small enough; the equations
  // only share the loop, so that several are worked on at a time (staged, see ephemeris.h).
  for (int step = 0; step < kMaxSteps; ++step) {
    for (std::size_t j = 0; j < count; ++j) {
      if (done[j]) continue;
      E[j] = M[j] + eK[j] * sinE[j];
      x[j] = rad(E[j]);
    }
    // The residual's sine is the next step's sine.
    for (std::size_t j = 0; j < count; ++j) {
      if (!done[j]) sinE[j] = std::sin(x[j]);
    }
    bool open = false;
    for (std::size_t j = 0; j < count; ++j) {
      if (done[j]) continue;
      done[j] = std::fabs(E[j] - M[j] - eK[j] * sinE[j]) < 0.0001;
      open = open || !done[j];
    }
    if (!open) break;
  }
}

double HalfPlaneFix(double angle, double reference) {
  double offset = Norm360(angle - reference);
  // Either side is as likely as the other: a selection (see ephemeris.h).
  return branchlessSelect(offset > 90 && offset < 270, angle + 180, angle);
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
  return ephemeris_detail::planetLongitude({p, sun, fix}, sunView(T));
}

double ephemeris_detail::planetLongitude(const PlanetJob& job, const SunView& sun) {
  double longitude;
  planetLongitudes(&job, 1, sun, &longitude);
  return longitude;
}

// The common method for several planets of one moment, staged (see ephemeris.h): every
// planet goes through exactly the steps of the method.
void ephemeris_detail::planetLongitudes(const PlanetJob* jobs, std::size_t count,
                                        const SunView& sun, double* longitude) {
  using Row = std::array<double, kMaxPlanetBatch>;
  Row M{}, e{}, x{}, y{}, z{}, sinM{}, sinI{}, cosI{}, shape{}, E{}, sinHalfE{}, cosHalfE{}, cosE{},
      atanNu{}, r{}, u{}, sinU{}, cosU{}, atanL{}, atanB{}, l{}, S{}, cosB{}, sinLS{}, cosLS{},
      atanG{};
  // Elements: the mean anomaly's sine (Kepler's first step), the inclination's sine and
  // cosine and the eccentricity's factor of the true anomaly.
  for (std::size_t j = 0; j < count; ++j) {
    const PlanetElements& p = jobs[j].elements;
    M[j] = Norm360(p.M);
    e[j] = p.e;
    x[j] = rad(M[j]);
    y[j] = rad(p.i);
    shape[j] = std::sqrt((1 + p.e) / (1 - p.e));
  }
  for (std::size_t j = 0; j < count; ++j) {
    sinM[j] = std::sin(x[j]);
    sinI[j] = std::sin(y[j]);
    cosI[j] = std::cos(y[j]);
  }
  solveKeplers(M.data(), e.data(), sinM.data(), E.data(), count);
  // True anomaly, in (-180, 180), and the radius.
  for (std::size_t j = 0; j < count; ++j) {
    E[j] = Norm360(E[j]);
    x[j] = rad(E[j] / 2);
    y[j] = rad(E[j]);
  }
  for (std::size_t j = 0; j < count; ++j) {
    sinHalfE[j] = std::sin(x[j]);
    cosHalfE[j] = std::cos(x[j]);
    cosE[j] = std::cos(y[j]);
  }
  for (std::size_t j = 0; j < count; ++j) {
    const PlanetElements& p = jobs[j].elements;
    double tanHalfE = sinHalfE[j] / cosHalfE[j];
    z[j] = tanHalfE * shape[j];
    r[j] = p.a * (1 - p.e * cosE[j]) + p.radiusTerms;
  }
  for (std::size_t j = 0; j < count; ++j) atanNu[j] = std::atan(z[j]);
  // Argument of latitude; heliocentric longitude, put on the side of u, and latitude.
  for (std::size_t j = 0; j < count; ++j) {
    const PlanetElements& p = jobs[j].elements;
    double nu = 2 * DegPerRad * atanNu[j];
    u[j] = Norm360(p.L + nu - M[j] - p.Omega);
    x[j] = rad(u[j]);
  }
  for (std::size_t j = 0; j < count; ++j) {
    sinU[j] = std::sin(x[j]);
    cosU[j] = std::cos(x[j]);
  }
  for (std::size_t j = 0; j < count; ++j) {
    y[j] = cosI[j] * sinU[j] / cosU[j];
    double sinB = sinU[j] * sinI[j];
    z[j] = sinB / std::sqrt(1 - sinB * sinB);  // the arcsine's quotient
  }
  for (std::size_t j = 0; j < count; ++j) {
    atanL[j] = std::atan(y[j]);
    atanB[j] = std::atan(z[j]);
  }
  // From the Sun to the Earth.
  for (std::size_t j = 0; j < count; ++j) {
    const PlanetElements& p = jobs[j].elements;
    double l0 = Norm360(DegPerRad * atanL[j] + p.Omega + p.longitudeTerms);
    l[j] = HalfPlaneFix(l0, p.Omega + u[j]);
    double b = DegPerRad * atanB[j];
    S[j] = sunPlace(sun, jobs[j].place);
    x[j] = rad(b);
    y[j] = rad(l[j] - S[j]);
  }
  for (std::size_t j = 0; j < count; ++j) {
    cosB[j] = std::cos(x[j]);
    sinLS[j] = std::sin(y[j]);
    cosLS[j] = std::cos(y[j]);
  }
  for (std::size_t j = 0; j < count; ++j) {
    double R = sun.distance;
    double Y = r[j] * cosB[j] * sinLS[j];
    double X = r[j] * cosB[j] * cosLS[j] + R;
    z[j] = Y / X;
  }
  for (std::size_t j = 0; j < count; ++j) atanG[j] = std::atan(z[j]);
  for (std::size_t j = 0; j < count; ++j) {
    double lambda = S[j] + DegPerRad * atanG[j];
    if (jobs[j].fix == GeocentricFix::None) {
      longitude[j] = Norm360(lambda);
      continue;
    }
    double fixed = HalfPlaneFix(Norm360(lambda), l[j]);
    longitude[j] = branchlessSelect(fixed > 360, fixed - 360, fixed);
  }
}

double MercuryLongitude(double T) { return planetLongitude(mercuryJob(T), sunView(T)); }

PlanetJob ephemeris_detail::mercuryJob(double T) {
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
  double V = Norm360(212.60322 + 58517.80387 * T + 0.001286 * T2);
  double J = Norm360(225.32833 + 3034.69202 * T + 0.000722 * T2);
  // All arguments before the first cosine (staged, see ephemeris.h).
  const double x[] = {2 * rad(J) - rad(M) + rad(53.013),     5 * rad(V) - 3 * rad(M) - rad(259.918),
                      2 * rad(V) - 2 * rad(M) - rad(71.188), 5 * rad(V) - rad(M) - rad(77.75),
                      5 * rad(V) - 2 * rad(M) + rad(12.22),  2 * rad(V) - rad(M) - rad(160.692)};
  std::array<double, std::size(x)> c{};
  for (std::size_t k = 0; k < c.size(); ++k) c[k] = std::cos(x[k]);
  p.radiusTerms = 0.000007525 * c[0] + 0.000006802 * c[1] + 0.000005457 * c[2] + 0.000003569 * c[3];
  p.longitudeTerms = 0.00204 * c[4] + 0.00103 * c[5];
  return {p, SunPlace::Apparent, GeocentricFix::None};
}

double VenusLongitude(double T) { return planetLongitude(venusJob(T), sunView(T)); }

PlanetJob ephemeris_detail::venusJob(double T) {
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
  double Ms = 358.475833 + 35999.04975 * T - 0.00015 * T2 - 0.0000033 * T * T * T;
  const double x[] = {2 * rad(Ms) - 2 * rad(M) - rad(58.208),
                      3 * rad(Ms) - 3 * rad(M) + rad(92.577),
                      2 * rad(Ms) - 2 * rad(M) - rad(148.225)};
  std::array<double, std::size(x)> c{};
  for (std::size_t k = 0; k < c.size(); ++k) c[k] = std::cos(x[k]);
  p.radiusTerms = 0.000022501 * c[0] + 0.000019045 * c[1];
  p.longitudeTerms = 0.00313 * c[2];
  return {p, SunPlace::True, GeocentricFix::None};
}

double MarsLongitude(double T) { return planetLongitude(marsJob(T), sunView(T)); }

PlanetJob ephemeris_detail::marsJob(double T) {
  double T2 = T * T;
  PlanetElements p{};
  p.L = 293.737334 + 19141.69551 * T + 0.0003107 * T2;
  p.a = 1.5236883;
  p.e = 0.0933129 + 0.000092064 * T - 0.000000077 * T2;
  p.i = 1.850333 - 0.000675 * T + 0.0000126 * T2;
  p.Omega = 48.786442 + 0.7709917 * T - 0.0000014 * T2 - 0.00000533 * T * T * T;
  p.M = 319.51913 + 19139.85475 * T + 0.000181 * T2;
  return {p, SunPlace::Apparent, GeocentricFix::HalfPlane};
}

}  // namespace zodrin
