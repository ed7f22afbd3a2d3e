// The movie recorder's size ladder, frame rate and frame packing; a short movie decoded back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "export/MovieReader.h"
#include "export/WmvFile.h"
#include "support/ScratchDir.h"
#include "view/MovieFrames.h"

namespace {

// The cases expect each capture size to round up to a movie size at or above it: 700 wide becomes
// 800, 321 wide becomes 640 and 241 high becomes 360. Past 1920 wide or 1200 high the expected
// result is nullopt, meaning no movie size fits.
TEST(MovieFrames, SizeLadder)
{
    // The movie size is optional so that a capture too large for any movie size can be expected as
    // nullopt.
    struct Case { int capture; std::optional<int> movie; };
    const Case widths[] = {{1, 320},    {319, 320},  {320, 320},   {321, 640},   {640, 640},          {700, 800},
                           {801, 1024}, {1280, 1280}, {1281, 1600}, {1920, 1920}, {1921, std::nullopt}};
    for (const Case& c : widths)
        EXPECT_EQ(recording::movieWidthFor(c.capture), c.movie) << "width " << c.capture;
    const Case heights[] = {{1, 240},    {239, 240},  {240, 240},   {241, 360},   {300, 360},
                            {700, 720},  {769, 1024}, {1025, 1080}, {1200, 1200}, {1201, std::nullopt}};
    for (const Case& c : heights)
        EXPECT_EQ(recording::movieHeightFor(c.capture), c.movie) << "height " << c.capture;
}

TEST(MovieFrames, FrameRateIsTheTypedIntervalsInverseWithinOneToAThousand)
{
    struct Case { float interval; uint32_t rate; };
    // The rate is whole frames per second from the interval in seconds: 0.04 s gives 25, and 0.3 s
    // gives 3 from 3.33. Results are held between 1 and 1000: 1.5 s and infinity give 1, and
    // 0.0001 s gives 1000 from 10000. Zero, negative and NaN intervals also expect 1000.
    const Case cases[] = {{0.03f, 33}, {0.1f, 10},  {0.2f, 5},   {0.05f, 20},  {0.3f, 3},     {0.04f, 25},
                          {1.0f, 1},   {1.5f, 1},   {10.0f, 1},  {0.001f, 1000}, {0.0001f, 1000}, {0.0f, 1000},
                          {-1.0f, 1000}, {std::numeric_limits<float>::quiet_NaN(), 1000},
                          {std::numeric_limits<float>::infinity(), 1}};
    for (const Case& c : cases)
        EXPECT_EQ(recording::movieFrameRate(c.interval), c.rate) << "interval " << c.interval;
}

// RGBA read-back pixels, bottom row first, each telling its own column and row.
std::vector<uint8_t> readBack(int w, int h)
{
    // Four bytes per pixel, with rows packed and no padding.
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            // Rows run from the bottom row upward, as read-back rows do.
            uint8_t* p = &rgba[(size_t(r) * size_t(w) + size_t(c)) * 4];
            // Red and green hold the low bytes of column and row, and blue holds their high parts.
            // For column 700 and row 10, red is 700 mod 256 = 188 and blue is 2 * 16 + 0 = 32.
            // This lets every pixel of a 700 x 300 capture be told apart.
            p[0] = uint8_t(c);
            p[1] = uint8_t(r);
            p[2] = uint8_t(c / 256 * 16 + r / 256);
            // An alpha that no packed byte is expected to equal; the packed frame keeps three
            // bytes per pixel, so alpha must be dropped.
            p[3] = 77;
        }
    return rgba;
}

TEST(MovieFrames, CaptureSitsLowerLeftInWhite)
{
    const int w = 700, h = 300, fw = 800, fh = 360;
    std::vector<uint8_t> rgba = readBack(w, h);
    // A 700 x 300 capture goes into an 800 x 360 movie frame.
    std::vector<uint8_t> frame = recording::packMovieFrame(rgba.data(), w, h, fw, fh);
    // Three bytes per pixel: 800 * 360 * 3 = 864000.
    ASSERT_EQ(frame.size(), size_t(fw) * fh * 3);
    int wrong = 0;
    for (int r = 0; r < fh; ++r)
        for (int c = 0; c < fw; ++c) {
            // Frame rows are indexed like the read-back rows, so capture pixel (c, r) is expected
            // at the same column and row of the frame.
            const uint8_t* p = &frame[(size_t(r) * fw + size_t(c)) * 3];
            bool inside = c < w && r < h;
            // Byte 0 must hold the capture's blue and byte 2 its red, so packing turns RGBA into
            // blue, green, red.
            uint8_t b = inside ? uint8_t(c / 256 * 16 + r / 256) : 255;
            uint8_t g = inside ? uint8_t(r) : 255;
            uint8_t red = inside ? uint8_t(c) : 255;
            if (p[0] != b || p[1] != g || p[2] != red)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);

    // Odd widths: rows are packed, with no padding to four bytes.
    std::vector<uint8_t> small = readBack(3, 1);
    // A 3 x 1 capture in a 5 x 2 frame. Row 0 is pixels 0, 1 and 2 as blue, green, red (0,0,0 /
    // 0,0,1 / 0,0,2) followed by two white pixels, then row 1 is all white. The total is 30 bytes,
    // since a 15-byte row is not rounded up to 16.
    std::vector<uint8_t> padded = recording::packMovieFrame(small.data(), 3, 1, 5, 2);
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 1, 0, 0, 2, 255, 255, 255, 255, 255, 255,
                                           255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(padded, expected);
}

// A movie set up as the recorder sets one up, fed packed frames, read back with FFmpeg.
TEST(MovieFrames, ShortMovieDecodesWithItsFrameCountSizeAndRate)
{
    testsupport::ScratchDir dir("movie");
    const std::string path = dir.file("short.wmv");
    const int w = 700, h = 300;
    // The size ladder turns 700 x 300 into 800 x 360.
    const int fw = *recording::movieWidthFor(w), fh = *recording::movieHeightFor(h);
    const uint32_t rate = recording::movieFrameRate(0.1f);
    ASSERT_EQ(rate, 10u);
    {
        // The inner block ends the writer's lifetime before the file is decoded below.
        auto movie = std::make_unique<CwmvFile>(path.c_str(), fw, fh, rate);
        // A set `released` flag means the writer could not be set up; errorText gives the reason.
        ASSERT_FALSE(movie->released) << movie->errorText;
        std::vector<uint8_t> rgba(size_t(w) * h * 4);
        for (int k = 0; k < 12; ++k) {
            for (size_t i = 0; i < rgba.size(); i += 4) {
                // Red steps by 20 per frame, so the last frame (k = 11) has red 220 on green 40
                // and blue 200.
                rgba[i] = uint8_t(20 * k);
                rgba[i + 1] = 40;
                rgba[i + 2] = 200;
                rgba[i + 3] = 255;
            }
            std::vector<uint8_t> frame = recording::packMovieFrame(rgba.data(), w, h, fw, fh);
            // A return of 0 means the frame was appended.
            ASSERT_EQ(movie->AppendNewFrame(fw, fh, frame.data(), 24), 0) << movie->errorText;
        }
    }
    DecodedMovie decoded = decodeMovie(path);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.width, 800);
    EXPECT_EQ(decoded.height, 360);
    EXPECT_EQ(decoded.frames.size(), 12u);
    EXPECT_NEAR(decoded.frameRate, 10.0, 0.01);
    ASSERT_FALSE(decoded.frames.empty());
    // Upright frames: the capture at the bottom left, white above it and to its right.
    const std::vector<uint8_t>& last = decoded.frames.back();
    // Decoded frames are read top row first, three bytes per pixel, 800 pixels per row.
    auto at = [&](int x, int yFromTop) { return &last[(size_t(yFromTop) * 800 + size_t(x)) * 3]; };
    // Row 300 from the top is row 59 from the bottom, inside the 300 capture rows. The expected
    // bytes put the source's blue (200) first and its red (220) last, with 12 of slack for lossy
    // coding.
    const uint8_t* inside = at(100, 300);
    EXPECT_NEAR(inside[0], 200, 12);
    EXPECT_NEAR(inside[1], 40, 12);
    EXPECT_NEAR(inside[2], 220, 12);
    // Column 780 lies right of the 700 capture columns, and row 20 from the top lies above the
    // capture's 300 rows.
    for (const uint8_t* white : {at(780, 300), at(100, 20), at(780, 20)})
        for (int c = 0; c < 3; ++c)
            EXPECT_GT(white[c], 235);
}

} // namespace
