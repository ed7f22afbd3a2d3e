// TGA decoding: every supported type and depth, and malformed files that must give no image.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TgaBuilder.h"
#include "render/ImageLoader.h"

namespace {

// Concatenates unit the given number of times; zero times gives an empty vector.
std::vector<uint8_t> repeat(std::vector<uint8_t> unit, size_t times)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < times; ++i)
        out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

// Serialises the builder's header and data and decodes from memory; a null result means the
// decoder refused the file.
std::unique_ptr<tImageTGA> decode(const TgaBuilder& b)
{
    std::vector<uint8_t> bytes = b.bytes();
    return ImageLoader::decodeTGA(bytes.data(), bytes.size());
}

std::filesystem::path scratch(const std::string& name)
{
    return scratchFolder() / name;
}

}  // namespace

TEST(TgaDecode, UncompressedTrueColourSwapsToRgbAndKeepsRowOrder)
{
    TgaBuilder b;
    // With 3-byte pixels each row is 9 bytes, so a decoder that pads rows to 4 bytes would shift
    // the second row.
    b.width = 3, b.height = 2;  // 9-byte rows: not a multiple of 4
    b.data = {1, 2, 3, 4, 5, 6, 7, 8, 9,  // bottom row in the file: blue, green, red
              10, 11, 12, 13, 14, 15, 16, 17, 18};
    auto img = decode(b);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->channels, 3);
    EXPECT_EQ(img->width, 3);
    EXPECT_EQ(img->height, 2);
    // Each pixel's first and third bytes swap (BGR to RGB), and rows come out in file order,
    // bottom row first.
    EXPECT_EQ(img->pixels, (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13, 18, 17, 16}));

    b.bits = 32;
    b.width = 2, b.height = 1;
    b.data = {10, 20, 30, 40, 50, 60, 70, 80};
    img = decode(b);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->channels, 4);
    // For 32-bit pixels only blue and red swap; the alpha byte stays fourth.
    EXPECT_EQ(img->pixels, (std::vector<uint8_t>{30, 20, 10, 40, 70, 60, 50, 80}));
}

TEST(TgaDecode, GreyAndSixteenBit)
{
    TgaBuilder grey;
    grey.imageType = 3, grey.bits = 8, grey.width = 3, grey.height = 1;
    grey.data = {0, 128, 255};
    auto img = decode(grey);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->channels, 1);
    EXPECT_EQ(img->pixels, (std::vector<uint8_t>{0, 128, 255}));

    // Five bits per colour shifted up by three; the top bit changes nothing.
    TgaBuilder b;
    b.bits = 16, b.width = 5, b.height = 1;
    b.data = {0xff, 0x7f, 0xff, 0xff, 0x00, 0x7c, 0xe0, 0x03, 0x1f, 0x00};
    img = decode(b);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->channels, 3);
    EXPECT_EQ(img->pixels, (std::vector<uint8_t>{248, 248, 248, 248, 248, 248, 248, 0, 0, 0, 248, 0, 0, 0, 248}));
}

TEST(TgaDecode, RunLengthPackets)
{
    TgaBuilder b;
    // 16 x 17 = 272 pixels, exactly the packets below: a run of 1, a run of 128, a raw packet of
    // 128 and a raw packet of 15.
    b.imageType = 10, b.bits = 24, b.width = 16, b.height = 17;  // 272 = 1 + 128 + 128 + 15
    b.data = {0x80, 1, 2, 3};                           // run of one
    b.data.push_back(0xff);                             // run of 128
    b.data.insert(b.data.end(), {4, 5, 6});
    b.data.push_back(0x7f);                             // raw packet of 128
    for (int i = 0; i < 128; ++i)
        b.data.insert(b.data.end(), {uint8_t(i), 0, 9});
    b.data.push_back(0x0e);                             // raw packet of 15
    // 45 bytes are the 15 raw pixels of 3 bytes each.
    b.data.insert(b.data.end(), 45, 7);
    auto img = decode(b);
    ASSERT_TRUE(img);
    const auto& px = img->pixels;
    ASSERT_EQ(px.size(), 272u * 3);
    // The first pixel is the one-pixel run, swapped to RGB.
    EXPECT_EQ(std::vector<uint8_t>(px.begin(), px.begin() + 3), (std::vector<uint8_t>{3, 2, 1}));
    for (int i = 1; i <= 128; ++i)
        EXPECT_EQ(px[size_t(i) * 3], 6) << i;
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(px[size_t(129 + i) * 3 + 2], i) << i;
    EXPECT_EQ(px.back(), 7);

    TgaBuilder alpha;
    alpha.imageType = 10, alpha.bits = 32, alpha.width = 3, alpha.height = 1;
    // 0x81 is a run of two 4-byte pixels, then 0x00 a raw packet of one; 3 pixels fill the 3 x 1
    // image exactly.
    alpha.data = {0x81, 1, 2, 3, 4, 0x00, 5, 6, 7, 8};
    img = decode(alpha);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixels, (std::vector<uint8_t>{3, 2, 1, 4, 3, 2, 1, 4, 7, 6, 5, 8}));
}

TEST(TgaDecode, IdFieldAndColourMapAreSkipped)
{
    TgaBuilder b;
    // The ID text sits between the header and the pixels and must be skipped by its length.
    b.id = "made by us";
    b.data = {1, 2, 3};
    auto img = decode(b);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixels, (std::vector<uint8_t>{3, 2, 1}));

    // A true-colour image may carry an unused colour map between the ID field and the pixels.
    b.colourMapType = 1, b.colourMapLength = 2, b.colourMapEntryBits = 24;
    b.data = {9, 9, 9, 9, 9, 9, 1, 2, 3};
    img = decode(b);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixels, (std::vector<uint8_t>{3, 2, 1}));
}

TEST(TgaDecode, MalformedFilesGiveNoImage)
{
    auto with = [](auto change) {
        TgaBuilder b;
        // Starts from a valid 2 x 2, 24-bit image of 12 bytes, so each case differs from a good
        // file by one change.
        b.width = 2, b.height = 2;
        b.data = repeat({1, 2, 3}, 4);
        change(b);
        return b;
    };
    auto rle = [](std::vector<uint8_t> data, uint8_t bits = 24) {
        TgaBuilder b;
        b.imageType = 10, b.bits = bits, b.width = 2, b.height = 2;
        b.data = std::move(data);
        return b;
    };
    struct Case {
        const char* name;
        TgaBuilder file;
    } cases[] = {
        {"truncated pixel data", with([](TgaBuilder& b) { b.data.pop_back(); })},
        {"no pixel data", with([](TgaBuilder& b) { b.data.clear(); })},
        {"width 0", with([](TgaBuilder& b) { b.width = 0; })},
        {"height 0", with([](TgaBuilder& b) { b.height = 0; })},
        {"65535 x 65535 claimed", with([](TgaBuilder& b) { b.width = b.height = 65535; })},
        {"depth 15", with([](TgaBuilder& b) { b.bits = 15; })},
        {"depth 0", with([](TgaBuilder& b) { b.bits = 0; })},
        {"depth 64", with([](TgaBuilder& b) { b.bits = 64; })},
        {"colour-mapped", with([](TgaBuilder& b) { b.imageType = 1, b.bits = 8, b.colourMapType = 1; })},
        {"colour-mapped RLE", with([](TgaBuilder& b) { b.imageType = 9, b.bits = 8, b.colourMapType = 1; })},
        {"RLE grey", with([](TgaBuilder& b) { b.imageType = 11, b.bits = 8; })},
        {"no image data type", with([](TgaBuilder& b) { b.imageType = 0; })},
        {"colour map past the end", with([](TgaBuilder& b) {
             // 60000 entries of 4 bytes is far more than the file holds.
             b.colourMapType = 1, b.colourMapLength = 60000, b.colourMapEntryBits = 32;
         })},
        {"RLE 8 bit", rle({0x83, 1}, 8)},
        {"RLE 16 bit", rle({0x83, 1, 2}, 16)},
        {"RLE run past the last pixel", rle({0x84, 1, 2, 3})},
        {"RLE raw packet past the last pixel", rle({0x04, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3})},
        {"RLE second packet past the last pixel", rle({0x82, 1, 2, 3, 0x81, 1, 2, 3})},
        {"RLE packet header missing", rle({0x82, 1, 2, 3})},
        {"RLE run pixel cut short", rle({0x83, 1, 2})},
        {"RLE raw pixels cut short", rle({0x03, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1})},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(decode(c.file)) << c.name;

    // An ID field longer than the file, and a file shorter than its header.
    std::vector<uint8_t> bytes = with([](TgaBuilder&) {}).bytes();
    // Byte 0 of the header is the ID length; 255 points past the end of this short file.
    bytes[0] = 255;
    EXPECT_FALSE(ImageLoader::decodeTGA(bytes.data(), bytes.size()));
    // Every length here is shorter than the 18-byte TGA header.
    for (size_t n : {0, 1, 17})
        EXPECT_FALSE(ImageLoader::decodeTGA(bytes.data(), n)) << n;
    EXPECT_FALSE(ImageLoader::decodeTGA(nullptr, 100));
}

TEST(TgaFile, LoadsFromDiskAndRefusesMissingOrHugeFiles)
{
    TgaBuilder b;
    b.data = {1, 2, 3};
    std::filesystem::path path = scratch("one.tga");
    b.write(path.string());
    auto img = ImageLoader::LoadTGA(path.c_str());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixels, (std::vector<uint8_t>{3, 2, 1}));

    EXPECT_FALSE(ImageLoader::LoadTGA(scratch("missing.tga").c_str()));
    EXPECT_FALSE(ImageLoader::LoadTGA(nullptr));

    // A sparse file above the cap is refused before anything is read into memory.
    std::filesystem::path huge = scratch("huge.tga");
    b.write(huge.string());
    // Extends the file to just over the cap without writing data, so the size check alone decides.
    std::filesystem::resize_file(huge, ImageLoader::kMaxFileBytes + 1);
    EXPECT_FALSE(ImageLoader::LoadTGA(huge.c_str()));
    std::filesystem::remove(huge);
}

TEST(TgaFile, SaveRoundTripsAndLeavesTheCallerBufferAlone)
{
    struct Case {
        uint8_t depth;
        int channels;
    } cases[] = {{24, 3}, {32, 4}, {8, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.depth));
        const int16_t w = 5, h = 3;
        std::vector<uint8_t> pixels(size_t(w) * h * size_t(c.channels));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(i * 7 + 1);
        const std::vector<uint8_t> original = pixels;
        std::filesystem::path path = scratch("saved" + std::to_string(c.depth) + ".tga");
        ASSERT_EQ(ImageLoader::tgaSave(path.c_str(), w, h, c.depth, pixels.data()), 1);
        // Saving must not swap channels in the caller's buffer, for example by converting RGB to
        // BGR in place.
        EXPECT_EQ(pixels, original);
        auto img = ImageLoader::LoadTGA(path.c_str());
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width, w);
        EXPECT_EQ(img->height, h);
        EXPECT_EQ(img->channels, c.channels);
        EXPECT_EQ(img->pixels, original);
    }
    uint8_t px[3] = {1, 2, 3};
    testing::internal::CaptureStdout();
    // An unopenable path returns 0 and reports "open error" on standard output.
    EXPECT_EQ(ImageLoader::tgaSave("/nonexistent-dir/x.tga", 1, 1, 24, px), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "open error\n");
    // A negative width is refused with 0.
    EXPECT_EQ(ImageLoader::tgaSave(scratch("neg.tga").c_str(), -1, 1, 24, px), 0);
}
