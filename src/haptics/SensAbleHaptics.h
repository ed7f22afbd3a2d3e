// The device object for a PHANTOM reached through the HD layer.
#pragma once
#include "haptics/Haptics.h"
#include "platform/hd/HdApi.h"

class SensAbleHaptics : public Haptics {
public:
    SensAbleHaptics(float iWidth, float iHeight, QProgressBar* statusBarProgressBar);
    // Unschedules the servo callback (waiting for a tick in progress) and closes the device first.
    ~SensAbleHaptics() override;

    void loadDevices() override;
    bool InitialiseHapticsAndWorkspace() override;
    bool StartScheduler() override;
    void StopScheduler() override;
    void StartHapticFrame() override;
    void EndHapticFrame() override;
    void ApplyForce(float x, float y, float z) override;
    void getPositionHIP(float& x, float& y, float& z) override;
    Vector3d getVelocityVector() override;
    int getButtons() override;
    bool checkForErrors() override;
    void resetWorkspaceDimensions() override;
    bool getHapticDeviceTransform(double transform[16]) override;

    hd::HHD deviceHandle = hd::HD_INVALID_HANDLE;
    hd::HDSchedulerHandle callbackHandle = hd::HD_INVALID_SCHEDULER_HANDLE;
    std::unique_ptr<HapticDisplayState> displayState;

protected:
    void releaseDevice() override;

private:
    bool deviceOpen = false;
};

// The servo callback: one tick of the device object in pUserData, every tick until unscheduled.
hd::HDCallbackCode touchMesh(void* pUserData);
// The snapshot callback: fills the HapticDisplayState in pUserData from the current device.
hd::HDCallbackCode copyHapticDisplayState(void* pUserData);
