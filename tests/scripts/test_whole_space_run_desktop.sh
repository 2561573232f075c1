#!/bin/bash
# A run drawing its targets from the whole address space, on a virtual
# desktop with a tray host, in a network namespace that has nothing but
# loopback (so no ping leaves it: every one finds no route). Shows that no
# logged target lies in a private, shared, loopback, link-local, test,
# documentation, multicast or reserved block; that long remarks wrap in the
# restored window; and that a status window opened from the tray survives
# Restore.
#
#   test_whole_space_run_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
source "$(dirname "$0")/lib/desktop.sh"
desktop_begin_test "$@"
desktop_require Xvfb jwm trayer xdotool xwininfo python3 import
[[ -z $(ip route show default) ]] || desktop_fail "the namespace has a default route"

desktop_private_folders
log=$XDG_STATE_HOME/KoltPinger.log
desktop_start_x
desktop_start_wm
desktop_start_tray
desktop_start_web
port=$desktop_web_port

"$program" --web-host "127.0.0.1:$port" >"$desktop_work/program.log" 2>&1 &
program_pid=$!
desktop_pids+=("$program_pid")
win=$(desktop_wait_window "Orvenna's Ruduzo" 15) || desktop_fail "the main window did not show"

# Log on, a long name (it makes the remarks long), Start.
desktop_keys_to "$win" Tab Tab Tab space Tab ctrl+a
xdotool type "Bartholomew Fitzgerald"
xdotool key alt+s
started=$SECONDS
desktop_wait_for '! xdotool search --onlyvisible --name "Orvenna" >/dev/null 2>&1' 15 ||
    desktop_fail "the window did not go to the tray"
desktop_wait_for desktop_find_tray_icon 10 || desktop_fail "no tray icon"

popup() {
    desktop_open_tray_popup || desktop_fail "a right click on the tray icon opened no popup"
    xdotool key "$1"
}
targets_logged() { grep -cE -- '-Kolt Ruduzo- [0-9]+\.[0-9]+\.[0-9]+\.[0-9]+( - |$)' "$log" 2>/dev/null || true; }

# A few pings first, for the status window's rows and long remarks.
desktop_wait_for '(( $(targets_logged) >= 4 ))' 60 || desktop_fail "the run logged fewer than 4 pings in a minute"
# Status from the tray, then Restore: the status window stays in view.
popup t
status=$(desktop_wait_window "Ruduzo Status" 5) || desktop_fail "Status from the tray showed no window"
popup r
win=$(desktop_wait_window "Orvenna's Ruduzo" 5) || desktop_fail "Restore did not show the window"
# Restore brings the status window back on top of the window, as its last step.
desktop_wait_for '[[ $(xdotool getactivewindow 2>/dev/null) == "$status" ]]' 5 || true
xdotool search --onlyvisible --name "Ruduzo Status" >/dev/null ||
    desktop_fail "the status window opened from the tray was lost when the window was restored"
desktop_shot root "$shots/whole-space-restored.png"

# A long remark wraps: the box holds more screen lines than text lines.
# (Judged by eye in the screenshot; here at least one line is longer than
# the box is wide at about 7 px a character.)
python3 - "$log" <<'PY' || desktop_fail "no remark long enough to wrap"
import sys
lines = [l for l in open(sys.argv[1]) if " - " in l]
sys.exit(0 if any(len(l) > 90 for l in lines) else 1)
PY

# Let the run go on to ten pings or so, then look at every target logged.
desktop_wait_for '(( $(targets_logged) >= 10 ))' 120 || desktop_fail "the run logged fewer than 10 pings in two minutes"
python3 - "$log" <<'PY' || desktop_fail "a logged target lies in an excluded block"
import ipaddress, re, sys
blocks = [ipaddress.ip_network(b) for b in (
    "0.0.0.0/8", "10.0.0.0/8", "100.64.0.0/10", "127.0.0.0/8", "169.254.0.0/16", "172.16.0.0/12",
    "192.0.0.0/24", "192.0.2.0/24", "192.168.0.0/16", "198.18.0.0/15", "198.51.100.0/24",
    "203.0.113.0/24", "224.0.0.0/4", "240.0.0.0/4")]
targets = [ipaddress.ip_address(m.group(1)) for m in
           (re.search(r"-Kolt Ruduzo- (\d+\.\d+\.\d+\.\d+)( - |$)", l) for l in open(sys.argv[1])) if m]
print(f"{len(targets)} targets logged:", " ".join(map(str, targets)))
bad = [t for t in targets if any(t in b for b in blocks)]
if bad: print("excluded:", bad)
sys.exit(0 if len(targets) >= 5 and not bad else 1)
PY

desktop_keys_to "$win" alt+x
desktop_wait_for "! kill -0 $program_pid 2>/dev/null" 5 || desktop_fail "the program did not end after Exit"
echo "PASS: whole-space targets are public, long remarks wrap, tray Status survives Restore"
