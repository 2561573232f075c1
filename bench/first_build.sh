#!/usr/bin/env bash
# What a newcomer's first build costs: a fresh clone of this checkout's
# committed HEAD into a temporary folder, then scripts/build.sh (program by
# default, "all", or "windows" for scripts/build-windows.sh), with no
# compiler cache. Prints the wall time, the
# processor time (user + sys, all compiler processes) and the units that took
# longest; it judges nothing. On a machine shared with other work, processor
# time / cores is the wall time a quiet machine would show.
#
#   bench/first_build.sh [program|all|windows] [units-to-list]
set -euo pipefail
what=${1:-program}
top=${2:-12}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/first-build.XXXXXX")
trap 'rm -rf "$work"' EXIT

git clone --quiet --no-hardlinks "$source_dir" "$work/clone"
cd "$work/clone"
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
export CCACHE_DISABLE=1 BUILD_DIR="$work/clone/build" WINDOWS_BUILD_DIR="$work/clone/build"
case $what in
  program|all) build=(scripts/build.sh "$what") ;;
  windows) build=(scripts/build-windows.sh) ;;
  *) echo "usage: $0 [program|all|windows] [units-to-list]" >&2; exit 2 ;;
esac

# time, as a keyword, counts the children waited for: the whole build.
TIMEFORMAT='%R %U %S'
{ time "${build[@]}" >"$work/build.log" 2>&1; } 2>"$work/times" ||
  { cat "$work/build.log" >&2; exit 1; }
read -r wall user sys <"$work/times"
cores=$(nproc)
steps=$(grep -vc '^#' "$BUILD_DIR/.ninja_log")
awk -v r="$wall" -v u="$user" -v y="$sys" -v c="$cores" -v n="$steps" -v w="$what" 'BEGIN {
  printf "first build (%s), fresh clone, no compiler cache, %d cores\n", w, c
  printf "  wall             %6.1f s (configure included)\n", r
  printf "  processor        %6.1f s (user %.1f + sys %.1f)\n", u + y, u, y
  printf "  processor / %d    %6.1f s (the wall time of a quiet machine)\n", c, (u + y) / c
  printf "  build steps      %6d\n", n
}'
awk -F'\t' '!/^#/ { t += $2 - $1; if ($2 > e) e = $2 }
  END { printf "  steps summed     %6.1f s over %.1f s of ninja wall\n", t / 1000, e / 1000 }' "$BUILD_DIR/.ninja_log"
echo "  longest steps (s):"
# .ninja_log: start ms, end ms, mtime, output, hash (one line per output).
awk -F'\t' '!/^#/ { printf "%8.1f  %s\n", ($2 - $1) / 1000, $4 }' "$BUILD_DIR/.ninja_log" |
  sort -rn | head -n "$top"
