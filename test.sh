#!/bin/sh
# Installs what is missing, builds everything and runs the whole test suite.
set -e
cd "$(dirname "$0")"
tools/install_deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUARVEX_BENCH=ON -DQUARVEX_TESTS=ON -DQUARVEX_E2E=ON
cmake --build build -j"$(nproc)"
cd build
ctest --output-on-failure -j2
