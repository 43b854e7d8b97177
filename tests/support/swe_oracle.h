// Swiss Ephemeris as the accuracy oracle of the tests and the peer of the benchmark (target
// zodrin_swe_oracle; never linked into a program). Random birth moments, the oracle's body
// numbers in our body order, the signed difference of two longitudes, and the worst case
// of a comparison.
#pragma once

#include <swephexp.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/events/precise.h"

namespace zodrin::oracle {

// A birth moment as a person record stores it, with its Julian day (UT) for the oracle.
struct Moment {
  int16_t day, month, year, hour, minute, second;
  double jdUt;
};

// count moments spread uniformly over the years first..last (fixed seed: every run checks
// the same moments).
inline std::vector<Moment> randomMoments(int count, int first, int last, unsigned seed) {
  std::mt19937 rng(seed);
  double jdFirst = swe_julday(first, 1, 1, 0, SE_GREG_CAL);
  double jdLast = swe_julday(last + 1, 1, 1, 0, SE_GREG_CAL);
  std::uniform_real_distribution<double> jd(jdFirst, jdLast);
  std::vector<Moment> moments;
  while (static_cast<int>(moments.size()) < count) {
    int y, m, d;
    double hours;
    swe_revjul(jd(rng), SE_GREG_CAL, &y, &m, &d, &hours);
    int seconds = static_cast<int>(hours * 3600);
    Moment t{static_cast<int16_t>(d),
             static_cast<int16_t>(m),
             static_cast<int16_t>(y),
             static_cast<int16_t>(seconds / 3600),
             static_cast<int16_t>(seconds / 60 % 60),
             static_cast<int16_t>(seconds % 60),
             0};
    t.jdUt = swe_julday(y, m, d, t.hour + t.minute / 60.0 + t.second / 3600.0, SE_GREG_CAL);
    moments.push_back(t);
  }
  return moments;
}

// The oracle's number for chart body b (1..12): the precise engine's table, and the true node
// for both nodes (the south node is the true node plus 180).
inline int oracleBody(int b) {
  return b == NorthNodeBody || b == SouthNodeBody ? SE_TRUE_NODE
                                                  : events::preciseBody(Body(b)).number;
}

// Longitude of chart body b (1..12) from the oracle at jdUt with the given flags.
inline double oracleLongitude(int b, double jdUt, int32_t flags) {
  double xx[6];
  char error[AS_MAXCH];
  swe_calc_ut(jdUt, oracleBody(b), flags, xx, error);
  return b == SouthNodeBody ? std::fmod(xx[0] + 180, 360) : xx[0];
}

// a - b wrapped into [-180, 180).
inline double angleDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d < -180) d += 360;
  if (d >= 180) d -= 360;
  return d;
}

// The largest difference from the oracle over a run of comparisons, and where it was: the
// moment, and the place when the comparison has one.
struct Worst {
  double difference = 0;
  Moment moment{};
  bool hasPlace = false;
  double latitude = 0, longitude = 0;

  void offer(double d, const Moment& m) {
    if (std::fabs(d) > difference) *this = {std::fabs(d), m};
  }
  void offer(double d, const Moment& m, double lat, double lon) {
    if (std::fabs(d) > difference) *this = {std::fabs(d), m, true, lat, lon};
  }
  // "<name>: largest difference from Swiss Ephemeris 0.0123 deg at 1963-03-17 04:35:20 UT"
  // (and the place), for the printed summary and the failure message alike.
  std::string describe(const char* name) const {
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s: largest difference from Swiss Ephemeris %.4f deg at %04d-%02d-%02d "
                  "%02d:%02d:%02d UT",
                  name, difference, moment.year, moment.month, moment.day, moment.hour,
                  moment.minute, moment.second);
    std::string out = text;
    if (hasPlace) {
      std::snprintf(text, sizeof text, ", latitude %.2f, longitude %.2f", latitude, longitude);
      out += text;
    }
    return out;
  }
};

}  // namespace zodrin::oracle
