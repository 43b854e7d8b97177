// The event search on one core: a 24-hour window at one-minute steps, ten events of mixed
// precision, every technique, and the 200-set chance check (goal under 0.5 s). Beside it the
// parts: the tables a birth needs (the engine's calls), one event scored over the window, and
// the chance check alone. The label says which theory the engine used.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/events/search.h"

namespace {

using namespace zodrin::events;

const BirthPlace kBirth{1963, 3, 17, 55.75, 37.62};

double today() { return julianDay(2025, 6, 1, 0); }

std::vector<Event> tenEvents() {
  return {
      {{1985, 6, 22}, EventKind::Marriage, ""},  {{1987, 2, 0}, EventKind::Child, ""},
      {{1990, 0, 0}, EventKind::Move, ""},       {{1994, 11, 3}, EventKind::DeathFather, ""},
      {{1998, 4, 0}, EventKind::CareerRise, ""}, {{2001, 9, 14}, EventKind::Divorce, ""},
      {{2004, 0, 0}, EventKind::Illness, ""},    {{2008, 7, 30}, EventKind::CareerLoss, ""},
      {{2012, 1, 0}, EventKind::Accident, ""},   {{2016, 10, 5}, EventKind::DeathMother, ""},
  };
}

void label(benchmark::State& state, const EngineUse& use) {
  state.SetLabel("engine " + use.mode());
}

void BM_EventSearchWhole(benchmark::State& state) {
  const std::vector<Event> events = tenEvents();
  SearchOptions options;
  options.todayJd = today();
  EngineUse use;
  for (auto _ : state) {
    SearchResult r = searchEvents(kBirth, events, Window{}, options);
    use = r.engine;
    benchmark::DoNotOptimize(r.score.data());
  }
  label(state, use);
}
BENCHMARK(BM_EventSearchWhole)->Unit(benchmark::kMillisecond);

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
  for (auto _ : state) benchmark::DoNotOptimize(chanceCheck(*t, events, 3.0f, options));
}
BENCHMARK(BM_ChanceCheck200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
