# Warnings and sanitizers for the project's own targets.
add_library(tessomar_options INTERFACE)
target_compile_options(tessomar_options INTERFACE -Wall -Wextra)
target_include_directories(tessomar_options INTERFACE ${CMAKE_SOURCE_DIR}/src)

if(TESSOMAR_SANITIZE)
  string(REPLACE "," ";" _sanitizers "${TESSOMAR_SANITIZE}")
  foreach(s IN LISTS _sanitizers)
    add_compile_options(-fsanitize=${s})
    add_link_options(-fsanitize=${s})
  endforeach()
  add_compile_options(-fno-omit-frame-pointer -fno-sanitize-recover=undefined)
endif()

# Every executable of a sanitizer build (tests, benchmarks, tools, the program) gets the default options
# of cmake/SanitizerDefaults.cpp through tessomar_options, which every target of ours links: nothing to add for a
# new binary. Only executables take the object, so it is linked once per program.
if(TESSOMAR_SANITIZE MATCHES "address|thread")
  add_library(tessomar_sanitizer_defaults OBJECT ${CMAKE_SOURCE_DIR}/cmake/SanitizerDefaults.cpp)
  target_link_libraries(tessomar_options INTERFACE
    "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:$<TARGET_OBJECTS:tessomar_sanitizer_defaults>>")
endif()

if(TESSOMAR_FUZZ)
  # Every library is instrumented for coverage; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# A file that includes Qt spends most of its compile parsing Qt: the Qt libraries of ours and the Qt tests get a
# precompiled header of the widget and standard headers they use. None of these headers pulls in an OpenGL header,
# so <GL/glew.h> still comes before gl.h in every file.
set(TESSOMAR_QT_PRECOMPILED
  <QApplication> <QCheckBox> <QDialog> <QGroupBox> <QLabel> <QLineEdit> <QMessageBox> <QPointer> <QPushButton>
  <QString> <QTimer> <QWidget> <QWindow> <functional> <memory> <optional> <string> <vector>)

# tessomar_library(name SOURCES ... LIBS ...)
function(tessomar_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC tessomar_options ${ARG_LIBS})
  if(ARG_LIBS MATCHES "Qt6::(Widgets|Gui)")
    target_precompile_headers(${name} PRIVATE ${TESSOMAR_QT_PRECOMPILED})
  endif()
endfunction()
