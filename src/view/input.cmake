# The view's plain input logic: handles, camera and navigation forwarding, residue commands, mouse stylus.
tessomar_library(tessomar_view_input
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/NavigationHooks.cpp ${CMAKE_CURRENT_LIST_DIR}/ResidueColouring.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MouseStylus.cpp
  LIBS tessomar_haptics tessomar_molecule tessomar_geometry tessomar_hd)
