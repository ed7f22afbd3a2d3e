// LeakSanitizer in a widget test: fontconfig and libdbus keep caches for the life of the process that Qt never
// hands back; they are not ours to free. Include in exactly one source file of a test binary that does not link
// the GL harness (which has its own list).
#pragma once

extern "C" __attribute__((used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libdbus\n";
}
