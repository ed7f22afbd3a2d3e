// The performance counter the recorders time their samples and frames with, replaceable by a manual one in tests.
#pragma once
#include <chrono>
#include <cstdint>

namespace recording {

class CounterClock {
public:
    virtual ~CounterClock() = default;
    virtual int64_t now() const = 0;
    virtual int64_t frequency() const = 0;
};

class SteadyCounterClock : public CounterClock {
public:
    int64_t now() const override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    int64_t frequency() const override { return 1000000000; }
};

// More than interval seconds between start and end (strictly): a sample or frame falls on the first frame after
// its interval, and an interval of 0 takes every frame on which the counter has moved.
inline bool intervalPassed(int64_t start, int64_t end, int64_t frequency, float intervalSeconds)
{
    return double(end - start) / double(frequency) > double(intervalSeconds);
}

} // namespace recording
