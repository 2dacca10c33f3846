#!/bin/sh
# Instructions per frame (Update + Draw, on a 1024 x 768 page unless another
# size is given) for each scene, counted by callgrind inside RunSceneFrame
# only; instruction counts repeat exactly. A page that is not 4:3 is drawn in
# its centred 4:3 area: 1920x1080 is the desktop full screen's 1440 x 1080
# picture, with lines 2 pixels wide.
# Usage: bench/callgrind_frames.sh [build folder] [WIDTHxHEIGHT]
set -e
BUILD="${1:-build}"
SIZE="${2:-1024x768}"
for scene in title_page crawl flyover_first flyover_last aiming flight_low flight_away flight_away_empty; do
  out=$(mktemp)
  line=$(valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='RunSceneFrame*' \
         "$BUILD/quarvex_bench" --callgrind-scene $scene "$SIZE" 2>/dev/null | grep '^frames')
  frames=$(echo "$line" | awk '{print $2}')
  allocations=$(echo "$line" | awk '{print $4}')
  lines=$(echo "$line" | awk '{print $6}')
  steps=$(echo "$line" | awk '{print $8}')
  instructions=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out")
  [ -z "$instructions" ] && instructions=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out")
  rm -f "$out"
  # The count includes one warm-up frame as well as the measured ones.
  awk -v s="$scene" -v i="$instructions" -v n="$frames" -v a="$allocations" -v l="$lines" -v t="$steps" \
    'BEGIN { printf "%-18s %10.0f instructions per frame (%5d lines, %6d steps), %s allocations in %d frames\n", s, i / (n + 1), l, t, a, n }'
done
