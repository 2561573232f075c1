# A headless sway for the scripts that drive the real program on Wayland:
# no screen, no input devices, software drawing, no X server (no XWayland),
# run as an ordinary user the way a desktop session is. Source it after
# desktop.sh (which owns the work folder, the clean-up and the waits); call
# desktop_private_folders first, since sway and its clients meet through
# $XDG_RUNTIME_DIR.
#
#   sway_start no-bar|bar [LINE...]   sway with no tray host, or with swaybar
#                                     (a StatusNotifierItem host) on a
#                                     session bus of its own; LINEs are
#                                     added to sway's settings
#   sway_as_user CMD...               runs CMD as that user, in the session
#   sway_msg ARGS...                  swaymsg to this sway
#   sway_wait_window PATTERN [S]      waits for a window whose title matches
#   sway_window PATTERN               the window's node in the tree (JSON)
#   sway_focused_title                the title of the focused window
#   sway_shot FILE                    a screenshot of the whole output (grim)
#   sway_keys WTYPE-ARGS...           keys typed into the focused window
#   sway_spawn LOG CMD...             CMD started as the user, in the background
#   sway_stop                         ends those, then sway
#
# Sets sway_user, WAYLAND_DISPLAY and SWAYSOCK; unsets DISPLAY, so a
# program started with sway_as_user finds Wayland only.

sway_user=${sway_user:-nobody}
sway_pid=""

sway_require() {
    desktop_require sway swaymsg grim wtype jq setpriv
    if [[ $(id -u) -ne 0 ]]; then
        echo "SKIP: needs root to run the session as another user"
        exit 77
    fi
    # Qt's Wayland platform and its window shell: without them a Qt program
    # has no Wayland window at all.
    if ! compgen -G '/usr/lib/*/qt6/plugins/wayland-shell-integration/libxdg-shell.so' >/dev/null; then
        echo "SKIP: Qt's Wayland platform (qt6-wayland) is not installed"
        exit 77
    fi
}

# The command line that runs what follows it as the user, in the session.
sway_user_command() {
    sway_command=(setpriv --reuid="$sway_user" --regid=nogroup --clear-groups --inh-caps=-all
        env -u DISPLAY HOME="$HOME" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_STATE_HOME="$XDG_STATE_HOME"
        XDG_DATA_HOME="$XDG_DATA_HOME" XDG_CACHE_HOME="$XDG_CACHE_HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR")
    [[ -z ${WAYLAND_DISPLAY:-} ]] || sway_command+=(WAYLAND_DISPLAY="$WAYLAND_DISPLAY")
    [[ -z ${SWAYSOCK:-} ]] || sway_command+=(SWAYSOCK="$SWAYSOCK")
    [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]] || sway_command+=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
}

sway_as_user() {
    local sway_command
    sway_user_command
    "${sway_command[@]}" "$@"
}

# Starts CMD... as the user in the background, its output into LOG; the
# process (setpriv, then CMD itself) is ended by desktop_cleanup. Sets
# sway_spawned to its id.
sway_spawned=""
sway_clients=()
sway_spawn() {
    local log=$1 sway_command
    shift
    sway_user_command
    "${sway_command[@]}" "$@" >"$log" 2>&1 &
    sway_spawned=$!
    desktop_pids+=("$sway_spawned")
    sway_clients+=("$sway_spawned")
}

# Ends what was started in the session, then sway: clients that lose their
# compositor abort.
sway_stop() {
    local pid
    for pid in "${sway_clients[@]}"; do [[ $pid == "$sway_pid" ]] || kill "$pid" 2>/dev/null || true; done
    for pid in "${sway_clients[@]}"; do [[ $pid == "$sway_pid" ]] || wait "$pid" 2>/dev/null || true; done
    kill "$sway_pid" 2>/dev/null || true
    wait "$sway_pid" 2>/dev/null || true
    sway_clients=()
}

sway_msg() { sway_as_user swaymsg "$@"; }

sway_start() {
    local mode=${1:?usage: sway_start no-bar|bar [LINE...]} config=$desktop_work/sway.config _
    shift
    chmod 755 "$desktop_work"
    chown -R "$sway_user" "$HOME"
    unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
    {
        echo 'xwayland disable'
        echo 'output * resolution 1280x800 position 0 0 bg #305080 solid_color'
        echo 'default_border normal 2'
        echo 'font pango:Sans 9'
        # As the desktops people use do with a launcher's token: the window
        # that presents one comes to the front.
        echo 'focus_on_window_activation focus'
        printf '%s\n' "$@"
    } >"$config"
    if [[ $mode == bar ]]; then
        desktop_require dbus-daemon swaybar
        # swaybar watches and hosts StatusNotifierItems on the session bus.
        install -m 644 -o "$sway_user" /dev/null "$desktop_work/sway-bus"
        sway_spawn "$desktop_work/sway-bus.log" sh -c 'exec dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$1"' \
            - "$desktop_work/sway-bus"
        desktop_wait_for '[[ -s $desktop_work/sway-bus ]]' 10 || desktop_fail "no session bus"
        export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$desktop_work/sway-bus")
        printf '%s\n' 'bar {' '    position top' '    status_command while :; do echo; sleep 3600; done' \
            '    tray_output *' '    tray_padding 2' '}' >>"$config"
    elif [[ $mode != no-bar ]]; then
        desktop_fail "sway_start: no-bar or bar, not $mode"
    fi
    chmod 644 "$config"
    sway_spawn "$desktop_work/sway.log" env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sway --config "$config"
    sway_pid=$sway_spawned
    local socket=""
    for _ in $(seq 600); do
        socket=$(cd "$XDG_RUNTIME_DIR" && compgen -G 'wayland-[0-9]*' | grep -v lock | head -n1 || true)
        SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n1 || true)
        [[ -n $socket && -n $SWAYSOCK ]] && break
        kill -0 "$sway_pid" 2>/dev/null || break
        sleep 0.1
    done
    [[ -n $socket && -n $SWAYSOCK ]] || { cat "$desktop_work/sway.log" >&2; desktop_fail "sway did not start"; }
    export WAYLAND_DISPLAY=$socket SWAYSOCK
    desktop_wait_for 'sway_msg -t get_outputs >/dev/null 2>&1' 60 || desktop_fail "sway does not answer"
    # No input devices: a keyboard that stays (a virtual one, idle for a
    # day) gives the seat its keyboard before any window shows, so clients
    # have theirs when sway_keys types with another one.
    sway_spawn "$desktop_work/keyboard.log" wtype -s 86400000
    desktop_wait_for 'sway_msg -t get_inputs | jq -e "any(.[]; .type == \"keyboard\")" >/dev/null' 60 ||
        desktop_fail "sway took no keyboard"
    if [[ $mode == bar ]]; then
        desktop_wait_for 'sway_as_user dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.NameHasOwner string:org.kde.StatusNotifierWatcher 2>/dev/null | grep -q true' 15 ||
            desktop_fail "swaybar took no tray"
    fi
}

# The node of the first window (an application's) whose title matches.
sway_window() {
    sway_msg -t get_tree | jq -c --arg p "$1" \
        'first(.. | objects | select(.type == "con" or .type == "floating_con")
               | select(.pid != null and (.name // "" | test($p))))'
}

sway_wait_window() {
    local pattern=$1 limit=${2:-15}
    desktop_wait_for '[[ -n $(sway_window "$pattern") ]]' "$limit"
}

sway_focused_title() {
    sway_msg -t get_tree | jq -r 'first(.. | objects | select(.focused == true)) | .name // ""'
}

sway_shot() { sway_as_user grim - >"$1"; }

sway_keys() { sway_as_user wtype "$@"; }
