# Frame rate of the molecule passes; needs the GL test harness for its offscreen context.
if(TARGET tessomar_render AND TARGET tessomar_gl_harness)
  tessomar_bench(render_drawing SOURCES render_drawing.cpp LIBS tessomar_render tessomar_gl_harness)
endif()
