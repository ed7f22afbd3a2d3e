# Tests of the view's plain input logic (no display).
tessomar_test(view_handle_controls_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/handle_controls_test.cpp
  LIBS tessomar_view_input)
tessomar_test(view_camera_input_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/camera_input_test.cpp
  LIBS tessomar_view_input)
tessomar_test(view_residue_colouring_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/residue_colouring_test.cpp
  LIBS tessomar_view_input)
tessomar_test(view_mouse_stylus_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/mouse_stylus_test.cpp
  LIBS tessomar_view_input tessomar_surface LABELS threads)
if(TARGET tessomar_view)
  tessomar_test(view_input_gl_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_input_gl_test.cpp
    LIBS tessomar_view Qt6::Test LABELS gl)
  add_dependencies(view_input_gl_test tessomar_resources)
endif()
if(TARGET tessomar_view)
  tessomar_test(view_stylus_probe_gl_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/stylus_probe_gl_test.cpp
    LIBS tessomar_view Qt6::Test LABELS gl threads)
  add_dependencies(view_stylus_probe_gl_test tessomar_resources)
endif()
