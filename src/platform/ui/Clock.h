// The performance counter: a tick count and its frequency. Tests install a manual clock.
#pragma once
#include <atomic>
#include <cstdint>

namespace ui {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t counter() const = 0;
    virtual int64_t frequency() const = 0;
};

// steady_clock in nanoseconds.
class SteadyClock final : public Clock {
public:
    int64_t counter() const override;
    int64_t frequency() const override { return 1000000000; }
};

// Moves only when told to.
class ManualClock final : public Clock {
public:
    int64_t counter() const override { return now_.load(); }
    int64_t frequency() const override { return frequency_; }
    void set(int64_t ticks) { now_.store(ticks); }
    void advance(int64_t ticks) { now_.fetch_add(ticks); }
    void advanceSeconds(double seconds) { advance(int64_t(seconds * double(frequency_))); }

private:
    std::atomic<int64_t> now_{0};
    int64_t frequency_ = 1000000;
};

// Installed once, before the view exists; a second installation is refused (false).
bool installClock(Clock& clock);
// The installed clock, else the steady one.
const Clock& clock();
inline int64_t performanceCounter() { return clock().counter(); }
inline int64_t performanceFrequency() { return clock().frequency(); }

}  // namespace ui
