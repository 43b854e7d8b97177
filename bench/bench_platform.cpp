// The screen's two heavy jobs: a frame like the chart screen (fill the screen, two circles
// with flood fills, 300 lines, 100 texts) and a flood fill of a disc of radius 180. Both
// touch a few hundred thousand pixels, so memory speed should bound them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/graphics.h"

namespace {

using namespace zodrin::gfx;

void start() {
  static bool done = false;
  if (done) return;
  if (!std::getenv("ZODRIN_UTIL")) ::setenv("ZODRIN_UTIL", ZODRIN_BINARY_DIR "/zodrin/UTIL", 1);
  initGraph();
  done = true;
}

void chartFrame() {
  setFillStyle(FillPattern::Solid, LightGray);
  bar(0, 0, 640, 480);
  setColor(DarkGray);
  circle(320, 240, 180);
  setFillStyle(FillPattern::Solid, Cyan);
  floodFill(320, 240, DarkGray);
  circle(320, 240, 107);
  setFillStyle(FillPattern::Solid, LightCyan);
  floodFill(320, 240, DarkGray);
  setColor(Black);
  for (int i = 0; i < 300; ++i) line(320 + (i % 50) * 3, 60 + i, 140 + i % 200, 420 - (i % 90));
  setColor(Blue);
  setTextJustify(HJust::Left, VJust::Top);
  for (int i = 0; i < 100; ++i) outTextXY(10 + (i % 5) * 120, 10 + (i / 5) * 22, "10:45:30 1980");
}

void BM_ChartFrame(benchmark::State& state) {
  start();
  for (auto _ : state) {
    chartFrame();
    benchmark::DoNotOptimize(frameBuffer().data());
  }
}
BENCHMARK(BM_ChartFrame)->Unit(benchmark::kMillisecond);

void BM_FloodFillDisc180(benchmark::State& state) {
  start();
  setFillStyle(FillPattern::Solid, LightGray);
  bar(0, 0, 640, 480);
  setColor(DarkGray);
  circle(320, 240, 180);
  int colour = 0;
  for (auto _ : state) {
    setFillStyle(FillPattern::Solid, (colour++ & 1) ? Cyan : LightCyan);
    floodFill(320, 240, DarkGray);
    benchmark::DoNotOptimize(frameBuffer().data());
  }
}
BENCHMARK(BM_FloodFillDisc180)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
