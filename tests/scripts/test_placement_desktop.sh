#!/bin/bash
# Where the main window's frame sits, under two window managers with frames
# of different sizes (jwm, and openbox where installed), each with the tray
# host trayer beside it: at load 200 twips (13 px) from the screen's right
# edge and 900 twips (60 px) from its bottom; on every activation 100 twips
# (7 px) from the right with the top unchanged; and the same after every
# return from the tray, by Restore and by the end of a run. The frame is
# measured as the window manager draws it (_NET_FRAME_EXTENTS). jwm runs as
# a user has it, with its own panel (task list and tray) along the bottom;
# openbox has no panel and trayer beside it. The window's icon name and
# class, which task lists show, are the application title. Runs in a network namespace
# that has nothing but loopback.
#
#   test_placement_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
source "$(dirname "$0")/lib/desktop.sh"
desktop_begin_test "$@"
desktop_require Xvfb jwm trayer xdotool xwininfo xprop python3 import

desktop_each_wm "the main window sits where it should, also after each return from the tray" "$0" "$@"

desktop_private_folders
desktop_start_x
case $wm in
    jwm) desktop_start_jwm_with_panel ;;
    openbox) desktop_start_openbox ;;
    *) desktop_fail "unknown window manager $wm" ;;
esac
[[ $wm == jwm ]] || desktop_start_tray
desktop_start_web
port=$desktop_web_port
read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/{w=$NF} /Height:/{h=$NF} END{print w, h}')

"$program" --web-host "127.0.0.1:$port" --targets 127.0.0.0/8 >"$desktop_work/program.log" 2>&1 &
desktop_pids+=($!)
win=$(desktop_wait_window "Orvenna's Ruduzo" 15) || desktop_fail "the main window did not show"

# The frame as drawn: the window's inside widened by the extents the window
# manager announces. Prints x y width height.
frame_geometry() {
    local l r t b x y w h
    read -r l r t b < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= *//; s/,//gp')
    [[ -n ${b:-} ]] || desktop_fail "$wm announces no frame extents"
    read -r x y w h < <(xwininfo -id "$win" |
        awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

# The gap between the frame's right edge and the screen's, in pixels;
# nothing while the window manager has not framed the window yet.
right_gap() {
    local fx fy fw fh
    xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= ' || return 1
    read -r fx fy fw fh < <(frame_geometry)
    echo $((screen_w - fx - fw))
}

# $1: what happened; $2: the right gap expected in pixels. The bottom gap
# is always 60 px: the top never moves after load.
check_place() {
    local fx fy fw fh right bottom
    read -r fx fy fw fh < <(frame_geometry)
    right=$((screen_w - fx - fw))
    bottom=$((screen_h - fy - fh))
    echo "$wm, $1: frame at $fx,$fy, ${fw}x$fh; gaps right $right, bottom $bottom"
    ((right >= $2 - 1 && right <= $2 + 1)) || desktop_fail "$wm, $1: $right px right of the frame, not $2"
    ((bottom >= 59 && bottom <= 61)) || desktop_fail "$wm, $1: $bottom px under the frame, not 60 (900 twips)"
}

active() { [[ $(xdotool getactivewindow 2>/dev/null) == "$win" ]]; }

# Waits (a bounded while) until the window manager has placed the frame
# with the right gap $1, or $2 while the window is not active; check_place
# then says what is wrong when it never did.
placed() {
    local gap
    gap=$(right_gap) || return 1
    if active; then [[ $gap == "$1" ]]; else [[ $gap == "${2:-$1}" ]]; fi
}
wait_placed() { desktop_wait_for "placed $*" 10 || true; }

# At load: 13 px (200 twips) from the right, unless the window manager has
# already activated the window, which moves it to 7 px (100 twips).
wait_placed 7 13
if active; then check_place "at load, activated" 7; else check_place "at load" 13; fi
import -window root "$shots/placement-$wm-load.png"

# Task lists (jwm's panel here, which groups windows by class) name the
# window "Kolt Ruduzo", not after the program's file: both icon names and the
# window's class carry the application title.
[[ $(xprop -id "$win" WM_CLASS) == 'WM_CLASS(STRING) = "koltpinger", "Kolt Ruduzo"' ]] ||
    desktop_fail "$wm: $(xprop -id "$win" WM_CLASS)"
[[ $(xprop -id "$win" WM_ICON_NAME) == 'WM_ICON_NAME(STRING) = "Kolt Ruduzo"' ]] ||
    desktop_fail "$wm: $(xprop -id "$win" WM_ICON_NAME)"
[[ $(xprop -id "$win" _NET_WM_ICON_NAME) == '_NET_WM_ICON_NAME(UTF8_STRING) = "Kolt Ruduzo"' ]] ||
    desktop_fail "$wm: $(xprop -id "$win" _NET_WM_ICON_NAME)"
desktop_focus "$win"
wait_placed 7
check_place "activated" 7

# Start: to the tray; Restore brings it back where it was.
desktop_keys_to "$win" alt+s
desktop_wait_for '! xdotool search --onlyvisible --name "Orvenna" >/dev/null 2>&1' 15 ||
    desktop_fail "the window did not go to the tray"
desktop_wait_for desktop_find_tray_icon 10 || desktop_fail "no tray icon"
desktop_open_tray_popup || desktop_fail "a right click on the tray icon opened no popup"
xdotool key r
win=$(desktop_wait_window "Orvenna's Ruduzo" 10) || desktop_fail "Restore did not bring the window back"
wait_placed 7
if active; then check_place "restored, activated" 7; else check_place "restored" 7; fi
import -window root "$shots/placement-$wm-restored.png"

# Minimized during the run: back to the tray; the end of the run (five
# loopback answers in a row) brings it back.
xdotool windowminimize "$win"
desktop_wait_for '! xdotool search --onlyvisible --name "Orvenna" >/dev/null 2>&1' 15 ||
    desktop_fail "a minimize during the run did not go to the tray"
win=$(desktop_wait_window "Orvenna's Ruduzo" 60) || desktop_fail "the run did not end"
wait_placed 7
check_place "back at the end of the run" 7
import -window root "$shots/placement-$wm-end-of-run.png"
desktop_focus "$win"
wait_placed 7
check_place "back at the end of the run, activated" 7

# A second round trip lands on the same place.
desktop_keys_to "$win" alt+s
desktop_wait_for '! xdotool search --onlyvisible --name "Orvenna" >/dev/null 2>&1' 15 ||
    desktop_fail "the window did not go to the tray the second time"
win=$(desktop_wait_window "Orvenna's Ruduzo" 60) || desktop_fail "the second run did not end"
wait_placed 7
check_place "back at the end of the second run" 7

# The help window is listed under the same name.
desktop_keys_to "$win" F1
help=$(desktop_wait_window '^Kolt Ruduzo Help$' 10) || desktop_fail "F1 opened no help window"
[[ $(xprop -id "$help" WM_CLASS) == 'WM_CLASS(STRING) = "koltpinger", "Kolt Ruduzo"' ]] ||
    desktop_fail "$wm: the help window's $(xprop -id "$help" WM_CLASS)"
import -window root "$shots/placement-$wm-help.png"
echo "PASS: $wm"
