# Sourced by perf_figures.sh on its private desktop: the Windows program
# under wine beside a Win32 window with one button, launch to a mapped window
# and resident memory 2 s later, median of 7, the two launched in turn.
# The same window with themed controls (common controls version 6, as the
# program asks for them) is launched in turn too: beside it, what is left is
# the program's own cost (the goals stand against the plain window).
# Uses perf_figures.sh's launch, stop, rss_kib, median, ratio and row.
source "$here/../tests/scripts/windows/wine.sh"
exe=$windows_dir/koltpinger.exe
peer_exe=$windows_dir/bench/minimal_win32_window.exe
themed_exe=$windows_dir/bench/minimal_win32_window_themed.exe
if ! have_wine || [[ ! -f $exe || ! -f $peer_exe || ! -f $themed_exe ]]; then
    echo "(Windows figures skipped: needs wine, $exe, $peer_exe and $themed_exe: cmake --build" \
        "$windows_dir --target koltpinger minimal_win32_window minimal_win32_window_themed)"
    exit 0
fi
wine_prefix "$desktop_work/wine"
"$WINE_SERVER" -p
# A Windows process under wine: the loader's pid is the program's own.
wine_launch() { launch "$1" "$WINE_LOADER" "$2"; }
wine_launch koltpinger.exe "$exe" && stop "$launched_pid"  # warm up
wine_launch minimal_win32_window.exe "$peer_exe" && stop "$launched_pid"
wine_launch minimal_win32_window_themed.exe "$themed_exe" && stop "$launched_pid"
w_program_ms=() w_peer_ms=() w_program_rss=() w_peer_rss=() w_themed_ms=() w_themed_rss=()
for _ in $(seq $samples); do
    sample w_peer minimal_win32_window.exe "$WINE_LOADER" "$peer_exe"
    sample w_themed minimal_win32_window_themed.exe "$WINE_LOADER" "$themed_exe"
    sample w_program koltpinger.exe "$WINE_LOADER" "$exe"
done
m_program_ms=$(median "${w_program_ms[@]}") m_peer_ms=$(median "${w_peer_ms[@]}")
m_program_rss=$(median "${w_program_rss[@]}") m_peer_rss=$(median "${w_peer_rss[@]}")
row "wine: launch to a mapped window (ms)" "$m_program_ms" "$m_peer_ms" "$(ratio "$m_program_ms" "$m_peer_ms")" "<= 1.5"
row "wine: resident memory 2 s after (KiB)" "$m_program_rss" "$m_peer_rss" "$(ratio "$m_program_rss" "$m_peer_rss")" "<= 1.2"
m_themed_ms=$(median "${w_themed_ms[@]}") m_themed_rss=$(median "${w_themed_rss[@]}")
row "wine: launch, beside it with themed controls" "$m_program_ms" "$m_themed_ms" "$(ratio "$m_program_ms" "$m_themed_ms")" ""
row "wine: memory, beside it with themed controls" "$m_program_rss" "$m_themed_rss" "$(ratio "$m_program_rss" "$m_themed_rss")" ""
if [[ -n ${KOLT_BENCH_DETAIL:-} ]]; then
    echo "wine samples, launch ms: koltpinger ${w_program_ms[*]}; peer ${w_peer_ms[*]}; themed ${w_themed_ms[*]}"
    echo "wine samples, memory KiB: koltpinger ${w_program_rss[*]}; peer ${w_peer_rss[*]}; themed ${w_themed_rss[*]}"
fi
