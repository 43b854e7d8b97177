// The long-term forecast of one person: five years of the transits of Jupiter ..
// Pluto to the twelve natal points, the solar-arc directions and the progressed Moon, every
// exact date found by bisection (goal under 50 ms). Beside it the month and the day, and the
// search alone on courses already sampled (what the engine's calls cost is the difference).
// The label says which theory the engine used.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/forecast/engine_sky.h"
#include "engine/forecast/synastry.h"
#include "store/records/person_record.h"

namespace {

using namespace zodrin::forecast;

Birth birth() {
  zodrin::PersonRecord p;
  p.birthDay = 17, p.birthMonth = 3, p.birthYear = 1963;
  p.birthHour = 4, p.birthMinute = 35;
  p.latitudeDeg = 55, p.latitudeMin = 45, p.longitudeDeg = 37, p.longitudeMin = 37;
  return birthOf(p);
}

// The long-term forecast from the first of January of one year to that of another.
void longTerm(benchmark::State& state, int fromYear, int toYear) {
  const EngineSky sky;
  const NatalChart natal = natalChart(sky, birth());
  const double from = julianDayOf(fromYear, 1, 1), to = julianDayOf(toYear, 1, 1);
  std::size_t contacts = 0;
  for (auto _ : state) {
    const std::vector<Contact> cs = longTermForecast(sky, natal, from, to);
    contacts = cs.size();
    benchmark::DoNotOptimize(cs.data());
  }
  state.counters["contacts"] = static_cast<double>(contacts);
  state.SetLabel("engine " + sky.use().mode());
}
// The engine's sky samples the bodies of different moments and the directions on threads of
// their own: the time is the wall clock's, the CPU time that of every thread of the process.
void BM_LongTermFiveYears(benchmark::State& state) { longTerm(state, 2027, 2032); }
BENCHMARK(BM_LongTermFiveYears)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
// Fifty years (2000-2050): what the transits' courses cost.
void BM_LongTermFiftyYears(benchmark::State& state) { longTerm(state, 2000, 2050); }
BENCHMARK(BM_LongTermFiftyYears)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The fifty years' courses of Jupiter .. Pluto: each body sampled alone on one thread, as
// before, against all of them asked in time order in stretches on threads of their own
// (transitCourses), the same samples.
void BM_FiftyYearsCoursesEachAlone(benchmark::State& state) {
  const EngineSky sky;
  const double from = julianDayOf(2000, 1, 1), to = julianDayOf(2050, 1, 1);
  for (auto _ : state)
    for (int b : kSlowBodies) {
      const TransitBody& t = transitBody(b);
      benchmark::DoNotOptimize(sampleCourse([&](double jd) { return sky.body(b, jd); },
                                            from - t.margin, to + t.margin, t.step)
                                   .longitude.data());
    }
}
BENCHMARK(BM_FiftyYearsCoursesEachAlone)->Unit(benchmark::kMillisecond);

void BM_FiftyYearsCoursesInTimeOrder(benchmark::State& state) {
  const EngineSky sky;
  const double from = julianDayOf(2000, 1, 1), to = julianDayOf(2050, 1, 1);
  for (auto _ : state) benchmark::DoNotOptimize(transitCourses(sky, kSlowBodies, from, to).data());
}
BENCHMARK(BM_FiftyYearsCoursesInTimeOrder)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_Month(benchmark::State& state) {
  const EngineSky sky;
  const NatalChart natal = natalChart(sky, birth());
  const double from = julianDayOf(2027, 3, 1);
  for (auto _ : state) benchmark::DoNotOptimize(monthForecast(sky, natal, from, from + 31).data());
  state.SetLabel("engine " + sky.use().mode());
}
BENCHMARK(BM_Month)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_Day(benchmark::State& state) {
  const EngineSky sky;
  const NatalChart natal = natalChart(sky, birth());
  const double from = julianDayOf(2027, 3, 1);
  for (auto _ : state)
    benchmark::DoNotOptimize(dayForecast(sky, natal, 55.75, 37.62, from, from + 1).moon.data());
}
BENCHMARK(BM_Day)->Unit(benchmark::kMillisecond);

// Five years of the slow bodies' courses, sampled once: the passes over every target.
void BM_SearchOnSampledCourses(benchmark::State& state) {
  const EngineSky sky;
  const NatalChart natal = natalChart(sky, birth());
  const double from = julianDayOf(2027, 1, 1), to = julianDayOf(2032, 1, 1);
  std::vector<Course> courses;
  std::vector<double> orbs;
  for (int b : kSlowBodies) {
    const TransitBody& t = transitBody(b);
    courses.push_back(sampleCourse([&](double jd) { return sky.body(b, jd); }, from - t.margin,
                                   to + t.margin, t.step));
    orbs.push_back(t.orb);
  }
  for (auto _ : state) {
    std::size_t passes = 0;
    for (std::size_t k = 0; k < courses.size(); ++k)
      for (int p = 0; p < kPointCount; ++p)
        for (int a : kAspects)
          for (int side : {1, -1})
            passes += passesOver(courses[k], natal.place[p] + side * a, orbs[k]).size();
    benchmark::DoNotOptimize(passes);
  }
}
BENCHMARK(BM_SearchOnSampledCourses)->Unit(benchmark::kMillisecond);

void BM_Synastry(benchmark::State& state) {
  const EngineSky sky;
  const NatalChart a = natalChart(sky, birth());
  Birth other = birth();
  other.jd += 4000.3;
  const NatalChart b = natalChart(sky, other);
  for (auto _ : state) benchmark::DoNotOptimize(synastry(a, b).aspects.data());
}
BENCHMARK(BM_Synastry)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
