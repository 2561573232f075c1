#!/bin/bash
# A copy of the program without its web module beside it (nor where the
# package puts it): Start runs, the connection check fails as "No" with
# the reason in the log and on standard error, and the window stays up.
# Runs in a network namespace that has nothing but loopback.
#
#   test_web_module_missing_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/lib/desktop.sh"
desktop_begin_test "$@"
desktop_require Xvfb jwm trayer xdotool xwininfo import

desktop_private_folders
log=$XDG_STATE_HOME/KoltPinger.log
desktop_start_x
desktop_start_wm
desktop_start_tray
desktop_start_web
port=$desktop_web_port

# The program alone, in a folder of its own.
mkdir -p "$desktop_work/alone/bin"
cp "$program" "$desktop_work/alone/bin/"
"$desktop_work/alone/bin/koltpinger" --web-host "127.0.0.1:$port" --targets 127.0.0.0/8 \
    >"$desktop_work/program.log" 2>&1 &
program_pid=$!
desktop_pids+=("$program_pid")

win=$(desktop_wait_window "Orvenna's Ruduzo" 15) || desktop_fail "the main window did not show"
# The log box, then Start.
desktop_keys_to "$win" Tab Tab Tab space alt+s

desktop_wait_for "grep -q -- '- Connected = FALSE\$' '$log'" 15 ||
    desktop_fail "the check did not fail (log: $(cat "$log" 2>/dev/null))"
import -window root "$shots/web-module-missing.png"
reason="The web check's module koltpinger-web.so could not be loaded, so every web check fails: "
grep -qF -- "-Kolt Ruduzo- $reason" "$log" || desktop_fail "the log does not say why the check failed"
grep -qF -- "$reason" "$desktop_work/program.log" || desktop_fail "standard error does not say why"
kill -0 "$program_pid" 2>/dev/null || desktop_fail "the program ended"
xwininfo -id "$win" | grep -q 'Map State: IsViewable' || desktop_fail "the window did not stay up"
echo "PASS: without its web module the check fails with the reason in the log"
