#!/bin/bash
# "Resume When Back" with the real program on a virtual desktop: started
# with --start it goes to the tray by itself; the tray icon shows its
# states; the loopback web server is stopped mid-run, the re-check fails and
# the run ends with a desktop notice and a line saying when the next check
# comes; the server comes back and a new run starts by itself, with a
# notice. Notices go to a fake notification service of this test's own on
# a private session bus, which records what arrives. Runs in a network
# namespace of its own (targets on a private link there, see
# desktop_mixed_targets); the back-off's minute is shortened to 2 seconds
# through the test-only KOLTPINGER_TEST_MINUTE_SECONDS.
#
#   test_resume_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
source "$(dirname "$0")/lib/desktop.sh"
desktop_begin_test "$@"
desktop_require Xvfb jwm trayer xdotool xwininfo import convert xmessage dbus-daemon
if ! /usr/bin/python3 -c 'import dbus, dbus.mainloop.glib; from gi.repository import GLib' 2>/dev/null; then
    echo "SKIP: python3-dbus and python3-gi are not installed"
    exit 77
fi

# On failure, keep a picture of the screen and the program's output.
fail() {
    import -window root "$shots/resume-failed.png" 2>/dev/null || true
    xwininfo -root -tree >"$shots/resume-failed-windows.txt" 2>&1 || true
    cp "$desktop_work/program.log" "$shots/resume-failed-program.log" 2>/dev/null || true
    desktop_fail "$@"
}

desktop_private_folders
desktop_mixed_targets
ini=$XDG_CONFIG_HOME/koltpinger.ini
mkdir -p "$XDG_CONFIG_HOME"
printf '[Ruduzo]\nHumanName=Ann\nResumeWhenBack=1\n' >"$ini"

# A private session bus with the test's notification service on it.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$desktop_work/bus" 2>"$desktop_work/bus.log" &
desktop_pids+=($!)
desktop_wait_for '[[ -s $desktop_work/bus ]]' 10 || desktop_fail "no private session bus"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$desktop_work/bus")
notices=$desktop_work/notices.jsonl
: >"$notices"
/usr/bin/python3 "$(dirname "$0")/lib/fake_notifications.py" "$notices" >"$desktop_work/notify.log" 2>&1 &
notify_pid=$!
desktop_pids+=("$notify_pid")
desktop_wait_for 'grep -qs ready "$desktop_work/notify.log"' 10 || desktop_fail "the fake notification service did not start"

desktop_start_x
desktop_start_wm
desktop_start_tray
# With --start the window goes to the tray at once: desktop_start_tray has
# waited until the tray host owns the tray selection, or the program would
# find no tray and minimize.
desktop_start_web
web_pid=${desktop_pids[-1]}
port=$desktop_web_port

KOLTPINGER_TEST_MINUTE_SECONDS=2 "$program" --start --web-host "127.0.0.1:$port" --targets 198.51.100.0/24 \
    >"$desktop_work/program.log" 2>&1 &
program_pid=$!
desktop_pids+=("$program_pid")

# --start: into the tray without a key press.
desktop_wait_for desktop_find_tray_icon 20 || fail "--start did not send the window to the tray"
xdotool search --onlyvisible --name "Orvenna's Ruduzo" >/dev/null 2>&1 && fail "the main window is still shown"
started=$SECONDS

# The tray icon's state, told by its colours: the navy disc while checking,
# the yellow badge for an answer, the grey badge for none.
share_of() {  # IMAGE COLOUR -> share of pixels close to COLOUR
    convert "$1" -alpha off -fuzz 14% -fill "#ff00ff" -opaque "$2" -fill black +opaque "#ff00ff" \
        -fill white -opaque "#ff00ff" -format '%[fx:mean]' info:
}
tray_state() {  # IMAGE -> checking | answered | unanswered | pinging
    awk -v navy="$(share_of "$1" "#000080")" -v yellow="$(share_of "$1" "#ffd21f")" \
        -v grey="$(share_of "$1" "#7d7d7d")" 'BEGIN {
        if (navy > 0.15) print "checking"; else if (yellow > 0.04) print "answered";
        else if (grey > 0.04) print "unanswered"; else print "pinging" }'
}
declare -A seen=()
snap_tray() {
    desktop_find_tray_icon || return 0
    local WIDTH HEIGHT X Y SCREEN WINDOW state
    eval "$(xdotool getwindowgeometry --shell "$desktop_tray_icon")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$desktop_work/icon.png" 2>/dev/null || return 0
    state=$(tray_state "$desktop_work/icon.png")
    if [[ -z ${seen[$state]:-} ]]; then
        seen[$state]=1
        # Eight times the size, so the badge can be seen in the picture.
        convert "$desktop_work/icon.png" -filter point -resize 800% "$shots/tray-$state.png"
        echo "tray state seen: $state after $((SECONDS - started)) s"
    fi
}

# Watch the icon while pinging; stop the web server mid-run, once the tray
# has shown a ping's answer. The re-check, more than 80 seconds after
# Start, then waits for an answer that never comes (the navy phase) and
# fails.
snap_tray
while [[ -z ${seen[answered]:-}${seen[unanswered]:-} ]] && ((SECONDS - started < 60)); do snap_tray; sleep 0.3; done
kill -STOP "$web_pid"
web_stopped=1
trap 'if [[ -n ${web_stopped:-} ]]; then kill -CONT "$web_pid" 2>/dev/null || true; fi; desktop_cleanup' EXIT
win=""
while ((SECONDS - started < 140)); do
    snap_tray
    win=$(xdotool search --onlyvisible --name "Orvenna's Ruduzo" 2>/dev/null | head -n1 || true)
    [[ -n $win ]] && break
    sleep 0.3
done
[[ -n $win ]] || fail "the run did not end after the web server stopped"
for state in pinging answered unanswered checking; do
    [[ -n ${seen[$state]:-} ]] || echo "note: tray state $state was not caught on screen"
done
[[ -n ${seen[checking]:-} ]] || fail "the tray never showed the check"
[[ -n ${seen[answered]:-} || -n ${seen[unanswered]:-} ]] || fail "the tray never showed a ping's answer"

desktop_wait_for '(( $(wc -l <"$notices") >= 1 ))' 5 || fail "no notice when the run ended"
desktop_shot root "$shots/resume-waiting.png"
python3 - "$notices" <<'PY' || fail "the end-of-run notice is not as expected"
import json, re, sys
n = json.loads(open(sys.argv[1]).readline())
print("notice:", n)
assert n["app_name"] == "Kolt Ruduzo", n
assert n["summary"] == "Connection lost", n
lines = n["body"].split("\n")
assert lines[0] == "The connection check reached no web site, so pinging has stopped.", lines
assert re.fullmatch(r"The connection will be checked again at \d\d:\d\d:\d\d\.", lines[1]), lines
PY

# The user works in another window meanwhile; the server comes back.
xmessage -geometry 300x60+40+40 -title other-work "Other work" &
desktop_pids+=($!)
other=$(desktop_wait_window "other-work" 10 || desktop_wait_window "xmessage" 5) || fail "no other window"
xdotool windowactivate --sync "$other" 2>/dev/null || true
[[ $(xdotool getactivewindow 2>/dev/null) != "$win" ]] || fail "the main window is still the active one"
kill -CONT "$web_pid"
web_stopped=""
resumed_at=$SECONDS

desktop_wait_for '(( $(wc -l <"$notices") >= 2 ))' 60 || fail "no new run after the server came back"
desktop_wait_for '! xdotool search --onlyvisible --name "Orvenna" >/dev/null 2>&1' 10 ||
    fail "the resumed run did not go to the tray"
desktop_wait_for desktop_find_tray_icon 10 || fail "no tray icon for the resumed run"
echo "new run $((SECONDS - resumed_at)) s after the server came back"
python3 - "$notices" <<'PY' || fail "the resume notice is not as expected"
import json, sys
n = [json.loads(l) for l in open(sys.argv[1])][1]
print("notice:", n)
assert n["summary"] == "Connection back", n
assert n["body"] == "A web site answered the connection check again, so pinging has started again.", n
assert n["replaces_id"] == 1, n  # takes the place of the first one
PY
grep -qx 'HumanName=Ann' "$ini" && grep -qx 'ResumeWhenBack=1' "$ini" || fail "the settings file changed"

# What the notices look like on a desktop: hand the ones that arrived to a
# real notification daemon (dunst) in place of the test's service. Where
# dunst is missing, show them in a plain window instead.
if command -v dunst >/dev/null && command -v gdbus >/dev/null; then
    kill "$notify_pid" 2>/dev/null || true
    wait "$notify_pid" 2>/dev/null || true
    mkdir -p "$desktop_work/dunst"
    printf '[global]\n    font = Sans 10\n    origin = top-right\n    offset = 20x40\n    width = 420\n' \
        >"$desktop_work/dunst/dunstrc"
    dunst -config "$desktop_work/dunst/dunstrc" >"$desktop_work/dunst.log" 2>&1 &
    desktop_pids+=($!)
    desktop_wait_for 'gdbus call --session --dest org.freedesktop.Notifications --object-path /org/freedesktop/Notifications --method org.freedesktop.Notifications.GetServerInformation >/dev/null 2>&1' 10 ||
        fail "dunst did not take the notification service"
    /usr/bin/python3 - "$notices" <<'PY' || fail "dunst did not take the notices"
import json, sys, dbus
bus = dbus.SessionBus()
service = dbus.Interface(bus.get_object("org.freedesktop.Notifications", "/org/freedesktop/Notifications"),
                         "org.freedesktop.Notifications")
for line in open(sys.argv[1]):
    n = json.loads(line)
    service.Notify(n["app_name"], dbus.UInt32(0), "", n["summary"], n["body"], [], {}, 60000)
PY
else
    python3 - "$notices" >"$desktop_work/notice.txt" <<'PY'
import json, sys
for l in open(sys.argv[1]):
    n = json.loads(l)
    print(n["app_name"] + ": " + n["summary"]); print(n["body"]); print()
PY
    xmessage -geometry +780+40 -title notice-view -file "$desktop_work/notice.txt" &
    desktop_pids+=($!)
fi
desktop_wait_for "xdotool search --onlyvisible --class Dunst >/dev/null 2>&1 || xdotool search --onlyvisible --name notice-view >/dev/null 2>&1" 10 ||
    echo "note: no notice window showed for the picture"
desktop_shot root "$shots/desktop-notice.png"

# Exit from the tray: the process ends at once.
desktop_open_tray_popup || fail "a right click on the tray icon opened no popup"
xdotool key x
desktop_wait_for "! kill -0 $program_pid 2>/dev/null" 10 || fail "the program did not end after Exit"
echo "PASS: --start, tray states, run lost, waiting, resumed by itself, notices"
