// In-memory bitmaps and memory device contexts, shaped like the few GDI calls the movie writer makes.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/media/MediaTypes.h"

namespace wm {

struct DeviceContextObject;
using DeviceContext = DeviceContextObject*;

// Rows bottom-up and packed without padding, the layout the movie input takes.
struct Bitmap {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitsPerPixel = 0;
    std::vector<uint8_t> bits;

    int32_t rowBytes() const { return width * (bitsPerPixel / 8); }
};
using BitmapHandle = const Bitmap*;

struct BitmapRecord {
    int32_t bmType = 0;
    int32_t bmWidth = 0;
    int32_t bmHeight = 0;
    int32_t bmWidthBytes = 0;
    uint16_t bmPlanes = 0;
    uint16_t bmBitsPixel = 0;
    const void* bmBits = nullptr;
};

inline constexpr uint32_t DIB_RGB_COLORS = 0;

DeviceContext CreateCompatibleDC();
bool DeleteDC(DeviceContext dc);
// Fills a BitmapRecord; the bytes written, 0 on failure.
int GetObject(BitmapHandle bitmap, int size, void* out);
// With bits null and info->biBitCount 0: fills info with the bitmap's format and image size. Otherwise
// copies lines rows from start on in the format of info (same bit count only); the rows copied, 0 on failure.
int GetDIBits(DeviceContext dc, BitmapHandle bitmap, uint32_t start, uint32_t lines, void* bits,
              BitmapInfoHeader* info, uint32_t usage);

} // namespace wm
