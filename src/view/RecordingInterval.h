// When a recorder's interval has passed, on performance-counter values.
#pragma once
#include <cstdint>

namespace recording {

// More than interval seconds between start and end (strictly): a sample or frame falls on the first frame after
// its interval, and an interval of 0 takes every frame on which the counter has moved.
inline bool intervalPassed(int64_t start, int64_t end, int64_t frequency, float intervalSeconds)
{
    return double(end - start) / double(frequency) > double(intervalSeconds);
}

} // namespace recording
