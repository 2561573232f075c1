#!/bin/bash
# The systemd user unit: systemd-analyze accepts it without a word, it
# starts the program with --headless and restarts it after a failure, and
# cmake --install puts it where systemd looks for user units, naming the
# installed program.
#
#   test_systemd_unit.sh KOLTPINGER BUILD_DIR
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
program=$(realpath "${1:?usage: $0 KOLTPINGER BUILD_DIR}")
build_dir=$(realpath "${2:?usage: $0 KOLTPINGER BUILD_DIR}")
command -v systemd-analyze >/dev/null || { echo "SKIP: systemd-analyze is not installed"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

unit=$build_dir/koltpinger.service
[[ -f $unit ]] || fail "no unit in the build tree"
grep -qx "ExecStart=$program --headless" "$unit" || fail "ExecStart does not run $program --headless"
grep -qx 'Restart=on-failure' "$unit" || fail "the unit does not restart on failure"
grep -qx 'WantedBy=default.target' "$unit" || fail "the unit is not wanted from login"

# A user manager's view; any remark (an unknown key, say) is a failure too.
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR=$work/runtime systemd-analyze --user verify "$unit" >"$work/verify.log" 2>&1 ||
    { cat "$work/verify.log" >&2; fail "systemd-analyze rejects the unit"; }
[[ ! -s $work/verify.log ]] || { cat "$work/verify.log" >&2; fail "systemd-analyze has remarks on the unit"; }

# Installed: beside the programs, naming the installed one.
cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
installed=$work/prefix/lib/systemd/user/koltpinger.service
[[ -f $installed ]] || fail "cmake --install did not install the unit in lib/systemd/user"
grep -qx "ExecStart=$work/prefix/bin/koltpinger --headless" "$installed" || fail "the installed unit names $(grep ExecStart "$installed")"
[[ -x $work/prefix/bin/koltpinger-headless ]] || fail "the headless program is not installed beside koltpinger"
XDG_RUNTIME_DIR=$work/runtime systemd-analyze --user verify "$installed" >"$work/verify2.log" 2>&1 ||
    { cat "$work/verify2.log" >&2; fail "systemd-analyze rejects the installed unit"; }
[[ ! -s $work/verify2.log ]] || { cat "$work/verify2.log" >&2; fail "systemd-analyze has remarks on the installed unit"; }
echo "PASS"
