# Installs the build BUILD as a package would stage it (DESTDIR) for a prefix
# with a blank in it, and checks that the desktop's menu can start the
# program: a desktop entry that names the installed program by its path under
# the prefix (not the staging folder, quoted for the blank), the icon it names
# in the icon theme's folders, and desktop-file-validate's verdict on the
# entry. Without desktop-file-validate the test reports itself skipped after
# the other checks.
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE ${WORK})
set(prefix "/opt/KP Programm")
set(ENV{DESTDIR} ${WORK}/stage)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
  RESULT_VARIABLE installed OUTPUT_VARIABLE install_log ERROR_VARIABLE install_log)
unset(ENV{DESTDIR})
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${install_log}")
endif()
set(root "${WORK}/stage${prefix}")
set(entry "${root}/share/applications/kp.desktop")
if(NOT EXISTS "${entry}")
  message(FATAL_ERROR "no desktop entry after the installation:\n${install_log}")
endif()
file(READ "${entry}" text)
message(STATUS "${entry}:\n${text}")

# Lines the menu relies on: the program by its installed path, the icon by name.
foreach(line "Type=Application" "Exec=\"${prefix}/bin/kp\"" "Icon=kp" "Name=KP" "Terminal=false")
  string(FIND "${text}\n" "\n${line}\n" at)
  if(at EQUAL -1)
    string(FIND "${text}" "${line}\n" at)
    if(NOT at EQUAL 0)
      message(FATAL_ERROR "the desktop entry lacks the line ${line}")
    endif()
  endif()
endforeach()
if(NOT EXISTS "${root}/bin/kp")
  message(FATAL_ERROR "the entry's program ${root}/bin/kp was not installed")
endif()
foreach(size 16 32 48 64)
  set(icon "${root}/share/icons/hicolor/${size}x${size}/apps/kp.png")
  if(NOT EXISTS "${icon}")
    message(FATAL_ERROR "no icon ${icon}")
  endif()
endforeach()

find_program(validate desktop-file-validate)
if(NOT validate)
  file(REMOVE_RECURSE ${WORK})
  message(STATUS "desktop-file-validate fehlt: Eintrag nicht geprüft")
  return()
endif()
execute_process(COMMAND ${validate} "${entry}"
  RESULT_VARIABLE valid OUTPUT_VARIABLE verdict ERROR_VARIABLE verdict)
file(REMOVE_RECURSE ${WORK})
if(NOT valid EQUAL 0 OR verdict MATCHES "error")
  message(FATAL_ERROR "desktop-file-validate rejects the entry:\n${verdict}")
endif()
if(NOT verdict STREQUAL "")
  message(STATUS "desktop-file-validate: ${verdict}")
endif()
