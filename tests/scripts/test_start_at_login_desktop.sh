#!/bin/bash
# The File menu's two options on a virtual desktop, by keyboard as a user
# would: "Start at Login" writes and removes the autostart entry and its
# mark follows what is really there; "Resume When Back" is kept in the
# settings file beside the name. Nothing here presses Start; it still runs
# in a loopback-only network namespace.
#
#   test_start_at_login_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
source "$(dirname "$0")/lib/desktop.sh"
desktop_begin_test "$@"
desktop_require Xvfb jwm xdotool xwininfo import

desktop_private_folders
ini=$XDG_CONFIG_HOME/koltpinger.ini
entry=$XDG_CONFIG_HOME/autostart/koltpinger.desktop

desktop_start_x
desktop_start_wm

"$program" >"$desktop_work/program.log" 2>&1 &
program_pid=$!
desktop_pids+=("$program_pid")
win=$(desktop_wait_window "Orvenna's Ruduzo" 15) || desktop_fail "the main window did not show"

# Opens the File menu and presses the item's access key.
file_menu() {
    desktop_open_menu "$win" alt+f || desktop_fail "Alt+F opened no File menu"
    xdotool key "$1"
    desktop_menu_closed || desktop_fail "the File menu stayed open after its item $1"
}

file_menu l
desktop_wait_for '[[ -f $entry ]]' 5 || desktop_fail "Start at Login wrote no autostart entry"
grep -qx "Exec=$program --start" "$entry" || desktop_fail "the entry does not start this program with --start: $(cat "$entry")"
grep -qx 'Type=Application' "$entry" || desktop_fail "the entry is no application entry"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || desktop_fail "the autostart entry is not a valid desktop entry"
fi

# The menu with its mark, for the record.
desktop_open_menu "$win" alt+f || desktop_fail "Alt+F opened no File menu"
desktop_shot root "$shots/file-menu-start-at-login.png"
xdotool key Escape
desktop_menu_closed || desktop_fail "Escape did not close the File menu"

# Removed behind the program's back: the mark follows, so the item adds
# the entry again instead of taking away what is no longer there.
rm "$entry"
file_menu l
[[ -f $entry ]] || desktop_fail "the mark did not follow the entry removed outside the program"
file_menu l
desktop_wait_for '[[ ! -e $entry ]]' 5 || desktop_fail "Start at Login did not remove the entry"

file_menu r
grep -qx 'ResumeWhenBack=1' "$ini" || desktop_fail "Resume When Back was not stored: $(cat "$ini")"
grep -qx 'HumanName=CLYDE' "$ini" || desktop_fail "the name line went missing"
file_menu r
grep -qx 'ResumeWhenBack=0' "$ini" || desktop_fail "Resume When Back was not switched off"

desktop_keys_to "$win" alt+x
desktop_wait_for "! kill -0 $program_pid 2>/dev/null" 5 || desktop_fail "the program did not end after Exit"
echo "PASS: Start at Login and Resume When Back from the File menu"
