#!/bin/bash
# A second copy started by a launcher brings the first copy's window to the
# front on X11 while another window has the focus: the launcher's startup
# id ($DESKTOP_STARTUP_ID, ending in "_TIME" and the time of the click that
# launched it) goes to the first copy, which asks the window manager for
# the focus with that click's time, as window managers that prevent focus
# stealing want. Under jwm, and openbox where installed (which weighs that
# time against the user's last action). What a copy without a startup id
# gets is printed, not judged: window managers differ there. Runs in a
# network namespace that has nothing but loopback.
#
#   test_startup_id_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
source "$(dirname "$0")/lib/desktop.sh"
desktop_begin_test "$@"
desktop_require Xvfb jwm xdotool xprop xwininfo xmessage python3 import

desktop_each_wm "a second copy with a launcher's startup id brings the window forward" "$0" "$@"

desktop_private_folders
desktop_start_x
case $wm in
    jwm) desktop_start_wm ;;
    openbox) desktop_start_openbox ;;
    *) desktop_fail "unknown window manager $wm" ;;
esac

"$program" --targets 127.0.0.0/8 >"$desktop_work/first.log" 2>&1 &
first=$!
desktop_pids+=("$first")
win=$(desktop_wait_window "Orvenna's Ruduzo" 30) || desktop_fail "the main window did not show"

active() { xdotool getactivewindow 2>/dev/null || true; }

# Another window over the main one, which the user clicks into: it has the
# focus and the user's last action.
xmessage -geometry 760x420+480+360 "Another program" >"$desktop_work/other.log" 2>&1 &
desktop_pids+=($!)
other=$(desktop_wait_window '^xmessage$' 30) || desktop_fail "the other window did not show"
# A point of the main window's inside that the other window covers: the
# status colour shows there while the main window is in front.
geometry() {  # WINDOW: x y width height of its inside on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}
read -r x y w h < <(geometry "$win")
spot_x=$((x + 4)) spot_y=$((y + h - 3))
read -r x y w h < <(geometry "$other")
((spot_x > x && spot_x < x + w && spot_y > y && spot_y < y + h)) ||
    desktop_fail "the other window does not cover the main one"
in_front() {
    [[ $(import -window root -crop "1x1+$spot_x+$spot_y" -depth 8 txt:- | sed -n 's/.*#\([0-9A-F]\{6\}\).*/\1/p') == FFFF00 ]]
}
use_other() {
    xdotool mousemove --window "$other" 60 60 click 1
    desktop_wait_for '[[ $(active) == "$other" ]] && ! in_front' 30 ||
        desktop_fail "the other window did not come to the front with the focus"
}
use_other

# A later copy with no startup id (started from a terminal, say).
env -u DESKTOP_STARTUP_ID "$program" >"$desktop_work/second.log" 2>&1 ||
    desktop_fail "the second copy ended with status $?"
grep -q 'already running' "$desktop_work/second.log" || desktop_fail "the second copy did not hand over"
# Nothing to wait for when nothing changes: a moment for a change to show.
sleep 1
echo "$wm, a copy without a startup id: the focus $([[ $(active) == "$win" ]] && echo "came" || echo "did not come")" \
    "to the window, which $(in_front && echo "came" || echo "did not come") to the front"
import -window root "$shots/startup-id-$wm-no-id.png"
use_other

# A launcher's copy: the startup id of a click made just now.
time=$(python3 "$(dirname "$0")/lib/x_server_time.py") || desktop_fail "no time from the X server"
id="kolt-launcher-$$-0-${HOSTNAME:-host}-koltpinger_TIME$time"
DESKTOP_STARTUP_ID=$id "$program" >"$desktop_work/third.log" 2>&1 || desktop_fail "the third copy ended with status $?"
grep -q 'already running' "$desktop_work/third.log" || desktop_fail "the third copy did not hand over"
desktop_wait_for '[[ $(active) == "$win" ]]' 30 ||
    desktop_fail "$wm: the first window did not take the focus (window $(active) has it)"
desktop_wait_for in_front 30 || desktop_fail "$wm: the first window did not come to the front"
# The window manager was told the launch's id and its click's time.
[[ $(xprop -id "$win" _NET_STARTUP_ID) == "_NET_STARTUP_ID(UTF8_STRING) = \"$id\"" ]] ||
    desktop_fail "the window does not carry the launch's startup id"
[[ $(xprop -id "$win" _NET_WM_USER_TIME) == "_NET_WM_USER_TIME(CARDINAL) = $time" ]] ||
    desktop_fail "the window's user time is not the launch's ($(xprop -id "$win" _NET_WM_USER_TIME), not $time)"
import -window root "$shots/startup-id-$wm.png"
kill -0 "$first" || desktop_fail "the first copy died"
echo "PASS: $wm"
