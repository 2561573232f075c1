#!/bin/bash
# The Debian package as built from the build folder: it unpacks into a
# private root (never installed into this system) with the program, the
# menu entry, the icons and the help page in place, its Depends line names
# the Qt 6 libraries, and the unpacked program runs.
#
#   test_package.sh KOLTPINGER BUILD_DIR
set -euo pipefail
build_dir=$(realpath "${2:?usage: $0 KOLTPINGER BUILD_DIR}")
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (cmake, dpkg-dev)"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack did not build the package"; }
debs=("$work"/out/koltpinger_*.deb)
((${#debs[@]} == 1)) && [[ -f ${debs[0]} ]] || fail "expected one koltpinger_*.deb, found: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb")"

[[ $(dpkg-deb -f "$deb" Package) == koltpinger ]] || fail "wrong package name"
[[ $(dpkg-deb -f "$deb" Section) == net ]] || fail "wrong section"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6; do
    grep -qw "$lib" <<<"$depends" || fail "Depends does not name $lib"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
expected=(
    usr/bin/koltpinger
    usr/share/applications/koltpinger.desktop
    usr/share/icons/hicolor/scalable/apps/koltpinger.svg
    usr/share/koltpinger/PingerReadMe.html
)
for png in "$(dirname "$0")"/../../resources/icons/koltpinger-*.png; do
    size=${png##*-}
    size=${size%.png}
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/koltpinger.png")
done
for file in "${expected[@]}"; do
    [[ -s $root/$file ]] || fail "$file is missing from the package"
done
[[ -x $root/usr/bin/koltpinger ]] || fail "the program is not executable"

# Nothing of the tests, demos or benchmarks comes along.
unexpected=$(cd "$root" && find . -type f | grep -Ev '^\./usr/(bin/koltpinger|share/(applications|icons|koltpinger)/)' || true)
[[ -z $unexpected ]] || fail "unexpected files in the package: $unexpected"

desktop=$root/usr/share/applications/koltpinger.desktop
grep -qx 'Exec=koltpinger' "$desktop" && grep -qx 'Icon=koltpinger' "$desktop" &&
    grep -qx 'Categories=Network;Monitor;Qt;' "$desktop" && grep -qx 'Name=Kolt Ruduzo' "$desktop" ||
    fail "the menu entry lacks Exec, Icon, Categories or Name"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "the menu entry does not validate"
else
    echo "note: desktop-file-validate is not installed; menu entry not validated"
fi

# The unpacked program starts and answers --help.
QT_QPA_PLATFORM=offscreen "$root/usr/bin/koltpinger" --help >"$work/help.txt" 2>&1 ||
    { cat "$work/help.txt" >&2; fail "the packaged program does not run"; }
grep -q -- '--targets' "$work/help.txt" || fail "the packaged program's --help names no options"
echo "PASS: package builds, unpacks and runs"
