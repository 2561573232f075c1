#!/bin/bash
# koltpinger.exe --headless under wine, in a network namespace with loopback
# only, with standard output a pipe that is full before the program starts
# and that nobody reads: the run goes on (the event log grows), and the
# lines that waited arrive once the pipe is read again. (Ctrl+C from a
# console is test_headless_windows.sh's.)
#
#   test_headless_full_pipe_windows.sh KOLTPINGER_EXE
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "${1:?usage: $0 KOLTPINGER_EXE}")
source "$here/wine.sh"
have_wine || { echo "SKIP: wine is not installed"; exit 77; }
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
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
unset DISPLAY WAYLAND_DISPLAY
wine_prefix "$work"

wine_start_web "$work" || { echo "FAIL: the web server did not start" >&2; exit 1; }
port=$(cat "$work/web.port")

"$WINE_SERVER" -k 2>/dev/null || true
"$WINE_SERVER" -w 2>/dev/null || true
"$WINE_SERVER" -p
python3 - "$WINE_LOADER" "$exe" "$WINEPREFIX/drive_c" "$work" "$port" <<'PY'
import atexit, fcntl, glob, os, re, subprocess, sys, time
loader, exe, drive_c, work, port = sys.argv[1:]
F_SETPIPE_SZ = 1031

def log_text():
    for path in glob.glob(f"{drive_c}/**/KoltPinger.log", recursive=True):
        return open(path, errors="replace").read()
    return ""

def fail(why):
    print(f"--- standard error:\n{open(f'{work}/err.txt', errors='replace').read()}", file=sys.stderr)
    print(f"--- log:\n{log_text()}", file=sys.stderr)
    sys.exit(f"FAIL: {why}")

r, w = os.pipe()
fcntl.fcntl(w, F_SETPIPE_SZ, 4096)
os.set_blocking(w, False)
try:
    while True:
        os.write(w, b"#" * 512)
except BlockingIOError:
    pass
os.set_blocking(w, True)
with open(f"{work}/err.txt", "wb") as err:
    p = subprocess.Popen([loader, exe, "--headless", "--log", "--web-host", f"127.0.0.1:{port}",
                          "--targets", "127.0.0.0/8"], stdout=w, stderr=err, cwd=os.path.dirname(exe))
os.close(w)
atexit.register(lambda: p.poll() is None and p.kill())

# The run goes on though standard output takes nothing.
end = time.monotonic() + 120
while len(re.findall(r"- 127\.\d+\.\d+\.\d+", log_text())) < 3:
    if p.poll() is not None:
        fail(f"the program ended with status {p.returncode}")
    if time.monotonic() > end:
        fail("fewer than three pings logged in 120 s with standard output full")
    time.sleep(0.2)
print(f"{len(re.findall(r'- 127[.]', log_text()))} pings logged while standard output was full")

# The reader is back: what waited arrives.
os.set_blocking(r, False)
data = b""
end = time.monotonic() + 30
while not re.search(rb" - 127\.\d+\.\d+\.\d+ ", data):
    try:
        data += os.read(r, 65536)
    except BlockingIOError:
        pass
    if time.monotonic() > end:
        fail(f"no ping line arrived once the pipe was read: {data.replace(b'#', b'')!r}")
    time.sleep(0.1)
lines = data.replace(b"#", b"").replace(b"\r", b"").decode(errors="replace").splitlines()
print("\n".join(lines))
if "Are you connected to the internet?  Yes" not in lines:
    fail("the check's line did not arrive")
PY
echo "PASS"
