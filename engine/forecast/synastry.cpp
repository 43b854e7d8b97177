/*
 * Compares two natal charts. Pairs of points, one from either chart, go from synastry to
 * synastryAspect, which settles the window, weight and nature; the results feed the harmony and
 * tension totals and, filtered and sorted, the short list. houseOf and balanceOf read the charts
 * directly, and nothing is kept between calls.
 */
#include "engine/forecast/synastry.h"

#include <algorithm>
#include <cmath>

#include "engine/chart/aspect_orbs.h"
#include "engine/ephemeris/degrees_per_radian.h"

namespace zodrin::forecast {

Nature synastryNature(int aspect, int a, int b) {
  switch (aspect) {
    case 30:
    case 60:
    case 120:
    case 150:
      return Nature::Harmonious;
    case 45:
    case 90:
    case 135:
    case 180:
      return Nature::Tense;
  }
  // An angle not listed above, 0 included, is judged as a conjunction, by its two points.
  return natureOf(0, a, b);
}

bool synastryAspect(double lonA, int a, double lonB, int b, SynastryAspect& out) {
  const double d = std::fabs(wrap180(lonA - lonB));
  const bool luminary = a == Sun || a == Moon || b == Sun || b == Moon;
  const AspectWindow& conj = luminary ? kStrengthConjunctionLuminary : kStrengthConjunctionPlanet;
  const AspectWindow* found = nullptr;
  double weight = 0;
  // Tested first and without a lower bound, so d = 0 counts. Mars at 10 and Venus at 15.5 give d =
  // 5.5, too wide for two planets; with the Sun for Mars it holds.
  if (d < conj.hi) {
    found = &conj;
    weight = conj.W * (1 + std::cos(conj.K * d / degreesPerRadian));
  } else {
    for (const AspectWindow& w : kStrengthAspects)
      if (const double v = AspectWeight(w, d, degreesPerRadian); w.lo < d && d < w.hi) {
        found = &w;
        weight = v;
        break;
      }
  }
  // out is left untouched here, so the caller must check the result first.
  if (!found) return false;
  const int angle = static_cast<int>(found->E);
  out = {a, b, angle, std::fabs(d - found->E), weight, synastryNature(angle, a, b)};
  return true;
}

int houseOf(double longitude, const std::array<double, 13>& cusp) {
  for (int h = 1; h <= 12; ++h) {
    const double start = cusp[h], end = cusp[h % 12 + 1];
    // Measuring both offsets from the start carries the test across 0 Aries: for cusps at 350 and
    // 20, longitude 5 gives 15 < 30.
    if (norm360(longitude - start) < norm360(end - start)) return h;
  }
  return 1;
}

Balance balanceOf(const NatalChart& c) {
  Balance b;
  for (int p = 0; p < kBodyCount; ++p) {
    // 100 degrees gives sign 3, hence element 3 (water) and mode 0 (cardinal).
    const int sign = static_cast<int>(norm360(c.place[p]) / 30) % 12;
    ++b.element[sign % 4];
    ++b.mode[sign % 3];
  }
  return b;
}

Synastry synastry(const NatalChart& a, const NatalChart& b) {
  Synastry s;
  for (int i = 0; i < kPointCount; ++i)
    for (int j = 0; j < kPointCount; ++j) {
      SynastryAspect x;
      if (!synastryAspect(a.place[i], i, b.place[j], j, x)) continue;
      s.aspects.push_back(x);
      if (x.nature == Nature::Harmonious) s.harmony += x.weight;
      if (x.nature == Nature::Tense) s.tension += x.weight;
    }
  for (int p = 0; p < kBodyCount; ++p) {
    s.aInB[p] = houseOf(a.place[p], b.angles.cusp);
    s.bInA[p] = houseOf(b.place[p], a.angles.cusp);
  }
  s.balanceA = balanceOf(a);
  s.balanceB = balanceOf(b);
  auto personal = [](int p) {
    return std::find(kPersonalPoints.begin(), kPersonalPoints.end(), p) != kPersonalPoints.end();
  };
  // The summary speaks of the major aspects; the grid shows the minor ones as well.
  auto major = [](int aspect) {
    return std::find(kAspects.begin(), kAspects.end(), aspect) != kAspects.end();
  };
  for (const SynastryAspect& x : s.aspects)
    if (personal(x.a) && personal(x.b) && major(x.aspect)) s.strongest.push_back(x);
  // Stable, so equal weights keep the grid's order and the cut below is repeatable.
  std::stable_sort(
      s.strongest.begin(), s.strongest.end(),
      [](const SynastryAspect& x, const SynastryAspect& y) { return x.weight > y.weight; });
  if (static_cast<int>(s.strongest.size()) > kStrongestShown) s.strongest.resize(kStrongestShown);
  return s;
}

}  // namespace zodrin::forecast
