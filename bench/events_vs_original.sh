#!/usr/bin/env bash
# The event search against the original one, measured in this one run: the original search
# (the commit below, before any of the speed work: every job scored every candidate) is built
# from the repository's history into BUILD-FOLDER/original and its benchmark program runs in
# turn with today's, so that a drift of the machine's speed touches both. Both search the
# golden person's ten events with the 200-set chance check on one core; the original knows
# four techniques, so today's is timed with those four (BM_EventSearchFourTechniques) and with
# every technique (BM_EventSearchWhole). Today's figures beside its own Swiss Ephemeris calls
# are in bench_events itself (BM_EventSearchEngineCalls).
#   bench/events_vs_original.sh [BUILD-FOLDER] [ROUNDS]   (default build, 5 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${2:-5}
original=1881d63
today="$build/bench/bench_events"
[ -x "$today" ] || { echo "build first: $today is missing" >&2; exit 1; }
git cat-file -e "$original^{commit}" 2>/dev/null ||
  { echo "the original search's commit $original is not in this repository's history" >&2; exit 1; }

src="$build/original/src"
obj="$build/original/build"
old="$obj/bench/bench_events"
if [ ! -x "$old" ]; then
  rm -rf "$src"
  mkdir -p "$src"
  git archive "$original" | tar -x -C "$src"
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$src" -B "$obj" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZODRIN_BENCH=ON \
    "${launcher[@]}" >/dev/null
  cmake --build "$obj" --target bench_events >/dev/null
fi

# The mean CPU time of one search in milliseconds, as Google Benchmark reports it.
cpu_ms() {
  "$1" --benchmark_filter="^$2\$" --benchmark_min_time="${3:-1}" --benchmark_format=csv 2>/dev/null |
    awk -F, -v name="$2" '$1 == "\"" name "\"" { printf "%.1f\n", $4 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for _ in $(seq "$rounds"); do
  cpu_ms "$old" BM_EventSearchWhole >>"$work/original"
  cpu_ms "$today" BM_EventSearchFourTechniques >>"$work/four"
  cpu_ms "$today" BM_EventSearchWhole >>"$work/whole"
done
o=$(median <"$work/original")
f=$(median <"$work/four")
w=$(median <"$work/whole")
echo "the event search on one core, CPU time, medians of $rounds rounds:"
echo "  the original (four techniques):   $o ms"
echo "  today's, the same four techniques: $f ms ($(awk -v a="$o" -v b="$f" 'BEGIN { printf "%.2f", a / b }')x)"
echo "  today's, every technique:          $w ms ($(awk -v a="$o" -v b="$w" 'BEGIN { printf "%.2f", a / b }')x)"
