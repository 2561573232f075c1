#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
scripts/build.sh all
scripts/test-windows.sh build
# The Windows tests run under wine beside the Linux ones: both sides spend
# most of their time waiting on the programs they drive (a run's pings,
# wine starting up), not on the processor. The Windows side's report
# follows the Linux one's.
windows_log=$(mktemp "${TMPDIR:-/tmp}/kolt-windows-tests-XXXXXX")
scripts/test-windows.sh run >"$windows_log" 2>&1 &
windows_tests=$!
trap 'kill "$windows_tests" 2>/dev/null || true; rm -f "$windows_log"' EXIT
status=0
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --timeout 600 || status=1
wait "$windows_tests" || status=1
echo "== the Windows program, under wine"
cat "$windows_log"
exit $status
