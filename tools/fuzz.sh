#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang under ASan and UBSan (build-fuzz/) and runs
# them side by side, each for the given seconds (30 unless told) from the committed seed corpus
# (fuzz/corpus/<harness>) and its own growing corpus (build-fuzz/corpus/<harness>).
# Usage: bash tools/fuzz.sh [seconds] [harness...]   harnesses: listfile transform win1252 rowstore wordforms wordlists
# Exits non-zero on a finding; the input that found it is build-fuzz/crash-<harness>-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
[ $# -gt 0 ] && shift
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(listfile transform win1252 rowstore wordforms wordlists)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVELMO_FUZZ=ON -DVELMO_WERROR=ON >/dev/null
cmake --build build-fuzz

# The list file harness writes a scratch file now and then: into memory where there is some.
scratch=$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/velmo-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
pids=()
for h in "${harnesses[@]}"; do
  mkdir -p "build-fuzz/corpus/$h"
  TMPDIR=$scratch "build-fuzz/fuzz/fuzz_$h" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/crash-$h-" "build-fuzz/corpus/$h" "fuzz/corpus/$h" \
    >"build-fuzz/fuzz_$h.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!harnesses[@]}"; do
  h=${harnesses[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -oE '^stat::number_of_executed_units: *[0-9]+' "build-fuzz/fuzz_$h.log" | grep -oE '[0-9]+$' || true)
    cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "build-fuzz/fuzz_$h.log" | tail -1 || true)
    echo "fuzz_$h: ${runs:-?} runs in ${seconds} s, ${cov:-no coverage line}"
  else
    echo "fuzz_$h: FINDING (build-fuzz/fuzz_$h.log):" >&2
    tail -n 40 "build-fuzz/fuzz_$h.log" >&2
    status=1
  fi
done
exit $status
