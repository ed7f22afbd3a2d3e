// The main window's view: the 3D view itself, behind the operations the window calls.
#include "view/COpenGL.h"

#include <QWidget>

#include "app/FrameView.h"
#include "app/dialogs/ViewDialogs.h"
#include "platform/ui/FrameTimer.h"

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

    bool getFirstLoad() override { return v.getFirstLoad(); }
    void setFirstLoad(bool firstLoad) override { v.setFirstLoad(firstLoad); }
    bool hasProteinLoaded() override { return v.hasProteinLoaded(); }
    bool proteinStatus() override { return v.proteinStatus(); }
    bool pollHapticFirstEntry() override { return v.pollHapticFirstEntry(); }
    double getHapticRate() override { return double(v.getHapticRate()); }
    void getContactAtoms(std::string& first, std::string& second, std::string& third) override
    {
        v.getContactAtoms(first, second, third);
    }
    void setLastFrameTime(int framesPerSecond) override { v.setLastFrameTime(framesPerSecond); }
    void restartHaptics() override { v.restartHaptics(); }
    void setGraphicsQuality(int level) override { v.setGraphicsQuality(level); }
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

    // The view's orderly way out, and its GL objects released now: closing the window takes the child
    // window's native surface with it, after which the context can no longer be made current.
    void shutdown() override { v.Dispose(); }

private:
    OpenGLForm::COpenGL v;
};

}  // namespace

std::unique_ptr<FrameView> makeRealView(QWidget* parent, int width, int height, float probeRadius)
{
    // The view's dialogs and start-up services, installed once for the process before the first view exists.
    static WarningDialogs warnings;
    static StartupDialogs startup(
        // Only a second device kind that starts would need a choice, and that kind never finds a device.
        [] { return std::string("sensable"); },
        [] {
            if (ui::FrameTimer* timer = ui::FrameTimer::current())
                timer->stop();
        });
    static const bool installed =
        OpenGLForm::installDeviceWarningDialogs(warnings) && OpenGLForm::installStartupServices(startup);
    (void)installed;
    return std::make_unique<ViewAdapter>(parent, width, height, probeRadius);
}

}  // namespace Qen
