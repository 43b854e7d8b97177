#!/usr/bin/env bash
# Builds Zodrin in build/ (only what changed) and starts the package on its demo
# installation build/zodrin in a window.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/deps.sh "${BUILD_PACKAGES[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
# A new build folder gets the programs only; one that ./test.sh made keeps its tests and
# benchmarks, so that the two never undo each other's configuration.
if [ -f build/CMakeCache.txt ]; then
  cmake -S . -B build >/dev/null
else
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZODRIN_BENCH=OFF -DZODRIN_TESTS=OFF \
    -DZODRIN_WERROR=OFF >/dev/null
fi
cmake --build build -j"$jobs" >/dev/null

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'TEXT'
Zodrin opens a window, but there is no display here ($DISPLAY and $WAYLAND_DISPLAY are empty).
The package is built in build/zodrin. To run it headless, driven by a script of keys, clicks
and screenshots (see platform/headless/script.h for the script lines):

  printf '[LAUNCHER]\nshot title\nkey Esc\n' > /tmp/zodrin-script.txt
  ZODRIN_HEADLESS=1 ZODRIN_SCRIPT=/tmp/zodrin-script.txt ZODRIN_SHOTS=/tmp/zodrin-shots build/zodrin/zodrin

(the screen is then in /tmp/zodrin-shots/title.png), or give it a virtual display:

  Xvfb :1 -screen 0 1280x1024x24 & DISPLAY=:1 ./run.sh
TEXT
  exit 2
fi
exec build/zodrin/zodrin "$@"
