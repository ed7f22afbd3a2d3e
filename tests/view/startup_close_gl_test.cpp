// Opening and closing structures through the view: the device objects, the load, the progress window, the
// refused grid, the capacity stop, the device warnings, the quality change and the way out.
#include "StartupFixture.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "molecule/Atom.h"
#include "molecule/Protein.h"
#include "surface/CapacityStop.h"

using namespace OpenGLForm;
using startuptest::dialogs;
using startuptest::services;

namespace {

class StartupCloseTest : public startuptest::StartupTest {};

TEST_F(StartupCloseTest, OpenAttachesTheMoleculeAndCloseTakesItDown)
{
    VIEW_OR_UNAVAILABLE(640, 480);
    ASSERT_TRUE(view->initializeHaptics(nullptr));
    ASSERT_NE(view->haptics, nullptr);
    EXPECT_TRUE(view->usingHaptics);
    EXPECT_EQ(view->haptics->getDeviceType(), 0);
    EXPECT_FLOAT_EQ(deviceParams.maxForce, 4.0f); // the Omni's constants
    EXPECT_FALSE(view->haptics->isHapticLightEnabled());
    EXPECT_NE(view->haptics->unitCylinderList, 0u); // display lists made in the view's context
    EXPECT_NE(view->haptics->crosshairTexture, 0u);

    EXPECT_EQ(view->initializeProtein(18, startuptest::testPdb("1ubq.pdb")), 18);
    EXPECT_TRUE(view->hasProteinLoaded());
    EXPECT_TRUE(view->proteinStatus());
    EXPECT_EQ(view->listOfChainIDs, std::vector<char>{'A'});
    ASSERT_EQ(view->maxResNumbers.size(), 1u);
    EXPECT_EQ(view->maxResNumber, view->maxResNumbers[0]);
    const float e = view->protein->getMaxCoord().size();
    EXPECT_FLOAT_EQ(view->initialZoom, e + 100.0f);
    EXPECT_FLOAT_EQ(translationVector.z, -e - 100.0f);
    EXPECT_TRUE(view->protein->GetVBO());
    {
        std::lock_guard lock(view->haptics->stateLock);
        EXPECT_EQ(view->haptics->protein, view->protein.get());
        EXPECT_EQ(view->haptics->status.load(), 0); // no feedback before the grid exists
        EXPECT_FLOAT_EQ(view->haptics->targetTranslation.z, -e - 100.0f);
    }

    view->RenderSingleFrameAndComputeHapticStructures();
    EXPECT_EQ(services().shows, 1);
    EXPECT_EQ(services().hides, 1);
    EXPECT_GT(services().steps, 0);
    EXPECT_TRUE(view->handleToFFThread.running());
    EXPECT_GT(view->protein->meshLevelHydrogen + view->protein->meshLevel, 0);
    view->setReconfigureMolecule(1);
    EXPECT_EQ(view->haptics->getStatus(), 1);
    view->handleToFFThread.waitUntilFinished();
    EXPECT_TRUE(view->handleToFFThread.finished());

    Haptics* device = view->haptics;
    view->closeMolecule();
    EXPECT_EQ(view->protein, nullptr);
    EXPECT_FALSE(view->hasProteinLoaded());
    EXPECT_FALSE(view->usingHaptics);
    EXPECT_EQ(view->haptics, device); // the device object stays, its servo callback keeps running
    EXPECT_EQ(device->getStatus(), 0);
    EXPECT_EQ(hd::sim::runTicks(5), 5u);
    EXPECT_TRUE(services().fatals.empty());
}

TEST_F(StartupCloseTest, SecondOpenDescribesTheSecondMoleculeWithOneWindowAndOneCallback)
{
    VIEW_OR_UNAVAILABLE(640, 480);
    testsupport::ScratchDir dir("startup");
    const std::string twoChains = dir.file("two.pdb");
    {
        std::ofstream out(twoChains);
        out << "ATOM      1  CA  ALA B   7       0.000   0.000   0.000  1.00  0.00           C\n"
               "ATOM      2  CA  ALA B   9       3.800   0.000   0.000  1.00  0.00           C\n"
               "ATOM      3  CA  GLY C   4       0.000   3.800   0.000  1.00  0.00           C\n";
    }
    ASSERT_EQ(open(startuptest::testPdb("1ubq.pdb")), 18);
    Haptics* first = view->haptics;
    ASSERT_EQ(open(twoChains), 18);
    EXPECT_EQ(view->listOfChainIDs, (std::vector<char>{'B', 'C'}));
    EXPECT_EQ(view->maxResNumbers, (std::vector<int>{9, 4}));
    EXPECT_EQ(view->maxResNumber, 9);
    EXPECT_EQ(view->protein->GetMyListSize(), 3);
    EXPECT_NE(view->haptics, nullptr);
    EXPECT_TRUE(view->usingHaptics);
    (void)first; // deleted: the device layer would not have opened the device again while it lived

    EXPECT_EQ(services().windowsMade, 1);
    EXPECT_EQ(services().shows, 2);
    EXPECT_EQ(services().hides, 2);

    hd::sim::setCallLogging(true);
    EXPECT_EQ(hd::sim::runTicks(20), 20u);
    int frames = 0;
    for (const std::string& call : hd::sim::takeCallLog())
        frames += call.rfind("hdBeginFrame", 0) == 0;
    hd::sim::setCallLogging(false);
    EXPECT_EQ(frames, 20);
    EXPECT_TRUE(services().fatals.empty());
}

TEST_F(StartupCloseTest, NoDeviceAndUnreadableFiles)
{
    VIEW_OR_UNAVAILABLE(320, 240);
    hd::sim::configure(startuptest::deviceConfig(false));
    EXPECT_FALSE(view->initializeHaptics(nullptr));
    EXPECT_EQ(view->haptics, nullptr);

    hd::sim::configure(startuptest::deviceConfig(true));
    ASSERT_TRUE(view->initializeHaptics(nullptr));
    EXPECT_EQ(view->initializeProtein(18, "/nonexistent/none.pdb"), 0);
    EXPECT_FALSE(view->hasProteinLoaded());
    // A failed second file after a good first one is a failure too.
    ASSERT_EQ(open(startuptest::testPdb("1ubq.pdb")), 18);
    EXPECT_EQ(open("/nonexistent/none.pdb"), 0);
    EXPECT_FALSE(view->hasProteinLoaded());

    // After a device was found, an open that finds none has none: the earlier objects were let go.
    hd::sim::configure(startuptest::deviceConfig(false));
    EXPECT_FALSE(view->initializeHaptics(nullptr));
    EXPECT_EQ(view->haptics, nullptr);
}

TEST_F(StartupCloseTest, RefusedGridIsALoadFailure)
{
    VIEW_OR_UNAVAILABLE(320, 240);
    testsupport::ScratchDir dir("startup");
    // A stray atom far away: the grid would need far too many cells.
    const std::string path = startuptest::writeAtoms(dir, "stray.pdb", {{0, 0, 0}, {1.5, 0, 0}, {9000, 9000, 9000}});
    open(path);
    ASSERT_EQ(services().fatals.size(), 1u);
    EXPECT_EQ(services().fatals[0].text, kLoadFailureText);
    EXPECT_EQ(services().fatals[0].caption, kLoadFailureCaption);
    EXPECT_EQ(services().fatals[0].exitCode, -1);
    EXPECT_FALSE(view->hasProteinLoaded());
    EXPECT_FALSE(view->handleToFFThread.running());
    EXPECT_EQ(view->haptics, nullptr); // the way out took the device down
    EXPECT_EQ(hd::sim::runTicks(3), 0u);
}

TEST_F(StartupCloseTest, CapacityStopInTheLoadPassEndsTheProgramNonZero)
{
    VIEW_OR_UNAVAILABLE(320, 240);
    testsupport::ScratchDir dir("startup");
    // 205 atoms within 2 Å of one point: the first atom processed meets a 200th intersecting atom.
    std::vector<std::array<double, 3>> atoms;
    for (int i = 0; i < 205; ++i) {
        const double z = 1.0 - 2.0 * (i + 0.5) / 205, s = std::sqrt(1.0 - z * z), a = i * 2.399963;
        atoms.push_back({2.0 * s * std::cos(a), 2.0 * s * std::sin(a), 2.0 * z});
    }
    testing::internal::CaptureStdout();
    open(startuptest::writeAtoms(dir, "crowded.pdb", atoms));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(services().fatals.size(), 1u);
    EXPECT_EQ(services().fatals[0].text.rfind("Problem with loading file: Error 3.", 0), 0u)
        << services().fatals[0].text;
    EXPECT_EQ(services().fatals[0].exitCode, kCapacityExitCode);
    EXPECT_NE(services().fatals[0].exitCode, 0);
    EXPECT_FALSE(view->handleToFFThread.running());
    EXPECT_EQ(view->protein, nullptr);
}

TEST_F(StartupCloseTest, CapacityStopOfTheWorkerIsShownByTheUiThread)
{
    VIEW_OR_UNAVAILABLE(320, 240);
    ASSERT_EQ(open(startuptest::testPdb("1ubq.pdb")), 18);
    // A stop met on another thread, as the worker meets one: it only records, and returns at once.
    std::thread worker([] { capacityStop().stop(CapacityError::ExtraPoints); });
    worker.join();
    EXPECT_TRUE(services().fatals.empty());
    view->checkErrorsinHaptics(); // the next idle step
    ASSERT_EQ(services().fatals.size(), 1u);
    EXPECT_NE(services().fatals[0].text.find("Error 3.2"), std::string::npos);
    EXPECT_EQ(services().fatals[0].exitCode, kCapacityExitCode);
    EXPECT_EQ(view->protein, nullptr);
    EXPECT_EQ(view->haptics, nullptr);
    view->checkErrorsinHaptics();
    EXPECT_EQ(services().fatals.size(), 1u); // shown once
}

TEST_F(StartupCloseTest, WorkerThatRanOutOfMemoryIsALoadFailureShownOnceItHasReturned)
{
    VIEW_OR_UNAVAILABLE(320, 240);
    ASSERT_EQ(open(startuptest::testPdb("1ubq.pdb")), 18);
    view->checkErrorsinHaptics();
    EXPECT_TRUE(services().fatals.empty()); // a sweep still running, or ended well, is no failure
    view->handleToFFThread.waitUntilFinished();
    ASSERT_TRUE(view->handleToFFThread.exited());
    // What a worker that met a failed allocation leaves behind: an unfinished sweep and its reason.
    view->protein->loadFailure = Protein::kOutOfMemoryBuilding;
    view->checkErrorsinHaptics(); // the next idle step
    ASSERT_EQ(services().fatals.size(), 1u);
    EXPECT_EQ(services().fatals[0].text, kLoadFailureText);
    EXPECT_EQ(services().fatals[0].exitCode, kLoadFailureExitCode);
    EXPECT_EQ(view->protein, nullptr);
}

TEST_F(StartupCloseTest, QualityChangeStopsAtTheMeshCapAndRebuildsTheBuffers)
{
    VIEW_OR_UNAVAILABLE(320, 240);
    ASSERT_EQ(open(startuptest::testPdb("1ubq.pdb"), 21), 21);
    view->setGraphicsQuality(21 + 2);
    EXPECT_EQ(view->sphereResolution, 22);
    EXPECT_EQ(view->protein->meshLevel, 22);
    view->setGraphicsQuality(22 - 2);
    EXPECT_EQ(view->protein->meshLevel, 20);
    int level = 30;
    view->setSphereResolution(&level);
    EXPECT_EQ(level, 22);

    // At level 4 the ARB name no longer counts: buffers only with one of the other two names, else atom by atom.
    ASSERT_EQ(open(startuptest::testPdb("1ubq.pdb"), 4), 4);
    EXPECT_EQ(view->protein->GetVBO(), bool(glewGetExtension("GL_EXT_vertex_buffer_object")));
    ASSERT_EQ(open(startuptest::testPdb("1ubq.pdb"), 3), 3);
    EXPECT_EQ(view->sphereResolution, 3);
}

TEST_F(StartupCloseTest, ResetAnswerRestartsTheDeviceAndTurnsFeedbackOn)
{
    VIEW_OR_UNAVAILABLE(320, 240);
    ASSERT_EQ(open(startuptest::testPdb("1ubq.pdb")), 18);
    view->setReconfigureMolecule(0);
    translationVector = Vector3d(5, 6, 7);
    view->newCamZ = 1.0f;
    Haptics& device = *view->haptics;
    device.errors.forceExceeded = true;
    device.errors.velocityExceeded = true;

    view->checkErrorsinHaptics();
    ASSERT_EQ(dialogs().open.size(), 1u);
    EXPECT_EQ(dialogs().open[0].kind, "reset");
    EXPECT_EQ(dialogs().open[0].title, "Haptic Feedback Error");
    EXPECT_EQ(dialogs().open[0].text,
              "You have exceeded the maximum force for the device. Please do not press too hard.");
    EXPECT_EQ(dialogs().open[0].x, 100);
    EXPECT_EQ(dialogs().open[0].y, 100);
    EXPECT_TRUE(view->waitingForUser);
    for (int tick = 0; tick < 50; ++tick) { // the frame timer keeps ticking
        view->checkErrorsinHaptics();
        hd::sim::runTicks(1);
    }
    EXPECT_EQ(dialogs().shown, 1);

    hd::sim::setCallLogging(true);
    dialogs().answer(2); // Reset
    const auto log = hd::sim::takeCallLog();
    hd::sim::setCallLogging(false);
    EXPECT_NE(std::find(log.begin(), log.end(), "hdStopScheduler"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "hdStartScheduler"), log.end());
    EXPECT_FALSE(device.errors.forceExceeded);
    EXPECT_EQ(device.getStatus(), 1);
    EXPECT_FLOAT_EQ(view->newCamZ, view->initialZoom);
    EXPECT_FLOAT_EQ(translationVector.z, initialTransform.z);
    // The velocity warning follows in the same sequence.
    ASSERT_EQ(dialogs().open.size(), 1u);
    EXPECT_EQ(dialogs().open[0].text,
              "You have exceeded the maximum velocity for the device. Please move the device more slowly.");
    dialogs().answer(1);
    EXPECT_FALSE(device.errors.velocityExceeded);
    EXPECT_FALSE(view->waitingForUser);
    EXPECT_EQ(hd::sim::runTicks(3), 3u); // the servo thread runs again

    device.errors.rateTooSlow = true;
    dialogs().toggled = true;
    view->checkErrorsinHaptics();
    EXPECT_TRUE(dialogs().open.empty());
    EXPECT_TRUE(device.errors.rateTooSlow);
}

TEST_F(StartupCloseTest, WayOutWithAWarningOpenForgetsItsAnswer)
{
    VIEW_OR_UNAVAILABLE(320, 240);
    ASSERT_EQ(open(startuptest::testPdb("1ubq.pdb")), 18);
    view->haptics->errors.surfacePenetrated = true;
    view->checkErrorsinHaptics();
    ASSERT_EQ(dialogs().open.size(), 1u);
    view->shutdown();
    EXPECT_FALSE(view->waitingForUser);
    EXPECT_EQ(view->haptics, nullptr);
    dialogs().answer(2); // the device object it was about is gone: nothing happens
    EXPECT_EQ(hd::sim::runTicks(2), 0u);
    view->shutdown();
}

}  // namespace
