#!/bin/sh
# Rewrites the icons in data/icons from the emblem's geometry: the scalable
# SVG drawn by build/make_icon, and the usual PNG sizes rendered from it with
# rsvg-convert (Debian's librsvg2-bin). Run from anywhere after a build.
set -e
cd "$(dirname "$0")/.."
mkdir -p data/icons
build/make_icon > data/icons/quarvex.svg
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "data/icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" data/icons/quarvex.svg -o "data/icons/${size}x${size}/quarvex.png"
done
# The window's own icon, an XPM compiled into the game (needs python3-pil).
/usr/bin/python3 tools/make_icon_xpm.py
