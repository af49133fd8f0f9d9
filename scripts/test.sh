#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every test: the
# core, command-line and window tests under AddressSanitizer + UndefinedBehaviorSanitizer,
# the threaded tests under ThreadSanitizer, each fuzz target for a few seconds (libFuzzer,
# clang), then the whole suite in a normal Release build, and last clang-tidy over the
# core. Every build treats warnings as errors. Each stage prints how long it took, so
# that the run's time can be watched.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
run_started=$SECONDS

# Runs the named stage's commands and prints its time.
stage() {
  local name=$1 started=$SECONDS
  shift
  echo "=== $name"
  "$@"
  echo "=== $name: $((SECONDS - started)) s"
}

check_format() {
  bash scripts/format.sh --check
}

test_asan() {
  cmake -S . -B build-asan -DPELMORA_SANITIZE=address -DCMAKE_BUILD_TYPE=Debug -DPELMORA_WERROR=ON
  cmake --build build-asan -j "$jobs"
  ctest --test-dir build-asan -L 'core|cli|gui' --no-tests=error --output-on-failure -j "$jobs"
}

test_tsan() {
  cmake -S . -B build-tsan -DPELMORA_GUI=OFF -DPELMORA_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug \
    -DPELMORA_WERROR=ON
  cmake --build build-tsan -j "$jobs"
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp" \
    ctest --test-dir build-tsan -L threaded --no-tests=error --output-on-failure -j "$jobs"
}

test_fuzz() {
  cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DPELMORA_FUZZ=ON -DPELMORA_GUI=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_WERROR=ON
  cmake --build build-fuzz --target fuzz_targets -j "$jobs"
  ctest --test-dir build-fuzz -L fuzz --no-tests=error --output-on-failure -j "$jobs"
}

# The build type that users install.
build_release() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPELMORA_WERROR=ON
  cmake --build build -j "$jobs"
}

test_release() {
  ctest --test-dir build --output-on-failure -j "$jobs"
}

# Reads the core with the Release build's compile_commands.json.
check_tidy() {
  bash scripts/tidy.sh build
}

stage "dependencies" bash scripts/install-deps.sh
stage "format check" check_format
stage "ASan/UBSan build and tests" test_asan
stage "TSan build and threaded tests" test_tsan
stage "fuzz build and runs" test_fuzz
stage "Release build" build_release
stage "Release tests" test_release
stage "clang-tidy" check_tidy
echo "=== all stages: $((SECONDS - run_started)) s"
