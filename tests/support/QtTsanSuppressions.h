// ThreadSanitizer in a test that runs Qt and Mesa: their libraries are not instrumented, so TSan cannot see the
// synchronisation of their own threads (D-Bus connection, thread pool, llvmpipe) and reports races inside them.
// Only reports with a frame in those libraries are suppressed; our servo, worker and UI code is still checked.
// Include in exactly one source file of a test binary.
#pragma once

extern "C" __attribute__((used)) const char* __tsan_default_suppressions()
{
    return "race:libQt6Core.so\n"
           "race:libQt6Gui.so\n"
           "race:libQt6DBus.so\n"
           "race:libQt6XcbQpa.so\n"
           "race:libQt6Widgets.so\n"
           "race:libgallium\n"
           "race:libLLVM\n"
           "race:swrast_dri.so\n"
           "race:libGLX_mesa.so\n"
           "race:libxcb.so\n"
           "race:libglib-2.0.so\n"
           "race:libdbus-1.so\n"
           "race:libfontconfig.so\n";
}
