// The HD calls, answered by the simulated device.
#include "platform/hd/HdApi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/hd/Engine.h"

namespace hd {

using detail::Engine;

namespace {

// Every HD call below goes through this, so ensureConfigured has run before any engine state is
// read or the mutex is taken.
Engine& engine()
{
    Engine& e = Engine::instance();
    e.ensureConfigured();
    return e;
}

// The open current device, or an error reported and false.
bool currentOpen(Engine& e)
{
    // Callers in this file hold e.mutex, and the calls here that close the device take the same
    // lock, so the device stays open for the rest of the caller's work; on failure the error names
    // the current handle, which is HD_INVALID_HANDLE after the current device was disabled.
    if (e.validOpen(e.current.load()))
        return true;
    Engine::pushError(HD_BAD_HANDLE, e.current.load());
    return false;
}

} // namespace

HHD hdInitDevice(HDstring deviceName)
{
    Engine& e = engine();
    e.logCall("hdInitDevice");
    std::lock_guard lock(e.mutex);
    // Only a null name is the default; strcmp runs only on a non-null name, so a null pointer
    // never reaches it.
    const bool isDefault = deviceName == HD_DEFAULT_DEVICE;
    const bool isNamed = !isDefault && std::strcmp(deviceName, "Omni1") == 0;
    // The fault flags let a test make either kind of open fail, as a missing device does.
    if (!e.config.present || !(isDefault || isNamed) || (isDefault && e.config.faults.failDefaultOpen) ||
        (isNamed && e.config.faults.failNamedOpen)) {
        Engine::pushError(HD_DEVICE_FAULT);
        return HD_INVALID_HANDLE;
    }
    // Only one device exists, so a second open while it is open is refused and the error carries
    // the handle already in use.
    if (e.device.open) {
        Engine::pushError(HD_DEVICE_ALREADY_INITIATED, e.device.handle);
        return HD_INVALID_HANDLE;
    }
    e.device.open = true;
    // Handles come from an increasing counter, so a handle kept from an earlier open differs from
    // this one.
    e.device.handle = e.nextHandle++;
    // A fresh open starts with force output off and outside any frame, whatever the last session
    // left.
    e.device.forceOutput = false;
    e.device.inFrame = false;
    e.current = e.device.handle;
    return e.device.handle;
}

void hdDisableDevice(HHD hHD)
{
    Engine& e = engine();
    e.logCall("hdDisableDevice");
    std::lock_guard lock(e.mutex);
    if (!e.validOpen(hHD)) {
        Engine::pushError(HD_BAD_HANDLE, hHD);
        return;
    }
    e.device.open = false;
    e.device.forceOutput = false;
    e.device.inFrame = false;
    // Zeroing the applied force means HD_CURRENT_FORCE reports no force once the device is closed.
    std::fill(std::begin(e.device.appliedForce), std::end(e.device.appliedForce), 0.0);
    HHD expected = hHD;
    // Clears the current device only if it is still this handle; another current handle is left as
    // it was.
    e.current.compare_exchange_strong(expected, HD_INVALID_HANDLE);
}

void hdMakeCurrentDevice(HHD hHD)
{
    Engine& e = engine();
    e.logCall("hdMakeCurrentDevice");
    std::lock_guard lock(e.mutex);
    if (!e.validOpen(hHD)) {
        Engine::pushError(HD_BAD_HANDLE, hHD);
        return;
    }
    e.current = hHD;
}

HHD hdGetCurrentDevice()
{
    Engine& e = engine();
    e.logCall("hdGetCurrentDevice");
    // No lock: current is atomic, so a plain load is enough.
    return e.current.load();
}

HDErrorInfo hdGetError()
{
    Engine& e = engine();
    e.logCall("hdGetError");
    return Engine::popError();
}

const char* hdGetErrorString(HDerror code)
{
    // Needs no engine or open device and logs nothing; any code not listed gives "unknown error".
    switch (code) {
    case HD_SUCCESS: return "success";
    case HD_INVALID_ENUM: return "invalid enumerant";
    case HD_INVALID_VALUE: return "invalid value";
    case HD_INVALID_OPERATION: return "invalid operation";
    case HD_BAD_HANDLE: return "invalid device handle";
    case HD_DEVICE_FAULT: return "device fault (no such device, or it cannot be opened)";
    case HD_DEVICE_ALREADY_INITIATED: return "device already initialised";
    case HD_COMM_ERROR: return "communication error";
    case HD_ILLEGAL_BEGIN: return "frame begun inside a frame";
    case HD_ILLEGAL_END: return "frame ended outside a frame";
    case HD_SCHEDULER_FULL: return "scheduler cannot take another callback";
    case HD_SCHEDULER_NOT_RUNNING: return "scheduler is not running";
    case HD_TIMER_ERROR: return "servo timer could not be started";
    default: return "unknown error";
    }
}

namespace {
// Force output is the one capability the device has; anything else is an error on an open device.
bool forceOutputCapability(Engine& e, HDenum cap)
{
    // The handle is checked first, so a closed device reports HD_BAD_HANDLE even when the
    // capability is also wrong.
    if (!currentOpen(e))
        return false;
    if (cap != HD_FORCE_OUTPUT) {
        Engine::pushError(HD_INVALID_ENUM, e.current.load());
        return false;
    }
    return true;
}
} // namespace

void hdEnable(HDenum cap)
{
    Engine& e = engine();
    e.logCall("hdEnable", cap);
    std::lock_guard lock(e.mutex);
    if (!forceOutputCapability(e, cap))
        return;
    // Checked only after the capability is valid; on this fault forceOutput keeps its earlier
    // value.
    if (e.config.faults.failEnable) {
        Engine::pushError(HD_DEVICE_FAULT, e.current.load());
        return;
    }
    e.device.forceOutput = true;
}

void hdDisable(HDenum cap)
{
    Engine& e = engine();
    e.logCall("hdDisable", cap);
    std::lock_guard lock(e.mutex);
    if (!forceOutputCapability(e, cap))
        return;
    // No fault applies here, so on an open device with HD_FORCE_OUTPUT disabling always succeeds.
    e.device.forceOutput = false;
}

bool hdIsEnabled(HDenum cap)
{
    Engine& e = engine();
    e.logCall("hdIsEnabled", cap);
    std::lock_guard lock(e.mutex);
    // Errors also return false, so only hdGetError tells an error from a disabled output.
    if (!forceOutputCapability(e, cap))
        return false;
    return e.device.forceOutput;
}

HDSchedulerHandle hdScheduleAsynchronous(HDSchedulerCallback callback, void* pUserData, HDushort priority)
{
    Engine& e = engine();
    e.logCall("hdScheduleAsynchronous");
    std::lock_guard lock(e.mutex);
    // A null callback is rejected before the fault check, so it reports HD_INVALID_VALUE even when
    // failSchedule is set.
    if (callback == nullptr) {
        Engine::pushError(HD_INVALID_VALUE);
        return HD_INVALID_SCHEDULER_HANDLE;
    }
    if (e.config.faults.failSchedule) {
        Engine::pushError(HD_SCHEDULER_FULL);
        return HD_INVALID_SCHEDULER_HANDLE;
    }
    detail::AsyncEntry entry{e.nextCallbackId++, callback, pUserData, priority};
    // Inserted before the first entry of lower priority, which keeps the list in descending
    // priority with equal priorities in scheduling order: with [9, 5, 5, 1], a new 5 lands before
    // the 1.
    auto pos = std::find_if(e.async.begin(), e.async.end(),
                            [&](const detail::AsyncEntry& a) { return a.priority < priority; });
    e.async.insert(pos, entry);
    return entry.id;
}

void hdScheduleSynchronous(HDSchedulerCallback callback, void* pUserData, HDushort priority)
{
    Engine& e = engine();
    e.logCall("hdScheduleSynchronous");
    if (callback == nullptr) {
        Engine::pushError(HD_INVALID_VALUE);
        return;
    }
    // Queuing here would leave the servo thread waiting for a request that only it can run.
    if (Engine::onServoThread()) { // already on the servo thread: run it now
        callback(pUserData);
        return;
    }
    std::unique_lock lock(e.mutex);
    // Checked under the lock, so no request is queued once a stop has begun.
    if (!e.running || e.stopRequested) {
        Engine::pushError(HD_SCHEDULER_NOT_RUNNING);
        return;
    }
    // The request lives in this frame and only its address is queued; the wait below keeps the
    // frame alive until done or failed is set.
    detail::SyncRequest request{callback, pUserData, priority};
    e.pendingSync.push_back(&request);
    e.changed.wait(lock, [&] { return request.done || request.failed; });
    if (request.failed)
        Engine::pushError(HD_SCHEDULER_NOT_RUNNING);
}

void hdUnschedule(HDSchedulerHandle handle)
{
    Engine& e = engine();
    e.logCall("hdUnschedule");
    std::unique_lock lock(e.mutex);
    auto it = std::find_if(e.async.begin(), e.async.end(),
                           [&](const detail::AsyncEntry& a) { return a.id == handle; });
    // An unknown handle is an error, and nothing is waited for.
    if (it == e.async.end()) {
        Engine::pushError(HD_INVALID_VALUE);
        return;
    }
    e.async.erase(it);
    // On the servo thread the callback may be the caller itself, so waiting would never end; from
    // another thread the wait means pUserData is no longer in use once this returns.
    if (!Engine::onServoThread() && e.runningCallback == handle) {
        ++e.unscheduleWaiters;
        e.changed.wait(lock, [&] { return e.runningCallback != handle; });
        --e.unscheduleWaiters;
    }
}

void hdStartScheduler()
{
    Engine& e = engine();
    e.logCall("hdStartScheduler");
    e.start();
}

void hdStopScheduler()
{
    Engine& e = engine();
    e.logCall("hdStopScheduler");
    e.stop();
}

void hdBeginFrame(HHD hHD)
{
    Engine& e = engine();
    e.logCall("hdBeginFrame");
    std::lock_guard lock(e.mutex);
    if (!e.validOpen(hHD)) {
        Engine::pushError(HD_BAD_HANDLE, hHD);
        return;
    }
    if (e.device.inFrame) {
        Engine::pushError(HD_ILLEGAL_BEGIN, hHD);
        return;
    }
    e.device.inFrame = true;
    // framedThisTick records that a frame was opened during this tick.
    e.device.framedThisTick = true;
    // Clearing commanded means a force from an earlier frame is applied again only if set again in
    // this frame.
    e.device.commanded = false;
    // The framed device becomes current, so hdGet and hdSet calls inside the frame address it.
    e.current = hHD;
}

void hdEndFrame(HHD hHD)
{
    Engine& e = engine();
    e.logCall("hdEndFrame");
    std::lock_guard lock(e.mutex);
    if (!e.validOpen(hHD)) {
        Engine::pushError(HD_BAD_HANDLE, hHD);
        return;
    }
    detail::Device& d = e.device;
    if (!d.inFrame) {
        Engine::pushError(HD_ILLEGAL_END, hHD);
        return;
    }
    d.inFrame = false;
    // The force reaches the device only when output is enabled and a force was set in this frame;
    // otherwise zero is applied, so with output off a set (1, 2, 3) gives (0, 0, 0).
    const bool apply = d.forceOutput && d.commanded;
    for (int k = 0; k < 3; ++k)
        d.appliedForce[k] = apply ? d.commandedForce[k] : 0.0;
    d.lastFrameCommanded = d.commanded;
}

void hdGetDoublev(HDenum pname, HDdouble* params)
{
    Engine& e = engine();
    e.logCall("hdGetDoublev", pname);
    std::lock_guard lock(e.mutex);
    if (!currentOpen(e))
        return;
    const detail::Device& d = e.device;
    // The caller must pass room for n values: 3 for vectors, 6 for workspaces, 16 for the
    // transform.
    auto copy = [params](const double* from, int n) { std::copy(from, from + n, params); };
    switch (pname) {
    case HD_CURRENT_POSITION: copy(d.latchedPosition, 3); break;
    case HD_CURRENT_VELOCITY: copy(d.latchedVelocity, 3); break;
    case HD_CURRENT_TRANSFORM: copy(d.latchedTransform, 16); break;
    // Inside a frame after a set, the force just commanded is reported; otherwise the force last
    // applied.
    case HD_CURRENT_FORCE: copy(d.inFrame && d.commanded ? d.commandedForce : d.appliedForce, 3); break;
    case HD_USABLE_WORKSPACE_DIMENSIONS: copy(e.model.usableWorkspace, 6); break;
    case HD_MAX_WORKSPACE_DIMENSIONS: copy(e.model.maxWorkspace, 6); break;
    case HD_NOMINAL_MAX_FORCE: params[0] = e.model.nominalMaxForce; break;
    case HD_NOMINAL_MAX_STIFFNESS: params[0] = e.model.nominalMaxStiffness; break;
    // The rate the engine measured, unlike the fixed rate of HD_UPDATE_RATE.
    case HD_INSTANTANEOUS_UPDATE_RATE: params[0] = e.instantaneousRate; break;
    case HD_UPDATE_RATE: params[0] = detail::kUpdateRate; break;
    default: Engine::pushError(HD_INVALID_ENUM, e.current.load()); break;
    }
}

void hdGetIntegerv(HDenum pname, HDint* params)
{
    Engine& e = engine();
    e.logCall("hdGetIntegerv", pname);
    std::lock_guard lock(e.mutex);
    if (!currentOpen(e))
        return;
    switch (pname) {
    case HD_CURRENT_BUTTONS: params[0] = e.device.latchedButtons; break;
    case HD_UPDATE_RATE: params[0] = detail::kUpdateRate; break;
    default: Engine::pushError(HD_INVALID_ENUM, e.current.load()); break;
    }
}

void hdSetDoublev(HDenum pname, const HDdouble* params)
{
    Engine& e = engine();
    e.logCall("hdSetDoublev", pname);
    std::lock_guard lock(e.mutex);
    if (!currentOpen(e))
        return;
    detail::Device& d = e.device;
    // HD_CURRENT_FORCE is the only settable parameter.
    if (pname != HD_CURRENT_FORCE) {
        Engine::pushError(HD_INVALID_ENUM, d.handle);
        return;
    }
    if (!d.inFrame) {
        Engine::pushError(HD_INVALID_OPERATION, d.handle);
        return;
    }
    // Any non-finite component rejects the whole vector and leaves the earlier commanded force in
    // place.
    if (!std::isfinite(params[0]) || !std::isfinite(params[1]) || !std::isfinite(params[2])) {
        Engine::pushError(HD_INVALID_VALUE, d.handle);
        return;
    }
    // Stored only; it is applied at hdEndFrame.
    std::copy(params, params + 3, d.commandedForce);
    d.commanded = true;
}

HDstring hdGetString(HDenum pname)
{
    Engine& e = engine();
    e.logCall("hdGetString", pname);
    std::lock_guard lock(e.mutex);
    if (!currentOpen(e))
        return nullptr;
    switch (pname) {
    // The nullModelName fault returns null with no error pushed; otherwise the pointer is into
    // e.reportedModel, not a copy.
    case HD_DEVICE_MODEL_TYPE: return e.config.faults.nullModelName ? nullptr : e.reportedModel.c_str();
    case HD_DEVICE_VENDOR: return "Tessomar simulated devices";
    case HD_DEVICE_DRIVER_VERSION: return "1.0";
    default: Engine::pushError(HD_INVALID_ENUM, e.current.load()); return nullptr;
    }
}

int64_t performanceCounter() { return Engine::instance().counter(); }
// A billion ticks per second, so counter values are nanoseconds.
int64_t performanceFrequency() { return 1000000000; }

} // namespace hd
