// PHANTOM binding: opening the device, model constants, workspace boxes, snapshot, frames and limits.
#include "haptics/SensAbleHaptics.h"

#include <chrono>
#include <cmath>
#include <cstring>

#include "haptics/DeviceModels.h"

using namespace hd;

// Rows are matched by exact name. A null name or an unknown model gets the last row's parameters.
DeviceParameters deviceParametersFor(const char* modelName)
{
    for (const DeviceModelRow& row : kDeviceModels)
        if (row.name != nullptr && modelName != nullptr && std::strcmp(row.name, modelName) == 0)
            return row.parameters;
    return kDeviceModels[std::size(kDeviceModels) - 1].parameters;
}

// The callback returns CONTINUE, so it runs on every servo tick until it is unscheduled. The probe
// is loaded once per tick, and the tick is timed only when a probe is present.
HDCallbackCode touchMesh(void* pUserData)
{
    auto* device = static_cast<Haptics*>(pUserData);
    if (TickProbe* probe = device->getTickProbe()) {
        auto start = std::chrono::steady_clock::now();
        device->touchTool();
        auto work = std::chrono::steady_clock::now() - start;
        probe->afterTick(*device, std::chrono::duration_cast<std::chrono::nanoseconds>(work));
    } else {
        device->touchTool();
    }
    return HD_CALLBACK_CONTINUE;
}

// Returning DONE makes this run once for each synchronous scheduling.
HDCallbackCode copyHapticDisplayState(void* pUserData)
{
    auto* state = static_cast<HapticDisplayState*>(pUserData);
    hdGetDoublev(HD_CURRENT_POSITION, state->position);
    hdGetDoublev(HD_CURRENT_TRANSFORM, state->transform);
    hdGetDoublev(HD_CURRENT_VELOCITY, state->velocity);
    HDint rate = 0;
    hdGetIntegerv(HD_UPDATE_RATE, &rate);
    state->updateRate = rate;
    return HD_CALLBACK_DONE;
}

SensAbleHaptics::SensAbleHaptics(float iWidth, float iHeight, QProgressBar* statusBarProgressBar)
    : Haptics(iWidth, iHeight, statusBarProgressBar), displayState(std::make_unique<HapticDisplayState>())
{
}

// Calls releaseDevice while this class's members and override still exist. The base destructor
// does not release the device.
SensAbleHaptics::~SensAbleHaptics() { releaseDevice(); }

void SensAbleHaptics::releaseDevice()
{
    // Their errors (a device or callback already gone) are taken off the stack, so that they are not
    // mistaken for the result of a later call on this thread.
    if (callbackHandle != HD_INVALID_SCHEDULER_HANDLE) {
        // Unscheduling comes before disabling the device, so no tick runs against a closed device.
        hdUnschedule(callbackHandle);
        hdGetError();
        callbackHandle = HD_INVALID_SCHEDULER_HANDLE;
    }
    if (deviceOpen) {
        hdDisableDevice(deviceHandle);
        hdGetError();
        deviceOpen = false;
    }
}

void SensAbleHaptics::loadDevices()
{
    // The default device is tried first and a named device second. Reading the error after each
    // call ties the error to that call.
    deviceHandle = hdInitDevice(HD_DEFAULT_DEVICE);
    HDErrorInfo error = hdGetError();
    if (hdIsError(error)) {
        deviceHandle = hdInitDevice("Omni1");
        error = hdGetError();
        usingDevice = !hdIsError(error);
    } else {
        usingDevice = true;
    }
    // deviceOpen lets releaseDevice disable only a handle that was actually opened.
    deviceOpen = usingDevice;
    if (usingDevice)
        deviceParams = deviceParametersFor(hdGetString(HD_DEVICE_MODEL_TYPE));
}

bool SensAbleHaptics::InitialiseHapticsAndWorkspace()
{
    // The device must be current before force output is enabled. The callback scheduled below
    // captures this object.
    hdMakeCurrentDevice(deviceHandle);
    hdEnable(HD_FORCE_OUTPUT);
    if (hdIsError(hdGetError()))
        return false;
    callbackHandle = hdScheduleAsynchronous(touchMesh, this, HD_MAX_SCHEDULER_PRIORITY);
    if (hdIsError(hdGetError())) {
        // The handle is reset so that releaseDevice does not unschedule a handle that failed.
        callbackHandle = HD_INVALID_SCHEDULER_HANDLE;
        return false;
    }
    double inner[6], usable[6];
    // Both boxes come from the same query. The usable box is scaled and the inner box is half of
    // it. For example, -200 with scale 0.5 gives usable -100 and inner -50. Model 2 then raises
    // min y by 20 and lowers max y by 50 in both boxes.
    hdGetDoublev(HD_USABLE_WORKSPACE_DIMENSIONS, inner);
    hdGetDoublev(HD_USABLE_WORKSPACE_DIMENSIONS, usable);
    const double scale = deviceParams.workspaceScale;
    for (int i = 0; i < 6; ++i) {
        inner[i] *= scale * 0.5;
        usable[i] *= scale;
    }
    if (deviceParams.deviceModel == 2) {
        inner[1] += 20.0;
        inner[4] -= 50.0;
        usable[1] += 20.0;
        usable[4] -= 50.0;
    }
    std::lock_guard lock(stateLock); // the callback may already tick if another object started the scheduler
    for (int i = 0; i < 6; ++i) {
        innerWorkspace[i] = inner[i];
        usableWorkspace[i] = usable[i];
    }
    return true;
}

bool SensAbleHaptics::StartScheduler()
{
    // schedulerRunning is set only when the start reported no error.
    hdStartScheduler();
    if (hdIsError(hdGetError()))
        return false;
    schedulerRunning = true;
    return true;
}

void SensAbleHaptics::StopScheduler()
{
    hdStopScheduler();
    schedulerRunning = false;
}

void SensAbleHaptics::StartHapticFrame()
{
    // Filled outside the lock, published under it: the view copies the stylus transform from it.
    HapticDisplayState fresh = *displayState;
    // The lock is held only for the copy, not across the scheduler call. Starting from the
    // previous snapshot keeps the old values if the call writes nothing.
    hdScheduleSynchronous(copyHapticDisplayState, &fresh, HD_DEFAULT_SCHEDULER_PRIORITY);
    {
        std::lock_guard lock(stateLock);
        *displayState = fresh;
    }
    // The frame opened here is closed by EndHapticFrame at the end of touchTool.
    hdBeginFrame(deviceHandle);
}

void SensAbleHaptics::EndHapticFrame() { hdEndFrame(deviceHandle); }

void SensAbleHaptics::ApplyForce(float x, float y, float z)
{
    const double f[3] = {x, y, z};
    hdSetDoublev(HD_CURRENT_FORCE, f);
}

void SensAbleHaptics::getPositionHIP(float& x, float& y, float& z)
{
    // Read without the lock: only the servo thread, in StartHapticFrame, writes the snapshot, and
    // this reader runs in the same tick.
    x = float(displayState->position[0]);
    y = float(displayState->position[1]);
    z = float(displayState->position[2]);
}

Vector3d SensAbleHaptics::getVelocityVector()
{
    return Vector3d(float(displayState->velocity[0]), float(displayState->velocity[1]),
                    float(displayState->velocity[2]));
}

int SensAbleHaptics::getButtons()
{
    HDint buttons = 0;
    // Read from the device on each call, not from the snapshot.
    hdGetIntegerv(HD_CURRENT_BUTTONS, &buttons);
    return buttons;
}

// Only the first limit that is exceeded sets its flag. For example, velocity (300, 400, 0) has
// magnitude 500, so against a limit of 400 only velocityExceeded is set and the force is not
// checked. The rate test compares the timed tick's length in counter seconds.
bool SensAbleHaptics::checkForErrors()
{
    const double* v = displayState->velocity;
    if (std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) > deviceParams.maxVelocity) {
        errors.velocityExceeded = true;
        return true;
    }
    Vector3d f;
    {
        std::lock_guard lock(stateLock); // zeroForces and restartHaptics write it from the UI thread
        f = force;
    }
    if (f.size() > deviceParams.maxForce) {
        errors.forceExceeded = true;
        return true;
    }
    if (lastFrameTime > 2.0f) {
        errors.rateTooSlow = true;
        return true;
    }
    return false;
}

void SensAbleHaptics::resetWorkspaceDimensions()
{
    // Puts the model 2 y offsets back on the inner box after resetWorkspace has rebuilt it.
    if (deviceParams.deviceModel == 2) {
        innerWorkspace[1] += 20.0;
        innerWorkspace[4] -= 50.0;
    }
}

bool SensAbleHaptics::getHapticDeviceTransform(double transform[16])
{
    std::lock_guard lock(stateLock);
    // All 16 values are copied. Before the first snapshot these are the zeros of the
    // value-initialised state, and the result is still true.
    std::memcpy(transform, displayState->transform, sizeof displayState->transform);
    return true;
}
