// Plain records shared by the device objects and the view: model constants, error flags, device snapshot.
#pragma once
#include <atomic>
#include <cstdint>

struct DeviceParameters {
    float stiffness;          // N/mm
    float maxForce;           // N
    float maxVelocity;        // mm/s
    float workspaceScale;
    int32_t deviceModel;      // 0, 1 or 2
    float cameraHeightOffset; // mm
};

// Set by the servo thread, cleared by the view once its warning was answered.
struct Errors {
    std::atomic<bool> forceExceeded{false};
    std::atomic<bool> velocityExceeded{false};
    std::atomic<bool> rateTooSlow{false};
    std::atomic<bool> surfacePenetrated{false};
};

// Device state copied at the start of each servo tick.
struct HapticDisplayState {
    double position[3] = {0, 0, 0};
    double velocity[3] = {0, 0, 0};
    double transform[16] = {};
    int32_t updateRate = 0;
};

// The surface feature the proxy is on. NoFeature rather than None, which the X11 headers define as a macro.
enum class ProxyFeature : int32_t { NoFeature = -1, Vertex = 0, Face = 1, Edge = 2 };
