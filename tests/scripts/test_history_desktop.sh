#!/bin/bash
# The History window of the real program on a virtual desktop, opened from
# the File menu by keyboard as a user would, over a history with an outage
# two hours ago: the window shows, the outage is drawn in red and listed,
# the main window still takes the keyboard (the window is not modal), and
# Esc closes it. Nothing here presses Start; it still runs in a
# loopback-only network namespace.
#
#   test_history_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
source "$(dirname "$0")/lib/desktop.sh"
desktop_begin_test "$@"
desktop_require Xvfb jwm xdotool xwininfo import convert python3

desktop_private_folders
mkdir -p "$XDG_STATE_HOME"
history=$XDG_STATE_HOME/koltpinger.history
# Three hours of a run, its check failing two hours ago and the resume
# schedule's check getting through ten minutes later, as the program
# writes them (each line ends in the CRC-32 of the rest).
python3 - "$history" <<'PY'
import sys, time, zlib
now = int(time.time())
start = now - 3 * 3600
down, back = now - 2 * 3600, now - 2 * 3600 + 600
lines = [f"P {start} 0", f"S {start} 0 user", f"C {start + 1} 1 + www.example.com"]
for t in range(start + 81, now - 60, 80):
    if down <= t < back:
        continue
    lines.append(f"C {t} {t - start} + www.example.com")
lines += [f"C {down} {down - start} - www.example.com", f"E {down} {down - start} check",
          f"S {back - 1} {back - 1 - start} resume", f"C {back} {back - start} + www.example.com"]
for m in range(start - start % 60 + 60, now - 60, 60):
    if not (down <= m < back):
        lines.append(f"M {m} 15 {2 + (m // 60) % 3}")
lines += [f"E {now - 30} {now - 30 - start} exit", f"X {now - 30} {now - 30 - start}"]
with open(sys.argv[1], "w") as f:
    for line in lines:
        f.write(f"{line} {zlib.crc32(line.encode()):08x}\n")
PY
chmod 600 "$history"

desktop_start_x
desktop_start_wm

"$program" >"$desktop_work/program.log" 2>&1 &
program_pid=$!
desktop_pids+=("$program_pid")
win=$(desktop_wait_window "Orvenna's Ruduzo" 15) || desktop_fail "the main window did not show"
sleep 0.3

xdotool windowactivate --sync "$win"
xdotool key --window "$win" alt+f
sleep 0.5
import -window root "$shots/file-menu-history.png"
xdotool key h
history_win=$(desktop_wait_window "Ruduzo History" 15) || desktop_fail "History from the File menu opened no window"
sleep 0.5
import -window root "$shots/history-window-desktop.png"
import -window "$history_win" "$desktop_work/history.png"

# The outage in red in the band, the line in navy, and nothing cut off:
# the window lies whole on the screen.
red=$(convert "$desktop_work/history.png" -format %c histogram:info:- | grep -ci '#DC0000' || true)
(( red >= 1 )) || desktop_fail "no outage drawn in red"
navy=$(convert "$desktop_work/history.png" -format %c histogram:info:- | grep -ci '#000080' || true)
(( navy >= 1 )) || desktop_fail "no share of answered pings drawn"
eval "$(xwininfo -id "$history_win" | awk '/Absolute upper-left X/ {print "x=" $4} /Absolute upper-left Y/ {print "y=" $4}
    /Width:/ {print "w=" $2} /Height:/ {print "h=" $2}')"
(( x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 800 )) || desktop_fail "the History window is not whole on the screen"

# Not modal: the main window takes the keyboard while it is open.
xdotool windowactivate --sync "$win"
xdotool key --window "$win" alt+f
sleep 0.4
xdotool key Escape
kill -0 "$program_pid" || desktop_fail "the program ended"
xdotool search --onlyvisible --name "Ruduzo History" >/dev/null || desktop_fail "the History window went with the main window's menu"

# Esc in it closes it.
history_win=$(desktop_wait_window "Ruduzo History" 5) || desktop_fail "the History window is gone"
xdotool windowactivate --sync "$history_win"
xdotool key Escape
desktop_wait_for '! xdotool search --onlyvisible --name "Ruduzo History" >/dev/null 2>&1' 5 ||
    desktop_fail "Esc did not close the History window"

xdotool windowactivate --sync "$win"
xdotool key --window "$win" alt+x
desktop_wait_for "! kill -0 $program_pid 2>/dev/null" 5 || desktop_fail "the program did not end after Exit"
echo "PASS: the History window from the File menu, the outage drawn"
