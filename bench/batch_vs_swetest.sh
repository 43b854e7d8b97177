#!/usr/bin/env bash
# 10,000 analysed charts through `zodrin-chart --batch` against Swiss Ephemeris's own batch
# (`swetest -n`) computing positions and houses for the same moments, and one chart as a whole
# process against one swetest run. The moments: every 631,161 s (7.3 days) from 1950-01-01
# 00:00:00 UT, at 55°45′ N 37°37′ E; swetest with its files (-eswe), twelve bodies and the
# Placidus cusps, a step's bodies on one line and its houses on another (-hor: swetest stops
# after 36,525 lines of output, which a line a value would pass after 1,074 steps).
#   bench/batch_vs_swetest.sh [BUILD-FOLDER]   (default build; the median of 5 runs of each)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
chart="$build/tools/zodrin-chart/zodrin-chart"
[ -x "$chart" ] || { echo "build first: $chart is missing" >&2; exit 1; }
command -v swetest >/dev/null || { echo "swetest is missing (Debian package swetest)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count=10000 step=631161

python3 bench/batch_moments.py "$count" "$step" >"$work/moments.jsonl"

now() { date +%s%N; }
# The median of 5 runs of a command, in milliseconds.
median() {
  local times=()
  for _ in 1 2 3 4 5; do
    local s; s=$(now)
    "$@" >/dev/null
    times+=($(( ($(now) - s) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p | awk '{printf "%.1f", $1 / 1000}'
}
zodrin_batch() { "$chart" --batch <"$work/moments.jsonl"; }
swetest_batch() {
  swetest -b1.1.1950 -ut00:00:00 -p0123456789mt -house37.6167,55.75,P -fPl -hor -head \
    -n"$count" -s"${step}s" -eswe
}
# One process a chart, 200 of them: the mean in milliseconds.
single() {
  local s; s=$(now)
  for _ in $(seq 200); do "$@" >/dev/null; done
  echo "$(( ($(now) - s) / 200000 ))" | awk '{printf "%.2f", $1 / 1000}'
}

zodrin_ms=$(median zodrin_batch)
swetest_ms=$(median swetest_batch)
steps=$(swetest_batch | grep -c '^Sun')
[ "$steps" -eq "$count" ] || { echo "swetest gave $steps steps for $count moments" >&2; exit 1; }
lines=$(zodrin_batch | wc -l)
[ "$lines" -eq "$count" ] || { echo "zodrin-chart gave $lines lines for $count moments" >&2; exit 1; }
one_zodrin=$(single "$chart" --date 1963-11-22 --time 18:30:05 --lat 55:45 --lon 37:37 --sex Ж)
one_swetest=$(single swetest -b22.11.1963 -ut18:30:05 -p0123456789mt -house37.6167,55.75,P -fPl -head -eswe)

echo "10,000 analysed charts:  zodrin-chart --batch ${zodrin_ms} ms, swetest -n ${swetest_ms} ms" \
     "($(awk "BEGIN {printf \"%.1f\", $swetest_ms / $zodrin_ms}")x)"
echo "one chart as a process:  zodrin-chart ${one_zodrin} ms, swetest ${one_swetest} ms"
