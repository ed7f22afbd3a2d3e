tessomar_bench(surface_build SOURCES surface_build.cpp LIBS tessomar_surface)
target_include_directories(surface_build PRIVATE ${CMAKE_SOURCE_DIR}/tests/surface)
tessomar_bench(surface_queries SOURCES surface_queries.cpp LIBS tessomar_surface)
tessomar_bench(shading_choice SOURCES shading_choice.cpp LIBS tessomar_surface)
