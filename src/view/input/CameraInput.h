// Camera zoom, molecule depth, mouse rotation and translation, and the navigation switches of the view:
// forwarded to the device workspace while a device is in use, otherwise applied to the view's own state.
// Written over any holder of the view's camera fields (the view itself, or a test struct).
#pragma once
#include <array>

#include "geometry/ArcBall.h"
#include "geometry/MatrixRoutines.h"
#include "geometry/Vector3d.h"
#include "view/input/NavigationHooks.h"

namespace view {

// One wheel or zoom-button step, model units (2.01 Å).
inline constexpr float kZoomStep = 20.1f;
inline constexpr float kMouseDivisor = 50.0f;

// The view's own arcball, used while a device object exists that is not in use.
struct ViewArcball {
    ArcBall_t& ball;
    Matrix4f_t& Transform;
    Matrix3f_t& LastRot;
    Matrix3f_t& ThisRot;
    Tuple2f_t& MousePt;
};

namespace camera {

// Toward the molecule, keeping the target distance above 0; the easing restarts either way.
template <class V>
void scrollUpView(V& v)
{
    if (v.newCamZ - kZoomStep > 0.0f)
        v.newCamZ -= kZoomStep;
    v.zoomT = 0.0f;
}

template <class V>
void scrollDownView(V& v)
{
    if (v.newCamZ > 0.0f)
        v.newCamZ += kZoomStep;
    v.zoomT = 0.0f;
}

template <class V>
void scrollUpView(V& v, float amount)
{
    if (v.currentCamZ - kZoomStep > 0.0f)
        v.currentCamZ -= amount;
}

template <class V>
void scrollDownView(V& v, float amount)
{
    if (v.currentCamZ > 0.0f)
        v.currentCamZ += amount;
}

inline void scrollUp(DeviceLink d, Vector3d& translationVector)
{
    if (d.inUse())
        d.hooks->scrollUp();
    else
        translationVector.z += kZoomStep;
}

inline void scrollDown(DeviceLink d, Vector3d& translationVector)
{
    if (d.inUse())
        d.hooks->scrollDown();
    else
        translationVector.z -= kZoomStep;
}

// Mouse rotation: the device's arcball while navigation mode is off; the view's own only when a device
// object exists that is not in use.
template <class V>
void mouseDownRotate(V& v, DeviceLink d, ViewArcball a, int x, int y)
{
    if (d.inUse()) {
        if (!v.hapticsTransformations)
            d.hooks->mouseDownRotate(float(x), float(y));
    } else if (d.exists()) {
        a.MousePt.X = float(x);
        a.MousePt.Y = float(y);
        a.LastRot = a.ThisRot;
        a.ball.click(&a.MousePt);
    }
}

template <class V>
void updateMoleculePosition(V& v, DeviceLink d, ViewArcball a, int x, int y)
{
    if (d.inUse()) {
        if (!v.hapticsTransformations)
            d.hooks->updateMoleculePosition(float(x), float(y));
    } else if (d.exists()) {
        a.MousePt.X = float(x);
        a.MousePt.Y = float(y);
        Tuple4f_t q{};
        a.ball.drag(&a.MousePt, &q);
        Matrix3fSetRotationFromQuat4f(&a.ThisRot, &q);
        Matrix3fMulMatrix3f(&a.ThisRot, &a.LastRot);
        Matrix4fSetRotationFromMatrix3f(&a.Transform, &a.ThisRot);
    }
}

template <class V>
void mouseDownTranslate(V& v, DeviceLink d, int x, int y)
{
    if (d.inUse()) {
        d.hooks->mouseDownTranslate(float(x), float(y));
    } else {
        v.oldMolXtrans = float(x) / kMouseDivisor;
        v.oldMolYtrans = float(y) / kMouseDivisor;
    }
}

template <class V>
void mouseUpTranslate(V& v, DeviceLink d, int x, int y)
{
    if (d.inUse()) {
        d.hooks->mouseUpTranslate(float(x), float(y));
    } else {
        v.oldMolXtrans = float(x) / kMouseDivisor;
        v.oldMolYtrans = float(y) / kMouseDivisor;
    }
}

template <class V>
void updateMoleculeTranslation(V& v, DeviceLink d, Vector3d& translationVector, int x, int y)
{
    if (d.inUse()) {
        d.hooks->updateMoleculeTranslation(float(x), float(y));
        return;
    }
    const float nx = float(x) / kMouseDivisor, ny = float(y) / kMouseDivisor;
    translationVector.x -= v.oldMolXtrans - nx;
    translationVector.y += v.oldMolYtrans - ny;
    v.oldMolXtrans = nx;
    v.oldMolYtrans = ny;
}

template <class V>
void setHapticsTranslate(V& v, DeviceLink d, bool newState)
{
    if (!d.inUse())
        return;
    v.hapticsTransformations = newState;
    d.hooks->setTranslates(newState);
}

inline void setHapticTranslateAmount(DeviceLink d, float newAmount)
{
    if (d.inUse())
        d.hooks->setTransformAmount(newAmount);
}

inline bool checkToggle(DeviceLink d) { return d.inUse() && d.hooks->checkToggle(); }
inline bool getTranslates(DeviceLink d) { return d.inUse() && d.hooks->getTranslates(); }

// The camera (0, 0, currentCamZ) in molecule coordinates, for the depth sort of the labels.
inline std::array<float, 3> cameraPointForLabels(float currentCamZ, DeviceLink d)
{
    std::array<float, 3> camera{0.0f, 0.0f, currentCamZ};
    if (!d.exists())
        return camera;
    const std::array<float, 16> t = d.hooks->getTransform();
    std::array<float, 3> local{};
    MatrixRoutines<float>::ToLocal(camera.data(), t.data(), local.data());
    return local;
}

} // namespace camera
} // namespace view
