// Constructed charts for the tests.
#pragma once

#include "engine/chart/placement.h"

namespace zodrin {

// Every body at one longitude: pairs at d = 0 add nothing, so a test moves one partner and
// controls every aspect there is.
inline BodyTable clustered(double at) {
  BodyTable lon{};
  for (int b = 1; b <= 12; ++b) lon[b] = at;
  return lon;
}

}  // namespace zodrin
