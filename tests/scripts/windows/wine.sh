# Sourced by the scripts that run Windows programs under wine. Every run has
# a prefix and home of its own (never the user's), no debug chatter, and its
# wine server started in the network namespace of the program under test,
# because wine's sockets and ICMP requests are made by the server and its
# driver processes, not by the program.

WINE_LOADER=$(command -v wine64 || true)
[[ -n "$WINE_LOADER" ]] || WINE_LOADER=/usr/lib/wine/wine64
WINE_SERVER=$(command -v wineserver64 || command -v wineserver || true)
[[ -n "$WINE_SERVER" ]] || WINE_SERVER=/usr/lib/wine/wineserver64
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# WinINet would take a proxy from these; tests only ever talk to loopback.
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY no_proxy NO_PROXY

have_wine() { [[ -x "$WINE_LOADER" && -x "$WINE_SERVER" ]]; }

# wine_prefix DIR: a fresh prefix and home under DIR, copied from
# $KOLT_WINE_TEMPLATE when a ready one is given (a new one takes ~20 s).
wine_prefix() {
    local dir=$1
    mkdir -p "$dir/home"
    export HOME=$dir/home XDG_CONFIG_HOME=$dir/home/.config XDG_CACHE_HOME=$dir/home/.cache
    export XDG_DATA_HOME=$dir/home/.local/share XDG_STATE_HOME=$dir/home/.local/state
    export WINEPREFIX=$dir/prefix
    if [[ -n "${KOLT_WINE_TEMPLATE:-}" && -d "$KOLT_WINE_TEMPLATE/drive_c" ]]; then
        cp -a "$KOLT_WINE_TEMPLATE" "$WINEPREFIX"
    else
        "$WINE_LOADER" wineboot -i >/dev/null 2>&1
        "$WINE_SERVER" -w
    fi
}

# wine_in NS PROGRAM ARGS...: runs a Windows program with the wine server of
# the prefix started inside network namespace NS ("" for this one).
wine_in() {
    local ns=$1
    shift
    "$WINE_SERVER" -k 2>/dev/null || true
    "$WINE_SERVER" -w 2>/dev/null || true
    if [[ -n "$ns" ]]; then
        ip netns exec "$ns" "$WINE_SERVER" -p
        ip netns exec "$ns" "$WINE_LOADER" "$@"
    else
        "$WINE_SERVER" -p
        "$WINE_LOADER" "$@"
    fi
}

wine_stop() {
    [[ -n "${WINEPREFIX:-}" ]] || return 0
    "$WINE_SERVER" -k 2>/dev/null || true
    "$WINE_SERVER" -w 2>/dev/null || true
}

# wine_start_web DIR: a loopback web server that answers every request with
# 200, on a port of its choosing written to DIR/web.port; sets
# wine_web_pid. Fails when it has not started within 10 s.
wine_start_web() {
    python3 - "$1/web.port" >"$1/web.log" 2>&1 <<'PY' &
import http.server, socketserver, sys
class H(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200); self.send_header("Content-Length", "2"); self.end_headers(); self.wfile.write(b"ok")
    def log_message(self, *a): pass
with socketserver.TCPServer(("127.0.0.1", 0), H) as s:
    open(sys.argv[1], "w").write(str(s.server_address[1]))
    s.serve_forever()
PY
    wine_web_pid=$!
    local _
    for _ in $(seq 100); do
        [[ -s $1/web.port ]] && return 0
        sleep 0.1
    done
    return 1
}

# wine_desktop [CLEANUP]: a desktop for a Windows program (lib/desktop.sh,
# sourced first): X, jwm with its dock (the X tray wine's icons dock into),
# a fresh prefix in the desktop's work folder with its server running. On
# exit the server, then CLEANUP (a command of the caller's), then the
# desktop end.
wine_desktop() {
    # shellcheck disable=SC2064
    trap "wine_stop; ${1:-:}; desktop_cleanup" EXIT
    desktop_start_x
    desktop_start_jwm_with_dock
    wine_prefix "$desktop_work/wine"
    "$WINE_SERVER" -p
}

# wine_keys_to WIN KEYS...: keys typed into a Windows program's window
# once it has the focus. wine makes the window the foreground in the
# program's own thread a moment after the window manager reports it
# active; keys typed in that moment went astray (one round in 15 to 40
# lost two of Tab, Tab, Tab, so the Space pressed Start), none in 80 rounds
# after a fifth of a second.
wine_keys_to() {
    local win=$1
    shift
    desktop_focus "$win"
    sleep 0.2
    xdotool key "$@"
}

# wine's tray icon: a small window of its explorer, docked in jwm's tray.
wine_tray_icon_shown() {
    local id WIDTH HEIGHT X Y SCREEN WINDOW
    for id in $(xdotool search --onlyvisible --class 'explorer' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        ((WIDTH <= 48 && HEIGHT <= 48 && Y < 40)) && return 0
    done
    return 1
}
