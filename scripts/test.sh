#!/bin/sh
# Installs what is missing, builds everything (tests and benchmarks) and runs every test.
# With PULTAVO_SANITIZE=1 in the environment the same tests run in a build of
# their own (build/sanitize, without the benchmarks) under AddressSanitizer
# and UndefinedBehaviorSanitizer; any finding fails its test.
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
if [ "${PULTAVO_SANITIZE:-0}" = 1 ]; then
  build=build/sanitize
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULTAVO_SANITIZE=ON -DPULTAVO_BENCHMARKS=OFF
  ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1}"
  UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  export ASAN_OPTIONS UBSAN_OPTIONS
else
  build=build/test
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
