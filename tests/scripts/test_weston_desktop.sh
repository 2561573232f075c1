#!/bin/bash
# The real program under weston's headless backend: a compositor that
# leaves the frame to the program (as GNOME does), so Qt draws its own, with
# the caption. The window shows with that frame (its plugin is loaded with
# the first window, before the program stops searching plugin folders) and
# the inside it has under X11, whole; the caption shows whole in that frame,
# its padding one blank; a second copy hands over and ends.
#
#   test_weston_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
source "$(dirname "$0")/lib/desktop.sh"
source "$(dirname "$0")/lib/sway.sh"
desktop_begin_test "$@"
sway_require
desktop_require weston weston-screenshooter convert
desktop_private_folders
program=$(desktop_program_for_user "$sway_user" "$program") || exit $?
chmod 755 "$desktop_work"
chown -R "$sway_user" "$HOME"
unset DISPLAY

# --debug lets a client of the session take screenshots.
sway_spawn "$desktop_work/weston.log" weston --backend=headless-backend.so --use-pixman --width=1280 --height=800 \
    --socket=wayland-kolt --idle-time=0 --debug
weston_pid=$sway_spawned
export WAYLAND_DISPLAY=wayland-kolt
desktop_wait_for '[[ -S $XDG_RUNTIME_DIR/wayland-kolt ]]' 15 || desktop_fail "weston did not start"

shot() {  # FILE: the whole screen
    rm -f "$HOME"/wayland-screenshot*.png
    sway_as_user sh -c 'cd "$HOME" && exec weston-screenshooter' >/dev/null 2>&1 || return 1
    mv "$HOME"/wayland-screenshot*.png "$1"
}
# x y width of the first run of the idle yellow at least 400 pixels long,
# scanning the screenshot's rows from the bottom.
yellow_span() {
    convert "$1" -fill black +opaque '#FFFF00' -fill white -opaque '#FFFF00' -depth 8 gray:- | python3 -c '
import sys
data = sys.stdin.buffer.read(); w = 1280; h = len(data) // w
for y in range(h - 1, -1, -1):
    row = data[y * w:(y + 1) * w]
    x = row.find(b"\xff" * 400)
    if x >= 0:
        end = x
        while end < w and row[end] == 255: end += 1
        print(x, y, end - x); break'
}

# The client's side of the protocol goes to the log: the title it sets.
sway_spawn "$desktop_work/program.log" env -u QT_QPA_PLATFORM WAYLAND_DEBUG=client "$program" --targets 127.0.0.0/8
first=$sway_spawned
span=""
desktop_wait_for 'shot "$desktop_work/screen.png" && span=$(yellow_span "$desktop_work/screen.png") && [[ -n $span ]]' 20 ||
    { cat "$desktop_work/program.log"; desktop_fail "no window within 20 s"; }
sleep 1
shot "$shots/weston-idle.png"
read -r x bottom width < <(yellow_span "$shots/weston-idle.png")
echo "the window's yellow: from $x, $width across, its bottom row at $bottom"
# 545 pixels across inside, less the message box's frame of a pixel or two.
((width >= 541 && width <= 545)) || desktop_fail "the window is $width pixels across inside, not 545"
# Qt's own frame stands above the menu bar: its title bar is not the
# desktop's wallpaper but one even colour across the caption's ends.
grep -q 'No decoration plugins' "$desktop_work/program.log" && desktop_fail "Qt found no frame to draw"
# (Between the frame's icon and the caption; the wallpaper has a pattern.)
inside_top=$((bottom - 236 + 1))
colours=$(convert "$shots/weston-idle.png" -crop "30x12+$((x + 35))+$((inside_top - 20))" +repage -format '%k' info:)
((colours == 1)) || desktop_fail "no title bar of Qt's above the window ($colours colours there)"

# The caption: Qt's frame sets it in a larger font, centred, and cuts off
# what reaches its buttons or its icon, so the padding that suits a window
# manager's frame is one blank here.
title=$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_title("\(.*\)")$/\1/p' "$desktop_work/program.log" | tail -n1)
echo "the title set: \"$title\""
[[ $title == "Orvenna's Ruduzo www.orvenna.example.com" || $title == "Orvenna's Ruduzo ruduzo.example.org" ]] ||
    desktop_fail "the title set is \"$title\""
# Where the caption's letters are, between the frame's icon and its
# Minimize button (the frame is 3 pixels wide, the title bar 30 high).
frame_left=$((x - 3)) frame_right=$((x + 545 + 3)) frame_top=$((inside_top - 30))
text_left=$((frame_left + 35)) text_right=$((frame_right - 77))
read -r ink_first ink_last < <(convert "$shots/weston-idle.png" \
    -crop "$((text_right - text_left))x22+$text_left+$((frame_top + 4))" +repage -colorspace gray -depth 8 gray:- |
    python3 -c '
import collections, sys
w = int(sys.argv[1]); data = sys.stdin.buffer.read(); h = len(data) // w
bar = collections.Counter(data).most_common(1)[0][0]
ink = [x for x in range(w) if any(abs(data[y * w + x] - bar) > 40 for y in range(h))]
print(ink[0], ink[-1]) if ink else print(-1, -1)' "$((text_right - text_left))")
echo "the caption's letters: from $ink_first to $ink_last of $((text_right - text_left)) pixels"
((ink_last - ink_first > 150)) || desktop_fail "no caption in the title bar"
# A caption cut off runs into an end of its room.
((ink_first >= 6 && ink_last < text_right - text_left - 6)) || desktop_fail "the caption is cut off"

sway_as_user env -u QT_QPA_PLATFORM "$program" >"$desktop_work/second.log" 2>&1 ||
    desktop_fail "the second copy ended with status $?"
grep -q 'already running' "$desktop_work/second.log" || desktop_fail "the second copy did not hand over"
kill -0 "$first" || desktop_fail "the first copy died"
shot "$shots/weston-second-launch.png"
echo "PASS: the program under weston, in Qt's own frame"
