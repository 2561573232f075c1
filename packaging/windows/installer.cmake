# The Windows installer, made with NSIS (makensis) from koltpinger.nsi.in:
#   cmake --build <dir> --target installer
# writes koltpinger-<version>-setup.exe into the build folder.
find_program(KOLT_MAKENSIS makensis)

set(KOLT_INSTALLER_FILE ${CMAKE_BINARY_DIR}/koltpinger-${PROJECT_VERSION}-setup.exe)
# Installed beside the program, where it looks for its help page.
set(KOLT_WINDOWS_EXTRA_FILES ${PROJECT_SOURCE_DIR}/resources/PingerReadMe.html)

set(KOLT_EXE_FILE "$<TARGET_FILE:koltpinger>")
set(KOLT_EXTRA_FILES "")
set(KOLT_EXTRA_DELETES "")
foreach(file ${KOLT_WINDOWS_EXTRA_FILES})
  get_filename_component(name ${file} NAME)
  string(APPEND KOLT_EXTRA_FILES "  File \"${file}\"\n")
  string(APPEND KOLT_EXTRA_DELETES "  Delete \"$INSTDIR\\${name}\"\n")
endforeach()
# First the CMake values, then the program's path, known only at generation.
configure_file(${CMAKE_CURRENT_LIST_DIR}/koltpinger.nsi.in ${CMAKE_BINARY_DIR}/koltpinger.nsi.cfg @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/koltpinger.nsi INPUT ${CMAKE_BINARY_DIR}/koltpinger.nsi.cfg)

if(KOLT_MAKENSIS)
  add_custom_command(OUTPUT ${KOLT_INSTALLER_FILE}
    COMMAND ${KOLT_MAKENSIS} -V2 -NOCD ${CMAKE_BINARY_DIR}/koltpinger.nsi
    DEPENDS koltpinger ${CMAKE_BINARY_DIR}/koltpinger.nsi ${KOLT_WINDOWS_EXTRA_FILES}
            ${PROJECT_SOURCE_DIR}/resources/windows/koltpinger.ico
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Making the installer with NSIS"
    VERBATIM)
  add_custom_target(installer DEPENDS ${KOLT_INSTALLER_FILE})
else()
  message(STATUS "makensis not found (Debian package nsis): no installer target")
endif()

# Where the two products are, for scripts/build-windows.sh to report.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/windows-products.txt
     CONTENT "$<TARGET_FILE:koltpinger>\n${KOLT_INSTALLER_FILE}\n")

# What is shipped carries no symbols: a third of the size.
target_link_options(koltpinger PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
