// Accuracy of the low-precision theories against Swiss Ephemeris (Moshier mode, no files):
// 400 moments from 1900 to 2100 with a fixed seed, the longitude of every body at the same
// universal time (the chart treats its birth time as the theories' time argument, so the
// difference includes the small drift between universal and dynamical time). The bounds
// are what these formulas give; a wrong coefficient or step shows far above its bound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "rectify/ephemeris/ephemeris.h"
#include "rectify/ephemeris/swe_oracle.h"

namespace zodrin {
namespace {

struct BodyBound {
  const char* name;
  double bound;  // degrees, largest difference allowed
};

// By body index; both nodes against the oracle's true node.
constexpr BodyBound kBounds[13] = {
    {"", 0},           {"Sun", 0.01},     {"Moon", 0.06}, {"North node", 0.8}, {"South node", 0.8},
    {"Mercury", 0.03}, {"Venus", 0.03},   {"Mars", 0.12}, {"Jupiter", 0.18},   {"Saturn", 0.18},
    {"Uranus", 0.07},  {"Neptune", 0.07}, {"Pluto", 1.6}};

TEST(EphemerisAccuracy, EveryBodyWithinItsBoundOfSwissEphemeris1900To2100) {
  auto moments = oracle::randomMoments(400, 1900, 2100, 20240607);
  for (int b = 1; b <= 12; ++b) {
    double worst = 0;
    oracle::Moment worstMoment{};
    for (const oracle::Moment& m : moments) {
      double T = (m.jdUt - 2415020.0) / 36525;
      double ours = kBodyLongitudeRoutine[b](T);
      double theirs = oracle::oracleLongitude(b, m.jdUt, SEFLG_MOSEPH);
      double difference = std::fabs(oracle::angleDifference(ours, theirs));
      if (difference > worst) {
        worst = difference;
        worstMoment = m;
      }
    }
    std::printf(
        "%-10s largest difference %.4f deg (bound %.2f) at %04d-%02d-%02d %02d:%02d:%02d UT\n",
        kBounds[b].name, worst, kBounds[b].bound, worstMoment.year, worstMoment.month,
        worstMoment.day, worstMoment.hour, worstMoment.minute, worstMoment.second);
    EXPECT_LT(worst, kBounds[b].bound)
        << kBounds[b].name << ": largest difference from Swiss Ephemeris " << worst << " deg at "
        << worstMoment.year << "-" << worstMoment.month << "-" << worstMoment.day << " "
        << worstMoment.hour << ":" << worstMoment.minute << ":" << worstMoment.second << " UT";
  }
  swe_close();
}

}  // namespace
}  // namespace zodrin
