#!/bin/bash
# The program's running costs beside a minimal Qt 6 window, measured in one
# go on a private virtual desktop and printed as figures; nothing is judged.
#
#   bench/perf_figures.sh [BUILD_DIR]      (run by hand after a build)
#
# - processor time of the real program over 60 s of a run, as % of a core;
# - resident memory after start-up beside the minimal window, and after
#   100,000 ping cycles through the real window beside after its start-up;
# - time from launch to the window shown beside the minimal window, median
#   of 5.
# KOLT_BENCH_CYCLES=N runs N cycles instead of 100,000 (a quick look).
#
# Runs in a network namespace of its own with nothing but loopback and a
# private link: of the targets 198.51.100.0/24 a quarter answers and the
# rest time out, so the run neither ends early nor reaches anything real.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/scripts/lib/desktop.sh"
desktop_isolate_network "$0" "$@"
trap desktop_cleanup EXIT

build_dir=$(realpath "${1:-$here/../build}")
program=$build_dir/koltpinger
minimal=$build_dir/bench/minimal_qt_window
cycles=$build_dir/bench/bench_cycles_gui
for binary in "$program" "$minimal" "$cycles"; do
    [[ -x $binary ]] || { echo "error: $binary not built (ninja -C $build_dir)" >&2; exit 1; }
done
desktop_require Xvfb jwm trayer xdotool xwininfo python3 ip

desktop_mixed_targets
desktop_private_folders
export QT_QPA_PLATFORM=xcb

desktop_start_x
desktop_start_wm
desktop_start_tray
port=$(desktop_start_web)
args=(--web-host "127.0.0.1:$port" --targets 198.51.100.0/24)
ticks_per_second=$(getconf CLK_TCK)

now_ns() { date +%s%N; }
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }  # utime + stime
shown() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
ratio() { python3 -c "import sys; print(f'{float(sys.argv[1]) / float(sys.argv[2]):.2f}')" "$1" "$2"; }
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# Starts a program and waits for its first visible window; sets launched_pid,
# launched_window and launched_ms. Polls as fast as xdotool answers (a few ms).
launch() {
    local start
    start=$(now_ns)
    "$@" >>"$desktop_work/programs.log" 2>&1 &
    launched_pid=$!
    launched_window=""
    while [[ -z $launched_window ]]; do
        launched_window=$(xdotool search --onlyvisible --pid "$launched_pid" 2>/dev/null | head -n1 || true)
        kill -0 "$launched_pid" 2>/dev/null || { echo "error: $1 ended at start-up" >&2; exit 1; }
    done
    launched_ms=$((($(now_ns) - start) / 1000000))
}
stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

echo "== Launch to window shown (median of 5, after one warm-up each)"
launch "$minimal" && stop "$launched_pid"
launch "$program" "${args[@]}" && stop "$launched_pid"
program_ms=()
minimal_ms=()
text_ms=()
for _ in 1 2 3 4 5; do
    launch "$minimal" && minimal_ms+=("$launched_ms") && stop "$launched_pid"
    launch "$minimal" --text && text_ms+=("$launched_ms") && stop "$launched_pid"
    launch "$program" "${args[@]}" && program_ms+=("$launched_ms") && stop "$launched_pid"
done
program_median=$(median "${program_ms[@]}")
minimal_median=$(median "${minimal_ms[@]}")
text_median=$(median "${text_ms[@]}")
echo "koltpinger:                  ${program_ms[*]} ms, median $program_median ms"
echo "minimal Qt window:           ${minimal_ms[*]} ms, median $minimal_median ms"
echo "minimal window with a label: ${text_ms[*]} ms, median $text_median ms"
echo "ratio: $(ratio "$program_median" "$minimal_median") (goal <= 1.3); beside the labelled window: $(ratio "$program_median" "$text_median")"

echo
echo "== Resident memory after start-up (window shown, 2 s later)"
launch "$minimal"
sleep 2
minimal_rss=$(rss_kib "$launched_pid")
stop "$launched_pid"
launch "$minimal" --text
sleep 2
text_rss=$(rss_kib "$launched_pid")
stop "$launched_pid"
launch "$program" "${args[@]}"
program_pid=$launched_pid
desktop_pids+=("$program_pid")
win=$launched_window
sleep 2
program_rss=$(rss_kib "$program_pid")
echo "koltpinger:        $program_rss KiB"
echo "minimal Qt window: $minimal_rss KiB; with a label: $text_rss KiB"
echo "ratio: $(ratio "$program_rss" "$minimal_rss") (goal <= 1.3); beside the labelled window: $(ratio "$program_rss" "$text_rss")"

echo
echo "== Processor time over 60 s of a run"
# Tick the log box, then Start; the window goes to the tray.
xdotool windowactivate --sync "$win"
sleep 0.3
xdotool key --window "$win" Tab Tab Tab space
xdotool key --window "$win" alt+s
desktop_wait_for "! shown $win" 15 || { echo "error: the run did not start" >&2; exit 1; }
sleep 2
log=$XDG_STATE_HOME/KoltPinger.log
pings_before=$(grep -c -- '- 198\.51\.100\.' "$log" || true)
ticks_before=$(cpu_ticks "$program_pid")
sleep 60
ticks_after=$(cpu_ticks "$program_pid")
pings_after=$(grep -c -- '- 198\.51\.100\.' "$log" || true)
if shown "$win"; then echo "note: the run ended during the measurement (the window came back)"; fi
used=$((ticks_after - ticks_before))
echo "pings during the 60 s: $((pings_after - pings_before))"
echo "processor time: $used ticks of 1/$ticks_per_second s"
python3 -c "import sys; print(f'share of one core: {100 * int(sys.argv[1]) / int(sys.argv[2]) / 60:.3f}% (goal <= 0.2%)')" \
    "$used" "$ticks_per_second"
echo "resident memory after the 60 s: $(rss_kib "$program_pid") KiB"
stop "$program_pid"

echo
echo "== Resident memory after 100,000 ping cycles through the real window"
"$cycles" "${KOLT_BENCH_CYCLES:-100000}" 2>/dev/null | tee "$desktop_work/cycles.txt"
cycles_end=$(awk '/^resident memory at the end:/ {print $(NF - 1)}' "$desktop_work/cycles.txt")
echo "end of the cycles beside the program after start-up: $(ratio "$cycles_end" "$program_rss") (goal <= 1.2)"
