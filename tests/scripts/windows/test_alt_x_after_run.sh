#!/bin/bash
# Alt+X right after a run has ended ends the Windows program, ten times in
# a row: the window that comes back from the tray keeps the activation
# (under wine an icon docked anew in the X tray would take it, and the keys
# with it) and gives the keyboard focus to a control at once. Each round
# starts the program with --start against loopback targets and a loopback
# web server; five answers end the run.
# Under wine on a virtual desktop with jwm, in a network namespace with
# nothing but loopback.
#
#   test_alt_x_after_run.sh PROGRAM_EXE [ROUNDS] [SCREENSHOT_DIR]
#
# A failed round leaves a picture of the screen in SCREENSHOT_DIR (default:
# screenshots beside the program).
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

wine_desktop
desktop_start_web
port=$desktop_web_port

for round in $(seq "$rounds"); do
    # The last round's icon gone first: this round's icon tells its run began.
    desktop_wait_for '! wine_tray_icon_shown' 40 || desktop_fail "round $round: the last round's tray icon stayed"
    "$WINE_LOADER" "$exe" --start --web-host "127.0.0.1:$port" --targets 127.0.0.0/8 \
        >>"$desktop_work/program.log" 2>&1 &
    program_pid=$!
    desktop_wait_for wine_tray_icon_shown 60 || desktop_fail "round $round: --start put no icon in the tray"
    desktop_wait_for '! xdotool search --onlyvisible --name "^Orvenna" >/dev/null 2>&1' 10 ||
        desktop_fail "round $round: --start left the window out"
    win=$(desktop_wait_window "^Orvenna's Ruduzo" 90) || desktop_fail "round $round: the run did not end"
    # As fast as a person: a moment to see the window, no more. Typed as a
    # user types (XTEST input to the active window).
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    sleep 0.3
    xdotool key alt+x
    desktop_wait_for "! kill -0 $program_pid 2>/dev/null" 10 ||
        { import -window root "$shots/windows-alt-x-round-$round.png" 2>/dev/null || true
          desktop_fail "round $round: Alt+X right after the run did not end the program"; }
    echo "round $round: ended by Alt+X"
done
echo "PASS: Alt+X ended the program right after the run in $rounds rounds of $rounds"
