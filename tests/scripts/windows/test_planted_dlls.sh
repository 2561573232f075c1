#!/bin/bash
# DLLs planted beside a copy of koltpinger.exe, as in a Downloads folder,
# are never loaded by the program: under wine with native load order for
# their names (wine then prefers a DLL it finds on the search path to its
# own), a copy runs a whole session among them (the window, a run with its
# web check, pings and tray icon, the About box with its logo, Exit) and
# loads the system's DLLs of those names instead. Each planted DLL notes
# every load and the modules on the stack that asked for it; a loader that
# searches as a careless program does shows first that each of them would
# be loaded in this very prefix.
#
#   test_planted_dlls.sh KOLTPINGER_EXE PLANTED_DLL BARE_NAME_LOADER [SCREENSHOT_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/desktop.sh"
desktop_isolate_network "$0" "$@"
source "$here/wine.sh"

exe=$(realpath "${1:?usage: $0 KOLTPINGER_EXE PLANTED_DLL BARE_NAME_LOADER [SCREENSHOT_DIR]}")
planted=$(realpath "${2:?}")
loader=$(realpath "${3:?}")
shots=${4:-$(dirname "$exe")/screenshots}
mkdir -p "$shots"
desktop_require Xvfb jwm xdotool import
have_wine || { echo "SKIP: wine is not installed"; exit 77; }
wine_desktop

# The DLLs the program loads itself: the web check's, the probe's, the
# shell, and the windows' alpha blending and themes.
names=(wininet iphlpapi ws2_32 shell32 msimg32 uxtheme)
folder=$desktop_work/Downloads
mkdir -p "$folder"
cp "$exe" "$folder/koltpinger.exe"
cp "$loader" "$folder/bare_name_loader.exe"
for name in "${names[@]}"; do cp "$planted" "$folder/$name.dll"; done
WINEDLLOVERRIDES+=";$(IFS=,; echo "${names[*]}")=n,b"
export WINEDLLOVERRIDES

# Who loaded the planted NAME.dll: "" when nothing did, else one line per
# load with the modules on the loading stack.
loads_of() { [[ ! -f $folder/$1.dll.loaded ]] || tr -d '\r' <"$folder/$1.dll.loaded"; }

# --- the program's own imports: only DLLs Windows takes from the system
# folder whatever the search order (its known DLLs, and the common controls
# from the side-by-side store, as the manifest asks); everything else it
# loads itself.
if command -v x86_64-w64-mingw32-objdump >/dev/null; then
    imports=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print toupper($3)}' | sort | paste -sd' ')
    echo "imports: $imports"
    for dll in $imports; do
        case $dll in
            ADVAPI32.DLL | COMCTL32.DLL | GDI32.DLL | KERNEL32.DLL | MSVCRT.DLL | OLE32.DLL | USER32.DLL) ;;
            *) desktop_fail "the program imports $dll, which the loader may take from the program's folder" ;;
        esac
    done
fi

# --- first, a loader that never narrows its search: every planted DLL loads ---
"$WINE_LOADER" "$folder/bare_name_loader.exe" "${names[@]/%/.dll}" >"$desktop_work/bare.txt" 2>/dev/null ||
    desktop_fail "the bare-name loader failed"
for name in "${names[@]}"; do
    loads_of "$name" | grep -q 'bare_name_loader\.exe' ||
        { cat "$desktop_work/bare.txt" >&2; desktop_fail "$name.dll planted beside a careless loader was not loaded: the test shows nothing"; }
    rm -f "$folder/$name.dll.loaded"
done

# --- the program, a whole session among the planted DLLs ---------------------
desktop_start_web
port=$desktop_web_port
"$WINE_LOADER" "$folder/koltpinger.exe" --start --web-host "127.0.0.1:$port" --targets 127.0.0.0/8 \
    >"$desktop_work/program.log" 2>&1 &
program_pid=$!
desktop_pids+=("$program_pid")
desktop_wait_for wine_tray_icon_shown 60 || desktop_fail "--start put no icon in the tray"
# Five loopback answers in a row end the run: the web check and the pings
# went through, and the window comes back.
win=$(desktop_wait_window "^Orvenna's Ruduzo" 90) || desktop_fail "the run did not end"
sleep 1
import -window root "$shots/windows-planted-dlls-main-window.png"
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.3
xdotool key alt+h
sleep 0.5
xdotool key a
about=$(desktop_wait_window "^About$" 10) || desktop_fail "Help, About opened no About box"
sleep 1
import -window root "$shots/windows-planted-dlls-about-box.png"
xdotool windowactivate --sync "$about" 2>/dev/null || true
xdotool key Escape
desktop_wait_for '! xdotool search --onlyvisible --name "^About$" >/dev/null 2>&1' 5 ||
    desktop_fail "Esc did not close the About box"
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.3
xdotool key alt+x
desktop_wait_for "! kill -0 $program_pid 2>/dev/null" 15 || desktop_fail "the program did not end after Exit"

# --- what was loaded ------------------------------------------------------------
# A load with kernel32's thread start on its stack came from a running
# thread: the program's, or a system DLL it called. One without came while
# the loader set up the process's DLLs, before the program's first
# instruction: wine's user32 asks for uxtheme.dll by bare name then, from
# the program's folder first, which no program can stop.
printf '%-13s %-17s %s\n' "planted DLL" "careless loader" "koltpinger.exe"
failed=""
for name in "${names[@]}"; do
    running=$(loads_of "$name" | grep -c 'kernel32\.dll' || true)
    at_start=$(loads_of "$name" | grep -vc 'kernel32\.dll' || true)
    verdict="not loaded"
    ((running == 0)) || { verdict="LOADED $running times"; failed+=" $name"; }
    ((at_start == 0)) || verdict+=", but $at_start times by wine's own start-up"
    printf '%-13s %-17s %s\n' "$name.dll" "loaded" "$verdict"
done
if [[ -n $failed ]]; then
    for name in "${names[@]}"; do loads_of "$name" | sed "s/^/$name.dll /" >&2; done
    desktop_fail "the program loaded the planted$failed"
fi
echo "PASS: the program ran a whole session and loaded none of the ${#names[@]} DLLs planted beside it; screenshots in $shots"
