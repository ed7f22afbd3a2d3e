# Opening 2btv through the view: the time to the first touchable surface and to the worker's end, and the peak memory.
if(TARGET tessomar_view)
  tessomar_bench(view_startup SOURCES view_startup.cpp LIBS tessomar_view Qt6::Test)
  target_include_directories(view_startup PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  add_dependencies(view_startup tessomar_resources)
endif()
