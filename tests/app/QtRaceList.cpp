// ThreadSanitizer in the window tests: Qt's own threads (file dialog model, image pool, D-Bus) and Mesa's
// rasteriser run uninstrumented code, so their locking is invisible and their reports are not ours. Only
// reports with a frame in those libraries are dropped; the servo, worker and UI code is still checked.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libQt6Core.so\nrace:libQt6Gui.so\nrace:libQt6Widgets.so\nrace:libQt6DBus.so\n"
           "race:libQt6XcbQpa.so\nrace:swrast_dri.so\nrace:libgallium\nrace:libLLVM\nrace:libGLX_mesa.so\n"
           "race:libglib-2.0.so\nrace:libxcb.so\nrace:libdbus-1.so\nrace:libfontconfig.so\n"
           "called_from_lib:swrast_dri.so\nthread:QDBusConnection\n";
}
