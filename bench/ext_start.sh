#!/usr/bin/env bash
# The start of zodrin-chart-ext against the static zodrin-chart: one chart as a whole process
# (`--date 1963-11-22 --time 18:30:05 --lat 55:45 --lon 37:37 --sex Ж`, the same JSON from
# both), the two programs in turn so that a drift of the machine's speed touches both; the
# median of each and their ratio, measured in this one run. Nearly all of zodrin-chart-ext's
# extra time is the dynamic loader's (its shared libraries are listed by `ldd`).
#   bench/ext_start.sh [BUILD-FOLDER] [RUNS]   (default build, 301 runs of each)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-301}
chart="$build/tools/zodrin-chart/zodrin-chart"
ext="$build/tools/zodrin-chart/zodrin-chart-ext"
for p in "$chart" "$ext"; do [ -x "$p" ] || { echo "build first: $p is missing" >&2; exit 1; }; done
args=(--date 1963-11-22 --time 18:30:05 --lat 55:45 --lon 37:37 --sex Ж)
cmp -s <("$chart" "${args[@]}") <("$ext" "${args[@]}") ||
  { echo "zodrin-chart and zodrin-chart-ext give different charts" >&2; exit 1; }

# One run's wall time in microseconds (bash's own clock: no process is started to read it).
micros() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  local end=$EPOCHREALTIME
  echo $(( (${end/./} - ${start/./}) ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", v[int((NR + 1) / 2)] / 1000 }'; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$chart" "${args[@]}" >/dev/null  # the files into the page cache
"$ext" "${args[@]}" >/dev/null
for _ in $(seq "$runs"); do
  micros "$chart" "${args[@]}" >>"$work/static"
  micros "$ext" "${args[@]}" >>"$work/ext"
done
static_ms=$(median <"$work/static")
ext_ms=$(median <"$work/ext")
libraries=$(ldd "$ext" | grep -c '=>' || true)
echo "one chart as a process:  zodrin-chart-ext ${ext_ms} ms (${libraries} shared libraries)," \
     "zodrin-chart ${static_ms} ms (static):" \
     "$(awk "BEGIN {printf \"%.1f\", $ext_ms / $static_ms}")x"
