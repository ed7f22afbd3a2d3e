/*
 * Parses and prints GUID text and judges whether an offered media type can serve as the writer's
 * video input. parseGuid first checks the fixed braces and dashes and then reads each group with
 * readHex. toString writes the uppercase form that parseGuid reads back. checkVideoInput checks
 * the major and format types, matches the subtype's bit count against the bitmap header, and
 * checks the size through encodableSize.
 */
#include "platform/media/MediaTypes.h"

#include <cstdio>
#include <cstring>

namespace wm {

namespace {
// A return of -1 marks a non-hex character, which makes readHex fail and the whole parse fail with
// it.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The caller has already checked the length, so at + digits stays inside text. At most 16 digits
// fit in 64 bits.
bool readHex(std::string_view text, size_t at, size_t digits, uint64_t* out)
{
    uint64_t v = 0;
    for (size_t i = 0; i < digits; ++i) {
        int d = hexValue(text[at + i]);
        if (d < 0)
            return false;
        v = v << 4 | uint64_t(d);
    }
    *out = v;
    return true;
}
} // namespace

std::optional<Guid> parseGuid(std::string_view text)
{
    // {8-4-4-4-12}
    if (text.size() != 38 || text.front() != '{' || text.back() != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return std::nullopt;
    Guid g;
    uint64_t v;
    if (!readHex(text, 1, 8, &v))
        return std::nullopt;
    g.data1 = uint32_t(v);
    if (!readHex(text, 10, 4, &v))
        return std::nullopt;
    g.data2 = uint16_t(v);
    if (!readHex(text, 15, 4, &v))
        return std::nullopt;
    g.data3 = uint16_t(v);
    // The fourth group's two bytes start at 20 and 22. Past the dash at 24, six more bytes follow
    // at every second index, from 25 to 35.
    static const size_t byteAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!readHex(text, byteAt[i], 2, &v))
            return std::nullopt;
        g.data4[i] = uint8_t(v);
    }
    return g;
}

std::string toString(const Guid& g)
{
    char text[40];
    // The fixed widths give 38 characters plus the terminator, which fits in 40, and
    // parseGuid(toString(g)) returns g.
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.data1),
                  unsigned(g.data2), unsigned(g.data3), g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4],
                  g.data4[5], g.data4[6], g.data4[7]);
    return text;
}

bool encodableSize(int32_t width, int32_t height)
{
    // 640×480 passes, and 641×480 fails for its odd width. 4096 on a side passes, and 4098 fails.
    return width > 0 && height > 0 && width % 2 == 0 && width <= kMaxFrameSide && height <= kMaxFrameSide;
}

HResult checkVideoInput(const MediaType& type, VideoInputFormat* out)
{
    // The format block must hold at least a whole 88-byte VideoInfoHeader. A longer block is
    // accepted, and the bytes past 88 are ignored.
    if (type.majortype != MEDIATYPE_Video || type.formattype != FORMAT_VideoInfo || !type.pbFormat ||
        type.cbFormat < sizeof(VideoInfoHeader))
        return E_INVALID_FORMAT;
    int bytesPerPixel;
    uint16_t bits;
    if (type.subtype == MEDIASUBTYPE_RGB32) {
        bytesPerPixel = 4;
        bits = 32;
    } else if (type.subtype == MEDIASUBTYPE_RGB24) {
        bytesPerPixel = 3;
        bits = 24;
    } else if (type.subtype == MEDIASUBTYPE_RGB555) {
        bytesPerPixel = 2;
        bits = 16;
    } else {
        // RGB8 needs a palette, which the 88-byte format block cannot carry.
        return E_INVALID_FORMAT;
    }
    VideoInfoHeader info;
    // Copying the block instead of casting it allows a block with any alignment.
    std::memcpy(&info, type.pbFormat, sizeof info);
    const BitmapInfoHeader& bmi = info.bmiHeader;
    // A negative biHeight, which would mean top-down rows, fails encodableSize, so only bottom-up
    // input is accepted.
    if (bmi.biBitCount != bits || bmi.biCompression != BI_RGB || !encodableSize(bmi.biWidth, bmi.biHeight) ||
        info.AvgTimePerFrame <= 0)
        return E_INVALID_FORMAT;
    // out may be null, and then the type is only checked.
    if (out)
        *out = VideoInputFormat{type.subtype, bmi.biWidth, bmi.biHeight, bytesPerPixel, info.AvgTimePerFrame};
    return S_OK;
}

} // namespace wm
