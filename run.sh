#!/usr/bin/env bash
# Builds Zodrin in build/ and runs the package on its demo installation.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/deps.sh "${BUILD_PACKAGES[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZODRIN_BENCH=OFF -DZODRIN_TESTS=OFF >/dev/null
cmake --build build -j"$jobs" >/dev/null
exec build/tools/zodrin-chart/zodrin-chart build/zodrin/UTIL/ARCHIVES/0001
