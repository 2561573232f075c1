#!/bin/bash
# The tray icon as a StatusNotifierItem on Wayland: a headless sway (no X
# server) whose swaybar is the tray host, run by an ordinary user in a
# network namespace of the test's own, on a session bus of its own. Start
# sends the window to the tray: the item is registered with the watcher,
# titled "Kolt Ruduzo", with the badge of each ping and the tooltip's three
# lines. Its menu, clicked over DBusMenu as KDE and Xfce do, opens Status,
# brings the window back (Restore) and ends the program (Exit). swaybar
# draws no menu: a right click asks the item for one (ContextMenu), which
# brings the window back, since a popup on Wayland needs a window on
# screen; a left or middle click does nothing.
#
#   test_sni_tray_sway_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
source "$(dirname "$0")/lib/desktop.sh"
source "$(dirname "$0")/lib/sni.sh"
desktop_begin_test "$@"
if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: needs root to run the desktop as another user"
    exit 77
fi
desktop_require sway swaybar swaymsg grim wtype dbus-daemon setpriv convert ip
sni_require
user=nobody

fail() {
    sni_sway_screenshot "$shots/sni-sway-failed.png" 2>/dev/null || true
    cp "$desktop_work/program.log" "$shots/sni-sway-failed-program.log" 2>/dev/null || true
    desktop_fail "$@"
}

# The user may ping here, as on a desktop system, and nobody else.
sysctl -q -w net.ipv4.ping_group_range="65534 65534"
desktop_mixed_targets
desktop_start_web
port=$desktop_web_port

desktop_private_folders
chmod 755 "$desktop_work"
mkdir -p "$XDG_CONFIG_HOME"
printf '[Ruduzo]\nHumanName=Ann\n' >"$XDG_CONFIG_HOME/koltpinger.ini"
chown -R "$user" "$HOME"
program=$(desktop_program_for_user "$user" "$program") || exit $?
sni_as_user "$user"
sni_start_bus
sni_start_sway

main="Orvenna's Ruduzo"
program_pid=""
# A copy of the program whose window shows.
launch() {
    "${sni_run[@]}" "$program" --web-host "127.0.0.1:$port" --targets 198.51.100.0/24 \
        >>"$desktop_work/program.log" 2>&1 &
    program_pid=$!
    desktop_pids+=("$program_pid")
    if ! sni_wait_sway_window "$main" 30; then
        grep -q 'No shell integration named "xdg-shell"' "$desktop_work/program.log" &&
            fail "the window cannot show on Wayland: Qt's shell plugin was kept from loading"
        fail "$1: the main window did not show"
    fi
}

# Waits for the program to end ($1 says after what).
ends() {
    desktop_wait_for "! kill -0 $program_pid 2>/dev/null" 15 || fail "$1 left the program running"
    wait "$program_pid" 2>/dev/null || true
}

# Gives the window whose title matches $1 the keyboard and presses Alt and
# the key $2 until the shell condition $3 holds, up to three times: a key
# may come before the window has the keyboard (a virtual keyboard's first
# key, a window just mapped). Each of the keys here does nothing the second
# time (Start is not offered while a run starts).
press_until() {
    local _
    for _ in 1 2 3; do
        sni_sway_focus "$1"
        "${sni_run[@]}" wtype -M alt "$2" -m alt
        desktop_wait_for "$3" 10 && return 0
    done
    return 1
}

# Start in the window; it goes to the tray and the item comes up. Sets item.
start_to_tray() {
    press_until "$main" s '! sni_sway_shows "$main"' || fail "$1: Start left the window on screen"
    sni_wait_item 20 || fail "$1: no StatusNotifierItem registered with the watcher"
    item=$sni_item
}

# Alt+X in the window ends the program.
exit_by_key() {
    press_until "$main" x "! kill -0 $program_pid 2>/dev/null" || fail "Alt+X $1 left the program running"
    wait "$program_pid" 2>/dev/null || true
}

# 1. The item, its title, its badges and its tooltip, as a host reads them.
launch "first launch"
sni_sway_screenshot "$shots/sni-sway-window.png"
start_to_tray "first Start"
echo "item: $item"
sni props "$item" >"$shots/sni-sway-item.json"
echo "properties: $(cat "$shots/sni-sway-item.json")"
sni_follow_badges "$item" 120 || fail "the badges seen in two minutes:$sni_badges_seen"
sni_sway_screenshot "$shots/sni-sway-tray.png"

# 2. The menu as a host reads it: Status, History, Restore, a line, Exit.
menu=$(sni menu "$item" | cut -f2 | tr '\n' '|')
[[ $menu == "S_Tatus|_History|_Restore|-|E_xit|" ]] || fail "the item's menu: $menu"

# 3. Status from the menu: a window of its own; the main one stays in the tray.
sni_click "$item" STatus
sni_wait_sway_window '^Ruduzo Status$' 15 || fail "the menu's Status opened no status window"
sni_sway_screenshot "$shots/sni-sway-status.png"
sni_sway_shows "$main" && fail "the menu's Status brought the main window back"
sni_registered "$item" || fail "the item went away with Status"
press_until '^Ruduzo Status$' b '! sni_sway_shows "^Ruduzo Status$"' || fail "BACK left the status window open"

# 4. A left and a middle click do nothing: the item is still there after
# either (the window's return would have taken it away).
for click in Activate SecondaryActivate; do
    sni call "$item" "$click" 20 10 || fail "$click was not answered"
    sni_answers "$item" || fail "$click took the item away"
done
sni_sway_shows "$main" && fail "a click on the icon brought the window back"

# 5. Restore from the menu: the window comes back and the item goes; the
# run goes on in the window (Alt+X ends it).
sni_click "$item" Restore
sni_wait_sway_window "$main" 15 || fail "the menu's Restore brought no window back"
desktop_wait_for '! sni_registered "$item"' 10 || fail "the item stayed after Restore"
exit_by_key "after Restore"

# 6. A right click on swaybar's icon asks the item for its menu: on Wayland
# the window comes back instead.
launch "second launch"
start_to_tray "second Start"
sni call "$item" ContextMenu 1270 12 || fail "ContextMenu was not answered"
sni_wait_sway_window "$main" 15 || fail "ContextMenu brought no window back"
desktop_wait_for '! sni_registered "$item"' 10 || fail "the item stayed after ContextMenu"
sni_sway_screenshot "$shots/sni-sway-context-menu.png"
exit_by_key "after ContextMenu"

# 7. Exit from the menu ends the program.
launch "third launch"
start_to_tray "third Start"
sni_click "$item" Exit
ends "the menu's Exit"
desktop_wait_for '! sni_registered "$item"' 10 || fail "the item stayed after Exit"

echo "PASS: under sway with swaybar the tray icon is a StatusNotifierItem with its title, badges, tooltip and menu; ContextMenu brings the window back"
