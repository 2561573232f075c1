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
scripts/build-windows.sh "$build_dir"
cmake --build "$build_dir" --parallel --target kolt_logic_tests
source tests/scripts/windows/wine.sh
if ! have_wine; then
    echo "SKIP: wine is not installed; built only"
    exit 0
fi
# One prefix made here and copied for every test: making one takes ~20 s.
template=$(mktemp -d "${TMPDIR:-/tmp}/kolt-wine-template-XXXXXX")
trap 'WINEPREFIX=$template/prefix wine_stop; rm -rf "$template"' EXIT
(wine_prefix "$template" && wine_stop)
export KOLT_WINE_TEMPLATE=$template/prefix
ctest --test-dir "$build_dir" --output-on-failure --timeout 600
