// Closing and reopening while the other threads work: the surface worker mid-sweep, the servo thread in contact.
#include "StartupFixture.h"

#include <atomic>
#include <cmath>
#include <thread>

#include "molecule/Atom.h"
#include "surface/CapacityStop.h"

using namespace OpenGLForm;
using startuptest::services;

namespace {

class StartupThreadsTest : public startuptest::StartupTest {};

TEST_F(StartupThreadsTest, CloseWhileTheWorkerSweeps)
{
    const auto big = startuptest::sharedPdb("4jsv.pdb");
    if (!big)
        TESSOMAR_UNAVAILABLE("4jsv.pdb is not in the shared PDB folder");
    VIEW_OR_UNAVAILABLE(320, 240);
    ASSERT_GT(open(*big), 0);
    ASSERT_TRUE(view->handleToFFThread.running());
    view->closeMolecule();
    // The sweep of 22,000 atoms was cut short: the worker stopped before its next cell and has been joined.
    EXPECT_FALSE(view->handleToFFThread.running());
    EXPECT_FALSE(view->handleToFFThread.finished());
    EXPECT_EQ(view->handleToFFThread.protein(), nullptr);
    EXPECT_EQ(view->protein, nullptr);
    EXPECT_TRUE(services().fatals.empty());
}

TEST_F(StartupThreadsTest, CloseWhileTheProbeIsInContact)
{
    VIEW_OR_UNAVAILABLE(320, 240);
    ASSERT_EQ(open(startuptest::testPdb("1ubq.pdb")), 18);
    view->handleToFFThread.waitUntilFinished();
    Haptics& device = *view->haptics;
    // The molecule at the device origin; the outermost atom along +x is touched from outside.
    device.setInitPositions(Vector3d(0, 0, 0));
    const Atom* outer = nullptr;
    for (const Atom* a : view->protein->heavyAtomList)
        if (!outer || a->myLocalPosition.x + a->radius > outer->myLocalPosition.x + outer->radius)
            outer = a;
    ASSERT_NE(outer, nullptr);
    const Vector3d c = outer->myLocalPosition;
    viewtest::moveHand(Vector3d(c.x + outer->radius + 30.0f, c.y, c.z), 20);
    for (int i = 1; i <= 40; ++i)
        viewtest::moveHand(Vector3d(c.x + outer->radius + 30.0f - 1.0f * float(i), c.y, c.z), 1);
    {
        std::lock_guard lock(device.stateLock);
        ASSERT_TRUE(device.inContact);
        ASSERT_NE(device.currentAtom, nullptr);
    }
    // The servo thread keeps ticking in contact while the UI thread closes.
    std::atomic<bool> stop{false};
    std::thread ticker([&] {
        while (!stop.load())
            hd::sim::runTicks(1);
    });
    view->closeMolecule();
    {
        std::lock_guard lock(device.stateLock);
        EXPECT_EQ(device.protein, nullptr);
        EXPECT_FALSE(device.inContact);
        EXPECT_EQ(device.proxyFeature, ProxyFeature::NoFeature);
        EXPECT_EQ(device.currentAtom, nullptr);
        EXPECT_EQ(device.currentCone, nullptr);
        EXPECT_EQ(device.currentPoint, nullptr);
        EXPECT_EQ(device.status.load(), 0);
    }
    EXPECT_EQ(view->protein, nullptr);
    stop = true;
    ticker.join();
    EXPECT_EQ(hd::sim::runTicks(10), 10u); // ticks go on without a molecule
}

std::string crowdedCore(const testsupport::ScratchDir& dir)
{
    return startuptest::writeAtoms(dir, "crowded-core.pdb", startuptest::crowdedCoreAtoms());
}

TEST_F(StartupThreadsTest, CapacityStopOnTheWorkerIsShownByTheUiThreadAfterwards)
{
    VIEW_OR_UNAVAILABLE(320, 240);
    testsupport::ScratchDir dir("startup");
    const std::string path = crowdedCore(dir);
    testing::internal::CaptureStdout();
    ASSERT_EQ(open(path), 18);
    EXPECT_TRUE(services().fatals.empty()); // the load pass met no full list
    ASSERT_TRUE(view->handleToFFThread.running());
    view->handleToFFThread.waitUntilFinished(); // the worker recorded the stop and went on to its end
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(services().fatals.empty());
    view->checkErrorsinHaptics(); // the next idle step
    ASSERT_EQ(services().fatals.size(), 1u);
    EXPECT_EQ(services().fatals[0].text.rfind("Problem with loading file: Error 3.", 0), 0u);
    EXPECT_EQ(services().fatals[0].exitCode, kCapacityExitCode);
    EXPECT_EQ(view->protein, nullptr);
}

TEST_F(StartupThreadsTest, CloseWhileTheWorkerMeetsAFullListDoesNotWait)
{
    VIEW_OR_UNAVAILABLE(320, 240);
    testsupport::ScratchDir dir("startup");
    const std::string path = crowdedCore(dir);
    testing::internal::CaptureStdout();
    ASSERT_EQ(open(path), 18);
    // The worker may meet the crowd before the stop or not; either way the join returns.
    view->closeMolecule();
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(view->handleToFFThread.running());
    ASSERT_LE(services().fatals.size(), 1u);
    if (!services().fatals.empty()) {
        EXPECT_EQ(services().fatals[0].exitCode, kCapacityExitCode);
    }
}

TEST_F(StartupThreadsTest, OpenASecondFileWhileTheFirstStillBuilds)
{
    const auto big = startuptest::sharedPdb("4jsv.pdb");
    if (!big)
        TESSOMAR_UNAVAILABLE("4jsv.pdb is not in the shared PDB folder");
    VIEW_OR_UNAVAILABLE(320, 240);
    std::atomic<bool> stop{false};
    std::thread ticker([&] {
        while (!stop.load())
            hd::sim::runTicks(1);
    });
    ASSERT_GT(open(*big), 0);
    ASSERT_TRUE(view->handleToFFThread.running());
    ASSERT_EQ(open(startuptest::testPdb("1ubq.pdb")), 18);
    EXPECT_EQ(view->protein->GetMyListSize(), 660);
    EXPECT_EQ(view->haptics->getStatus(), 1);
    view->handleToFFThread.waitUntilFinished();
    EXPECT_TRUE(view->handleToFFThread.finished());
    view->shutdown(); // with the servo thread and the ticker still asking for ticks
    stop = true;
    ticker.join();
    EXPECT_EQ(hd::sim::runTicks(3), 0u);
    EXPECT_TRUE(services().fatals.empty());
    EXPECT_EQ(services().windowsMade, 1);
}

}  // namespace
