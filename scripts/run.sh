#!/bin/sh
# Installs what is missing, builds, installs Pultavo into its own folder
# (PULTAVO_HOME, by default ~/Pultavo), puts it into the desktop's menu for
# the installing user and starts it from there.
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
PREFIX="${PULTAVO_HOME:-$HOME/Pultavo}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPULTAVO_TESTS=OFF -DPULTAVO_BENCHMARKS=OFF
cmake --build build/release --target pultavo --parallel "$(nproc)"
cmake --install build/release --prefix "$PREFIX"

./scripts/desktop-entry.sh "$PREFIX"

cd "$PREFIX"
exec ./pultavo
