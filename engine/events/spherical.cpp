/*
 * Turns ecliptic places into equatorial ones, and relates a point's hour angle to its share of its
 * semi-arcs. placidusPosition and placidusArcOf map in opposite directions between hour angle and
 * mundane position, split at the same four quadrants, so a change to one must be mirrored in the
 * other.
 */
#include "engine/events/spherical.h"

#include <algorithm>
#include <cmath>

#include "engine/events/techniques.h"

namespace zodrin::events {
namespace {
constexpr double kRad = M_PI / 180.0;
}  // namespace

Equatorial equatorialOf(double lon, double lat, double eps) {
  const double l = lon * kRad, b = lat * kRad, e = eps * kRad;
  const double x = std::cos(b) * std::cos(l);
  const double y = std::cos(b) * std::sin(l) * std::cos(e) - std::sin(b) * std::sin(e);
  const double z = std::cos(b) * std::sin(l) * std::sin(e) + std::sin(b) * std::cos(e);
  Equatorial q;
  q.ra = norm360(std::atan2(y, x) / kRad);
  // Rounding can push z just past 1, where asin would return NaN.
  q.dec = std::asin(std::clamp(z, -1.0, 1.0)) / kRad;
  return q;
}

std::optional<double> ascensionalDifference(double dec, double pole) {
  const double x = std::tan(pole * kRad) * std::tan(dec * kRad);
  // Negated so that a NaN is refused too.
  if (!(std::fabs(x) < 1)) return std::nullopt;
  return std::asin(x) / kRad;
}

std::optional<double> placidusPosition(const Equatorial& p, double ramc, double phi) {
  const auto ad = ascensionalDifference(p.dec, phi);
  if (!ad) return std::nullopt;
  const double dsa = 90 + *ad, nsa = 90 - *ad;
  // With ad 30 the semi-arcs are 120 and 60, so h 150 gives 90 + 90 * 30 / 60 = 135.
  const double h = norm360(ramc - p.ra);
  if (h < dsa) return 90 * h / dsa;
  if (h < 180) return 90 + 90 * (h - dsa) / nsa;
  if (h < 180 + nsa) return 180 + 90 * (h - 180) / nsa;
  return 270 + 90 * (h - 180 - nsa) / dsa;
}

double placidusArcOf(double ra, double ad, double target, double ramc) {
  const double dsa = 90 + ad, nsa = 90 - ad;
  // The hour angle at which the point holds the target position.
  const double t = norm360(target);
  const double h = t < 90    ? t / 90 * dsa
                   : t < 180 ? dsa + (t - 90) / 90 * nsa
                   : t < 270 ? 180 + (t - 180) / 90 * nsa
                             : 180 + nsa + (t - 270) / 90 * dsa;
  // Wrapped forward: reaching hour angle 150 takes 120 from 30, but 359 from 151.
  return norm360(h - norm360(ramc - ra));
}

std::optional<double> placidusArc(const Equatorial& p, double target, double ramc, double phi,
                                  bool converse) {
  const auto ad = ascensionalDifference(p.dec, phi);
  if (!ad) return std::nullopt;
  const double arc = placidusArcOf(p.ra, *ad, target, ramc);
  // Backward, the turn is the rest of the circle: 120 becomes 240.
  return converse ? norm360(-arc) : arc;
}

}  // namespace zodrin::events
