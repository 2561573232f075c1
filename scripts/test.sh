#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
scripts/build.sh all
scripts/test-windows.sh
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --timeout 600
