#!/bin/bash
# The real program saving its settings where someone has planted FIFOs at
# the temporary names: at the one older versions wrote through
# (koltpinger.ini.tmp), which froze them at Start, and at names of the
# pattern saves use now. Start with a new name saves it, every other line
# kept; the window goes to the tray and its popup answers; Exit ends the
# program; the FIFOs are untouched and no temporary file is left. Runs in a
# loopback-only network namespace.
#
#   test_settings_save_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
source "$(dirname "$0")/lib/desktop.sh"
desktop_begin_test "$@"
desktop_require Xvfb jwm trayer xdotool python3 import

desktop_private_folders
ini=$XDG_CONFIG_HOME/koltpinger.ini
mkdir -p "$XDG_CONFIG_HOME"
printf '; mine\n[Ruduzo]\nHumanName=Bob\nTheme=dark\n[Other]\nHumanName=Zed\n' >"$ini"
fifos=("$ini.tmp")
for suffix in AAAAAA zzzzzz 000000 Ab3dE9 q1w2e3 XyZ789; do fifos+=("$ini.tmp-$suffix"); done
for fifo in "${fifos[@]}"; do mkfifo -m 666 "$fifo"; done

desktop_start_x
desktop_start_wm
desktop_start_tray
desktop_start_web
port=$desktop_web_port

"$program" --web-host "127.0.0.1:$port" --targets 127.0.0.0/8 >"$desktop_work/program.log" 2>&1 &
program_pid=$!
desktop_pids+=("$program_pid")
win=$(desktop_wait_window "Orvenna's Ruduzo" 60) || desktop_fail "the main window did not show"
grep -qx 'HumanName=Bob' "$ini" || desktop_fail "the stored name was not kept at start-up"

# The message box, Start, Exit, the log box, the name box.
desktop_keys_to "$win" Tab Tab Tab Tab ctrl+a
xdotool type Ann
xdotool key alt+s
desktop_wait_for '! xdotool search --onlyvisible --name "Orvenna" >/dev/null 2>&1' 60 ||
    desktop_fail "the window did not go to the tray after Start"
[[ $(cat "$ini") == $'; mine\n[Ruduzo]\nHumanName=Ann\nTheme=dark\n[Other]\nHumanName=Zed' ]] ||
    { cat "$ini" >&2; desktop_fail "the new name was not saved with every other line kept"; }
desktop_wait_for desktop_find_tray_icon 60 || desktop_fail "no tray icon"
desktop_open_tray_popup || desktop_fail "the program does not answer: no tray popup"
import -window root "$shots/settings-save-fifos.png"
xdotool key x
desktop_wait_for "! kill -0 $program_pid 2>/dev/null" 60 || desktop_fail "the program did not end after Exit"

for fifo in "${fifos[@]}"; do
    [[ -p $fifo ]] || desktop_fail "$fifo is no longer the FIFO planted there"
done
left=$(find "$XDG_CONFIG_HOME" -name 'koltpinger.ini.tmp*' ! -type p)
[[ -z $left ]] || desktop_fail "temporary files left: $left"
echo "PASS: FIFOs at the temporary names: Start saved the new name, the program answered and ended"
