// Camera, mouse and keyboard input of the view: zooms, the inset and capture-area handles, mouse rotation
// and translation forwarded to the device workspace, and the mouse-driven simulated stylus.
#include <GL/glew.h>

#include "view/COpenGL.h"

#include "geometry/MatrixRoutines.h"
#include "haptics/Haptics.h"
#include "molecule/Protein.h"
#include "view/input/CameraInput.h"
#include "view/input/HandleControls.h"

namespace OpenGLForm {

namespace {

// The device's hooks for the length of one call, or none without a device object.
template <class F>
auto withDevice(COpenGL& v, F f)
{
    // The hooks object lives on this stack frame only, so the callback must not keep the
    // DeviceLink's pointer past its return. Both branches return f's result, so every callback
    // must return the same type whether or not a device exists. The second branch passes an empty
    // link.
    if (v.haptics != nullptr) {
        view::HapticsHooks hooks(*v.haptics);
        return f(view::DeviceLink{&hooks, v.usingHaptics});
    }
    return f(view::DeviceLink{});
}

// Read from the globals at each call, so handle tests see a resized window at once.
view::CanvasSize canvas() { return {ScreenWidth, ScreenHeight}; }

// A by-value snapshot of the global model-view and projection (16 values each) and viewport (4
// values), so the stylus works on the matrices as they stand at the call.
ViewMatrices currentMatrices()
{
    ViewMatrices m;
    for (int i = 0; i < 16; ++i) {
        m.modelView[i] = modelView[i];
        m.projection[i] = projection[i];
    }
    for (int i = 0; i < 4; ++i)
        m.viewport[i] = viewport[i];
    return m;
}

// The only key keyboardDown reacts to; every other key code is ignored.
constexpr int kWireframeKey = 167;

} // namespace

void COpenGL::leftMouseDown(int x, int y) { view::handles::grab(*this, x, y, canvas()); }
// The third argument is ignored; the result is whatever the handle drag reports.
bool COpenGL::motion(int x, int y, bool) { return view::handles::drag(*this, x, y, canvas()); }
void COpenGL::leftMouseUp(int x, int y) { view::handles::release(*this, x, y); }

bool COpenGL::OverDraggableControlNWSE() { return view::handles::overNWSE(*this, canvas()); }
bool COpenGL::OverDraggableControlNESW() { return view::handles::overNESW(*this, canvas()); }
bool COpenGL::OverMoveableControl() { return view::handles::overMove(*this, canvas()); }
bool COpenGL::InCanvas() { return view::handles::inCanvas(*this, canvas()); }

void COpenGL::scrollUpView() { view::camera::scrollUpView(*this); }
void COpenGL::scrollDownView() { view::camera::scrollDownView(*this); }
void COpenGL::scrollUpView(float amount) { view::camera::scrollUpView(*this, amount); }
void COpenGL::scrollDownView(float amount) { view::camera::scrollDownView(*this, amount); }

void COpenGL::scrollUp()
{
    // translationVector is used without a capture, so it is not a non-static member. Both scroll
    // directions and the mouse translation share it.
    withDevice(*this, [](view::DeviceLink d) { view::camera::scrollUp(d, translationVector); });
}

void COpenGL::scrollDown()
{
    withDevice(*this, [](view::DeviceLink d) { view::camera::scrollDown(d, translationVector); });
}

void COpenGL::updateBasedOnCamera()
{
    // Sorting needs initialised atoms; before a protein is loaded this does nothing.
    if (protein == nullptr || !protein->isInit())
        return;
    const auto camera =
        withDevice(*this, [this](view::DeviceLink d) { return view::camera::cameraPointForLabels(currentCamZ, d); });
    protein->sortAtomsToCamera(camera.data());
}

void COpenGL::setCaptureAreaToWindow(bool b)
{
    fitToWindow = b;
    // Switching the fit off keeps the current size; only switching it on forces a resize to the
    // window.
    if (b)
        ReSizeGLScene(ScreenWidth, ScreenHeight);
}

void COpenGL::setHapticsTranslate(bool newState)
{
    withDevice(*this, [&](view::DeviceLink d) { view::camera::setHapticsTranslate(*this, d, newState); });
}

void COpenGL::setHapticTranslateAmount(float newAmount)
{
    withDevice(*this, [&](view::DeviceLink d) { view::camera::setHapticTranslateAmount(d, newAmount); });
}

bool COpenGL::checkToggle()
{
    return withDevice(*this, [](view::DeviceLink d) { return view::camera::checkToggle(d); });
}

bool COpenGL::getTranslates()
{
    return withDevice(*this, [](view::DeviceLink d) { return view::camera::getTranslates(d); });
}

void COpenGL::keyboardDown(int key)
{
    // Each press flips the flag, so two presses restore it.
    if (key == kWireframeKey)
        wireframe = !wireframe;
}

void COpenGL::mouseDownRotate(int newX, int newY)
{
    // Without an arcball no rotation state is touched, and the device is not informed either.
    if (ArcBall == nullptr)
        return;
    withDevice(*this, [&](view::DeviceLink d) {
        view::camera::mouseDownRotate(*this, d, {*ArcBall, Transform, LastRot, ThisRot, MousePt}, newX, newY);
    });
}

void COpenGL::updateMoleculePosition(int newX, int newY)
{
    if (ArcBall == nullptr)
        return;
    withDevice(*this, [&](view::DeviceLink d) {
        view::camera::updateMoleculePosition(*this, d, {*ArcBall, Transform, LastRot, ThisRot, MousePt}, newX, newY);
    });
}

void COpenGL::mouseDownTranslate(int newX, int newY)
{
    withDevice(*this, [&](view::DeviceLink d) { view::camera::mouseDownTranslate(*this, d, newX, newY); });
}

void COpenGL::mouseUpTranslate(int newX, int newY)
{
    withDevice(*this, [&](view::DeviceLink d) { view::camera::mouseUpTranslate(*this, d, newX, newY); });
}

void COpenGL::updateMoleculeTranslation(int newX, int newY)
{
    withDevice(*this, [&](view::DeviceLink d) {
        view::camera::updateMoleculeTranslation(*this, d, translationVector, newX, newY);
    });
}

bool COpenGL::stylusMouseMove(int x, int y, bool shift)
{
    // The simulated stylus is handed cpHeight and a fresh matrix snapshot on every move and press;
    // release needs neither.
    return mouseStylus.move(x, y, shift, currentMatrices(), cpHeight);
}

bool COpenGL::stylusMouseDown(int x, int y, bool leftButton, bool shift)
{
    return mouseStylus.press(x, y, leftButton, shift, currentMatrices(), cpHeight);
}

bool COpenGL::stylusMouseUp(int, int, bool leftButton) { return mouseStylus.release(leftButton); }

// The wheel gets the matrices but not cpHeight.
bool COpenGL::stylusMouseWheel(int delta, bool shift) { return mouseStylus.wheel(delta, shift, currentMatrices()); }

} // namespace OpenGLForm
