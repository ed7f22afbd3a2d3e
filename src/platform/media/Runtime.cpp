/*
 * Routes the movie layer's creation functions and the bitmap calls to the active Backend, which is
 * the FFmpeg one unless setBackend installed another. Holds the per-thread use counter and the
 * UTF-8 and UTF-16 conversions. Also gives the Backend base class its device-context and
 * bitmap-reading behaviour: device contexts are stateless heap objects and bitmap pixels come
 * straight from a BitmapHandle's own storage.
 */
#include <algorithm>
#include <cstring>

#include "platform/media/Backend.h"

namespace wm {

// Holds nothing; a device context only needs to be a distinct non-null pointer that deleteDC can
// free.
struct DeviceContextObject {};

namespace {
// setBackend stores and returns this pointer without deleting it, so the installed backend stays
// owned by its caller.
Backend* active = nullptr;
// thread_local, so each thread's CoInitialize and CoUninitialize calls move only its own count.
thread_local int comUses = 0;
} // namespace

Backend& currentBackend() { return active ? *active : ffmpegBackend(); }

// Returning the previous backend lets a caller restore it; passing nullptr goes back to
// ffmpegBackend().
Backend* setBackend(Backend* backend)
{
    Backend* previous = active;
    active = backend;
    return previous;
}

HResult WMCreateProfileManager(ProfileManager** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    return currentBackend().createProfileManager(out);
}

HResult WMCreateWriter(void* /*reserved*/, Writer** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    return currentBackend().createWriter(out);
}

void CoInitialize() { ++comUses; }
void CoUninitialize() { --comUses; }
int comUseCount() { return comUses; }

// The returned count includes the terminator: "A" writes {'A', 0} and returns 2, while the same
// text with capacity 1 returns 0 because the terminator does not fit.
int toWide(const char* text, char16_t* out, int capacity)
{
    if (!text || !out || capacity <= 0)
        return 0;
    int n = 0;
    auto put = [&](char16_t unit) {
        if (n >= capacity)
            return false;
        out[n++] = unit;
        return true;
    };
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t c = *p++;
        int more = 0;
        uint32_t least = 0;
        // Lead bytes F0-F4 start four-byte sequences, E0-EF three-byte and C2-DF two-byte; C0, C1,
        // F5-FF and stray continuation bytes 80-BF all return 0.
        if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            c &= 0x07;
            least = 0x10000;
        } else if (c >= 0xE0) {
            if (c > 0xEF)
                return 0;
            more = 2;
            c &= 0x0F;
            least = 0x800;
        } else if (c >= 0xC2) {
            if (c > 0xDF)
                return 0;
            more = 1;
            c &= 0x1F;
            least = 0x80;
        } else if (c >= 0x80) {
            return 0;
        }
        for (int i = 0; i < more; ++i) {
            // A terminating NUL fails this test, so a truncated sequence stops here without
            // reading past the string.
            if ((*p & 0xC0) != 0x80)
                return 0;
            c = c << 6 | (*p++ & 0x3F);
        }
        // Rejects overlong forms, code points beyond U+10FFFF and surrogates: E0 80 80 decodes to
        // 0, below 0x800, and fails.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return 0;
        // U+1F600 becomes 0xF600 after the subtraction, giving the pair 0xD800|0x3D = D83D and
        // 0xDC00|0x200 = DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            if (!put(char16_t(0xD800 | (c >> 10))) || !put(char16_t(0xDC00 | (c & 0x3FF))))
                return 0;
        } else if (!put(char16_t(c))) {
            return 0;
        }
    }
    return put(u'\0') ? n : 0;
}

// Valid pairs are joined and encoded as UTF-8; a lone surrogate gives the empty string, which is
// also what empty input gives.
std::string toNarrow(const std::u16string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            return std::string(); // a lone surrogate names no file
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | c >> 6));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | c >> 12));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | c >> 18));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

DeviceContext Backend::createCompatibleDC() { return new DeviceContextObject; }

bool Backend::deleteDC(DeviceContext dc)
{
    if (!dc)
        return false;
    delete dc;
    return true;
}

int Backend::getObject(BitmapHandle bitmap, int size, void* out)
{
    // The buffer must hold a whole BitmapRecord; exactly sizeof(BitmapRecord) bytes are written
    // and that size is returned.
    if (!bitmap || !out || size < int(sizeof(BitmapRecord)))
        return 0;
    BitmapRecord record;
    record.bmWidth = bitmap->width;
    record.bmHeight = bitmap->height;
    record.bmWidthBytes = bitmap->rowBytes();
    record.bmPlanes = 1;
    record.bmBitsPixel = bitmap->bitsPerPixel;
    // Points into the bitmap's own storage, so it is valid only while that bitmap lives and its
    // bits are not resized.
    record.bmBits = bitmap->bits.data();
    std::memcpy(out, &record, sizeof record);
    return int(sizeof record);
}

int Backend::getDIBits(DeviceContext dc, BitmapHandle bitmap, uint32_t start, uint32_t lines, void* bits,
                       BitmapInfoHeader* info, uint32_t usage)
{
    if (!dc || !bitmap || !info || usage != DIB_RGB_COLORS || bitmap->width <= 0 || bitmap->height <= 0)
        return 0;
    size_t row = size_t(bitmap->rowBytes());
    // Storage shorter than rows times height is refused, so no copy below reads past the end of
    // bits.
    if (bitmap->bits.size() < row * size_t(bitmap->height))
        return 0;
    if (!bits) {
        if (info->biBitCount != 0)
            return 0;
        *info = BitmapInfoHeader{};
        info->biSize = sizeof(BitmapInfoHeader);
        info->biWidth = bitmap->width;
        info->biHeight = bitmap->height;
        info->biPlanes = 1;
        info->biBitCount = bitmap->bitsPerPixel;
        info->biCompression = BI_RGB;
        info->biSizeImage = uint32_t(row * size_t(bitmap->height));
        return bitmap->height;
    }
    if (info->biBitCount != bitmap->bitsPerPixel || info->biCompression != BI_RGB || info->biWidth != bitmap->width ||
        start >= uint32_t(bitmap->height))
        return 0;
    uint32_t count = std::min(lines, uint32_t(bitmap->height) - start);
    std::memcpy(bits, bitmap->bits.data() + row * start, row * count);
    return int(count);
}

// The free functions only forward to whichever backend is current at the moment of the call.
DeviceContext CreateCompatibleDC() { return currentBackend().createCompatibleDC(); }
bool DeleteDC(DeviceContext dc) { return currentBackend().deleteDC(dc); }
int GetObject(BitmapHandle bitmap, int size, void* out) { return currentBackend().getObject(bitmap, size, out); }
int GetDIBits(DeviceContext dc, BitmapHandle bitmap, uint32_t start, uint32_t lines, void* bits,
              BitmapInfoHeader* info, uint32_t usage)
{
    return currentBackend().getDIBits(dc, bitmap, start, lines, bits, info, usage);
}

} // namespace wm
