#!/usr/bin/env bash
# Builds the three versions and runs every test. The benchmarks are not built
# here: Tools/run-bench.sh builds them (and CI's smoke run of them).
#   Tools/run-tests.sh                 all versions, build/
#   Tools/run-tests.sh --sanitize 22   one version under ASan and UBSan, build-sanitize/, with
#                                      another version's deliverable for the refusal test
# JOBS=N bounds the build's and the tests' parallel jobs (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash Tools/install-deps.sh
jobs=${JOBS:-$(nproc)}
# Line tables only: stack traces keep file and line, and the three versions'
# objects take a fifth of the disk that full debug information takes.
debug=-g1
if [ "${1:-}" = "--sanitize" ]; then
    version=${2:-22}
    other=$([ "$version" = 21 ] && echo 22 || echo 21)
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="$debug" -DQUILLANE_SANITIZE=ON \
          -DQUILLANE_AC_VERSIONS="$version" -DQUILLANE_MODULE_ONLY_VERSIONS="$other" \
          -DQUILLANE_BENCHMARKS=OFF >/dev/null
    cmake --build build-sanitize -j "$jobs"
    # The runtime's own record of dynamic TLS blocks (from __tls_get_addr) can hold a bogus
    # block for a library the simulator loads with the add-on, on which the leak check's
    # tracer crashes; TLS is still scanned as the threads hold it.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:intercept_tls_get_addr=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
else
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $debug -DNDEBUG" -DQUILLANE_BENCHMARKS=OFF >/dev/null
    cmake --build build -j "$jobs"
    ctest --test-dir build --output-on-failure -j "$jobs"
fi
