#!/usr/bin/env bash
# Fails, naming the files, when a source is not as the repo's .clang-format lays it out.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h' ':!:Fuzz/corpus/*')
unformatted=()
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if [ ${#unformatted[@]} -gt 0 ]; then
    printf 'not formatted: %s\n' "${unformatted[@]}"
    echo "run: clang-format -i FILE"
    exit 1
fi
echo "format: ${#files[@]} files as .clang-format lays them out"
