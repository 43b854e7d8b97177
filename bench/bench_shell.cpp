// The chart screen headless: the whole build (compute the chart, draw the wheel, the
// buttons and the texts) and the redraw of one quarter-hour step (its delays cost nothing
// on the headless clock).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/app.h"
#include "platform/graphics.h"
#include "views/reports.h"
#include "programs/meran/shell.h"
#include "tests/support/installation.h"

namespace {

using namespace zodrin;
using namespace zodrin::test;

void startHeadless() {
  static std::unique_ptr<Installation> install;  // removed when the process ends
  if (install) return;
  install = std::make_unique<Installation>("bench-shell");
  writeWhole(*install / "UTIL/BUF", "G\r\n0001\r\n");
  writeWhole(*install / "UTIL/ARCHIVES/0001", crlf(recordLines(PersonFields{})));
  startHeadlessInProcess(*install, false);
  startGraphics();
  readStartUpFiles();
}

void BM_ChartScreenBuild(benchmark::State& state) {
  startHeadless();
  for (auto _ : state) {
    shellState().chartState = 0;  // compute the chart as after start-up or Accept
    buildChartScreen();
    benchmark::DoNotOptimize(runRecords().chart.BodyStrength);
  }
}
BENCHMARK(BM_ChartScreenBuild)->Unit(benchmark::kMicrosecond);

void BM_StepRedraw(benchmark::State& state) {
  startHeadless();
  shellState().chartState = 0;
  buildChartScreen();
  for (auto _ : state) {
    stepCommand(+15);
    benchmark::DoNotOptimize(shellState().setTexts.minute);
  }
}
BENCHMARK(BM_StepRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
