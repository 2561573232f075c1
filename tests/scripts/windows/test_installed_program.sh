#!/bin/bash
# The Windows program as a user gets it, under wine on a virtual desktop:
# the installer runs silently, the installed program starts, its window
# shows in the idle colour at its size and place with its caption, Start
# (against a loopback web server with loopback targets) sends it to the
# tray, the tray popup opens, five answers end the run with its notice, the
# status window and the About box show, File, History draws the outage the
# five answers began and --history beside the running copy lists it, Exit
# says "Bye" on red and the
# process ends; Exit during a run against silent targets ends the process
# from the tray, after Restore and under --start; --version prints the
# version; then the uninstaller removes everything silently. All of it
# in a network namespace with nothing but loopback (and, for the silent
# targets, a link that answers nothing); jwm is the window
# manager and, with its dock, the tray that wine's icon goes into.
#
#   test_installed_program.sh INSTALLER [SCREENSHOT_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/desktop.sh"
desktop_isolate_network "$0" "$@"
source "$here/wine.sh"

installer=$(realpath "${1:?usage: $0 INSTALLER [SCREENSHOT_DIR]}")
shots=${2:-$(dirname "$installer")/screenshots}
mkdir -p "$shots"
desktop_require Xvfb jwm xdotool xwininfo import python3
have_wine || { echo "SKIP: wine is not installed"; exit 77; }

wine_desktop
program_dir="$WINEPREFIX/drive_c/Program Files/Kolt Ruduzo"

# --- install, silently -------------------------------------------------------
"$WINE_LOADER" "$installer" /S || desktop_fail "the installer failed ($?)"
[[ -f "$program_dir/koltpinger.exe" ]] || desktop_fail "koltpinger.exe was not installed"
[[ -f "$program_dir/uninstall.exe" ]] || desktop_fail "no uninstaller"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kolt Ruduzo/Kolt Ruduzo.lnk"
[[ -f "$shortcut" ]] || desktop_fail "no Start-menu shortcut"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\KoltRuduzo'
"$WINE_LOADER" reg query "$uninstall_key" /v UninstallString 2>/dev/null | grep -q 'uninstall.exe' ||
    desktop_fail "the uninstaller is not listed under the installed programs"
echo "installed: $(ls "$program_dir" | tr '\n' ' ')"

# --- --version: printed to whatever started the program, which then ends ----
version=$(timeout 30 "$WINE_LOADER" 'C:\Program Files\Kolt Ruduzo\koltpinger.exe' --version 2>/dev/null | tr -d '\r') ||
    desktop_fail "--version did not end by itself ($?)"
echo "version: $version"
[[ $version =~ ^koltpinger\ \(Kolt\ Ruduzo\)\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || desktop_fail "--version printed '$version'"

# --- the installed program ---------------------------------------------------
desktop_start_web
port=$desktop_web_port
"$WINE_LOADER" 'C:\Program Files\Kolt Ruduzo\koltpinger.exe' --web-host "127.0.0.1:$port" \
    --targets 127.0.0.0/8 >"$desktop_work/program.log" 2>&1 &
program_pid=$!
desktop_pids+=("$program_pid")

win=$(desktop_wait_window "^Orvenna's Ruduzo" 60) || desktop_fail "the main window did not show"
sleep 1

# The colour of one screen pixel as "RRGGBB".
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p'
}
# x y width height of an X window, and of the frame jwm put round it.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
                             /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}
frame_of() {
    xwininfo -children -id "$1" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p'
}
near() { (($1 - $2 <= $3 && $2 - $1 <= $3)); }

read -r wx wy ww wh < <(geometry "$win")
read -r fx fy fw fh < <(geometry "$(frame_of "$win")")
echo "window: $wx,$wy ${ww}x$wh; frame: $fx,$fy ${fw}x$fh"
# 8295 x 3840 twips at 96 dpi: 553 x 256 pixels outside, here drawn by jwm
# round wine's client area, so the frame may differ by its border widths.
near "$fw" 553 12 && near "$fh" 256 12 || desktop_fail "the window is ${fw}x$fh, not about 553x256"
# Lower right of the 1280x800 screen: 100 twips (7 px) from the right,
# 900 twips (60 px) from the bottom.
near $((fx + fw)) $((1280 - 7)) 8 || desktop_fail "right edge at $((fx + fw)), not near the screen's"
near $((fy + fh)) $((800 - 60)) 8 || desktop_fail "bottom edge at $((fy + fh)), not 60 px above the screen's"

caption=$(xdotool getwindowname "$win")
echo "caption: '$caption'"
[[ ${caption:0:40} == "Orvenna's Ruduzo                        " ]] || desktop_fail "caption '$caption'"
[[ ${caption:40} == www.orvenna.example.com || ${caption:40} == ruduzo.example.org ]] ||
    desktop_fail "caption ends in '${caption:40}'"

# Below the message box, right of the name box: the window's own background.
bg_x=$((wx + ww - 100)) bg_y=$((wy + wh - 5))
p=$(pixel $bg_x $bg_y)
[[ $p == FFFF00 ]] || desktop_fail "the window is not idle yellow ($p)"
import -window root "$shots/windows-main-window.png"

# --- Start: the tray, the popup, the status window, the end of the run -------
# A click into the message box, whose client area starts below the menu
# bar, found from the box's lower edge (2655 twips, 177 px): the last row
# above the yellow strip.
edge=$(import -window root -crop "1x$wh+$((wx + 100))+$wy" -depth 8 txt:- |
    awk -F'[,:]' '/^[0-9]/ && !/#FFFF00/ {row=$2} END{print row}')
client_top=$((wy + edge + 1 - 177))
# Then by keyboard, in the tab order from the message box: Tab, Tab, Tab reach the check box (past Start and EXIT), Space ticks it;
# Tab, Tab, Tab go on through the name box and the message box to Start,
# which Space presses. A box that kept Tab would leave the run unstarted.
xdotool mousemove $((wx + 200)) $((client_top + 60)) click 1
sleep 0.3
xdotool windowactivate --sync "$win" || true
for key in Tab Tab Tab space Tab Tab Tab space; do
    xdotool key "$key"
    sleep 0.2
done
desktop_wait_for '! xdotool search --onlyvisible --name "^Orvenna" >/dev/null 2>&1' 20 ||
    desktop_fail "the window did not go to the tray"

# wine's tray icon: a small window of its explorer, docked in jwm's tray.
tray_icon=""
find_tray_icon() {
    local id WIDTH HEIGHT X Y SCREEN WINDOW
    for id in $(xdotool search --onlyvisible --class 'explorer' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        if ((WIDTH <= 48 && HEIGHT <= 48 && Y < 40)); then
            tray_icon=$id
            return 0
        fi
    done
    return 1
}
desktop_wait_for find_tray_icon 10 || desktop_fail "no tray icon in jwm's tray"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$tray_icon")"
import -window root -crop "$((WIDTH + 8))x$((HEIGHT + 8))+$((X - 4))+$((Y > 4 ? Y - 4 : 0))" png:- |
    convert - -scale 400% "$shots/windows-tray-icon.png"
# A docked icon that shows nothing is one the user cannot find.
colours=$(convert "$shots/windows-tray-icon.png" -format %k info:)
((colours >= 8)) || desktop_fail "the tray icon is blank ($colours colours)"
# No file of the program's is made in the root of C:, which every user of
# the machine shares: the log is in the user's own folder.
local_app_data=$("$WINE_LOADER" cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
log="$("$WINE_LOADER" winepath -u "$local_app_data" 2>/dev/null | tr -d '\r')/koltpinger/KoltPinger.log"
# The status window is opened once there is a ping to count; four more
# waits of at least a second each lie ahead before the run can end.
desktop_wait_for '[[ -f $log ]] && grep -q -- "-Kolt Ruduzo- 127\." "$log"' 15 || desktop_fail "no ping in the event log"
mine() { { xdotool search --onlyvisible --class 'koltpinger' 2>/dev/null || true; } | wc -l; }
before=$(mine)
xdotool mousemove --window "$tray_icon" 8 8 click 3
desktop_wait_for '(( $(mine) > before ))' 5 || desktop_fail "a right click on the tray icon opened no popup"
sleep 0.3
import -window root "$shots/windows-tray-popup.png"
# The popup's first item, Status, opens the status window beside the
# running loop. The popup is the one window of the program on screen now.
popup=$(xdotool search --onlyvisible --class 'koltpinger' | tail -n1)
read -r px py pw ph < <(geometry "$popup")
echo "popup: $px,$py ${pw}x$ph"
xdotool mousemove $((px + 30)) $((py + 10)) click 1
status=$(desktop_wait_window "Ruduzo Status" 10) || desktop_fail "the popup's Status opened no status window"
sleep 1
import -window root "$shots/windows-status-window.png"

# Five loopback answers in a row end the run: the window comes back idle.
win=$(desktop_wait_window "^Orvenna's Ruduzo" 90) || desktop_fail "the run did not end"
sleep 1
import -window root "$shots/windows-end-of-run.png"
read -r wx wy ww wh < <(geometry "$win")
bg_x=$((wx + ww - 100)) bg_y=$((wy + wh - 5))
p=$(pixel $bg_x $bg_y)
[[ $p == FFFF00 ]] || desktop_fail "after the run the window is not idle yellow ($p)"
tr -d '\r' <"$log" >"$desktop_work/log.txt"
for file in koltpinger.ini KoltPinger.log; do
    [[ ! -e $WINEPREFIX/drive_c/$file ]] || desktop_fail "the program made c:\\$file"
done
grep -q -- '-Kolt Ruduzo-Started$' "$desktop_work/log.txt" || desktop_fail "no -Started line in the log"
grep -q -- '-Kolt Ruduzo- Connected = True$' "$desktop_work/log.txt" || desktop_fail "no successful check in the log"
pings=$(grep -c -- '-Kolt Ruduzo- 127\.[0-9.]* - ' "$desktop_work/log.txt" || true)
((pings == 5)) || desktop_fail "expected 5 answered pings in the log, found $pings"
grep -q -- '-5 successful pings in a row usually means the connection has been terminated\.$' \
    "$desktop_work/log.txt" || desktop_fail "no end-of-run line in the log"
xdotool search --onlyvisible --name "Ruduzo Status" >/dev/null 2>&1 && desktop_fail "the status window outlived the run"

# Keys the main window: brings it to the front, presses an access key (the
# menus' alt+f and alt+h, Start's alt+s, Exit's alt+x) and, given one, picks
# an item of the menu that opened by its letter.
main_menu() {
    xdotool windowactivate --sync "$win" || true
    sleep 0.3
    xdotool key --window "$win" "$1"
    [[ -n ${2-} ]] || return 0
    sleep 0.5
    xdotool key "$2"
}

# --- File, History: the run's end on five answers began an outage, drawn red ---
main_menu alt+f h
history=$(desktop_wait_window "^Ruduzo History$" 10) || desktop_fail "File, History opened no window"
sleep 1
import -window root "$shots/windows-history-window.png"
red=$(import -window root -depth 8 txt:- | grep -ci '#DC0000' || true)
(( red > 0 )) || desktop_fail "the History window draws no outage in red"
xdotool windowactivate --sync "$history" 2>/dev/null || true
xdotool key Escape
desktop_wait_for '! xdotool search --onlyvisible --name "^Ruduzo History$" >/dev/null 2>&1' 5 ||
    desktop_fail "Esc did not close the History window"
# --history beside the running copy: the same outage, still going.
history_text=$(timeout 30 "$WINE_LOADER" 'C:\Program Files\Kolt Ruduzo\koltpinger.exe' --history 2>/dev/null |
    tr -d '\r') || desktop_fail "--history did not end by itself ($?)"
grep -qE '^  since [0-9/]+ [0-9:]+, .+ so far$' <<<"$history_text" ||
    desktop_fail "--history does not list the outage: $history_text"
grep -q '^Uptime per day' <<<"$history_text" || desktop_fail "--history has no uptime per day: $history_text"

# --- File, Start at Login: the per-user Run key, and the mark that shows it ---
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
run_value() { "$WINE_LOADER" reg query "$run_key" /v "Kolt Ruduzo" 2>/dev/null | tr -d '\r'; }
main_menu alt+f l
desktop_wait_for 'run_value | grep -q -- "koltpinger.exe\" --start"' 10 ||
    desktop_fail "Start at Login wrote no Run key value with --start"
# Opened again, the menu shows both options, Start at Login checked.
main_menu alt+f
sleep 0.7
import -window root "$shots/windows-file-menu.png"
xdotool key l
desktop_wait_for '! run_value | grep -q koltpinger' 10 || desktop_fail "Start at Login did not remove the Run key value"

# --- the About box, from the menu bar ----------------------------------------
main_menu alt+h a
about=$(desktop_wait_window "^About$" 10) || desktop_fail "Help, About opened no About box"
sleep 1
import -window root "$shots/windows-about-box.png"
# OK has the focus; Tab, Tab reach the disclaimer, where Enter still
# presses OK.
xdotool windowactivate --sync "$about" 2>/dev/null || true
xdotool key Tab
sleep 0.2
xdotool key Tab
sleep 0.2
xdotool key Return
desktop_wait_for '! xdotool search --onlyvisible --name "^About$" >/dev/null 2>&1' 5 ||
    desktop_fail "Enter in the disclaimer did not close the About box"
main_menu alt+h a
about=$(desktop_wait_window "^About$" 10) || desktop_fail "Help, About did not open the About box again"
sleep 0.5
xdotool windowactivate --sync "$about" 2>/dev/null || true
xdotool key Escape
desktop_wait_for '! xdotool search --onlyvisible --name "^About$" >/dev/null 2>&1' 5 ||
    desktop_fail "Esc did not close the About box"

# --- Exit: "Bye" on red, then the process ends -------------------------------
main_menu alt+x
desktop_wait_for '[[ $(pixel $bg_x $bg_y) == FA0000 ]]' 2 || desktop_fail "Exit did not turn the window red"
import -window root "$shots/windows-bye.png"
desktop_wait_for "! kill -0 $program_pid 2>/dev/null" 10 || desktop_fail "the program did not end after Exit"
tr -d '\r' <"$log" | tail -n1 | grep -q -- '-Kolt Ruduzo-User ended the pinger process$' ||
    desktop_fail "no farewell line in the log"

# --- --start: Start is pressed by itself and the run goes to the tray ---------
"$WINE_LOADER" 'C:\Program Files\Kolt Ruduzo\koltpinger.exe' --start --web-host "127.0.0.1:$port" \
    --targets 127.0.0.0/8 >>"$desktop_work/program.log" 2>&1 &
program_pid=$!
desktop_pids+=("$program_pid")
tray_icon=""
desktop_wait_for find_tray_icon 60 || desktop_fail "--start put no icon in the tray"
desktop_wait_for '! xdotool search --onlyvisible --name "^Orvenna" >/dev/null 2>&1' 10 ||
    desktop_fail "--start left the window out"
eval "$(xdotool getwindowgeometry --shell "$tray_icon")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" png:- | convert - -scale 400% "$shots/windows-tray-icon-running.png"
# Five answers end this run too; the window was not in front, so the tray
# balloon tells why while the window comes back: a wide window of wine's
# explorer, which draws the balloon.
win=$(desktop_wait_window "^Orvenna's Ruduzo" 90) || desktop_fail "the --start run did not end"
find_balloon() {
    local id WIDTH HEIGHT X Y SCREEN WINDOW
    for id in $(xdotool search --onlyvisible --class 'explorer' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        ((WIDTH > 200)) && return 0
    done
    return 1
}
desktop_wait_for find_balloon 10 || desktop_fail "the end of the --start run showed no tray balloon"
sleep 0.5
import -window root "$shots/windows-end-of-run-notice.png"
main_menu alt+x
desktop_wait_for "! kill -0 $program_pid 2>/dev/null" 15 || desktop_fail "the --start program did not end after Exit"

# --- Exit during a run ends the process at once ------------------------------
# From here on the targets are silent: echoes go out on a link whose far
# end takes them and says nothing, so every one waits out its time-out and
# the run never ends by itself.
# Exit must end the process within seconds from the tray's popup, from the
# window brought back with Restore, in a run started with --start and
# during a web check that gets no answer; each
# next launch then shows its window (no copy left holding the single-instance
# lock).
{ ip link add silent0 type veth peer name silent1 && ip addr add 198.51.100.1/24 dev silent0 &&
    ip link set silent0 up && ip link set silent1 up &&
    ip neigh add 198.51.100.2 lladdr 02:00:00:00:00:02 dev silent0 nud permanent &&
    ip route add 198.51.100.128/25 via 198.51.100.2; } || desktop_fail "no silent link in the test's namespace"
launch_silent() {
    "$WINE_LOADER" 'C:\Program Files\Kolt Ruduzo\koltpinger.exe' "$@" --web-host "127.0.0.1:$port" \
        --targets 198.51.100.128/25 >>"$desktop_work/program.log" 2>&1 &
    program_pid=$!
    desktop_pids+=("$program_pid")
}
# Waits for the run in the tray, then for it to be out on its echoes.
run_in_tray() {
    desktop_wait_for '! xdotool search --onlyvisible --name "^Orvenna" >/dev/null 2>&1' 20 ||
        desktop_fail "$1: the window did not go to the tray"
    tray_icon=""
    desktop_wait_for find_tray_icon 10 || desktop_fail "$1: no tray icon"
    sleep 3
}
# Opens the tray popup and clicks one of its items: Restore (the third
# row, after Status and History) or Exit (the last).
popup_pick() {
    local before popup px py pw ph
    before=$(mine)
    xdotool mousemove --window "$tray_icon" 8 8 click 3
    desktop_wait_for '(( $(mine) > before ))' 5 || desktop_fail "$2: no tray popup"
    sleep 0.3
    popup=$(xdotool search --onlyvisible --class 'koltpinger' | tail -n1)
    read -r px py pw ph < <(geometry "$popup")
    if [[ $1 == Exit ]]; then
        xdotool mousemove $((px + 30)) $((py + ph - 10)) click 1
    else
        xdotool mousemove $((px + 30)) $((py + 42)) click 1
    fi
}
ends_soon() {
    desktop_wait_for "! kill -0 $program_pid 2>/dev/null" 6 || desktop_fail "$1: the program did not end after Exit"
    echo "$1: the process ended"
}
start_from_window() {
    win=$(desktop_wait_window "^Orvenna's Ruduzo" 60) || desktop_fail "$1: a new launch showed no window"
    sleep 1
    main_menu alt+s
}

launch_silent
start_from_window "tray Exit"
run_in_tray "tray Exit"
popup_pick Exit "tray Exit"
ends_soon "tray Exit"

launch_silent
start_from_window "Restore, Alt+X"
run_in_tray "Restore, Alt+X"
popup_pick Restore "Restore, Alt+X"
win=$(desktop_wait_window "^Orvenna's Ruduzo" 10) || desktop_fail "Restore did not bring the window back"
sleep 0.5
main_menu alt+x
ends_soon "Restore, Alt+X"

launch_silent --start
run_in_tray "--start, tray Exit"
popup_pick Exit "--start, tray Exit"
ends_soon "--start, tray Exit"

# During the web check: a server that takes the connection and never says
# a word keeps the check waiting for its 15 s time-out; Exit does not wait.
python3 - "$desktop_work/mute.port" >/dev/null 2>&1 <<'PY' &
import socket, sys
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(8)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
held = []
while True:
    held.append(s.accept()[0])
PY
desktop_pids+=($!)
desktop_wait_for '[[ -s $desktop_work/mute.port ]]' 5 || desktop_fail "the mute server did not start"
"$WINE_LOADER" 'C:\Program Files\Kolt Ruduzo\koltpinger.exe' --web-host "127.0.0.1:$(cat "$desktop_work/mute.port")" \
    --targets 198.51.100.128/25 >>"$desktop_work/program.log" 2>&1 &
program_pid=$!
desktop_pids+=("$program_pid")
start_from_window "Exit during the check"
sleep 2
xdotool search --onlyvisible --name "^Orvenna's Ruduzo" >/dev/null 2>&1 || desktop_fail "the check did not keep the window"
main_menu alt+x
ends_soon "Exit during the check"

launch_silent
win=$(desktop_wait_window "^Orvenna's Ruduzo" 60) || desktop_fail "the launch after the Exits showed no window"
main_menu alt+x
ends_soon "idle Exit"

# --- uninstall, silently -----------------------------------------------------
# Start at Login left on: the uninstaller takes the login entry away with
# the program it would start.
"$WINE_LOADER" reg add "$run_key" /v "Kolt Ruduzo" /t REG_SZ /f \
    /d '"C:\Program Files\Kolt Ruduzo\koltpinger.exe" --start' >/dev/null 2>&1 ||
    desktop_fail "could not put a login entry in the Run key"
run_value | grep -q koltpinger || desktop_fail "the login entry was not written"
# The uninstaller copies itself away and lets the copy do the work, so wait
# for the folder to go.
"$WINE_LOADER" 'C:\Program Files\Kolt Ruduzo\uninstall.exe' /S || desktop_fail "the uninstaller failed"
desktop_wait_for '[[ ! -e "$program_dir" ]]' 30 || desktop_fail "the program folder is still there"
[[ ! -e "$shortcut" ]] || desktop_fail "the Start-menu shortcut is still there"
"$WINE_LOADER" reg query "$uninstall_key" >/dev/null 2>&1 && desktop_fail "still listed under the installed programs"
run_value | grep -q koltpinger && desktop_fail "the login entry outlived the program"
echo "PASS: installed, ran a whole session and uninstalled under wine; screenshots in $shots"
