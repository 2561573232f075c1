# Shared by the scripts that drive the real program: a private virtual
# screen with a small window manager and a tray host, a loopback web server,
# and the clean-up of all of them. Source it; call desktop_cleanup on exit.

desktop_pids=()
desktop_work=$(mktemp -d)

desktop_cleanup() {
    local pid
    for pid in "${desktop_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${desktop_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$desktop_work"
}

desktop_require() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
}

# Re-runs the calling script in a network namespace of its own that has
# nothing but loopback, so whatever the program does cannot leave the
# machine. Call with "$0" "$@" before anything else.
desktop_isolate_network() {
    if [[ ${KOLT_NET_ISOLATED:-} == 1 ]]; then
        ip link set lo up 2>/dev/null || true
        return 0
    fi
    local unshare_args=(--net)
    [[ $(id -u) -eq 0 ]] || unshare_args=(--map-root-user --net)
    if ! unshare "${unshare_args[@]}" true 2>/dev/null; then
        echo "SKIP: cannot make a private network namespace here (unshare --net)"
        exit 77
    fi
    KOLT_NET_ISOLATED=1 exec unshare "${unshare_args[@]}" bash "$@"
}

# The opening of a desktop test run as SCRIPT KOLTPINGER [BUILD_DIR]: the
# script goes on in a network namespace of its own and cleans up on exit;
# sets program (the program under test) and shots (its screenshot folder).
desktop_begin_test() {
    desktop_isolate_network "$0" "$@"
    trap desktop_cleanup EXIT
    program=$(realpath "${1:?usage: $0 KOLTPINGER [BUILD_DIR]}")
    shots=${2:-$(dirname "$program")}/screenshots
    mkdir -p "$shots"
}

# Runs the calling script once per window manager, jwm and openbox (where
# installed), each run on a screen of its own: call as desktop_each_wm
# "WHAT PASSED" "$0" "$@" after desktop_begin_test. In the first call it runs
# them all and exits; in each run it sets wm (the window manager's name,
# from $KOLT_WM, which also picks one by hand) and returns.
desktop_each_wm() {
    local passed=$1 wms=(jwm) one
    shift
    if [[ -n ${KOLT_WM:-} ]]; then
        wm=$KOLT_WM
        return 0
    fi
    if command -v openbox >/dev/null; then
        wms+=(openbox)
    else
        echo "note: openbox is not installed; checked under jwm only"
    fi
    for one in "${wms[@]}"; do
        echo "--- $one"
        KOLT_WM=$one bash "$@" || exit $?
    done
    echo "PASS: $passed under ${wms[*]}"
    exit 0
}

desktop_start_x() {
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$desktop_work/display" 2>"$desktop_work/xvfb.log" &
    desktop_pids+=($!)
    local _
    for _ in $(seq 100); do
        [[ -s $desktop_work/display ]] && break
        sleep 0.1
    done
    [[ -s $desktop_work/display ]] || { echo "error: Xvfb did not start" >&2; cat "$desktop_work/xvfb.log" >&2; exit 1; }
    export DISPLAY=:$(head -n1 "$desktop_work/display")
}

# Starts jwm on one desktop, focus on click, with these lines added to its
# settings (a tray, the styles of a panel).
desktop_start_jwm() {
    {
        echo '<?xml version="1.0"?>'
        echo '<JWM>'
        echo '    <Desktops width="1" height="1"/>'
        echo '    <WindowStyle><Font>Sans-9</Font></WindowStyle>'
        echo '    <FocusModel>click</FocusModel>'
        printf '    %s\n' "$@"
        echo '</JWM>'
    } >"$desktop_work/jwmrc"
    jwm -f "$desktop_work/jwmrc" >"$desktop_work/jwm.log" 2>&1 &
    desktop_pids+=($!)
}

# True while some client owns the X selection $1 (a window manager's
# WM_S0, a system tray's _NET_SYSTEM_TRAY_S0): what it serves is ready.
desktop_selection_owned() {
    python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
d = x.XOpenDisplay(None)
sys.exit(0 if d and x.XGetSelectionOwner(d, x.XInternAtom(d, sys.argv[1].encode(), 0)) else 1)
PY
}

# Waits until a window manager has announced itself on the root window.
desktop_wait_wm() {
    desktop_wait_for "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" 30 ||
        desktop_fail "the window manager did not start: $(cat "$desktop_work"/{jwm,openbox}.log 2>/dev/null)"
}

# Waits until a system tray takes icons.
desktop_wait_tray() {
    desktop_wait_for "desktop_selection_owned _NET_SYSTEM_TRAY_S0" 30 || desktop_fail "the system tray did not start"
}

desktop_start_wm() {
    # No tray of its own: the tray host is trayer, started separately.
    desktop_start_jwm
    desktop_wait_wm
}

# jwm with a dock at the top of the screen: the system tray that wine's
# icons dock into, clear of the main window in the lower right.
desktop_start_jwm_with_dock() {
    desktop_start_jwm '<Tray x="-1" y="0" height="28" width="160" autohide="off"><Dock/></Tray>'
    desktop_wait_wm
    desktop_wait_tray
}

# jwm as a user has it: a panel along the bottom of the screen with a task
# list and jwm's own tray (no trayer needed).
desktop_start_jwm_with_panel() {
    desktop_start_jwm '<TrayStyle><Font>Sans-9</Font></TrayStyle>' \
        '<TaskListStyle list="all" group="true"><Font>Sans-9</Font></TaskListStyle>' \
        '<Tray x="0" y="-1" height="25" autohide="off"><TaskList maxwidth="256"/><Dock/></Tray>'
    desktop_wait_wm
    # The panel is the tray's window: up once the tray takes icons.
    desktop_wait_tray
}

# Openbox with its stock settings: a frame of other sizes than jwm's, no
# panel and no tray of its own (trayer is started separately).
desktop_start_openbox() {
    openbox --sm-disable >"$desktop_work/openbox.log" 2>&1 &
    desktop_pids+=($!)
    desktop_wait_wm
}

desktop_start_tray() {
    trayer --edge top --align right --widthtype pixel --width 120 --heighttype pixel --height 24 \
        --SetDockType true --transparent false >"$desktop_work/trayer.log" 2>&1 &
    desktop_pids+=($!)
    desktop_wait_tray
}

# A loopback web server answering every request, ended with the rest; sets
# desktop_web_port. Call it as it is, never as $(desktop_start_web): a
# command substitution runs it in a subshell, whose record of the server is
# lost, so the clean-up could never end it. Every request it answers adds
# a line to $desktop_web_requests.
desktop_web_port=""
desktop_web_requests=""
desktop_start_web() {
    ((BASH_SUBSHELL == 0)) || desktop_fail "desktop_start_web run in a subshell: its server would outlive the test"
    desktop_web_requests=$desktop_work/web.requests
    : >"$desktop_web_requests"
    python3 - "$desktop_work/web.port" "$desktop_web_requests" >"$desktop_work/web.log" 2>&1 <<'PY' &
import http.server, socketserver, sys
class H(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(sys.argv[2], "a") as requests: requests.write(self.path + "\n")
        self.send_response(200); self.send_header("Content-Length", "2"); self.end_headers(); self.wfile.write(b"ok")
    def log_message(self, *a): pass
with socketserver.TCPServer(("127.0.0.1", 0), H) as s:
    open(sys.argv[1] + ".part", "w").write(str(s.server_address[1]))
    import os; os.rename(sys.argv[1] + ".part", sys.argv[1])
    s.serve_forever()
PY
    desktop_pids+=($!)
    desktop_wait_for "[[ -s '$desktop_work/web.port' ]]" 10 || desktop_fail "the web server did not start"
    desktop_web_port=$(cat "$desktop_work/web.port")
}

# Saves a picture of window $1 ("root": the whole screen) to $2 once what
# it shows has settled (two looks alike); further arguments go to import.
desktop_shot() {
    local target=$1 file=$2 last="" now _
    shift 2
    for _ in $(seq 30); do
        now=$(import -window "$target" "$@" rgb:- 2>/dev/null | md5sum)
        [[ $now == "$last" ]] && break
        last=$now
        sleep 0.1
    done
    import -window "$target" "$@" "$file" 2>/dev/null || true
}

# How many windows of the program are shown (an open menu is one more).
desktop_windows_shown() { xdotool search --onlyvisible --classname koltpinger 2>/dev/null | wc -l; }

# Types keys $2... into window $1 to open a menu, and waits until it shows;
# desktop_menu_closed then waits until it has gone again.
desktop_menu_base=0
desktop_open_menu() {
    local win=$1
    shift
    desktop_menu_base=$(desktop_windows_shown)
    desktop_keys_to "$win" "$@"
    desktop_wait_for '(( $(desktop_windows_shown) > desktop_menu_base ))' 5
}
desktop_menu_closed() {
    desktop_wait_for '(( $(desktop_windows_shown) <= desktop_menu_base ))' 5
}

# Makes $1 the active window and waits until it has the keyboard focus.
desktop_focus() {
    local win=$1
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    desktop_wait_for "[[ \$(xdotool getactivewindow 2>/dev/null) == '$win' ]]" 10 ||
        desktop_fail "the window $win did not take the focus"
}

# Types keys into window $1 as a user does: it gets the focus first, and the
# keys go to the window that has it (not sent to a window in the background,
# which a toolkit may take differently).
desktop_keys_to() {
    local win=$1
    shift
    desktop_focus "$win"
    xdotool key "$@"
}

# A loopback web server answering every request on port $1 (0: any free
# one), which it can take again after a stop: a test stops it to take the
# line away and starts it on the same port to give it back. Sets
# desktop_web_pid; the port is in $desktop_work/web.port.
desktop_serve_web() {
    rm -f "$desktop_work/web.port"
    python3 - "$1" "$desktop_work/web.port" >>"$desktop_work/web.log" 2>&1 <<'PY' &
import http.server, socketserver, sys
class H(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200); self.send_header("Content-Length", "2"); self.end_headers(); self.wfile.write(b"ok")
    def log_message(self, *a): pass
socketserver.TCPServer.allow_reuse_address = True
with socketserver.TCPServer(("127.0.0.1", int(sys.argv[1])), H) as s:
    open(sys.argv[2], "w").write(str(s.server_address[1]))
    s.serve_forever()
PY
    desktop_web_pid=$!
    desktop_pids+=("$desktop_web_pid")
    desktop_wait_for '[[ -s $desktop_work/web.port ]]' 10
}

# Waits up to $2 seconds for a visible window whose name matches $1; prints
# its id. A wait ends as soon as the window shows, so a long bound costs
# nothing: give a minute where a loaded machine may be that slow.
desktop_wait_window() {
    local pattern=$1 limit=${2:-10} id="" _
    for _ in $(seq $((limit * 10))); do
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1 || true)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits up to $2 seconds for the shell command $1 to succeed.
desktop_wait_for() {
    local condition=$1 limit=${2:-10} _
    for _ in $(seq $((limit * 10))); do
        eval "$condition" && return 0
        sleep 0.1
    done
    return 1
}

desktop_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A copy of the program (and any library or module of the build it needs) that the
# user $1 can run, in the desktop's work folder, made reachable for that
# user: the build may lie in a folder only its owner can enter (a checkout
# in a home of mode 0700). Prints the copy's path; exits 77 when the user
# still cannot run it, so call it as: program=$(desktop_program_for_user
# USER "$program") || exit $?
desktop_program_for_user() {
    local user=$1 program=$2 copy=$desktop_work/program lib
    mkdir -p "$copy"
    cp "$program" "$copy/"
    # Libraries from the build's own folders go beside it.
    while read -r lib; do
        [[ -n $lib ]] && cp "$lib" "$copy/"
    done < <(ldd "$program" 2>/dev/null | awk -v build="$(dirname "$program")" '$3 ~ "^" build {print $3}')
    # So does the web check's module, which the program loads from beside it.
    [[ ! -f $(dirname "$program")/koltpinger-web.so ]] || cp "$(dirname "$program")/koltpinger-web.so" "$copy/"
    chmod 755 "$desktop_work" "$copy"
    chmod -R a+rX "$copy"
    if ! setpriv --reuid="$user" --regid=nogroup --clear-groups test -x "$copy/$(basename "$program")"; then
        echo "SKIP: the user $user cannot reach $copy (a folder above it is closed to others)" >&2
        exit 77
    fi
    echo "$copy/$(basename "$program")"
}

# An empty home and per-user folders for the program: settings, log, runtime.
desktop_private_folders() {
    export HOME=$desktop_work/home
    export XDG_CONFIG_HOME=$HOME/config XDG_STATE_HOME=$HOME/state XDG_DATA_HOME=$HOME/data
    export XDG_CACHE_HOME=$HOME/cache XDG_RUNTIME_DIR=$HOME/runtime
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}

# Inside the private namespace only: 198.51.100.0/26 answers (it is local)
# and the rest of 198.51.100.0/24 lies behind a link nobody listens on, so
# pings there meet answers and time-outs and a run does not end by itself.
desktop_mixed_targets() {
    [[ ${KOLT_NET_ISOLATED:-} == 1 ]] || desktop_fail "mixed targets need the private namespace"
    if ! ip link add kolt-net type veth peer name kolt-peer 2>"$desktop_work/ip.log"; then
        echo "SKIP: cannot make a private link in the namespace ($(cat "$desktop_work/ip.log"))"
        exit 77
    fi
    ip link set kolt-net up
    ip link set kolt-peer up
    ip addr add 198.51.100.254/24 dev kolt-net
    ip route add local 198.51.100.0/26 dev lo
}

# Finds the tray icon, a small window of the program's that the tray host
# has taken in; sets desktop_tray_icon.
desktop_tray_icon=""
desktop_find_tray_icon() {
    local id WIDTH HEIGHT X Y SCREEN WINDOW
    for id in $(xdotool search --onlyvisible --classname koltpinger 2>/dev/null); do
        # A window can go between the search and this question (a popup
        # closing): then it is not the icon.
        WIDTH=0 HEIGHT=0
        eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
        ((WIDTH > 0 && HEIGHT > 0)) || continue
        if ((WIDTH <= 48 && HEIGHT <= 48)); then
            desktop_tray_icon=$id
            return 0
        fi
    done
    return 1
}

# Right-clicks the tray icon until its popup shows (one more window of ours),
# up to three times: on a loaded machine the tray may have embedded the icon
# before the icon takes clicks.
desktop_open_tray_popup() {
    local before _
    before=$(xdotool search --onlyvisible --classname koltpinger | wc -l)
    for _ in 1 2 3; do
        desktop_find_tray_icon || return 1
        xdotool mousemove --window "$desktop_tray_icon" 8 8 click 3
        desktop_wait_for '(( $(xdotool search --onlyvisible --classname koltpinger | wc -l) > before ))' 3 && return 0
    done
    return 1
}
