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
