// The birth moments and the place of the chart benchmarks: 1000 random moments 1900-2100,
// drawn once per seed, so that each iteration takes the next and no result is reused.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/swe_oracle.h"

namespace zodrin::bench {

template <unsigned Seed>
const std::vector<oracle::Moment>& randomBenchMoments() {
  static const std::vector<oracle::Moment> m = oracle::randomMoments(1000, 1900, 2100, Seed);
  return m;
}

// Moscow.
inline constexpr int16_t kLatDeg = 55, kLatMin = 45, kLonDeg = 37, kLonMin = 37;

}  // namespace zodrin::bench
