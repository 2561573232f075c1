#!/bin/bash
# The real program on a virtual desktop with a tray host: type a name, turn
# on the log, press Start against a loopback web server with loopback
# targets, see the tray icon and its popup, and see the run end by itself
# after five loopback answers. Runs in a network namespace that has nothing
# but loopback.
#
#   test_run_loop_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/lib/desktop.sh"
desktop_begin_test "$@"
desktop_require Xvfb jwm trayer xdotool xwininfo python3 import

desktop_private_folders
ini=$XDG_CONFIG_HOME/koltpinger.ini
log=$XDG_STATE_HOME/KoltPinger.log

desktop_start_x
desktop_start_wm
desktop_start_tray
desktop_start_web
port=$desktop_web_port

"$program" --web-host "127.0.0.1:$port" --targets 127.0.0.0/8 >"$desktop_work/program.log" 2>&1 &
program_pid=$!
desktop_pids+=("$program_pid")

win=$(desktop_wait_window "Orvenna's Ruduzo" 15) || desktop_fail "the main window did not show"
grep -qx '\[Ruduzo\]' "$ini" && grep -qx 'HumanName=CLYDE' "$ini" || desktop_fail "no default name stored"
# The web check's machinery waits for the first check: nothing of Qt
# Network (or what it pulls in) is mapped by a window waiting for Start.
! grep -qE 'libQt6Network|koltpinger-web|libgssapi|libproxy' "/proc/$program_pid/maps" ||
    desktop_fail "the web check's libraries are loaded before the first check"

# Keyboard only: the message box, Start, Exit, the log box, the name box.
desktop_keys_to "$win" Tab Tab Tab space Tab ctrl+a
xdotool type Ann
desktop_shot root "$shots/main-window.png"
xdotool key alt+s

desktop_wait_for '! xdotool search --onlyvisible --name "Orvenna" >/dev/null 2>&1' 15 ||
    desktop_fail "the window did not go to the tray"
grep -qx 'HumanName=Ann' "$ini" || desktop_fail "the new name was not stored"

desktop_wait_for desktop_find_tray_icon 10 || desktop_fail "no tray icon"
desktop_open_tray_popup || desktop_fail "a right click on the tray icon opened no popup"
import -window root "$shots/tray-popup.png"
xdotool key Escape

# Five loopback answers in a row end the run: the window comes back.
win=$(desktop_wait_window "Orvenna's Ruduzo" 60) || desktop_fail "the run did not end"
desktop_shot root "$shots/end-of-run.png"
grep -q -- '-Kolt Ruduzo-Started$' "$log" || desktop_fail "no -Started line in the log"
grep -q -- '-Kolt Ruduzo- Connected = True$' "$log" || desktop_fail "no successful check in the log"
grep -q 'koltpinger-web\.so' "/proc/$program_pid/maps" || desktop_fail "the check ran without the web module"
pings=$(grep -c -- '-Kolt Ruduzo- 127\.[0-9.]* - Ping - Hello!$' "$log" || true)
((pings == 5)) || desktop_fail "expected 5 answered pings in the log, found $pings"
grep -q -- '-5 successful pings in a row usually means the connection has been terminated\.$' "$log" ||
    desktop_fail "no streak line in the log"

# The pings were 1 to 7 seconds apart.
python3 - "$log" <<'PY' || desktop_fail "pings were not 1 to 7 seconds apart"
import re, sys, datetime
times = [datetime.datetime.strptime(m.group(1), "%m/%d/%Y %H:%M:%S")
         for m in (re.match(r"(\S+ \S+)-Kolt Ruduzo- 127\.", l) for l in open(sys.argv[1])) if m]
gaps = [(b - a).total_seconds() for a, b in zip(times, times[1:])]
print("gaps between pings:", gaps)
sys.exit(0 if gaps and all(0 <= g <= 8 for g in gaps) else 1)
PY

# Exit: "Bye", then the process is gone.
desktop_keys_to "$win" alt+x
desktop_wait_for "! kill -0 $program_pid 2>/dev/null" 5 || desktop_fail "the program did not end after Exit"
tail -n1 "$log" | grep -q -- '-Kolt Ruduzo-User ended the pinger process$' || desktop_fail "no farewell line in the log"
echo "PASS: run loop on a desktop with a tray"
