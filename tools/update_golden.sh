#!/bin/sh
# Rewrites the golden frames in tests/golden/ from the current code, after an
# intended change of what the game draws. Look at every image git reports as
# changed before committing it: a golden file records what is right.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target quarvex_tests -j"$(nproc)"
QUARVEX_UPDATE_GOLDEN=1 build/quarvex_tests --gtest_filter='*GoldenFrames*:*RecordedGames*'
git status --short tests/golden
