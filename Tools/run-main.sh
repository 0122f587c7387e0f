#!/usr/bin/env bash
# Builds the add-on and runs the simulated ARCHICAD 22 with it. Without
# arguments it plays Examples/session.txt, with Examples/pelisto.config beside
# the add-on; arguments go to archicad-sim-22 as they stand.
set -euo pipefail
cd "$(dirname "$0")/.."
bash Tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target archicad-sim-22
addon_dir=$(mktemp -d)
trap 'rm -rf "$addon_dir"' EXIT
cp build/lib/Quillane_22_x64_eng.so Examples/pelisto.config "$addon_dir"/
if [ $# -eq 0 ]; then
    set -- Examples/session.txt
fi
build/bin/archicad-sim-22 --addon "$addon_dir/Quillane_22_x64_eng.so" "$@"
