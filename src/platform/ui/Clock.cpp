/*
 * Gives SteadyClock its nanosecond counter and keeps the process-wide clock choice: installClock
 * sets it once through InstallOnce, and clock() returns that clock or else SteadyClock.
 */
#include "platform/ui/Clock.h"

#include <chrono>

#include "platform/ui/InstallOnce.h"

namespace ui {

int64_t SteadyClock::counter() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace {
InstallOnce<Clock, SteadyClock> installed;
}

bool installClock(Clock& c) { return installed.install(c); }

const Clock& clock() { return installed.get(); }

}  // namespace ui
