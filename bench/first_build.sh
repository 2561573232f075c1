#!/usr/bin/env bash
# What a newcomer's first build costs: a fresh clone of this checkout's
# committed HEAD into a temporary folder, then scripts/build.sh (program by
# default, or "all"), with no compiler cache. Prints the wall time, the
# processor time (user + sys, all compiler processes) and the units that took
# longest; it judges nothing. On a machine shared with other work, processor
# time / cores is the wall time a quiet machine would show.
#
#   bench/first_build.sh [program|all] [units-to-list]
set -euo pipefail
what=${1:-program}
top=${2:-12}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/first-build.XXXXXX")
trap 'rm -rf "$work"' EXIT

git clone --quiet --no-hardlinks "$source_dir" "$work/clone"
cd "$work/clone"
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
export CCACHE_DISABLE=1 BUILD_DIR="$work/clone/build"

# bash's times builtin counts the children waited for: the whole build.
start=$(date +%s.%N)
scripts/build.sh "$what" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
end=$(date +%s.%N)
read -r _ _ < <(times | head -1)
read -r child_user child_sys < <(times | tail -1)

to_seconds() {  # 1m23.456s -> 83.456
  awk -v t="$1" 'BEGIN { split(t, p, "m"); sub("s", "", p[2]); printf "%.1f", p[1] * 60 + p[2] }'
}
user=$(to_seconds "$child_user")
sys=$(to_seconds "$child_sys")
cores=$(nproc)
steps=$(grep -vc '^#' "$BUILD_DIR/.ninja_log")
awk -v s="$start" -v e="$end" -v u="$user" -v y="$sys" -v c="$cores" -v n="$steps" -v w="$what" 'BEGIN {
  printf "first build (%s), fresh clone, no compiler cache, %d cores\n", w, c
  printf "  wall             %6.1f s (configure included)\n", e - s
  printf "  processor        %6.1f s (user %.1f + sys %.1f)\n", u + y, u, y
  printf "  processor / %d    %6.1f s (the wall time of a quiet machine)\n", c, (u + y) / c
  printf "  build steps      %6d\n", n
}'
echo "  longest steps (s):"
# .ninja_log: start ms, end ms, mtime, output, hash (one line per output).
awk -F'\t' '!/^#/ { printf "%8.1f  %s\n", ($2 - $1) / 1000, $4 }' "$BUILD_DIR/.ninja_log" |
  sort -rn | head -n "$top"
