#!/bin/sh
# Renders the PNG images from their SVG sources; run after changing an SVG
# and commit the results. Needs rsvg-convert (Debian: librsvg2-bin).
set -eu
cd "$(dirname "$0")"
for size in 16 22 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" -o "icons/koltpinger-$size.png" koltpinger.svg
done
rsvg-convert -w 68 -h 63 -o logo.png logo.svg
