#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench/, ARCHICAD 22) and prints one
# table: every benchmark X that has a floor X_Floor measured in the same run,
# with the ratio, the growth exponent between its two largest sizes and the
# peak memory beside the floor's; beside it the fair floor X_FairFloor (the
# floor plus the verb's host calls) with its ratio and exponent. X_Copy is a
# memory copy of the same bytes.
#   Tools/run-bench.sh            the whole run; the table goes to standard output
#   Tools/run-bench.sh REGEX      only the benchmarks REGEX matches (Google Benchmark's filter), e.g.
#                                 'GetProject(_Floor|_FairFloor)?/100000' for one row
#   Tools/run-bench.sh --smoke    every benchmark once at its smallest size, built in build/
#                                 beside what Tools/run-tests.sh built there: a check, not a timing
# JOBS=N bounds the build's parallel jobs (all cores by default); REPEAT=2 makes
# the whole run twice and judges each target in both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash Tools/install-deps.sh
version=22
jobs=${JOBS:-$(nproc)}
if [ "${1:-}" = "--smoke" ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLANE_BENCHMARKS=ON >/dev/null
    targets=()
    for source in Bench/*.cpp; do
        targets+=("$(basename "$source" .cpp)_${version}")
    done
    cmake --build build -j "$jobs" --target "${targets[@]}"
    export QUILLANE_BENCH_SMOKE=1
    for program in build/bin/*Bench_${version}; do
        echo "== $(basename "$program")"
        "$program" --benchmark_filter='/(1000|1048576)(/|$)' --benchmark_min_time=0.000001
    done
    exit 0
fi
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQUILLANE_BENCHMARKS=ON \
      -DQUILLANE_AC_VERSIONS="$version" >/dev/null
cmake --build build-bench -j "$jobs" >&2
filter=${1:-.}
runs=()
for run in $(seq 1 "${REPEAT:-1}"); do
    out=build-bench/results/run$run
    rm -rf "$out"
    mkdir -p "$out"
    for program in build-bench/bin/*Bench_${version}; do
        name=$(basename "$program")
        # Only the programs with floors make the table.
        listed=$("$program" --benchmark_list_tests --benchmark_filter="$filter" 2>/dev/null || true)
        [[ "$listed" == *_Floor* ]] || continue
        echo "run $run: $name" >&2
        # Seven runs of each, interleaved at random with the others (a verb and its floors
        # see the same load of the machine); the table gives their median and spread.
        "$program" --benchmark_filter="$filter" --benchmark_repetitions=7 \
                   --benchmark_enable_random_interleaving=true --benchmark_display_aggregates_only=true \
                   --benchmark_format=json --benchmark_out="$out/$name.json" --benchmark_out_format=json >/dev/null
    done
    [ "$run" = 1 ] || runs+=(--again)
    runs+=("$out"/*.json)
done
python3 Tools/bench-table.py "${runs[@]}"
