// The point in the surface worker's sweep where cells of its own are finished (one cell, or a slice of cells in
// the parallel build), reached on the worker's thread with the sweep's run permission. A test installs a call
// there, once and before it starts a worker, to hold the sweep at a known point while it asks for the stop;
// without one the point costs a relaxed load.
#pragma once
#include <atomic>

class SweepPoint {
public:
    using Call = void (*)(const std::atomic<bool>& stillActive);

    // The first installation holds; a second is refused.
    static bool install(Call call)
    {
        Call none = nullptr;
        return call_.compare_exchange_strong(none, call);
    }

    static void reached(const std::atomic<bool>& stillActive)
    {
        if (const Call call = call_.load(std::memory_order_relaxed))
            call(stillActive);
    }

private:
    static inline std::atomic<Call> call_{nullptr};
};
