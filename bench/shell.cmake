# The main window with 2btv open: the frame timer's achieved rate and a picture with the probe in contact.
if(TARGET tessomar_app)
  add_executable(shell_frame_rate ${CMAKE_CURRENT_LIST_DIR}/shell_frame_rate.cpp)
  target_link_libraries(shell_frame_rate PRIVATE tessomar_options tessomar_app Qt6::Test)
  target_compile_definitions(shell_frame_rate PRIVATE TESSOMAR_SHARED_PDB="${TESSOMAR_SHARED_PDB}"
    TESSOMAR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(shell_frame_rate tessomar_resources)
endif()
