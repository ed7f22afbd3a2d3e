#include "platform/ui/Platform.h"

#include <QByteArray>
#include <QtGlobal>

namespace ui {

void forceGlx()
{
    qputenv("QT_XCB_GL_INTEGRATION", QByteArray("xcb_glx"));
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // A Wayland session would otherwise get a window GLEW cannot reach.
    if (platform.isEmpty() || platform.startsWith("wayland"))
        qputenv("QT_QPA_PLATFORM", QByteArray("xcb"));
}

}  // namespace ui
