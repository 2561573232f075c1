#!/bin/bash
# Exit in the middle of a run ends the process at once, and the next launch
# shows its window (no copy is left behind holding the single instance):
# from the tray popup's Exit while the run waits in the tray, and from the
# window brought back with Restore, then Alt+X. The targets lie behind a link
# nobody answers, so the run never ends by itself. Runs in a network
# namespace of its own.
#
#   test_exit_during_run_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/lib/desktop.sh"
desktop_begin_test "$@"
desktop_require Xvfb jwm trayer xdotool xwininfo python3 import ip

desktop_private_folders
desktop_start_x
desktop_start_wm
desktop_start_tray
desktop_mixed_targets
desktop_start_web
port=$desktop_web_port
log=$XDG_STATE_HOME/KoltPinger.log

program_pid=""
launch() {
    "$program" --web-host "127.0.0.1:$port" --targets 198.51.100.128/25 "$@" >>"$desktop_work/program.log" 2>&1 &
    program_pid=$!
    desktop_pids+=("$program_pid")
}

# Waits for the run to be in the tray: then it waits for its first ping.
wait_for_run_in_tray() {
    desktop_wait_for '! xdotool search --onlyvisible --name "Orvenna" >/dev/null 2>&1' 15 ||
        desktop_fail "$1: the window did not go to the tray"
    desktop_wait_for desktop_find_tray_icon 10 || desktop_fail "$1: no tray icon"
}
ping_lines() { grep -cE -- '-Kolt Ruduzo- 198\.51\.100\.[0-9]+ - ' "$log" 2>/dev/null || true; }

# $2 = logged: the run logged, and its last line is the farewell.
ends_soon() {
    local asked
    asked=$(date +%s%N)
    desktop_wait_for "! kill -0 $program_pid 2>/dev/null" 5 || desktop_fail "$1: the program still runs 5 s after Exit"
    echo "$1: ended $(( ($(date +%s%N) - asked) / 1000000 )) ms after the key"
    wait "$program_pid" 2>/dev/null || true
    [[ ${2:-} == logged ]] || return 0
    tail -n1 "$log" | grep -q -- '-Kolt Ruduzo-User ended the pinger process$' || desktop_fail "$1: no farewell line"
}

# Start with the log on, as the user would: the box ticked, then Alt+S.
start_logged_run() {
    launch
    local win
    win=$(desktop_wait_window "Orvenna's Ruduzo" 15) || desktop_fail "$1: the main window did not show"
    desktop_keys_to "$win" Tab Tab Tab space alt+s
    wait_for_run_in_tray "$1"
    # The first ping comes after a wait of up to 7 s and its 500 ms time-out.
    desktop_wait_for "grep -q -- '-Kolt Ruduzo- 198\.51\.100\.[0-9]* - ' '$log'" 15 ||
        desktop_fail "$1: no ping before the Exit"
}

# The next copy must show its window, then leave by Exit while idle.
next_launch_shows_the_window() {
    launch
    local win
    win=$(desktop_wait_window "Orvenna's Ruduzo" 15) || desktop_fail "$1: the next launch showed no window"
    desktop_keys_to "$win" alt+x
    ends_soon "$1, the next launch"
}

# 1. The tray popup's Exit while the run waits in the tray.
start_logged_run "tray Exit"
desktop_open_tray_popup || desktop_fail "tray Exit: a right click on the tray icon opened no popup"
import -window root "$shots/exit-during-run-popup.png"
xdotool key x
ends_soon "tray Exit" logged
next_launch_shows_the_window "tray Exit"

# 2. Restore from the tray, then Alt+X in the window, the run still going.
start_logged_run "Restore, Alt+X"
desktop_open_tray_popup || desktop_fail "Restore, Alt+X: a right click on the tray icon opened no popup"
xdotool key r
win=$(desktop_wait_window "Orvenna's Ruduzo" 10) || desktop_fail "Restore, Alt+X: Restore showed no window"
seen=$(ping_lines)
desktop_wait_for '(( $(ping_lines) > seen ))' 15 || desktop_fail "Restore, Alt+X: the run did not go on behind the window"
desktop_keys_to "$win" alt+x
ends_soon "Restore, Alt+X" logged
next_launch_shows_the_window "Restore, Alt+X"

# 3. A run started by --start, ended from the tray popup.
launch --start
wait_for_run_in_tray "--start, tray Exit"
desktop_open_tray_popup || desktop_fail "--start, tray Exit: a right click on the tray icon opened no popup"
xdotool key x
ends_soon "--start, tray Exit"
next_launch_shows_the_window "--start, tray Exit"

echo "PASS: Exit during a run ends the program; the next launch shows its window"
