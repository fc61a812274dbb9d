# Starts kp --check-installation with a home folder of its own and checks its
# answer. The check runs as on a server: no display, and the platform the
# window system would need is named, so a program that opened a window-system
# connection for it would abort. MODE:
#   built      KP is the built program: the generator must be found;
#   alone      KP linked into an empty folder: the generator must be missing;
#   installed  the build BUILD installed into a temporary prefix: the
#              installed program (bin/kp) must find the generator beside it,
#              with fresh settings, with settings that name a location that
#              no longer holds one (a deleted build folder), and with settings
#              that name another generator the user chose.
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)

if(MODE STREQUAL "alone")
  file(MAKE_DIRECTORY ${WORK}/alone)
  # A hard link: the started program sees this folder as its own.
  file(CREATE_LINK ${KP} ${WORK}/alone/kp RESULT linked)
  if(NOT linked EQUAL 0)
    file(COPY ${KP} DESTINATION ${WORK}/alone)
  endif()
  set(KP ${WORK}/alone/kp)
elseif(MODE STREQUAL "installed")
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
    RESULT_VARIABLE installed OUTPUT_VARIABLE install_log ERROR_VARIABLE install_log)
  if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${install_log}")
  endif()
  set(KP ${WORK}/prefix/bin/kp)
  if(NOT EXISTS ${KP})
    message(FATAL_ERROR "no ${KP} after the installation:\n${install_log}")
  endif()
endif()

set(ENV{HOME} ${WORK}/home)
set(ENV{XDG_CONFIG_HOME} ${WORK}/home/.config)
set(ENV{XDG_DATA_HOME} ${WORK}/home/.local/share)
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
set(ENV{QT_QPA_PLATFORM} xcb)
set(settings ${WORK}/home/.config/Mirvatek/KP.conf)

# Runs the check with the stored generator location LOCATION ("" for fresh
# settings) and fails unless it ends with EXPECT_RESULT and its answer matches
# every further argument (regular expressions).
function(check_with LOCATION EXPECT_RESULT)
  file(REMOVE ${settings})
  if(NOT LOCATION STREQUAL "")
    file(WRITE ${settings} "[2.0]\nTriangle\\Location=${LOCATION}\n")
  endif()
  execute_process(COMMAND ${KP} --check-installation
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "kp --check-installation (${MODE}, stored location \"${LOCATION}\") ended with ${result}:\n${out}${err}")
  if(NOT result STREQUAL EXPECT_RESULT)
    message(FATAL_ERROR "expected the exit code ${EXPECT_RESULT}, got ${result}")
  endif()
  foreach(expected ${ARGN})
    if(NOT out MATCHES "${expected}")
      message(FATAL_ERROR "the answer lacks \"${expected}\"")
    endif()
  endforeach()
endfunction()

if(MODE STREQUAL "alone")
  check_with("" 1 "nicht gefunden" "Neben dem Programm liegt kein")
elseif(MODE STREQUAL "built")
  check_with("" 0 "Triangle\\): .*/triangle – gefunden" "Neben dem Programm gefunden\\.")
else()
  set(beside "${WORK}/prefix/[^ ]+/kp/triangle")
  check_with("" 0 "Triangle\\): ${beside} – gefunden" "Neben dem Programm gefunden\\.")
  # The location a build folder left in the settings, the folder since deleted.
  check_with("${WORK}/deleted-build/app/triangle" 0
    "Triangle\\): ${beside} – gefunden"
    "der eingestellte Ort \"${WORK}/deleted-build/app/triangle\" enthält kein ausführbares Programm")
  # A location the user chose that still holds a generator is used.
  file(MAKE_DIRECTORY ${WORK}/chosen)
  file(GLOB generator ${WORK}/prefix/*/kp/triangle)
  file(COPY ${generator} DESTINATION ${WORK}/chosen)
  check_with("${WORK}/chosen/triangle" 0
    "Triangle\\): ${WORK}/chosen/triangle – gefunden" "Ort aus den Einstellungen\\.")
  # Neither the chosen location nor the folder beside the program holds one.
  file(REMOVE ${generator})
  check_with("${WORK}/deleted-build/app/triangle" 1
    "Triangle\\): ${WORK}/deleted-build/app/triangle – nicht gefunden" "Weder am eingestellten Ort")
  # The installed copy is large (a debug build): it goes once it has been checked.
  file(REMOVE_RECURSE ${WORK}/prefix)
endif()
