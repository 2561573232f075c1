#!/bin/bash
# A web host whose plain-HTTP answer redirects the check elsewhere, as a
# tamperer on the path can make it: the check follows a redirect only within
# the kind of address space its host is in, and a redirect it does not
# follow is the host's answer ("Yes"). In network and mount namespaces of
# the script's own (as root), where loopback carries a "router" at
# 10.77.0.1, a web host at 203.0.113.80 and another at 198.51.100.9, and
# /etc/hosts names the router router.kolt.test:
#   loopback to 10.77.0.1, by address      nothing reaches the router
#   203.0.113.80 to router.kolt.test       the router is asked nothing
#   203.0.113.80 to 198.51.100.9           followed: that host is asked
# (203.0.113.0/24 and 198.51.100.0/24 are both documentation space.)
#
#   test_web_redirect_headless.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
if [[ ${KOLT_NET_ISOLATED:-} != 1 ]]; then
    if [[ $(id -u) -ne 0 ]] || ! unshare --net --mount true 2>/dev/null; then
        echo "SKIP: needs root for network and mount namespaces of its own (unshare --net --mount)"
        exit 77
    fi
    KOLT_NET_ISOLATED=1 exec unshare --net --mount --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/lib/desktop.sh"
trap desktop_cleanup EXIT
program=$(realpath "${1:?usage: $0 KOLTPINGER [BUILD_DIR]}")
desktop_require python3
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS
unset http_proxy HTTP_PROXY all_proxy ALL_PROXY no_proxy NO_PROXY

ip link set lo up
for address in 10.77.0.1 203.0.113.80 198.51.100.9; do ip addr add "$address/32" dev lo; done
printf '127.0.0.1 localhost\n10.77.0.1 router.kolt.test\n' >"$desktop_work/hosts"
mount --bind "$desktop_work/hosts" /etc/hosts

# Every listener notes each connection it takes ("conn") and each request
# it reads ("req"), and answers a request with a redirect to its Location
# or, without one, 200.
served=$desktop_work/served.log
python3 - "$served" "$desktop_work/web.ready" >"$desktop_work/web.log" 2>&1 <<'PY' &
import socket, sys, threading
log = open(sys.argv[1], "a", buffering=1)
listeners = {
    ("127.0.0.1", 8080): "http://10.77.0.1:8080/cgi-bin/admin?action=factory_reset",
    ("203.0.113.80", 8080): "http://router.kolt.test:8080/cgi-bin/admin?action=factory_reset",
    ("203.0.113.80", 8081): "http://198.51.100.9:8080/next",
    ("10.77.0.1", 8080): None,
    ("198.51.100.9", 8080): None,
}
def serve(address, location):
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(address)
    s.listen(8)
    ready.release()
    name = "%s:%d" % address
    while True:
        c, _ = s.accept()
        log.write("conn %s\n" % name)
        data = b""
        while b"\r\n\r\n" not in data:
            more = c.recv(4096)
            if not more:
                break
            data += more
        if data:
            log.write("req %s %s\n" % (name, data.split(b"\r\n")[0].decode(errors="replace")))
            if location:
                c.sendall(b"HTTP/1.1 302 Found\r\nLocation: " + location.encode() + b"\r\nContent-Length: 0\r\n\r\n")
            else:
                c.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok")
        c.close()
ready = threading.Semaphore(0)
for address, location in listeners.items():
    threading.Thread(target=serve, args=(address, location), daemon=True).start()
for _ in listeners:
    ready.acquire()
open(sys.argv[2], "w").write("ready")
threading.Event().wait()
PY
desktop_pids+=($!)
desktop_wait_for '[[ -s $desktop_work/web.ready ]]' 20 || desktop_fail "the web hosts did not start: $(cat "$desktop_work/web.log")"

desktop_private_folders
out=$desktop_work/out.txt
err=$desktop_work/err.txt
fail() {
    echo "--- standard output:" >&2; cat "$out" >&2 2>/dev/null || true
    echo "--- standard error:" >&2; cat "$err" >&2 2>/dev/null || true
    echo "--- served:" >&2; cat "$served" >&2 2>/dev/null || true
    desktop_fail "$@"
}

# One run of the program against WEB_HOST until its first check has
# answered; then SIGTERM ends it.
check_once() {
    : >"$out"
    : >"$err"
    "$program" --headless --web-host "$1" --targets 127.0.0.0/8 >"$out" 2>"$err" &
    local pid=$!
    desktop_pids+=("$pid")
    desktop_wait_for 'grep -qE "^Are you connected to the internet\?  (Yes|No)$" "$out"' 30 ||
        fail "$1: the check did not answer"
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null || true
    grep -qx "Are you connected to the internet?  Yes" "$out" || fail "$1: the check did not count the redirect as an answer"
}

check_once 127.0.0.1:8080
grep -q "^req 127.0.0.1:8080 GET / " "$served" || fail "the web host was not asked"
! grep -q " 10.77.0.1:8080" "$served" || fail "a redirect from loopback reached the router"

: >"$served"
check_once 203.0.113.80:8080
grep -q "^req 203.0.113.80:8080 GET / " "$served" || fail "the web host at 203.0.113.80 was not asked"
! grep -q "^req 10.77.0.1:8080" "$served" || fail "a redirect by name asked the router: $(grep 10.77.0.1 "$served")"

: >"$served"
check_once 203.0.113.80:8081
grep -q "^req 198.51.100.9:8080 GET /next " "$served" || fail "a redirect within documentation space was not followed"
echo "PASS"
