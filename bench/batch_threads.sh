#!/usr/bin/env bash
# 100,000 analysed charts through `zodrin-chart --batch` on one thread against the same batch
# on 8 threads and on every free core (the default), in the same run: the output of each must
# be the one thread's bytes. The moments: every 63,116 s (0.73 days) from 1950-01-01 00:00:00
# UT at 55°45′ N 37°37′ E. The runs alternate (one, eight, all), 5 rounds; the medians.
#   bench/batch_threads.sh [BUILD-FOLDER]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
chart="$build/tools/zodrin-chart/zodrin-chart"
[ -x "$chart" ] || { echo "build first: $chart is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count=100000 step=63116

python3 bench/batch_moments.py "$count" "$step" >"$work/moments.jsonl"

"$chart" --batch --threads 1 <"$work/moments.jsonl" >"$work/one.out"
[ "$(wc -l <"$work/one.out")" -eq "$count" ] || { echo "one thread: not $count lines" >&2; exit 1; }
for threads in 8 all; do
  flag=(--threads "$threads"); [ "$threads" = all ] && flag=()
  "$chart" --batch "${flag[@]}" <"$work/moments.jsonl" >"$work/many.out"
  cmp -s "$work/one.out" "$work/many.out" || { echo "$threads threads: other bytes" >&2; exit 1; }
done

now() { date +%s%N; }
# Milliseconds of one run, its output to a file as a user's would go.
run_ms() {
  local s; s=$(now)
  "$chart" --batch "$@" <"$work/moments.jsonl" >"$work/run.out"
  echo $(( ($(now) - s) / 1000000 ))
}
one=() eight=() all=()
for _ in 1 2 3 4 5; do
  one+=("$(run_ms --threads 1)"); eight+=("$(run_ms --threads 8)"); all+=("$(run_ms)")
done
median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
m1=$(median "${one[@]}") m8=$(median "${eight[@]}") ma=$(median "${all[@]}")
cores=$(nproc)
echo "100,000 analysed charts: one thread ${m1} ms, 8 threads ${m8} ms" \
     "($(awk "BEGIN {printf \"%.1f\", $m1 / $m8}")x), all ${cores} free cores ${ma} ms" \
     "($(awk "BEGIN {printf \"%.1f\", $m1 / $ma}")x); the same bytes; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
