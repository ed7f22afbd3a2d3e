// The main window's view: the 3D view itself, behind the operations the window calls.
#include "view/COpenGL.h"

#include <QWidget>

#include "app/FrameView.h"
#include "haptics/Haptics.h"
#include "molecule/Protein.h"

namespace Qen {
namespace {

class ViewAdapter final : public FrameView {
public:
    ViewAdapter(QWidget* parent, int width, int height, float probeRadius) : v(parent, width, height, probeRadius) {}

    OpenGLForm::COpenGL* openGL() override { return &v; }
    QWidget* canvas() override { return v.canvasWidget(); }

    // Other code may have made another context current since the last tick: the view's again before GL work.
    void ReSizeGLScene(int width, int height) override
    {
        // The main window sizes the child window with the canvas, so its creation size follows: the picture
        // then fills the window from its top-left corner, and read-back stays inside it.
        if (const QWidget* c = v.canvasWidget()) {
            v.cp.Width = c->width();
            v.cp.Height = c->height();
        }
        v.makeCurrent();
        v.ReSizeGLScene(width, height);
    }
    void SwapOpenGLBuffers() override { v.SwapOpenGLBuffers(); }
    bool getStereoSupport() override { return v.getStereoSupport(); }
    void Idle() override
    {
        v.makeCurrent();
        v.Idle();
    }
    void Render() override { v.Render(); }
    void RenderTraceBackbone() override { v.RenderTraceBackbone(); }

    bool getFirstLoad() override { return v.firstLoad; }
    void setFirstLoad(bool firstLoad) override { v.firstLoad = firstLoad; }
    bool hasProteinLoaded() override { return v.finishedLoadingProtein; }
    bool proteinStatus() override { return v.protein && v.protein->isInit(); }
    bool pollHapticFirstEntry() override { return v.activeDevice() && v.haptics->getFirstEntry(); }
    double getHapticRate() override { return v.activeDevice() ? double(v.haptics->lastFrameTime.load()) : 0.0; }
    void getContactAtoms(std::string& first, std::string& second, std::string& third) override
    {
        first.clear();
        second.clear();
        third.clear();
        if (v.haptics)
            v.haptics->getContactAtoms(first, second, third);
    }
    void setLastFrameTime(int framesPerSecond) override { v.setLastFrameTime(framesPerSecond); }
    void restartHaptics() override
    {
        if (v.haptics)
            v.haptics->restartHaptics();
    }
    void setGraphicsQuality(int) override {}
    void toggleWorkspace(bool show) override { v.toggleWorkspace(show); }

    bool OverDraggableControlNWSE() override { return v.OverDraggableControlNWSE(); }
    bool OverDraggableControlNESW() override { return v.OverDraggableControlNESW(); }
    bool OverMoveableControl() override { return v.OverMoveableControl(); }
    bool InCanvas() override { return v.InCanvas(); }
    bool motion(int x, int y, bool leftButton) override { return v.motion(x, y, leftButton); }
    void leftMouseDown(int x, int y) override { v.leftMouseDown(x, y); }
    void leftMouseUp(int x, int y) override { v.leftMouseUp(x, y); }
    void scrollUpView() override { v.scrollUpView(); }
    void scrollDownView() override { v.scrollDownView(); }
    void updateBasedOnCamera() override { v.updateBasedOnCamera(); }
    bool checkToggle() override { return v.checkToggle(); }
    void setHapticsTranslate(bool on) override { v.setHapticsTranslate(on); }
    void setHapticTranslateAmount(float amount) override { v.setHapticTranslateAmount(amount); }
    bool stylusMouseMove(int x, int y, bool shift) override { return v.stylusMouseMove(x, y, shift); }
    bool stylusMouseDown(int x, int y, bool left, bool shift) override { return v.stylusMouseDown(x, y, left, shift); }
    bool stylusMouseUp(int x, int y, bool left) override { return v.stylusMouseUp(x, y, left); }
    bool stylusMouseWheel(int delta, bool shift) override { return v.stylusMouseWheel(delta, shift); }

    std::string getSnapShotCounter() override { return v.getSnapShotCounter(); }
    std::string getImageCaptureCounter() override { return v.getImageCaptureCounter(); }
    std::string getCaptureWidth() override { return v.getCaptureWidth(); }
    std::string getCaptureHeight() override { return v.getCaptureHeight(); }
    void setSnapShotInterval(float seconds) override { v.setSnapShotInterval(seconds); }
    void startTakingSnapShots() override { v.startTakingSnapShots(); }
    void stopTakingSnapShots() override { v.stopTakingSnapShots(); }

    void shutdown() override { v.Dispose(); }

private:
    OpenGLForm::COpenGL v;
};

}  // namespace

std::unique_ptr<FrameView> makeRealView(QWidget* parent, int width, int height, float probeRadius)
{
    return std::make_unique<ViewAdapter>(parent, width, height, probeRadius);
}

}  // namespace Qen
