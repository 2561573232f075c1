#!/bin/bash
# koltpinger.exe --headless under wine, in a network namespace with loopback
# only, started from a console (wine's cmd in a terminal): the message box's
# lines in the console, and Ctrl+C typed there ends it as Exit does, with
# the exit line in the log.
#
#   test_headless_windows.sh KOLTPINGER_EXE
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "${1:?usage: $0 KOLTPINGER_EXE}")
source "$here/wine.sh"
have_wine || { echo "SKIP: wine is not installed"; exit 77; }
if [[ ${KOLT_NET_ISOLATED:-} != 1 ]]; then
    unshare --net true 2>/dev/null || { echo "SKIP: cannot make a private network namespace"; exit 77; }
    KOLT_NET_ISOLATED=1 exec unshare --net bash "$0" "$@"
fi
ip link set lo up
work=$(mktemp -d)
wine_web_pid=""
cleanup() {
    [[ -n $wine_web_pid ]] && kill "$wine_web_pid" 2>/dev/null
    wine_stop
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "--- standard output:" >&2; cat "$work/out.txt" >&2 2>/dev/null || true
    echo "--- standard error:" >&2; cat "$work/err.txt" >&2 2>/dev/null || true
    echo "FAIL: $*" >&2
    exit 1
}
wait_for() {  # CONDITION SECONDS
    local _
    for _ in $(seq $(($2 * 10))); do eval "$1" && return 0; sleep 0.1; done
    return 1
}
unset DISPLAY WAYLAND_DISPLAY
wine_prefix "$work"

wine_start_web "$work" || fail "the web server did not start"
port=$(cat "$work/web.port")

# From a console, as a user starts it: cmd in a terminal of its own
# (script(1) gives it one), where ^C typed is the console's Ctrl+C.
command -v script >/dev/null || { echo "SKIP: script(1) is not installed"; exit 77; }
"$WINE_SERVER" -k 2>/dev/null || true
"$WINE_SERVER" -w 2>/dev/null || true
"$WINE_SERVER" -p
mkfifo "$work/keys"
cd "$(dirname "$exe")"
# The terminal's own shell starts cmd, as in a user's terminal, and holds
# the terminal until the program has ended. Under wine cmd ends on the ^C at
# once; were cmd the terminal's first process, its end would hang the
# terminal up, and wine leaves the hang-up's SIGHUP to end the program
# outright, wherever it is in its own ending.
cat >"$work/console.sh" <<SH
"$WINE_LOADER" cmd /c $(basename "$exe") --headless --log --web-host 127.0.0.1:$port --targets 127.0.0.0/8
status=\$?
program_runs() {
    local p
    for p in \$(pgrep -f "^$(basename "$exe") --headless"); do
        tr '\\0' '\\n' </proc/\$p/environ 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
    done
    return 1
}
while program_runs; do sleep 0.1; done
exit \$status
SH
script -qfec "bash $work/console.sh" /dev/null <"$work/keys" >"$work/out.txt" 2>&1 &
pid=$!
exec 3>"$work/keys"
wait_for 'grep -q "Are you connected to the internet?  Yes" "$work/out.txt"' 60 || fail "no answered check in the console"
wait_for 'grep -qE -- "[0-9]-Started" "$work/out.txt"' 30 || fail "no start line"
wait_for 'grep -qE " - 127\.[0-9]+\.[0-9]+\.[0-9]+ " "$work/out.txt"' 30 || fail "no remark line for a ping"

printf '\003' >&3
status=0
wait_for '! kill -0 "$pid" 2>/dev/null' 20 || fail "Ctrl+C did not end the program"
wait "$pid" || status=$?
exec 3>&-
[[ $status -eq 0 ]] || fail "Ctrl+C ended the program with status $status"
log=$(find "$WINEPREFIX/drive_c" -name KoltPinger.log | head -n1)
[[ -n $log ]] || fail "no event log"
# cmd may end on the ^C before the program has: the program's own end is
# its exit line, the last in the log.
exit_line_last() { tail -n1 "$log" | tr -d '\r' | grep -q -- "-User ended the pinger process$"; }
wait_for exit_line_last 20 || { tail -n3 "$log" >&2; pgrep -af "$(basename "$exe")" >&2 || echo "(the program is not running)" >&2; fail "no exit line at the end of the log"; }
tr -d '\r' <"$work/out.txt" | sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g'
echo "PASS"
