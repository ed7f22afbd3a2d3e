# Tests of the molecule, atom and backbone drawing.
tessomar_test(render_drawing_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sphere_mesh_test.cpp ${CMAKE_CURRENT_LIST_DIR}/molecule_mesh_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/backbone_plan_test.cpp
  LIBS tessomar_render)
target_include_directories(render_drawing_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
tessomar_test(render_drawing_gl_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing_gl_test.cpp
  LIBS tessomar_render tessomar_gl_harness LABELS gl)
