#!/usr/bin/env bash
# Measures how much of Src/ the fuzz targets reach: builds them with clang's
# source-based coverage (no sanitizers, so the figures are those of the code
# alone), optionally fuzzes each one for a while from its committed seeds, then
# replays the committed seeds plus what the run found and prints the lines
# covered per room of Src/ as a Markdown table.
#   Tools/fuzz-coverage.sh [SECONDS] [JOBS] [TARGET...]
#   SECONDS: fuzzing time per target before the replay (default 0: the seeds
#            alone); JOBS: parallel fuzzing workers per target (default 1);
#   TARGET:  the targets to run (default: all of Tools/run-fuzz.sh's).
# The table goes to standard output; the per-file report, the profile and the
# found inputs stay in build-cov/coverage/. What earlier runs found is replayed
# too (build-cov/coverage/found/TARGET): remove it to measure afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-0}
jobs=${2:-1}
shift $(( $# < 2 ? $# : 2 ))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(BridgeFuzz LibPartLoadFuzz LibPartBatchFuzz MetaFuzz ProjectFuzz CompositeFuzz SlabFuzz FilesFuzz)
fi
bash Tools/install-deps.sh
for tool in llvm-profdata llvm-cov; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (Debian package llvm)" >&2; exit 2; }
done

flags="-fprofile-instr-generate -fcoverage-mapping"
CXX=clang++ cmake -S . -B build-cov -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLANE_FUZZ=ON -DQUILLANE_SANITIZE=OFF \
      -DQUILLANE_AC_VERSIONS=22 -DQUILLANE_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS="$flags" \
      -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" -DCMAKE_MODULE_LINKER_FLAGS="$flags" \
      >/dev/null
build_jobs=$(( $(nproc) < 3 ? $(nproc) : 3 ))
cmake --build build-cov -j "$build_jobs" --target $(printf '%s_22 ' "${targets[@]}") >/dev/null

out=build-cov/coverage
rm -rf "$out/profiles"
mkdir -p "$out/profiles"
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
objects=()
for t in "${targets[@]}"; do
    binary="build-cov/bin/${t}_22"
    corpus="$out/found/$t"
    mkdir -p "$corpus"
    if [ "$seconds" -gt 0 ]; then
        echo "== fuzzing $t for ${seconds}s with $jobs worker(s)" >&2
        parallel=()
        [ "$jobs" -le 1 ] || parallel=(-jobs="$jobs" -workers="$jobs")
        # The run's own profile is not wanted: only the replay counts.
        (cd "$out" && LLVM_PROFILE_FILE=/dev/null "../../$binary" -max_total_time="$seconds" \
             "${parallel[@]}" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
             -dict=../../Fuzz/requests.dict -print_final_stats=1 "found/$t" "../../Fuzz/corpus/$t" \
             >"fuzz-$t.log" 2>&1) || echo "   $t stopped early; see $out/fuzz-$t.log" >&2
    fi
    echo "== replaying $t" >&2
    LLVM_PROFILE_FILE="$out/profiles/$t-%p.profraw" "$binary" -runs=0 "Fuzz/corpus/$t" "$corpus" \
        >"$out/replay-$t.log" 2>&1 || { echo "   the replay of $t failed; see $out/replay-$t.log" >&2; exit 1; }
    objects+=(-object "$binary")
done
llvm-profdata merge -sparse "$out"/profiles/*.profraw -o "$out/fuzz.profdata"
# The first object is given without -object, as llvm-cov wants it.
llvm-cov report "${objects[@]:1}" -instr-profile="$out/fuzz.profdata" "$PWD/Src" >"$out/files.txt"
llvm-cov export -summary-only "${objects[@]:1}" -instr-profile="$out/fuzz.profdata" "$PWD/Src" \
    >"$out/summary.json"
python3 - "$out/summary.json" "$PWD/Src/" <<'EOF'
import json, sys
summary, root = sys.argv[1], sys.argv[2]
rooms = {}
seen = set()
for entry in json.load(open(summary))["data"][0]["files"]:
    name = entry["filename"]
    # A file is counted once, however many of the programs hold it.
    if not name.startswith(root) or name in seen:
        continue
    seen.add(name)
    parts = name[len(root):].split("/")
    room = "/".join(parts[:2]) if parts[0] == "Bim" and len(parts) > 2 else parts[0]
    lines = entry["summary"]["lines"]
    covered, count = rooms.get(room, (0, 0))
    rooms[room] = (covered + lines["covered"], count + lines["count"])
order = ["Stavnik", "Requests", "Core", "Json", "Library", "Bim/Values", "Bim/Properties", "Bim/Elements",
         "Bim/Attributes", "Bim/Project", "Bim/Tools"]
print("| room | lines | covered | % |")
print("|---|---:|---:|---:|")
total = [0, 0]
for room in order + sorted(set(rooms) - set(order)):
    if room not in rooms:
        continue
    covered, count = rooms[room]
    total[0] += covered
    total[1] += count
    print(f"| {room} | {count} | {covered} | {100.0 * covered / max(count, 1):.1f} |")
print(f"| all of Src/ | {total[1]} | {total[0]} | {100.0 * total[0] / max(total[1], 1):.1f} |")
EOF
