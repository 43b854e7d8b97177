// bench-libs: zodrin_shell
// The chart screen headless: the whole build (compute the chart, draw the wheel, the
// buttons and the texts) and the redraw of one quarter-hour step (its delays cost nothing
// on the headless clock).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#define ZODRIN_TEST_FONT_DIR "/usr/share/hershey-fonts-not-here"  // fonts from the packages
#include "platform/app.h"
#include "platform/graphics.h"
#include "rectify/reports/reports.h"
#include "rectify/shell/shell.h"
#include "rectify/shell/test_install.h"

namespace {

using namespace zodrin;
using namespace zodrin::testsupport;

void startHeadless() {
  static std::unique_ptr<Installation> install;  // removed when the process ends
  if (install) return;
  install = std::make_unique<Installation>("bench-shell");
  spit(*install / "UTIL/BUF", "G\r\n0001\r\n");
  spit(*install / "UTIL/ARCHIVES/0001", crlf(recordLines(PersonFields{})));
  startHeadlessInProcess(*install, false);
  startGraphics();
  readStartUpFiles();
}

void BM_ChartScreenBuild(benchmark::State& state) {
  startHeadless();
  for (auto _ : state) {
    shellState.chartState = 0;  // compute the chart as after start-up or Accept
    buildChartScreen();
    benchmark::DoNotOptimize(runRecords.chart.BodyStrength);
  }
}
BENCHMARK(BM_ChartScreenBuild)->Unit(benchmark::kMicrosecond);

void BM_StepRedraw(benchmark::State& state) {
  startHeadless();
  shellState.chartState = 0;
  buildChartScreen();
  for (auto _ : state) {
    stepCommand(+15);
    benchmark::DoNotOptimize(shellState.setTexts.minute);
  }
}
BENCHMARK(BM_StepRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
