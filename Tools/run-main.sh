#!/usr/bin/env bash
# Builds the add-on and runs the simulated ARCHICAD 22 with it. Without
# arguments it plays Examples/session.txt on the fixture project, with Examples/pelisto.config beside
# the add-on and Examples/library/ served on the loopback address; arguments
# go to archicad-sim-22 as they stand.
set -euo pipefail
cd "$(dirname "$0")/.."
bash Tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target archicad-sim-22
work=$(mktemp -d)
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cp build/lib/Quillane_22_x64_eng.so Examples/pelisto.config "$work"/
if [ $# -eq 0 ]; then
    python3 -u -m http.server 0 --bind 127.0.0.1 --directory Examples/library >"$work/server.log" 2>&1 &
    server=$!
    port=""
    for _ in $(seq 1 100); do
        port=$(sed -n 's/.* port \([0-9][0-9]*\).*/\1/p' "$work/server.log" | head -n 1)
        [ -n "$port" ] && break
        sleep 0.1
    done
    [ -n "$port" ] || { echo "the example library could not be served" >&2; exit 1; }
    sed "s|@LIBRARY@|http://127.0.0.1:$port|g" Examples/session.txt >"$work/session.txt"
    set -- --project fixture "$work/session.txt"
fi
build/bin/archicad-sim-22 --addon "$work/Quillane_22_x64_eng.so" "$@"
