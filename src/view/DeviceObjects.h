// The device objects of the latest open. The device layer opens one device at a time, so the objects of an
// earlier open are deleted (their servo callbacks unscheduled, their devices closed) before new ones start,
// and a started object that is not chosen is deleted at once.
#pragma once
#include <functional>
#include <memory>
#include <string>

class Haptics;
class QProgressBar;

class DeviceObjects {
public:
    // Releases an object's GL names; runs with the view's context current, before the object is deleted.
    using ReleaseGL = std::function<void(Haptics&)>;
    // The device chooser's answer when both kinds start.
    using AskUser = std::function<std::string()>;

    DeviceObjects() = default;
    DeviceObjects(const DeviceObjects&) = delete;
    DeviceObjects& operator=(const DeviceObjects&) = delete;
    // The owner calls shutdown first; this only deletes what is left.
    ~DeviceObjects();

    // Deletes the earlier objects, then makes a Novint and a SensAble object, in that order, and starts each.
    // Returns the chosen object with its deviceType set, or null when none is chosen.
    Haptics* startNew(float width, float height, QProgressBar* statusBarProgressBar, const AskUser& askUser,
                      const ReleaseGL& releaseGL);
    // Deletes every object; a scheduled servo callback is unscheduled by the object's destructor, which waits
    // for a tick in progress.
    void releaseAll(const ReleaseGL& releaseGL);
    // The way out: the scheduler stopped (the servo thread ends), then every object deleted.
    void shutdown(const ReleaseGL& releaseGL);

    Haptics* chosen() const { return chosen_; }

private:
    void release(std::unique_ptr<Haptics>& object, const ReleaseGL& releaseGL);

    std::unique_ptr<Haptics> novint_;
    std::unique_ptr<Haptics> sensable_;
    Haptics* chosen_ = nullptr;
};
