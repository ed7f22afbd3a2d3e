# Frame rate of the molecule passes; needs the GL test harness (built with the tests) for its offscreen context.
if(TARGET tessomar_gl_harness)
  tessomar_bench(render_drawing SOURCES render_drawing.cpp LIBS tessomar_render tessomar_gl_harness)
endif()
