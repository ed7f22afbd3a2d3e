# The commands' plain logic (no widgets) and the application's own dialogs.
find_package(Boost REQUIRED)
tessomar_library(tessomar_app_logic
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProbeRadius.cpp ${CMAKE_CURRENT_LIST_DIR}/ResidueText.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ResiduePage.cpp ${CMAKE_CURRENT_LIST_DIR}/RecordingControls.cpp
          ${CMAKE_CURRENT_LIST_DIR}/VrmlSave.cpp
  LIBS tessomar_geometry Boost::headers)


# The commands' small Qt pieces.
tessomar_library(tessomar_app_widgets
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ColourChoice.cpp
          ${CMAKE_CURRENT_LIST_DIR}/NoticeBox.cpp
  LIBS tessomar_geometry tessomar_ui_services Qt6::Widgets)
