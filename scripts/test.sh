#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the core, command-line and
# window tests under AddressSanitizer + UndefinedBehaviorSanitizer, the threaded tests
# under ThreadSanitizer, each fuzz target for a few seconds (libFuzzer, clang), then
# the whole suite in a normal build (its CTest summary ends the run).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build-asan -DPELMORA_SANITIZE=address -DCMAKE_BUILD_TYPE=Debug
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan -L 'core|cli|gui' --no-tests=error --output-on-failure -j "$jobs"

cmake -S . -B build-tsan -DPELMORA_GUI=OFF -DPELMORA_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug
cmake --build build-tsan -j "$jobs"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp" \
  ctest --test-dir build-tsan -L threaded --no-tests=error --output-on-failure -j "$jobs"

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DPELMORA_FUZZ=ON -DPELMORA_GUI=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz --target fuzz_targets -j "$jobs"
ctest --test-dir build-fuzz -L fuzz --no-tests=error --output-on-failure -j "$jobs"

cmake -S . -B build
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
