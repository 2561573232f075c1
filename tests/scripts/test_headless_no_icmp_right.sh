#!/bin/bash
# The program without windows started by a user who may not send ICMP at
# all (in a network namespace of its own whose ping group range admits
# nobody, without the raw-socket capability): it says so on standard error
# on one line, naming both fixes, and ends with status 2, which the user
# unit does not restart.
#
#   test_headless_no_icmp_right.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
program=$(realpath "${1:?usage: $0 KOLTPINGER [BUILD_DIR]}")

if [[ -z ${KOLT_NOICMP_NET:-} ]]; then
    if [[ $(id -u) -ne 0 ]]; then
        echo "SKIP: needs root to make a network namespace and to run the program as another user"
        exit 77
    fi
    for tool in ip setpriv unshare sysctl; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
    unshare --net true 2>/dev/null || { echo "SKIP: cannot make a network namespace"; exit 77; }
    KOLT_NOICMP_NET=1 exec unshare --net bash "$0" "$@"
fi

source "$(dirname "$0")/lib/desktop.sh"
trap desktop_cleanup EXIT
ip link set lo up
# Nobody may open a ping socket here.
sysctl -q -w net.ipv4.ping_group_range="1 0"
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY

desktop_private_folders
user=nobody
# The build may sit in a folder closed to others: run copies the user can
# reach, the program without windows beside the program, as installed.
desktop_program_for_user "$user" "$(dirname "$program")/koltpinger-headless" >/dev/null || exit $?
program=$(desktop_program_for_user "$user" "$program") || exit $?
chmod 755 "$desktop_work"
chown -R "$user" "$HOME"

status=0
setpriv --reuid="$user" --regid=nogroup --clear-groups --inh-caps=-all \
    env HOME="$HOME" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_STATE_HOME="$XDG_STATE_HOME" \
    XDG_DATA_HOME="$XDG_DATA_HOME" XDG_CACHE_HOME="$XDG_CACHE_HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    "$program" --headless --web-host 127.0.0.1:9 --targets 127.0.0.0/8 \
    >"$desktop_work/out.txt" 2>"$desktop_work/err.txt" || status=$?
cat "$desktop_work/err.txt"
[[ $status -eq 2 ]] || desktop_fail "ended with status $status, not 2"
[[ $(wc -l <"$desktop_work/err.txt") -eq 1 ]] || desktop_fail "the reason is not one line on standard error"
grep -q 'ping_group_range' "$desktop_work/err.txt" || desktop_fail "the ping group fix is not named"
grep -q 'setcap cap_net_raw+p' "$desktop_work/err.txt" || desktop_fail "the capability fix is not named"
! grep -q 'connected to the internet' "$desktop_work/out.txt" || desktop_fail "the connection was checked all the same"
echo "PASS"
