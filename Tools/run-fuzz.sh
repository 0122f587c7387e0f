#!/usr/bin/env bash
# Builds a fuzz target with clang, under AddressSanitizer and
# UndefinedBehaviorSanitizer with leak checking, and runs it for a bounded time
# from its seeds in Fuzz/corpus/TARGET with the request dictionary. The seed is
# fixed so that a run on another machine walks the same inputs.
#   Tools/run-fuzz.sh TARGET [SECONDS] [SEED] [libFuzzer flags...]
#   TARGET: BridgeFuzz, LibPartLoadFuzz, LibPartBatchFuzz, MetaFuzz, ProjectFuzz,
#           CompositeFuzz, SlabFuzz, FilesFuzz, or all (each in turn)
#   defaults: 60 seconds, seed 1 (0: random, one seed per worker), e.g.
#   Tools/run-fuzz.sh LibPartBatchFuzz 1800 0 -jobs=4 -workers=4
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(BridgeFuzz LibPartLoadFuzz LibPartBatchFuzz MetaFuzz ProjectFuzz CompositeFuzz SlabFuzz FilesFuzz)
target=${1:?usage: Tools/run-fuzz.sh TARGET [SECONDS] [SEED] [libFuzzer flags...]}
seconds=${2:-60}
seed=${3:-1}
shift $(( $# < 3 ? $# : 3 ))
if [ "$target" = all ]; then
    for t in "${targets[@]}"; do
        bash "$0" "$t" "$seconds" "$seed" "$@"
    done
    exit 0
fi
if [[ ! " ${targets[*]} " =~ " $target " ]]; then
    echo "unknown fuzz target: $target (one of: ${targets[*]} all)" >&2
    exit 2
fi
bash Tools/install-deps.sh
# Optimised with debug information: three times the executions of a debug build.
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLANE_FUZZ=ON -DQUILLANE_SANITIZE=ON \
      -DQUILLANE_AC_VERSIONS=22 -DQUILLANE_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target "${target}_22"
# The committed seeds stay as they are; what the run finds goes to a scratch copy.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "Fuzz/corpus/$target"/* "$corpus"/
# Every input builds its simulated machine in a temporary folder: in memory when it can be.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "== $target for ${seconds}s, seed $seed"
"build-fuzz/bin/${target}_22" -max_total_time="$seconds" -seed="$seed" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -detect_leaks=1 -dict=Fuzz/requests.dict -print_final_stats=1 "$@" "$corpus"
