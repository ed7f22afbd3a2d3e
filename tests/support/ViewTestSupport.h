// The view under test: one application for the process, the message and clock seams installed once, and a
// main-window stand-in that hosts the view's child window on the real display.
#pragma once
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "geometry/Vector3d.h"
#include "haptics/SensAbleHaptics.h"
#include "molecule/Protein.h"
#include "platform/hd/HdApi.h"
#include "platform/hd/Simulator.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Resources.h"
#include "render/overlays/DeviceOverlays.h"
#include "surface/ProgressWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Platform.h"
#include "support/Require.h"
#include "support/WaitFor.h"
#include "view/COpenGL.h"

namespace viewtest {

struct RecordingSink final : ui::MessageSink {
    std::vector<std::string> texts;
    std::vector<std::string> captions;
    // Run once while the next message is "open", as the frames that go on under a real message box.
    std::function<void()> whileOpen;
    void show(const std::string& text, const std::string& caption) override
    {
        texts.push_back(text);
        captions.push_back(caption);
        if (std::function<void()> run = std::exchange(whileOpen, nullptr))
            run();
    }
    void clear()
    {
        texts.clear();
        captions.clear();
        whileOpen = nullptr;
    }
};

inline RecordingSink& messages()
{
    static RecordingSink sink;
    static const bool installed = ui::installMessageSink(sink);
    (void)installed;
    return sink;
}

inline ui::ManualClock& manualClock()
{
    static ui::ManualClock clock;
    static const bool installed = ui::installClock(clock);
    (void)installed;
    return clock;
}

// Null without a display: Qt's xcb platform cannot start then.
inline QApplication* application()
{
    static QApplication* app = [] () -> QApplication* {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            return nullptr;
        ui::forceGlx();
        static int argc = 1;
        static char name[] = "view_test";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        a->setQuitOnLastWindowClosed(false);
        return a;
    }();
    return app;
}

// A main window's client area for a canvas of w x h: the canvas sits at (10, 30).
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        messages().clear();
        manualClock();
        if (application() == nullptr)
            TESSOMAR_UNAVAILABLE("no X display for the view's window");
    }

    void TearDown() override
    {
        view.reset();
        parent.reset();
        ui::simulatePixelFormatFailure(std::nullopt);
    }

    // The view on a shown parent, its window exposed and its context current. Fails the test (or skips by
    // hand) when no context could be made.
    bool makeView(int w, int h, bool requireContext = true)
    {
        parent = std::make_unique<QWidget>();
        parent->setGeometry(0, 0, w + 20, h + 60);
        view = std::make_unique<OpenGLForm::COpenGL>(parent.get(), w, h, 1.52f);
        parent->show();
        if (auto* window = view->m_hDC ? view->m_hDC->window() : nullptr)
            (void)QTest::qWaitForWindowExposed(window, testsupport::kWaitBoundMs);
        if (requireContext && !(view->hasContext() && view->makeCurrent())) {
            lastReason = "no GL context for the view";
            return false;
        }
        return true;
    }

    std::unique_ptr<QWidget> parent;
    std::unique_ptr<OpenGLForm::COpenGL> view;
    std::string lastReason;
};

// What opening a file leaves for the frame, done directly: the molecule read with its chain lists, the load
// pass (trace centred, grid, shading neighbours), vertex buffers at `level`, the camera at its load distance.
// The surface worker is not started. False when the file cannot be read.
inline bool loadIntoView(OpenGLForm::COpenGL& view, const std::string& path, int level = 18)
{
    auto protein = std::make_unique<Protein>();
    protein->init(path);
    if (!protein->isInit())
        return false;
    view.listOfChainIDs.clear();
    view.maxResNumbers.clear();
    protein->constructChainList(&view.listOfChainIDs);
    protein->constructMaxResidueInChains(&view.listOfChainIDs, &view.maxResNumbers);
    NullProgressWindow progress;
    protein->initialLoop(progress);
    if (!protein->isInit())
        return false;
    protein->SetVBO(true);
    protein->CreateVBOStructures();
    protein->ConstructVBO(level);
    protein->CreateVBOStructuresHydrogens();
    protein->ConstructVBOHydrogen(level);
    view.sphereResolution = level;
    const float e = protein->getMaxCoord().size();
    OpenGLForm::translationVector = Vector3d(0, 0, -e - 100);
    OpenGLForm::initialTransform = OpenGLForm::translationVector;
    view.initialZoom = view.newCamZ = view.currentCamZ = e + 100;
    view.protein = std::move(protein);
    view.finishedLoadingProtein = true;
    return true;
}

// A simulated device on the manual servo clock, started in the view's context and holding the view's molecule
// with force feedback off. The caller keeps it until the view is gone, then releases it with releaseDevice.
inline std::unique_ptr<SensAbleHaptics> attachDevice(OpenGLForm::COpenGL& view)
{
    hd::sim::Config c;
    c.model = "PHANTOM Omni";
    c.clock = hd::sim::Clock::Manual;
    c.pinned = true;
    hd::sim::configure(c);
    while (hd::hdIsError(hd::hdGetError())) {
    }
    view.makeCurrent();
    auto device = std::make_unique<SensAbleHaptics>(view.myComponentWidth, view.myComponentHeight, nullptr);
    if (!device->initHD())
        return nullptr;
    view.haptics = device.get();
    view.usingHaptics = device->getUsingDevice();
    OpenGLForm::deviceParams = device->getDeviceParams();
    device->setHapticLightEnabled(false);
    loadTexture(*device, ui::executableFolder());
    if (view.protein)
        device->resetProteinData(view.protein.get(), OpenGLForm::translationVector);
    return device;
}

// Puts the hand at p (device millimetres) and lets the servo loop run n ticks.
inline void moveHand(const Vector3d& p, int ticks = 50)
{
    const double d[3] = {p.x, p.y, p.z};
    hd::sim::setHand(d, 0);
    hd::sim::runTicks(uint64_t(ticks));
}

// Detaches the device from the view, releases its GL objects in the view's context and stops it.
inline void releaseDevice(OpenGLForm::COpenGL* view, std::unique_ptr<SensAbleHaptics>& device)
{
    if (!device)
        return;
    if (view != nullptr) {
        if (view->protein)
            view->closeMolecule();
        view->makeCurrent();
        releaseDeviceOverlays(*device);
        view->haptics = nullptr;
        view->usingHaptics = false;
    }
    device.reset();
    OpenGLForm::deviceParams = DeviceParameters{};
}

#define VIEW_OR_UNAVAILABLE(w, h)                     \
    do {                                              \
        if (!makeView((w), (h)))                      \
            TESSOMAR_UNAVAILABLE(lastReason);         \
    } while (false)

}  // namespace viewtest
