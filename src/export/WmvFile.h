// Writes a Windows Media movie from a series of frames through the movie layer's profile manager and writer.
#pragma once
#include <cstdint>
#include <string>

#include "platform/media/Gdi.h"
#include "platform/media/WindowsMedia.h"

class CwmvFile {
public:
    using HRESULT = wm::HResult;

    wm::Profile* profile = nullptr;
    wm::Writer* writer = nullptr;
    wm::InputMediaProps* videoProps = nullptr;
    wm::ProfileManager* profileManager = nullptr;
    wm::DeviceContext deviceContext = nullptr;
    char errorText[260] = {};
    uint32_t videoInputIndex = 0;
    uint32_t frameCount = 0;
    uint64_t sampleTimeMs = 0;
    uint32_t frameRate = 0;
    int32_t appendState = 0; // 0 refused, 1 first frame pending, 2 writing
    using BitmapHandler = HRESULT (CwmvFile::*)(wm::BitmapHandle);
    using PixelHandler = HRESULT (CwmvFile::*)(int32_t, int32_t, const uint8_t*, int32_t);
    BitmapHandler bitmapHandlers[3] = {};
    PixelHandler pixelHandlers[3] = {};
    bool released = false;
    // The first frame's format; every later frame must match it.
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int32_t frameBitsPerPixel = 0;

    // Frame rates the writer takes: at least one frame a second, and no two frames in one millisecond.
    static constexpr uint32_t kMaxFrameRate = 1000;

    CwmvFile(const char* lpszFileName, int32_t width, int32_t height, uint32_t dwFrameRate);
    ~CwmvFile();
    CwmvFile(const CwmvFile&) = delete;
    CwmvFile& operator=(const CwmvFile&) = delete;

    // 0 on success, E_FAIL otherwise. Pixels: nWidth x nHeight, bottom row first, rows packed.
    HRESULT AppendNewFrame(int32_t nWidth, int32_t nHeight, const uint8_t* pBits, int32_t nBitsPerPixel);
    HRESULT AppendNewFrame(wm::BitmapHandle hBitmap);
    HRESULT InitMovieCreation(int32_t nFrameWidth, int32_t nFrameHeight, int32_t nBitsPerPixel);
    HRESULT AppendFrameFirstTime(int32_t nWidth, int32_t nHeight, const uint8_t* pBits, int32_t nBitsPerPixel);
    HRESULT AppendFrameFirstTime(wm::BitmapHandle hBitmap);
    HRESULT AppendFrameUsual(int32_t nWidth, int32_t nHeight, const uint8_t* pBits, int32_t nBitsPerPixel);
    HRESULT AppendFrameUsual(wm::BitmapHandle hBitmap);
    HRESULT AppendDummy(int32_t nWidth, int32_t nHeight, const uint8_t* pBits, int32_t nBitsPerPixel);
    HRESULT AppendDummy(wm::BitmapHandle hBitmap);
    void ReleaseMemory();
    void SetErrorMessage(const char* lpszErrMsg);

private:
    void fail(const char* text);
    HRESULT writeSample(uint32_t size, const uint8_t* pBits, wm::BitmapHandle hBitmap);
};

// The encoding profile handed to the profile manager: one WMV video stream of width x height.
std::string wmvProfileText(int32_t width, int32_t height);
