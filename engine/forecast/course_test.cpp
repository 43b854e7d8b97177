// The passes of a course over a target, against courses whose roots are known in closed
// form or found here by dense bisection of the exact function (not of the Hermite curve).
#include "engine/forecast/course.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace zodrin::forecast {
namespace {

// The Hermite curve of a smooth course at these steps is within 1e-5 degree of the function;
// at the slowest speeds of these courses (0.01 degree a day) that is a thousandth of a day.
constexpr double kDayTolerance = 1e-3;

struct Analytic {
  double base, rate, amplitude, period;
  double at(double t) const {
    return base + rate * t + amplitude * std::sin(2 * std::numbers::pi * t / period);
  }
  Motion operator()(double t) const {
    const double w = 2 * std::numbers::pi / period;
    return {norm360(at(t)), rate + amplitude * w * std::cos(w * t)};
  }
};

// Every t in [a, b] where f(t) - level changes sign, by a scan of `step` and bisection.
template <class F>
std::vector<double> rootsOf(F f, double level, double a, double b, double step = 0.05) {
  std::vector<double> roots;
  for (double t = a; t < b; t += step) {
    double lo = t, hi = t + step;
    if ((f(lo) < level) == (f(hi) < level)) continue;
    for (int k = 0; k < 60; ++k) {
      const double mid = 0.5 * (lo + hi);
      ((f(mid) < level) == (f(lo) < level) ? lo : hi) = mid;
    }
    roots.push_back(0.5 * (lo + hi));
  }
  return roots;
}

TEST(Passes, SteadyMotionEntersIsExactAndLeaves) {
  // Half a degree a day from 10 degrees: within one degree of 20 from day 18 to day 22.
  const Course c = sampleCourse([](double t) { return Motion{10 + 0.5 * t, 0.5}; }, 0, 40, 3);
  const auto passes = passesOver(c, 20, 1);
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_NEAR(passes[0].entry, 18, 1e-5);
  ASSERT_EQ(passes[0].exact.size(), 1u);
  EXPECT_NEAR(passes[0].exact[0], 20, 1e-5);
  EXPECT_NEAR(passes[0].exit, 22, 1e-5);
  EXPECT_FALSE(passes[0].openStart || passes[0].openEnd);
  EXPECT_NEAR(passes[0].closest, 0, 1e-12);
}

TEST(Passes, CrossingTheFirstPointOfAriesIsOnePass) {
  // From 355 degrees to 15, across 0/360, towards targets either side of it.
  const Course c = sampleCourse([](double t) { return Motion{norm360(355 + t), 1}; }, 0, 20, 2.5);
  for (double target : {359.5, 0.0, 0.5}) {
    const auto passes = passesOver(c, target, 1);
    ASSERT_EQ(passes.size(), 1u) << target;
    ASSERT_EQ(passes[0].exact.size(), 1u) << target;
    EXPECT_NEAR(passes[0].exact[0], norm360(target - 355), 1e-5) << target;
  }
}

TEST(Passes, ARetrogradeLoopGivesThreeExactDatesInOneContact) {
  // A slow drift with a yearly swing: retrograde for part of each cycle, as the outer
  // planets are. The target is chosen between the loop's stations so that the course
  // crosses it three times.
  const Analytic f{100, 0.03, 3, 400};
  const double target = f.at(200) + 0.2;
  const Course c = sampleCourse(f, 0, 600, 8);
  const auto exact = rootsOf([&](double t) { return f.at(t); }, target, 0, 600);
  ASSERT_EQ(exact.size(), 3u);
  const auto passes = passesOver(c, target, 1.5);
  const auto groups = loops(c, target, passes);
  ASSERT_EQ(groups.size(), 1u);
  std::vector<double> found;
  for (const Pass& p : groups[0]) found.insert(found.end(), p.exact.begin(), p.exact.end());
  ASSERT_EQ(found.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(found[k], exact[k], kDayTolerance) << k;
  const auto entries = rootsOf([&](double t) { return std::fabs(f.at(t) - target); }, 1.5, 0, 600);
  EXPECT_NEAR(groups[0].front().entry, entries.front(), kDayTolerance);
  EXPECT_NEAR(groups[0].back().exit, entries.back(), kDayTolerance);
  EXPECT_EQ(static_cast<int>(entries.size()), 2 * static_cast<int>(groups[0].size()));
}

TEST(Passes, AStationWithinTheOrbIsAPassWithoutAnExactDate) {
  // The loop turns back 0.7 degree short of the target: in orb, closest at the station.
  const Analytic f{100, 0.03, 3, 400};
  const auto stations = rootsOf([&](double t) { return f(t).speed; }, 0, 0, 400);
  ASSERT_EQ(stations.size(), 2u);
  const double turn = f.at(stations[0]);  // the first station: the course turns back here
  const Course c = sampleCourse(f, 0, 400, 8);
  const auto passes = passesOver(c, turn + 0.7, 1.5);
  ASSERT_FALSE(passes.empty());
  const Pass& p = passes[0];
  EXPECT_TRUE(p.exact.empty());
  EXPECT_NEAR(p.closest, 0.7, 1e-5);
  EXPECT_NEAR(p.closestJd, stations[0], 0.05);
}

TEST(Passes, InOrbAtEitherEndIsOpen) {
  // A tenth of a degree a day from 10 degrees, for 30 days.
  const Course c = sampleCourse([](double t) { return Motion{10 + 0.1 * t, 0.1}; }, 0, 30, 1);
  const auto start = passesOver(c, 10.5, 1);
  ASSERT_EQ(start.size(), 1u);
  EXPECT_TRUE(start[0].openStart);
  EXPECT_FALSE(start[0].openEnd);
  EXPECT_DOUBLE_EQ(start[0].entry, 0);
  EXPECT_NEAR(start[0].exit, 15, 1e-5);
  const auto end = passesOver(c, 13.5, 1);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(end[0].openEnd);
  EXPECT_FALSE(end[0].openStart);
  EXPECT_NEAR(end[0].entry, 25, 1e-5);
  EXPECT_DOUBLE_EQ(end[0].exit, c.last());
}

TEST(Loops, ARoundOfTheZodiacStartsAnotherContact) {
  // Ten degrees a day: back over the target every 36 days.
  const Course c = sampleCourse([](double t) { return Motion{norm360(10 * t), 10}; }, 0, 90, 0.5);
  const auto passes = passesOver(c, 100, 2);
  ASSERT_EQ(passes.size(), 3u);
  EXPECT_EQ(loops(c, 100, passes).size(), 3u);
  EXPECT_NEAR(passes[1].exact[0], 46, 1e-5);
}

TEST(Course, TheCurveFollowsTheFunctionBetweenSamples) {
  const Analytic f{100, 0.03, 3, 400};
  const Course c = sampleCourse(f, 0, 400, 8);
  double worst = 0;
  for (double t = 0; t <= 400; t += 0.37)
    worst = std::max(worst, std::fabs(c.longitudeAt(t) - f.at(t)));
  EXPECT_LT(worst, 1e-5);
}

}  // namespace
TEST(Course, ReducingByTurnsGivesWhatTheRemainderOfTheLibraryGives) {
  // The reduction the passes use is fmod's, bit for bit, across whole turns and at their edges.
  auto byFmod = [](double x) {
    double r = std::fmod(x, 360.0);
    if (r < 0) r += 360.0;
    return r >= 360.0 ? 0.0 : r;
  };
  std::vector<double> xs = {0.0,   -0.0, 1e-300, -1e-300, 359.99999999999994, 360.0, -360.0,
                            720.0, 1e16, -1e16,  0x1p52,  0x1p53 + 2,         1e300};
  for (int k = -3000; k <= 3000; k += 7)
    for (double eps : {-1e-9, -1e-13, 0.0, 1e-13, 1e-9}) {
      const double x = 360.0 * k + eps;
      xs.push_back(x);
      xs.push_back(std::nextafter(x, 1e308));
      xs.push_back(std::nextafter(x, -1e308));
    }
  for (int i = 0; i < 20000; ++i) xs.push_back(std::ldexp(std::sin(i * 1.7) * 1.1, i % 40));
  for (double x : xs) {
    const double a = norm360(x), b = byFmod(x);
    ASSERT_TRUE(std::memcmp(&a, &b, sizeof a) == 0) << std::hexfloat << x << ": " << a << " " << b;
  }
  EXPECT_TRUE(std::isnan(norm360(std::nan(""))));
  EXPECT_TRUE(std::isnan(norm360(INFINITY)));
}

}  // namespace zodrin::forecast
