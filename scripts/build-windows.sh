#!/usr/bin/env bash
# Builds the Windows program (koltpinger.exe, statically linked) and its
# installer (koltpinger-VERSION-setup.exe) with mingw-w64 and NSIS, into
# OUT_DIR (default build-windows), and prints where both are.
set -euo pipefail
cd "$(dirname "$0")/.."
out_dir=${1:-${WINDOWS_BUILD_DIR:-build-windows}}
for tool in x86_64-w64-mingw32-g++-posix makensis; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$out_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DKOLT_BUILD_GUI=ON -DCMAKE_BUILD_TYPE=MinSizeRel "${launcher[@]}" >/dev/null
cmake --build "$out_dir" --parallel "$(nproc)" --target koltpinger installer
{ read -r exe; read -r installer; } <"$out_dir/windows-products.txt"
echo "program:   $exe"
echo "installer: $installer"
