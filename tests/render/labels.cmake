# Label and font tests; the GL ones run under Xvfb.
if(TARGET tessomar_render)
  tessomar_test(labels_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/labels_test.cpp LIBS tessomar_render)
endif()
