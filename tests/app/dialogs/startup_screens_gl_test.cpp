// The start-up dialogs on the real display over a real view: the progress window as the load pass repaints it,
// and a device warning opened from the idle step while the view goes on drawing. The screen is saved as PNG.
#include "support/ViewTestSupport.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "GlHarness.h"
#include "app/WindowDriving.h"
#include "app/dialogs/InitialProcessingView.h"
#include "app/dialogs/MoveMessageBoxWithReset.h"
#include "app/dialogs/ViewDialogs.h"
#include "haptics/Haptics.h"
#include "support/WaitForFrames.h"

#include "ScreenshotPath.h"

using namespace OpenGLForm;

namespace {

QImage screenShot() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

// The Qt window, with a look at the screen half-way through the pass (which never returns to the event loop).
class WatchedProgress final : public Qen::InitialProcessingView {
public:
    int steps = 0, maximum = 0;
    QImage midway;
    void setPBarMax(int max) override
    {
        maximum = max;
        InitialProcessingView::setPBarMax(max);
    }
    void performPBarStep() override
    {
        InitialProcessingView::performPBarStep();
        if (++steps == maximum / 2)
            midway = screenShot();
    }
};

struct Services final : StartupServices {
    WatchedProgress* window = nullptr;
    std::unique_ptr<InitialProcessingWindow> makeInitialProcessingView() override
    {
        auto w = std::make_unique<WatchedProgress>();
        window = w.get();
        return w;
    }
    std::string chooseDevice() override { return "No Device"; }
    void fatalExit(COpenGL& view, const std::string& text, const std::string&, int) override
    {
        ADD_FAILURE() << text;
        view.shutdown();
    }
};

Services& services()
{
    static Services s;
    static Qen::WarningDialogs dialogs;
    static const bool installed = installStartupServices(s) && installDeviceWarningDialogs(dialogs);
    (void)installed;
    return s;
}

class StartupScreens : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        static std::string (*volatile const harness)() = &glharness::contextDescription;
        (void)harness;
        services();
        hd::sim::Config c;
        c.clock = hd::sim::Clock::RealTime;
        c.pinned = true;
        hd::sim::configure(c);
        viewtest::ViewTest::SetUp();
    }
};

TEST_F(StartupScreens, ProgressWindowDuringTheLoadPassAndAWarningOverTheView)
{
    VIEW_OR_UNAVAILABLE(1000, 600);
    parent->move(0, 0);
    ASSERT_TRUE(view->initializeHaptics(nullptr));
    ASSERT_EQ(view->initializeProtein(18, std::string(TESSOMAR_TEST_DATA) + "/pdb/1ubq.pdb"), 18);
    view->RenderSingleFrameAndComputeHapticStructures();
    view->setReconfigureMolecule(1);
    ASSERT_NE(services().window, nullptr);
    const QImage& midway = services().window->midway;
    ASSERT_FALSE(midway.isNull());
    ASSERT_TRUE(midway.save(screenshotPath("startup_progress_over_view.png")));
    // The window is centred on the screen: its dim grey is there on the screen itself, mid-pass.
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    const QColor seen(midway.pixel(centre.x() - 200, centre.y() - 30));
    EXPECT_NEAR(seen.red(), 105, 4);
    EXPECT_NEAR(seen.green(), 105, 4);
    EXPECT_NEAR(seen.blue(), 105, 4);
    EXPECT_FALSE(services().window->isVisible()); // hidden at the end of the pass

    // The idle step meets a force flag; the frame timer goes on while the box is open.
    int frames = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        view->makeCurrent();
        view->Idle();
        view->Render();
        view->SwapOpenGLBuffers();
        ++frames;
    });
    view->haptics->errors.forceExceeded = true;
    timer.start(10);
    Qen::MoveMessageBoxWithReset* box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (box = apptest::shownWindow<Qen::MoveMessageBoxWithReset>()) != nullptr; },
        testsupport::kWaitBoundMs));
    const int atOpen = frames;
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames >= atOpen + 10; }, testsupport::kWaitBoundMs));
    EXPECT_TRUE(view->waitingForUser);
    // The box painted, and the view drawn behind it since.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box, testsupport::kWaitBoundMs));
    ASSERT_TRUE(testsupport::waitForFrames(*view));
    ASSERT_TRUE(screenShot().save(screenshotPath("startup_warning_over_view.png")));
    QTest::mouseClick(box->okButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->waitingForUser; }, testsupport::kWaitBoundMs));
    EXPECT_FALSE(view->haptics->errors.forceExceeded);
    timer.stop();
}

}  // namespace
