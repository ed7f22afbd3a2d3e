// The frame timer and its process-wide registration for the modal runner.
#include "platform/ui/FrameTimer.h"

namespace ui {
namespace {
// Set by the first FrameTimer built while none is registered, and cleared only by that timer's
// destructor, so a later timer never replaces it.
FrameTimer* registered = nullptr;
}

FrameTimer::FrameTimer(int intervalMs, std::function<void()> onTick, QObject* parent)
    : QObject(parent), onTick_(std::move(onTick))
{
    timer_.setInterval(intervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameTimer::tick);
    if (!registered)
        registered = this;
}

FrameTimer::~FrameTimer()
{
    timer_.stop();
    if (registered == this)
        registered = nullptr;
}

void FrameTimer::tick()
{
    // The guard keeps depth_ raised for the whole tick, also when onTick_ throws.
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } nested(depth_);
    ++count_;
    if (onTick_)
        onTick_();
}

FrameTimer* FrameTimer::current()
{
    return registered;
}

}  // namespace ui
