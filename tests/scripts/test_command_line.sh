#!/bin/bash
# The program's own options answer before any window system is touched:
# --help lists them, and a bad value is refused with a clear error and a
# non-zero status. Run without a display, so no window could open anyway.
#
#   test_command_line.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
program=${1:?usage: $0 KOLTPINGER [BUILD_DIR]}
unset DISPLAY WAYLAND_DISPLAY
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$program" --help >"$work/out" 2>"$work/err" || { echo "FAIL: --help failed"; cat "$work/err"; exit 1; }
for option in --web-host --targets; do
    grep -q -- "$option" "$work/out" || { echo "FAIL: --help does not list $option"; exit 1; }
done

for bad in "--targets 10.0.0.0/33" "--targets" "--web-host a/b" "--web-host host:70000" "--bogus"; do
    # shellcheck disable=SC2086
    if "$program" $bad >"$work/out" 2>"$work/err"; then
        echo "FAIL: '$bad' was accepted"
        exit 1
    fi
    grep -q "^koltpinger: " "$work/err" || { echo "FAIL: no clear error for '$bad':"; cat "$work/err"; exit 1; }
done
echo "PASS: command line"
