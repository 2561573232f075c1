#!/bin/bash
# The program's own options answer before any window system is touched:
# --help lists them, --version names the program and the project's version,
# and a bad value or an unknown option (one dash or two) is refused with a
# clear error and status 2, while Qt's own options are left to Qt. Run
# without a display, so no window could open anyway; and without one the
# program says so in one line and ends with status 1.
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

# The version the build was configured with, when the build folder is given.
expected_version='[0-9]+\.[0-9]+\.[0-9]+'
if [[ -n ${2:-} && -f $2/CMakeCache.txt ]]; then
    expected_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$2/CMakeCache.txt" | sed 's/\./\\./g')
fi
for args in "--version" "-platform offscreen -reverse --version"; do
    # shellcheck disable=SC2086
    "$program" $args >"$work/out" 2>"$work/err" || { echo "FAIL: '$args' failed"; cat "$work/err"; exit 1; }
    grep -Eqx "koltpinger \(Kolt Ruduzo\) $expected_version" "$work/out" ||
        { echo "FAIL: '$args' printed no 'koltpinger (Kolt Ruduzo) $expected_version':"; cat "$work/out"; exit 1; }
done

for bad in "--targets 10.0.0.0/33" "--targets" "--web-host a/b" "--web-host host:70000" "--bogus" "-x" \
    "-platform offscreen -x" "-platform"; do
    status=0
    # shellcheck disable=SC2086
    timeout 20 "$program" $bad >"$work/out" 2>"$work/err" || status=$?
    [[ $status == 2 ]] || { echo "FAIL: '$bad' ended with status $status, not 2:"; cat "$work/err"; exit 1; }
    grep -q "^koltpinger: " "$work/err" || { echo "FAIL: no clear error for '$bad':"; cat "$work/err"; exit 1; }
done
# Without a display (none named, or one that names no server) the window
# cannot open: one line that names --headless, and status 1 (not Qt's abort).
for display in "" "/nonexistent/kolt-display:0"; do
    status=0
    DISPLAY=$display HOME=$work XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM= timeout 20 "$program" >"$work/out" 2>"$work/err" ||
        status=$?
    [[ $status == 1 ]] || { echo "FAIL: with DISPLAY='$display' it ended with status $status, not 1:"; cat "$work/err"; exit 1; }
    [[ $(wc -l <"$work/err") == 1 ]] && grep -q -- "--headless" "$work/err" ||
        { echo "FAIL: with DISPLAY='$display' it did not say in one line to use --headless:"; cat "$work/err"; exit 1; }
done
echo "PASS: command line"
