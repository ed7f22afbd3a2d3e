/*
 * Formats recorder counters and the capture size as at least four characters.
 */
#include "view/RecordingTexts.h"

#include <charconv>

namespace recording {

std::string captureSizeText(int pixels)
{
    char text[16];
    bool negative = pixels < 0;
    // Negated in long long, so INT_MIN does not overflow.
    auto end = std::to_chars(text, text + sizeof text, negative ? -(long long)pixels : (long long)pixels).ptr;
    std::string digits(text, end);
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size() - (negative ? 1 : 0), '0');
    return negative ? "-" + digits : digits;
}

std::string counterText(int counter)
{
    if (counter > 9999)
        return "ERR0";
    return captureSizeText(counter);
}

} // namespace recording
