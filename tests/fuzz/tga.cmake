# TGA decoder fuzzer. It builds the loader on its own so that it does not wait on the rest of the rendering.
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(GLEW REQUIRED)
tessomar_fuzzer(fuzz_tga_reader SOURCE fuzz_tga_reader.cpp LIBS GLEW::GLEW OpenGL::GL OpenGL::GLU
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/tga)
target_sources(fuzz_tga_reader PRIVATE ${CMAKE_SOURCE_DIR}/src/render/ImageLoader.cpp)
