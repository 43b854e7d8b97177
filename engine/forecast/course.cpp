#include "engine/forecast/course.h"

#include "engine/events/techniques.h"

#include <algorithm>
#include <cmath>

namespace zodrin::forecast {

double norm360(double x) { return events::norm360(x); }

double wrap180(double x) { return norm360(x + 180.0) - 180.0; }

Course sampleCourse(const Track& track, double from, double to, double step) {
  Course c;
  c.first = from;
  c.step = step;
  const int n = std::max(2, static_cast<int>(std::ceil((to - from) / step)) + 1);
  c.longitude.reserve(n);
  c.speed.reserve(n);
  for (int i = 0; i < n; ++i) c.append(track(c.jdAt(i)));
  return c;
}

void Course::append(const Motion& m) {
  longitude.push_back(
      longitude.empty() ? m.longitude : longitude.back() + wrap180(m.longitude - longitude.back()));
  speed.push_back(m.speed);
}

namespace {

// The Hermite cubic of one step: places p0, p1 and speeds scaled to the step, m0 = h·v0 and
// m1 = h·v1, as a function of s in [0, 1].
struct Cubic {
  double p0, p1, m0, m1;
  double at(double s) const {
    const double s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * p1 +
           (s3 - s2) * m1;
  }
  // d/ds; the speed is this over the step.
  double slope(double s) const {
    const double s2 = s * s;
    return (6 * s2 - 6 * s) * p0 + (3 * s2 - 4 * s + 1) * m0 + (-6 * s2 + 6 * s) * p1 +
           (3 * s2 - 2 * s) * m1;
  }
  // The stations inside (0, 1): roots of the slope, a quadratic a s^2 + b s + c.
  int stations(double out[2]) const {
    const double a = 6 * p0 + 3 * m0 - 6 * p1 + 3 * m1;
    const double b = -6 * p0 - 4 * m0 + 6 * p1 - 2 * m1;
    const double c = m0;
    int n = 0;
    auto keep = [&](double s) {
      if (s > 0 && s < 1) out[n++] = s;
    };
    if (std::fabs(a) < 1e-14 * (std::fabs(b) + std::fabs(c) + 1e-300)) {
      if (b != 0) keep(-c / b);
    } else {
      const double disc = b * b - 4 * a * c;
      if (disc >= 0) {
        // The stable form of the two roots.
        const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
        if (q != 0) keep(c / q);
        keep(q / a);
      }
    }
    if (n == 2 && out[0] > out[1]) std::swap(out[0], out[1]);
    return n;
  }
};

Cubic cubicOf(const Course& c, int i) {
  return {c.longitude[i], c.longitude[i + 1], c.speed[i] * c.step, c.speed[i + 1] * c.step};
}

int stepOf(const Course& c, double jd) {
  const int i = static_cast<int>(std::floor((jd - c.first) / c.step));
  return std::clamp(i, 0, c.size() - 2);
}

}  // namespace

double Course::longitudeAt(double jd) const {
  const int i = stepOf(*this, jd);
  return cubicOf(*this, i).at((jd - jdAt(i)) / step);
}

double Course::speedAt(double jd) const {
  const int i = stepOf(*this, jd);
  return cubicOf(*this, i).slope((jd - jdAt(i)) / step) / step;
}

namespace {

enum class Crossing { Boundary, Exact };

struct Moment {
  double s;  // within the step
  Crossing kind;
};

// The s in [sa, sb] where the monotone f = cubic + shift meets level, to tol in s.
double bisect(const Cubic& f, double shift, double level, double sa, double sb, double tol) {
  const bool rising = f.at(sb) > f.at(sa);
  while (sb - sa > tol) {
    const double mid = 0.5 * (sa + sb);
    const bool below = f.at(mid) + shift < level;
    if (below == rising)
      sa = mid;
    else
      sb = mid;
  }
  return 0.5 * (sa + sb);
}

}  // namespace

std::vector<Pass> passesOver(const Course& course, double target, double orb, double tolerance) {
  std::vector<Pass> passes;
  if (course.size() < 2) return passes;
  const double tol = tolerance / course.step;
  bool in = std::fabs(wrap180(course.longitude[0] - target)) <= orb;
  Pass current;
  auto open = [&](double jd, bool atStart) {
    current = Pass{};
    current.entry = jd;
    current.openStart = atStart;
    current.closest = atStart ? std::fabs(wrap180(course.longitude[0] - target)) : orb;
    current.closestJd = jd;
  };
  auto offerClosest = [&](double jd, double separation) {
    if (separation < current.closest) {
      current.closest = separation;
      current.closestJd = jd;
    }
  };
  if (in) open(course.first, true);

  for (int i = 0; i + 1 < course.size(); ++i) {
    const Cubic f = cubicOf(course, i);
    // The offset from the target is the curve plus this shift, within one step.
    const double shift = wrap180(course.longitude[i] - target) - course.longitude[i];
    if (std::fabs(f.p0 + shift) > 90 && std::fabs(f.p1 + shift) > 90) continue;
    // Outside the orb the whole step, as the curve's bounds say: nothing to find in it. The
    // curve strays from its two places by at most 4/27 of each speed's share, since the
    // Hermite weights of the speeds, s(1-s)^2 and s^2(1-s), stay below 4/27 on [0, 1].
    if (!in) {
      const double reach = (std::fabs(f.m0) + std::fabs(f.m1)) * (4.0 / 27.0) + 1e-9;
      const double lo = std::min(f.p0, f.p1) + shift - reach;
      const double hi = std::max(f.p0, f.p1) + shift + reach;
      if (lo > orb || hi < -orb) continue;
    }
    double breaks[4] = {0, 0, 0, 1};
    double stations[2];
    const int ns = f.stations(stations);
    for (int k = 0; k < ns; ++k) breaks[1 + k] = stations[k];
    breaks[1 + ns] = 1;
    for (int k = 0; k <= ns; ++k) {
      const double sa = breaks[k], sb = breaks[k + 1];
      const double ga = f.at(sa) + shift, gb = f.at(sb) + shift;
      // A step far from the orb has nothing to find.
      if (std::min(ga, gb) > orb || std::max(ga, gb) < -orb) {
        if (in) offerClosest(course.jdAt(i) + sb * course.step, std::fabs(gb));
        continue;
      }
      Moment moments[3];
      int count = 0;
      // A side counts as inside at the boundary itself.
      if ((ga >= -orb) != (gb >= -orb))
        moments[count++] = {bisect(f, shift, -orb, sa, sb, tol), Crossing::Boundary};
      if ((ga <= orb) != (gb <= orb))
        moments[count++] = {bisect(f, shift, orb, sa, sb, tol), Crossing::Boundary};
      if ((ga < 0) != (gb < 0))
        moments[count++] = {bisect(f, shift, 0, sa, sb, tol), Crossing::Exact};
      std::sort(moments, moments + count,
                [](const Moment& a, const Moment& b) { return a.s < b.s; });
      for (int m = 0; m < count; ++m) {
        const Moment& moment = moments[m];
        const double jd = course.jdAt(i) + moment.s * course.step;
        if (moment.kind == Crossing::Exact) {
          if (in) {
            current.exact.push_back(jd);
            offerClosest(jd, 0);
          }
          continue;
        }
        if (!in) {
          open(jd, false);
        } else {
          current.exit = jd;
          passes.push_back(current);
        }
        in = !in;
      }
      if (in) offerClosest(course.jdAt(i) + sb * course.step, std::fabs(gb));
    }
  }
  if (in) {
    current.exit = course.last();
    current.openEnd = true;
    passes.push_back(current);
  }
  return passes;
}

std::vector<std::vector<Pass>> loops(const Course& course, double target,
                                     const std::vector<Pass>& passes) {
  std::vector<std::vector<Pass>> groups;
  for (const Pass& p : passes) {
    bool sameLoop = false;
    if (!groups.empty()) {
      const double gapStart = groups.back().back().exit, gapEnd = p.entry;
      sameLoop = true;
      for (int i = 0; i < course.size() && sameLoop; ++i) {
        const double jd = course.jdAt(i);
        if (jd > gapStart && jd < gapEnd &&
            std::fabs(wrap180(course.longitude[i] - target)) > kLoopReach)
          sameLoop = false;
      }
    }
    if (sameLoop)
      groups.back().push_back(p);
    else
      groups.push_back({p});
  }
  return groups;
}

}  // namespace zodrin::forecast
