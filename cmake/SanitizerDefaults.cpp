// Default sanitizer options and suppressions built into every executable of a sanitizer build.
//
// Any process that loads Mesa (the GL tests, the program, the benchmarks) gets a dynamic TLS block from libLLVM
// that can start 16 bytes into a page. GCC 12's runtime then takes ASan's own chunk header in front of it for a
// pre-2.25 glibc TLS header, and LeakSanitizer's scan of that range reads garbage and crashes at exit
// (google/sanitizers#1322). Without the __tls_get_addr interception it scans the static TLS and the thread
// stacks only; leaks are still reported. ASAN_OPTIONS from the environment still override this.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

// Mesa's, Xlib's and the caches of the libraries under Qt (fontconfig, D-Bus, GLib, xcb) live as long as the
// process; they are not ours to free. glibc's setlocale keeps the copy of LOCPATH it splits when loading a
// locale built by the tests (support/CommaLocale.h).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libGLX_mesa\nleak:swrast_dri\nleak:libLLVM\nleak:libglapi\nleak:libX11\nleak:libxcb\nleak:libdrm\n"
           "leak:libfontconfig\nleak:libdbus\nleak:libglib-2.0\n"
           "leak:__argz_add_sep\nleak:__argz_create_sep\n";
}

// Qt's own threads (D-Bus connection, file dialog model, image pool), Mesa's rasteriser and the libraries under
// them run uninstrumented code, so ThreadSanitizer cannot see their locking. Only reports with a frame inside
// those libraries are dropped; the servo, worker and UI code is still checked.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libQt6Core.so\nrace:libQt6Gui.so\nrace:libQt6Widgets.so\nrace:libQt6DBus.so\n"
           "race:libQt6XcbQpa.so\nrace:swrast_dri.so\nrace:libgallium\nrace:libLLVM\nrace:libGLX_mesa.so\n"
           "race:libglib-2.0.so\nrace:libxcb.so\nrace:libdbus-1.so\nrace:libfontconfig.so\n"
           "called_from_lib:swrast_dri.so\nthread:QDBusConnection\n";
}
