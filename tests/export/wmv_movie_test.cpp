// Movies written through FFmpeg, decoded back: container, codec, size, frames, times, orientation and fidelity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "MovieReader.h"
#include "support/Require.h"
#include "support/ScratchDir.h"
#include "export/WmvFile.h"

namespace {

// The upright picture of frame k: warm top half, cool bottom half, a horizontal ramp and a square that moves.
std::vector<uint8_t> picture(int w, int h, int k)
{
    // Three bytes a pixel, rows top-down. Top half: B 40, G 60 + ramp, R 200; bottom half: B 200,
    // G 80 + ramp, R 40, where ramp = x × 100 / w runs 0 to 99.
    std::vector<uint8_t> bgr(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &bgr[(size_t(y) * size_t(w) + size_t(x)) * 3];
            bool top = y < h / 2;
            int ramp = x * 100 / w;
            p[0] = uint8_t(top ? 40 : 200);
            p[1] = uint8_t((top ? 60 : 80) + ramp);
            p[2] = uint8_t(top ? 200 : 40);
            // The 16 × 16 square moves 4 pixels a frame and wraps within w − 16 so it stays
            // inside; at w = 320, k = 2 it starts at x = 8, y = h / 4.
            int sx = (k * 4) % (w - 16), sy = h / 4;
            if (x >= sx && x < sx + 16 && y >= sy && y < sy + 16)
                p[0] = p[1] = p[2] = 235;
        }
    return bgr;
}

// What the recording hands over: rows bottom-up, bytesPerPixel 3 (B, G, R), 4 (B, G, R, X) or 2 (5-5-5).
std::vector<uint8_t> bottomUp(const std::vector<uint8_t>& bgr, int w, int h, int bytesPerPixel)
{
    std::vector<uint8_t> out(size_t(w) * size_t(h) * size_t(bytesPerPixel));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Output row y takes upright row h − 1 − y, so the picture's last row comes first.
            const uint8_t* s = &bgr[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 3];
            uint8_t* d = &out[(size_t(y) * size_t(w) + size_t(x)) * size_t(bytesPerPixel)];
            if (bytesPerPixel == 2) {
                // 5-5-5 packs R into bits 10–14, G into 5–9, B into 0–4, low byte first: B 40, G
                // 60, R 200 give 5, 7, 25 and v = 0x64E5, stored as E5 64.
                uint16_t v = uint16_t((s[2] >> 3) << 10 | (s[1] >> 3) << 5 | (s[0] >> 3));
                d[0] = uint8_t(v & 0xFF);
                d[1] = uint8_t(v >> 8);
            } else {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                if (bytesPerPixel == 4)
                    d[3] = 0;
            }
        }
    return out;
}

double meanError(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // Mismatched or empty frames return an error far above every threshold used, so they fail the
    // comparison.
    if (a.size() != b.size() || a.empty())
        return 1e9;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(a[i]) - int(b[i]));
    // Mean absolute difference per byte over all three channels.
    return sum / double(a.size());
}

// Mean B, G, R over rows [first, last) of an upright frame.
std::vector<double> rowMean(const std::vector<uint8_t>& bgr, int w, int first, int last)
{
    // Channel 0 is blue and 2 is red, as in picture.
    std::vector<double> m(3, 0.0);
    for (int y = first; y < last; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                m[size_t(c)] += bgr[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)];
    for (double& v : m)
        v /= double(w) * (last - first);
    return m;
}

void writeMovie(const std::string& path, int movieW, int movieH, int frameW, int frameH, int bits, int frames,
                uint32_t rate)
{
    // A failed ASSERT here returns from this helper only, not from the calling test.
    CwmvFile movie(path.c_str(), movieW, movieH, rate);
    ASSERT_FALSE(movie.released) << movie.errorText;
    for (int k = 0; k < frames; ++k) {
        // Frames are drawn at frameW × frameH and handed over bottom-up at bits / 8 bytes a pixel,
        // while the movie itself is movieW × movieH.
        std::vector<uint8_t> bits_ = bottomUp(picture(frameW, frameH, k), frameW, frameH, bits / 8);
        ASSERT_EQ(movie.AppendNewFrame(frameW, frameH, bits_.data(), bits), 0) << movie.errorText;
    }
}

std::map<std::string, std::string> ffprobe(const std::string& path)
{
    std::map<std::string, std::string> values;
    // -count_frames makes ffprobe decode the stream so nb_read_frames is filled; the path is
    // single-quoted for the shell.
    std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                          "stream=codec_name,width,height,nb_read_frames:format=format_name "
                          "-of default=noprint_wrappers=1 '" +
                          path + "' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    // Without a pipe the map is empty, so every lookup yields an empty string and the checks fail.
    if (!pipe)
        return values;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string s(line);
        // Each line is key=value; line ends are stripped before splitting at the first '='.
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        size_t eq = s.find('=');
        if (eq != std::string::npos)
            values[s.substr(0, eq)] = s.substr(eq + 1);
    }
    pclose(pipe);
    return values;
}

} // namespace

TEST(WmvMovie, DecodesBackAsTheFramesWritten)
{
    testsupport::ScratchDir dir("export");
    std::string path = dir.file("movie.wmv");
    const int w = 320, h = 240, frames = 12;
    writeMovie(path, w, h, w, h, 24, frames, 30);

    DecodedMovie movie = decodeMovie(path);
    ASSERT_EQ(movie.error, "");
    EXPECT_EQ(movie.container, "asf");
    EXPECT_EQ(movie.codec, "wmv2");
    EXPECT_EQ(movie.width, w);
    EXPECT_EQ(movie.height, h);
    EXPECT_NEAR(movie.frameRate, 30.0, 1e-6);
    ASSERT_EQ(movie.frames.size(), size_t(frames));
    for (int k = 0; k < frames; ++k) {
        // One frame period after zero, in whole milliseconds: 33, 66, 100, 133, ...
        EXPECT_EQ(movie.timesMs[size_t(k)], (k + 1) * 1000 / 30) << k;
        std::vector<uint8_t> expected = picture(w, h, k);
        // A mean byte error under 2.5 allows for lossy coding while catching swapped channels, a
        // misplaced square or frames out of order.
        EXPECT_LT(meanError(movie.frames[size_t(k)], expected), 2.5) << k;
        // Upright: the warm half on top.
        std::vector<double> top = rowMean(movie.frames[size_t(k)], w, 0, 8);
        std::vector<double> bottom = rowMean(movie.frames[size_t(k)], w, h - 8, h);
        // Top R − B should be 200 − 40 = 160 and bottom B − R the same; an upside-down movie would
        // make both negative.
        EXPECT_GT(top[2] - top[0], 120) << k;
        EXPECT_GT(bottom[0] - bottom[2], 120) << k;
    }
}

TEST(WmvMovie, FfprobeAgrees)
{
    // Skipped, not failed, where ffprobe is not on the PATH.
    if (std::system("command -v ffprobe >/dev/null 2>&1") != 0)
        TESSOMAR_UNAVAILABLE("ffprobe is not installed (scripts/install-deps.sh installs ffmpeg)");
    testsupport::ScratchDir dir("export");
    std::string path = dir.file("movie.wmv");
    writeMovie(path, 320, 240, 320, 240, 24, 7, 30);
    std::map<std::string, std::string> probe = ffprobe(path);
    EXPECT_EQ(probe["format_name"], "asf");
    EXPECT_EQ(probe["codec_name"], "wmv2");
    EXPECT_EQ(probe["width"], "320");
    EXPECT_EQ(probe["height"], "240");
    // nb_read_frames counts decoded frames, so 7 means every appended frame is in the file.
    EXPECT_EQ(probe["nb_read_frames"], "7");
}

TEST(WmvMovie, EveryInputDepthAndSizeComesOutUpright)
{
    struct Case {
        const char* label;
        int frameW, frameH, bits;
        double maxError;
    };
    // 16-bit input keeps five bits a channel, losing up to 7 per byte, so its threshold is looser;
    // the quarter-size case skips fidelity through the width test below and is checked only for
    // orientation.
    const Case cases[] = {
        {"32 bits", 320, 240, 32, 2.5},
        {"16 bits", 320, 240, 16, 5.0},
        // Frames smaller than the movie are scaled to it.
        {"quarter size", 160, 120, 24, 1e9},
    };
    for (const Case& c : cases) {
        testsupport::ScratchDir dir("export");
        std::string path = dir.file("movie.wmv");
        writeMovie(path, 320, 240, c.frameW, c.frameH, c.bits, 3, 10);
        DecodedMovie movie = decodeMovie(path);
        ASSERT_EQ(movie.error, "") << c.label;
        EXPECT_EQ(movie.width, 320) << c.label;
        EXPECT_EQ(movie.height, 240) << c.label;
        ASSERT_EQ(movie.frames.size(), 3u) << c.label;
        // At 10 frames a second the three frames are at 100, 200 and 300 ms.
        EXPECT_EQ(movie.timesMs, (std::vector<int64_t>{100, 200, 300})) << c.label;
        if (c.frameW == 320) {
            EXPECT_LT(meanError(movie.frames[2], picture(320, 240, 2)), c.maxError) << c.label;
        }
        std::vector<double> top = rowMean(movie.frames[2], 320, 0, 8);
        std::vector<double> bottom = rowMean(movie.frames[2], 320, 232, 240);
        EXPECT_GT(top[2] - top[0], 100) << c.label;
        EXPECT_GT(bottom[0] - bottom[2], 100) << c.label;
    }
}

TEST(WmvMovie, RefusedFrameEndsTheMovieWithTheFramesSoFar)
{
    testsupport::ScratchDir dir("export");
    std::string path = dir.file("movie.wmv");
    {
        CwmvFile movie(path.c_str(), 320, 240, 30);
        std::vector<uint8_t> frame = bottomUp(picture(320, 240, 0), 320, 240, 3);
        for (int k = 0; k < 5; ++k)
            ASSERT_EQ(movie.AppendNewFrame(320, 240, frame.data(), 24), 0);
        // A 238-row frame differs from the 240-row first frame and is refused, which ends the
        // movie.
        EXPECT_NE(movie.AppendNewFrame(320, 238, frame.data(), 24), 0);
        EXPECT_STREQ(movie.errorText, "Frame Size Differs From First Frame");
        // Ended at the failure: the file is complete before the writer is deleted.
        DecodedMovie early = decodeMovie(path);
        EXPECT_EQ(early.error, "");
        EXPECT_EQ(early.frames.size(), 5u);
    }
    // After deletion the file still holds exactly the five frames.
    EXPECT_EQ(decodeMovie(path).frames.size(), 5u);
}

TEST(WmvMovie, UnwritablePathFailsAtTheFirstFrameAndLeavesNoFile)
{
    testsupport::ScratchDir dir("export");
    std::string path = dir.file("missing/movie.wmv");
    CwmvFile movie(path.c_str(), 320, 240, 30);
    ASSERT_FALSE(movie.released);
    std::vector<uint8_t> frame = bottomUp(picture(320, 240, 0), 320, 240, 3);
    // 0x80004005 is the HRESULT E_FAIL as a bit pattern; the missing directory is found only when
    // writing begins at the first frame.
    EXPECT_EQ(movie.AppendNewFrame(320, 240, frame.data(), 24), int32_t(0x80004005u));
    EXPECT_STREQ(movie.errorText, "Unable to Initialize Writing");
    // The failed start creates neither the directory nor the movie.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}
