// The event search on one core and on the free cores: a 24-hour window at one-minute steps,
// ten events of mixed precision, every technique, and the 200-set chance check. Beside it the
// parts: the tables a birth needs (the engine's calls), one event scored over the window, and
// the chance check alone. The label says which theory the engine used.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/events/golden_search.h"

namespace {

using namespace zodrin::events;

const BirthPlace kBirth = kGoldenBirth;

double today() { return goldenToday(); }

std::vector<Event> tenEvents() { return goldenEvents(); }

void label(benchmark::State& state, const EngineUse& use) {
  state.SetLabel("engine " + use.mode());
}

// threads: the chance check's threads (1: one core; 0: every free core).
void searchWhole(benchmark::State& state, int threads) {
  const std::vector<Event> events = tenEvents();
  SearchOptions options;
  options.todayJd = today();
  options.threads = threads;
  EngineUse use;
  for (auto _ : state) {
    SearchResult r = searchEvents(kBirth, events, Window{}, options);
    use = r.engine;
    benchmark::DoNotOptimize(r.score.data());
  }
  label(state, use);
}
void BM_EventSearchWhole(benchmark::State& state) { searchWhole(state, 1); }
BENCHMARK(BM_EventSearchWhole)->Unit(benchmark::kMillisecond);
void BM_EventSearchWholeFreeCores(benchmark::State& state) { searchWhole(state, 0); }
BENCHMARK(BM_EventSearchWholeFreeCores)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EventTables(benchmark::State& state) {
  EngineUse use;
  for (auto _ : state) {
    TablesPtr t = buildTables(kBirth, Window{}, julianDay(2026, 1, 1, 0));
    use = engineUse(*t);
    benchmark::DoNotOptimize(t.get());
  }
  label(state, use);
}
BENCHMARK(BM_EventTables)->Unit(benchmark::kMillisecond);

void BM_OneEventOverTheWindow(benchmark::State& state) {
  TablesPtr t = buildTables(kBirth, Window{}, julianDay(2026, 1, 1, 0));
  std::vector<float> out(candidateCount(*t));
  const std::vector<Event> events = tenEvents();
  int k = 0;
  for (auto _ : state) {
    eventScores(*t, events[k++ % events.size()], TechniqueSet{}, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * candidateCount(*t));
}
BENCHMARK(BM_OneEventOverTheWindow)->Unit(benchmark::kMicrosecond);

void BM_ChanceCheck200(benchmark::State& state) {
  TablesPtr t = buildTables(kBirth, Window{}, julianDay(2026, 1, 1, 0));
  const std::vector<Event> events = tenEvents();
  SearchOptions options;
  options.todayJd = today();
  options.threads = 1;
  for (auto _ : state) benchmark::DoNotOptimize(chanceCheck(*t, events, 3.0f, options));
}
BENCHMARK(BM_ChanceCheck200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
