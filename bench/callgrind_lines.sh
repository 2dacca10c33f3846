#!/bin/sh
# Instructions per rasteriser step, counted by callgrind inside DoLine only.
# Usage: bench/callgrind_lines.sh [build folder]
set -e
BUILD="${1:-build}"
for set in short medium long; do
  out=$(mktemp)
  steps=$(valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='DoLine*' \
          "$BUILD/quarvex_bench" --callgrind-lines $set 2>/dev/null | sed -n 's/^steps \([0-9]*\).*/\1/p')
  instructions=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out")
  [ -z "$instructions" ] && instructions=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out")
  rm -f "$out"
  awk -v s="$set" -v i="$instructions" -v n="$steps" \
    'BEGIN { printf "%-6s %12d instructions / %9d steps = %.1f per step\n", s, i, n, i / n }'
done
