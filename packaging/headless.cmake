# The program without windows, beside the desktop program (which hands over
# to it for --headless), and a systemd user unit that keeps it running from
# login: systemctl --user enable --now koltpinger.
install(TARGETS koltpinger-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(KOLT_INSTALL_FULL_BINDIR ${CMAKE_INSTALL_FULL_BINDIR})
set(KOLT_INSTALL_FULL_DATADIR ${CMAKE_INSTALL_FULL_DATADIR})
configure_file(${PROJECT_SOURCE_DIR}/packaging/koltpinger.service.in
               ${PROJECT_BINARY_DIR}/koltpinger.service @ONLY)
# lib/systemd/user under the prefix: where systemd looks for the units of
# packages (/usr/lib/systemd/user) and of local installs alike.
install(FILES ${PROJECT_BINARY_DIR}/koltpinger.service DESTINATION lib/systemd/user)
