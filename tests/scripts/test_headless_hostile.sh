#!/bin/bash
# The program without windows against a reader that stalls, signals that
# come while it starts, a settings file with terminal commands in it and a
# runtime folder too deep for a socket address, in a network namespace with
# loopback only:
#
#  - standard output a full pipe that nobody reads: the run goes on (the
#    event log grows), a SIGHUP's line waits, everything waiting arrives
#    once the pipe is read again, and SIGTERM still ends it with status 0
#    and the exit line last in the log;
#  - no line on either stream carries a control byte, though the stored
#    name and the settings folder's name hold escape sequences;
#  - SIGTERM at moments spread over the start (from right after the hand-
#    over to the headless program to half a second later), 20 times: each
#    run ends with status 0 and the exit line;
#  - with $XDG_RUNTIME_DIR longer than a socket address holds, a second
#    copy still finds the first and stands aside with status 1.
#
#   test_headless_hostile.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
source "$(dirname "$0")/lib/desktop.sh"
desktop_begin_test "$@"
desktop_require python3
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS

desktop_private_folders
# The settings folder's name and the stored name both hold escape sequences:
# a new title, a cleared screen, a CSI as a C1 character.
export XDG_CONFIG_HOME=$HOME/$'config\e[2J'
mkdir -p "$XDG_CONFIG_HOME"
printf '[Ruduzo]\r\nHumanName=\e]2;owned\a\e[2JAnn\xc2\x9b1m\r\n' >"$XDG_CONFIG_HOME/koltpinger.ini"
desktop_start_web
port=$desktop_web_port
[[ -n $port ]] || desktop_fail "the web server did not start"
log=$XDG_STATE_HOME/KoltPinger.log
out=$desktop_work/out.txt
err=$desktop_work/err.txt
args=(--headless --log --web-host "127.0.0.1:$port" --targets 127.0.0.0/8)
# Five answers in a row end a run; it is checked again a "minute" (a
# second) later and resumes, so the log keeps growing.
export KOLTPINGER_TEST_MINUTE_SECONDS=1

# A full pipe nobody reads, then read again.
python3 - "$program" "$log" "$out" "$err" "${args[@]}" <<'PY' || desktop_fail "the program did not outlive a full pipe"
import atexit, fcntl, os, re, signal, subprocess, sys, time
program, log, out_path, err_path, *args = sys.argv[1:]
F_SETPIPE_SZ = 1031

def wait_for(what, seconds, done):
    end = time.monotonic() + seconds
    while not done():
        if p.poll() is not None:
            sys.exit(f"FAIL: the program ended with status {p.returncode} while waiting for {what}")
        if time.monotonic() > end:
            sys.exit(f"FAIL: no {what} within {seconds} s")
        time.sleep(0.1)

def pings_logged():
    try:
        return len(re.findall(r"- 127\.\d+\.\d+\.\d+", open(log, errors="replace").read()))
    except FileNotFoundError:
        return 0

r, w = os.pipe()
fcntl.fcntl(w, F_SETPIPE_SZ, 4096)
os.set_blocking(w, False)
filled = 0
try:
    while True:
        filled += os.write(w, b"#" * 512)
except BlockingIOError:
    pass
os.set_blocking(w, True)
with open(err_path, "wb") as err:
    p = subprocess.Popen([program] + args, stdout=w, stderr=err)
os.close(w)
atexit.register(lambda: p.poll() is None and p.kill())
print(f"standard output: a pipe of {filled} bytes, full before the program started")

# Pinging goes on though not one line can be written.
wait_for("third ping in the log", 90, lambda: pings_logged() >= 3)
p.send_signal(signal.SIGHUP)
print(f"{pings_logged()} pings logged while standard output was full")

# The reader is back: the lines that waited arrive, the SIGHUP's among them.
os.set_blocking(r, False)
data = b""
def read_more():
    global data
    try:
        while True:
            chunk = os.read(r, 65536)
            if not chunk:
                break
            data += chunk
    except BlockingIOError:
        pass
    return b"Settings read again from " in data
wait_for("SIGHUP line once the pipe was read", 30, read_more)
open(out_path, "wb").write(data.replace(b"#", b""))

started = time.monotonic()
p.send_signal(signal.SIGTERM)
try:
    status = p.wait(30)
except subprocess.TimeoutExpired:
    p.kill()
    sys.exit("FAIL: SIGTERM did not end the program within 30 s")
print(f"SIGTERM ended it after {time.monotonic() - started:.3f} s with status {status}")
sys.exit(0 if status == 0 else f"FAIL: status {status}")
PY
tail -n1 "$log" | grep -q -- "-User ended the pinger process$" || desktop_fail "no exit line at the end of the log"
grep -qx "Are you connected to the internet?  Yes" "$out" || desktop_fail "the lines that waited did not arrive"
grep -qE '^[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9:]{8} - 127\.' "$out" || desktop_fail "no ping line arrived once read"

# Not one byte a terminal would obey: C0 but the line ends, DEL, C1.
python3 - "$out" "$err" <<'PY' || desktop_fail "a control byte reached the program's output"
import re, sys
for path in sys.argv[1:]:
    data = open(path, "rb").read()
    found = re.search(rb"[\x00-\x09\x0b-\x1f\x7f]|\xc2[\x80-\x9f]", data)
    if found:
        sys.exit(f"FAIL: {path} holds {found.group()!r} at {found.start()}: {data[max(0, found.start() - 40):found.start() + 40]!r}")
    lines = data.count(b"\n")
    print(f"{path.rsplit('/', 1)[-1]}: {lines} lines, no control byte")
PY
grep -q "Settings read again from .*config\[2J/koltpinger.ini\.$" "$out" || desktop_fail "the settings path was not shown without its escape"

# SIGTERM at moments spread over the start.
python3 - "$program" "$log" "${args[@]}" <<'PY' || desktop_fail "a SIGTERM while starting did not end the program as Exit does"
import os, signal, subprocess, sys, time
program, log, *args = sys.argv[1:]
failed = 0
for i in range(20):
    try:
        os.unlink(log)
    except FileNotFoundError:
        pass
    p = subprocess.Popen([program] + args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    # Right after `koltpinger` has handed over (it blocks the signals first,
    # and the new program catches them at its first instruction) ...
    end = time.monotonic() + 30
    while time.monotonic() < end and p.poll() is None:
        try:
            if os.readlink(f"/proc/{p.pid}/exe").endswith("/koltpinger-headless"):
                break
        except OSError:
            pass
    # ... and then a little later each time: the signal meets every stage
    # of the start (not a wait for anything).
    time.sleep(i * 0.025)
    p.send_signal(signal.SIGTERM)
    try:
        status = p.wait(30)
    except subprocess.TimeoutExpired:
        p.kill()
        status = "none within 30 s"
    try:
        last = open(log, errors="replace").read().splitlines()[-1]
    except (FileNotFoundError, IndexError):
        last = "(no log)"
    ok = status == 0 and last.endswith("-User ended the pinger process")
    failed += not ok
    if not ok:
        print(f"SIGTERM {i * 25} ms after the hand-over: status {status}, last log line {last!r}, "
              f"standard error {p.stderr.read()!r}", file=sys.stderr)
print(f"SIGTERM while starting: {20 - failed} of 20 ended with status 0 and the exit line")
sys.exit(1 if failed else 0)
PY

# A runtime folder deeper than a socket address holds (108 bytes).
export XDG_RUNTIME_DIR=$HOME/runtime-$(printf 'd%.0s' $(seq 120))
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
(( ${#XDG_RUNTIME_DIR} > 108 )) || desktop_fail "the runtime folder is not long enough"
"$program" "${args[@]}" >"$desktop_work/first.out" 2>"$desktop_work/first.err" &
first=$!
desktop_pids+=("$first")
desktop_wait_for '[[ -S $XDG_RUNTIME_DIR/kolt-ruduzo/kolt-ruduzo.socket ]]' 30 ||
    { cat "$desktop_work/first.err" >&2; desktop_fail "the first copy does not listen in the long runtime folder"; }
second_status=0
"$program" "${args[@]}" >"$desktop_work/second.out" 2>"$desktop_work/second.err" || second_status=$?
[[ $second_status -eq 1 ]] ||
    { cat "$desktop_work/second.err" >&2; desktop_fail "a second copy beside the first ended with status $second_status, not 1"; }
grep -qx "Kolt Ruduzo is already running for this user." "$desktop_work/second.err" ||
    desktop_fail "the second copy did not say why it stood aside"
desktop_wait_for 'grep -q "^Another copy was started and stood aside" "$desktop_work/first.err"' 10 ||
    desktop_fail "the first copy did not hear from the second"
kill -TERM "$first"
wait "$first" || desktop_fail "the first copy ended with status $?"
echo "a runtime folder of ${#XDG_RUNTIME_DIR} bytes: the second copy stood aside"
echo "PASS"
