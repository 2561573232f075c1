# What a user gets: the program and its web module, its menu entry, its AppStream metainfo, its
# icon in every size the desktop may ask for, the help page where the program looks for it
# (<bindir>/../share/koltpinger) and the licence in Debian's copyright
# format. Tests, demos and benchmarks stay behind.
install(TARGETS koltpinger RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The web check's module, loaded by the program at its first web check.
install(TARGETS koltpinger-web LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/koltpinger)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/koltpinger.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Only koltpinger-<size>.png is the application icon; the tray's state icons
# (koltpinger-answered-16.png, ...) live in the program's resources and
# have no place in the desktop's icon theme.
file(GLOB KOLT_ICON_PNGS ${PROJECT_SOURCE_DIR}/resources/icons/koltpinger-*.png)
foreach(png ${KOLT_ICON_PNGS})
  get_filename_component(png_name ${png} NAME)
  if(NOT png_name MATCHES "^koltpinger-([0-9]+)\\.png$")
    continue()
  endif()
  set(size ${CMAKE_MATCH_1})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME koltpinger.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/koltpinger.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/PingerReadMe.html
        DESTINATION ${CMAKE_INSTALL_DATADIR}/koltpinger)
# Software centres list the program from its AppStream metainfo.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.example.koltpinger.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# A Debian package; its Depends line is worked out from the libraries the
# program links (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME koltpinger)
set(CPACK_PACKAGE_VENDOR "Kolt Ruduzo")
set(CPACK_PACKAGE_CONTACT "Kolt Ruduzo maintainers <koltpinger@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tray utility that keeps an idle internet connection alive")
set(CPACK_PACKAGE_DESCRIPTION
    "Kolt Ruduzo sits in the system tray and, every 1 to 7 seconds, sends one
ICMP echo request to a random IPv4 address on the internet, so that an idle
connection is not dropped. Every result gets a humorous remark and is counted;
about every 80 seconds a well-known web site is opened over HTTP to check that
the connection is still there.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY koltpinger)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/koltpinger")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Recommended, not required: xdg-open opens the help page and the About
# box's links in the desktop's browser; Liberation Sans has Arial's metrics,
# so the texts the windows set in Arial fit their boxes as designed; Qt's
# Wayland platform gives the program a window of Wayland's own on a Wayland
# desktop (without it Qt falls back to X11 through XWayland, where there is
# one).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-liberation, qt6-wayland")

# /usr/share/doc/koltpinger/copyright, made from LICENSE so the licence is
# written down once: its holder line and its text, indented as the format
# asks (a lone "." for an empty line).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE KOLT_LICENSE_TEXT)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${KOLT_LICENSE_TEXT}")
set(KOLT_COPYRIGHT "${CMAKE_MATCH_1}")
string(FIND "${KOLT_LICENSE_TEXT}" "Permission is hereby granted" KOLT_BODY_START)
string(SUBSTRING "${KOLT_LICENSE_TEXT}" ${KOLT_BODY_START} -1 KOLT_LICENSE_BODY)
string(STRIP "${KOLT_LICENSE_BODY}" KOLT_LICENSE_BODY)
string(REPLACE "\n\n" "\n.\n" KOLT_LICENSE_BODY "${KOLT_LICENSE_BODY}")
string(REPLACE "\n" "\n " KOLT_LICENSE_BODY " ${KOLT_LICENSE_BODY}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/koltpinger)
include(CPack)
