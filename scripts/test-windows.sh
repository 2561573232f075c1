#!/usr/bin/env bash
# The Windows side of the test command: builds the program, its installer
# and the logic tests with mingw-w64 (scripts/build-windows.sh), then runs
# under wine the logic tests with the Windows backends (in namespaces of
# their own, as root) and the installed program end to end on a virtual
# desktop. Screenshots go to <build dir>/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${WINDOWS_BUILD_DIR:-build-windows}
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v makensis >/dev/null; then
    echo "SKIP: mingw-w64 or NSIS is not installed"
    exit 0
fi
source tests/scripts/windows/wine.sh
# One prefix for every test to copy, made while the compiler works: making
# one takes ~20 s.
template=""
if have_wine; then
    template=$(mktemp -d "${TMPDIR:-/tmp}/kolt-wine-template-XXXXXX")
    trap 'WINEPREFIX=$template/prefix wine_stop; rm -rf "$template"' EXIT
    (wine_prefix "$template" && wine_stop) >"$template.log" 2>&1 &
    template_maker=$!
fi
scripts/build-windows.sh "$build_dir"
cmake --build "$build_dir" --parallel "$(nproc)" --target kolt_logic_tests kolt_win32_window_tests
if [[ -z $template ]]; then
    echo "SKIP: wine is not installed; built only"
    exit 0
fi
wait "$template_maker" || { cat "$template.log"; rm -f "$template.log"; exit 1; }
rm -f "$template.log"
export KOLT_WINE_TEMPLATE=$template/prefix
ctest --test-dir "$build_dir" --output-on-failure --timeout 600
