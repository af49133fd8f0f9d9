#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy at the root) over the core's sources, two
# files at a time, and fails on any finding. Usage: scripts/tidy.sh [BUILD_DIR]; the
# build folder (default: build) must hold the compile_commands.json of a configured
# build. A file's findings are printed together once clang-tidy has read it.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "No $build/compile_commands.json: configure a build first (cmake -S . -B $build)." >&2
  exit 2
fi

folders=()
for folder in list grab download session util net sys; do
  if [ -d "src/$folder" ]; then
    folders+=("src/$folder/*.cpp")
  fi
done
mapfile -t files < <(git ls-files "${folders[@]}")

tidy_one() {
  local out
  if ! out=$(clang-tidy -p "$1" --quiet --warnings-as-errors='*' "$2" 2>&1); then
    printf '%s\n' "$out" | grep -v ' warnings\? generated\.$' >&2
    return 1
  fi
}
export -f tidy_one

if printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P 2 bash -c 'tidy_one "$0" "$1"' "$build"; then
  echo "clang-tidy: no findings in ${#files[@]} files."
else
  echo "clang-tidy: findings above." >&2
  exit 1
fi
