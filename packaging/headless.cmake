# The program without windows, beside the desktop program (which hands over
# to it for --headless), and a systemd user unit that keeps it running from
# login: systemctl --user enable --now koltpinger.
install(TARGETS koltpinger-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The unit names the program by its full path, known only when installing
# (cmake --install --prefix, or /usr in the package): it is written then.
# The build tree has its own copy naming the program built, for checks.
set(KOLT_UNIT_PROGRAM ${PROJECT_BINARY_DIR}/koltpinger)
set(KOLT_UNIT_HELP ${PROJECT_BINARY_DIR}/PingerReadMe.html)
configure_file(${PROJECT_SOURCE_DIR}/packaging/koltpinger.service.in
               ${PROJECT_BINARY_DIR}/koltpinger.service @ONLY)
install(CODE "
  set(KOLT_UNIT_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/koltpinger\")
  set(KOLT_UNIT_HELP \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/koltpinger/PingerReadMe.html\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/koltpinger.service.in\"
                 \"${PROJECT_BINARY_DIR}/installed/koltpinger.service\" @ONLY)
")
# lib/systemd/user under the prefix: where systemd looks for the user units
# of packages (/usr/lib/systemd/user) and of local installs alike.
install(FILES ${PROJECT_BINARY_DIR}/installed/koltpinger.service DESTINATION lib/systemd/user)
