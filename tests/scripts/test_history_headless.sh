#!/bin/bash
# The connection history as a script reads it, with no X server and no
# DISPLAY, in a network namespace with loopback only: a headless run whose
# loopback web server stops answering and comes back; `koltpinger
# --history`, run while that copy still writes, lists one outage whose start
# and end bracket the time the server was away, and today below 100%;
# `--history --csv` has the checks with their host; a kill -9 and a record
# torn half-way leave a history that --history reads, and the next start
# drops the torn piece. Targets are documentation addresses that nothing
# answers in the namespace, so no streak of answers ends the run; the
# back-off's minute is 1 second (KOLTPINGER_TEST_MINUTE_SECONDS).
#
#   test_history_headless.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
source "$(dirname "$0")/lib/desktop.sh"
desktop_begin_test "$@"
desktop_require python3
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS
export TZ=UTC LC_ALL=C

out=$desktop_work/out.txt
err=$desktop_work/err.txt
fail() {
    echo "--- standard output:" >&2; tail -n 40 "$out" >&2 2>/dev/null || true
    echo "--- standard error:" >&2; cat "$err" >&2 2>/dev/null || true
    echo "--- history:" >&2; cat "$history" >&2 2>/dev/null || true
    desktop_fail "$@"
}

start_web() {  # PORT (0: any) -> sets web_pid
    desktop_serve_web "$1" || fail "the web server did not start"
    web_pid=$desktop_web_pid
}

desktop_private_folders
history=$XDG_STATE_HOME/koltpinger.history

# Nothing yet: it says so and where the history will be.
"$program" --history >"$desktop_work/empty.txt" || fail "--history without a history failed"
grep -q "^Nothing is recorded yet: the history is kept in $history from the first Start on\.$" \
    "$desktop_work/empty.txt" || fail "--history without a history: $(cat "$desktop_work/empty.txt")"
[[ ! -e $history ]] || fail "--history made the history file"

start_web 0
port=$(cat "$desktop_work/web.port")
KOLTPINGER_TEST_MINUTE_SECONDS=1 "$program" --headless --web-host "127.0.0.1:$port" \
    --targets 198.51.100.0/24 >"$out" 2>"$err" &
pid=$!
desktop_pids+=("$pid")
desktop_wait_for 'grep -qx "Are you connected to the internet?  Yes" "$out"' 20 || fail "no answered check"
[[ $(stat -c %a "$history") == 600 ]] || fail "the history file is not its user's only: $(stat -c %a "$history")"

# The server goes away: the re-check, 80 seconds after the first, fails.
sleep 2
down_at=$(date +%s)
kill "$web_pid"
wait "$web_pid" 2>/dev/null || true
desktop_wait_for 'grep -q "^Connection lost: " "$err"' 120 || fail "no lost-connection notice"
desktop_wait_for '(( $(grep -c "  No$" "$out") >= 2 ))' 30 || fail "no resume check failed while the server was away"
up_at=$(date +%s)
start_web "$port"
desktop_wait_for 'grep -q "^Connection back: " "$err"' 60 || fail "no new run after the server came back"
back_seen=$(date +%s)
sleep 2

# Read while the headless copy still writes.
"$program" --history >"$desktop_work/report.txt" 2>"$desktop_work/report.err" || fail "--history failed: $(cat "$desktop_work/report.err")"
cat "$desktop_work/report.txt"
python3 - "$desktop_work/report.txt" "$down_at" "$up_at" "$back_seen" <<'PY' || fail "the report does not show the outage"
import calendar, re, sys, time
text = open(sys.argv[1]).read()
down_at, up_at, back_seen = map(int, sys.argv[2:5])
stamp = r"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)"
outages = re.findall(r"^  " + stamp + " to " + stamp + r", (.+)$", text, re.M)
def t(s): return calendar.timegm(time.strptime(s, "%m/%d/%Y %H:%M:%S"))
assert len(outages) == 1, f"outages: {outages}"
start, end = t(outages[0][0]), t(outages[0][1])
assert down_at <= start <= up_at, f"start {start} not within the time the server was away ({down_at}..{up_at})"
assert up_at <= end <= back_seen + 1, f"end {end} not after the server came back ({up_at}..{back_seen})"
today = re.search(r"^  " + time.strftime("%m/%d/%Y", time.gmtime()) + r"  (\d+)\.(\d\d)%", text, re.M)
assert today, "no uptime line for today"
assert int(today.group(1)) < 100, f"today is {today.group(0)}"
print(f"outage {end - start} s, from {start - down_at} s after the server went, to {end - up_at} s after it came back")
PY

"$program" --history --csv --days 1 >"$desktop_work/history.csv" || fail "--history --csv failed"
head -n1 "$desktop_work/history.csv" |
    grep -qx "time,unix_time,record,detail,host,sent,answered,checks_up,checks_down,up_seconds,down_seconds" ||
    fail "the CSV has no header"
grep -q ",check,down,127.0.0.1:$port," "$desktop_work/history.csv" || fail "the CSV has no failed check"
grep -q ",check,up,127.0.0.1:$port," "$desktop_work/history.csv" || fail "the CSV has no check that got through"
grep -q ",run_end,check_failed," "$desktop_work/history.csv" || fail "the CSV has no run ended by a check"
grep -q ",run_start,resume," "$desktop_work/history.csv" || fail "the CSV has no resumed run"

# Killed while recording; then a record torn half-way, as a kill in the
# middle of a write leaves it.
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
printf 'C 1900000000 5 + www.exa' >>"$history"
"$program" --history >"$desktop_work/after-kill.txt" || fail "--history failed after a kill"
grep -cE '^  [0-9/]+ [0-9:]+ to ' "$desktop_work/after-kill.txt" | grep -qx 1 ||
    fail "after the kill the report lost its outage: $(cat "$desktop_work/after-kill.txt")"

# The next start (the web server still up) drops the torn piece before it
# writes.
KOLTPINGER_TEST_MINUTE_SECONDS=1 "$program" --headless --web-host "127.0.0.1:$port" \
    --targets 198.51.100.0/24 >"$out" 2>"$err" &
pid=$!
desktop_pids+=("$pid")
desktop_wait_for 'grep -qx "Are you connected to the internet?  Yes" "$out"' 20 || fail "no answered check after the kill"
kill -TERM "$pid"
wait "$pid" || fail "the second run did not end well"
python3 - "$history" <<'PY' || fail "the history holds a damaged line"
import sys, zlib
for n, line in enumerate(open(sys.argv[1], "rb").read().split(b"\n")[:-1], 1):
    body, crc = line[:-9], line[-8:]
    assert line[-9:-8] == b" " and int(crc, 16) == zlib.crc32(body), f"line {n}: {line!r}"
PY
tail -n1 "$history" | grep -q '^X ' || fail "the history does not end with the program's end"
echo "history: $(wc -l <"$history") records, $(stat -c %s "$history") bytes"
echo "PASS"
