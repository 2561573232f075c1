#!/bin/bash
# How long the real program's event loop is held at a time during a run
# against silent targets, measured the way the window manager sees it: the
# time the main window takes to answer _NET_WM_PING (bench/wm_ping_latency),
# asked again 20 ms after every answer. Prints the figures for the idle
# window and for a run; nothing is judged. Goal: at most 50 ms at any moment.
#
#   bench/event_loop_hold.sh [BUILD_DIR] [SECONDS] [PROGRAM]
#
# SECONDS of the run (default 60); PROGRAM another build of the program to
# measure the same way (default BUILD_DIR/koltpinger). Runs in a network
# namespace of its own: every target of the run lies behind a link nobody
# answers, so each echo waits its whole time-out.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/scripts/lib/desktop.sh"
desktop_isolate_network "$0" "$@"
trap desktop_cleanup EXIT

build_dir=$(realpath "${1:-$here/../build}")
seconds=${2:-60}
program=$(realpath "${3:-$build_dir/koltpinger}")
pinger=$build_dir/bench/wm_ping_latency
for binary in "$program" "$pinger"; do
    [[ -x $binary ]] || { echo "error: $binary not built" >&2; exit 1; }
done
desktop_require Xvfb jwm trayer xdotool xwininfo python3 ip

desktop_mixed_targets
desktop_private_folders
export QT_QPA_PLATFORM=xcb
desktop_start_x
desktop_start_wm
desktop_start_tray
desktop_start_web
port=$desktop_web_port
log=$XDG_STATE_HOME/KoltPinger.log

"$program" --web-host "127.0.0.1:$port" --targets 198.51.100.128/25 >"$desktop_work/program.log" 2>&1 &
program_pid=$!
desktop_pids+=("$program_pid")
win=$(desktop_wait_window "Orvenna's Ruduzo" 15) || { echo "error: the window did not show" >&2; exit 1; }
sleep 1

echo "program: $program"
echo -n "idle window, 5 s:        "
"$pinger" "$win" 5

# Start with the log on, then measure while the run pings in the tray.
xdotool windowactivate --sync "$win"
xdotool key --window "$win" Tab Tab Tab space
xdotool key --window "$win" alt+s
desktop_wait_for '! xdotool search --onlyvisible --name "Orvenna" >/dev/null 2>&1' 15 ||
    { echo "error: the run did not go to the tray" >&2; exit 1; }
sleep 2
before=$(grep -c -- '-Kolt Ruduzo- 198\.51\.100\.' "$log" || true)
echo -n "run, silent targets, ${seconds} s: "
"$pinger" "$win" "$seconds"
after=$(grep -c -- '-Kolt Ruduzo- 198\.51\.100\.' "$log" || true)
echo "pings during the measurement: $((after - before)) (each waits its 500 ms time-out)"
kill -0 "$program_pid" 2>/dev/null || { echo "error: the program ended during the run" >&2; exit 1; }
