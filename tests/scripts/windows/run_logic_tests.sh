#!/usr/bin/env bash
# Runs the logic tests' Windows build under wine. As root it first builds
# two network namespaces, so the probe meets real answers without anything
# leaving them: the tests run in "probe" (198.51.100.2/24, with only
# loopback and a link to "router" at .1; 198.51.100.3 is on the link but
# silent), and the router decides the fate of every 203.0.113.x by rule.
# Without root the tests that need them skip. Usage: run_logic_tests.sh EXE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine.sh"
exe=$(realpath "$1")
shift
have_wine || { echo "SKIP: wine is not installed"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kolt-wine-logic-XXXXXX")
probe_ns=kolt-wprobe-${KOLT_NS_TAG:+$KOLT_NS_TAG-}$$
router_ns=kolt-wrouter-${KOLT_NS_TAG:+$KOLT_NS_TAG-}$$
cleanup() {
    wine_stop
    for ns in "$probe_ns" "$router_ns"; do
        [[ -e /run/netns/$ns ]] && ip netns delete "$ns" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

build_topology() {
    local p="ip -n $probe_ns" r="ip -n $router_ns" rx="ip netns exec $router_ns"
    ip netns add "$probe_ns"
    ip netns add "$router_ns"
    $r link add r0 type veth peer name p0 netns "$probe_ns"
    $p link set lo up
    $p addr add 198.51.100.2/24 dev p0
    $p link set p0 up
    $p route add 203.0.113.0/24 via 198.51.100.1
    $p route add unreachable 203.0.113.128/26
    $p route add throw 203.0.113.192/26
    $r link set lo up
    $r addr add 198.51.100.1/24 dev r0
    $r link set r0 up
    $r link add far0 type veth peer name far1
    $r link set far0 arp off
    $r addr add 203.0.113.1/24 dev far0
    $r link set far0 up
    # ICMP errors are rate limited by default, and the tests send a burst.
    $rx sysctl -qw net.ipv4.ip_forward=1 net.ipv4.icmp_ratelimit=0
    $rx iptables -t mangle -A PREROUTING -d 203.0.113.20 -j TTL --ttl-set 1
    $rx iptables -A FORWARD -d 203.0.113.30 -j DROP
    local target answer
    while read -r target answer; do
        $rx iptables -A FORWARD -d "$target" -j REJECT --reject-with "$answer"
    done <<'RULES'
203.0.113.10 icmp-net-unreachable
203.0.113.11 icmp-host-unreachable
203.0.113.12 icmp-proto-unreachable
203.0.113.13 icmp-port-unreachable
RULES
}

wine_prefix "$work"
# A zone with summer time and a known locale, for the clock tests.
export TZ=America/New_York LANG=en_US.UTF-8
ns=""
if [[ $(id -u) -eq 0 ]] && command -v ip >/dev/null && command -v iptables >/dev/null; then
    build_topology >/dev/null
    ns=$probe_ns
    export KOLT_TEST_NETWORK=namespaces
else
    echo "note: not root (or no ip/iptables): the tests that need namespaces skip"
fi
wine_in "$ns" "$exe" "$@"
wine_stop

# Once more for the file places, with the root of C: read only as a
# standard user meets it, and the user's own folders still writable: a
# mount namespace of its own makes drive_c read only and keeps users/ as it
# was, and an event log in the root that can still be written (a file of
# its own mounted there). Everything wine does starts inside it.
if [[ $(id -u) -eq 0 ]] && command -v unshare >/dev/null; then
    echo "== again with the root of C: read only"
    KOLT_TEST_C_ROOT=read-only unshare -m --propagation private bash -c '
        set -e
        drive=$WINEPREFIX/drive_c
        : >"$drive/KoltPinger.log"
        : >"$3"
        mount --bind "$drive" "$drive"
        mount --bind "$drive/users" "$drive/users"
        mount -o remount,bind,ro "$drive"
        mount --bind "$3" "$drive/KoltPinger.log"
        source "$1"
        wine_in "" "$2" --gtest_filter="WindowsPaths.*"
        wine_stop' run-read-only "$here/wine.sh" "$exe" "$work/writable-log"
else
    echo "note: not root: the read-only root of C: is not tried"
fi

# Once more for the file places, with a settings file and a log of another
# user in the root of C: (a Unix user of its own, which wine shows as
# another owner), which everyone may write.
if [[ $(id -u) -eq 0 ]] && id nobody >/dev/null 2>&1; then
    echo "== again with another user's files in the root of C:"
    drive=$WINEPREFIX/drive_c
    printf '[Ruduzo]\r\nHumanName=OTHER\r\n' >"$drive/koltpinger.ini"
    printf "another user's log\r\n" >"$drive/KoltPinger.log"
    chown nobody "$drive/koltpinger.ini" "$drive/KoltPinger.log"
    chmod 666 "$drive/koltpinger.ini" "$drive/KoltPinger.log"
    KOLT_TEST_C_ROOT=another-users-files wine_in "" "$exe" --gtest_filter="WindowsPaths.*"
    wine_stop
    rm -f "$drive/koltpinger.ini" "$drive/KoltPinger.log"
else
    echo "note: not root: another user's files in the root of C: are not tried"
fi
