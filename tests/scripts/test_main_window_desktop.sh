#!/bin/bash
# The real program's main window on a virtual desktop with a small window
# manager: size, colour, place and caption, the frame's buttons, a minimize
# before Start snapping back, a second copy handing over to the first, and
# Exit saying "Bye" on red. Nothing here presses Start; it still runs in a
# loopback-only network namespace.
#
#   test_main_window_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
source "$(dirname "$0")/lib/desktop.sh"
desktop_begin_test "$@"
desktop_require Xvfb jwm xdotool xwininfo xprop import

desktop_private_folders

desktop_start_x
desktop_start_wm

"$program" >"$desktop_work/first.log" 2>&1 &
first=$!
desktop_pids+=("$first")
win=$(desktop_wait_window "Orvenna's Ruduzo" 15) || desktop_fail "the main window did not show"
desktop_focus "$win"

# The colour of one screen pixel as "RRGGBB".
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p'
}
# The frame the window manager put around our window: x y width height.
frame_geometry() {
    local frame
    frame=$(xwininfo -children -id "$win" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    xwininfo -id "$frame" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}

# The inside of our window (no frame): x y width height.
inside_geometry() {
    xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}

# Activated, the window moves 7 px from the right and paints itself yellow;
# wait for both before looking (what is wrong shows below if they never come).
settled() {
    local x y w h
    read -r x y w h < <(frame_geometry)
    ((x + w >= 1280 - 8 && x + w <= 1280 - 6)) && [[ $(pixel $((x + w - 100)) $((y + h - 8))) == FFFF00 ]]
}
desktop_wait_for settled 10 || true
read -r fx fy fw fh < <(frame_geometry)
read -r ix iy iw ih < <(inside_geometry)
echo "frame: $fx,$fy ${fw}x$fh; inside: $ix,$iy ${iw}x$ih"
# 8295x3840 twips (553x256) outside, wherever the frame leaves the controls
# room (545 px across); otherwise just wide or high enough inside.
((fw == 553 || (fw > 553 && iw == 545))) || desktop_fail "the window is ${fw}x$fh outside, ${iw}x$ih inside"
((fh >= 256)) || desktop_fail "the window is ${fw}x$fh, lower than 256 (3840 twips)"
# The bottom row is whole: the last pixel row inside, under the middle of
# Start (8 to 57 px from the left), is the status colour, and so is the gap
# between it and the button (105 twips, 7 px). A taller window would not be
# "just enough": there the row above the gap is the button's edge.
start_x=$((ix + 32))
for row in $(seq $((iy + ih - 7)) $((iy + ih - 1))); do
    p=$(pixel "$start_x" "$row"); [[ $p == FFFF00 ]] || desktop_fail "row $((row - iy)) under Start is $p, not yellow"
done
if ((fh > 256)); then
    p=$(pixel "$start_x" $((iy + ih - 8))); [[ $p != FFFF00 ]] || desktop_fail "the window grew more than needed"
fi
# Lower right: 100 twips (7 px) from the right after activation; the frame's
# bottom edge 900 twips (60 px) above the 1280x800 screen's bottom, whatever
# height the frame has (test_placement_desktop.sh follows it further).
((fx + fw >= 1280 - 8 && fx + fw <= 1280 - 6)) || desktop_fail "right edge at $((fx + fw)), not near the screen's"
((fy + fh == 800 - 60)) || desktop_fail "bottom edge at $((fy + fh)), not $((800 - 60))"

caption=$(xdotool getwindowname "$win")
[[ ${caption:0:40} == "Orvenna's Ruduzo                        " ]] || desktop_fail "caption '$caption'"
[[ ${caption:40} == www.orvenna.example.com || ${caption:40} == ruduzo.example.org ]] ||
    desktop_fail "caption ends in '${caption:40}'"

# The window's own background below the message box is idle yellow.
p=$(pixel $((fx + fw - 100)) $((fy + fh - 8))); [[ $p == FFFF00 ]] || desktop_fail "the window is not yellow ($p)"
desktop_shot root "$shots/main-window-idle.png"

# The frame offers no Close, no Maximize and no resizing; Minimize stays.
read -r functions < <(xprop -id "$win" _MOTIF_WM_HINTS | awk -F', ' '{print $2}')
echo "window manager functions offered: $functions"
((functions & 0x08)) || desktop_fail "no Minimize"
((!(functions & 0x10) && !(functions & 0x20))) || desktop_fail "Maximize or Close is offered"
settings=$XDG_CONFIG_HOME/koltpinger.ini
grep -qx '\[Ruduzo\]' "$settings" && grep -qx 'HumanName=CLYDE' "$settings" || desktop_fail "no default name stored"
sizes=$(xprop -id "$win" WM_NORMAL_HINTS)
min=$(sed -n 's/.*minimum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$sizes")
max=$(sed -n 's/.*maximum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$sizes")
[[ -n $min && $min == "$max" ]] || desktop_fail "the window can be resized ($sizes)"

# Minimizing before the first Start snaps back to normal.
timeout 5 xdotool windowminimize --sync "$win" || true
desktop_wait_window "Orvenna's Ruduzo" 5 >/dev/null || desktop_fail "a minimize before Start did not snap back"

# A second copy hands over to the first and ends at once, showing nothing.
xdotool windowminimize "$win" || true
"$program" >"$desktop_work/second.log" 2>&1 &
second=$!
desktop_wait_for "! kill -0 $second 2>/dev/null" 5 || desktop_fail "the second copy did not end"
wait "$second" && status=0 || status=$?
((status == 0)) || desktop_fail "the second copy ended with status $status"
kill -0 "$first" || desktop_fail "the first copy died"
(($(xdotool search --name "Orvenna's Ruduzo" | wc -l) == 1)) || desktop_fail "more than one main window"
desktop_wait_for '[[ $(xdotool getactivewindow 2>/dev/null) == '"$win"' ]]' 5 ||
    desktop_fail "the first copy did not come to the front"

# Exit: "Bye" on red for about a second, then the process is gone.
desktop_focus "$win"
read -r fx fy fw fh < <(frame_geometry)
xdotool key alt+x
desktop_wait_for '[[ $(pixel $((fx + fw - 100)) $((fy + fh - 8))) == FA0000 ]]' 2 ||
    desktop_fail "Exit did not turn the window red"
import -window root "$shots/main-window-bye.png"
desktop_wait_for "! kill -0 $first 2>/dev/null" 3 || desktop_fail "the program did not end within about two seconds"
echo "PASS: main window on a desktop"
