# The Linux build: the system layer's libraries, then the Qt libraries and
# the two programs, the desktop program and the program without windows
# (which `koltpinger --headless` hands over to). Their folders are in
# cmake/source_folders.cmake.

# A copy given CAP_NET_RAW by its file drops it with libcap once its socket
# is open.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBCAP REQUIRED IMPORTED_TARGET libcap)
target_link_libraries(kolt_logic PUBLIC PkgConfig::LIBCAP)

if(KOLT_BUILD_GUI)
  set(KOLT_QT_GUI ON)
else()
  set(KOLT_QT_GUI OFF)
  return()
endif()

# Desktop notices go to the notification service on the session bus.
find_package(Qt6 REQUIRED COMPONENTS Widgets Network DBus)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

# Qt Core alone: the event loop and the single-instance channel, which both
# programs use.
kolt_sources_of(kolt_qtcore KOLT_QTCORE_SOURCES)
add_library(kolt_qtcore STATIC ${KOLT_QTCORE_SOURCES})
target_link_libraries(kolt_qtcore PUBLIC kolt_logic Qt6::Core)
target_compile_options(kolt_qtcore PRIVATE ${KOLT_WARNINGS})

# The web check's opener, on Qt Network: linked into the program without
# windows, the tests and the benchmarks; the desktop program loads it as
# a module at its first web check instead (connect/qt/web_module.h).
kolt_sources_of(kolt_qtweb KOLT_QTWEB_SOURCES)
add_library(kolt_qtweb_objects OBJECT ${KOLT_QTWEB_SOURCES})
set_target_properties(kolt_qtweb_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(kolt_qtweb_objects PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(kolt_qtweb_objects PUBLIC Qt6::Network)
target_compile_options(kolt_qtweb_objects PRIVATE ${KOLT_WARNINGS})
add_library(kolt_qtweb STATIC $<TARGET_OBJECTS:kolt_qtweb_objects>)
target_link_libraries(kolt_qtweb PUBLIC kolt_logic Qt6::Network)
target_compile_options(kolt_qtweb PRIVATE ${KOLT_WARNINGS})
# The module holds the opener and the little of the logic it uses.
add_library(koltpinger-web MODULE
            ${PROJECT_SOURCE_DIR}/src/connect/http_answer_head.cpp ${PROJECT_SOURCE_DIR}/src/connect/http_status_line.cpp
            ${PROJECT_SOURCE_DIR}/src/connect/redirect_rule.cpp ${PROJECT_SOURCE_DIR}/src/app/base/address_space.cpp
            $<TARGET_OBJECTS:kolt_qtweb_objects>)
target_include_directories(koltpinger-web PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(koltpinger-web PRIVATE Qt6::Network)
set_target_properties(koltpinger-web PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                      CXX_VISIBILITY_PRESET hidden)
target_compile_options(koltpinger-web PRIVATE ${KOLT_WARNINGS})
# Whatever it lacks shows at the link, not at the first web check.
target_link_options(koltpinger-web PRIVATE -Wl,--no-undefined)

# The desktop program's pieces: its windows, and what only it uses (the
# tray, desktop notices, the loader of the web module).
kolt_sources_of(kolt_gui KOLT_GUI_SOURCES)
add_library(kolt_gui STATIC ${KOLT_GUI_SOURCES} ${PROJECT_SOURCE_DIR}/resources/resources.qrc)
# The X11 icon name of the main window is set with libxcb, which Qt's X11
# support already loads.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(kolt_gui PUBLIC kolt_qtcore Qt6::Widgets Qt6::DBus PkgConfig::XCB)
target_compile_options(kolt_gui PRIVATE ${KOLT_WARNINGS})
# Most of a window unit's compile time went on Qt's headers: they are
# parsed once for the whole library.
target_precompile_headers(kolt_gui PRIVATE
  <QApplication> <QCheckBox> <QDialog> <QEvent> <QIcon> <QLabel> <QLineEdit> <QMainWindow> <QMenu>
  <QPainter> <QPlainTextEdit> <QPointer> <QPushButton> <QString> <QTimer> <QWidget>
  <functional> <memory> <string> <vector>)
target_compile_definitions(kolt_gui PUBLIC
  KOLT_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/koltpinger")
# The module is looked for beside the program and where the package puts it.
file(RELATIVE_PATH KOLT_WEB_MODULE_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/koltpinger)
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/connect/qt/web_module.cpp PROPERTIES
  COMPILE_DEFINITIONS "KOLT_WEB_MODULE_FROM_BINDIR=\"${KOLT_WEB_MODULE_FROM_BINDIR}\"")

kolt_sources_of(koltpinger KOLT_PROGRAM_SOURCES)
add_executable(koltpinger WIN32 ${KOLT_PROGRAM_SOURCES})
target_link_libraries(koltpinger PRIVATE kolt_gui kolt_headless)
add_dependencies(koltpinger koltpinger-web)
# koltpinger --headless hands over to this program before any window
# system is touched: Qt Core and Network only.
kolt_sources_of(koltpinger-headless KOLT_HEADLESS_PROGRAM_SOURCES)
add_executable(koltpinger-headless ${KOLT_HEADLESS_PROGRAM_SOURCES})
target_link_libraries(koltpinger-headless PRIVATE kolt_headless kolt_qtcore kolt_qtweb)
target_compile_options(koltpinger-headless PRIVATE ${KOLT_WARNINGS})
add_dependencies(koltpinger koltpinger-headless)
# The help page lives beside the program in the build tree, as installed.
configure_file(${PROJECT_SOURCE_DIR}/resources/PingerReadMe.html ${CMAKE_BINARY_DIR}/PingerReadMe.html COPYONLY)
include(${PROJECT_SOURCE_DIR}/packaging/headless.cmake)
include(${PROJECT_SOURCE_DIR}/packaging/install.cmake)
