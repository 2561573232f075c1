#!/bin/bash
# Photographs the status window (with a sample tally, and empty) and the
# About box on a private virtual screen, so anyone can look at them.
# Builds nothing: give it a build folder that holds tools/kolt_window_demo.
#
#   tools/screenshot_windows.sh BUILD_DIR [OUT_DIR]
#
# OUT_DIR defaults to BUILD_DIR/screenshots. Needs Xvfb, jwm, xdotool and
# ImageMagick's import; prints SKIP and exits 77 where one is missing.
set -euo pipefail

build_dir=${1:?usage: $0 BUILD_DIR [OUT_DIR]}
out_dir=${2:-$build_dir/screenshots}
demo=$build_dir/tools/kolt_window_demo

if [[ ! -x $demo ]]; then
    echo "error: $demo not found; build the target kolt_window_demo first" >&2
    exit 1
fi
for tool in Xvfb jwm xdotool import; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
mkdir -p "$out_dir"

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
demo_pid=""
cleanup() {
    for pid in $demo_pid $wm_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display number itself and reports it.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
if [[ ! -s $work/display ]]; then
    echo "error: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=:$(head -n1 "$work/display")

# A plain window manager, so the windows get their title bars.
cat >"$work/jwmrc" <<'JWM'
<?xml version="1.0"?>
<JWM>
    <Desktops width="1" height="1"/>
    <WindowStyle><Font>Sans-9</Font></WindowStyle>
</JWM>
JWM
jwm -f "$work/jwmrc" 2>"$work/jwm.log" &
wm_pid=$!
sleep 1



shoot() {
    local which=$1 title=$2 file=$3
    QT_QPA_PLATFORM=xcb "$demo" "$which" 2>"$work/demo-$which.log" &
    demo_pid=$!
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1 || true)
        [[ -n $id ]] && break
        sleep 0.1
    done
    if [[ -z $id ]]; then
        echo "error: the $which window did not appear:" >&2
        cat "$work/demo-$which.log" >&2
        exit 1
    fi
    sleep 1  # let it paint
    import -window "$id" -frame "$out_dir/$file"
    kill "$demo_pid"
    wait "$demo_pid" 2>/dev/null || true
    demo_pid=""
    echo "$out_dir/$file"
}

shoot status "Ruduzo Status" status-window.png
shoot empty "Ruduzo Status" status-window-empty.png
shoot about "About" about-box.png
