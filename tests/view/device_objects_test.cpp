// The device objects of each open: earlier ones released before new ones start, one servo callback per device,
// and the scheduler stopped at the way out.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "haptics/SensAbleHaptics.h"
#include "platform/hd/HdApi.h"
#include "platform/hd/Simulator.h"
#include "support/WaitFor.h"
#include "view/DeviceObjects.h"

namespace {

struct CountingProbe : TickProbe {
    std::atomic<int> ticks{0};
    void afterTick(Haptics&, std::chrono::nanoseconds) override { ticks.fetch_add(1); }
};

hd::sim::Config config(bool present = true, hd::sim::Clock clock = hd::sim::Clock::Manual)
{
    hd::sim::Config c;
    c.present = present;
    c.clock = clock;
    c.pinned = true;
    return c;
}

class DeviceObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hd::sim::configure(config());
        while (hd::hdIsError(hd::hdGetError())) {
        }
    }
    void TearDown() override
    {
        objects.shutdown(nullptr);
        hd::sim::configure(config());
        while (hd::hdIsError(hd::hdGetError())) {
        }
    }

    Haptics* open()
    {
        return objects.startNew(1280.0f, 720.0f, nullptr, [] { return std::string("sensable"); },
                                [this](Haptics& h) { released.push_back(&h); });
    }

    DeviceObjects objects;
    std::vector<Haptics*> released;
};

TEST_F(DeviceObjectsTest, FirstOpenChoosesTheStartedSensAbleObject)
{
    Haptics* device = open();
    ASSERT_NE(device, nullptr);
    EXPECT_NE(dynamic_cast<SensAbleHaptics*>(device), nullptr);
    EXPECT_EQ(device->getDeviceType(), 0);
    EXPECT_TRUE(device->getUsingDevice());
    EXPECT_EQ(objects.chosen(), device);
    // The Novint object never starts and is let go at once.
    ASSERT_EQ(released.size(), 1u);
    EXPECT_NE(released[0], device);

    CountingProbe probe;
    device->setTickProbe(&probe);
    EXPECT_EQ(hd::sim::runTicks(25), 25u);
    EXPECT_EQ(probe.ticks.load(), 25);
    device->setTickProbe(nullptr);
}

TEST_F(DeviceObjectsTest, SecondOpenReleasesTheFirstAndRunsOneCallback)
{
    Haptics* first = open();
    ASSERT_NE(first, nullptr);
    released.clear();
    Haptics* second = open();
    // Without releasing the first, the device layer would refuse to open the device again.
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->getUsingDevice());
    ASSERT_GE(released.size(), 1u);
    EXPECT_EQ(released[0], first); // the earlier object's GL names go before it does

    hd::sim::setCallLogging(true);
    EXPECT_EQ(hd::sim::runTicks(10), 10u);
    const std::vector<std::string> log = hd::sim::takeCallLog();
    hd::sim::setCallLogging(false);
    int frames = 0;
    for (const std::string& call : log)
        frames += call.rfind("hdBeginFrame", 0) == 0;
    EXPECT_EQ(frames, 10); // one servo callback, not two
}

TEST_F(DeviceObjectsTest, OpenWithoutADeviceChoosesNoneAndKeepsNothing)
{
    ASSERT_NE(open(), nullptr);
    hd::sim::configure(config(false));
    released.clear();
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(objects.chosen(), nullptr);
    EXPECT_EQ(released.size(), 3u); // the earlier SensAble object and both new ones
}

TEST_F(DeviceObjectsTest, ShutdownStopsTheSchedulerAndDeletesEverything)
{
    ASSERT_NE(open(), nullptr);
    released.clear();
    objects.shutdown([this](Haptics& h) { released.push_back(&h); });
    EXPECT_EQ(objects.chosen(), nullptr);
    EXPECT_EQ(released.size(), 1u);
    EXPECT_EQ(hd::sim::runTicks(5), 0u); // no servo thread any more
    objects.shutdown(nullptr);        // a second way out changes nothing
}

TEST_F(DeviceObjectsTest, ReopenAndShutdownWhileTheServoThreadTicks)
{
    hd::sim::configure(config(true, hd::sim::Clock::RealTime));
    for (int round = 0; round < 5; ++round) {
        Haptics* device = open();
        ASSERT_NE(device, nullptr);
        CountingProbe probe;
        device->setTickProbe(&probe);
        // A bounded wait for real ticks, then the object is replaced under a running servo thread.
        EXPECT_TRUE(testsupport::waitFor([&] { return probe.ticks.load() >= 3; })) << "the servo thread ticks";
        if (round == 4)
            objects.shutdown(nullptr);
        else
            objects.releaseAll(nullptr);
    }
    EXPECT_EQ(objects.chosen(), nullptr);
}

} // namespace
