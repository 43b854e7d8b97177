// The sweep screen's cost when it opens: the 96 charts of the birth day with their variants
// and boundaries, the drawing of the whole screen, and both together (the pause the user
// waits through; goal under 5 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/graphics.h"
#include "views/screens/sweep_screen.h"
#include "engine/sweep/sweep.h"

namespace {

using namespace zodrin;

PersonRecord benchPerson() {
  PersonRecord p;
  p.name = "Bench";
  p.sex = kSexFemale;
  p.birthDay = 17, p.birthMonth = 3, p.birthYear = 1963;
  p.birthHour = 4, p.birthMinute = 35, p.birthSecond = 20;
  p.latitudeDeg = 55, p.latitudeMin = 45, p.longitudeDeg = 37, p.longitudeMin = 37;
  return p;
}

void startScreen() {
  static bool done = false;
  if (done) return;
  if (!std::getenv("ZODRIN_UTIL")) ::setenv("ZODRIN_UTIL", ZODRIN_BINARY_DIR "/zodrin/UTIL", 1);
  gfx::initGraph();
  done = true;
}

// Each iteration takes the next day so that no chart is reused.
void BM_Sweep96Charts(benchmark::State& state) {
  PersonRecord p = benchPerson();
  int n = 0;
  for (auto _ : state) {
    p.birthDay = static_cast<int16_t>(1 + n++ % 28);
    benchmark::DoNotOptimize(computeSweep(p));
  }
  state.SetItemsProcessed(state.iterations() * kSweepSteps);
}
BENCHMARK(BM_Sweep96Charts)->Unit(benchmark::kMillisecond);

void BM_SweepScreenDraw(benchmark::State& state) {
  startScreen();
  const PersonRecord p = benchPerson();
  const Sweep sweep = computeSweep(p);
  SweepView view = makeSweepView(p, sweep, {17, 3, 1963, 4, 35});
  for (auto _ : state) {
    view.cursor = (view.cursor + 1) % kSweepSteps;
    drawSweepScreen(view);
    benchmark::DoNotOptimize(gfx::frameBuffer().data());
  }
}
BENCHMARK(BM_SweepScreenDraw)->Unit(benchmark::kMillisecond);

void BM_SweepComputedAndDrawn(benchmark::State& state) {
  startScreen();
  PersonRecord p = benchPerson();
  int n = 0;
  for (auto _ : state) {
    p.birthDay = static_cast<int16_t>(1 + n++ % 28);
    const Sweep sweep = computeSweep(p);
    drawSweepScreen(makeSweepView(p, sweep, {p.birthDay, 3, 1963, 4, 35}));
    benchmark::DoNotOptimize(gfx::frameBuffer().data());
  }
}
BENCHMARK(BM_SweepComputedAndDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
