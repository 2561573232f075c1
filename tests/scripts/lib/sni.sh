# Shared by the scripts that check the program's tray icon as a
# StatusNotifierItem: a private session bus, the watcher's list of items,
# an item's properties and its menu over DBusMenu, as a tray host reads and
# clicks them (the calls are in sni.py); and a headless sway whose swaybar
# is the tray host. Source it after desktop.sh.
#
# The desktop may run as an ordinary user (sni_as_user): a session bus
# takes callers of its own user only, so every call to it goes through
# sni_run, which is empty when the desktop is root's.

sni_run=()
sni_py=(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/sni.py")

# Runs the desktop (bus, compositor, program) and the calls to it as the
# user $1 from now on, with no capabilities.
sni_as_user() {
    sni_run=(setpriv --reuid="$1" --regid=nogroup --clear-groups --inh-caps=-all)
}

# Skips without python3-dbus, which speaks to the bus for the test.
sni_require() {
    if ! /usr/bin/python3 -c 'import dbus' 2>/dev/null; then
        echo "SKIP: python3-dbus is not installed"
        exit 77
    fi
}

# A session bus of the test's own; sets DBUS_SESSION_BUS_ADDRESS.
sni_start_bus() {
    "${sni_run[@]}" dbus-daemon --session --nofork --nopidfile --print-address=3 \
        3>"$desktop_work/bus" 2>"$desktop_work/bus.log" &
    desktop_pids+=($!)
    desktop_wait_for '[[ -s $desktop_work/bus ]]' 10 || desktop_fail "no private session bus"
    export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$desktop_work/bus")
}

# sni.py's commands, as the desktop's user.
sni() {
    "${sni_run[@]}" "${sni_py[@]}" "$@"
}

# Waits up to $1 seconds for a tray host's watcher on the bus.
sni_wait_watcher() {
    desktop_wait_for 'sni items >/dev/null 2>&1' "${1:-10}"
}

# Waits up to $1 seconds (default 10) for an item to be registered with the
# watcher; sets sni_item ("SERVICE/PATH").
sni_item=""
sni_wait_item() {
    desktop_wait_for 'sni_item=$(sni items 2>/dev/null | head -n1); [[ -n $sni_item ]]' "${1:-10}"
}

# Whether the item $1 is registered with the watcher.
sni_registered() {
    local items
    items=$(sni items 2>/dev/null) || return 1
    grep -qxF -- "$1" <<<"$items"
}

# Whether the item $1 is still on the bus and answers (the program takes
# it off as soon as the window comes back: a call answered after another
# shows that the other left it there).
sni_answers() {
    sni props "$1" >/dev/null 2>&1
}

# Follows what the item $1 shows for up to $2 seconds, until it has shown
# the badge of an answered ping and that of an unanswered one, and fails at
# the first thing wrong: a title other than "Kolt Ruduzo", an icon that is
# none of the program's, a tooltip other than "Pinging", the last ping and
# the count, or a badge that does not fit the last ping in the tooltip
# (an answer's remark is "Ping - Hello!"). Use targets of which some answer
# (desktop_mixed_targets). Sets sni_badges_seen, the badges in the order
# first seen.
sni_icons=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../../../resources/icons")
sni_badges_seen=""
sni_follow_badges() {
    sni_badges_seen=""
    sni_badge_item=$1
    desktop_wait_for sni_badges_so_far "$2"
}
sni_badges_so_far() {
    local shown badge tip ping
    shown=$(sni shows "$sni_badge_item" "$sni_icons") || return 1
    [[ $(sed -n 1p <<<"$shown") == "Kolt Ruduzo" ]] || desktop_fail "the item's title is $(sed -n 1p <<<"$shown")"
    badge=$(sed -n 2p <<<"$shown")
    tip=$(sed -n '3,$p' <<<"$shown")
    [[ $badge != unknown ]] || desktop_fail "the item's icon is none of the program's: $shown"
    [[ $(sed -n 1p <<<"$tip") == Pinging ]] || desktop_fail "the tooltip does not begin with Pinging: $tip"
    [[ $(sed -n '$p' <<<"$tip") =~ ^[0-9]+\ pings?\ since\ Start$ ]] || desktop_fail "the tooltip's last line: $tip"
    if [[ $(wc -l <<<"$tip") -eq 3 && $badge != checking ]]; then
        ping=$(sed -n 2p <<<"$tip")
        [[ $ping =~ ^[0-9]{2}:[0-9]{2}:[0-9]{2}\ -\ [0-9]+(\.[0-9]+){3}(\ -\ (.*))?$ ]] ||
            desktop_fail "the tooltip's ping line: $ping"
        if [[ ${BASH_REMATCH[3]} == "Ping - Hello!" ]]; then [[ $badge == answered ]]; else [[ $badge == unanswered ]]; fi ||
            desktop_fail "the badge $badge after the ping $ping"
    fi
    if [[ " $sni_badges_seen " != *" $badge "* ]]; then
        sni_badges_seen+=" $badge"
        echo "badge $badge: $(tr '\n' '|' <<<"$tip")"
    fi
    [[ " $sni_badges_seen " == *" answered "* && " $sni_badges_seen " == *" unanswered "* ]]
}

# Clicks the item's menu entry $2 over DBusMenu, as KDE and Xfce do.
sni_click() {
    sni click "$1" "$2" || desktop_fail "the tray menu's $2 could not be clicked: $(sni menu "$1" 2>&1 | tr '\n' ' ')"
}

# A headless sway (no X server) whose bar is the tray host, in the session
# of sni_start_bus; sets WAYLAND_DISPLAY and SWAYSOCK. A bar of its own
# makes swaybar the watcher and the host of StatusNotifierItems; it draws
# no menus (a right click asks the item for its own: ContextMenu).
sni_start_sway() {
    cat >"$desktop_work/sway.conf" <<'EOF'
xwayland disable
output HEADLESS-1 resolution 1280x800 position 0 0
bar {
    position top
    font Sans 10
    tray_output *
    tray_padding 2
}
EOF
    chmod 644 "$desktop_work/sway.conf"
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        "${sni_run[@]}" sway -c "$desktop_work/sway.conf" >"$desktop_work/sway.log" 2>&1 &
    desktop_pids+=($!)
    desktop_wait_for 'compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" >/dev/null && compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" >/dev/null' 30 ||
        { cat "$desktop_work/sway.log" >&2; desktop_fail "sway did not start"; }
    WAYLAND_DISPLAY=$(basename "$(compgen -G "$XDG_RUNTIME_DIR/wayland-[0-9]" | head -n1)")
    SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" | head -n1)
    export WAYLAND_DISPLAY SWAYSOCK XDG_SESSION_TYPE=wayland
    unset DISPLAY
    # A headless seat has no keyboard, and one that wtype brings only for
    # its own keys comes too late for a window to take them: a virtual
    # keyboard that stays (wtype waiting a day) is the seat's keyboard.
    "${sni_run[@]}" wtype -s 86400000 >/dev/null 2>&1 &
    desktop_pids+=($!)
    sni_wait_watcher 30 || { cat "$desktop_work/sway.log" >&2; desktop_fail "swaybar took no StatusNotifierWatcher"; }
}

# The windows sway shows, one "TITLE" line each (the bar is none of them).
sni_sway_windows() {
    "${sni_run[@]}" swaymsg -t get_tree -r | /usr/bin/python3 -c '
import json, sys
def walk(node):
    if node.get("pid") and node.get("visible") is not False and node.get("type") in ("con", "floating_con"):
        print(node.get("name") or "")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}

# Whether sway shows a window whose title matches the extended regular
# expression $1.
sni_sway_shows() {
    local windows
    windows=$(sni_sway_windows)
    grep -Eq -- "$1" <<<"$windows"
}

# Waits up to $2 seconds for a window whose title matches $1.
sni_wait_sway_window() {
    sni_pattern=$1
    desktop_wait_for 'sni_sway_shows "$sni_pattern"' "${2:-10}"
}

# Gives the keyboard to the window whose title matches $1, as a click on it
# would.
sni_sway_focus() {
    "${sni_run[@]}" swaymsg "[title=\"$1\"] focus" >/dev/null
}

# The whole output as a PNG, at $1 (written by the desktop's user, then
# moved there).
sni_sway_screenshot() {
    local shot
    shot=$("${sni_run[@]}" mktemp "$XDG_RUNTIME_DIR/shot-XXXXXX.png")
    "${sni_run[@]}" grim "$shot" && mv "$shot" "$1"
}

# Xfce's panel along the top of the X screen with nothing but its
# notification area, which hosts StatusNotifierItems (and draws their menus)
# as well as X11 tray icons; its settings daemon (xfconfd) starts on the
# session bus when asked. Needs DISPLAY and the bus.
sni_start_xfce_panel() {
    local channel=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml
    mkdir -p "$channel"
    cat >"$channel/xfce4-panel.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="28"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
EOF
    # No accessibility bus: it would be one more process on the test's bus.
    NO_AT_BRIDGE=1 xfce4-panel --disable-wm-check >"$desktop_work/panel.log" 2>&1 &
    desktop_pids+=($!)
    sni_wait_watcher 30 || { cat "$desktop_work/panel.log" >&2; desktop_fail "Xfce's panel took no StatusNotifierWatcher"; }
}
