# Sourced by perf_figures.sh on its private desktop: the Windows program
# under wine beside a Win32 window with one button, launch to a mapped window
# and resident memory 2 s later, median of 7, the two launched in turn.
# Uses perf_figures.sh's launch, stop, rss_kib, median, ratio and row.
source "$here/../tests/scripts/windows/wine.sh"
exe=$windows_dir/koltpinger.exe
peer_exe=$windows_dir/bench/minimal_win32_window.exe
if ! have_wine || [[ ! -f $exe || ! -f $peer_exe ]]; then
    echo "(Windows figures skipped: needs wine, $exe and $peer_exe; scripts/build-windows.sh builds both)"
    exit 0
fi
wine_prefix "$desktop_work/wine"
"$WINE_SERVER" -p
# A Windows process under wine: the loader's pid is the program's own.
wine_launch() { launch "$1" "$WINE_LOADER" "$2"; }
wine_launch koltpinger.exe "$exe" && stop "$launched_pid"  # warm up
wine_launch minimal_win32_window.exe "$peer_exe" && stop "$launched_pid"
w_program_ms=() w_peer_ms=() w_program_rss=() w_peer_rss=()
for _ in $(seq $samples); do
    wine_launch minimal_win32_window.exe "$peer_exe"
    w_peer_ms+=("$launched_ms")
    sleep 2
    w_peer_rss+=("$(rss_kib "$launched_pid")")
    stop "$launched_pid"
    wine_launch koltpinger.exe "$exe"
    w_program_ms+=("$launched_ms")
    sleep 2
    w_program_rss+=("$(rss_kib "$launched_pid")")
    stop "$launched_pid"
done
m_program_ms=$(median "${w_program_ms[@]}") m_peer_ms=$(median "${w_peer_ms[@]}")
m_program_rss=$(median "${w_program_rss[@]}") m_peer_rss=$(median "${w_peer_rss[@]}")
row "wine: launch to a mapped window (ms)" "$m_program_ms" "$m_peer_ms" "$(ratio "$m_program_ms" "$m_peer_ms")" "<= 1.5"
row "wine: resident memory 2 s after (KiB)" "$m_program_rss" "$m_peer_rss" "$(ratio "$m_program_rss" "$m_peer_rss")" "<= 1.2"
if [[ -n ${KOLT_BENCH_DETAIL:-} ]]; then
    echo "wine samples, launch ms: koltpinger ${w_program_ms[*]}; peer ${w_peer_ms[*]}"
    echo "wine samples, memory KiB: koltpinger ${w_program_rss[*]}; peer ${w_peer_rss[*]}"
fi
