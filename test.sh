#!/bin/sh
# Installs what is missing, builds everything and runs the whole test suite:
# unit tests, the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, the save-file fuzzer, and the real game played
# under Xvfb.
set -e
cd "$(dirname "$0")"
tools/install_deps.sh test
JOBS="$(nproc)"
# The sanitizers' build at -O1, the level AddressSanitizer's documentation
# suggests, with line tables only: it compiles in little more than half the
# time of -O2 -g, which kept the whole run close to its 15 minutes.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-O1 -g1" -DQUARVEX_SANITIZE=ON \
  -DQUARVEX_BENCH=OFF -DQUARVEX_E2E=OFF -DQUARVEX_FUZZ=OFF >/dev/null
cmake --build build-asan --target quarvex_tests quarvex -j"$JOBS"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUARVEX_BENCH=ON -DQUARVEX_TESTS=ON -DQUARVEX_E2E=ON \
  -DQUARVEX_FUZZ=ON -DQUARVEX_SANITIZED_TESTS="$PWD/build-asan/quarvex_tests" \
  -DQUARVEX_SANITIZED_OUT="$PWD/build-asan/out"
cmake --build build -j"$JOBS"
cd build
ctest --output-on-failure -j2
