#!/bin/sh
# Installs what is missing, builds the Debian package of Pultavo in
# build/package and names it; install it with the system's package tool:
#   sudo apt install ./build/package/pultavo_<version>_<architecture>.deb
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DPULTAVO_TESTS=OFF -DPULTAVO_BENCHMARKS=OFF
cmake --build build/package --parallel "$(nproc)"
cd build/package
cpack -G DEB
ls "$PWD"/pultavo_*.deb
