// The event search on one core and on the free cores: a 24-hour window at one-minute steps,
// ten events of mixed precision, every technique, and the 200-set chance check; beside it its
// own Swiss Ephemeris calls alone (bench/events_vs_original.sh sets it beside the original
// search). Then the parts: the tables a birth needs (the engine's calls), one event scored over the
// window, and the chance check alone. The label says which theory the engine used.
#include <benchmark/benchmark.h>

#include <ctime>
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

SearchOptions goldenOptions(int threads, bool primaryDirections = true) {
  SearchOptions options;
  options.todayJd = today();
  options.threads = threads;
  options.techniques.set(Technique::PrimaryDirections, primaryDirections);
  return options;
}

// A first search for the person (the slow bodies' courses forgotten before each), or one run
// again (the courses kept). threads: the chance check's (1: one core; 0: every free core).
void searchWhole(benchmark::State& state, const SearchOptions& options, bool first) {
  const std::vector<Event> events = tenEvents();
  EngineUse use;
  for (auto _ : state) {
    if (first) forgetKeptCourses();
    SearchResult r = searchEvents(kBirth, events, Window{}, options);
    use = r.engine;
    benchmark::DoNotOptimize(r.score.data());
  }
  label(state, use);
}
void BM_EventSearchWhole(benchmark::State& state) { searchWhole(state, goldenOptions(1), true); }
BENCHMARK(BM_EventSearchWhole)->Unit(benchmark::kMillisecond);
void BM_EventSearchWholeAgain(benchmark::State& state) {
  searchWhole(state, goldenOptions(1), false);
}
BENCHMARK(BM_EventSearchWholeAgain)->Unit(benchmark::kMillisecond);
// The four techniques the search began with (no primary directions): what
// bench/events_vs_original.sh sets beside the original search.
void BM_EventSearchFourTechniques(benchmark::State& state) {
  searchWhole(state, goldenOptions(1, false), true);
}
BENCHMARK(BM_EventSearchFourTechniques)->Unit(benchmark::kMillisecond);
void BM_EventSearchWholeFreeCores(benchmark::State& state) {
  searchWhole(state, goldenOptions(0), true);
}
BENCHMARK(BM_EventSearchWholeFreeCores)->Unit(benchmark::kMillisecond)->UseRealTime();

double threadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// A first search on one core beside its own Swiss Ephemeris calls: the calls are recorded once,
// then each iteration runs the search and makes the same calls again alone, in turn, so that a
// drift of the machine's speed touches both. Counters: each one's CPU milliseconds, their
// ratio, and the number of calls.
void BM_EventSearchBesideEngineCalls(benchmark::State& state) {
  const std::vector<Event> events = tenEvents();
  const SearchOptions options = goldenOptions(1);
  std::vector<EngineCall> calls;
  forgetKeptCourses();
  recordEngineCalls(&calls);
  benchmark::DoNotOptimize(searchEvents(kBirth, events, Window{}, options).score.data());
  recordEngineCalls(nullptr);
  double search = 0, engine = 0;
  for (auto _ : state) {
    forgetKeptCourses();
    const double t0 = threadSeconds();
    SearchResult r = searchEvents(kBirth, events, Window{}, options);
    benchmark::DoNotOptimize(r.score.data());
    const double t1 = threadSeconds();
    replayEngineCalls(calls);
    engine += threadSeconds() - t1;
    search += t1 - t0;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["search_ms"] = search * 1000 / n;
  state.counters["calls_ms"] = engine * 1000 / n;
  state.counters["ratio"] = search / engine;
  state.counters["calls"] = static_cast<double>(calls.size());
}
BENCHMARK(BM_EventSearchBesideEngineCalls)->Unit(benchmark::kMillisecond);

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
  const SearchOptions options = goldenOptions(1);
  for (auto _ : state) benchmark::DoNotOptimize(chanceCheck(*t, events, 3.0f, options));
}
BENCHMARK(BM_ChanceCheck200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
