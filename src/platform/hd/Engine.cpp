// The simulated device's scheduler thread, its ticks and the stylus dynamics.
#include "platform/hd/Engine.h"

#include <sys/prctl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace hd::detail {

namespace {

// Set only by servoLoop on its own thread, so it is true exactly while code runs on the servo
// thread, including inside scheduler callbacks.
thread_local bool servoThread = false;
// Each thread has its own stack: pushError drops the oldest entry once 32 are held, and popError
// returns the newest.
thread_local std::vector<HDErrorInfo> errorStack;
constexpr size_t kMaxErrors = 32;

int64_t steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One callback to run in a tick: a copy of an async entry, or a pointer to a waiting sync request,
// with the priority the batch is sorted by.
struct BatchEntry {
    bool sync;
    HDushort priority;
    AsyncEntry entry;
    SyncRequest* request;
};

} // namespace

Engine& Engine::instance()
{
    static Engine engine;
    return engine;
}

Engine::~Engine()
{
    // The servo thread cannot join itself, so destruction there does not stop it.
    if (!onServoThread()) {
        std::unique_lock lock(mutex);
        stopLocked(lock);
    }
}

void Engine::ensureConfigured()
{
    // Runs at most once per process; if configure was already called, the environment is not read.
    std::call_once(environmentOnce, [this] {
        {
            std::lock_guard lock(mutex);
            if (configured)
                return;
        }
        std::string error;
        sim::Config fromEnvironment = sim::configFromEnvironment(&error);
        if (!error.empty()) // the program goes on with the mouse binding, but says why
            std::fprintf(stderr, "%s\n", sim::refusedScriptMessage(error).c_str());
        configure(fromEnvironment);
    });
}

void Engine::configure(const sim::Config& newConfig)
{
    std::unique_lock lock(mutex);
    // The servo thread is stopped before the state it reads is replaced; then scheduled callbacks,
    // counters and the device start fresh, with hand, stylus and latched position where the script
    // puts the hand at time zero.
    stopLocked(lock);
    async.clear();
    runningCallback = 0;
    config = newConfig;
    configured = true;
    model = sim::modelInfo(config.model);
    reportedModel = config.faults.modelName ? *config.faults.modelName : config.model;
    handOverride = false;
    device = Device{};
    current = HD_INVALID_HANDLE;
    tickCount = 0;
    manualRequested = manualDone = 0;
    lastTickStartNs = 0;
    instantaneousRate = kUpdateRate;
    stallArmed = false;
    sim::HandSample start = config.script.at(0.0);
    for (int k = 0; k < 3; ++k) {
        device.hand[k] = device.position[k] = device.latchedPosition[k] = start.position[k];
        device.latchedTransform[12 + k] = start.position[k];
    }
    device.buttons = device.latchedButtons = start.buttons;
}

void Engine::pushError(HDerror code, HHD hHD)
{
    if (errorStack.size() >= kMaxErrors)
        errorStack.erase(errorStack.begin());
    errorStack.push_back(HDErrorInfo{code, int(code), hHD});
}

HDErrorInfo Engine::popError()
{
    if (errorStack.empty())
        return HDErrorInfo{HD_SUCCESS, 0, HD_INVALID_HANDLE};
    HDErrorInfo e = errorStack.back();
    errorStack.pop_back();
    return e;
}

const char* Engine::parameterName(HDenum p)
{
    switch (p) {
    case HD_CURRENT_BUTTONS: return "HD_CURRENT_BUTTONS";
    case HD_CURRENT_POSITION: return "HD_CURRENT_POSITION";
    case HD_CURRENT_VELOCITY: return "HD_CURRENT_VELOCITY";
    case HD_CURRENT_TRANSFORM: return "HD_CURRENT_TRANSFORM";
    case HD_CURRENT_FORCE: return "HD_CURRENT_FORCE";
    case HD_UPDATE_RATE: return "HD_UPDATE_RATE";
    case HD_INSTANTANEOUS_UPDATE_RATE: return "HD_INSTANTANEOUS_UPDATE_RATE";
    case HD_USABLE_WORKSPACE_DIMENSIONS: return "HD_USABLE_WORKSPACE_DIMENSIONS";
    case HD_MAX_WORKSPACE_DIMENSIONS: return "HD_MAX_WORKSPACE_DIMENSIONS";
    case HD_NOMINAL_MAX_FORCE: return "HD_NOMINAL_MAX_FORCE";
    case HD_NOMINAL_MAX_STIFFNESS: return "HD_NOMINAL_MAX_STIFFNESS";
    case HD_DEVICE_MODEL_TYPE: return "HD_DEVICE_MODEL_TYPE";
    case HD_DEVICE_VENDOR: return "HD_DEVICE_VENDOR";
    case HD_DEVICE_DRIVER_VERSION: return "HD_DEVICE_DRIVER_VERSION";
    case HD_FORCE_OUTPUT: return "HD_FORCE_OUTPUT";
    default: return "?";
    }
}

void Engine::logCall(const char* name, HDenum parameter)
{
    if (!logging.load(std::memory_order_relaxed))
        return;
    std::string entry = name;
    if (parameter != 0)
        entry = entry + "(" + parameterName(parameter) + ")";
    std::lock_guard lock(logMutex);
    log.push_back(std::move(entry));
}

bool Engine::onServoThread() { return servoThread; }

int64_t Engine::counter()
{
    int64_t now = steadyNs() + counterOffset.load(std::memory_order_relaxed);
    // The injected stall is added once, by the first servo-thread reading after the stall tick
    // armed it: that reading returns the time before the jump, later ones after it. The relaxed
    // load skips the exchange in the common case.
    if (servoThread && stallArmed.load(std::memory_order_relaxed) && stallArmed.exchange(false))
        counterOffset.fetch_add(stallNs.load());
    return now;
}

void Engine::start()
{
    std::unique_lock lock(mutex);
    // A start during another thread's stop waits for it to end, rather than seeing running still
    // true and returning.
    changed.wait(lock, [this] { return !stopRequested; });
    if (running)
        return;
    if (config.faults.failStart) {
        pushError(HD_TIMER_ERROR);
        return;
    }
    running = true;
    // Manual ticks requested before this start are forgotten, so a new loop begins owing none.
    manualRequested = manualDone;
    servo = std::thread(&Engine::servoLoop, this, config.clock);
}

void Engine::stop()
{
    if (onServoThread()) {
        pushError(HD_INVALID_OPERATION);
        return;
    }
    std::unique_lock lock(mutex);
    stopLocked(lock);
}

void Engine::stopLocked(std::unique_lock<std::mutex>& lock)
{
    if (stopRequested) { // another thread is stopping it
        changed.wait(lock, [this] { return !stopRequested; });
        return;
    }
    if (!running)
        return;
    stopRequested = true;
    servoWake.notify_all();
    // Requests not yet taken into a tick's batch are marked failed for their waiters; ones already
    // in a batch still run.
    for (SyncRequest* r : pendingSync)
        r->failed = true;
    pendingSync.clear();
    // The join happens with the mutex released, because the servo loop takes the mutex to see
    // stopRequested and end.
    std::thread t = std::move(servo);
    lock.unlock();
    t.join();
    lock.lock();
    running = false;
    stopRequested = false;
    changed.notify_all();
}

uint64_t Engine::runTicks(uint64_t n)
{
    // On the servo thread this would wait for itself.
    if (onServoThread() || n == 0)
        return 0;
    std::unique_lock lock(mutex);
    if (!running || stopRequested || config.clock != sim::Clock::Manual)
        return 0;
    const uint64_t before = manualDone;
    const uint64_t target = manualRequested + n;
    manualRequested = target;
    servoWake.notify_all();
    // With 5 ticks done and 5 requested, n = 3 sets target 8; the wait ends when 8 are done, or
    // earlier on a stop.
    changed.wait(lock, [&] { return manualDone >= target || !running || stopRequested; });
    // Other callers' ticks can also advance manualDone, hence the cap at n.
    return std::min<uint64_t>(manualDone - before, n);
}

void Engine::servoLoop(sim::Clock clock)
{
    servoThread = true;
    prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0); // wake within a microsecond, not the default 50
    if (clock == sim::Clock::RealTime) {
        using namespace std::chrono;
        auto next = steady_clock::now();
        for (;;) {
            tick();
            next += microseconds(1000);
            auto now = steady_clock::now();
            if (now - next > milliseconds(100)) // far behind (a debugger, a suspended machine): keep the pace
                next = now;
            std::unique_lock lock(mutex);
            // Returns true as soon as a stop is requested, otherwise sleeps until the next 1 ms
            // deadline.
            if (servoWake.wait_until(lock, next, [this] { return stopRequested; }))
                break;
        }
    } else {
        std::unique_lock lock(mutex);
        for (;;) {
            // Runs one tick per owed request, with the mutex released during the tick because tick
            // takes it itself.
            servoWake.wait(lock, [this] { return stopRequested || manualRequested > manualDone; });
            if (stopRequested)
                break;
            lock.unlock();
            tick();
            lock.lock();
            ++manualDone;
            changed.notify_all();
        }
    }
}

void Engine::stepDevice()
{
    Device& d = device;
    const double dt = kTickSeconds;
    sim::HandSample h{};
    if (handOverride) {
        for (int k = 0; k < 3; ++k)
            h.position[k] = overrideHand[k];
        h.buttons = overrideButtons;
    } else {
        // Script time comes from the tick count: tick 1500 reads the hand at 1.5 s.
        h = config.script.at(double(tickCount) * dt);
    }
    for (int k = 0; k < 3; ++k) {
        // A 0.2 mm hand move in one tick gives 200 mm/s.
        d.handVelocity[k] = (h.position[k] - d.hand[k]) / dt;
        d.hand[k] = h.position[k];
    }
    d.buttons = h.buttons;

    if (config.pinned) {
        for (int k = 0; k < 3; ++k)
            d.position[k] = d.hand[k];
    } else {
        // Semi-implicit Euler, the hand spring and damper implicit: stable at 1 kHz for any device
        // stiffness the binding uses. Newtons on kilograms give m/s^2, hence the 1000 for mm.
        const double m = dynamics.mass, kh = dynamics.handStiffness, bh = dynamics.handDamping;
        // With a mass of 0.1 kg, a is 0.01: one tick's velocity change per newton, in mm/s.
        const double a = dt * 1000.0 / m;
        for (int k = 0; k < 3; ++k) {
            double f = d.appliedForce[k] + kh * (d.hand[k] - d.position[k]) + bh * d.handVelocity[k];
            // The divisor puts the damper and spring at the new velocity, which keeps a stiff hand
            // spring stable.
            d.velocity[k] = (d.velocity[k] + a * f) / (1.0 + a * bh + a * dt * kh);
            d.position[k] += dt * d.velocity[k];
        }
    }
    // Latching follows the step, so callbacks in this tick read this tick's position; latched
    // velocity is the change since the previous latch over one tick.
    for (int k = 0; k < 3; ++k) {
        d.latchedVelocity[k] = (d.position[k] - d.latchedPosition[k]) / dt;
        d.latchedPosition[k] = d.position[k];
        d.latchedTransform[12 + k] = d.position[k];
    }
    d.latchedButtons = d.buttons;
}

void Engine::tick()
{
    static thread_local std::vector<BatchEntry> batch;
    batch.clear();
    {
        std::lock_guard lock(mutex);
        ++tickCount;
        int64_t now = steadyNs();
        if (lastTickStartNs != 0) {
            // A tick starting 1250 µs after the previous one gives a rate of 800.
            double us = double(now - lastTickStartNs) / 1000.0;
            if (us > 0.0)
                instantaneousRate = 1e6 / us;
            if (recordIntervals)
                intervals.push_back(us);
        }
        lastTickStartNs = now;
        // Arms the stall at exactly the configured tick; 0 never arms it.
        if (config.faults.stallTick != 0 && config.faults.stallTick == tickCount) {
            stallNs = int64_t(config.faults.stallSeconds * 1e9);
            stallArmed = true;
        }
        stepDevice();
        device.framedThisTick = false;
        // Copies are taken under the mutex so that callbacks can run without it; pending sync
        // requests are cleared here, so each runs in one tick only.
        for (const AsyncEntry& e : async)
            batch.push_back(BatchEntry{false, e.priority, e, nullptr});
        for (SyncRequest* r : pendingSync)
            batch.push_back(BatchEntry{true, r->priority, AsyncEntry{}, r});
        pendingSync.clear();
    }
    // Higher priority runs first; at equal priority async entries keep their stored order, ahead
    // of sync requests in arrival order.
    std::stable_sort(batch.begin(), batch.end(),
                     [](const BatchEntry& a, const BatchEntry& b) { return a.priority > b.priority; });

    for (BatchEntry& b : batch) {
        if (b.sync) {
            // The sync callback's result is ignored; done is set under the mutex so its waiter
            // wakes to a finished request.
            b.request->callback(b.request->data);
            std::lock_guard lock(mutex);
            b.request->done = true;
            changed.notify_all();
            continue;
        }
        {
            std::lock_guard lock(mutex);
            // Looked up again, since an earlier callback or another thread may have removed it
            // since the copy was taken.
            auto it = std::find_if(async.begin(), async.end(),
                                   [&](const AsyncEntry& e) { return e.id == b.entry.id; });
            if (it == async.end())
                continue; // unscheduled during this tick
            runningCallback = b.entry.id;
        }
        HDCallbackCode code = b.entry.callback(b.entry.data);
        std::lock_guard lock(mutex);
        runningCallback = 0;
        // Only HD_CALLBACK_DONE removes the entry; any other code keeps it for the next tick.
        if (code == HD_CALLBACK_DONE)
            std::erase_if(async, [&](const AsyncEntry& e) { return e.id == b.entry.id; });
        if (unscheduleWaiters > 0) // otherwise nobody waits for the callback, and a wake-up costs the tick
            changed.notify_all();
    }

    std::lock_guard lock(mutex);
    if (!device.framedThisTick) {
        // No frame, no force: a stopped servo loop must not leave the last force on the stylus.
        device.appliedForce[0] = device.appliedForce[1] = device.appliedForce[2] = 0.0;
        device.lastFrameCommanded = false;
    }
    if (stallArmed.exchange(false)) // the stall fell between two readings of the counter
        counterOffset.fetch_add(stallNs.load());
}

} // namespace hd::detail
