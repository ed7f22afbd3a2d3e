// Internal state of the simulated device and its scheduler, shared by the HD calls and the controls.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/hd/HdApi.h"
#include "platform/hd/Simulator.h"

namespace hd::detail {

inline constexpr double kTickSeconds = 0.001;
inline constexpr int kUpdateRate = 1000;

struct Device {
    HHD handle = HD_INVALID_HANDLE;
    bool open = false;
    bool forceOutput = false;

    // Dynamics, device mm and s.
    double position[3] = {0, 0, 0};
    double velocity[3] = {0, 0, 0};
    double hand[3] = {0, 0, 0};
    double handVelocity[3] = {0, 0, 0};
    int buttons = 0;

    // Latched at the start of each tick; what hdGet* reports during it.
    double latchedPosition[3] = {0, 0, 0};
    double latchedVelocity[3] = {0, 0, 0};
    double latchedTransform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int latchedButtons = 0;

    // Frame.
    bool inFrame = false;
    bool framedThisTick = false;
    bool commanded = false;
    double commandedForce[3] = {0, 0, 0};
    double appliedForce[3] = {0, 0, 0};
    bool lastFrameCommanded = false;
};

struct SyncRequest {
    HDSchedulerCallback callback;
    void* data;
    HDushort priority;
    bool done = false;
    bool failed = false;
};

struct AsyncEntry {
    HDSchedulerHandle id;
    HDSchedulerCallback callback;
    void* data;
    HDushort priority;
};

class Engine {
public:
    static Engine& instance();
    ~Engine();

    // Configuration from the environment on first use.
    void ensureConfigured();
    void configure(const sim::Config& config);

    // Errors of the calling thread.
    static void pushError(HDerror code, HHD device = HD_INVALID_HANDLE);
    static HDErrorInfo popError();

    void logCall(const char* name, HDenum parameter = 0);
    static const char* parameterName(HDenum parameter);

    // Scheduler.
    void start();
    void stop();
    uint64_t runTicks(uint64_t n);
    static bool onServoThread();

    bool validOpen(HHD handle) const { return device.open && handle == device.handle; }

    // Performance counter with the injected stall.
    int64_t counter();

    std::mutex mutex;
    std::condition_variable changed; // callbacks finished, sync requests done, manual ticks done
    sim::Config config;
    sim::StylusDynamics dynamics;
    sim::ModelInfo model;
    std::string reportedModel;
    bool configured = false;
    bool handOverride = false;
    double overrideHand[3] = {0, 0, 0};
    int overrideButtons = 0;

    Device device;
    HHD nextHandle = 1;
    std::atomic<HHD> current{HD_INVALID_HANDLE};

    std::vector<AsyncEntry> async; // in running order: priority descending, then scheduling order
    std::vector<SyncRequest*> pendingSync;
    HDSchedulerHandle nextCallbackId = 1;
    HDSchedulerHandle runningCallback = 0;
    int unscheduleWaiters = 0; // threads waiting in hdUnschedule for a running callback

    bool running = false;
    bool stopRequested = false;
    std::thread servo;
    std::condition_variable servoWake;
    uint64_t tickCount = 0;
    uint64_t manualRequested = 0;
    uint64_t manualDone = 0;
    double instantaneousRate = kUpdateRate;

    std::atomic<bool> logging{false};
    std::mutex logMutex;
    std::vector<std::string> log;

    bool recordIntervals = false;
    std::vector<double> intervals;
    int64_t lastTickStartNs = 0;

    std::atomic<int64_t> counterOffset{0};
    std::atomic<bool> stallArmed{false};
    std::atomic<int64_t> stallNs{0};

private:
    Engine() = default;
    void servoLoop(sim::Clock clock);
    void tick();
    void stepDevice(); // under mutex
    void stopLocked(std::unique_lock<std::mutex>& lock);
    std::once_flag environmentOnce;
};

} // namespace hd::detail
