#!/usr/bin/env bash
# Builds the fuzz target of the bridge and the dispatcher with clang, under
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs it for a bounded time.
# The seed is fixed so that a run on another machine walks the same inputs.
#   Tools/run-fuzz.sh [SECONDS] [SEED]   (defaults 60 and 1)
set -euo pipefail
cd "$(dirname "$0")/.."
bash Tools/install-deps.sh
seconds=${1:-60}
seed=${2:-1}
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DQUILLANE_FUZZ=ON -DQUILLANE_SANITIZE=ON \
      -DQUILLANE_AC_VERSIONS=22 -DQUILLANE_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target BridgeFuzz_22
# The committed seeds stay as they are; what the run finds goes to a scratch copy.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp Fuzz/corpus/* "$corpus"/
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build-fuzz/bin/BridgeFuzz_22 -max_total_time="$seconds" -seed="$seed" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$corpus"
