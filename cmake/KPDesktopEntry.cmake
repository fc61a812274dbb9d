# Install step (included by the install script of app/): writes the desktop
# entry from KP_DESKTOP_TEMPLATE into <prefix>/KP_DESKTOP_DATADIR/applications,
# with Exec naming <prefix>/KP_DESKTOP_BINDIR/kp. CMAKE_INSTALL_PREFIX is the
# prefix of this installation; DESTDIR only stages the files and is not part
# of the path the entry names.
set(exe "${CMAKE_INSTALL_PREFIX}/${KP_DESKTOP_BINDIR}/kp")
if(NOT exe MATCHES "^[A-Za-z0-9/._+-]+$")
  # A path with blanks or other marks is quoted as the desktop entry format
  # asks: inside the quotes \ " ` $ take a backslash, then the value's own
  # escapes double every backslash; a field code mark % is written %%.
  string(REPLACE "\\" "\\\\" exe "${exe}")
  string(REPLACE "\"" "\\\"" exe "${exe}")
  string(REPLACE "`" "\\`" exe "${exe}")
  string(REPLACE "$" "\\$" exe "${exe}")
  string(REPLACE "\\" "\\\\" exe "${exe}")
  string(REPLACE "%" "%%" exe "${exe}")
  set(exe "\"${exe}\"")
endif()
set(KP_DESKTOP_EXEC "${exe}")
set(apps "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${KP_DESKTOP_DATADIR}/applications")
message(STATUS "Installing: ${apps}/kp.desktop")
configure_file("${KP_DESKTOP_TEMPLATE}" "${apps}/kp.desktop" @ONLY)
