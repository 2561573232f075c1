#!/bin/bash
# The program's running costs beside its peers, measured in one go on a
# private virtual desktop and printed side by side, each as a ratio to its
# peer; nothing is judged (the goals are printed beside the figures).
#
#   bench/perf_figures.sh [BUILD_DIR] [WINDOWS_BUILD_DIR]     (by hand, after a build)
#
# - idle before Start: wakeups of the main thread in 20 s, beside a Qt
#   window with a label and a button (bench/minimal_qt_window);
# - launch to a mapped window and resident memory 2 s later, beside that
#   window: median of 7, the two launched in turn; on X11, then the same on
#   Wayland under a headless sway (run as an ordinary user, no platform
#   forced; skipped where sway or Qt's Wayland platform is missing), where
#   the window counts as mapped when sway maps it, at its first frame;
# - during a run: wakeups of the main thread and processor time per ping,
#   beside ping(8) (and fping, where installed) sending to a silent address
#   at about the program's pace, and beside the label-and-button window
#   doing nothing but wake on a timer as often as a run does (the least a
#   Qt program with two wakeups per ping can cost), and the same run without
#   windows (--headless);
# - the message box shown over 100,000 cycles (bench/bench_cycles_gui);
# - Windows under wine: launch and memory of koltpinger.exe beside a Win32
#   window with one button (bench/minimal_win32_window.cpp), plain and with
#   themed controls, median of 7, in turn; skipped without wine or a Windows
#   build.
# KOLT_BENCH_CYCLES=N runs N cycles instead of 100,000,
# KOLT_BENCH_RUN_SECONDS=S measures the run for S seconds instead of 120 and
# KOLT_BENCH_ONLY=windows measures the Windows figures alone (no Linux build
# needed; the same as KOLT_BENCH_PARTS=wine); KOLT_BENCH_DETAIL=1 prints the
# Windows samples too.
# KOLT_BENCH_PARTS picks the parts to measure, any of "launch idle run
# cycles wine" (all of them by default), e.g. KOLT_BENCH_PARTS=launch for
# launch and memory alone.
#
# Runs in a network namespace of its own with nothing but loopback and a
# private link: every target lies behind that link, where nobody answers,
# so nothing leaves the machine and a run never ends by itself.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/scripts/lib/desktop.sh"
source "$here/../tests/scripts/lib/sway.sh"
desktop_isolate_network "$0" "$@"
# The wine server first: it is found through its prefix, which the desktop's
# clean-up deletes.
trap 'wine_stop 2>/dev/null || true; desktop_cleanup' EXIT

build_dir=$(realpath "${1:-$here/../build}")
windows_dir=$(realpath -m "${2:-$here/../build-windows}")
program=$build_dir/koltpinger
peer=$build_dir/bench/minimal_qt_window
cycles=$build_dir/bench/bench_cycles_gui
only=${KOLT_BENCH_ONLY:-}
[[ $only == windows ]] || [[ ${KOLT_BENCH_ONLY:-} == windows ]] && KOLT_BENCH_PARTS=wine
parts=" ${KOLT_BENCH_PARTS:-launch idle run cycles wine} "
wanted() { [[ $parts == *" $1 "* ]]; }
[[ $parts == " wine " ]] || for binary in "$program" "$peer" "$cycles"; do
    [[ -x $binary ]] || { echo "error: $binary not built (ninja -C $build_dir)" >&2; exit 1; }
done
desktop_require Xvfb jwm trayer xdotool python3 ip ping
run_seconds=${KOLT_BENCH_RUN_SECONDS:-120}
samples=7

# The silent targets: 203.0.113.0/24 is routed to a neighbour on a private
# link that is never there; its address is fixed, so no ARP is asked either.
ip link add h21-silent type veth peer name h21-silent-p
ip link set h21-silent up
ip link set h21-silent-p up
ip addr add 198.51.100.254/24 dev h21-silent
ip neigh add 198.51.100.1 lladdr 02:00:00:00:21:01 dev h21-silent nud permanent
ip route add 203.0.113.0/24 via 198.51.100.1
silent=203.0.113.9

desktop_private_folders
export QT_QPA_PLATFORM=xcb
desktop_start_x
desktop_start_wm
desktop_start_tray
# Not in $(...): the server's pid must reach desktop_pids of this shell,
# or it outlives the script.
desktop_start_web
port=$(cat "$desktop_work/web.port")
args=(--web-host "127.0.0.1:$port" --targets 203.0.113.0/24)

now_ns() { date +%s%N; }
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
# Wakeups of a process's main thread so far: each time it slept and woke.
wakeups() { awk '/^voluntary_ctxt_switches:/ {print $2}' "/proc/$1/task/$1/status"; }
# Processor time of all a process's threads so far, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }
shown() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
calc() { python3 -c "import sys; print(f'{eval(sys.argv[1]):.${2:-2}f}')" "$1"; }
ratio() { if [[ $2 == 0 ]]; then echo "-"; else calc "$1 / $2"; fi; }
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
row() { printf '%-46s %14s %14s %8s   %s\n' "$@"; }

# Starts a program and waits for its first visible window (found by `how`:
# --pid or a --class); sets launched_pid, launched_window and launched_ms.
launch() {
    local how=$1 start
    shift
    start=$(now_ns)
    "$@" >>"$desktop_work/programs.log" 2>&1 &
    launched_pid=$!
    launched_window=""
    while [[ -z $launched_window ]]; do
        if [[ $how == --pid ]]; then
            launched_window=$(xdotool search --onlyvisible --pid "$launched_pid" 2>/dev/null | head -n1 || true)
        else
            launched_window=$(xdotool search --onlyvisible --class "$how" 2>/dev/null | head -n1 || true)
        fi
        kill -0 "$launched_pid" 2>/dev/null || { echo "error: $* ended at start-up" >&2; exit 1; }
    done
    launched_ms=$((($(now_ns) - start) / 1000000))
}
stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
# One sample of a window: launched as `launch` takes it, its launch time and
# its resident memory 2 s later are added to the arrays NAME_ms and NAME_rss,
# then it is stopped.
sample() {
    local -n sample_ms=$1_ms sample_rss=$1_rss
    shift
    launch "$@"
    sample_ms+=("$launched_ms")
    sleep 2
    sample_rss+=("$(rss_kib "$launched_pid")")
    stop "$launched_pid"
}

echo "figure                                         koltpinger           peer    ratio   goal"

# --- Launch and memory, median of 7, in turn with the peer window.
if wanted launch; then
    launch --pid "$peer" --label-and-button && stop "$launched_pid"  # warm the caches for both
    launch --pid "$program" "${args[@]}" && stop "$launched_pid"
    program_ms=() peer_ms=() program_rss=() peer_rss=()
    for _ in $(seq $samples); do
        sample peer --pid "$peer" --label-and-button
        sample program --pid "$program" "${args[@]}"
    done
    m_program_ms=$(median "${program_ms[@]}") m_peer_ms=$(median "${peer_ms[@]}")
    m_program_rss=$(median "${program_rss[@]}") m_peer_rss=$(median "${peer_rss[@]}")
    row "launch to a mapped window (ms)" "$m_program_ms" "$m_peer_ms" "$(ratio "$m_program_ms" "$m_peer_ms")" "<= 1.3"
    row "resident memory 2 s after (KiB)" "$m_program_rss" "$m_peer_rss" "$(ratio "$m_program_rss" "$m_peer_rss")" "<= 1.1"
fi

# --- The same on Wayland: a headless sway of its own, in a subshell with
# folders of its own, so the X11 parts below find theirs as they were.
wayland_ready() {
    command -v sway >/dev/null && command -v swaymsg >/dev/null && command -v jq >/dev/null &&
        command -v setpriv >/dev/null && [[ $(id -u) -eq 0 ]] &&
        compgen -G '/usr/lib/*/qt6/plugins/wayland-shell-integration/libxdg-shell.so' >/dev/null
}
if wanted launch && ! wayland_ready; then
    echo "(Wayland: skipped, no sway, jq or Qt's Wayland platform, or not root)"
elif wanted launch; then
    (
        trap sway_stop EXIT
        unset QT_QPA_PLATFORM DISPLAY
        export HOME=$desktop_work/wayland
        export XDG_CONFIG_HOME=$HOME/config XDG_STATE_HOME=$HOME/state XDG_DATA_HOME=$HOME/data
        export XDG_CACHE_HOME=$HOME/cache XDG_RUNTIME_DIR=$HOME/runtime
        mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
        wayland_program=$(desktop_program_for_user "$sway_user" "$program")
        wayland_peer=$(desktop_program_for_user "$sway_user" "$peer")
        sway_start no-bar
        # sway tells of every window it maps: the process id of each, as it
        # comes ("ready" first: a subscription to ticks starts with one).
        exec {mapped}< <(sway_as_user swaymsg -r -t subscribe -m '["window", "tick"]' 2>/dev/null |
            jq --unbuffered -r 'if .first == true then "ready" elif .change == "new" then .container.pid else empty end')
        read -r -t 30 ready <&"$mapped" && [[ $ready == ready ]] || { echo "error: sway tells nothing" >&2; exit 1; }
        # Starts a program as the session's user and waits for sway to map
        # its window; sets launched_pid and launched_ms.
        launch() {
            local start pid
            start=$(now_ns)
            sway_spawn "$desktop_work/wayland-programs.log" "$@"
            launched_pid=$sway_spawned
            while :; do
                if ! read -r -t 60 pid <&"$mapped"; then
                    echo "error: $* showed no window on Wayland" >&2
                    cat "$desktop_work/wayland-programs.log" >&2
                    exit 1
                fi
                [[ $pid == "$launched_pid" ]] && break
            done
            launched_ms=$((($(now_ns) - start) / 1000000))
        }
        launch "$wayland_peer" --label-and-button && stop "$launched_pid"
        launch "$wayland_program" "${args[@]}" && stop "$launched_pid"
        program_ms=() peer_ms=() program_rss=() peer_rss=()
        for _ in $(seq $samples); do
            sample peer "$wayland_peer" --label-and-button
            sample program "$wayland_program" "${args[@]}"
        done
        m_program_ms=$(median "${program_ms[@]}") m_peer_ms=$(median "${peer_ms[@]}")
        m_program_rss=$(median "${program_rss[@]}") m_peer_rss=$(median "${peer_rss[@]}")
        row "Wayland: launch to a mapped window (ms)" "$m_program_ms" "$m_peer_ms" \
            "$(ratio "$m_program_ms" "$m_peer_ms")" "<= 1.3"
        row "Wayland: resident memory 2 s after (KiB)" "$m_program_rss" "$m_peer_rss" \
            "$(ratio "$m_program_rss" "$m_peer_rss")" "<= 1.1"
    )
fi

# --- Idle before Start: the two windows side by side for 20 s.
# (The run below goes on with the same program.)
if wanted idle || wanted run; then
    launch --pid "$peer" --label-and-button
    peer_pid=$launched_pid
    desktop_pids+=("$peer_pid")
    launch --pid "$program" "${args[@]}"
    program_pid=$launched_pid
    desktop_pids+=("$program_pid")
    win=$launched_window
    if wanted idle; then
        sleep 2
        program_before=$(wakeups "$program_pid") peer_before=$(wakeups "$peer_pid")
        sleep 20
        program_idle=$(($(wakeups "$program_pid") - program_before))
        peer_idle=$(($(wakeups "$peer_pid") - peer_before))
        row "main-thread wakeups idle before Start, 20 s" "$program_idle" "$peer_idle" "-" "0"
    fi
    stop "$peer_pid"
    wanted run || stop "$program_pid"
fi

# --- A run: tick the log box, then Start; the window goes to the tray.
if wanted run; then
    xdotool windowactivate --sync "$win"
    sleep 0.3
    xdotool key --window "$win" Tab Tab Tab space
    xdotool key --window "$win" alt+s
    desktop_wait_for "! shown $win" 15 || { echo "error: the run did not start" >&2; exit 1; }
    sleep 2
    log=$XDG_STATE_HOME/KoltPinger.log
    count_pings() { grep -c -- '- 203\.0\.113\.' "$log" || true; }
    pings_before=$(count_pings)
    wake_before=$(wakeups "$program_pid")
    cpu_before=$(cpu_ns "$program_pid")
    # ping(8) alongside, at the program's average pace (a 1-7 s wait and the
    # 500 ms time-out).
    ping -n -i 4.5 -W 1 "$silent" >"$desktop_work/ping.txt" 2>&1 &
    ping_pid=$!
    desktop_pids+=("$ping_pid")
    fping_pid=""
    if command -v fping >/dev/null; then
        fping -l -p 4500 -t 500 "$silent" >"$desktop_work/fping.txt" 2>&1 &
        fping_pid=$!
        desktop_pids+=("$fping_pid")
    fi
    # The floor for a Qt program: a window that only wakes twice per ping.
    "$peer" --label-and-button --wake-twice-per-ping >>"$desktop_work/programs.log" 2>&1 &
    floor_pid=$!
    desktop_pids+=("$floor_pid")
    # The same run without windows, in folders of its own (or it would hand
    # over to the windowed copy): what is left of a ping's cost once the
    # widgets, the tray and the X connection are gone.
    headless_out=$desktop_work/headless.txt
    mkdir -p "$desktop_work/headless/runtime" && chmod 700 "$desktop_work/headless/runtime"
    env HOME="$desktop_work/headless" XDG_CONFIG_HOME="$desktop_work/headless/config" \
        XDG_STATE_HOME="$desktop_work/headless/state" XDG_RUNTIME_DIR="$desktop_work/headless/runtime" \
        "$program" --headless "${args[@]}" >"$headless_out" 2>>"$desktop_work/programs.log" &
    headless_pid=$!
    desktop_pids+=("$headless_pid")
    count_headless_pings() { grep -c -- '- 203\.0\.113\.' "$headless_out" || true; }
    sleep 0.2
    headless_pings_before=$(count_headless_pings)
    headless_wake_before=$(wakeups "$headless_pid") headless_cpu_before=$(cpu_ns "$headless_pid")
    ping_wake_before=$(wakeups "$ping_pid") ping_cpu_before=$(cpu_ns "$ping_pid")
    floor_wake_before=$(wakeups "$floor_pid") floor_cpu_before=$(cpu_ns "$floor_pid")
    [[ -z $fping_pid ]] || { fping_wake_before=$(wakeups "$fping_pid"); fping_cpu_before=$(cpu_ns "$fping_pid"); }
    sleep "$run_seconds"
    pings=$(($(count_pings) - pings_before))
    run_wakeups=$(($(wakeups "$program_pid") - wake_before))
    run_cpu=$(($(cpu_ns "$program_pid") - cpu_before))
    ping_wakeups=$(($(wakeups "$ping_pid") - ping_wake_before))
    ping_cpu=$(($(cpu_ns "$ping_pid") - ping_cpu_before))
    floor_wakeups=$(($(wakeups "$floor_pid") - floor_wake_before))
    floor_cpu=$(($(cpu_ns "$floor_pid") - floor_cpu_before))
    headless_pings=$(($(count_headless_pings) - headless_pings_before))
    headless_wakeups=$(($(wakeups "$headless_pid") - headless_wake_before))
    headless_cpu=$(($(cpu_ns "$headless_pid") - headless_cpu_before))
    ping_sent=$(python3 -c "print(int($run_seconds / 4.5) + 1)")
    if [[ -n $fping_pid ]]; then
        fping_wakeups=$(($(wakeups "$fping_pid") - fping_wake_before))
        fping_cpu=$(($(cpu_ns "$fping_pid") - fping_cpu_before))
    fi
    if shown "$win"; then echo "note: the run ended during the measurement (the window came back)"; fi
    stop "$ping_pid"
    stop "$floor_pid"
    stop "$headless_pid"
    [[ -z $fping_pid ]] || stop "$fping_pid"
    ((pings > 0)) || { echo "error: no ping in $run_seconds s of the run" >&2; exit 1; }
    per_ping() { calc "$1 / $2" "${3:-2}"; }
    w_program=$(per_ping "$run_wakeups" "$pings") w_ping=$(per_ping "$ping_wakeups" "$ping_sent")
    c_program=$(per_ping "$run_cpu / 1e6" "$pings" 3) c_ping=$(per_ping "$ping_cpu / 1e6" "$ping_sent" 3)
    echo "(a run of $run_seconds s: $pings pings by the program, about $ping_sent by ping(8))"
    row "main-thread wakeups per ping (ping 8)" "$w_program" "$w_ping" "$(ratio "$w_program" "$w_ping")" "<= 2.5 per ping"
    row "processor time per ping, ms (ping 8)" "$c_program" "$c_ping" "$(ratio "$c_program" "$c_ping")" "<= 2.0"
    w_floor=$(per_ping "$floor_wakeups" "$ping_sent") c_floor=$(per_ping "$floor_cpu / 1e6" "$ping_sent" 3)
    row "  a Qt window woken twice per ping: wakeups" "$w_floor" "$w_ping" "$(ratio "$w_floor" "$w_ping")" "(the floor)"
    row "  a Qt window woken twice per ping: time, ms" "$c_floor" "$c_ping" "$(ratio "$c_floor" "$c_ping")" "(the floor)"
    if ((headless_pings > 0)); then
        w_headless=$(per_ping "$headless_wakeups" "$headless_pings")
        c_headless=$(per_ping "$headless_cpu / 1e6" "$headless_pings" 3)
        row "  the run without windows (--headless): wakeups" "$w_headless" "$w_ping" "$(ratio "$w_headless" "$w_ping")" ""
        row "  the run without windows (--headless): time, ms" "$c_headless" "$c_ping" "$(ratio "$c_headless" "$c_ping")" ""
    fi
    if [[ -n $fping_pid ]]; then
        w_fping=$(per_ping "$fping_wakeups" "$ping_sent") c_fping=$(per_ping "$fping_cpu / 1e6" "$ping_sent" 3)
        row "main-thread wakeups per ping (fping)" "$w_program" "$w_fping" "$(ratio "$w_program" "$w_fping")" ""
        row "processor time per ping, ms (fping)" "$c_program" "$c_fping" "$(ratio "$c_program" "$c_fping")" ""
    fi
    stop "$program_pid"
fi

# --- The message box shown, through the real window.
if wanted cycles; then
    "$cycles" --shown "${KOLT_BENCH_CYCLES:-100000}" >"$desktop_work/cycles.txt" 2>/dev/null
    late_early=$(awk '/^last\/first:/ {print $2}' "$desktop_work/cycles.txt")
    memory_growth=$(awk '/^end\/start-up:/ {print $2}' "$desktop_work/cycles.txt")
    row "message box shown, late/early cost per cycle" "$late_early" "1" "$late_early" "<= 1.5"
    row "message box shown, memory end/start" "$memory_growth" "1" "$memory_growth" "<= 1.2"
fi

# --- Windows under wine, beside the one-button Win32 window.
wanted wine || exit 0
source "$here/perf_figures_windows.sh"
