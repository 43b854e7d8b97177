// Accuracy of the low-precision theories against Swiss Ephemeris (Moshier mode, no files):
// 400 moments from 1900 to 2100 with a fixed seed, the longitude of every body at the same
// universal time (the chart treats its birth time as the theories' time argument, so the
// difference includes the small drift between universal and dynamical time). The bounds
// are what these formulas give; a wrong coefficient or step shows far above its bound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/ephemeris/ephemeris.h"
#include "tests/support/swe_oracle.h"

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
    oracle::Worst worst;
    for (const oracle::Moment& m : moments) {
      double T = (m.jdUt - 2415020.0) / 36525;
      double ours = kBodyLongitudeRoutine[b](T);
      double theirs = oracle::oracleLongitude(b, m.jdUt, SEFLG_MOSEPH);
      worst.offer(oracle::angleDifference(ours, theirs), m);
    }
    std::printf("%s (bound %.2f)\n", worst.describe(kBounds[b].name).c_str(), kBounds[b].bound);
    EXPECT_LT(worst.difference, kBounds[b].bound) << worst.describe(kBounds[b].name);
  }
  swe_close();
}

}  // namespace
}  // namespace zodrin
