#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every test: the
# core, command-line and window tests under AddressSanitizer + UndefinedBehaviorSanitizer,
# the threaded tests under ThreadSanitizer, each fuzz target for a few seconds (libFuzzer,
# clang), then the whole suite in a normal Release build, and last clang-tidy over the
# core. Every build treats warnings as errors. Each stage prints how long it took, also
# when it fails, so that the run's time can be watched.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
stage_name=""
stage_started=$SECONDS

end_stage() {
  if [ -n "$stage_name" ]; then
    echo "=== $stage_name: $((SECONDS - stage_started)) s"
  fi
}
# Ends the stage before, if any, and begins the named one.
stage() {
  end_stage
  stage_name=$1
  stage_started=$SECONDS
  echo "=== $stage_name"
}
trap 'end_stage; echo "=== whole run: $SECONDS s"' EXIT

stage "dependencies"
bash scripts/install-deps.sh

stage "format check"
bash scripts/format.sh --check

stage "ASan/UBSan build and tests"
cmake -S . -B build-asan -DPELMORA_SANITIZE=address -DCMAKE_BUILD_TYPE=Debug -DPELMORA_WERROR=ON
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan -L 'core|cli|gui' --no-tests=error --output-on-failure -j "$jobs"

stage "TSan build and threaded tests"
cmake -S . -B build-tsan -DPELMORA_GUI=OFF -DPELMORA_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug \
  -DPELMORA_WERROR=ON
cmake --build build-tsan -j "$jobs"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp" \
  ctest --test-dir build-tsan -L threaded --no-tests=error --output-on-failure -j "$jobs"

stage "fuzz build and runs"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DPELMORA_FUZZ=ON -DPELMORA_GUI=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_WERROR=ON
cmake --build build-fuzz --target fuzz_targets -j "$jobs"
ctest --test-dir build-fuzz -L fuzz --no-tests=error --output-on-failure -j "$jobs"

# The build type that users install.
stage "Release build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPELMORA_WERROR=ON
cmake --build build -j "$jobs"

stage "Release tests"
ctest --test-dir build --output-on-failure -j "$jobs"

# Last, so that its findings never hide a test's result; it reads the Release build's
# compile_commands.json.
stage "clang-tidy"
bash scripts/tidy.sh build
