/*
 * Tests the media helpers through their results: GUIDs parsed from and printed to braced text,
 * UTF-8 converted to UTF-16 within a fixed capacity and back, and the check that decides which
 * video media types the encoder accepts and how large their frames are. Each test builds its input
 * by hand, and the video cases share one builder that points a media type's format block at a
 * caller-owned header, so that header must outlive the type.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/media/MediaTypes.h"
#include "platform/media/WindowsMedia.h"

using namespace wm;

TEST(Guid, ParsesAndPrintsTheProfileIdentifiers)
{
    // Hex digits are read in either case, and toString prints them in upper case within braces.
    auto video = parseGuid("{73646976-0000-0010-8000-00AA00389B71}");
    ASSERT_TRUE(video);
    EXPECT_EQ(*video, MEDIATYPE_Video);
    auto wmv3 = parseGuid("{33564d57-0000-0010-8000-00aa00389b71}");
    ASSERT_TRUE(wmv3);
    EXPECT_EQ(*wmv3, MEDIASUBTYPE_WMV3);
    EXPECT_EQ(toString(MEDIASUBTYPE_WMV3), "{33564D57-0000-0010-8000-00AA00389B71}");
    // A GUID printed and parsed again gives the same GUID.
    EXPECT_EQ(parseGuid(toString(FORMAT_VideoInfo)), FORMAT_VideoInfo);
}

TEST(Guid, RefusesMalformedText)
{
    // Empty, unbraced, one digit short, one digit long, a non-hex digit, a wrong separator and no
    // closing brace: each must be refused.
    for (const char* text : {"", "73646976-0000-0010-8000-00AA00389B71", "{73646976-0000-0010-8000-00AA00389B7}",
                             "{73646976-0000-0010-8000-00AA00389B711}", "{7364697G-0000-0010-8000-00AA00389B71}",
                             "{73646976+0000-0010-8000-00AA00389B71}", "{73646976-0000-0010-8000-00AA00389B71"})
        EXPECT_FALSE(parseGuid(text)) << text;
}

TEST(Wide, ConvertsUtf8WithinTheCapacity)
{
    char16_t out[8];
    // The count includes the terminator: three characters give 4 units.
    EXPECT_EQ(toWide("abc", out, 8), 4);
    EXPECT_EQ(std::u16string(out), u"abc");
    // Two-byte, three-byte and four-byte sequences; the last becomes a surrogate pair.
    EXPECT_EQ(toWide("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xA5", out, 8), 5);
    EXPECT_EQ(std::u16string(out), u"\u00e9\u20ac\U0001F3A5");
    EXPECT_EQ(toNarrow(out), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xA5");

    // The terminator counts: 7 characters fill 8 units, 8 do not fit.
    EXPECT_EQ(toWide("1234567", out, 8), 8);
    // A string that does not fit with its terminator gives 0; so does a null input.
    EXPECT_EQ(toWide("12345678", out, 8), 0);
    EXPECT_EQ(toWide(nullptr, out, 8), 0);
}

TEST(Wide, RefusesInvalidUtf8)
{
    char16_t out[16];
    for (const char* text : {"\x80", "a\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"})
        EXPECT_EQ(toWide(text, out, 16), 0) << text;
    // A lone surrogate has no UTF-8 form, so the conversion gives an empty string.
    EXPECT_EQ(toNarrow(std::u16string(1, char16_t(0xD800))), "");
}

namespace {
// One video input: its subtype and header fields, format block size, and whether it is accepted
// with which bytes per pixel.
struct InputCase {
    const char* label;
    Guid subtype;
    int32_t width, height;
    uint16_t bits;
    int64_t frameTime;
    uint32_t cbFormat;
    bool accepted;
    int bytesPerPixel;
};

// The media type's pbFormat points at info, so info must outlive the returned type.
MediaType videoType(const InputCase& c, VideoInfoHeader& info)
{
    info = VideoInfoHeader{};
    info.AvgTimePerFrame = c.frameTime;
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = c.width;
    info.bmiHeader.biHeight = c.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = c.bits;
    MediaType type;
    type.majortype = MEDIATYPE_Video;
    type.subtype = c.subtype;
    type.formattype = FORMAT_VideoInfo;
    type.cbFormat = c.cbFormat;
    type.pbFormat = reinterpret_cast<const uint8_t*>(&info);
    return type;
}
} // namespace

TEST(VideoInput, AcceptsOnlyWhatTheEncoderCanTake)
{
    const InputCase cases[] = {
        {"rgb24", MEDIASUBTYPE_RGB24, 1280, 360, 24, 333333, 88, true, 3},
        {"rgb32", MEDIASUBTYPE_RGB32, 640, 480, 32, 333333, 88, true, 4},
        {"rgb555", MEDIASUBTYPE_RGB555, 320, 241, 16, 333333, 88, true, 2},
        {"rgb8 has no palette", MEDIASUBTYPE_RGB8, 320, 240, 8, 333333, 88, false, 0},
        {"null subtype", GUID_NULL, 320, 240, 12, 333333, 88, false, 0},
        {"bit count not the subtype's", MEDIASUBTYPE_RGB24, 320, 240, 32, 333333, 88, false, 0},
        {"odd width", MEDIASUBTYPE_RGB24, 321, 240, 24, 333333, 88, false, 0},
        {"zero width", MEDIASUBTYPE_RGB24, 0, 240, 24, 333333, 88, false, 0},
        {"negative height", MEDIASUBTYPE_RGB24, 320, -240, 24, 333333, 88, false, 0},
        {"too wide", MEDIASUBTYPE_RGB24, kMaxFrameSide + 2, 240, 24, 333333, 88, false, 0},
        {"no frame time", MEDIASUBTYPE_RGB24, 320, 240, 24, 0, 88, false, 0},
        {"short format block", MEDIASUBTYPE_RGB24, 320, 240, 24, 333333, 87, false, 0},
    };
    for (const InputCase& c : cases) {
        VideoInfoHeader info;
        MediaType type = videoType(c, info);
        VideoInputFormat format;
        EXPECT_EQ(Succeeded(checkVideoInput(type, &format)), c.accepted) << c.label;
        if (c.accepted) {
            EXPECT_EQ(format.bytesPerPixel, c.bytesPerPixel) << c.label;
            EXPECT_EQ(format.frameBytes(), uint32_t(c.width * c.height * c.bytesPerPixel)) << c.label;
        }
    }
    VideoInfoHeader info;
    MediaType type = videoType(cases[0], info);
    // A type with no format block is refused, and the output pointer may be null.
    type.pbFormat = nullptr;
    EXPECT_EQ(checkVideoInput(type, nullptr), E_INVALID_FORMAT);
    type = videoType(cases[0], info);
    // Only the video major type is accepted.
    type.majortype = GUID_NULL;
    EXPECT_EQ(checkVideoInput(type, nullptr), E_INVALID_FORMAT);
}
