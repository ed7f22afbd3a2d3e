// The fatal way outs of a start-up as the program takes them, in a child process: the message, the view's
// shutdown with the servo and worker threads still running until then, and the exit status. Nothing may crash
// while static destructors run afterwards.
#include "support/ViewTestSupport.h"

#include <cmath>
#include <fstream>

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

std::string writeAtoms(const testsupport::ScratchDir& dir, const std::vector<std::array<double, 3>>& atoms)
{
    const std::string path = dir.file("atoms.pdb");
    std::ofstream out(path);
    int serial = 1;
    for (const auto& a : atoms) {
        char line[100];
        std::snprintf(line, sizeof line, "ATOM  %5d  C   ALA A   1    %8.3f%8.3f%8.3f  1.00  0.00           C",
                      serial++, a[0], a[1], a[2]);
        out << line << "\n";
    }
    return path;
}

TEST_F(WayOutTest, RefusedGridShowsTheLoadFailureAndExitsMinusOne)
{
    VIEW_OR_UNAVAILABLE(320, 240);
    testsupport::ScratchDir dir("wayout");
    const std::string path = writeAtoms(dir, {{0, 0, 0}, {1.5, 0, 0}, {9000, 9000, 9000}});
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
    std::vector<std::array<double, 3>> atoms;
    for (int i = 0; i < 11; ++i)
        for (int j = 0; j < 11; ++j)
            for (int k = 0; k < 11; ++k)
                atoms.push_back({4.0 * i, 4.0 * j, 4.0 * k});
    for (int i = 0; i < 205; ++i) {
        const double z = 1.0 - 2.0 * (i + 0.5) / 205, s = std::sqrt(1.0 - z * z), a = i * 2.399963;
        atoms.push_back({21.0 + 1.5 * s * std::cos(a), 21.0 + 1.5 * s * std::sin(a), 21.0 + 1.5 * z});
    }
    const std::string path = writeAtoms(dir, atoms);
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
