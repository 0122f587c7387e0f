#!/usr/bin/env bash
# Writes the reference files anew from what the build gives: every
# Examples/Verbs/VERB.txt is played through archicad-sim-22 as the run command
# plays it and its replies, GUIDs and times masked, go to VERB.expected; the
# @fail call list Tools/ArchicadSim/fail-calls.md is written from the stand-in's
# fault points. Review the diff (git diff Examples/Verbs) before committing it.
# The same tests, without QUILLANE_UPDATE_EXAMPLES=1, compare instead.
# JOBS=N bounds the build's parallel jobs (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash Tools/install-deps.sh >&2
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLANE_BENCHMARKS=OFF >/dev/null
cmake --build build -j "${JOBS:-$(nproc)}" --target QuillaneTests_22 >&2
QUILLANE_UPDATE_EXAMPLES=1 build/bin/QuillaneTests_22 \
    --gtest_filter='ServedVerbs/VerbExample.*:VerbExamples.*:SimFaultPoints.*' --gtest_brief=1
git status --short Examples/Verbs Tools/ArchicadSim/fail-calls.md
