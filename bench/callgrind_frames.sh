#!/bin/sh
# Instructions per frame (Update + Draw at 1024 x 768) for each scene, counted
# by callgrind inside RunSceneFrame only; instruction counts repeat exactly.
# Usage: bench/callgrind_frames.sh [build folder]
set -e
BUILD="${1:-build}"
for scene in title_page crawl flyover_first flyover_last aiming flight_low flight_away flight_away_empty; do
  out=$(mktemp)
  line=$(valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='RunSceneFrame*' \
         "$BUILD/quarvex_bench" --callgrind-scene $scene 2>/dev/null | grep '^frames')
  frames=$(echo "$line" | awk '{print $2}')
  allocations=$(echo "$line" | awk '{print $4}')
  instructions=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out")
  [ -z "$instructions" ] && instructions=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out")
  rm -f "$out"
  # The count includes one warm-up frame as well as the measured ones.
  awk -v s="$scene" -v i="$instructions" -v n="$frames" -v a="$allocations" \
    'BEGIN { printf "%-18s %10.0f instructions per frame, %s allocations in %d frames\n", s, i / (n + 1), a, n }'
done
