#!/usr/bin/env bash
# Installs what is missing, builds everything (tests and benchmarks) and runs every test headless
# on Qt's offscreen platform (a test that needs a real X server starts one of its own). Then the
# suite once more under ASan and UBSan (build-asan/), a short run of every fuzzer, and the Debian
# package: built twice alike, lintian clean, installed and removed in fresh Debian roots.
# VELMO_QUICK=1 leaves out the sanitizer, fuzz and package stages: a developer's aid for a quick local
# round; CI runs everything.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/check.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMO_WERROR=ON >/dev/null
cmake --build build

# Runs the suite of build folder $1 with a timeout of $2 seconds.
run_suite() {
  ctest --test-dir "$1" --output-on-failure -j "$(nproc)" --timeout "$2"
}

run_suite build 600

if [ "${VELMO_QUICK:-}" = 1 ]; then
  echo "VELMO_QUICK=1: sanitizer, fuzz and package stages left out"
  exit 0
fi

# Any finding of the sanitizers ends that test as failed.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMO_SANITIZE=ON -DVELMO_WERROR=ON >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-asan 900

if command -v clang++ >/dev/null; then
  bash tools/fuzz.sh 30
else
  echo "no clang++: fuzzers left out"
fi

bash tools/package.sh
bash tools/package-root.sh build-package/velmo2_*_amd64.deb
