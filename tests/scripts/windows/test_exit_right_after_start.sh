#!/bin/bash
# Alt+X typed 20 ms after Alt+S ends the Windows program, ten times in a
# row: the keys typed while Start holds the event loop are handled before
# what the run's first check posted meanwhile (the web server on loopback
# answers at once), so the Exit is not lost behind the window's trip to the
# tray. Every round's Start is seen: "Log Events?" is ticked first, and the
# log begins with the run's "-Started" and ends with the exit line.
# How long Start holds the loop depends on the machine: on a busy one (a
# build beside the tests) tens of milliseconds, on an idle one so little
# that the check has answered and the window is gone before a key typed
# 20 ms later arrives. The busy machine is the case to see, so for the keys
# the program gets a small share of a processor (a cpu cgroup, as root).
# Under wine on a virtual desktop with jwm, in a network namespace with
# nothing but loopback.
#
#   test_exit_right_after_start.sh PROGRAM_EXE [ROUNDS] [SCREENSHOT_DIR]
#
# A failed round leaves pictures of the screen in SCREENSHOT_DIR (default:
# screenshots beside the program): when it failed, and after the tick.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/desktop.sh"
desktop_isolate_network "$0" "$@"
source "$here/wine.sh"

exe=$(realpath "${1:?usage: $0 PROGRAM_EXE [ROUNDS]}")
rounds=${2:-10}
shots=${3:-$(dirname "$exe")/screenshots}
mkdir -p "$shots"
desktop_require Xvfb jwm xdotool
have_wine || { echo "SKIP: wine is not installed"; exit 77; }

# A cpu cgroup that lets its processes run 1 ms in every 100 ms (cgroup v2,
# or v1's cpu controller); sets share.
share=""
make_share() {
    local name=kolt-exits-${KOLT_NS_TAG:+$KOLT_NS_TAG-}$$
    if [[ -w /sys/fs/cgroup/cgroup.subtree_control ]] && grep -qw cpu /sys/fs/cgroup/cgroup.controllers 2>/dev/null; then
        echo +cpu >/sys/fs/cgroup/cgroup.subtree_control 2>/dev/null || true
        mkdir "/sys/fs/cgroup/$name" 2>/dev/null && echo "1000 100000" >"/sys/fs/cgroup/$name/cpu.max" 2>/dev/null &&
            share=/sys/fs/cgroup/$name && return 0
    fi
    if [[ -d /sys/fs/cgroup/cpu ]] && mkdir "/sys/fs/cgroup/cpu/$name" 2>/dev/null; then
        echo 100000 >"/sys/fs/cgroup/cpu/$name/cpu.cfs_period_us" &&
            echo 1000 >"/sys/fs/cgroup/cpu/$name/cpu.cfs_quota_us" && share=/sys/fs/cgroup/cpu/$name && return 0
        rmdir "/sys/fs/cgroup/cpu/$name" 2>/dev/null
    fi
    return 1
}
drop_share() {
    [[ -n $share && -d $share ]] || return 0
    # Whatever is left in it goes back to the root group first.
    local root=${share%/*} pid
    while read -r pid; do echo "$pid" >"$root/cgroup.procs" 2>/dev/null || true; done <"$share/cgroup.procs"
    rmdir "$share" 2>/dev/null || true
}

trap "drop_share; desktop_cleanup" EXIT
make_share || { echo "SKIP: no cpu cgroup to give the program a small share of a processor (needs root)"; exit 77; }
wine_desktop drop_share
desktop_start_web

# A failed round: a picture of the screen, the program ended, the test failed.
round_failed() {
    import -window root "$shots/windows-exit-after-start-round-$round.png" 2>/dev/null || true
    kill "$program_pid" 2>/dev/null || true
    desktop_fail "round $round: $*"
}

for round in $(seq "$rounds"); do
    "$WINE_LOADER" "$exe" --web-host "127.0.0.1:$desktop_web_port" --targets 127.0.0.0/8 \
        >>"$desktop_work/program.log" 2>&1 &
    program_pid=$!
    win=$(desktop_wait_window "^Orvenna's Ruduzo" 60) || desktop_fail "round $round: the window did not show"
    wine_keys_to "$win" Tab Tab Tab space
    # The tick is set-up, not what is tried: it is taken at full speed,
    # and only then does the program get its small share.
    sleep 0.5
    xdotool search --onlyvisible --name "^Orvenna's Ruduzo" >/dev/null 2>&1 ||
        round_failed "the window went away on Tab, Tab, Tab, Space (the tick pressed something else)"
    import -window root "$shots/windows-exit-after-start-round-$round-ticked.png" 2>/dev/null || true
    echo "$program_pid" >"$share/cgroup.procs"
    # One typist: Alt+S, and 20 ms later Alt+X (the interval under test).
    xdotool key --delay 0 alt+s sleep 0.02 key --delay 0 alt+x
    desktop_wait_for "! kill -0 $program_pid 2>/dev/null" 30 ||
        round_failed "Alt+X 20 ms after Alt+S did not end the program"
    log=$(find "$WINEPREFIX/drive_c" -name KoltPinger.log | head -n1)
    [[ -n $log ]] && grep -q -- '-Kolt Ruduzo-Started' "$log" ||
        round_failed "Alt+S started no run (no log with its first line)"
    tail -n1 "$log" | tr -d '\r' | grep -q -- '-Kolt Ruduzo-User ended the pinger process$' ||
        round_failed "the log does not end with the exit line"
    rm -f "$log" "$shots/windows-exit-after-start-round-$round-ticked.png"
    echo "round $round: Start, then ended by Alt+X"
done
echo "PASS: Alt+X 20 ms after Alt+S ended the program in $rounds rounds of $rounds"
