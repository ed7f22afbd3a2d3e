// The mouse-driven stylus end to end on 1ubq: the view opens the structure with the simulated device, the pointer
// (Shift held) puts the probe beside the molecule, moves it in until it touches, and slides it along the side.
// Frames of the way are written as PNG under the build folder for a person to look at.
#include "support/ViewTestSupport.h"

#include <QImage>

#include <cmath>
#include <filesystem>
#include <string>

#include "haptics/Haptics.h"
#include "haptics/ViewMatrices.h"
#include "molecule/Protein.h"
#include "platform/hd/HdApi.h"
#include "platform/hd/Simulator.h"
#include "support/TestPdb.h"

using namespace OpenGLForm;

using testsupport::pdbPath;

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kTicksPerFrame = 10; // the 10 ms frame timer at the servo's 1 kHz

class StylusProbeTest : public viewtest::ViewTest {
protected:
    void TearDown() override
    {
        if (view)
            view->shutdown();
        viewtest::ViewTest::TearDown();
        hd::sim::configure(hd::sim::Config{});
    }

    // One tick of the main window: the servo runs its 10 ms, then the idle step, the frame and the swap.
    void frame(const char* png = nullptr)
    {
        ASSERT_EQ(hd::sim::runTicks(kTicksPerFrame), uint64_t(kTicksPerFrame));
        view->makeCurrent();
        view->Idle();
        view->Render();
        if (png != nullptr)
            save(png);
        view->SwapOpenGLBuffers();
    }

    // n ticks of the main window of which only every fourth draws (the software renderer is slow); the camera
    // matrices the servo reads stay those of the last frame drawn, as between two frames.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            if (i % 4 == 3) {
                frame();
            } else {
                ASSERT_EQ(hd::sim::runTicks(kTicksPerFrame), uint64_t(kTicksPerFrame));
                view->Idle();
            }
        }
        frame();
    }

    void save(const char* name)
    {
        QImage image(ScreenWidth, ScreenHeight, QImage::Format_RGBA8888);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, cpHeight - ScreenHeight, ScreenWidth, ScreenHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        const std::string dir = std::string(TESSOMAR_BINARY_DIR) + "/test-images";
        std::filesystem::create_directories(dir);
        const std::string path = dir + "/" + name + ".png";
        EXPECT_TRUE(image.convertToFormat(QImage::Format_RGB32).mirrored().save(QString::fromStdString(path)))
            << path;
    }

    // Where a device point shows, in the main window's client coordinates.
    void clientOf(const Vector3d& p, double& x, double& y)
    {
        const double d[3] = {p.x, p.y, p.z};
        double w[3];
        ASSERT_TRUE(projectToWindow(d, sharedViewMatrices.copy(), w));
        x = w[0] + 10;
        y = cpHeight - w[1] + 30;
    }

    // Small pointer steps with Shift held, each with a few servo ticks, as mouse events arrive.
    void pointerTo(int x, int y)
    {
        const int steps = 8;
        const int fromX = pointerX, fromY = pointerY;
        for (int i = 1; i <= steps; ++i) {
            pointerX = fromX + (x - fromX) * i / steps;
            pointerY = fromY + (y - fromY) * i / steps;
            ASSERT_TRUE(view->stylusMouseMove(pointerX, pointerY, true));
            view->motion(pointerX, pointerY, false);
            ASSERT_EQ(hd::sim::runTicks(5), 5u);
        }
    }

    Haptics::DrawState state() { return view->haptics->copyDrawState(); }

    int pointerX = 0, pointerY = 0;
};

TEST_F(StylusProbeTest, MouseDrivenProbeApproachesTouchesAndSlidesOver1ubq)
{
    if (view::MouseStylus::handScriptSet())
        GTEST_SKIP() << "a hand script drives the device";
    const std::string path = pdbPath("1ubq.pdb");
    if (!std::filesystem::exists(path))
        TESSOMAR_UNAVAILABLE("1ubq.pdb not found");

    hd::sim::Config config;
    config.model = "PHANTOM Omni";
    config.clock = hd::sim::Clock::Manual;
    hd::sim::configure(config);
    while (hd::hdIsError(hd::hdGetError())) {
    }
    VIEW_OR_UNAVAILABLE(kWidth, kHeight);

    // File > Open, as the command runs it.
    ASSERT_TRUE(view->initializeHaptics(nullptr)) << "the simulated device did not start";
    ASSERT_GT(view->initializeProtein(18, path), 0);
    view->RenderSingleFrameAndComputeHapticStructures();
    view->setReconfigureMolecule(1);
    view->handleToFFThread.waitUntilFinished();
    ASSERT_TRUE(view->hasProteinLoaded());
    view->updateBasedOnCamera();
    frame();

    // The view zoom takes the camera back, so that the whole molecule will stay in the picture.
    const int zooms = int(std::lround(-view->haptics->getTransform()[14] / 20.1f));
    for (int i = 0; i < zooms * 3 / 4; ++i)
        view->scrollDownView();
    frames(60);

    // Shift + pointer: the probe goes to the left of where the molecule will be, under the pointer.
    const Vector3d finalCentre(0.0f, 0.0f, 0.0f);
    double sx = 0, sy = 0;
    ASSERT_NO_FATAL_FAILURE(
        clientOf(Vector3d(finalCentre.x + view->protein->getMinCoord().x - 50.0f, finalCentre.y, 0.0f), sx, sy));
    pointerX = int(std::lround(sx));
    pointerY = int(std::lround(sy)) - 40;
    ASSERT_TRUE(view->stylusMouseMove(pointerX, pointerY, true));
    frames(120); // the hand glides there from the origin, the stylus follows on its spring

    // The molecule zoom buttons bring the molecule's centre to the depth of the hand; the easing takes it there.
    for (int i = 0; i < zooms; ++i)
        view->scrollUp();
    view->updateBasedOnCamera();
    frames(100);
    const auto t = view->haptics->getTransform();
    ASSERT_LT(std::fabs(t[14]), 15.0f);
    frame("stylus-1-approach");
    {
        const auto s = state();
        EXPECT_FALSE(s.inContact);
        EXPECT_NEAR(s.SCPWindow[0] + 10, pointerX, 1.0) << "the probe under the pointer";
        EXPECT_NEAR(cpHeight - s.SCPWindow[1] + 30, pointerY, 1.0);
    }

    // The pointer moves right toward the molecule until the probe touches it.
    int steps = 0;
    bool touched = false;
    while (steps < 100 && !touched) {
        pointerTo(pointerX + 3, pointerY);
        ++steps;
        frame();
        frame(steps == 6 ? "stylus-2-closer" : nullptr);
        touched = state().inContact;
    }
    ASSERT_TRUE(touched) << "no contact after " << steps << " steps";
    const Vector3d touchPoint = state().SCP;
    frames(10);
    frame("stylus-3-touch");

    // A little further in: the hand below the surface, the force holds the probe on it.
    pointerTo(pointerX + 6, pointerY);
    frames(30);
    {
        const auto s = state();
        EXPECT_TRUE(s.inContact);
        EXPECT_LT((s.SCP - touchPoint).size(), 10.0f);
    }

    // The pointer moves up and a little inward: the probe slides along the molecule's side.
    const char* names[] = {"stylus-4-slide", "stylus-5-slide", "stylus-6-slide"};
    Vector3d last = state().SCP;
    float travelled = 0;
    int contactFrames = 0;
    for (int step = 0; step < 18; ++step) {
        pointerTo(pointerX + 1, pointerY - 3);
        frame();
        frame(step % 6 == 5 ? names[step / 6] : nullptr);
        const auto s = state();
        contactFrames += s.inContact ? 1 : 0;
        travelled += (s.SCP - last).size();
        last = s.SCP;
    }
    EXPECT_GE(contactFrames, 16) << "the probe stays on the surface while it slides";
    EXPECT_GT(travelled, 25.0f) << "and moves along it";
    const Errors* e = view->haptics->getMyErrors();
    EXPECT_FALSE(e->forceExceeded || e->velocityExceeded || e->surfacePenetrated);
}

} // namespace
