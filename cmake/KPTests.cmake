# Shared pieces of every test executable, so that the test build stays lean as
# the layers grow:
# - one test main per kind, compiled once as a static library
#   (kp_test_main: headless QGuiApplication; kp_test_main_widgets: QApplication);
#   both redirect settings and data folders to a temporary folder, and both
#   install the check after each test (tests/StateCheck.h): a test that leaves
#   the program's settings, the settings store or the locale changed fails;
# - precompiled headers for Qt, GoogleTest and Eigen, built once on those
#   libraries and reused by every test target (REUSE_FROM);
# - tests listed when CTest starts (DISCOVERY_MODE PRE_TEST), so that sanitizer
#   binaries never run during the build;
# - no automatic moc and no GoogleMock unless a test asks for them.
#
# A layer's tests/<layer>/CMakeLists.txt writes:
#   kp_add_test(<layer>_tests [WIDGETS] [AUTOMOC] [PREFIX "<layer>."]
#               SOURCES a.cpp b.cpp LIBS kp_<layer> ...)
# WIDGETS links the QApplication main; without it the headless main is used.
# Widget tests of the user interface (tests/ui) use MAIN kp_ui_test_main instead:
# the program's application object and start-up, a scripted prompter, German locale.
find_package(Qt6 6.4 QUIET COMPONENTS Test)

set(KP_TEST_PCH_HEADLESS
  <gtest/gtest.h>
  <Eigen/Dense>
  <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QGuiApplication> <QImage>
  <QLocale> <QPainter> <QSettings> <QString> <QStringList> <QTemporaryDir>
  <algorithm> <array> <cmath> <functional> <limits> <memory> <string> <vector>)
set(KP_TEST_PCH_WIDGETS ${KP_TEST_PCH_HEADLESS}
  <QApplication> <QDialog> <QWidget> <QLabel> <QLineEdit> <QPushButton> <QTest>)

function(kp_test_main_library name)
  cmake_parse_arguments(A "" "" "DEFINES;LIBS;PCH;SOURCES" ${ARGN})
  # The kind of main is chosen by defines in a generated wrapper, not on the
  # command line: the precompiled header must fit every test target.
  set(text "")
  foreach(d ${A_DEFINES})
    string(APPEND text "#define ${d}\n")
  endforeach()
  string(APPEND text "#include \"${PROJECT_SOURCE_DIR}/tests/model/TestMain.cpp\"\n")
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp CONTENT "${text}")
  add_library(${name} STATIC ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp ${A_SOURCES}
    ${PROJECT_SOURCE_DIR}/tests/StateCheck.h ${PROJECT_SOURCE_DIR}/tests/StateCheck.cpp)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC GTest::gtest Eigen3::Eigen ${A_LIBS})
  target_precompile_headers(${name} PRIVATE ${A_PCH})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

if(NOT TARGET kp_test_main)
  kp_test_main_library(kp_test_main LIBS Qt6::Core Qt6::Gui PCH ${KP_TEST_PCH_HEADLESS})
  if(TARGET Qt6::Widgets AND TARGET Qt6::Test)
    kp_test_main_library(kp_test_main_widgets DEFINES KP_TEST_QAPPLICATION
      LIBS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Test PCH ${KP_TEST_PCH_WIDGETS})
  endif()
endif()

# Gives a test executable a test main and the precompiled headers that go with it.
# MAIN names the main library (default kp_test_main, or kp_test_main_widgets with
# WIDGETS); its precompiled headers are reused unless PCH_FROM names another target.
function(kp_use_test_main target)
  cmake_parse_arguments(A "WIDGETS" "MAIN;PCH_FROM" "" ${ARGN})
  if(A_MAIN)
    set(main ${A_MAIN})
  elseif(A_WIDGETS)
    set(main kp_test_main_widgets)
  else()
    set(main kp_test_main)
  endif()
  if(NOT A_PCH_FROM)
    set(A_PCH_FROM ${main})
  endif()
  target_link_libraries(${target} PRIVATE ${main})
  target_precompile_headers(${target} REUSE_FROM ${A_PCH_FROM})
endfunction()

# Whether target links lib, directly or through the libraries it links.
function(kp_links_to target lib out)
  set(found FALSE)
  set(pending ${target})
  set(seen)
  while(pending AND NOT found)
    list(POP_FRONT pending t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    foreach(l ${libs})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
      if(l STREQUAL lib)
        set(found TRUE)
      endif()
      list(APPEND pending ${l})
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The after-each-test check reads the program's settings wherever a test
# executable links them; the others have none to change.
function(kp_check_program_settings target)
  kp_links_to(${target} kp_model_settings links)
  if(links)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/ProgramSettingsState.cpp)
  endif()
endfunction()

function(kp_add_test target)
  cmake_parse_arguments(A "WIDGETS;AUTOMOC" "PREFIX;MAIN;PCH_FROM" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  set(use)
  if(A_WIDGETS)
    list(APPEND use WIDGETS)
  endif()
  if(A_MAIN)
    list(APPEND use MAIN ${A_MAIN})
  endif()
  if(A_PCH_FROM)
    list(APPEND use PCH_FROM ${A_PCH_FROM})
  endif()
  kp_use_test_main(${target} ${use})
  target_link_libraries(${target} PRIVATE ${A_LIBS})
  # At the end of the folder, after what its CMakeLists links later.
  # (A deferred call reads its arguments when it runs: the name is put in now.)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL kp_check_program_settings [[${target}]])")
  if(A_AUTOMOC)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  else()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  endif()
  kp_discover_tests(${target} PREFIX "${A_PREFIX}")
endfunction()

# Lists the tests when CTest starts, not by running the binary during the build.
# Each test is a CTest entry of its own (label "each", for ctest -R while
# working), and the binary runs whole as one more entry (label "whole",
# what scripts/test.sh runs): a test that leaves program-wide state behind
# for the next one fails there.
function(kp_discover_tests target)
  cmake_parse_arguments(A "" "PREFIX" "" ${ARGN})
  gtest_discover_tests(${target} TEST_PREFIX "${A_PREFIX}" DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS each)
  get_target_property(sources ${target} SOURCES)
  list(LENGTH sources cost)
  kp_add_whole_test(${target} COST ${cost})
endfunction()

# The whole binary in one process. COST (the number of its sources, a rough
# measure of how long it runs) lets the longest start first, so that they do
# not end the run alone.
# The tests run in an order shuffled anew at every run (GoogleTest takes the
# seed from the clock and prints it: "Randomizing tests' orders with a seed
# of N"; --gtest_random_seed=N gives that order again). A test that relies on
# what another left behind, or leaves something behind, fails sooner or later
# instead of hiding behind the order of the sources; a fixed seed would try
# one order only, for as long as the tests stay the same.
function(kp_add_whole_test target)
  cmake_parse_arguments(A "" "COST" "" ${ARGN})
  if(NOT A_COST)
    set(A_COST 1)
  endif()
  add_test(NAME ${target} COMMAND ${target} --gtest_shuffle)
  set_tests_properties(${target} PROPERTIES LABELS whole ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 1800
    COST ${A_COST})
endfunction()

# The proof of the check after each test: a binary whose tests leave state
# changed on purpose, and CTest entries that expect them to fail by name.
if(TARGET kp_model_settings)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/statecheck ${PROJECT_BINARY_DIR}/tests/statecheck)
endif()
