#!/bin/bash
# The installer's finish page starts the program as the user who ran the
# installer, not as the elevated installer's child: through the shell
# (explorer.exe given the program), never by itself. Under wine on a
# virtual desktop with jwm: the installer is clicked through with Enter,
# "Run Kolt Ruduzo" left ticked, and wine's process trace tells who
# started whom. What wine cannot show: every process it starts has the
# full administrator token (TokenElevationTypeFull), the installer, the
# shell and the program alike, so the program's token is no less elevated
# than the installer's here; on Windows the shell's is. In a network
# namespace with nothing but loopback.
#
#   test_installer_finish_page.sh INSTALLER [SCREENSHOT_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/desktop.sh"
desktop_isolate_network "$0" "$@"
source "$here/wine.sh"

installer=$(realpath "${1:?usage: $0 INSTALLER [SCREENSHOT_DIR]}")
shots=${2:-$(dirname "$installer")/screenshots}
mkdir -p "$shots"
desktop_require Xvfb jwm xdotool import
have_wine || { echo "SKIP: wine is not installed"; exit 77; }

wine_desktop

trace=$desktop_work/process-trace.txt
WINEDEBUG=-all,+process "$WINE_LOADER" "$installer" >"$trace" 2>&1 &
setup_pid=$!
desktop_pids+=("$setup_pid")
setup=$(desktop_wait_window "Kolt Ruduzo Setup" 60) || desktop_fail "the installer showed no window"

# The welcome and finish pages have the wizard's dark picture down their
# left side, the pages between them a light page there.
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p'
}
picture_shown() {
    local X Y WIDTH HEIGHT SCREEN WINDOW p
    eval "$(xdotool getwindowgeometry --shell "$setup" 2>/dev/null)" || return 1
    p=$(pixel $((X + 40)) $((Y + 150)))
    [[ -n $p ]] && ((16#${p:0:2} < 0x80 && 16#${p:2:2} < 0x80 && 16#${p:4:2} < 0x80))
}
enter() {
    xdotool windowactivate --sync "$setup" 2>/dev/null || true
    sleep 0.3
    xdotool key Return
}
desktop_wait_for picture_shown 20 || desktop_fail "no welcome page"
enter
desktop_wait_for '! picture_shown' 20 || desktop_fail "Next did not lead to the folder page"
enter
# Install: the files go in and the finish page follows by itself.
desktop_wait_for picture_shown 60 || desktop_fail "no finish page after Install"
import -window root "$shots/windows-installer-finish-page.png"
enter
win=$(desktop_wait_window "^Orvenna's Ruduzo" 60) || desktop_fail "Finish did not start the program"
sleep 1
import -window root "$shots/windows-installer-started-program.png"

# Who started whom: NtCreateUserProcess traces name the image and the new
# process's first thread, and each line begins with the thread that made it.
tr -d '\r' <"$trace" | grep -a 'NtCreateUserProcess.* pid [0-9a-f]* tid ' >"$desktop_work/created.txt" || true
thread_of_image() { grep -a -i "\\\\$1\" pid" "$desktop_work/created.txt" | sed -n 's/.* tid \([0-9a-f]*\) .*/\1/p'; }
creator_of_image() { grep -a -i "\\\\$1\" pid" "$desktop_work/created.txt" | cut -d: -f1; }
program_creator=$(creator_of_image koltpinger.exe | head -n1)
[[ -n $program_creator ]] || desktop_fail "no trace of the program's start"
shell_threads=$(thread_of_image explorer.exe)
echo "the program was started by thread $program_creator; explorer.exe's first threads: $(echo $shell_threads)"
grep -qx "$program_creator" <<<"$shell_threads" || desktop_fail "the program was not started by the shell"
grep -a -q 'CreateProcessInternalW .*cmdline L"\\"C:\\\\windows\\\\explorer.exe\\" \\"C:\\\\Program Files\\\\Kolt Ruduzo\\\\koltpinger.exe\\""' \
    <(tr -d '\r' <"$trace") || desktop_fail "the installer did not hand the program to explorer.exe"

xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.3
xdotool key alt+x
desktop_wait_for '! xdotool search --onlyvisible --name "^Orvenna" >/dev/null 2>&1' 10 || desktop_fail "Exit did not end the program"
echo "PASS: the finish page had the shell start the program; screenshots in $shots"
