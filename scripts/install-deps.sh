#!/usr/bin/env bash
# Installs what is missing on Debian 12.
#
#   install-deps.sh run    what building and running the program needs
#   install-deps.sh test   that, and what the tests need (the default)
set -euo pipefail
purpose=${1:-test}

# Building and running the program: compiler and build tools, Qt 6 and its
# Wayland platform (a window of Wayland's own on a Wayland desktop), libcap
# (a copy given the raw-socket capability drops it), the fonts its windows
# ask for (Liberation Sans stands in for Arial with the same metrics) and
# xdg-open for the help page and the About box's links.
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev libxcb1-dev libcap-dev qt6-wayland
  fonts-liberation
  xdg-utils
)

# Everything the tests need on top of that: GoogleTest, a virtual desktop
# with a tray, headless Wayland compositors (sway with swaybar as a tray that
# speaks StatusNotifierItem, weston) with their screenshot and typing tools,
# Xfce's panel as a StatusNotifierItem tray under X11, network namespaces,
# setcap for a copy holding the raw-socket capability, the package tools, and
# mingw-w64 with wine and NSIS for the Windows program, its installer and
# their tests.
test_packages=(
  libgtest-dev libgmock-dev
  xvfb xauth x11-utils xdotool imagemagick jwm trayer openbox
  iproute2 iptables iputils-ping procps python3 bc systemd libcap2-bin
  dpkg-dev file desktop-file-utils appstream
  dbus-daemon dbus-x11 python3-dbus python3-gi gir1.2-glib-2.0 libglib2.0-bin dunst librsvg2-bin
  sway swaybg grim wtype jq weston xfce4-panel
  g++-mingw-w64-x86-64-posix wine64 nsis
)

case $purpose in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
