#!/bin/bash
# The real program started on hostile things at its settings path: it shows
# its window (the time it took is printed), and the file is kept byte for
# byte and mode for mode. The cases: a file its user may not read (run as
# the user 'nobody'), a read failing part-way (LD_PRELOAD), a FIFO, a link
# to /dev/zero, a folder, a file over 1 MiB, a link to the user's file and a
# name in an older single-byte code page. Runs in a loopback-only network
# namespace; nothing here presses Start.
#
#   test_settings_file_desktop.sh KOLTPINGER [BUILD_DIR]
set -euo pipefail
[[ -n ${KOLT_TRACE:-} ]] && set -x
source "$(dirname "$0")/lib/desktop.sh"
desktop_isolate_network "$0" "$@"
trap desktop_cleanup EXIT

program=$(realpath "${1:?usage: $0 KOLTPINGER [BUILD_DIR]}")
build=${2:-$(dirname "$program")}
shots=$build/screenshots
mkdir -p "$shots"
preload=$build/tests/libkolt_read_fails_partway.so
[[ -f $preload ]] || desktop_fail "$preload is missing (build the target kolt_read_fails_partway)"
desktop_require Xvfb jwm xdotool setpriv import bc

desktop_start_x
desktop_start_wm
# The build may lie where only its owner can go (a checkout in a private
# home): the user 'nobody' runs a copy.
program_for_nobody=$(desktop_program_for_user nobody "$program") || exit $?

# Per case a home that also the user 'nobody' can reach.
stored=$'; mine\r\n[Ruduzo]\r\nHumanName=Bob\r\nTheme=dark\r\n'

# What is at the path, seen without reading a FIFO or a device.
fingerprint() {
    local path=$1 real
    stat -c '%F %a %u %i %Y' "$path"
    if [[ -L $path ]]; then
        readlink "$path"
        real=$(readlink -f "$path")
        [[ -f $real ]] && stat -c '%a %u %i %Y' "$real" && sha256sum <"$real"
    elif [[ -f $path ]]; then
        sha256sum <"$path"
    fi
    return 0
}

prepare() {
    local case=$1 ini=$2
    case $case in
        normal) printf '%s' "$stored" >"$ini"; chmod 600 "$ini" ;;
        unreadable) printf '%s' "$stored" >"$ini"; chmod 000 "$ini" ;;
        read-fails-part-way) { printf '%s' "$stored"; head -c 6000 /dev/zero | tr '\0' ';'; } >"$ini"; chmod 640 "$ini" ;;
        fifo) mkfifo -m 600 "$ini" ;;
        dev-zero-link) ln -s /dev/zero "$ini" ;;
        folder) mkdir -m 755 "$ini" ;;
        over-1-MiB) { printf '%s' "$stored"; head -c 1100000 /dev/zero | tr '\0' ';'; } >"$ini"; chmod 600 "$ini" ;;
        link-to-own-file) printf '%s' "$stored" >"$ini.real"; chmod 640 "$ini.real"; ln -s koltpinger.ini.real "$ini" ;;
        single-byte-name) printf '[Ruduzo]\r\nHumanName=Jos\xe9\r\n' >"$ini"; chmod 640 "$ini" ;;
    esac
}

failures=0
printf '%-22s %10s  %s\n' case "window s" "file kept"
for case in normal unreadable read-fails-part-way fifo dev-zero-link folder over-1-MiB link-to-own-file \
    single-byte-name; do
    home=$(mktemp -d "/tmp/h12-settings-$case-XXXXXX")
    chmod 755 "$home"
    mkdir -p "$home/config" "$home/state" "$home/cache" "$home/runtime"
    chmod 700 "$home/runtime"
    ini=$home/config/koltpinger.ini
    prepare "$case" "$ini"
    run_as=()
    env_extra=()
    if [[ $case == unreadable ]]; then
        # Root reads any file: the program runs as an ordinary user.
        chown -R nobody:nogroup "$home"
        chown -h root:root "$ini"
        run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups "$program_for_nobody")
    fi
    [[ $case == read-fails-part-way ]] && env_extra=(LD_PRELOAD="$preload" KOLT_FAIL_READ_PATH="$ini")
    before=$(fingerprint "$ini")

    start=$(date +%s.%N)
    env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" \
        XDG_RUNTIME_DIR="$home/runtime" "${env_extra[@]}" "${run_as[@]:-$program}" >"$home/out.log" 2>&1 &
    pid=$!
    if id=$(desktop_wait_window "Orvenna's Ruduzo" 60); then
        took=$(printf '%.3f' "$(echo "$(date +%s.%N) - $start" | bc)")
        desktop_shot "$id" "$shots/settings-$case.png"
    else
        took=never
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    after=$(fingerprint "$ini")
    kept=yes
    [[ $before == "$after" ]] || kept=NO
    printf '%-22s %10s  %s\n' "$case" "$took" "$kept"
    if [[ $took == never || $kept != yes ]]; then
        failures=$((failures + 1))
        echo "--- before:"; echo "$before"; echo "--- after:"; echo "$after"; cat "$home/out.log"
    fi
    rm -rf "$home"
done
((failures == 0)) || desktop_fail "$failures case(s) lost the file or showed no window"
echo "PASS"
