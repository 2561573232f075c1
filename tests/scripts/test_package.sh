#!/bin/bash
# The Debian package as built from the build folder: it unpacks into a
# private root (never installed into this system) with the program, the
# menu entry, the icons, the help page and the licence in place, its Depends
# line names the Qt 6 libraries, its version is the program's, and the
# unpacked program runs.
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
# Installing pulls in nothing but the libraries the program links; helpers
# it can do without (xdg-utils, fonts) are only recommended.
for name in $(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//'); do
    [[ $name == lib* ]] || fail "Depends names $name, which is not a library the program links"
done
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"

root=$work/root
dpkg-deb -x "$deb" "$root"
expected=(
    usr/bin/koltpinger
    usr/share/applications/koltpinger.desktop
    usr/share/icons/hicolor/scalable/apps/koltpinger.svg
    usr/share/koltpinger/PingerReadMe.html
    usr/share/doc/koltpinger/copyright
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
unexpected=$(cd "$root" && find . -type f | grep -Ev '^\./usr/(bin/koltpinger|share/(applications|icons|koltpinger)/|share/doc/koltpinger/copyright$)' || true)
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

# The licence: MIT in LICENSE at the top of the sources, and the same text
# in the copyright file in Debian's machine-readable format.
license=$(dirname "$0")/../../LICENSE
[[ -s $license ]] || fail "LICENSE is missing"
[[ $(head -n 1 "$license") == "MIT License" ]] || fail "LICENSE is not the MIT licence"
copyright=$root/usr/share/doc/koltpinger/copyright
[[ $(head -n 1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
    fail "the copyright file is not in the machine-readable format"
grep -qx 'Files: \*' "$copyright" && grep -qx 'License: Expat' "$copyright" ||
    fail "the copyright file has no 'Files: *' paragraph under the Expat (MIT) licence"
holder=$(sed -n 's/^Copyright (c) //p' "$license")
grep -qx "Copyright: $holder" "$copyright" || fail "the copyright file does not name '$holder'"
# The licence text, indented by one blank with '.' for empty lines, is LICENSE's.
awk 'body; /^License: Expat$/ && previous == "" { body = 1 } { previous = $0 }' "$copyright" |
    sed 's/^ //; s/^\.$//' >"$work/license-body"
sed -n '/^Permission is hereby granted/,$p' "$license" | diff - "$work/license-body" >&2 ||
    fail "the licence text in the copyright file differs from LICENSE"

# The unpacked program starts, answers --help, and names the package's version.
QT_QPA_PLATFORM=offscreen "$root/usr/bin/koltpinger" --help >"$work/help.txt" 2>&1 ||
    { cat "$work/help.txt" >&2; fail "the packaged program does not run"; }
grep -q -- '--targets' "$work/help.txt" || fail "the packaged program's --help names no options"
shown=$("$root/usr/bin/koltpinger" --version) || fail "the packaged program does not answer --version"
[[ $shown == "koltpinger (Kolt Ruduzo) $(dpkg-deb -f "$deb" Version)" ]] ||
    fail "the program says '$shown', the package's version is $(dpkg-deb -f "$deb" Version)"
echo "PASS: package builds, unpacks and runs"
