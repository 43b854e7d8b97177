#!/usr/bin/env bash
# Checks the sources' format (scripts/format.sh --check), builds Zodrin in build/ and runs
# every test; runs clang-tidy on the sources that differ from main (scripts/tidy.sh: none in a
# clean clone of main); then the whole suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/, then each fuzzer (clang) from build-fuzz/ for a
# bounded time. All three builds stop at any compiler warning (ZODRIN_WERROR). Any failure,
# sanitizer report, fuzzer crash or hang fails the run.
#   ZODRIN_FUZZ_SECONDS   time per fuzzer (default 30)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
step() { printf '\n==== %s\n' "$*"; }

step "Source format (.clang-format)"
scripts/format.sh --check

step "Build and test (build/)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZODRIN_TESTS=ON -DZODRIN_BENCH=ON \
  -DZODRIN_WERROR=ON
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

step "Static checks (.clang-tidy) on the sources that differ from main"
scripts/tidy.sh build

step "The suite under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZODRIN_TESTS=ON -DZODRIN_BENCH=OFF \
  -DZODRIN_SANITIZE=ON -DZODRIN_WERROR=ON
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS=abort_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks inside system libraries that keep caches for the process's life (tests/lsan.supp).
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
# The tests in a real X window end with leaks inside the X and D-Bus client libraries that
# SDL loads and unloads again (no frame of ours); they run with every check but the leak one.
window_tests='window'
(cd build-asan && ctest --output-on-failure -j"$jobs" -E "$window_tests")
(cd build-asan && ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 ctest --output-on-failure -j"$jobs" \
  -R "$window_tests")

step "Fuzzers (build-fuzz/, clang)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZODRIN_FUZZ=ON \
  -DZODRIN_TESTS=OFF -DZODRIN_BENCH=OFF -DZODRIN_WERROR=ON
cmake --build build-fuzz --target fuzzers -j"$jobs"
seconds=${ZODRIN_FUZZ_SECONDS:-30}
# The installations the fuzzers write go to memory where the machine has it: each saved file
# is synced, and on a busy disk one sync can outlast the one-second limit of an input.
fuzz_tmp=$(mktemp -d -p /dev/shm zodrin-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$fuzz_tmp"' EXIT
failed=()
pids=()
names=()
for name in exchange person chart script files formats side roundtrip; do
  # New inputs go into the build's corpus; the stored ones under fuzz/corpus/ are read only.
  mkdir -p "build-fuzz/corpus/$name" build-fuzz/artifacts
  TMPDIR=$fuzz_tmp build-fuzz/fuzz/fuzz_"$name" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$name-" \
    "build-fuzz/corpus/$name" "fuzz/corpus/$name" >"build-fuzz/fuzz_$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
  # At most $jobs fuzzers at once.
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || failed+=("${names[0]}")
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed+=("${names[$i]}")
done
for name in exchange person chart script files formats side roundtrip; do
  echo "fuzz_$name: $(grep -E '^Done [0-9]+ runs' "build-fuzz/fuzz_$name.log" || echo 'no summary')"
done
if [ ${#failed[@]} -gt 0 ]; then
  for name in "${failed[@]}"; do
    echo "fuzz_$name FAILED; its log:" >&2
    tail -n 60 "build-fuzz/fuzz_$name.log" >&2
  done
  echo "The failing inputs are in build-fuzz/artifacts/. Fix the fault, then copy the input into" >&2
  echo "fuzz/corpus/<target>/ so that fuzz_replay_test keeps checking it." >&2
  exit 1
fi
step "All tests passed"
