#!/bin/bash
# The real program on a desktop without a session bus (no
# DBUS_SESSION_BUS_ADDRESS, no bus in XDG_RUNTIME_DIR), where the D-Bus
# library would start a bus daemon for the display by itself: --start with
# loopback targets, whose five answers in a row end the run with the window
# in the tray, so a desktop notice is due; then Exit. No process of the
# program's may be left: every process it started carries a mark in its
# environment, and none may have it after Exit. (With the notices' check
# for a bus taken out, this finds dbus-launch, dbus-daemon and the
# notification service it activates.) Runs in a loopback-only network
# namespace.
#
#   test_no_session_bus_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
source "$(dirname "$0")/lib/desktop.sh"
desktop_begin_test "$@"
desktop_require Xvfb jwm trayer xdotool python3 import

desktop_private_folders
unset DBUS_SESSION_BUS_ADDRESS
desktop_start_x
desktop_start_wm
desktop_start_tray
desktop_start_web
port=$desktop_web_port

# The processes whose environment holds the mark $1 (readable ones: ours,
# or all as root).
marked() {
    local environ
    for environ in /proc/[0-9]*/environ; do
        grep -qzx "KOLT_TEST_PROCESS_MARK=$1" "$environ" 2>/dev/null && basename "$(dirname "$environ")"
    done
    return 0
}

mark=kolt-nobus-$$-$RANDOM
KOLT_TEST_PROCESS_MARK=$mark "$program" --start --web-host "127.0.0.1:$port" --targets 127.0.0.0/8 \
    >"$desktop_work/program.log" 2>&1 &
program_pid=$!
desktop_pids+=("$program_pid")

desktop_wait_for desktop_find_tray_icon 60 || desktop_fail "--start did not send the window to the tray"
desktop_wait_for '! xdotool search --onlyvisible --name "Orvenna" >/dev/null 2>&1' 60 ||
    desktop_fail "the window did not go to the tray"
# Five answers in a row: the run is lost, a notice is due, and the window
# comes back.
win=$(desktop_wait_window "Orvenna's Ruduzo" 120) || desktop_fail "the run did not end"
desktop_shot root "$shots/no-session-bus.png"
echo "while running: $(marked "$mark" | wc -l) process(es) of the program's"
desktop_keys_to "$win" alt+x
desktop_wait_for "! kill -0 $program_pid 2>/dev/null" 60 || desktop_fail "the program did not end after Exit"
wait "$program_pid" 2>/dev/null || true
left=$(marked "$mark")
if [[ -n $left ]]; then
    ps -o pid,args -p "$(echo $left | tr ' ' ,)" >&2 || true
    kill $left 2>/dev/null || true
    desktop_fail "processes of the program's are left after Exit"
fi
echo "PASS: without a session bus nothing of the program's is left after Exit"
