# Label, font and haptic overlay tests; the GL ones run under Xvfb and read the fonts and textures the build
# copies beside the executables.
tessomar_test(labels_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/labels_test.cpp LIBS tessomar_render)
tessomar_test(overlays_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/overlays_test.cpp LIBS tessomar_render)
tessomar_test(labels_grid_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/labels_grid_test.cpp
  LIBS tessomar_render tessomar_surface)
tessomar_test(overlays_gl_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/overlays_gl_test.cpp
  LIBS tessomar_render tessomar_gl_harness GLEW::GLEW OpenGL::GLU LABELS gl)
add_dependencies(overlays_gl_tests tessomar_resources)
tessomar_test(labels_gl_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/labels_gl_test.cpp
  LIBS tessomar_render tessomar_surface tessomar_gl_harness LABELS gl)
add_dependencies(labels_gl_tests tessomar_resources)

# Overlays and labels fed from a simulated device object (each one starts the servo thread).
tessomar_test(device_overlays_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_overlays_test.cpp
  LIBS tessomar_overlays tessomar_hd LABELS threads)
tessomar_test(device_overlays_gl_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/device_overlays_gl_test.cpp
  LIBS tessomar_overlays tessomar_hd tessomar_gl_harness LABELS gl threads)
add_dependencies(device_overlays_gl_tests tessomar_resources)
