// The whole analysed chart (computeChart: T, RAMC, twelve longitudes, twelve cusps, twelve
// strength grades with their marked-degree tests, houses, house values, aspect sums and the
// eight criteria) against Swiss Ephemeris computing only the positions and Placidus houses
// with its data files, in one run. Each iteration takes the next of 1000 random moments
// 1900-2100 so that no result is reused.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_moments.h"
#include "store/records/person_record.h"
#include "tests/support/swe_oracle.h"

namespace {

using zodrin::oracle::Moment;

using namespace zodrin::bench;

const std::vector<Moment>& moments() { return randomBenchMoments<7>(); }

void BM_ComputeChart(benchmark::State& state) {
  std::vector<zodrin::PersonRecord> persons;
  for (const Moment& m : moments()) {
    zodrin::PersonRecord p;
    p.birthDay = m.day, p.birthMonth = m.month, p.birthYear = m.year;
    p.birthHour = m.hour, p.birthMinute = m.minute, p.birthSecond = m.second;
    p.latitudeDeg = kLatDeg, p.latitudeMin = kLatMin, p.longitudeDeg = kLonDeg,
    p.longitudeMin = kLonMin;
    p.sex = persons.size() % 2 ? zodrin::kSexMale : zodrin::kSexFemale;
    persons.push_back(p);
  }
  std::size_t k = 0;
  zodrin::ChartRecord chart;
  for (auto _ : state) {
    zodrin::computeChart(persons[k++ % persons.size()], chart);
    benchmark::DoNotOptimize(chart);
  }
}
BENCHMARK(BM_ComputeChart);

// Sun, Moon, true node and Mercury to Pluto (the south node is the node's opposite) and
// the Placidus houses, from the data files.
void BM_SwissEphemerisPositionsAndHouses(benchmark::State& state) {
  swe_set_ephe_path(const_cast<char*>("/usr/share/libswe/ephe"));
  const double lat = kLatDeg + kLatMin / 60.0, lon = kLonDeg + kLonMin / 60.0;
  double xx[6], cusps[13], ascmc[10];
  char error[AS_MAXCH];
  std::size_t k = 0;
  for (auto _ : state) {
    const Moment& m = moments()[k++ % moments().size()];
    for (int b = 1; b <= 12; ++b) {
      if (b == 4) continue;
      swe_calc_ut(m.jdUt, zodrin::oracle::oracleBody(b), SEFLG_SWIEPH, xx, error);
      benchmark::DoNotOptimize(xx);
    }
    swe_houses_ex(m.jdUt, SEFLG_SWIEPH, lat, lon, 'P', cusps, ascmc);
    benchmark::DoNotOptimize(cusps);
  }
  swe_close();
}
BENCHMARK(BM_SwissEphemerisPositionsAndHouses);

}  // namespace

BENCHMARK_MAIN();
