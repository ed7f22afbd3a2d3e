// Default sanitizer options and leak suppressions built into every executable of an AddressSanitizer build.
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
