// The simulated stylus driven by the mouse, for machines without a haptic device: with Shift held the pointer
// moves the hand in the view plane, the wheel in depth, and the left button is the stylus button. The hand
// glides after the pointer at a bounded speed, so a jump of the pointer never exceeds the stylus's velocity
// limit. A hand script (TESSOMAR_HAPTIC_SCRIPT) takes precedence, unless it was refused.
#pragma once
#include <cstdint>
#include <functional>

#include "haptics/ViewMatrices.h"

namespace view {

class MouseStylus {
public:
    using HandSink = std::function<void(const double position[3], int buttons)>;
    // Servo ticks (1 ms each) since the device started: the hand's clock.
    using TickClock = std::function<uint64_t()>;

    // Hand depth per wheel notch (120 units of delta), device millimetres.
    static constexpr double kDepthPerNotch = 4.0;
    // The canvas' top-left corner in the main window's client area.
    static constexpr int kCanvasLeft = 10;
    static constexpr int kCanvasTop = 30;
    // Hand speed toward the pointer, mm per servo tick (200 mm/s), and the most ticks one step may use up, so
    // that a pause gathers no jump.
    static constexpr double kGlidePerTick = 0.2;
    static constexpr uint64_t kMostTicksPerStep = 20;

    // The simulated device's hand, on unless a hand script drives it (one that was refused does not).
    MouseStylus();
    MouseStylus(HandSink sink, bool enabled, TickClock clock);

    static bool handScriptSet();
    bool enabled() const { return enabled_; }

    // Each returns true when the event belongs to the binding. (x, y) are main-window client coordinates;
    // windowHeight is the height of the GL window the viewport lies in.
    bool move(int x, int y, bool shift, const ViewMatrices& m, int windowHeight);
    bool press(int x, int y, bool leftButton, bool shift, const ViewMatrices& m, int windowHeight);
    bool release(bool leftButton);
    bool wheel(int delta, bool shift, const ViewMatrices& m);
    // Once a frame: the hand goes on toward the pointer's point.
    void step();

    const double* hand() const { return hand_; }
    const double* target() const { return target_; }
    int buttons() const { return buttons_; }

    // GL window coordinates (y up from the GL window's bottom) of a client point.
    static void clientToWindow(int x, int y, int windowHeight, double& wx, double& wy);
    // Eye-space z of a device point (negative in front of the camera).
    static double eyeDepth(const double point[3], const ViewMatrices& m);
    // The device point on the ray through window point (wx, wy) whose eye-space z is eyeZ; false when the
    // matrices give no ray or the ray does not reach that depth.
    static bool windowToDevice(double wx, double wy, double eyeZ, const ViewMatrices& m, double out[3]);

private:
    bool moveTargetTo(double wx, double wy, double eyeZ, const ViewMatrices& m);
    void glide();
    void send();

    HandSink sink_;
    bool enabled_;
    TickClock clock_;
    uint64_t lastTick_ = 0;
    bool gliding_ = false;
    double hand_[3] = {0.0, 0.0, 0.0};   // where the hand was last sent; it rests at the origin until moved
    double target_[3] = {0.0, 0.0, 0.0}; // where the pointer puts it
    int buttons_ = 0;
};

} // namespace view
