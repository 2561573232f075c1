#!/bin/bash
# The event log of the program without windows, as a service manager runs
# it: a run killed by a failure and the run that restarts it both write
# after what came before (--headless --log), and at its bound (LogLimitMB=1
# in the settings file) the log moves aside whole to KoltPinger.old.log and
# a new file goes on: every line of both files whole, none lost but the
# ones the bound let go. In a network namespace with loopback only.
#
#   test_headless_log_restart.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
source "$(dirname "$0")/lib/desktop.sh"
desktop_begin_test "$@"
desktop_require python3
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY

desktop_private_folders
mkdir -p "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"
printf '[Ruduzo]\nHumanName=Ann\nLogLimitMB=1\n' >"$XDG_CONFIG_HOME/koltpinger.ini"
log=$XDG_STATE_HOME/KoltPinger.log
older=$XDG_STATE_HOME/KoltPinger.old.log
bound=$((1024 * 1024))
# Lines of earlier runs up to a little below the bound: the restarted runs'
# first lines fill it.
python3 - "$log" $((bound - 200)) <<'PY'
import sys
path, size = sys.argv[1], int(sys.argv[2])
with open(path, "w") as f:
    n = 0
    while f.tell() + 60 < size:
        f.write("01/01/2026 00:00:00-Kolt Ruduzo- 127.0.0.1 - earlier line %06d\n" % n)
        n += 1
PY
earlier_lines=$(wc -l <"$log")
desktop_start_web
port=$desktop_web_port

out=$desktop_work/out.txt
err=$desktop_work/err.txt
fail() {
    echo "--- standard error:" >&2; cat "$err" >&2 2>/dev/null || true
    echo "--- log (end):" >&2; tail -n 5 "$log" >&2 2>/dev/null || true
    echo "--- older (end):" >&2; tail -n 5 "$older" >&2 2>/dev/null || true
    desktop_fail "$@"
}
count() { cat "$@" 2>/dev/null | grep -c -E -- "-Kolt Ruduzo-Started$" || true; }
run() {
    "$program" --headless --log --web-host "127.0.0.1:$port" --targets 127.0.0.0/8 >"$out" 2>"$err" &
    pid=$!
    desktop_pids+=("$pid")
}

# The first run fills the bound, the log moves aside and a new file begins;
# then the run dies without a word (SIGKILL), as a failure ends it.
run
desktop_wait_for '[[ -s $older ]] && grep -q "Ruduzo- 127\." "$log"' 60 || fail "the log did not move aside at its bound"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
first_run_lines=$(wc -l <"$log")

# The service manager starts it again: it writes after the lines before.
run
desktop_wait_for '(( $(count "$log" "$older") >= 2 ))' 30 || fail "the restarted run logged no start"
kill -TERM "$pid"
wait "$pid" 2>/dev/null || true
tail -n1 "$log" | grep -q -- "-Kolt Ruduzo-User ended the pinger process$" || fail "no exit line at the end of the log"

# Every line of both files whole, in order: the earlier runs', the first
# run's, the restarted run's.
line='^[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}-Kolt Ruduzo-'
for file in "$older" "$log"; do
    [[ $(tail -c1 "$file" | od -An -c | tr -d ' ') == '\n' ]] || fail "$file does not end with a whole line"
    bad=$(grep -c -v -E "$line" "$file" || true)
    (( bad == 0 )) || fail "$file has $bad lines that are not whole: $(grep -v -E "$line" "$file" | head -n 3)"
    (( $(stat -c %s "$file") <= bound )) || fail "$file is past the bound: $(stat -c %s "$file") bytes"
done
(( $(grep -c "earlier line" "$older") == earlier_lines )) || fail "earlier lines were lost at the move"
grep -q -- "-Kolt Ruduzo-Started$" "$older" || fail "the first run's start is not in the older file"
(( $(head -n "$first_run_lines" "$log" | grep -c -E "${line} 127\.") >= 1 )) ||
    fail "the first run's lines after the move are gone"
(( $(grep -c -- "-Kolt Ruduzo-Started$" "$log") == 1 )) || fail "the restarted run did not start once in the log"
(( $(grep -c -- "-User ended the pinger process$" "$older" "$log" | awk -F: '{s+=$2} END {print s}') == 1 )) ||
    fail "the killed run wrote an exit line"
echo "older: $(wc -l <"$older") lines, $(stat -c %s "$older") bytes; log: $(wc -l <"$log") lines"
echo "PASS"
