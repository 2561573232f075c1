# The Windows build: the system layer's libraries, the Win32 ground, and
# with the windows the one program, which also runs without them
# (--headless). Their folders are in cmake/source_folders.cmake.
set(KOLT_QT_GUI OFF)

include(${CMAKE_CURRENT_LIST_DIR}/delay_load.cmake)
add_dependencies(kolt_logic kolt_delay_libs)
target_link_libraries(kolt_logic PUBLIC ${KOLT_DELAY_LOADED} ws2_32 iphlpapi wininet advapi32 shell32 ole32 uuid user32)
# <windows.h> without the old winsock.h and the min/max macros, the same
# in every source: winsock2.h after a full <windows.h> clashes with it.
target_compile_definitions(kolt_logic PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX)

# The ground's window layer on Windows: the event loop, layout, text and
# table windows every feature's Win32 window stands on. The logic tests
# run the probe and the web opener on its event loop, and the program runs
# without windows on it too.
kolt_sources_of(kolt_win32_base KOLT_WIN32_BASE_SOURCES)
add_library(kolt_win32_base STATIC ${KOLT_WIN32_BASE_SOURCES})
target_link_libraries(kolt_win32_base PUBLIC kolt_logic comctl32 user32 gdi32)
target_compile_definitions(kolt_win32_base PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_compile_options(kolt_win32_base PRIVATE ${KOLT_WARNINGS})
target_link_libraries(kolt_headless PUBLIC kolt_win32_base)

if(NOT KOLT_BUILD_GUI)
  return()
endif()

enable_language(RC)
set(KOLT_RESOURCE_DIR ${PROJECT_SOURCE_DIR}/resources)
set(KOLT_WIN32_DIR ${PROJECT_SOURCE_DIR}/src/app/win32)
configure_file(${KOLT_WIN32_DIR}/koltpinger.rc.in ${CMAKE_BINARY_DIR}/koltpinger.rc @ONLY)
# The windows in a library of their own, so the window tests open them too.
kolt_sources_of(kolt_win32 KOLT_WIN32_SOURCES)
add_library(kolt_win32 STATIC ${KOLT_WIN32_SOURCES})
target_include_directories(kolt_win32 PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(kolt_win32 PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_compile_options(kolt_win32 PRIVATE ${KOLT_WARNINGS})
add_dependencies(kolt_win32 kolt_delay_libs)
target_link_libraries(kolt_win32 PUBLIC kolt_win32_base kolt_logic ${KOLT_DELAY_LOADED_WINDOWS}
                      comctl32 shell32 user32 gdi32 msimg32 uxtheme)

# The program's own objects: quiet_terminate.cpp and system_dlls.cpp stand
# in for the run-time's handler and delay-load hook, which a library's
# could not.
kolt_sources_of(koltpinger KOLT_PROGRAM_SOURCES)
add_executable(koltpinger WIN32 ${KOLT_PROGRAM_SOURCES} ${CMAKE_BINARY_DIR}/koltpinger.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/koltpinger.rc PROPERTIES OBJECT_DEPENDS
  "${KOLT_RESOURCE_DIR}/windows/koltpinger.ico;${KOLT_RESOURCE_DIR}/windows/koltpinger-checking.ico;${KOLT_RESOURCE_DIR}/windows/koltpinger-answered.ico;${KOLT_RESOURCE_DIR}/windows/koltpinger-unanswered.ico;${KOLT_RESOURCE_DIR}/windows/logo.bmp;${KOLT_WIN32_DIR}/koltpinger.manifest")
target_compile_options(koltpinger PRIVATE ${KOLT_WARNINGS})
target_link_libraries(koltpinger PRIVATE kolt_win32 kolt_headless)
# wWinMain, and no mingw DLLs beside the program: everything linked in.
# Sections start on page boundaries in the file, so the loader maps the
# image and only the pages run or read cost memory (wine copies an image
# with 512-byte file alignment whole into private memory).
target_link_options(koltpinger PRIVATE -municode -static -Wl,--file-alignment=4096 -Wl,--gc-sections)
# DLLs from the system folder only, set before the run-time starts
# (src/app/win32/program/system_dlls.cpp).
target_link_options(koltpinger PRIVATE -Wl,--entry=SystemFolderOnlyStart)
# A linker that can mark the program's imports to be searched for in the
# system folder only does so (binutils 2.40, Debian 12's, cannot; the
# imports are all DLLs Windows takes from there anyway).
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,--dependent-load-flag,0x800" KOLT_LD_DEPENDENT_LOAD_FLAG)
if(KOLT_LD_DEPENDENT_LOAD_FLAG)
  target_link_options(koltpinger PRIVATE -Wl,--dependent-load-flag,0x800)
endif()
configure_file(${KOLT_RESOURCE_DIR}/PingerReadMe.html ${CMAKE_BINARY_DIR}/PingerReadMe.html COPYONLY)
install(TARGETS koltpinger RUNTIME DESTINATION .)
install(FILES ${KOLT_RESOURCE_DIR}/PingerReadMe.html DESTINATION .)
include(${PROJECT_SOURCE_DIR}/packaging/windows/installer.cmake)
