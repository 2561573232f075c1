# The web check's and the probe's DLLs (WinINet, the ICMP helper, Winsock)
# and the shell (the tray icon, opening a page, the user's own folder) are
# loaded at their first call, not at start-up: under wine each pulls in
# more DLLs and their set-up, which a window waiting for Start has no use
# for. dlltool makes a delay-import library from the functions listed in
# cmake/windows/<dll>.def; a function missing there still links through the
# ordinary import library given after it, only loaded at start again.
find_program(KOLT_DLLTOOL NAMES x86_64-w64-mingw32-dlltool dlltool REQUIRED)
set(KOLT_DELAY_LOADED)
foreach(dll wininet iphlpapi ws2_32 shell32)
  set(def ${PROJECT_SOURCE_DIR}/cmake/windows/${dll}.def)
  set(lib ${CMAKE_CURRENT_BINARY_DIR}/delay/lib${dll}_delay.a)
  add_custom_command(OUTPUT ${lib}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/delay
    COMMAND ${KOLT_DLLTOOL} --input-def ${def} --output-delaylib ${lib}
    DEPENDS ${def} VERBATIM)
  list(APPEND KOLT_DELAY_LOADED ${lib})
endforeach()
add_custom_target(kolt_delay_libs DEPENDS ${KOLT_DELAY_LOADED})
