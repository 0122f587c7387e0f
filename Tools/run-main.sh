#!/usr/bin/env bash
# Builds the add-on and runs the simulated ARCHICAD 22 with it, with
# Examples/pelisto.config beside the add-on. Without arguments it plays
# Examples/session.txt on the fixture project; arguments go to archicad-sim-22
# as they stand, except that a session file holding @LIBRARY@ is played with
# it replaced by the loopback address Examples/library/ is served at.
# Standard output holds the reply envelopes only: what the build says goes to
# standard error.
# JOBS=N bounds the build's parallel jobs (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash Tools/install-deps.sh >&2
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "${JOBS:-$(nproc)}" --target archicad-sim-22 >&2
work=$(mktemp -d)
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cp build/lib/Quillane_22_x64_eng.so Examples/pelisto.config "$work"/
port=""
serve_library() {
    python3 -u -m http.server 0 --bind 127.0.0.1 --directory Examples/library >"$work/server.log" 2>&1 &
    server=$!
    for _ in $(seq 1 100); do
        port=$(sed -n 's/.* port \([0-9][0-9]*\).*/\1/p' "$work/server.log" | head -n 1)
        [ -n "$port" ] && break
        sleep 0.1
    done
    [ -n "$port" ] || { echo "the example library could not be served" >&2; exit 1; }
}
[ $# -gt 0 ] || set -- --project fixture Examples/session.txt
# A session that names @LIBRARY@ is played from a copy in which it stands for
# the address Examples/library/ is served at.
arguments=()
for argument in "$@"; do
    if [ -f "$argument" ] && grep -q '@LIBRARY@' "$argument"; then
        [ -n "$port" ] || serve_library
        copy="$work/session-${#arguments[@]}.txt"
        sed "s|@LIBRARY@|http://127.0.0.1:$port|g" "$argument" >"$copy"
        argument=$copy
    fi
    arguments+=("$argument")
done
build/bin/archicad-sim-22 --addon "$work/Quillane_22_x64_eng.so" "${arguments[@]}"
