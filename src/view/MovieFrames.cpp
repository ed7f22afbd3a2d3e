/*
 * Pure helpers for the movie recorder: snapping a capture size up to a ladder of standard sizes,
 * turning a capture interval into a frame rate, and repacking RGBA read-back pixels into a
 * white-padded BGR frame.
 */
#include "view/MovieFrames.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace recording {

namespace {

// The steps must be ascending, because the first one not below size wins. Any size of 0 or less
// gets the smallest step, and 700 on the width ladder gives 800.
template <size_t N>
std::optional<int> ladder(const int (&steps)[N], int size)
{
    for (int step : steps)
        if (size <= step)
            return step;
    return std::nullopt;
}

} // namespace

std::optional<int> movieWidthFor(int captureWidth)
{
    static const int widths[] = {320, 640, 800, 1024, 1280, 1600, 1920};
    return ladder(widths, captureWidth);
}

std::optional<int> movieHeightFor(int captureHeight)
{
    static const int heights[] = {240, 360, 480, 600, 720, 768, 1024, 1080, 1200};
    return ladder(heights, captureHeight);
}

uint32_t movieFrameRate(float intervalSeconds)
{
    constexpr double kFastest = 1000.0;
    if (!(intervalSeconds > 0.0f))
        return uint32_t(kFastest);
    // The interval as typed (its shortest decimal form), not the float's binary value: 0.1 s is 10 frames a
    // second, where 1 / 0.100000001 would truncate to 9.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, intervalSeconds).ptr;
    double interval = double(intervalSeconds);
    std::from_chars(text, end, interval);
    double rate = 1.0 / interval;
    // An interval of 0.0005 s gives 2000, which is clamped to 1000. An interval of 5 s gives 0.2,
    // which truncates to 0 and is raised to 1.
    return uint32_t(std::clamp(std::trunc(rate), 1.0, kFastest));
}

std::vector<uint8_t> packMovieFrame(const uint8_t* rgba, int width, int height, int frameWidth, int frameHeight)
{
    if (frameWidth <= 0 || frameHeight <= 0)
        return {};
    std::vector<uint8_t> frame(size_t(frameWidth) * size_t(frameHeight) * 3, 255);
    int rows = std::min(std::max(height, 0), frameHeight);
    int columns = std::min(std::max(width, 0), frameWidth);
    for (int r = 0; r < rows; ++r) {
        // Source rows advance by the full capture width even when fewer columns are copied.
        const uint8_t* src = rgba + size_t(r) * size_t(width) * 4;
        uint8_t* dst = frame.data() + size_t(r) * size_t(frameWidth) * 3;
        for (int c = 0; c < columns; ++c) {
            // R and B swap places and alpha is dropped.
            dst[3 * c] = src[4 * c + 2];
            dst[3 * c + 1] = src[4 * c + 1];
            dst[3 * c + 2] = src[4 * c];
        }
    }
    return frame;
}

} // namespace recording
