#!/usr/bin/env bash
# Cross-compiles the logic and its tests for Windows with mingw-w64 and runs
# them under wine: the logic must stay free of anything Linux-only.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${WINDOWS_BUILD_DIR:-build-windows}
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
    echo "SKIP: mingw-w64 is not installed"
    exit 0
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DKOLT_BUILD_GUI=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target kolt_logic_tests
if ! command -v wine64 >/dev/null && [[ ! -x /usr/lib/wine/wine64 ]]; then
    echo "SKIP: wine is not installed; built only"
    exit 0
fi
export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$PWD/$build_dir/wineprefix}
ctest --test-dir "$build_dir" --output-on-failure --timeout 600
