// A moving point's course and the passes it makes over a fixed longitude.
//
// The ephemeris is sampled once per moving point at even steps, with the speed at each
// sample; between samples the course is the cubic Hermite curve through the two places and
// the two speeds. For the bodies and steps the forecasts use this curve stays within a few
// thousandths of an arcsecond of the ephemeris (the error falls with the fourth power of the
// step and the body's fourth derivative, tiny for every orbit), so every target of every
// natal point is searched on the same samples, and the dates of entry, exactness and exit are
// found by bisection on the curve without calling the ephemeris again. That is what makes a
// five-year forecast of some thousand contact searches cost a few hundred ephemeris calls.
#pragma once

#include <functional>
#include <vector>

namespace zodrin::forecast {

// A place on the ecliptic and how fast it moves: degrees, degrees a day.
struct Motion {
  double longitude = 0;
  double speed = 0;
};

// A moving point: its place and speed at a Julian day (UT).
using Track = std::function<Motion(double jd)>;

// Samples first, first + step, ... up to the first moment at or after `last`. Longitudes are
// unwrapped: each differs from the one before by less than 180 degrees, so the course is
// continuous across 0/360 (a step must be short enough for that).
struct Course {
  double first = 0;
  double step = 1;
  std::vector<double> longitude;
  std::vector<double> speed;

  int size() const { return static_cast<int>(longitude.size()); }
  double jdAt(int i) const { return first + i * step; }
  double last() const { return jdAt(size() - 1); }
  // The curve's longitude and speed at jd (unwrapped; jd inside the course).
  double longitudeAt(double jd) const;
  double speedAt(double jd) const;
  // The next sample, its longitude unwrapped against the one before.
  void append(const Motion& m);
};

Course sampleCourse(const Track& track, double from, double to, double step);

// One stretch of time within the orb of a target longitude.
struct Pass {
  double entry = 0;           // the separation comes down to the orb
  double exit = 0;            // the separation goes back beyond it
  bool openStart = false;     // already within the orb at the course's first moment
  bool openEnd = false;       // still within it at the course's last
  std::vector<double> exact;  // the moments the separation is zero (a loop may give several)
  double closest = 0;         // the smallest separation reached, degrees
  double closestJd = 0;
};

// The passes of the course within `orb` degrees of `target`, in time order. Dates are found
// to `tolerance` days.
std::vector<Pass> passesOver(const Course& course, double target, double orb,
                             double tolerance = 1e-6);

// How far a moving point may stray from a target between two passes of one retrograde loop.
// Every loop of the planets spans less than 20 degrees; going round the zodiac to come back
// is another contact.
inline constexpr double kLoopReach = 30;

// Groups passes into contacts: consecutive passes whose gap the course spends within
// kLoopReach of the target belong to one loop (first entry, exact dates, last exit).
std::vector<std::vector<Pass>> loops(const Course& course, double target,
                                     const std::vector<Pass>& passes);

// x reduced to [0, 360) and wrapped into [-180, 180).
double norm360(double x);
double wrap180(double x);

}  // namespace zodrin::forecast
