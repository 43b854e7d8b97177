// The spherical astronomy of the primary directions: a point's right ascension and
// declination, its ascensional difference under a pole, and Placidus' mundane position
// (its hour angle as a share of its semi-arcs). Hour angles are measured westward from the
// upper meridian, H = RAMC - alpha, so that the sky's turning carries every point to a
// larger H.
#pragma once

#include <optional>

namespace zodrin::events {

struct Equatorial {
  double ra = 0;   // degrees [0, 360)
  double dec = 0;  // degrees
};

// A point of longitude lon and latitude lat (degrees) for the obliquity eps.
Equatorial equatorialOf(double lon, double lat, double eps);

// asin(tan pole * tan dec), or nothing for a point that never rises or sets under the pole.
std::optional<double> ascensionalDifference(double dec, double pole);

// Placidus' mundane position in quadrant degrees: 0 upper meridian, 90 the western horizon,
// 180 lower meridian, 270 the eastern horizon. Nothing for a circumpolar point.
std::optional<double> placidusPosition(const Equatorial& p, double ramc, double phi);

// The turn of the sky that carries p, keeping its proportion of its own semi-arcs, to the
// mundane position `target` (forward; backward when converse), in [0, 360).
std::optional<double> placidusArc(const Equatorial& p, double target, double ramc, double phi,
                                  bool converse);
// The same from p's ascensional difference ad, for many targets at once.
double placidusArcOf(double ra, double ad, double target, double ramc);

}  // namespace zodrin::events
