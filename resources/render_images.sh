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

# The tray icon's states during a run, made from the same SVG so the shape
# stays the one the user knows: pinging is the icon itself; checking turns
# the badge navy, the colour the window shows while it checks; the last
# ping answered or not adds a small badge, yellow with a tick or grey with
# a dash.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sed -e 's/#3fd27a/#4a5fd0/; s/#12894a/#000080/; s/#0b5e33/#00004d/' koltpinger.svg >"$tmp/checking.svg"
badge() {  # badge FILL MARK
    sed "s|</svg>|  <circle cx=\"196\" cy=\"196\" r=\"58\" fill=\"$1\" stroke=\"#ffffff\" stroke-width=\"12\"/>\n  $2\n</svg>|" koltpinger.svg
}
badge "#ffd21f" '<polyline points="168,198 190,220 226,178" fill="none" stroke="#0b5e33" stroke-width="20" stroke-linecap="round" stroke-linejoin="round"/>' >"$tmp/answered.svg"
badge "#7d7d7d" '<line x1="170" y1="196" x2="222" y2="196" stroke="#ffffff" stroke-width="20" stroke-linecap="round"/>' >"$tmp/unanswered.svg"
for state in checking answered unanswered; do
    for size in 16 22 32 48 64; do
        rsvg-convert -w "$size" -h "$size" -o "icons/koltpinger-$state-$size.png" "$tmp/$state.svg"
    done
done
# The same states for the Windows tray, which takes 16 and 32 pixels.
for state in checking answered unanswered; do
    convert "icons/koltpinger-$state-16.png" "icons/koltpinger-$state-32.png" "windows/koltpinger-$state.ico"
done
