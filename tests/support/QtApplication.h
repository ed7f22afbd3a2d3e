// One QApplication for a test process, made on first use on the main thread and kept to the end: Qt objects
// may still refer to it while static destructors run.
#pragma once
#include <QApplication>
#include <QByteArray>

#include <cstdlib>

// Qt tests wait with the shared bound.
#include "support/WaitFor.h"

namespace testsupport {

// platform: the Qt platform to use unless QT_QPA_PLATFORM is set ("offscreen" for widget-only tests, "xcb"
// for windows with GL under Xvfb).
inline QApplication& qtApplication(const char* platform = "offscreen")
{
    static QApplication* app = [platform] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", platform);
        if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
            qputenv("QT_XCB_GL_INTEGRATION", "xcb_glx");
        static int argc = 1;
        static char name[] = "tessomar-test";
        static char* argv[] = {name, nullptr};
        auto* created = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        return created;
    }();
    return *app;
}

} // namespace testsupport
