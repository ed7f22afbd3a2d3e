// PNG files read back with libpng: header, row order, dropped alpha, the title chunk, and the failure paths.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ScratchDir.h"
#include "export/PngWriter.h"

using testsupport::readWholeFile;

namespace {

// type is the four-letter chunk name; data is the payload without its length and CRC.
struct Chunk {
    std::string type;
    std::string data;
};

// Reads a big-endian 32-bit value. Each byte goes through uint8_t first, so a high byte in a
// signed char does not sign-extend. For example, bytes 00 00 00 02 give 2.
uint32_t be32(const std::string& s, size_t at)
{
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
           uint32_t(uint8_t(s[at + 3]));
}

// The file's chunks in order; empty when the signature or a chunk length is wrong.
std::vector<Chunk> chunks(const std::string& file)
{
    std::vector<Chunk> out;
    // Checks the eight-byte PNG signature.
    if (file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return out;
    // A chunk is 4 length bytes, 4 type bytes, the data and a 4-byte CRC, so it takes 12 bytes
    // plus its length; the CRC is not checked.
    for (size_t at = 8; at + 12 <= file.size();) {
        uint32_t length = be32(file, at);
        // A chunk that runs past the end empties the whole result, which makes the callers'
        // ASSERT_FALSE(empty) fail.
        if (at + 12 + length > file.size())
            return {};
        out.push_back({file.substr(at + 4, 4), file.substr(at + 8, length)});
        at += 12 + length;
    }
    return out;
}

// Pixels as RGB through libpng, top row first.
std::vector<uint8_t> readRGB(const std::string& path, uint32_t* width, uint32_t* height)
{
    // libpng's simplified API needs the struct zeroed and its version set before begin_read.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // libpng converts whatever the file holds to 8-bit RGB, so the pixel checks cannot show
    // whether the file had alpha; the IHDR colour-type check does that.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 lets libpng use the tightly packed stride.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    *width = image.width;
    *height = image.height;
    return pixels;
}

// Flattens per-pixel byte lists into one buffer.
std::vector<uint8_t> rgba(std::initializer_list<std::initializer_list<uint8_t>> pixels)
{
    std::vector<uint8_t> out;
    for (auto p : pixels)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST(PngWriter, TurnsTheBottomUpFrameUprightAndDropsAlpha)
{
    testsupport::ScratchDir dir("export");
    std::string path = dir.file("0.png");
    // First row in memory (the picture's bottom): red, red; second row: blue, blue.
    std::vector<uint8_t> pixels = rgba({{255, 0, 0, 10}, {255, 0, 0, 20}, {0, 0, 255, 30}, {0, 0, 255, 40}});
    // A successful write prints nothing to stderr.
    testing::internal::CaptureStderr();
    ASSERT_EQ(writeImage4ByteFlip(path.c_str(), 2, 2, pixels.data(), "Image from TessomarOrvu"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    std::vector<Chunk> found = chunks(readWholeFile(path));
    ASSERT_FALSE(found.empty());
    ASSERT_EQ(found[0].type, "IHDR");
    const std::string& ihdr = found[0].data;
    EXPECT_EQ(be32(ihdr, 0), 2u);
    EXPECT_EQ(be32(ihdr, 4), 2u);
    EXPECT_EQ(int(ihdr[8]), 8);                // bit depth
    EXPECT_EQ(int(ihdr[9]), PNG_COLOR_TYPE_RGB); // no alpha channel
    EXPECT_EQ(int(ihdr[12]), PNG_INTERLACE_NONE);
    EXPECT_EQ(found.back().type, "IEND");

    std::vector<Chunk> texts;
    for (const Chunk& c : found) {
        EXPECT_NE(c.type, "zTXt");
        EXPECT_NE(c.type, "iTXt");
        if (c.type == "tEXt")
            texts.push_back(c);
    }
    ASSERT_EQ(texts.size(), 1u);
    // A tEXt payload is the keyword, a NUL byte and the text: 5 + 1 + 23 = 29 bytes.
    EXPECT_EQ(texts[0].data, std::string("Title\0Image from TessomarOrvu", 29));

    uint32_t w = 0, h = 0;
    std::vector<uint8_t> rgb = readRGB(path, &w, &h);
    ASSERT_EQ(w, 2u);
    ASSERT_EQ(h, 2u);
    // The second memory row (blue) comes out as the file's top row, and alpha is gone.
    EXPECT_EQ(rgb, (std::vector<uint8_t>{0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0}));
}

TEST(PngWriter, EveryPixelLandsWhereItBelongs)
{
    const int w = 5, h = 3;
    // Pixel (column c, memory row r) carries r * 16 + c in red and its complement in blue.
    std::vector<uint8_t> four, three;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            // Every pixel gets its own value. For example, memory row 2, column 4 gives v = 36,
            // green 136 and blue 219.
            uint8_t v = uint8_t(r * 16 + c);
            // Alpha is a constant 7 that the writer must drop.
            four.insert(four.end(), {v, uint8_t(v + 100), uint8_t(255 - v), uint8_t(7)});
            three.insert(three.end(), {v, uint8_t(v + 100), uint8_t(255 - v)});
        }
    testsupport::ScratchDir dir("export");
    struct Case {
        const char* label;
        bool flip;
    };
    for (const Case& c : {Case{"bottom-up RGBA", true}, Case{"top-down RGB", false}}) {
        std::string path = dir.file(std::string(c.label) + ".png");
        int result = c.flip ? writeImage4ByteFlip(path.c_str(), w, h, four.data(), nullptr)
                            : writeImageRGB(path.c_str(), w, h, three.data(), nullptr);
        ASSERT_EQ(result, 0) << c.label;
        uint32_t rw = 0, rh = 0;
        std::vector<uint8_t> rgb = readRGB(path, &rw, &rh);
        ASSERT_EQ(rgb.size(), size_t(w * h * 3)) << c.label;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // With flipping, file row y comes from memory row h-1-y, so the top row y = 0
                // reads memory row 2.
                int memoryRow = c.flip ? h - 1 - y : y;
                uint8_t v = uint8_t(memoryRow * 16 + x);
                const uint8_t* p = &rgb[size_t(y * w + x) * 3];
                EXPECT_EQ(p[0], v) << c.label << " " << x << "," << y;
                EXPECT_EQ(p[1], uint8_t(v + 100)) << c.label << " " << x << "," << y;
                EXPECT_EQ(p[2], uint8_t(255 - v)) << c.label << " " << x << "," << y;
            }
        // No title, no text chunk.
        for (const Chunk& chunk : chunks(readWholeFile(path)))
            EXPECT_NE(chunk.type, "tEXt") << c.label;
    }
}

TEST(PngWriter, FailuresReturnOneAndLeaveNoFile)
{
    testsupport::ScratchDir dir("export");
    std::vector<uint8_t> pixels(16 * 16 * 4, 128);
    // A single row 2,000,000 pixels wide, used for the case where libpng refuses the width.
    std::vector<uint8_t> wide(size_t(2000000) * 4, 9);
    struct Case {
        const char* label;
        std::string name;
        int32_t width, height;
        const uint8_t* pixels;
        std::string message;
    };
    const std::string missing = dir.file("no-such-folder/0.png");
    const Case cases[] = {
        {"folder missing", missing, 16, 16, pixels.data(), "Could not open file " + missing + " for writing\n"},
        {"zero width", dir.file("w0.png"), 0, 16, pixels.data(), "Error during png creation\n"},
        {"zero height", dir.file("h0.png"), 16, 0, pixels.data(), "Error during png creation\n"},
        {"negative width", dir.file("wn.png"), -16, 16, pixels.data(), "Error during png creation\n"},
        {"wider than libpng takes", dir.file("wide.png"), 2000000, 1, wide.data(), "Error during png creation\n"},
        {"no pixels", dir.file("null.png"), 16, 16, nullptr, "No image data for " + dir.file("null.png") + "\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(writeImage4ByteFlip(c.name.c_str(), c.width, c.height, c.pixels, "t"), 1) << c.label;
        std::string err = testing::internal::GetCapturedStderr();
        // The missing-folder and null-pixel cases must print exactly their message. The others are
        // checked only for how the text ends, so anything printed before it is allowed.
        if (c.label == std::string("folder missing") || c.pixels == nullptr)
            EXPECT_EQ(err, c.message) << c.label;
        else
            EXPECT_THAT(err, testing::EndsWith(c.message)) << c.label;
        // Every failure leaves no file behind, including ones that failed after the file was
        // opened.
        EXPECT_FALSE(std::filesystem::exists(c.name)) << c.label;
    }
    // A null path also returns 1.
    EXPECT_EQ(writeImageRGB(nullptr, 16, 16, pixels.data(), nullptr), 1);
}

TEST(PngWriter, WriteCutShortRemovesThePartialFile)
{
    testsupport::ScratchDir dir("export");
    std::string path = dir.file("big.png");
    // Noise does not compress, so the file must pass the size limit.
    std::vector<uint8_t> noise(size_t(512) * 512 * 4);
    uint32_t state = 12345;
    for (uint8_t& b : noise) {
        // A fixed-seed linear congruential sequence gives the same noise on each run; the top byte
        // of each state is used.
        state = state * 1664525u + 1013904223u;
        b = uint8_t(state >> 24);
    }
    rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring SIGXFSZ makes a write past the size limit fail with an error instead of ending the
    // process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Sets a 64 KiB soft limit on file size.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    int result = writeImage4ByteFlip(path.c_str(), 512, 512, noise.data(), "Title");
    std::string err = testing::internal::GetCapturedStderr();
    // The old limit and handler are restored before any check runs, so later writes in the process
    // are not limited.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, 1);
    EXPECT_THAT(err, testing::HasSubstr("Error during png creation\n"));
    EXPECT_FALSE(std::filesystem::exists(path));
    // The same picture is fine without the limit.
    EXPECT_EQ(writeImage4ByteFlip(path.c_str(), 512, 512, noise.data(), "Title"), 0);
    // The unrestricted file exceeds 64 KiB, which shows the first attempt really did hit the
    // limit.
    EXPECT_GT(std::filesystem::file_size(path), size_t(64 * 1024));
}
