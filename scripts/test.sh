#!/bin/sh
# Installs what is missing, builds everything (tests and benchmarks) and runs every test.
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test --parallel "$(nproc)"
cd build/test
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
