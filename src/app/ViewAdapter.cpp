// The main window's view until the 3D view is in: a plain canvas that draws nothing.
#include <QPalette>
#include <QWidget>

#include "app/FrameView.h"

namespace Qen {
namespace {

class BlankView : public FrameView {
public:
    BlankView(QWidget* parent, int width, int height) : canvas_(new QWidget(parent))
    {
        canvas_->setGeometry(10, 30, std::max(1, width), std::max(1, height));
        canvas_->setAutoFillBackground(true);
        QPalette p = canvas_->palette();
        p.setColor(QPalette::Window, Qt::white);
        canvas_->setPalette(p);
        canvas_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QWidget* canvas() override { return canvas_; }
    void ReSizeGLScene(int, int) override {}
    void SwapOpenGLBuffers() override {}
    bool getStereoSupport() override { return false; }
    void Idle() override {}
    void Render() override {}
    void RenderTraceBackbone() override {}
    bool getFirstLoad() override { return firstLoad_; }
    void setFirstLoad(bool b) override { firstLoad_ = b; }
    bool hasProteinLoaded() override { return false; }
    bool proteinStatus() override { return false; }
    bool pollHapticFirstEntry() override { return false; }
    double getHapticRate() override { return 0.0; }
    void getContactAtoms(std::string& a, std::string& b, std::string& c) override { a = b = c = {}; }
    void setLastFrameTime(int) override {}
    void restartHaptics() override {}
    void setGraphicsQuality(int) override {}
    void toggleWorkspace(bool) override {}
    bool OverDraggableControlNWSE() override { return false; }
    bool OverDraggableControlNESW() override { return false; }
    bool OverMoveableControl() override { return false; }
    bool InCanvas() override { return false; }
    bool motion(int, int, bool) override { return false; }
    void leftMouseDown(int, int) override {}
    void leftMouseUp(int, int) override {}
    void scrollUpView() override {}
    void scrollDownView() override {}
    void updateBasedOnCamera() override {}
    bool checkToggle() override { return false; }
    void setHapticsTranslate(bool) override {}
    void setHapticTranslateAmount(float) override {}
    std::string getSnapShotCounter() override { return "0000"; }
    std::string getImageCaptureCounter() override { return "0000"; }
    std::string getCaptureWidth() override { return "0000"; }
    std::string getCaptureHeight() override { return "0000"; }
    void setSnapShotInterval(float) override {}
    void startTakingSnapShots() override {}
    void stopTakingSnapShots() override {}
    void shutdown() override {}

private:
    QWidget* canvas_;
    bool firstLoad_ = true;
};

}  // namespace

std::unique_ptr<FrameView> makeRealView(QWidget* parent, int width, int height, float)
{
    return std::make_unique<BlankView>(parent, width, height);
}

}  // namespace Qen
