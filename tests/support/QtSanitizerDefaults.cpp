// Sanitizer defaults for test binaries that open Qt windows. The system libraries under Qt (fontconfig, D-Bus,
// GLib, X11 and Mesa) keep caches for the life of the process, which LeakSanitizer would report at exit; they
// are not ours to free. GCC 12's LeakSanitizer can crash at exit on Mesa's dynamic TLS unless told not to
// intercept __tls_get_addr.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libdbus-1\nleak:libglib-2.0\nleak:libX11\nleak:libxcb\n"
           "leak:libGLX_mesa\nleak:swrast_dri\nleak:libLLVM\nleak:libglapi\nleak:libdrm\n"
           "leak:__argz_add_sep\nleak:__argz_create_sep\n";
}

extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
