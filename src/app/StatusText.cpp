// Status texts: every number goes through std::to_chars, so the process locale never changes a digit.
#include "app/StatusText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace Qen {

int StatusText::frameRate(float seconds)
{
    if (!(seconds > 0.0f))  // no measurable time (or a counter that went backwards)
        return maxRate;
    const float rate = 1.0f / seconds;  // single precision, as the measure is taken
    if (!(rate < float(maxRate)))
        return maxRate;
    return rate < 1.0f ? 1 : int(rate);
}

std::string StatusText::graphicsRate(int rate)
{
    return "Graphics Frame Rate (Hz):  " + std::to_string(rate);
}

std::string StatusText::milliseconds(double ms)
{
    if (!std::isfinite(ms))
        return {};
    if (ms == 0.0)
        return "0";
    // Rounded to three significant digits first; the exponent then says where the decimal point goes.
    char sci[32];
    auto s = std::to_chars(sci, sci + sizeof sci, ms, std::chars_format::scientific, 2);
    const std::string_view rounded(sci, std::size_t(s.ptr - sci));
    const std::size_t e = rounded.find('e');
    const int exponent = std::atoi(rounded.data() + e + 1);
    std::string text;
    if (exponent >= 2) {
        // Whole numbers: the three digits, then zeros.
        if (rounded.front() == '-')
            text += '-';
        for (char c : rounded.substr(0, e))
            if (c >= '0' && c <= '9')
                text += c;
        text.append(std::size_t(exponent - 2), '0');
        return text;
    }
    char fixed[64];
    auto f = std::to_chars(fixed, fixed + sizeof fixed, ms, std::chars_format::fixed, 2 - exponent);
    text.assign(fixed, f.ptr);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::string StatusText::hapticsTime(double seconds)
{
    std::string text = "Haptics Frame Time (ms): ";
    if (seconds > 0.0 && std::isfinite(seconds))
        text += milliseconds(seconds * 1000.0);
    return text;
}

std::string StatusText::contact(const std::string& first, const std::string& second, const std::string& third)
{
    std::string text;
    for (const std::string* part : {&first, &second, &third}) {
        if (part->empty())
            continue;
        if (!text.empty())
            text += '\n';
        text += *part;
    }
    return text;
}

std::string StatusText::sampleCount(const std::string& counter)
{
    return "No. of Samples: " + counter;
}

std::string StatusText::captureWidth(const std::string& width)
{
    return "Capture Width: " + width;
}

std::string StatusText::captureHeight(const std::string& height)
{
    return "Capture Height: " + height;
}

}  // namespace Qen
