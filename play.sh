#!/bin/sh
# Installs what is missing, builds the game (Release) and starts it in its
# output folder, where "state.dat", "sound/" and the screenshots live.
set -e
cd "$(dirname "$0")"
tools/install_deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUARVEX_BENCH=OFF -DQUARVEX_TESTS=OFF >/dev/null
cmake --build build --target quarvex -j"$(nproc)"
cd build/out
exec ./quarvex
