// One Qt application per test process: offscreen for widget tests, or the X display for tests that need GL
// (Qt's offscreen platform has no usable OpenGL for windows).
#pragma once

#include <QApplication>

#include <cstdlib>
#include <ostream>

// Readable Qt texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace testsupport {

enum class QtPlatform { Offscreen, Display };

// The process's application, made on the first call with that call's platform; null when the display is
// asked for and there is none (use TESSOMAR_UNAVAILABLE then).
inline QApplication* qtApp(QtPlatform platform = QtPlatform::Offscreen)
{
    // Kept to the end of the process on purpose: destroying it among the static destructors crashes Qt.
    static QApplication* app = nullptr;
    if (app)
        return app;
    if (platform == QtPlatform::Display) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            return nullptr;
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("QT_XCB_GL_INTEGRATION", "xcb_glx", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    static int argc = 1;
    static char name[] = "tessomar-test";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
    // A closed message box must not end a test's event loop.
    app->setQuitOnLastWindowClosed(false);
    return app;
}

}  // namespace testsupport
