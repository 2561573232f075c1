# Which folders each library and program of each system is built from.
# A folder's sources go to one target whole, by a plain glob of the folder,
# so where a file is put decides what it is built into; <os> stands for the
# system's own layer (linux/ or windows/). The system's build file
# (cmake/<system>/targets.cmake) takes its targets' sources from here, and
# cmake/every_source_built.cmake checks the whole table against src/.
#
# kolt_folders(<systems> <target> <folder>...)
function(kolt_folders systems target)
  foreach(system ${systems})
    get_property(known GLOBAL PROPERTY KOLT_SYSTEMS)
    if(NOT system IN_LIST known)
      set_property(GLOBAL APPEND PROPERTY KOLT_SYSTEMS ${system})
    endif()
    set_property(GLOBAL APPEND PROPERTY KOLT_TARGETS_${system} ${target})
    set_property(GLOBAL PROPERTY KOLT_FOLDERS_${system}_${target} ${ARGN})
  endforeach()
endfunction()

# The logic (standard C++) and under it the system layer, then the front
# end without windows: the same on every system. Under src/* are the
# features (ping, connect, status, ...) and the shell (src/app).
kolt_folders("linux;windows" kolt_logic    src/* src/app/base src/*/<os> src/app/base/<os>)
kolt_folders("linux;windows" kolt_headless src/app/headless src/app/headless/<os>)

# Linux: Qt. Qt Core alone is what both programs share, so the program
# without windows maps no Gui, Widgets or X library; Qt Network is linked
# into the program without windows and loaded by the desktop program as a
# module at its first web check; everything with windows is in qt/.
kolt_folders(linux kolt_qtcore          src/app/base/qtcore)
kolt_folders(linux kolt_qtweb           src/connect/qtnetwork src/connect/qtnetwork/<os>)
kolt_folders(linux kolt_gui             src/app/base/qt src/*/qt src/*/qt/<os>)
kolt_folders(linux koltpinger           src/app/qt/program)
kolt_folders(linux koltpinger-headless  src/app/headless/program)

# Windows: the plain Win32 API; the one program runs headless too.
kolt_folders(windows kolt_win32_base    src/app/base/win32)
kolt_folders(windows kolt_win32         src/*/win32)
kolt_folders(windows koltpinger         src/app/win32/program)

# The sources and headers of `target` on `system` (default: this build's).
function(kolt_sources_of target out)
  set(system ${ARGN})
  if(NOT system)
    set(system ${KOLT_OS})
  endif()
  get_property(folders GLOBAL PROPERTY KOLT_FOLDERS_${system}_${target})
  if(NOT folders)
    message(FATAL_ERROR "No folders for ${target} on ${system} in cmake/source_folders.cmake")
  endif()
  # Folder by folder, in the table's order: the logic's sources come before
  # the system layer's in the batches (cmake/build_speed.cmake), so no
  # system header's macro (<windows.h>'s MessageBox) renames a name of the
  # logic's headers.
  set(sources)
  foreach(folder ${folders})
    string(REPLACE "<os>" ${system} folder ${folder})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
