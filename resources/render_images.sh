#!/bin/sh
# Renders the PNG images from their SVG sources; run after changing an SVG
# and commit the results. Needs rsvg-convert (Debian: librsvg2-bin).
set -eu
cd "$(dirname "$0")"
for size in 16 22 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" -o "icons/koltpinger-$size.png" koltpinger.svg
done
rsvg-convert -w 68 -h 63 -o logo.png logo.svg
# The Windows program's icon (every size the system asks for) and the About
# box's logo as a 32-bit bitmap that keeps its transparency.
convert icons/koltpinger-16.png icons/koltpinger-32.png icons/koltpinger-48.png \
    icons/koltpinger-256.png windows/koltpinger.ico
convert logo.png -define bmp:format=bmp4 windows/logo.bmp
