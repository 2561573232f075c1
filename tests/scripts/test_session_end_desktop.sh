#!/bin/bash
# The window ended by the system during a logged run, as at a logout or a
# closed terminal: SIGTERM, SIGINT and SIGHUP end it as the tray's Exit does
# (status 0, the exit line last in the log), and the next launch shows its
# window; a lost X connection, which Qt answers by ending the process,
# still leaves the exit line. The targets lie behind a link nobody answers,
# so the run never ends by itself. Runs in a network namespace of its own.
#
#   test_session_end_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/lib/desktop.sh"
desktop_begin_test "$@"
desktop_require Xvfb jwm trayer xdotool xwininfo python3 ip

desktop_private_folders
desktop_start_x
desktop_start_wm
desktop_start_tray
desktop_mixed_targets
desktop_start_web
log=$XDG_STATE_HOME/KoltPinger.log

program_pid=""
# Starts the program, ticks "Log Events?", presses Start and waits for the
# run to be logged in the tray.
start_logged_run() {
    "$program" --web-host "127.0.0.1:$desktop_web_port" --targets 198.51.100.128/25 \
        >>"$desktop_work/program.log" 2>&1 &
    program_pid=$!
    desktop_pids+=("$program_pid")
    local win
    win=$(desktop_wait_window "Orvenna's Ruduzo" 15) || desktop_fail "$1: the main window did not show"
    desktop_keys_to "$win" Tab Tab Tab space
    desktop_keys_to "$win" alt+s
    desktop_wait_for '! xdotool search --onlyvisible --name "Orvenna" >/dev/null 2>&1' 15 ||
        desktop_fail "$1: the window did not go to the tray"
    desktop_wait_for "grep -q -- '-Kolt Ruduzo- Connected = True' '$log'" 10 || desktop_fail "$1: the run logged no check"
}

# $2: the status it must end with.
ends_with_the_exit_line() {
    desktop_wait_for "! kill -0 $program_pid 2>/dev/null" 10 || desktop_fail "$1: the program still runs 10 s on"
    local status=0
    wait "$program_pid" || status=$?
    [[ $status == "$2" ]] || desktop_fail "$1: status $status, not $2"
    tail -n1 "$log" | grep -q -- '-Kolt Ruduzo-User ended the pinger process$' ||
        desktop_fail "$1: the log ends in '$(tail -n1 "$log")', not the exit line"
    echo "$1: status $status, the exit line last in the log"
}

for signal in TERM INT HUP; do
    start_logged_run "SIG$signal"
    kill -s "$signal" "$program_pid"
    ends_with_the_exit_line "SIG$signal" 0
done

# Last, as it takes the screen away: the X server goes during the run.
start_logged_run "X server gone"
kill "${desktop_pids[0]}"  # Xvfb, started first
ends_with_the_exit_line "X server gone" 1

echo "PASS: the window ended by the system writes its exit line"
