#!/bin/bash
# What the program without windows costs beside the windowed one, measured
# in one go and printed as figures; nothing is judged.
#
#   bench/headless_figures.sh [BUILD_DIR]      (run by hand after a build)
#
# - start-up time: from launch to the first line on standard output
#   (--headless, no X server in reach) beside launch to the main window
#   shown (the windowed program on a private virtual desktop); median of 5;
# - resident memory 3 s after that point, median of 5.
#
# Runs in a network namespace of its own with nothing but loopback: the
# targets are 127.0.0.0/8 and the web check asks a loopback server.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/scripts/lib/desktop.sh"
desktop_isolate_network "$0" "$@"
trap desktop_cleanup EXIT

build_dir=$(realpath "${1:-$here/../build}")
program=$build_dir/koltpinger
for binary in "$program" "$build_dir/koltpinger-headless"; do
    [[ -x $binary ]] || { echo "error: $binary not built (ninja -C $build_dir)" >&2; exit 1; }
done
desktop_require Xvfb jwm trayer xdotool xwininfo python3

desktop_start_web
port=$desktop_web_port
args=(--web-host "127.0.0.1:$port" --targets 127.0.0.0/8)
now_ns() { date +%s%N; }
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

# Headless first, with no display at all.
headless_ms=() headless_kib=()
for _ in 1 2 3 4 5; do
    desktop_private_folders
    out=$desktop_work/headless.out
    start=$(now_ns)
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" --headless "${args[@]}" >"$out" 2>/dev/null &
    pid=$!
    while [[ ! -s $out ]]; do
        kill -0 "$pid" 2>/dev/null || { echo "error: koltpinger --headless ended at start-up" >&2; exit 1; }
        sleep 0.002
    done
    headless_ms+=($((($(now_ns) - start) / 1000000)))
    sleep 3
    headless_kib+=($(rss_kib "$pid"))
    stop "$pid"
    rm -rf "$HOME"
done

desktop_start_x
desktop_start_wm
desktop_start_tray
export QT_QPA_PLATFORM=xcb
window_ms=() window_kib=()
for _ in 1 2 3 4 5; do
    desktop_private_folders
    start=$(now_ns)
    "$program" "${args[@]}" >>"$desktop_work/window.log" 2>&1 &
    pid=$!
    win=""
    while [[ -z $win ]]; do
        win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)
        kill -0 "$pid" 2>/dev/null || { echo "error: koltpinger ended at start-up" >&2; exit 1; }
    done
    window_ms+=($((($(now_ns) - start) / 1000000)))
    sleep 3
    window_kib+=($(rss_kib "$pid"))
    stop "$pid"
    rm -rf "$HOME"
done

hm=$(median "${headless_ms[@]}") hk=$(median "${headless_kib[@]}")
wm=$(median "${window_ms[@]}") wk=$(median "${window_kib[@]}")
share() { python3 -c "import sys; print(f'{100 * float(sys.argv[1]) / float(sys.argv[2]):.0f}%')" "$1" "$2"; }
printf '%-34s %10s %12s\n' "" "start-up" "resident"
printf '%-34s %8s ms %9s KiB\n' "koltpinger --headless (first line)" "$hm" "$hk"
printf '%-34s %8s ms %9s KiB\n' "koltpinger (window shown)" "$wm" "$wk"
printf '%-34s %11s %12s\n' "headless / windowed" "$(share "$hm" "$wm")" "$(share "$hk" "$wk")"
