#!/bin/bash
# Copies given the raw-socket capability (setcap), run by an ordinary user in
# a network namespace whose ping group range admits nobody, so that only a
# raw socket can ping. Each pings, holds no capability once running (CapInh,
# CapPrm, CapEff and CapAmb 0), keeps its descriptors from its user, and
# loads nothing of a platform plugin in that user's folder named by
# QT_QPA_PLATFORM_PLUGIN_PATH, QT_PLUGIN_PATH and -platformpluginpath, which
# it says once on standard error that it ignores. The control: a copy
# without the capability loads that plugin from each of the three. The
# program without windows the same way, given the capability as "+p" and
# as "+ep"; it refuses -platformpluginpath as it refuses any unknown argument.
#
#   test_icmp_capability_desktop.sh KOLTPINGER BUILD_DIR
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
program=$(realpath "${1:?usage: $0 KOLTPINGER BUILD_DIR}")
build_dir=$(realpath "${2:?usage: $0 KOLTPINGER BUILD_DIR}")
plugin=$build_dir/tests/libkolt_hostile_platform_plugin.so

source "$(dirname "$0")/lib/desktop.sh"
if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: needs root to give a copy a capability, make a network namespace and run it as another user"
    exit 77
fi
desktop_require ip setpriv setcap sysctl python3 Xvfb jwm xdotool import
desktop_isolate_network "$0" "$@"
trap desktop_cleanup EXIT
shots=$build_dir/screenshots
mkdir -p "$shots"
[[ -f $plugin ]] || desktop_fail "the test's platform plugin is not built: $plugin"
ip link set lo up
# Nobody may open a ping socket here.
sysctl -q -w net.ipv4.ping_group_range="1 0"
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS

desktop_private_folders
user=nobody
plain=$(desktop_program_for_user "$user" "$program") || exit $?
desktop_program_for_user "$user" "$(dirname "$program")/koltpinger-headless" >/dev/null || exit $?
# The capable copies lie in a folder of root's, as installed ones do.
capable=$desktop_work/capable
cp -a "$(dirname "$plain")" "$capable"
for copy in koltpinger koltpinger-headless; do
    if ! setcap cap_net_raw+p "$capable/$copy" 2>"$desktop_work/setcap.log"; then
        echo "SKIP: the file system of $desktop_work keeps no capabilities: $(cat "$desktop_work/setcap.log")"
        exit 77
    fi
done

# The user's own folder: the plugin at its top, where a platform plugin path
# is searched, and in platforms/, where a plugin path is.
hostile=$desktop_work/hostile
mkdir -p "$hostile/platforms"
cp "$plugin" "$hostile/"
cp "$plugin" "$hostile/platforms/"
chown -R "$user" "$hostile" "$HOME"
chmod 755 "$desktop_work"
desktop_start_web
port=$desktop_web_port

out=$desktop_work/out.txt
err=$desktop_work/err.txt
fail() {
    echo "--- standard output:" >&2; cat "$out" >&2 2>/dev/null || true
    echo "--- standard error:" >&2; cat "$err" >&2 2>/dev/null || true
    desktop_fail "$@"
}
# "${as_user[@]}" VARIABLE=... PROGRAM ARGUMENT... runs the program as the
# user, with the private folders and the display, as a command of its own,
# so that $! is the program's process.
user_command() {
    as_user=(setpriv --reuid="$user" --regid=nogroup --clear-groups --inh-caps=-all
        env HOME="$HOME" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_STATE_HOME="$XDG_STATE_HOME"
        XDG_DATA_HOME="$XDG_DATA_HOME" XDG_CACHE_HOME="$XDG_CACHE_HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR"
        ${DISPLAY:+DISPLAY="$DISPLAY"})
}
user_command
markers() { find "$hostile" -name 'loaded-by-*' | wc -l; }
# Echo requests sent in this namespace so far.
echoes_sent() {
    awk '/^Icmp:/ { if (!seen) { for (i = 1; i <= NF; i++) column[$i] = i; seen = 1 } else print $column["OutEchos"] }' \
        /proc/net/snmp
}
# The running copy $1 ($2 names it) holds no capability, its user cannot
# reach its descriptors (it is not dumpable), and one of them is a raw
# ICMP socket: the one opened before the capability went.
check_rights() {
    local pid=$1 what=$2 sets inode raw=0
    sets=$(grep '^Cap' "/proc/$pid/status")
    echo "$what: $(tr '\n\t' '  ' <<<"$sets")"
    ! grep -E '^Cap(Inh|Prm|Eff|Amb):' <<<"$sets" | grep -qv ':[[:space:]]*0*$' || fail "$what still holds capabilities"
    ! "${as_user[@]}" ls "/proc/$pid/fd" >/dev/null 2>&1 || fail "$what: its user can reach its descriptors"
    for inode in $(find "/proc/$pid/fd" -lname 'socket:*' -printf '%l\n' | tr -dc '0-9\n'); do
        awk -v inode="$inode" 'NR > 1 && $10 == inode { found = 1 } END { exit !found }' /proc/net/raw && raw=1
    done
    ((raw)) || fail "$what holds no raw socket"
}
# Standard error says once what was ignored, naming each of $@.
check_notice() {
    local name
    [[ $(grep -c 'started with more rights than its user' "$err") -eq 1 ]] || fail "the notice is not said once"
    for name in "$@"; do
        grep 'started with more rights' "$err" | grep -q -- "$name" || fail "the notice does not name $name"
    done
}

# The program without windows, given the capability both ways.
for form in +p +ep; do
    setcap "cap_net_raw$form" "$capable/koltpinger-headless"
    "${as_user[@]}" QT_PLUGIN_PATH="$hostile" QT_QPA_PLATFORM_PLUGIN_PATH="$hostile" "$capable/koltpinger-headless" \
        --web-host "127.0.0.1:$port" --targets 127.0.0.0/8 >"$out" 2>"$err" &
    pid=$!
    desktop_pids+=("$pid")
    desktop_wait_for '(( $(grep -c " - 127\." "$out" || true) >= 2 ))' 60 ||
        fail "koltpinger-headless (cap_net_raw$form) did not ping"
    check_rights "$pid" "koltpinger-headless (cap_net_raw$form)"
    kill -TERM "$pid"
    wait "$pid" || fail "koltpinger-headless (cap_net_raw$form) did not end well on SIGTERM"
    check_notice QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH
    [[ $(markers) -eq 0 ]] || fail "koltpinger-headless (cap_net_raw$form) loaded the user's plugin"
done
status=0
"${as_user[@]}" "$capable/koltpinger-headless" -platformpluginpath "$hostile" >"$out" 2>"$err" || status=$?
[[ $status -eq 2 ]] && grep -q 'unknown argument' "$err" ||
    fail "koltpinger-headless took -platformpluginpath (status $status)"
[[ $(markers) -eq 0 ]] || fail "koltpinger-headless loaded the user's plugin from -platformpluginpath"

desktop_start_x
desktop_start_wm
user_command
# Qt tries the platforms in turn: the user's "hostile" where a folder of
# theirs is searched, then the system's xcb.
platforms="hostile;xcb"

# The control: without the capability each of the three loads the plugin.
controls=("QT_QPA_PLATFORM_PLUGIN_PATH=$hostile" "QT_PLUGIN_PATH=$hostile" "-platformpluginpath")
for control in "${controls[@]}"; do
    if [[ $control == -* ]]; then
        "${as_user[@]}" QT_QPA_PLATFORM="$platforms" "$plain" "$control" "$hostile" >"$out" 2>"$err" &
    else
        "${as_user[@]}" QT_QPA_PLATFORM="$platforms" "$control" "$plain" >"$out" 2>"$err" &
    fi
    pid=$!
    desktop_pids+=("$pid")
    desktop_wait_for '(( $(markers) > 0 ))' 60 ||
        fail "the control did not load the plugin through ${control%%=*}: the test's plugin is not what Qt loads"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    find "$hostile" -name 'loaded-by-*' -delete
done

# The copy with windows, given all three at once.
before=$(echoes_sent)
"${as_user[@]}" QT_QPA_PLATFORM="$platforms" QT_QPA_PLATFORM_PLUGIN_PATH="$hostile" QT_PLUGIN_PATH="$hostile" \
    "$capable/koltpinger" -platformpluginpath "$hostile" --start --web-host "127.0.0.1:$port" \
    --targets 127.0.0.0/8 >"$out" 2>"$err" &
pid=$!
desktop_pids+=("$pid")
desktop_wait_for '(( $(echoes_sent) - before >= 2 ))' 60 || fail "koltpinger (cap_net_raw+p) did not ping"
check_rights "$pid" "koltpinger (cap_net_raw+p)"
check_notice QT_QPA_PLATFORM_PLUGIN_PATH QT_PLUGIN_PATH -platformpluginpath
[[ $(markers) -eq 0 ]] || fail "koltpinger (cap_net_raw+p) loaded the user's plugin"
# Its window, as a person sees it, with the run's lines.
desktop_wait_window "Orvenna's Ruduzo" 60 >/dev/null || fail "koltpinger (cap_net_raw+p) shows no window"
sleep 0.5
import -window root "$shots/icmp-capability.png"
echo "PASS: the capable copies ping without a capability left and load nothing of the user's plugin"
