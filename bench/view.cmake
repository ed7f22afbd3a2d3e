# Frames per second of the view's Render on the real window; needs the display of scripts/with-display.sh.
if(TARGET tessomar_view AND TARGET tessomar_gl_harness)
  tessomar_bench(view_render SOURCES view_render.cpp LIBS tessomar_view GTest::gtest Qt6::Test)
  target_include_directories(view_render PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  add_dependencies(view_render tessomar_resources)
endif()
