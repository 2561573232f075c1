# The web check's and the probe's DLLs (WinINet, the ICMP helper, Winsock),
# the shell (the tray icon, opening a page, the user's own folder), and the
# windows' alpha blending and themes are loaded at their first call, not at
# start-up: under wine each pulls in more DLLs and their set-up, which a
# window waiting for Start has no use for. Loaded by the program itself,
# they also come from the system folder only
# (src/app/win32/program/system_dlls.cpp), which the loader does not promise
# for the imports it maps at start-up.
# dlltool makes a delay-import library from the functions listed in
# cmake/windows/<dll>.def; a function missing there still links through the
# ordinary import library given after it, only loaded at start again.
find_program(KOLT_DLLTOOL NAMES x86_64-w64-mingw32-dlltool dlltool REQUIRED)
function(kolt_delay_libs out)
  set(libs)
  foreach(dll ${ARGN})
    set(def ${PROJECT_SOURCE_DIR}/cmake/windows/${dll}.def)
    set(lib ${CMAKE_CURRENT_BINARY_DIR}/delay/lib${dll}_delay.a)
    add_custom_command(OUTPUT ${lib}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/delay
      COMMAND ${KOLT_DLLTOOL} --input-def ${def} --output-delaylib ${lib}
      DEPENDS ${def} VERBATIM)
    list(APPEND libs ${lib})
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
# The logic's, and the windows' own.
kolt_delay_libs(KOLT_DELAY_LOADED wininet iphlpapi ws2_32 shell32)
kolt_delay_libs(KOLT_DELAY_LOADED_WINDOWS msimg32 uxtheme)
add_custom_target(kolt_delay_libs DEPENDS ${KOLT_DELAY_LOADED} ${KOLT_DELAY_LOADED_WINDOWS})
