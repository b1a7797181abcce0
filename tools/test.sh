#!/usr/bin/env bash
# Installs what is missing, builds everything (tests and benchmarks) and runs every test headless:
# Qt's offscreen platform, inside a virtual X server for the tests that need a real one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/check.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
