tessomar_test(app_logic_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/probe_radius_test.cpp ${CMAKE_CURRENT_LIST_DIR}/residue_text_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/residue_page_test.cpp ${CMAKE_CURRENT_LIST_DIR}/recording_controls_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/vrml_save_test.cpp
  # glibc keeps the comma locale's name list for the process; the shared list knows it.
  LIBS tessomar_app_logic)


tessomar_test(app_widgets_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/widgets_test.cpp
  LIBS tessomar_app_widgets Qt6::Test)

tessomar_test(app_commands_window_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/commands_window_test.cpp
  LIBS tessomar_app Qt6::Test)
set_target_properties(app_commands_window_test PROPERTIES AUTOMOC ON)
add_dependencies(app_commands_window_test tessomar_resources)

if(TARGET tessomar_view)
  tessomar_test(app_end_to_end_gl_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/end_to_end_gl_test.cpp
    LIBS tessomar_app PkgConfig::FFMPEG Qt6::Test LABELS gl threads SERIAL)
  add_dependencies(app_end_to_end_gl_test tessomar_resources)
endif()

if(TARGET tessomar_view)
  tessomar_test(app_residue_pictures_gl_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/residue_pictures_gl_test.cpp
    LIBS tessomar_app Qt6::Test LABELS gl threads SERIAL)
  add_dependencies(app_residue_pictures_gl_test tessomar_resources)
endif()

if(TARGET tessomar_view_input)
  tessomar_test(app_residue_page_protein_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/residue_page_protein_test.cpp
    LIBS tessomar_app_logic tessomar_view_input tessomar_molecule)
endif()

if(TARGET tessomar_view AND TARGET tessomar_gl_harness)
  tessomar_test(app_controls_gl_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/controls_frame_gl_test.cpp
    LIBS tessomar_app tessomar_gl_harness Qt6::Test LABELS gl threads SERIAL)
  add_dependencies(app_controls_gl_test tessomar_resources)
endif()
