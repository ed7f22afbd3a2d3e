// A forward call installed once at start-up: the first installation holds and a second is refused, so a layer
// never changes what it calls under a running program; until then the layer's own stand-in serves.
#pragma once
#include <atomic>

namespace ui {

template <class Interface, class StandIn>
class InstallOnce {
public:
    bool install(Interface& installed)
    {
        Interface* none = nullptr;
        return installed_.compare_exchange_strong(none, &installed);
    }
    Interface& get()
    {
        if (Interface* i = installed_.load())
            return *i;
        static StandIn standIn;
        return standIn;
    }

private:
    std::atomic<Interface*> installed_{nullptr};
};

}  // namespace ui
