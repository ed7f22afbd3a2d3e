# GL test harness shared by every drawing test, and the tests of the GL checks, programs, textures and shadows.
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(GLEW REQUIRED)
find_package(PNG REQUIRED)
find_package(X11 REQUIRED)

add_library(tessomar_gl_harness STATIC ${CMAKE_CURRENT_LIST_DIR}/GlHarness.cpp)
target_include_directories(tessomar_gl_harness PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(tessomar_gl_harness PRIVATE TESSOMAR_BINARY_DIR="${CMAKE_BINARY_DIR}")
target_link_libraries(tessomar_gl_harness
  PUBLIC tessomar_options GLEW::GLEW OpenGL::GL OpenGL::GLX GTest::gtest
  PRIVATE PNG::PNG X11::X11)

tessomar_test(render_gl_harness_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/gl_harness_test.cpp
  LIBS tessomar_gl_harness LABELS gl)

tessomar_test(render_shader_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/shader_test.cpp
  LIBS tessomar_render tessomar_gl_harness LABELS gl)

tessomar_test(render_tga_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tga_test.cpp LIBS tessomar_render)
tessomar_test(render_tga_texture_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tga_texture_test.cpp
  LIBS tessomar_render tessomar_gl_harness LABELS gl)
add_dependencies(render_tga_texture_test tessomar_textures)
tessomar_test(render_shadow_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/shadow_test.cpp
  LIBS tessomar_render tessomar_gl_harness LABELS gl)
