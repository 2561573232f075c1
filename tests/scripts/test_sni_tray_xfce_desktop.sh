#!/bin/bash
# The tray icon as a StatusNotifierItem under X11: Xfce's panel, whose
# notification area hosts such items and draws their menus, on a session
# bus of the test's own. Start sends the window to the tray: the item is
# registered, titled "Kolt Ruduzo", with the badge of each ping and the
# tooltip's three lines. The menu the panel draws for it, clicked with the
# pointer, opens Status, brings the window back (Restore) and ends the
# program (Exit). A host that asks the program for its menu instead
# (ContextMenu) gets the program's own popup at the pointer; a left or
# middle click does nothing. Runs in a network namespace of its own.
#
#   test_sni_tray_xfce_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
source "$(dirname "$0")/lib/desktop.sh"
source "$(dirname "$0")/lib/sni.sh"
desktop_begin_test "$@"
desktop_require Xvfb jwm xfce4-panel xdotool xwininfo import convert dbus-daemon ip
sni_require

fail() {
    import -window root "$shots/sni-xfce-failed.png" 2>/dev/null || true
    cp "$desktop_work/program.log" "$shots/sni-xfce-failed-program.log" 2>/dev/null || true
    desktop_fail "$@"
}

desktop_private_folders
desktop_mixed_targets
desktop_start_web
port=$desktop_web_port
sni_start_bus
desktop_start_x
desktop_start_jwm
sni_start_xfce_panel

main="Orvenna's Ruduzo"
program_pid=""
launch() {
    "$program" --web-host "127.0.0.1:$port" --targets 198.51.100.0/24 >>"$desktop_work/program.log" 2>&1 &
    program_pid=$!
    desktop_pids+=("$program_pid")
    win=$(desktop_wait_window "$main" 30) || fail "$1: the main window did not show"
}

ends() {
    desktop_wait_for "! kill -0 $program_pid 2>/dev/null" 15 || fail "$1 left the program running"
    wait "$program_pid" 2>/dev/null || true
}

# Start in the window; it goes to the tray and the item comes up. Sets item.
start_to_tray() {
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    xdotool key --window "$win" alt+s
    desktop_wait_for '! xdotool search --onlyvisible --name "$main" >/dev/null 2>&1' 20 ||
        fail "$1: Start left the window on screen"
    sni_wait_item 20 || fail "$1: no StatusNotifierItem registered with the watcher"
    item=$sni_item
}

# The visible windows larger than an icon, one id a line.
big_windows() {
    local id WIDTH HEIGHT X Y SCREEN WINDOW
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        WIDTH=0 HEIGHT=0
        eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
        if ((WIDTH > 40 && HEIGHT > 40)); then echo "$id"; fi
    done | sort
}

# The panel's notification area is its only item, so the icon is the
# panel's first square: the pointer goes to its middle.
point_at_icon() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --class xfce4-panel | head -n1)")"
    xdotool mousemove $((X + HEIGHT / 2)) $((Y + HEIGHT / 2))
}

# The windows shown now that were not in $1.
new_windows() {
    comm -13 <(echo "$1") <(big_windows)
}

# Right-clicks the icon until the panel draws the item's menu, up to three
# times; sets menu_window and menu_lines (drawn_menu).
open_host_menu() {
    local before _
    before=$(big_windows)
    menu_lines_seen=""
    for _ in 1 2 3; do
        point_at_icon
        xdotool click 3
        # The pointer leaves the icon at once: resting there, it brings up
        # the icon's tooltip, which can come up over the menu.
        xdotool mousemove 640 400
        desktop_wait_for 'drawn_menu "$before"' 5 && return 0
    done
    return 1
}

# True when a window that was not in $1 shows four lines of dark text on a
# light ground: the menu, drawn whole. A menu still being drawn, or one
# that the icon's tooltip covers (on a busy machine a look found one line
# of four), shows another count; the last one seen is kept in
# menu_lines_seen.
drawn_menu() {
    local id lines
    for id in $(new_windows "$1"); do
        lines=$(text_lines "$id")
        [[ -n $lines ]] || continue
        menu_lines_seen=$(wc -l <<<"$lines")
        if [[ $(wc -l <<<"$lines") -eq 4 ]]; then
            menu_window=$id
            menu_lines=$lines
            return 0
        fi
    done
    return 1
}

# The middle of each line of dark text in the window $1, top to bottom, in
# screen coordinates ("X Y" a line): the entries of a drawn menu, without
# its separators (light lines, no text). None on a dark ground.
text_lines() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" -colorspace gray -depth 8 gray:- |
        /usr/bin/python3 -c '
import sys
width, left, top = (int(a) for a in sys.argv[1:])
data = sys.stdin.buffer.read()
if sorted(data)[len(data) // 2] < 128:
    sys.exit()
dark = [min(data[i:i + width]) < 100 for i in range(0, len(data), width)] + [False]
start = None
for y, is_dark in enumerate(dark):
    if is_dark and start is None:
        start = y
    elif not is_dark and start is not None:
        if y - start >= 4:
            print(left + width // 2, top + (start + y) // 2)
        start = None' "$WIDTH" "$X" "$Y"
}

# Opens the drawn menu and clicks its entry number $1 (from 1, separators
# not counted); $2 names it for the screenshot.
click_host_menu() {
    open_host_menu || fail "a right click on the icon drew no menu of 4 entries (the last look found ${menu_lines_seen:-no} lines of text)"
    import -window root "$shots/sni-xfce-menu-$2.png"
    xdotool mousemove $(sed -n "${1}p" <<<"$menu_lines") click 1
}

# 1. The item as the panel reads it.
launch "first launch"
start_to_tray "first Start"
echo "item: $item"
sni props "$item" >"$shots/sni-xfce-item.json"
echo "properties: $(cat "$shots/sni-xfce-item.json")"
sni_follow_badges "$item" 120 || fail "the badges seen in two minutes:$sni_badges_seen"
menu=$(sni menu "$item" | cut -f2 | tr '\n' '|')
[[ $menu == "S_Tatus|_History|_Restore|-|E_xit|" ]] || fail "the item's menu: $menu"
# The tooltip, as the panel shows it when the pointer rests on the icon.
before=$(big_windows)
point_at_icon
desktop_wait_for '[[ -n $(new_windows "$before") ]]' 10 || fail "the panel showed no tooltip for the icon"
import -window root "$shots/sni-xfce-tooltip.png"
xdotool mousemove 300 200
desktop_wait_for '[[ -z $(new_windows "$before") ]]' 10 || fail "the tooltip stayed with the pointer gone"

# 2. A left and a middle click do nothing: the item answers after either.
for click in Activate SecondaryActivate; do
    sni call "$item" "$click" 14 14 || fail "$click was not answered"
    sni_answers "$item" || fail "$click took the item away"
done
xdotool search --onlyvisible --name "$main" >/dev/null 2>&1 && fail "a click on the icon brought the window back"

# 3. A host that asks for the menu: under X11 the program's own popup opens
# at the pointer; Escape closes it and the run stays in the tray.
before=$(xdotool search --onlyvisible --classname koltpinger 2>/dev/null | wc -l || true)
sni call "$item" ContextMenu 300 200 || fail "ContextMenu was not answered"
desktop_wait_for '(( $(xdotool search --onlyvisible --classname koltpinger 2>/dev/null | wc -l) > before ))' 10 ||
    fail "ContextMenu opened no popup"
import -window root "$shots/sni-xfce-context-menu.png"
xdotool key Escape
desktop_wait_for '(( $(xdotool search --onlyvisible --classname koltpinger 2>/dev/null | wc -l) == before ))' 10 ||
    fail "Escape left the popup open"
sni_answers "$item" || fail "the popup took the item away"

# 4. Status from the drawn menu: a window of its own; the run stays in the tray.
click_host_menu 1 status
status=$(desktop_wait_window '^Ruduzo Status$' 15) || fail "the drawn menu's Status opened no status window"
import -window root "$shots/sni-xfce-status.png"
xdotool search --onlyvisible --name "$main" >/dev/null 2>&1 && fail "Status brought the main window back"
xdotool windowactivate --sync "$status" 2>/dev/null || true
xdotool key --window "$status" alt+b
desktop_wait_for '! xdotool search --onlyvisible --name "^Ruduzo Status$" >/dev/null 2>&1' 10 ||
    fail "BACK left the status window open"

# 5. Restore from the drawn menu: the window back, the item gone; Alt+X ends.
click_host_menu 3 restore
win=$(desktop_wait_window "$main" 15) || fail "the drawn menu's Restore brought no window back"
desktop_wait_for '! sni_registered "$item"' 10 || fail "the item stayed after Restore"
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool key --window "$win" alt+x
ends "Alt+X after Restore"

# 6. Exit from the drawn menu ends the program.
launch "second launch"
start_to_tray "second Start"
click_host_menu 4 exit
ends "the drawn menu's Exit"

echo "PASS: Xfce's panel hosts the tray icon as a StatusNotifierItem with its title, badges and tooltip, draws its menu, and Status, Restore and Exit from it work"
