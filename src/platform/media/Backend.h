// Which runtime the movie layer's factories and device-context calls reach: FFmpeg, or a test's fake.
#pragma once
#include "platform/media/Gdi.h"
#include "platform/media/WindowsMedia.h"

namespace wm {

class Backend {
public:
    virtual ~Backend() = default;
    virtual HResult createProfileManager(ProfileManager** out) = 0;
    virtual HResult createWriter(Writer** out) = 0;
    virtual DeviceContext createCompatibleDC();
    virtual bool deleteDC(DeviceContext dc);
    virtual int getObject(BitmapHandle bitmap, int size, void* out);
    virtual int getDIBits(DeviceContext dc, BitmapHandle bitmap, uint32_t start, uint32_t lines, void* bits,
                          BitmapInfoHeader* info, uint32_t usage);
};

// ASF files with WMV2 video through libavformat and libavcodec.
Backend& ffmpegBackend();

Backend& currentBackend();
// UI thread only; returns the backend in use before. Null restores FFmpeg.
Backend* setBackend(Backend* backend);

class ScopedBackend {
public:
    explicit ScopedBackend(Backend& backend) : previous(setBackend(&backend)) {}
    ~ScopedBackend() { setBackend(previous); }
    ScopedBackend(const ScopedBackend&) = delete;
    ScopedBackend& operator=(const ScopedBackend&) = delete;

private:
    Backend* previous;
};

} // namespace wm
