// The fatal way outs of a start-up as the program takes them, in a child process: the message, the view's
// shutdown with the servo and worker threads still running until then, and the exit status. Nothing may crash
// while static destructors run afterwards.
#include "support/ViewTestSupport.h"


#include "AtomFiles.h"
#include "GlHarness.h"
#include "support/ScratchDir.h"
#include "surface/CapacityStop.h"
#include "view/StartupTexts.h"

using namespace OpenGLForm;

namespace {

class WayOutTest : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        static std::string (*volatile const harness)() = &glharness::contextDescription;
        (void)harness;
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        hd::sim::Config c;
        c.clock = hd::sim::Clock::RealTime; // a live servo thread, as in the program
        hd::sim::configure(c);
        viewtest::ViewTest::SetUp();
    }

    // File > Open up to the surface build, with the program's own way out (no shell installed here).
    void openAndBuild(const std::string& path)
    {
        if (!view->initializeHaptics(nullptr) || view->initializeProtein(18, path) == 0)
            std::_Exit(100);
        view->RenderSingleFrameAndComputeHapticStructures();
    }
};

TEST_F(WayOutTest, RefusedGridShowsTheLoadFailureAndExitsMinusOne)
{
    VIEW_OR_UNAVAILABLE(320, 240);
    testsupport::ScratchDir dir("wayout");
    const std::string path = startuptest::writeAtoms(dir, "atoms.pdb", {{0, 0, 0}, {1.5, 0, 0}, {9000, 9000, 9000}});
    EXPECT_EXIT(
        {
            openAndBuild(path);
            std::_Exit(101); // not reached: the way out does not come back
        },
        testing::ExitedWithCode(255), "");
}

TEST_F(WayOutTest, WorkerCapacityStopEndsTheProgramWithItsCode)
{
    VIEW_OR_UNAVAILABLE(320, 240);
    testsupport::ScratchDir dir("wayout");
    // A crowd inside a lattice: the worker meets the full list while the servo thread ticks.
    const std::string path = startuptest::writeAtoms(dir, "atoms.pdb", startuptest::crowdedCoreAtoms());
    EXPECT_EXIT(
        {
            openAndBuild(path);
            view->handleToFFThread.waitUntilFinished();
            for (int tick = 0; tick < 3; ++tick)
                view->Idle(); // the first idle step shows the stop and leaves
            std::_Exit(101);
        },
        testing::ExitedWithCode(kCapacityExitCode), "");
}

}  // namespace
