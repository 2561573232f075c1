#!/bin/bash
# The real program under weston's headless backend: a compositor that
# leaves the frame to the program (as GNOME does), so Qt draws its own, with
# the caption. The window shows with that frame (its plugin is loaded with
# the first window, before the program stops searching plugin folders) and
# the inside it has under X11, whole; a second copy hands over and ends.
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

sway_spawn "$desktop_work/program.log" env -u QT_QPA_PLATFORM "$program" --targets 127.0.0.0/8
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

sway_as_user env -u QT_QPA_PLATFORM "$program" >"$desktop_work/second.log" 2>&1 ||
    desktop_fail "the second copy ended with status $?"
grep -q 'already running' "$desktop_work/second.log" || desktop_fail "the second copy did not hand over"
kill -0 "$first" || desktop_fail "the first copy died"
shot "$shots/weston-second-launch.png"
echo "PASS: the program under weston, in Qt's own frame"
