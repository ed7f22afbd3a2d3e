// A stand-in for the 3D view that records every call the main window makes, with answers a test sets.
#pragma once

#include <QWidget>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CallLog.h"
#include "app/FrameView.h"
#include "app/MainWindow.h"

class RecordingView : public Qen::FrameView, public CallLog {
public:
    // Keeps the arguments the window's factory passed, so tests can check the size and probe
    // radius asked for. The canvas is a child of `parent`, and Qt's parent-child ownership deletes
    // it with that parent.
    RecordingView(QWidget* parent, int width, int height, float probeRadius)
        : canvasWidget(new QWidget(parent)), madeWidth(width), madeHeight(height), madeRadius(probeRadius)
    {
        // Each side is at least 1 pixel, so a zero or negative size from the window still gives a
        // usable widget.
        canvasWidget->resize(std::max(1, width), std::max(1, height));
    }

    // Answers.
    bool firstLoad = true, proteinLoaded = false, status = false, firstEntryLatch = false, toggled = false;
    bool stylus = false;  // the simulated stylus claims mouse events
    bool nwse = false, nesw = false, moveable = false, inCanvas = false, motionResult = false, stereo = false;
    double hapticRate = 0.0;
    std::string contacts[3];
    // Counters and capture sizes are returned as these strings, exactly as written.
    std::string snapShots = "0007", images = "0009", width = "1280", height = "0360";
    std::function<void()> onIdle;  // runs inside Idle, for tests that act in the middle of a tick

    QWidget* canvasWidget;
    int madeWidth, madeHeight;
    float madeRadius;

    QWidget* canvas() override { return canvasWidget; }
    void ReSizeGLScene(int w, int h) override { log("ReSizeGLScene", w, h); }
    void SwapOpenGLBuffers() override { log("SwapOpenGLBuffers"); }
    bool getStereoSupport() override { return stereo; }
    // The call is logged before onIdle runs, so any calls that onIdle causes appear after "Idle"
    // in the log.
    void Idle() override
    {
        log("Idle");
        if (onIdle)
            onIdle();
    }
    void Render() override { log("Render"); }
    void RenderTraceBackbone() override { log("RenderTraceBackbone"); }
    // The comma operator logs first and then yields the field, so each query is recorded even when
    // only its answer matters.
    bool getFirstLoad() override { return log("getFirstLoad"), firstLoad; }
    // Stores the flag, so a later getFirstLoad returns what the window set.
    void setFirstLoad(bool b) override
    {
        log("setFirstLoad", b);
        firstLoad = b;
    }
    bool hasProteinLoaded() override { return log("hasProteinLoaded"), proteinLoaded; }
    bool proteinStatus() override { return log("proteinStatus"), status; }
    bool pollHapticFirstEntry() override { return log("pollHapticFirstEntry"), firstEntryLatch; }
    double getHapticRate() override { return log("getHapticRate"), hapticRate; }
    // Copies the three contact strings into the caller's out-parameters in order.
    void getContactAtoms(std::string& a, std::string& b, std::string& c) override
    {
        log("getContactAtoms");
        a = contacts[0];
        b = contacts[1];
        c = contacts[2];
    }
    void setLastFrameTime(int fps) override { log("setLastFrameTime", fps); }
    void restartHaptics() override { log("restartHaptics"); }
    void setGraphicsQuality(int level) override { log("setGraphicsQuality", level); }
    void toggleWorkspace(bool show) override { log("toggleWorkspace", show); }
    bool OverDraggableControlNWSE() override { return log("OverDraggableControlNWSE"), nwse; }
    bool OverDraggableControlNESW() override { return log("OverDraggableControlNESW"), nesw; }
    bool OverMoveableControl() override { return log("OverMoveableControl"), moveable; }
    bool InCanvas() override { return log("InCanvas"), inCanvas; }
    // Logs the position and button; the answer is motionResult, whatever the arguments are.
    bool motion(int x, int y, bool left) override { return log("motion", x, y, left), motionResult; }
    void leftMouseDown(int x, int y) override { log("leftMouseDown", x, y); }
    void leftMouseUp(int x, int y) override { log("leftMouseUp", x, y); }
    void scrollUpView() override { log("scrollUpView"); }
    void scrollDownView() override { log("scrollDownView"); }
    void updateBasedOnCamera() override { log("updateBasedOnCamera"); }
    bool checkToggle() override { return log("checkToggle"), toggled; }
    void setHapticsTranslate(bool on) override { log("setHapticsTranslate", on); }
    void setHapticTranslateAmount(float amount) override { log("setHapticTranslateAmount", amount); }
    // Each of the stylus calls returns `stylus`, so setting it true makes every mouse event count
    // as claimed by the simulated stylus.
    bool stylusMouseMove(int x, int y, bool shift) override { return log("stylusMouseMove", x, y, shift), stylus; }
    bool stylusMouseDown(int x, int y, bool left, bool shift) override
    {
        return log("stylusMouseDown", x, y, left, shift), stylus;
    }
    bool stylusMouseUp(int x, int y, bool left) override { return log("stylusMouseUp", x, y, left), stylus; }
    bool stylusMouseWheel(int delta, bool shift) override { return log("stylusMouseWheel", delta, shift), stylus; }
    std::string getSnapShotCounter() override { return log("getSnapShotCounter"), snapShots; }
    std::string getImageCaptureCounter() override { return log("getImageCaptureCounter"), images; }
    std::string getCaptureWidth() override { return log("getCaptureWidth"), width; }
    std::string getCaptureHeight() override { return log("getCaptureHeight"), height; }
    void setSnapShotInterval(float s) override { log("setSnapShotInterval", s); }
    void startTakingSnapShots() override { log("startTakingSnapShots"); }
    void stopTakingSnapShots() override { log("stopTakingSnapShots"); }
    void shutdown() override { log("shutdown"); }

private:
    // Writes the name, then each argument after a space, using a fold expression. With the classic
    // locale decimals use '.'. Bools print as 1 or 0, so motion(3, 4, true) is logged as "motion 3
    // 4 1".
    template <typename... Args>
    void log(const char* name, Args... args)
    {
        std::ostringstream s;
        s.imbue(std::locale::classic());
        s << name;
        ((s << ' ' << args), ...);
        calls.push_back(s.str());
    }
};

// A main window on a recording view; `view` points at the stand-in the window holds.
struct RecordedWindow {
    // Declared before `window`, so its initialiser runs first. The factory runs inside the
    // window's constructor, and its pointer would be reset to null if this member came later.
    RecordingView* view = nullptr;
    Qen::Form1 window{[this](QWidget* parent, int w, int h, float r) {
        // The window owns the view through the returned unique_ptr. `view` is a non-owning pointer
        // that stays valid as long as `window` exists.
        auto v = std::make_unique<RecordingView>(parent, w, h, r);
        view = v.get();
        return std::unique_ptr<Qen::FrameView>(std::move(v));
    }};
};
