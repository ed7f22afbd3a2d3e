// Entry point: the application with its main window; the exit status is the main window's.
#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "app/MainWindow.h"
#include "platform/ui/Platform.h"

int main(int argc, char** argv)
{
    // GLEW here needs GLX: the X11 platform with Qt's GLX integration, chosen before the application exists.
    ui::forceGlx();
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "Tessomar Orvu needs an X display: DISPLAY is not set.\n");
        return 1;
    }

    QApplication app(argc, argv);
    // Closing a message box must never end the program; the main window ends it itself.
    app.setQuitOnLastWindowClosed(false);

    Qen::Form1 window;
    window.showMaximized();
    return app.exec();
}
