#!/bin/sh
# Plays the games whose replays the tests keep, through the real game loop
# (tests/recorder/record_games.cpp), and writes them to tests/data/replays.
# A change to the rules makes the kept ones depart: record them again, then
# rewrite their golden frames (tools/update_golden.sh) and look at them.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build --target record_games -j"$(nproc)"
mkdir -p tests/data/replays
QUARVEX_RECORD_TO="$PWD/tests/data/replays" build/record_games
