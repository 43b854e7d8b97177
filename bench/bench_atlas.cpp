// The atlas's first query in a fresh process against a later one (KOLB's first keystroke in
// the place field against the next ones). A plain program: the first query happens once.
//   bench_atlas [TEXT]   (default "Свердловск", an old name that takes the renamed towns)
#include <chrono>
#include <cstdio>

#include "engine/civil/atlas.h"

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const char* text = argc > 1 ? argv[1] : "Свердловск";
  auto timed = [&](const char* t) {
    const auto start = Clock::now();
    const auto found = zodrin::civil::findTowns(t);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return std::pair(ms, found.size());
  };
  const auto [first, n] = timed(text);
  const auto [later, m] = timed("Одес");
  std::printf(
      "first query \"%s\": %.2f ms (%zu towns); a later query \"Одес\": %.2f ms (%zu towns); "
      "first/later %.2f\n",
      text, first, n, later, m, first / later);
  return 0;
}
