// What the main window asks of the 3D view: the frame tick, the keys, the mouse and the size handlers go
// through this, so that the window can be driven with a recording stand-in of the view.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QWidget;
namespace OpenGLForm {
class COpenGL;
}

namespace Qen {

class FrameView {
public:
    virtual ~FrameView() = default;

    // The canvas widget that the main window places by hand, or null when there is none.
    virtual QWidget* canvas() = 0;
    // The real view behind this, for the commands that use more of it; null for a stand-in.
    virtual OpenGLForm::COpenGL* openGL() { return nullptr; }

    // Window and frame.
    virtual void ReSizeGLScene(int width, int height) = 0;
    virtual void SwapOpenGLBuffers() = 0;
    virtual bool getStereoSupport() = 0;
    virtual void Idle() = 0;
    virtual void Render() = 0;
    virtual void RenderTraceBackbone() = 0;

    // Device and protein state.
    virtual bool getFirstLoad() = 0;
    virtual void setFirstLoad(bool firstLoad) = 0;
    virtual bool hasProteinLoaded() = 0;
    virtual bool proteinStatus() = 0;
    virtual bool pollHapticFirstEntry() = 0;
    virtual double getHapticRate() = 0;
    virtual void getContactAtoms(std::string& first, std::string& second, std::string& third) = 0;
    virtual void setLastFrameTime(int framesPerSecond) = 0;
    virtual void restartHaptics() = 0;
    virtual void setGraphicsQuality(int level) = 0;
    virtual void toggleWorkspace(bool show) = 0;

    // Camera, input and capture area.
    virtual bool OverDraggableControlNWSE() = 0;
    virtual bool OverDraggableControlNESW() = 0;
    virtual bool OverMoveableControl() = 0;
    virtual bool InCanvas() = 0;
    virtual bool motion(int x, int y, bool leftButton) = 0;
    virtual void leftMouseDown(int x, int y) = 0;
    virtual void leftMouseUp(int x, int y) = 0;
    virtual void scrollUpView() = 0;
    virtual void scrollDownView() = 0;
    virtual void updateBasedOnCamera() = 0;
    virtual bool checkToggle() = 0;
    virtual void setHapticsTranslate(bool on) = 0;
    virtual void setHapticTranslateAmount(float amount) = 0;
    // The simulated stylus on the mouse while Shift is held; true when the event was the stylus's.
    virtual bool stylusMouseMove(int x, int y, bool shift) = 0;
    virtual bool stylusMouseDown(int x, int y, bool leftButton, bool shift) = 0;
    virtual bool stylusMouseUp(int x, int y, bool leftButton) = 0;
    virtual bool stylusMouseWheel(int delta, bool shift) = 0;

    // Recording.
    virtual std::string getSnapShotCounter() = 0;
    virtual std::string getImageCaptureCounter() = 0;
    virtual std::string getCaptureWidth() = 0;
    virtual std::string getCaptureHeight() = 0;
    virtual void setSnapShotInterval(float seconds) = 0;
    virtual void startTakingSnapShots() = 0;
    virtual void stopTakingSnapShots() = 0;

    // The orderly end of the program: recordings finished, molecule closed, device stopped.
    virtual void shutdown() = 0;
};

// Makes the view as a child of the main window with the canvas size and probe radius (Å).
using ViewFactory = std::function<std::unique_ptr<FrameView>(QWidget* parent, int width, int height, float probeRadius)>;

}  // namespace Qen
