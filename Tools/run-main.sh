#!/usr/bin/env bash
# Builds the add-on and runs the simulated ARCHICAD 22 with it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash Tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target archicad-sim-22
exec build/bin/archicad-sim-22 --addon build/lib/Quillane_22_x64_eng.so "$@"
