#!/usr/bin/env bash
# Installs what building and running needs, builds only the program, and
# starts it with this script's arguments (scripts/run.sh --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
scripts/build.sh program
exec "${BUILD_DIR:-build}/koltpinger" "$@"
