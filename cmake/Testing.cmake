# tessomar_test(name SOURCES ... LIBS ... [LABELS ...] [SERIAL])
# SERIAL: the test uses the display's shared pointer or reads back the screen, so no other test of the same run
# may open windows beside it.
# Tests find their data through TESSOMAR_TEST_DATA and the shared PDB files through TESSOMAR_SHARED_PDB.
set(TESSOMAR_TEST_DATA ${CMAKE_SOURCE_DIR}/tests/data)
include(${CMAKE_SOURCE_DIR}/cmake/SharedPdb.cmake)

# The settings every test file is compiled with.
function(_tessomar_test_settings target)
  target_link_libraries(${target} PRIVATE tessomar_options GTest::gtest)
  # Shared test helpers: #include "support/ScratchDir.h" and the like.
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    TESSOMAR_TEST_DATA="${TESSOMAR_TEST_DATA}"
    TESSOMAR_SHARED_PDB="${TESSOMAR_SHARED_PDB}"
    TESSOMAR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Position-independent like the Qt tests (Qt asks for -fPIC), so that one precompiled header serves them all.
  # Outside Debug, test files are compiled lightly (line tables are enough for failure and sanitizer stacks);
  # the code under test keeps the build type's own flags.
  target_compile_options(${target} PRIVATE -fPIC "$<$<NOT:$<CONFIG:Debug>>:-O1;-g1>")
  # GCC 12 reports its own std::string false positives (memcpy in char_traits.h) once the standard headers come
  # from a precompiled header; the program's code keeps these warnings.
  target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
endfunction()

# GoogleTest and the standard headers are most of what a test file parses: one precompiled header for every test,
# made once per build.
set(_test_precompiled
  <gtest/gtest.h> <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <filesystem> <fstream>
  <functional> <map> <memory> <mutex> <optional> <set> <sstream> <string> <string_view> <thread> <vector>)
add_library(tessomar_test_pch OBJECT ${CMAKE_SOURCE_DIR}/tests/support/Precompiled.cpp)
_tessomar_test_settings(tessomar_test_pch)
target_precompile_headers(tessomar_test_pch PRIVATE ${_test_precompiled})
# The Qt tests' one: the same with Qt's widget headers.
add_library(tessomar_qt_test_pch OBJECT ${CMAKE_SOURCE_DIR}/tests/support/Precompiled.cpp)
_tessomar_test_settings(tessomar_qt_test_pch)
target_link_libraries(tessomar_qt_test_pch PRIVATE Qt6::Widgets)
target_precompile_headers(tessomar_qt_test_pch PRIVATE ${_test_precompiled} ${TESSOMAR_QT_PRECOMPILED})

# Compiled once, linked into every test.
add_library(tessomar_line_buffered OBJECT ${CMAKE_SOURCE_DIR}/tests/support/LineBufferedOutput.cpp)

function(tessomar_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:tessomar_line_buffered>)
  _tessomar_test_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(ARG_LIBS MATCHES "Qt6::")
    target_precompile_headers(${name} REUSE_FROM tessomar_qt_test_pch)
  else()
    target_precompile_headers(${name} REUSE_FROM tessomar_test_pch)
  endif()
  # The heaviest picture tests take 4 minutes in a sanitizer build on a loaded machine; the limit is for a hang.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 900)
  # Labels are set by a file of our own that CTest reads after the discovered tests: a list of labels does not
  # survive being passed through gtest_discover_tests' PROPERTIES (only the first one would arrive).
  set(_props "")
  if(ARG_LABELS)
    string(APPEND _props " LABELS \"${ARG_LABELS}\"")
  endif()
  if(ARG_SERIAL)
    string(APPEND _props " RUN_SERIAL TRUE")
  endif()
  if(_props)
    set(_props_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
    file(WRITE ${_props_file}
      "if(DEFINED ${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES${_props})\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_props_file})
  endif()
endfunction()
