// Ten seconds of a running view recorded end to end: the frame loop with a device moving the probe, the inset
// and the capture area shown, a movie and a trajectory written, a picture of one frame kept. The files stay in
// <build>/test-images for a person to look at.
#include "support/ViewTestSupport.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "GlHarness.h"
#include "export/MovieReader.h"
#include "haptics/SensAbleHaptics.h"

using namespace OpenGLForm;

namespace {

namespace fs = std::filesystem;

class RecordingShowcase : public viewtest::ViewTest {
protected:
    void TearDown() override
    {
        if (view)
            view->resetImageCapture();
        viewtest::releaseDevice(view.get(), device);
        viewtest::ViewTest::TearDown();
    }
    std::unique_ptr<SensAbleHaptics> device;
};

TEST_F(RecordingShowcase, TenSecondsOfTheRunningViewBecomeAMovieAndATrajectory)
{
    VIEW_OR_UNAVAILABLE(960, 540);
    std::string pdb = std::string(TESSOMAR_TEST_DATA) + "/pdb/1ubq.pdb";
    ASSERT_TRUE(fs::exists(pdb));
    ASSERT_TRUE(viewtest::loadIntoView(*view, pdb));
    // As the open does: the centroid taken off at load goes back on in the trajectory file.
    view->midPointWhenLoaded = *view->protein->getMidPoint();
    device = viewtest::attachDevice(*view);
    ASSERT_NE(device, nullptr);

    const fs::path out = fs::path(TESSOMAR_BINARY_DIR) / "test-images" / "recording";
    fs::create_directories(out);
    const std::string movie = (out / "showcase.wmv").string();
    fs::remove(movie);

    view->setShowProbeCamView(true);
    view->camViewWidth = 300;
    view->camViewHeight = 200;
    view->showCaptureArea = true;
    view->videoMinX = 120, view->videoMinY = 40, view->videoMaxX = 820, view->videoMaxY = 440;
    view->setImageCaptureInterval(0.1f);
    ASSERT_TRUE(view->saveMovie(movie));
    view->startCapturingImages();
    view->setSnapShotInterval(0.1f);
    view->startTakingSnapShots();

    auto frame = [&]() {
        view->makeCurrent();
        view->Idle();
        view->Render();
    };
    for (int k = 0; k < 100; ++k) {
        const double a = k * 0.0628;
        viewtest::moveHand(Vector3d(float(40 * std::cos(a)), float(25 * std::sin(a)), float(10 * std::sin(2 * a))));
        viewtest::manualClock().advance(100001);
        frame();
        if (k == 50) {
            glReadBuffer(GL_BACK);
            glharness::Image image = glharness::readPixels(0, cpHeight - ScreenHeight, ScreenWidth, ScreenHeight);
            EXPECT_FALSE(glharness::savePng(image, "recording-showcase").empty());
        }
        view->SwapOpenGLBuffers();
    }
    view->stopCapturingImages();
    view->stopTakingSnapShots();
    EXPECT_EQ(view->getImageCaptureCounterInt(), 100);
    EXPECT_EQ(view->getSnapShotCounterInt(), 100);
    view->resetImageCapture();
    ASSERT_TRUE(view->saveSnapShots(out.string()));
    EXPECT_TRUE(viewtest::messages().texts.empty());

    DecodedMovie decoded = decodeMovie(movie);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.width, 800);
    EXPECT_EQ(decoded.height, 480);
    EXPECT_EQ(decoded.frames.size(), 100u);
    EXPECT_NEAR(decoded.frameRate, 10.0, 0.01);
    std::ifstream trajectory(out / "probeTrajectory_1ubq_1_100.pdb");
    int lines = 0;
    for (std::string line; std::getline(trajectory, line);)
        ++lines;
    EXPECT_EQ(lines, 300);
    EXPECT_TRUE(fs::exists(out / "1ubq.pdb"));
}

}  // namespace
