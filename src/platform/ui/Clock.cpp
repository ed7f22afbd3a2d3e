#include "platform/ui/Clock.h"

#include <chrono>

namespace ui {

int64_t SteadyClock::counter() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace {
std::atomic<Clock*> installed{nullptr};
}

bool installClock(Clock& c)
{
    Clock* none = nullptr;
    return installed.compare_exchange_strong(none, &c);
}

const Clock& clock()
{
    if (const Clock* c = installed.load())
        return *c;
    static SteadyClock steady;
    return steady;
}

}  // namespace ui
