# Starts kp --check-installation with a fresh home folder and checks its
# answer. MODE:
#   built      KP is the built program: the generator must be found;
#   alone      KP linked into an empty folder: the generator must be missing;
#   installed  the build BUILD installed into a temporary prefix: the
#              installed program (bin/kp) must find its generator.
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
execute_process(COMMAND ${KP} --check-installation
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "kp --check-installation (${MODE}) ended with ${result}:\n${out}${err}")

if(MODE STREQUAL "alone")
  if(result EQUAL 0 OR NOT out MATCHES "nicht gefunden")
    message(FATAL_ERROR "a program with no generator beside it reported none missing")
  endif()
else()
  if(NOT result EQUAL 0 OR NOT out MATCHES "Triangle\\): .*/triangle – gefunden")
    message(FATAL_ERROR "the ${MODE} program does not find its mesh generator")
  endif()
endif()
# The installed copy is large (a debug build): it goes once it has been checked.
if(MODE STREQUAL "installed")
  file(REMOVE_RECURSE ${WORK}/prefix)
endif()
