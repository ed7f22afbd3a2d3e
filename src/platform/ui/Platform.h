// What the program sets up before the application object exists.
#pragma once

namespace ui {

// GLEW here talks to GLX, so Qt must use its xcb platform with the GLX integration. Call before QApplication.
// A platform already named in QT_QPA_PLATFORM (offscreen for widget-only tests) is kept.
void forceGlx();

}  // namespace ui
