#!/bin/bash
# The real program on Wayland, as most Linux desktops run today: a headless
# sway (no X server at all), run by an ordinary user, with nothing telling Qt
# which platform to use. The window shows, whole and as large inside as
# under X11; Start with no tray to go to leaves it on screen with its
# message box taking new lines; a second copy started with a launcher's
# activation token brings it forward (and one without a token does not
# take the focus); with swaybar as the tray the window goes there at Start
# and a second copy brings it back.
#
#   test_sway_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
source "$(dirname "$0")/lib/desktop.sh"
source "$(dirname "$0")/lib/sway.sh"
desktop_begin_test "$@"
sway_require
desktop_require convert compare weston-flower python3
# The user may ping in this namespace, as the desktops' settings allow.
sysctl -q -w net.ipv4.ping_group_range="0 2147483647"
desktop_mixed_targets
desktop_start_web
port=$desktop_web_port
desktop_private_folders
program=$(desktop_program_for_user "$sway_user" "$program") || exit $?
token_maker=$desktop_work/wayland_token.py
install -m 644 "$(dirname "$0")/lib/wayland_token.py" "$token_maker"
run_args=(--web-host "127.0.0.1:$port" --targets 198.51.100.0/24)

# The colour of one pixel of a screenshot as "RRGGBB".
shot_pixel() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p'
}
# x y width height of the window's inside on the screen.
inside_of() {
    sway_window "$1" | jq -r '"\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"'
}
start_program() {
    sway_spawn "$desktop_work/program-$1.log" env -u QT_QPA_PLATFORM "$program" "${run_args[@]}"
}

check_window() {  # NAME COLOUR: the window is Wayland's own, whole, and of the X11 inside size
    local shot=$shots/$1.png colour=$2 x y w h row p
    # Drawn in that colour: the bottom row under Start (a loaded machine may
    # show the window a while before its first frame).
    desktop_wait_for 'read -r x y w h < <(inside_of "Orvenna") && sway_shot "$shot" &&
        [[ $(shot_pixel "$shot" $((x + 32)) $((y + h - 1))) == "$colour" ]]' 60 ||
        desktop_fail "the window was not drawn in $colour"
    sway_window "Orvenna's Ruduzo" | jq -e '.shell == "xdg_shell"' >/dev/null ||
        desktop_fail "the window is not a native Wayland window"
    # sway draws the frame (Qt asks it to): the caption keeps its padding.
    sway_window "Orvenna's Ruduzo" | jq -e '.border == "normal" and (.name | test("^Orvenna.s Ruduzo {24}[a-z]"))' >/dev/null ||
        desktop_fail "the caption in sway's frame is \"$(sway_window "Orvenna's Ruduzo" | jq -r .name)\""
    read -r x y w h < <(inside_of "Orvenna's Ruduzo")
    echo "inside: $x,$y ${w}x$h"
    # The inside of X11's frames: 545 across (8175 twips), the menu bar over
    # 3240 twips of controls and gap.
    ((w == 545 && h > 216 && h < 250)) || desktop_fail "the window is ${w}x$h inside"
    # The bottom row is whole: under Start, the status colour down to the
    # last pixel and up across the 7-pixel gap.
    for row in $(seq $((y + h - 7)) $((y + h - 1))); do
        p=$(shot_pixel "$shot" $((x + 32)) "$row")
        [[ $p == "$2" ]] || desktop_fail "row $((row - y)) under Start is $p, not $2"
    done
    p=$(shot_pixel "$shot" $((x + 32)) $((y + h - 8)))
    [[ $p != "$2" ]] || desktop_fail "the window is higher inside than its controls need"
}

# The message box's area, cut from a screenshot.
message_box_shot() {
    local x y w h
    read -r x y w h < <(inside_of "Orvenna's Ruduzo")
    sway_shot "$desktop_work/whole.png"
    convert "$desktop_work/whole.png" -crop "$((w - 30))x150+$((x + 4))+$((y + 30))" +repage "$1"
}

# --- No tray host ---------------------------------------------------------
sway_start no-bar
start_program first
first=$sway_spawned
sway_wait_window "Orvenna's Ruduzo" 15 || { cat "$desktop_work/program-first.log"; desktop_fail "no window within 15 s"; }
desktop_wait_for '[[ $(sway_focused_title) == Orvenna* ]]' 30 || desktop_fail "the new window has no focus"
check_window sway-idle FFFF00

# Start (Alt+S): no tray to go to, so the window stays, green, and its
# message box keeps taking lines.
sway_keys -M alt s -m alt
desktop_wait_for 'read -r x y w h < <(inside_of "Orvenna") &&
    sway_shot "$desktop_work/run.png" && [[ $(shot_pixel "$desktop_work/run.png" $((x + w - 20)) $((y + h - 3))) == 00FA00 ]]' 30 ||
    desktop_fail "Start did not turn the window green"
[[ -n $(sway_window "Orvenna's Ruduzo") ]] || desktop_fail "the window left the screen with no tray to go to"
message_box_shot "$desktop_work/box-1.png"
cp "$desktop_work/box-1.png" "$shots/sway-no-tray-box-1.png"
desktop_wait_for 'message_box_shot "$desktop_work/box-2.png";
    [[ $(compare -metric AE "$desktop_work/box-1.png" "$desktop_work/box-2.png" null: 2>&1) != 0 ]]' 30 ||
    desktop_fail "the message box took no new line on screen"
cp "$desktop_work/box-2.png" "$shots/sway-no-tray-box-2.png"
sway_shot "$shots/sway-no-tray-run.png"

# Another program takes the focus; a second copy without a token leaves it
# there, one with the launcher's token brings the first window forward.
sway_spawn "$desktop_work/other.log" weston-flower
sway_wait_window '^Flower$' 60 || { cat "$desktop_work/other.log"; desktop_fail "the other window did not show"; }
desktop_wait_for '[[ $(sway_focused_title) == Flower ]]' 30 ||
    desktop_fail "the other window took no focus ($(sway_focused_title) has it)"
other=$(sway_focused_title)
sway_as_user env -u QT_QPA_PLATFORM -u XDG_ACTIVATION_TOKEN "$program" "${run_args[@]}" >"$desktop_work/second.log" 2>&1 ||
    desktop_fail "the second copy ended with status $?"
grep -q 'already running' "$desktop_work/second.log" || desktop_fail "the second copy did not hand over"
# Nothing shows that the first copy has answered (it only asks Qt to
# activate, which without a token does nothing): a moment's grace for a
# wrong answer to show.
sleep 1
[[ $(sway_focused_title) == "$other" ]] || desktop_fail "a copy without a token took the focus"
token=$(sway_as_user python3 "$token_maker") || desktop_fail "sway gave no activation token"
sway_as_user env -u QT_QPA_PLATFORM XDG_ACTIVATION_TOKEN="$token" "$program" "${run_args[@]}" \
    >"$desktop_work/third.log" 2>&1 || desktop_fail "the third copy ended with status $?"
desktop_wait_for '[[ $(sway_focused_title) == Orvenna* ]]' 30 ||
    desktop_fail "the first window did not come forward ($(sway_focused_title) has the focus)"
# (sway 1.7 draws the frames' focus colours anew only at its next change of
# layout: the screenshot may still show the other window's as focused. The
# keys below reach the window all the same.)
sway_shot "$shots/sway-second-launch.png"
kill -0 "$first" || desktop_fail "the first copy died"

# Exit (Alt+X) ends it.
sway_keys -M alt x -m alt
desktop_wait_for "! kill -0 $first 2>/dev/null" 30 || desktop_fail "Exit did not end the program"
sway_stop
rm -rf "$XDG_RUNTIME_DIR"/kolt-ruduzo*

# --- swaybar as the tray -------------------------------------------------
sway_start bar
start_program tray
tray=$sway_spawned
sway_wait_window "Orvenna's Ruduzo" 15 || desktop_fail "no window within 15 s under sway with a bar"
desktop_wait_for '[[ $(sway_focused_title) == Orvenna* ]]' 30 || desktop_fail "the new window has no focus"
check_window sway-bar-idle FFFF00
sway_keys -M alt s -m alt
desktop_wait_for '[[ -z $(sway_window "Orvenna") ]]' 30 || desktop_fail "Start did not send the window to the tray"
desktop_wait_for 'sway_as_user dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher string:RegisteredStatusNotifierItems | grep -q string' 30 ||
    desktop_fail "no StatusNotifierItem registered"
sleep 1
sway_shot "$shots/sway-tray.png"
token=$(sway_as_user python3 "$token_maker") || desktop_fail "sway gave no activation token"
sway_as_user env -u QT_QPA_PLATFORM XDG_ACTIVATION_TOKEN="$token" "$program" "${run_args[@]}" \
    >"$desktop_work/back.log" 2>&1 || desktop_fail "the copy that brings the window back ended with status $?"
sway_wait_window "Orvenna's Ruduzo" 30 || desktop_fail "a second copy did not bring the window back from the tray"
desktop_wait_for '[[ $(sway_focused_title) == Orvenna* ]]' 30 || desktop_fail "the window came back without the focus"
check_window sway-restored 00FA00
sway_keys -M alt x -m alt
desktop_wait_for "! kill -0 $tray 2>/dev/null" 30 || desktop_fail "Exit did not end the program"
sway_stop
echo "PASS: the program on Wayland (sway)"
