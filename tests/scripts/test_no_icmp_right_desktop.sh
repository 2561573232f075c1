#!/bin/bash
# Start as an ordinary user who may not send ICMP at all: in a network
# namespace whose ping group range admits nobody, run by a user without the
# raw-socket capability. Every Start must show the notice at once, and the
# window must stay out, idle yellow, with Start offered again.
#
#   test_no_icmp_right_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
program=$(realpath "${1:?usage: $0 KOLTPINGER [BUILD_DIR]}")
shots=${2:-$(dirname "$program")}/screenshots

if [[ -z ${KOLT_NOICMP_NS:-} ]]; then
    if [[ $(id -u) -ne 0 ]]; then
        echo "SKIP: needs root to make a network namespace and to run the program as another user"
        exit 77
    fi
    for tool in ip setpriv; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
    ns=kolt-noicmp-$$
    ip netns add "$ns" || { echo "SKIP: cannot make a network namespace"; exit 77; }
    trap 'ip netns delete "$ns" 2>/dev/null || true' EXIT
    ip netns exec "$ns" ip link set lo up
    # Nobody may open a ping socket here.
    ip netns exec "$ns" sysctl -q -w net.ipv4.ping_group_range="1 0"
    KOLT_NOICMP_NS=$ns ip netns exec "$ns" bash "$0" "$@" && status=0 || status=$?
    exit "$status"
fi

source "$(dirname "$0")/lib/desktop.sh"
trap desktop_cleanup EXIT
mkdir -p "$shots"
desktop_require Xvfb jwm xdotool xwininfo import
[[ $(sysctl -n net.ipv4.ping_group_range | tr -s '\t ' ' ') == "1 0" ]] || desktop_fail "the ping group range is not closed"

desktop_private_folders
user=nobody
chmod 755 "$desktop_work"
chown -R "$user" "$HOME"
# The build may lie where only its owner can go (a checkout in a private home).
program=$(desktop_program_for_user "$user" "$program") || exit $?

desktop_start_x
desktop_start_wm

setpriv --reuid="$user" --regid=nogroup --clear-groups --inh-caps=-all \
    env HOME="$HOME" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_STATE_HOME="$XDG_STATE_HOME" \
    XDG_DATA_HOME="$XDG_DATA_HOME" XDG_CACHE_HOME="$XDG_CACHE_HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    DISPLAY="$DISPLAY" "$program" --web-host 127.0.0.1:9 --targets 127.0.0.0/8 >"$desktop_work/program.log" 2>&1 &
desktop_pids+=($!)
# Every wait for a window or a box allows a minute (a loaded machine) and
# ends as soon as it shows.
win=$(desktop_wait_window "Orvenna's Ruduzo" 60) || desktop_fail "the main window did not show"

pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p'
}
# Below the controls, near the window's right edge.
bottom_right_pixel() {
    local x y w h
    read -r x y w h < <(xwininfo -id "$win" |
        awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')
    pixel $((x + w - 100)) $((y + h - 3))
}

for start in 1 2; do
    desktop_keys_to "$win" alt+s
    # The notice is a message box of its own, titled with the program's name.
    notice=$(desktop_wait_window '^Kolt Ruduzo$' 60) || desktop_fail "Start $start showed no notice"
    import -window root "$shots/no-icmp-right-notice-$start.png"
    # It belongs to the main window: window managers keep it above that
    # window and out of the task list.
    owner=$(xprop -id "$notice" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
    [[ -n $owner ]] && (( owner == win )) ||
        desktop_fail "the notice of Start $start is not transient for the main window ($(xprop -id "$notice" WM_TRANSIENT_FOR))"
    # OK is the box's default button, and the box has the focus.
    desktop_keys_to "$notice" Return
    desktop_wait_for "! xdotool search --onlyvisible --name '^Kolt Ruduzo\$' >/dev/null 2>&1" 60 ||
        desktop_fail "the notice of Start $start did not close"
    # The window stayed out (no trip to the tray), idle yellow.
    xdotool search --onlyvisible --name "Orvenna's Ruduzo" >/dev/null || desktop_fail "the window left after Start $start"
    p=$(bottom_right_pixel)
    [[ $p == FFFF00 ]] || desktop_fail "after Start $start the window is $p, not idle yellow"
done
# The check was never asked: the run ended before it.
import -window root "$shots/no-icmp-right-idle.png"
echo "PASS: without the right to ping every Start shows the notice and the window stays out, idle"
