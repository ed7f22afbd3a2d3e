// Copies of a device object's state for the overlays and the labels, with and without a device.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "haptics/Haptics.h"
#include "haptics/SensAbleHaptics.h"
#include "platform/hd/Simulator.h"
#include "render/overlays/DeviceOverlays.h"
#include "support/WaitFor.h"

namespace {

// The simulator configuration with the given clock and pinned set.
hd::sim::Config simulated(hd::sim::Clock clock)
{
    hd::sim::Config c;
    c.clock = clock;
    c.pinned = true;
    return c;
}

class DeviceOverlays : public ::testing::Test {
protected:
    // Both SetUp and TearDown reset to a manual clock, so a real-time test cannot leave its servo
    // thread running into the next test.
    void SetUp() override { hd::sim::configure(simulated(hd::sim::Clock::Manual)); }
    void TearDown() override { hd::sim::configure(simulated(hd::sim::Clock::Manual)); }
};

TEST_F(DeviceOverlays, LabelsWithoutADeviceUseTheIdentityAndNoContact)
{
    // The identity in column-major order.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A null device and a base-class device must give the same identity transform and no contact;
    // deleting the null pointer does nothing.
    for (Haptics* device : {static_cast<Haptics*>(nullptr), new Haptics(640, 480, nullptr)}) {
        const LabelDeviceState s = captureLabelDeviceState(device);
        EXPECT_EQ(std::vector<float>(s.hapticTransform, s.hapticTransform + 16),
                  std::vector<float>(identity, identity + 16));
        EXPECT_FALSE(s.hasCurrentAtom);
        EXPECT_EQ(s.ids, kNoContact);
        delete device;
    }
}

TEST_F(DeviceOverlays, BaseDeviceHasNoStylusPoseSoNoArrow)
{
    Haptics device(640, 480, nullptr);
    EXPECT_FALSE(captureOverlayState(device).hasDeviceTransform);
}

TEST_F(DeviceOverlays, CopyFollowsTheSimulatedStylus)
{
    SensAbleHaptics device(640, 480, nullptr);
    ASSERT_TRUE(device.initHD());
    // The simulated hand position; after 20 ticks the copied interface point must equal it.
    const double hand[3] = {12, -7, 30};
    hd::sim::setHand(hand, 0);
    // runTicks returns the number of ticks run, so all 20 must have run.
    ASSERT_EQ(hd::sim::runTicks(20), 20u);
    device.setHapticLightEnabled(true);
    device.toggleHapticsMarker(true);

    const HapticOverlayState s = captureOverlayState(device);
    EXPECT_NEAR(s.HIP.x, 12, 1e-3);
    EXPECT_NEAR(s.HIP.y, -7, 1e-3);
    EXPECT_NEAR(s.HIP.z, 30, 1e-3);
    EXPECT_TRUE(s.hasDeviceTransform);
    // Element 12 of the column-major transform is its x translation, matching the hand's x.
    EXPECT_NEAR(s.deviceTransform[12], 12, 1e-3);
    EXPECT_NEAR(s.deviceTransform[15], 1, 1e-9);
    EXPECT_TRUE(s.hapticLight);
    EXPECT_TRUE(s.hapticsMarker);
    EXPECT_FALSE(s.firstEntry);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.innerWorkspace[i], device.innerWorkspace[i]);
    // The first bound is below zero and the fourth above, so along that axis the inner workspace
    // contains the origin.
    EXPECT_LT(s.innerWorkspace[0], 0);
    EXPECT_GT(s.innerWorkspace[3], 0);
}

// The servo thread writes the stylus state every millisecond while the UI side copies it; the thread
// sanitizer build checks that every copy is taken under the device lock.
TEST_F(DeviceOverlays, CopiesWhileTheServoThreadRuns)
{
    // With a real-time clock the simulator's servo thread runs on its own, concurrently with this
    // test.
    hd::sim::configure(simulated(hd::sim::Clock::RealTime));
    SensAbleHaptics device(640, 480, nullptr);
    ASSERT_TRUE(device.initHD());
    std::atomic<bool> done{false};
    std::thread hand([&] {
        for (int i = 0; !done.load(); ++i) {
            // The hand oscillates along x with an amplitude of 40 mm, advancing 0.01 rad about
            // every 200 µs.
            const double p[3] = {std::sin(i * 0.01) * 40, 0, 0};
            hd::sim::setHand(p, 0);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    // Copy until the copies have seen the stylus move (however slowly the threads run), then a few hundred more.
    int copies = 0, afterMove = 0;
    // The range of x values seen across the copies shows whether they followed the motion.
    float lowest = 1e9f, highest = -1e9f;
    const bool followed = testsupport::waitFor([&] {
        const HapticOverlayState s = captureOverlayState(device);
        const LabelDeviceState l = captureLabelDeviceState(&device);
        // No atom is touched while the stylus moves in free space.
        EXPECT_EQ(l.ids, kNoContact);
        lowest = std::fmin(lowest, s.HIP.x);
        highest = std::fmax(highest, s.HIP.x);
        ++copies;
        // A copy counts only once the observed range exceeds 1 mm, i.e. after the stylus has
        // visibly moved.
        if (highest - lowest > 1.0f)
            ++afterMove;
        return afterMove >= 300;
    });
    // The hand thread is stopped and joined before anything is asserted, so it never outlives the
    // device.
    done = true;
    hand.join();
    EXPECT_TRUE(followed) << "the copies followed the moving stylus: " << copies << " copies over "
                          << highest - lowest << " mm";
}

} // namespace
