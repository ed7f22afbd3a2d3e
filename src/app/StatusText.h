// The texts of the main window's status labels, with their number formats (C locale, no exponents).
#pragma once

#include <string>

namespace Qen {

class StatusText {
public:
    // Frames per second from the seconds one measured tick took: 1/t truncated toward zero, kept within
    // 1 .. maxRate so that a frame over a second, or one too fast for the counter, still gives a usable rate.
    static constexpr int maxRate = 1000000;
    static int frameRate(float seconds);

    static std::string graphicsRate(int rate);            // "Graphics Frame Rate (Hz):  " + rate
    static std::string hapticsTime(double seconds);       // "Haptics Frame Time (ms): " + ms, or the prefix alone
    static std::string milliseconds(double ms);           // three significant digits, no trailing zeros or exponent
    static std::string contact(const std::string& first, const std::string& second, const std::string& third);
    static std::string sampleCount(const std::string& counter);   // "No. of Samples: " + counter
    static std::string captureWidth(const std::string& width);    // "Capture Width: " + width
    static std::string captureHeight(const std::string& height);  // "Capture Height: " + height
};

}  // namespace Qen
