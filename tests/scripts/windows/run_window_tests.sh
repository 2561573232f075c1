#!/bin/bash
# Runs the Windows window tests under wine on a private virtual screen, once
# at each of 96, 120 and 144 dots per inch (the density wine's windows take
# from the user's LogPixels setting when its server starts). The tests talk
# to stand-ins only; the network namespace keeps it so.
#
#   run_window_tests.sh EXE [GTEST ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/desktop.sh"
desktop_isolate_network "$0" "$@"
source "$here/wine.sh"
exe=$(realpath "${1:?usage: $0 EXE [GTEST ARGS...]}")
shift
desktop_require Xvfb
have_wine || { echo "SKIP: wine is not installed"; exit 77; }

cleanup() {
    wine_stop
    desktop_cleanup
}
trap cleanup EXIT

desktop_start_x
wine_prefix "$desktop_work/wine"
status=0
for dpi in ${KOLT_TEST_DPIS:-96 120 144}; do
    wine_stop
    "$WINE_LOADER" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wine_stop
    echo "== at $dpi dpi"
    KOLT_TEST_DPI=$dpi "$WINE_LOADER" "$exe" "$@" || status=1
done
exit $status
