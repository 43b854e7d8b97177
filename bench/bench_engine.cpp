// One chart (T, RAMC, the twelve longitudes and the twelve cusps) by the Zodrin engine, and
// side by side Swiss Ephemeris computing the same eleven bodies and Placidus houses, with its
// data files and in Moshier mode. Each iteration takes the next of 1000 random moments
// 1900-2100 so that no result is reused.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench/bench_moments.h"
#include "engine/ephemeris/ephemeris.h"
#include "engine/houses/houses.h"
#include "tests/support/swe_oracle.h"

namespace {

using zodrin::oracle::Moment;

using namespace zodrin::bench;

const std::vector<Moment>& moments() { return randomBenchMoments<42>(); }

void BM_ZodrinChart(benchmark::State& state) {
  const auto& ms = moments();
  std::size_t k = 0;
  std::array<double, 13> longitude{}, cusp{};
  for (auto _ : state) {
    const Moment& m = ms[k++ % ms.size()];
    double T = zodrin::DayT(m.day, m.month, m.year, m.hour, m.minute, m.second);
    double ramc =
        zodrin::SiderealTime(m.day, m.month, m.year, m.hour, m.minute, m.second, kLonDeg, kLonMin);
    zodrin::AllLongitudes(T, longitude);
    zodrin::AllCusps(ramc, kLatDeg, kLatMin, cusp);
    benchmark::DoNotOptimize(longitude);
    benchmark::DoNotOptimize(cusp);
  }
}
BENCHMARK(BM_ZodrinChart);

// Sun, Moon, true node, Mercury to Pluto (the south node is the true node's opposite).
constexpr int kSweBodies[] = {SE_SUN,     SE_MOON,   SE_TRUE_NODE, SE_MERCURY, SE_VENUS, SE_MARS,
                              SE_JUPITER, SE_SATURN, SE_URANUS,    SE_NEPTUNE, SE_PLUTO};

void sweChart(benchmark::State& state, int32_t flags) {
  const auto& ms = moments();
  std::size_t k = 0;
  double xx[6], cusps[13], ascmc[10];
  char error[AS_MAXCH];
  const double lat = kLatDeg + kLatMin / 60.0, lon = kLonDeg + kLonMin / 60.0;
  for (auto _ : state) {
    const Moment& m = ms[k++ % ms.size()];
    for (int body : kSweBodies) {
      swe_calc_ut(m.jdUt, body, flags, xx, error);
      benchmark::DoNotOptimize(xx);
    }
    swe_houses_ex(m.jdUt, flags, lat, lon, 'P', cusps, ascmc);
    benchmark::DoNotOptimize(cusps);
  }
}

void BM_SwissEphemerisFiles(benchmark::State& state) {
  swe_set_ephe_path(const_cast<char*>("/usr/share/libswe/ephe"));
  sweChart(state, SEFLG_SWIEPH);
  swe_close();
}
BENCHMARK(BM_SwissEphemerisFiles);

void BM_SwissEphemerisMoshier(benchmark::State& state) {
  sweChart(state, SEFLG_MOSEPH);
  swe_close();
}
BENCHMARK(BM_SwissEphemerisMoshier);

}  // namespace

BENCHMARK_MAIN();
