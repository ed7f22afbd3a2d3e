// Pointer to simulated hand: unproject the pointer at the hand's eye depth, so the probe stays under it.
#include "view/input/MouseStylus.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/hd/Simulator.h"

namespace view {

namespace {

// Nearer than this (mm in front of the eye) the hand would leave the picture.
constexpr double kNearestEyeZ = -1.0;

// Column-major 4x4 product out = a·b: element (row r, column c) sits at index 4*c + r and is the
// dot product of a's row r with b's column c. out must be a separate array from a and b, because
// each column is written while b's column is still being read. windowToDevice calls it as
// multiply(projection, modelView), giving the matrix that maps device points to clip space.
void multiply(const double a[16], const double b[16], double out[16])
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += a[4 * k + r] * b[4 * c + k];
            out[4 * c + r] = s;
        }
}

// General 4x4 inverse by cofactors; false for a singular matrix.
bool invert(const double m[16], double inv[16])
{
    // t collects the cofactors in transposed order (the adjugate), so dividing t by the
    // determinant gives the inverse directly.
    double t[16];
    t[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    t[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    t[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    t[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    t[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    t[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    t[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    t[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    t[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    t[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    t[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    t[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    t[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    t[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    t[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    t[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // The determinant is expanded along m's first column, m[0..3], against the matching cofactors
    // t[0], t[4], t[8] and t[12].
    const double det = m[0] * t[0] + m[1] * t[4] + m[2] * t[8] + m[3] * t[12];
    // A zero or non-finite determinant returns false and leaves inv unwritten.
    if (det == 0.0 || !std::isfinite(det))
        return false;
    for (int i = 0; i < 16; ++i)
        inv[i] = t[i] / det;
    return true;
}

// Multiplies the column-major inverse by the homogeneous point (nx, ny, nz, 1), then divides by w.
// A zero or non-finite w returns false and leaves out unwritten.
bool unprojectNdc(const double inverse[16], double nx, double ny, double nz, double out[3])
{
    const double in[4] = {nx, ny, nz, 1.0};
    double p[4];
    for (int r = 0; r < 4; ++r)
        p[r] = inverse[r] * in[0] + inverse[4 + r] * in[1] + inverse[8 + r] * in[2] + inverse[12 + r] * in[3];
    if (p[3] == 0.0 || !std::isfinite(p[3]))
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = p[i] / p[3];
    return true;
}

} // namespace

// The sink sends each hand position to the simulator. The binding is on only when no hand script
// is set. The clock reads the simulated stylus's tick count.
MouseStylus::MouseStylus()
    : MouseStylus([](const double position[3], int buttons) { hd::sim::setHand(position, buttons); },
                  !handScriptSet(), [] { return hd::sim::stylus().tick; })
{
}

// sink or clock may be empty. An empty sink makes send do nothing, and an empty clock makes glide
// read the time as 0.
MouseStylus::MouseStylus(HandSink sink, bool enabled, TickClock clock)
    : sink_(std::move(sink)), enabled_(enabled), clock_(std::move(clock))
{
}

bool MouseStylus::handScriptSet() { return hd::sim::handScripted(); }

// Shifts by the canvas corner and flips y to count upward. Example: windowHeight 600 and client
// (110, 130) give wx = 100 and wy = 600 - 100 = 500.
void MouseStylus::clientToWindow(int x, int y, int windowHeight, double& wx, double& wy)
{
    wx = double(x - kCanvasLeft);
    wy = double(windowHeight) - double(y - kCanvasTop);
}

// The third row of the column-major modelView gives the eye-space z of the point.
double MouseStylus::eyeDepth(const double point[3], const ViewMatrices& m)
{
    return m.modelView[2] * point[0] + m.modelView[6] * point[1] + m.modelView[10] * point[2] + m.modelView[14];
}

bool MouseStylus::windowToDevice(double wx, double wy, double eyeZ, const ViewMatrices& m, double out[3])
{
    // A viewport with no width or height gives no ray, so the call returns false before any matrix
    // work.
    if (m.viewport[2] <= 0 || m.viewport[3] <= 0)
        return false;
    double pm[16], inverse[16];
    multiply(m.projection, m.modelView, pm);
    if (!invert(pm, inverse))
        return false;
    // Maps the window point to normalized device coordinates in -1..1. Example: viewport (0, 0,
    // 800, 600) and wx = 400 give nx = 0, and wx = 800 gives nx = 1.
    const double nx = (wx - m.viewport[0]) / m.viewport[2] * 2.0 - 1.0;
    const double ny = (wy - m.viewport[1]) / m.viewport[3] * 2.0 - 1.0;
    double a[3], b[3];
    // Unprojects the same window point on the near plane (z = -1) and on the far plane (z = 1) to
    // get the two ends of the ray.
    if (!unprojectNdc(inverse, nx, ny, -1.0, a) || !unprojectNdc(inverse, nx, ny, 1.0, b))
        return false;
    // Eye z is affine along the ray from the near to the far plane.
    const double za = eyeDepth(a, m), zb = eyeDepth(b, m);
    // Equal depths at both ends mean the ray never changes depth, so no point on it can be chosen.
    if (!std::isfinite(za) || !std::isfinite(zb) || std::fabs(zb - za) < 1e-12)
        return false;
    // Example: za = -1, zb = -101 and eyeZ = -51 give t = 0.5, which is the midpoint of the ray.
    const double t = (eyeZ - za) / (zb - za);
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] + t * (b[i] - a[i]);
    return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
}

bool MouseStylus::moveTargetTo(double wx, double wy, double eyeZ, const ViewMatrices& m)
{
    // The negated test also refuses a NaN depth. Example: eyeZ = -0.5 is refused and eyeZ = -2 is
    // accepted.
    if (!(eyeZ < kNearestEyeZ))
        return false;
    double p[3];
    if (!windowToDevice(wx, wy, eyeZ, m, p))
        return false;
    // target_ changes only when every check passed, so a refused move leaves the previous target
    // in place.
    for (int i = 0; i < 3; ++i)
        target_[i] = p[i];
    return true;
}

// The hand moves along the straight line to the target, as far as the ticks since the last step allow; the
// first step of a glide moves one tick's worth.
void MouseStylus::glide()
{
    const double d[3] = {target_[0] - hand_[0], target_[1] - hand_[1], target_[2] - hand_[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Once the hand has reached the target, the glide ends, and the next glide starts again with a
    // single tick.
    if (length == 0.0) {
        gliding_ = false;
        return;
    }
    const uint64_t now = clock_ ? clock_() : 0;
    uint64_t ticks = 1;
    // Mid-glide, the step uses the ticks since the last step, capped at kMostTicksPerStep.
    // Example: lastTick_ 100 and now 150 give 50 ticks, capped to 20, so the hand moves 4 mm. A
    // clock that has not advanced gives 0 ticks.
    if (gliding_)
        ticks = now > lastTick_ ? std::min(now - lastTick_, kMostTicksPerStep) : 0;
    if (ticks == 0)
        return;
    gliding_ = true;
    lastTick_ = now;
    // The hand snaps to the target when the target lies within reach; otherwise it moves reach
    // millimetres along d. Example: length 10 and reach 4 move the hand 40% of the way.
    const double reach = kGlidePerTick * double(ticks);
    for (int i = 0; i < 3; ++i)
        hand_[i] = length <= reach ? target_[i] : hand_[i] + d[i] * (reach / length);
    // Only a step that actually moved the hand reaches the sink.
    send();
}

void MouseStylus::step()
{
    // While the binding is off, the hand stays where it is.
    if (enabled_)
        glide();
}

void MouseStylus::send()
{
    if (sink_)
        sink_(hand_, buttons_);
}

bool MouseStylus::move(int x, int y, bool shift, const ViewMatrices& m, int windowHeight)
{
    if (!enabled_ || !shift)
        return false;
    double wx, wy;
    clientToWindow(x, y, windowHeight, wx, wy);
    // Keeps the target's current eye depth, so the pointer moves the hand in a plane parallel to
    // the view. When the point cannot be unprojected, nothing moves, but the event still counts as
    // taken.
    if (moveTargetTo(wx, wy, eyeDepth(target_, m), m))
        glide();
    return true;
}

bool MouseStylus::press(int x, int y, bool leftButton, bool shift, const ViewMatrices& m, int windowHeight)
{
    if (!enabled_ || !shift || !leftButton)
        return false;
    double wx, wy;
    clientToWindow(x, y, windowHeight, wx, wy);
    // The target moves before the button is set, so the press lands at the pointer's point.
    moveTargetTo(wx, wy, eyeDepth(target_, m), m);
    buttons_ |= 1;
    // Sends the button at the hand's current position right away, so the sink sees the press even
    // when glide has nothing to move.
    send();
    glide();
    return true;
}

// The button follows the left button, whether Shift is still held or not.
bool MouseStylus::release(bool leftButton)
{
    // A release whose button bit was never set is not taken, so a press made without Shift is
    // never answered here.
    if (!enabled_ || !leftButton || !(buttons_ & 1))
        return false;
    buttons_ &= ~1;
    send();
    return true;
}

bool MouseStylus::wheel(int delta, bool shift, const ViewMatrices& m)
{
    if (!enabled_ || !shift)
        return false;
    // A zero delta is taken but changes nothing.
    if (delta == 0)
        return true;
    double window[3];
    // When the target has no window position, the event is still taken and nothing moves.
    if (!projectToWindow(target_, m, window))
        return true;
    // Forward (positive) pushes the hand away from the viewer, as the wheel zooms in.
    const double eyeZ = eyeDepth(target_, m) - double(delta) / 120.0 * kDepthPerNotch;
    // Example: delta 120 moves the target 4 mm farther away (eyeZ decreases by 4). delta -240
    // brings it 8 mm nearer, and moveTargetTo refuses the move if the new depth is not below -1.
    if (moveTargetTo(window[0], window[1], eyeZ, m))
        glide();
    return true;
}

} // namespace view
