#!/bin/bash
# A session as a user has it, with the program as installed: a fresh
# account (empty XDG folders), a virtual desktop with a window manager and a
# tray host. Type a name, turn on the log, Start; open Status from the tray
# popup (the run goes on behind it), Restore, start a second copy (it ends at
# once and the first stays), Exit. Then the settings file, the log and that
# nothing is left running.
#
# Everything runs in a network namespace of its own with nothing but
# loopback and a private link: of the targets 198.51.100.0/24 the first
# quarter answers (local addresses) and the rest go unanswered, so the run
# does not end by itself during the session.
#
#   test_desktop_session.sh KOLTPINGER BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/desktop.sh"
desktop_isolate_network "$0" "$@"
trap desktop_cleanup EXIT

build_dir=$(realpath "${2:-$(dirname "${1:?usage: $0 KOLTPINGER BUILD_DIR}")}")
shots=$build_dir/screenshots
mkdir -p "$shots"
desktop_require Xvfb jwm trayer xdotool xwininfo python3 import cmake ip

# Install as a user would, into a prefix of its own.
prefix=$desktop_work/prefix
cmake --install "$build_dir" --prefix "$prefix" >"$desktop_work/install.log" 2>&1 ||
    { cat "$desktop_work/install.log" >&2; desktop_fail "cmake --install failed"; }
program=$prefix/bin/koltpinger
[[ -x $program ]] || desktop_fail "no program in $prefix/bin"
[[ -f $prefix/share/koltpinger/PingerReadMe.html ]] || desktop_fail "no help page beside the program"

desktop_mixed_targets
desktop_private_folders
ini=$XDG_CONFIG_HOME/koltpinger.ini
log=$XDG_STATE_HOME/KoltPinger.log
name="Mia Tester"

desktop_start_x
desktop_start_wm
desktop_start_tray
desktop_start_web
port=$desktop_web_port
args=(--web-host "127.0.0.1:$port" --targets 198.51.100.0/24)

"$program" "${args[@]}" >"$desktop_work/program.log" 2>&1 &
program_pid=$!
desktop_pids+=("$program_pid")

shown() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
ping_lines() { grep -cE -- '-Kolt Ruduzo- 198\.51\.100\.[0-9]{1,3} - .+$' "$log" 2>/dev/null || true; }

win=$(desktop_wait_window "Orvenna's Ruduzo" 15) || desktop_fail "the main window did not show"

# Keyboard only: the message box, Start, Exit, the log box, the name box.
desktop_keys_to "$win" Tab Tab Tab space Tab ctrl+a
xdotool type "$name"
xdotool key alt+s
desktop_wait_for "! shown $win" 15 || desktop_fail "the window did not go to the tray"

desktop_wait_for desktop_find_tray_icon 10 || desktop_fail "no tray icon"
desktop_wait_for '(( $(ping_lines) >= 2 ))' 30 || desktop_fail "the run wrote no ping lines"
desktop_open_tray_popup || desktop_fail "a right click on the tray icon opened no popup"
import -window root "$shots/session-tray-popup.png"

# Status, from the popup: a window of its own, and the run goes on behind it.
xdotool key t
status=$(desktop_wait_window '^Ruduzo Status$' 10) || desktop_fail "Status from the popup opened no status window"
seen=$(ping_lines)
desktop_wait_for '(( $(ping_lines) > seen ))' 20 || desktop_fail "the run stood still while the status window was open"
desktop_shot "$status" "$shots/session-status-window.png" -frame

# Restore, from the popup, with the status window open: the main window is
# back while the run goes on, and the status window is in front of it.
desktop_wait_for desktop_find_tray_icon 10 || desktop_fail "the tray icon went away during the run"
desktop_open_tray_popup || desktop_fail "the popup did not open a second time"
xdotool key r
desktop_wait_for "shown $win" 10 || desktop_fail "Restore did not bring the main window back"
desktop_wait_for '[[ $(xdotool getactivewindow 2>/dev/null) == '"$status"' ]]' 10 ||
    desktop_fail "the status window is not in front after Restore"
desktop_shot root "$shots/session-restore-with-status.png"
desktop_keys_to "$status" alt+b
desktop_wait_for "! shown $status" 10 || desktop_fail "BACK did not close the status window"
seen=$(ping_lines)
desktop_wait_for '(( $(ping_lines) > seen ))' 20 || desktop_fail "the run stopped after Restore"
desktop_shot "$win" "$shots/session-main-window.png" -frame

# A second copy ends at once with success; the first stays.
second_status=0
timeout 20 "$program" "${args[@]}" >"$desktop_work/second.log" 2>&1 || second_status=$?
((second_status == 0)) || desktop_fail "the second copy ended with status $second_status"
kill -0 "$program_pid" 2>/dev/null || desktop_fail "the first copy went away when the second started"
shown "$win" || desktop_fail "the first copy's window is not shown after the second copy"

# Exit: "Bye", then the process is gone and nothing of ours is left.
desktop_keys_to "$win" alt+x
desktop_wait_for "! kill -0 $program_pid 2>/dev/null" 10 || desktop_fail "the program did not end after Exit"
exit_status=0
wait "$program_pid" || exit_status=$?
((exit_status == 0)) || desktop_fail "the program ended with status $exit_status"
for proc in /proc/[0-9]*; do
    [[ $(readlink "$proc/exe" 2>/dev/null) == "$program" ]] && desktop_fail "a koltpinger process is left: ${proc#/proc/}"
done

grep -qx '\[Ruduzo\]' "$ini" || desktop_fail "no [Ruduzo] section in the settings file"
grep -qx "HumanName=$name" "$ini" || desktop_fail "the typed name is not in the settings file"
grep -q -- '-Kolt Ruduzo-Started$' "$log" || desktop_fail "no -Started line in the log"
grep -q -- '-Kolt Ruduzo- Connected = True$' "$log" || desktop_fail "no successful check in the log"
(($(ping_lines) >= 2)) || desktop_fail "too few ping lines in the log"
tail -n1 "$log" | grep -q -- '-Kolt Ruduzo-User ended the pinger process$' ||
    desktop_fail "the log does not end with the farewell line"
echo "ping lines in the log: $(ping_lines)"
echo "PASS: installed program through a whole session"
