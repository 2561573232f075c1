#!/bin/bash
# The Debian package as built from the build folder: it unpacks into a
# private root (never installed into this system) with exactly the program,
# the menu entry, the AppStream metainfo, the icons, the help page and the
# licence, as does `cmake --install` into a private prefix; its Depends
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
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6dbus6; do
    grep -qw "$lib" <<<"$depends" || fail "Depends does not name $lib"
done
# Installing pulls in nothing but the libraries the program links; helpers
# it can do without (xdg-utils, fonts, Qt's Wayland platform) are only
# recommended.
for name in $(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//'); do
    [[ $name == lib* ]] || fail "Depends names $name, which is not a library the program links"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
for name in xdg-utils fonts-liberation qt6-wayland; do
    tr ',' '\n' <<<"$recommends" | sed 's/^ *//; s/[ (].*//' | grep -qx "$name" || fail "Recommends does not name $name"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
# Exactly these files, in the package under usr/ and after `cmake --install`
# under the prefix: nothing of the tests, demos or benchmarks, nothing under
# a copy of the build folder's path.
expected=(
    bin/koltpinger
    bin/koltpinger-headless
    lib/koltpinger/koltpinger-web.so
    lib/systemd/user/koltpinger.service
    share/applications/koltpinger.desktop
    share/metainfo/org.example.koltpinger.metainfo.xml
    share/icons/hicolor/16x16/apps/koltpinger.png
    share/icons/hicolor/22x22/apps/koltpinger.png
    share/icons/hicolor/32x32/apps/koltpinger.png
    share/icons/hicolor/48x48/apps/koltpinger.png
    share/icons/hicolor/64x64/apps/koltpinger.png
    share/icons/hicolor/128x128/apps/koltpinger.png
    share/icons/hicolor/256x256/apps/koltpinger.png
    share/icons/hicolor/scalable/apps/koltpinger.svg
    share/koltpinger/PingerReadMe.html
    share/doc/koltpinger/copyright
)
# $1: the tree's root; $2: what it is called in messages.
check_exact_files() {
    local held
    held=$(cd "$1" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
    diff <(printf '%s\n' "${expected[@]}" | LC_ALL=C sort) <(printf '%s\n' "$held") >&2 ||
        fail "$2 does not hold exactly the listed files (< missing, > unexpected)"
    local file
    for file in "${expected[@]}"; do
        [[ -s $1/$file ]] || fail "$file is empty in $2"
    done
    [[ -x $1/bin/koltpinger ]] || fail "the program is not executable in $2"
}
check_exact_files "$root/usr" "the package"
# Its own prefix; --install needs no root there.
cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
check_exact_files "$work/prefix" "the cmake --install prefix"

desktop=$root/usr/share/applications/koltpinger.desktop
grep -qx 'Exec=koltpinger' "$desktop" && grep -qx 'Icon=koltpinger' "$desktop" &&
    grep -qx 'Categories=Network;Monitor;Qt;' "$desktop" && grep -qx 'Name=Kolt Ruduzo' "$desktop" ||
    fail "the menu entry lacks Exec, Icon, Categories or Name"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "the menu entry does not validate"
else
    echo "note: desktop-file-validate is not installed; menu entry not validated"
fi

# The AppStream metainfo: the menu entry it names is the one installed, the
# summary and the licence are there, and its screenshots are the README's.
metainfo=$root/usr/share/metainfo/org.example.koltpinger.metainfo.xml
grep -q '<launchable type="desktop-id">koltpinger.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not name the menu entry koltpinger.desktop"
grep -q '<summary>..*</summary>' "$metainfo" && grep -q '<description>' "$metainfo" &&
    grep -q '<project_license>MIT</project_license>' "$metainfo" ||
    fail "the metainfo lacks a summary, a description or the MIT licence"
readme=$(dirname "$0")/../../README.md
shots=$(sed -n 's|.*<image>.*/\(docs/[^<]*\)</image>.*|\1|p' "$metainfo")
[[ -n $shots ]] || fail "the metainfo names no screenshots"
for shot in $shots; do
    grep -qF "]($shot)" "$readme" || fail "the metainfo's screenshot $shot is not one the README shows"
    [[ -s $(dirname "$0")/../../$shot ]] || fail "the screenshot $shot is not in the sources"
done
for shot in $(grep -o '](docs/[^)]*\.png)' "$readme" | sed 's/^](//; s/)$//'); do
    grep -qw "$shot" <<<"$shots" || fail "the README's screenshot $shot is not in the metainfo"
done
if command -v appstreamcli >/dev/null; then
    # --no-net: the validator would otherwise try the addresses it names.
    appstreamcli validate --no-net --strict "$metainfo" >&2 || fail "the metainfo does not validate"
else
    echo "note: appstreamcli is not installed (Debian package appstream); metainfo not validated"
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
