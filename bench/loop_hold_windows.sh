#!/bin/bash
# How long the Windows program's event loop is held during a run, under
# wine on a private virtual desktop: the real program runs for about a
# minute against targets that never answer (every echo waits out its
# 500 ms), with KOLT_TEST_LOOP_LATENESS set so that a timer due every 20 ms
# writes how late it fired. Lateness is what the handlers before it held
# the loop for, plus whatever time the system gave other processes; the
# processor time the window's thread used between two ticks tells the two
# apart on a busy machine, and the idle window gives the machine's own
# noise. Prints figures; nothing is judged.
#
#   bench/loop_hold_windows.sh [WINDOWS_BUILD_DIR]   (run by hand after a build)
#
# KOLT_BENCH_SECONDS=N runs N seconds instead of 60. Runs in a network
# namespace of its own with nothing but loopback and a link that swallows
# the echoes; the web check goes to a loopback server.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/scripts/lib/desktop.sh"
desktop_isolate_network "$0" "$@"
source "$here/../tests/scripts/windows/wine.sh"
trap desktop_cleanup EXIT

build_dir=$(realpath "${1:-$here/../build-windows}")
program=$build_dir/koltpinger.exe
seconds=${KOLT_BENCH_SECONDS:-60}
[[ -f $program ]] || { echo "error: $program not built (scripts/build-windows.sh)" >&2; exit 1; }
have_wine || { echo "error: wine is not installed" >&2; exit 1; }
desktop_require Xvfb jwm xdotool python3 ip

# Silent targets: 198.51.100.128/25 lies behind a neighbour that is always
# "there" but never answers.
ip link add silent0 type veth peer name silent1
ip addr add 198.51.100.1/24 dev silent0
ip link set silent0 up
ip link set silent1 up
ip neigh add 198.51.100.2 lladdr 02:00:00:00:00:02 dev silent0 nud permanent
ip route add 198.51.100.128/25 via 198.51.100.2

wine_desktop
desktop_start_web
port=$desktop_web_port

lateness=$desktop_work/lateness.txt
KOLT_TEST_LOOP_LATENESS="Z:${lateness//\//\\}" "$WINE_LOADER" "$program" --web-host "127.0.0.1:$port" \
    --targets 198.51.100.128/25 >"$desktop_work/program.log" 2>&1 &
program_pid=$!
desktop_pids+=("$program_pid")
win=$(desktop_wait_window "^Orvenna's Ruduzo" 60) || { echo "error: the window did not show" >&2; exit 1; }
sleep 2
# The same measure with the window idle, for the machine's own noise.
idle_from=$(awk 'END{print $1}' "$lateness")
echo "idle for $((seconds / 4)) s ..."
sleep $((seconds / 4))
started=$(awk 'END{print $1}' "$lateness")
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key --window "$win" alt+s
desktop_wait_for '! xdotool search --onlyvisible --name "^Orvenna" >/dev/null 2>&1' 20 ||
    { echo "error: the run did not go to the tray" >&2; exit 1; }
echo "running against silent targets for ${seconds} s ..."
sleep "$seconds"
kill "$program_pid" 2>/dev/null || true
sleep 0.5

figures() {
    python3 - "$lateness" "$1" "$2" "$3" ${KOLT_BENCH_DETAIL:+detail} <<'PY'
import sys
path, label, start, end = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
rows = [tuple(map(int, l.split())) for l in open(path) if len(l.split()) == 3]
rows = [(t, h, c) for t, h, c in rows if start < t <= end]
held = sorted(h for t, h, c in rows)
busy = sorted(c for t, h, c in rows)
if not held:
    sys.exit("no samples")
def pct(p):
    return held[min(len(held) - 1, int(round(p / 100 * (len(held) - 1))))]
print(f"{label}: {len(held)} samples; lateness ms: max {held[-1]}  p99 {pct(99)}  p90 {pct(90)}  "
      f"median {pct(50)}; later than 50 ms: {sum(1 for h in held if h > 50)}")
print(f"{' ' * len(label)}  processor time of the window's thread between two ticks, ms: max {busy[-1]}  "
      f"p99 {busy[min(len(busy) - 1, int(round(0.99 * (len(busy) - 1))))]}")
if len(sys.argv) > 5:
    print("  worst (late ms, at ms, thread ms):", sorted(((h, t - start, c) for t, h, c in rows), reverse=True)[:10])
PY
}
echo "timer due every 20 ms, how late it fired:"
figures "idle window    " "$idle_from" "$started"
figures "run, in tray   " "$started" "$(awk 'END{print $1}' "$lateness")"
