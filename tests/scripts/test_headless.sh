#!/bin/bash
# The program without windows, as a service manager runs it: no X server,
# no DISPLAY, in a network namespace with loopback only. `koltpinger
# --headless` hands over to the headless program, which maps no X or Gui
# library; it writes the message box's lines on standard output; the web
# server stopped, the run ends with the lost-connection notice on standard
# error and the time of the next check on standard output; the server back,
# it resumes by itself. A headless and a desktop copy (drawn offscreen)
# exclude each other: a second headless copy stands aside with status 1, a
# second desktop copy with 0, as it always has; SIGUSR1
# prints the tally, SIGHUP reads the settings again, SIGTERM ends it with
# status 0 and the exit line in the log. The back-off's minute is shortened
# to 1 second through KOLTPINGER_TEST_MINUTE_SECONDS.
#
#   test_headless.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
source "$(dirname "$0")/lib/desktop.sh"
desktop_isolate_network "$0" "$@"
trap desktop_cleanup EXIT
program=$(realpath "${1:?usage: $0 KOLTPINGER [BUILD_DIR]}")
desktop_require python3
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS

out=$desktop_work/out.txt
err=$desktop_work/err.txt
fail() {
    echo "--- standard output:" >&2; cat "$out" >&2 2>/dev/null || true
    echo "--- standard error:" >&2; cat "$err" >&2 2>/dev/null || true
    desktop_fail "$@"
}

# A loopback web server on a port that it can take again after a stop.
start_web() {  # PORT (0: any) -> sets web_pid; the port in $desktop_work/web.port
    desktop_serve_web "$1" || fail "the web server did not start"
    web_pid=$desktop_web_pid
}
count() { grep -c -E "$1" "$2" || true; }

desktop_private_folders
ini=$XDG_CONFIG_HOME/koltpinger.ini
mkdir -p "$XDG_CONFIG_HOME"
printf '[Ruduzo]\r\nHumanName=Ann\r\n' >"$ini"

"$program" --headless --help | grep -q -- '--headless' || fail "--help does not name --headless"

# A desktop copy of the same user runs (drawn offscreen, no X server): the
# headless one says why it stands aside and ends with status 1.
QT_QPA_PLATFORM=offscreen "$program" --web-host 127.0.0.1:9 --targets 127.0.0.0/8 >"$desktop_work/desktop.log" 2>&1 &
desktop_pid=$!
desktop_pids+=("$desktop_pid")
desktop_wait_for '[[ -n $(find "$XDG_RUNTIME_DIR" -type s 2>/dev/null) ]]' 20 || fail "the desktop copy did not start listening"
second_status=0
"$program" --headless --targets 127.0.0.0/8 >"$desktop_work/second.out" 2>"$desktop_work/second.err" || second_status=$?
[[ $second_status -eq 1 ]] || fail "a headless copy beside a desktop one ended with status $second_status, not 1"
grep -qx "Kolt Ruduzo is already running for this user." "$desktop_work/second.err" ||
    fail "the headless copy did not say why it stood aside"
kill "$desktop_pid"
wait "$desktop_pid" 2>/dev/null || true
start_web 0
port=$(cat "$desktop_work/web.port")

KOLTPINGER_TEST_MINUTE_SECONDS=1 "$program" --headless --log --web-host "127.0.0.1:$port" \
    --targets 127.0.0.0/8 >"$out" 2>"$err" &
pid=$!
desktop_pids+=("$pid")

# The message box's lines, in its own format.
desktop_wait_for 'grep -qx "Are you connected to the internet?  Yes" "$out"' 20 || fail "no answered check on standard output"
desktop_wait_for 'grep -qE "^[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}-Started$" "$out"' 20 || fail "no start line"
ping_line='^[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} - 127\.[0-9]+\.[0-9]+\.[0-9]+ .+'
desktop_wait_for '(( $(count "$ping_line" "$out") >= 1 ))' 20 || fail "no remark line for a ping"

# The same program as a service sees it: no window system library at all.
[[ $(readlink "/proc/$pid/exe") == */koltpinger-headless ]] || fail "--headless did not hand over: $(readlink "/proc/$pid/exe")"
if grep -E 'libX11|libxcb|libQt6Gui|libQt6Widgets|libGL|libEGL' "/proc/$pid/maps"; then
    fail "the headless program maps a window system library"
fi
echo "mapped Qt libraries: $(grep -oE 'libQt6[A-Za-z]+' "/proc/$pid/maps" | sort -u | tr '\n' ' ')"

# One copy per user: a second one says why and stands aside.
second_status=0
"$program" --headless --web-host "127.0.0.1:$port" --targets 127.0.0.0/8 \
    >"$desktop_work/second.out" 2>"$desktop_work/second.err" || second_status=$?
[[ $second_status -eq 1 ]] || fail "a second copy ended with status $second_status, not 1"
grep -qx "Kolt Ruduzo is already running for this user." "$desktop_work/second.err" || fail "the second copy did not say why"

# A desktop copy started now stands aside too, and the headless one says so.
desktop_status=0
QT_QPA_PLATFORM=offscreen "$program" --targets 127.0.0.0/8 >"$desktop_work/desktop2.out" 2>"$desktop_work/desktop2.err" ||
    desktop_status=$?
[[ $desktop_status -eq 0 ]] || fail "a desktop copy beside the headless one ended with status $desktop_status"
grep -qx "Kolt Ruduzo is already running for this user." "$desktop_work/desktop2.err" ||
    fail "the desktop copy did not say why it stood aside"
desktop_wait_for 'grep -q "^Another copy was started and stood aside" "$err"' 10 ||
    fail "the headless copy did not say that another stood aside"

# SIGUSR1: the tally as the status window shows it.
kill -USR1 "$pid"
desktop_wait_for 'grep -qx "Ruduzo Status" "$out"' 10 || fail "SIGUSR1 printed no tally"
desktop_wait_for 'grep -qE "^Started: [0-9]{2}/[0-9]{2}/[0-9]{4} " "$out"' 5 || fail "the tally has no start time"
grep -qE '^Number of real IPs pinged +[0-9]+ +100\.00%$' "$out" || fail "the tally has no row for the answered pings"

# SIGHUP: the settings file is read again.
kill -HUP "$pid"
desktop_wait_for 'grep -q "^Settings read again from $ini\.$" "$out"' 10 || fail "SIGHUP did not read the settings again"

# The web server goes: the run ends (the check fails, or five answers in a
# row end it first) with the notice, and the next check is announced.
kill "$web_pid"
wait "$web_pid" 2>/dev/null || true
desktop_wait_for 'grep -q "^Connection lost: " "$err"' 90 || fail "no lost-connection notice on standard error"
desktop_wait_for 'grep -qE "^The connection will be checked again at [0-9]{2}:[0-9]{2}:[0-9]{2}\.$" "$out"' 10 ||
    fail "no next-check line on standard output"
desktop_wait_for 'grep -qE "  No$" "$out"' 30 || fail "no check failed while the server was away"
(( $(count '^Connection back: ' "$err") == 0 )) || fail "the run resumed while the server was away"
starts_before=$(count '[0-9]-Started$' "$out")

# It comes back: the next check finds it, and a run starts by itself.
start_web "$port"
desktop_wait_for 'grep -q "^Connection back: " "$err"' 60 || fail "no new run after the server came back"
desktop_wait_for '(( $(count "[0-9]-Started$" "$out") > starts_before ))' 10 || fail "no start line for the resumed run"
kill -0 "$pid" 2>/dev/null || fail "the program ended"

# SIGTERM ends it as Exit does.
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || fail "SIGTERM ended the program with status $status"
log=$XDG_STATE_HOME/KoltPinger.log
tail -n1 "$log" | grep -q -- "-User ended the pinger process$" || fail "no exit line at the end of the log"
grep -q '^HumanName=Ann' "$ini" && ! grep -q ResumeWhenBack "$ini" || fail "the settings file changed"
echo "standard output: $(wc -l <"$out") lines, standard error: $(wc -l <"$err") lines"
echo "PASS"
