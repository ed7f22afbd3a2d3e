// The view's capacity stop: the thread that meets a full surface list only records it, and the UI thread shows the
// message and ends the program. The worker thus never blocks in a message box while the UI thread joins it, and
// no widget is made off the UI thread.
#pragma once
#include <atomic>
#include <optional>

#include "surface/CapacityStop.h"

class CapacityRecord final : public CapacityStop {
public:
    // Keeps the first error and returns: the build goes on without the element that did not fit, until the UI
    // thread stops the worker.
    void stop(CapacityError error) override
    {
        int none = -1;
        first_.compare_exchange_strong(none, int(error), std::memory_order_acq_rel);
    }
    std::optional<CapacityError> recorded() const
    {
        const int e = first_.load(std::memory_order_acquire);
        return e < 0 ? std::nullopt : std::optional<CapacityError>(CapacityError(e));
    }

    // The recorded error, once: the UI thread takes it to show it.
    std::optional<CapacityError> take()
    {
        const int e = first_.exchange(-1, std::memory_order_acq_rel);
        return e < 0 ? std::nullopt : std::optional<CapacityError>(CapacityError(e));
    }

private:
    std::atomic<int> first_{-1};
};
