// A recording clock that moves only when a test tells it to.
#pragma once
#include <cstdint>

#include "view/RecordingClock.h"

namespace testsupport {

class ManualCounterClock : public recording::CounterClock {
public:
    int64_t now() const override { return ticks; }
    int64_t frequency() const override { return 1000000; }
    void advanceSeconds(double seconds) { ticks += int64_t(seconds * double(frequency()) + 0.5); }

    int64_t ticks = 0;
};

}  // namespace testsupport
