# tessomar_test(name SOURCES ... LIBS ... [LABELS ...] [SERIAL])
# SERIAL: the test uses the display's shared pointer or reads back the screen, so no other test of the same run
# may open windows beside it.
# Tests find their data through TESSOMAR_TEST_DATA and the shared PDB files through TESSOMAR_SHARED_PDB.
set(TESSOMAR_TEST_DATA ${CMAKE_SOURCE_DIR}/tests/data)
include(${CMAKE_SOURCE_DIR}/cmake/SharedPdb.cmake)

function(tessomar_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tessomar_options ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Shared test helpers: #include "support/ScratchDir.h" and the like.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    TESSOMAR_TEST_DATA="${TESSOMAR_TEST_DATA}"
    TESSOMAR_SHARED_PDB="${TESSOMAR_SHARED_PDB}"
    TESSOMAR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300)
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
