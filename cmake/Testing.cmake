# tessomar_test(name SOURCES ... LIBS ... [LABELS ...])
# Tests find their data through TESSOMAR_TEST_DATA and the shared PDB files through TESSOMAR_SHARED_PDB.
set(TESSOMAR_TEST_DATA ${CMAKE_SOURCE_DIR}/tests/data)
include(${CMAKE_SOURCE_DIR}/cmake/SharedPdb.cmake)

function(tessomar_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tessomar_options ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Shared test helpers: #include "support/ScratchDir.h" and the like.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    TESSOMAR_TEST_DATA="${TESSOMAR_TEST_DATA}"
    TESSOMAR_SHARED_PDB="${TESSOMAR_SHARED_PDB}"
    TESSOMAR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # An empty label list would swallow the next property's name.
  set(props TIMEOUT 300)
  if(ARG_LABELS)
    string(REPLACE ";" "\\;" _labels "${ARG_LABELS}")
    list(APPEND props LABELS "${_labels}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
endfunction()
