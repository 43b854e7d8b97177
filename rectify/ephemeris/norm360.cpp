#include <cmath>
#include <cstdint>
#include <limits>

#include "rectify/ephemeris/ephemeris.h"

namespace zodrin {

double Norm360(double x) {
  if (x == 0) return 0;
  double q = x / 360;
  // The whole turns are cut to a 32-bit integer; far beyond that range (no time the program
  // accepts gets there) and for non-finite input the cut is made in floating point.
  double k;
  if (std::fabs(q) < 2147483647.0) {
    k = static_cast<double>(static_cast<int32_t>(q));
  } else {
    k = std::trunc(q);
  }
  double r = (q - k) * 360;
  // The correction is 0 for positive and -360 for negative x, so a negative angle lands in
  // (0, 360]: a negative exact multiple of 360 gives 360, which stored charts rely on.
  double correction = (std::fabs(x) / 2 / x - 0.5) * 360;
  return r - correction;
}

}  // namespace zodrin
