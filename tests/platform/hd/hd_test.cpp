// The simulated HD layer: devices, scheduler, frames and forces, stylus dynamics, scripts, faults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/hd/HdApi.h"
#include "platform/hd/Simulator.h"
#include "support/EnvGuard.h"
#include "support/ScratchDir.h"
#include "support/WaitFor.h"
#include "support/CommaLocale.h"

using namespace hd;

namespace {

// With the manual clock, ticks run only through sim::runTicks.
sim::Config manual(const std::string& model = "PHANTOM Omni")
{
    sim::Config c;
    c.model = model;
    c.clock = sim::Clock::Manual;
    return c;
}

// hdGetError hands out one pending error per call, so looping until a non-error empties them;
// otherwise an error left by one test would show in the next.
void drainErrors()
{
    while (hdIsError(hdGetError())) {
    }
}

class HdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from a present default device, the manual clock and no pending errors.
        sim::configure(manual());
        drainErrors();
    }
    void TearDown() override
    {
        // Logging is turned off so one test's call log does not grow in the next.
        sim::setCallLogging(false);
        sim::configure(manual());
        drainErrors();
    }
    HHD open()
    {
        // Fails the test if the open leaves an error, but still returns the handle for tests of
        // failures.
        HHD h = hdInitDevice(HD_DEFAULT_DEVICE);
        EXPECT_FALSE(hdIsError(hdGetError()));
        return h;
    }
};

// A callback's argument: each run appends id to the shared order, so one vector shows the order of
// callbacks across ticks.
struct Recorder {
    std::vector<int>* order;
    int id;
    int remaining; // returns done when it reaches 0; negative runs for ever
};

HDCallbackCode record(void* p)
{
    auto* r = static_cast<Recorder*>(p);
    r->order->push_back(r->id);
    // With remaining 2 the callback runs twice and is then dropped by returning done; with -1 it
    // never reaches 0.
    if (r->remaining > 0 && --r->remaining == 0)
        return HD_CALLBACK_DONE;
    return HD_CALLBACK_CONTINUE;
}

} // namespace

TEST_F(HdTest, OpensTheDefaultAndTheNamedDeviceOnceAtATime)
{
    HHD h = open();
    EXPECT_NE(h, HD_INVALID_HANDLE);
    EXPECT_STREQ(hdGetString(HD_DEVICE_MODEL_TYPE), "PHANTOM Omni");

    // Both names reach the same physical device, which is busy now.
    EXPECT_EQ(hdInitDevice("Omni1"), HD_INVALID_HANDLE);
    EXPECT_EQ(hdGetError().errorCode, HD_DEVICE_ALREADY_INITIATED);
    hdDisableDevice(h);
    HHD again = hdInitDevice("Omni1");
    EXPECT_FALSE(hdIsError(hdGetError()));
    // A reopen gives a new handle, so the old one can be shown dead.
    EXPECT_NE(again, h);

    // A handle of an earlier open is dead.
    hdMakeCurrentDevice(h);
    EXPECT_EQ(hdGetError().errorCode, HD_BAD_HANDLE);
    EXPECT_EQ(hdInitDevice("Omni2"), HD_INVALID_HANDLE);
    // A name other than the default and "Omni1" is refused as a device fault.
    EXPECT_EQ(hdGetError().errorCode, HD_DEVICE_FAULT);
}

TEST_F(HdTest, OpenFaultsAndMissingDevice)
{
    struct Case {
        bool present, failDefault, failNamed;
        bool defaultOpens, namedOpens;
    };
    const Case cases[] = {
        {false, false, false, false, false},
        {true, true, false, false, true},
        {true, false, true, true, false},
        {true, true, true, false, false},
    };
    // Each case configures afresh, so the named handle left open at the end of one case does not
    // block the next.
    for (const Case& c : cases) {
        sim::Config config = manual();
        config.present = c.present;
        config.faults.failDefaultOpen = c.failDefault;
        config.faults.failNamedOpen = c.failNamed;
        sim::configure(config);
        HHD d = hdInitDevice(HD_DEFAULT_DEVICE);
        EXPECT_EQ(!hdIsError(hdGetError()), c.defaultOpens);
        // Disabling the default device lets the named open below be judged by its fault flag
        // alone, not refused as already open.
        if (d != HD_INVALID_HANDLE)
            hdDisableDevice(d);
        hdInitDevice("Omni1");
        EXPECT_EQ(!hdIsError(hdGetError()), c.namedOpens);
    }
}

TEST_F(HdTest, ModelNameAndWorkspaceFollowTheConfiguration)
{
    struct Case {
        const char* model;
        double usable[6];
    };
    const Case cases[] = {
        {"PHANTOM Omni", {-80, -60, -35, 80, 60, 35}},
        {"PHANTOM Desktop", {-80, -65, -60, 80, 65, 60}},
        {"PHANTOM Premium 1.5", {-190, -130, -95, 190, 130, 95}},
        {"Some Other Arm", {-80, -60, -50, 80, 60, 50}},
    };
    for (const Case& c : cases) {
        sim::configure(manual(c.model));
        open();
        EXPECT_STREQ(hdGetString(HD_DEVICE_MODEL_TYPE), c.model);
        double ws[6] = {};
        hdGetDoublev(HD_USABLE_WORKSPACE_DIMENSIONS, ws);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(ws[i], c.usable[i]) << c.model << " " << i;
    }

    sim::Config config = manual();
    // The fault replaces only the reported name; the lowercase text shows it is passed through as
    // given.
    config.faults.modelName = "phantom omni";
    sim::configure(config);
    open();
    EXPECT_STREQ(hdGetString(HD_DEVICE_MODEL_TYPE), "phantom omni");
    config.faults.nullModelName = true;
    sim::configure(config);
    open();
    // With nullModelName set the name is null, which callers must handle.
    EXPECT_EQ(hdGetString(HD_DEVICE_MODEL_TYPE), nullptr);
}

TEST_F(HdTest, AsynchronousCallbacksRunEachTickInPriorityOrderUntilDone)
{
    open();
    std::vector<int> order;
    Recorder low{&order, 1, -1}, high{&order, 2, 2}, mid{&order, 3, -1};
    hdScheduleAsynchronous(record, &low, HD_MIN_SCHEDULER_PRIORITY);
    hdScheduleAsynchronous(record, &high, HD_MAX_SCHEDULER_PRIORITY);
    HDSchedulerHandle midHandle = hdScheduleAsynchronous(record, &mid, HD_DEFAULT_SCHEDULER_PRIORITY);
    // Callbacks scheduled before the start do not run: runTicks returns the number of ticks run,
    // here 0.
    EXPECT_EQ(sim::runTicks(1), 0u) << "no ticks before the scheduler starts";
    hdStartScheduler();
    ASSERT_EQ(sim::runTicks(2), 2u);
    // Each tick runs maximum, default, then minimum priority, whatever the order of scheduling.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1, 2, 3, 1}));
    order.clear();
    hdUnschedule(midHandle);
    sim::runTicks(2);
    // high returned done after its second run, and mid was removed, leaving only low.
    EXPECT_EQ(order, (std::vector<int>{1, 1})) << "high returned done, mid was unscheduled";
    hdUnschedule(midHandle);
    // A handle already unscheduled is refused as an invalid value.
    EXPECT_EQ(hdGetError().errorCode, HD_INVALID_VALUE);
}

TEST_F(HdTest, SynchronousCallbackRunsOnTheServoThreadWhileTheCallerWaits)
{
    open();
    hdStartScheduler();
    struct Probe {
        std::thread::id ranOn;
    } probe;
    std::atomic<bool> returned{false};
    // The caller blocks in hdScheduleSynchronous until the callback has run, so ticks must be
    // driven from this thread while it waits.
    std::thread caller([&] {
        hdScheduleSynchronous(
            [](void* p) -> HDCallbackCode {
                static_cast<Probe*>(p)->ranOn = std::this_thread::get_id();
                return HD_CALLBACK_DONE;
            },
            &probe, HD_DEFAULT_SCHEDULER_PRIORITY);
        returned = true;
    });
    // Each runTicks call runs one servo tick; the loop ends once the synchronous call has
    // returned.
    while (!returned)
        sim::runTicks(1);
    const std::thread::id callerId = caller.get_id();
    caller.join();
    // The callback ran on neither the caller nor the thread driving runTicks, so the ticks are run
    // on a servo thread.
    EXPECT_NE(probe.ranOn, callerId);
    EXPECT_NE(probe.ranOn, std::this_thread::get_id());

    hdStopScheduler();
    // Once stopped, a synchronous call reports an error instead of waiting for a tick that never
    // comes.
    hdScheduleSynchronous([](void*) -> HDCallbackCode { return HD_CALLBACK_DONE; }, nullptr, 0);
    EXPECT_EQ(hdGetError().errorCode, HD_SCHEDULER_NOT_RUNNING);
}

namespace {

struct FrameTest {
    double before[3], after[3];
    double force[3];
    bool command;
};

// Reads the position, moves the hand, then reads again within one frame; equal readings show the
// state is latched for the tick.
HDCallbackCode frame(void* p)
{
    auto* t = static_cast<FrameTest*>(p);
    HHD h = hdGetCurrentDevice();
    hdBeginFrame(h);
    hdGetDoublev(HD_CURRENT_POSITION, t->before);
    const double moved[3] = {50, 50, 50};
    sim::setHand(moved, 0); // takes effect at the next tick only
    if (t->command)
        hdSetDoublev(HD_CURRENT_FORCE, t->force);
    hdGetDoublev(HD_CURRENT_POSITION, t->after);
    hdEndFrame(h);
    return HD_CALLBACK_CONTINUE;
}

} // namespace

TEST_F(HdTest, StateIsLatchedPerTickAndForceAppliedAtFrameEndOnlyWhenEnabled)
{
    sim::Config config = manual();
    config.pinned = true;
    sim::configure(config);
    open();
    // The force is commanded from the first tick, before output is enabled.
    FrameTest t{{}, {}, {1.0, -2.0, 0.5}, true};
    hdScheduleAsynchronous(frame, &t, HD_MAX_SCHEDULER_PRIORITY);
    hdStartScheduler();

    sim::runTicks(1);
    EXPECT_EQ(t.before[0], t.after[0]);
    // A force commanded without HD_FORCE_OUTPUT enabled is recorded as commanded but never
    // applied.
    EXPECT_EQ(sim::stylus().appliedForce[0], 0.0) << "force output not enabled";
    EXPECT_TRUE(sim::stylus().forceCommanded);

    hdEnable(HD_FORCE_OUTPUT);
    sim::runTicks(1);
    // The hand move made in the previous tick shows at this tick's start.
    EXPECT_EQ(t.before[0], 50.0);
    sim::StylusState s = sim::stylus();
    EXPECT_EQ(s.appliedForce[0], 1.0);
    EXPECT_EQ(s.appliedForce[1], -2.0);

    t.command = false;
    sim::runTicks(1);
    // Force does not carry over between ticks: a frame must command it again.
    EXPECT_EQ(sim::stylus().appliedForce[1], 0.0) << "a frame without a command puts out no force";
    EXPECT_FALSE(sim::stylus().forceCommanded);
}

TEST_F(HdTest, FrameAndParameterErrors)
{
    HHD h = open();
    const double f[3] = {1, 2, 3};
    hdSetDoublev(HD_CURRENT_FORCE, f);
    EXPECT_EQ(hdGetError().errorCode, HD_INVALID_OPERATION) << "force outside a frame";
    hdEndFrame(h);
    EXPECT_EQ(hdGetError().errorCode, HD_ILLEGAL_END);
    hdBeginFrame(h);
    // A second begin inside an open frame is refused, and the frame stays open so the NaN force
    // below is judged by its value.
    hdBeginFrame(h);
    EXPECT_EQ(hdGetError().errorCode, HD_ILLEGAL_BEGIN);
    const double bad[3] = {NAN, 0, 0};
    hdSetDoublev(HD_CURRENT_FORCE, bad);
    EXPECT_EQ(hdGetError().errorCode, HD_INVALID_VALUE);
    hdEndFrame(h);
    double v[3];
    // Unknown parameter values are refused as invalid enums.
    hdGetDoublev(0x9999, v);
    EXPECT_EQ(hdGetError().errorCode, HD_INVALID_ENUM);
    hdEnable(0x1234);
    EXPECT_EQ(hdGetError().errorCode, HD_INVALID_ENUM);
    // Every error was taken by an earlier hdGetError, so none is left.
    EXPECT_FALSE(hdIsError(hdGetError()));
}

TEST_F(HdTest, VelocityComesFromStylusMotion)
{
    sim::HandScript script;
    // The hand moves 100 mm along x in 1 s and presses button 1 on arrival.
    script.samples = {{0.0, {0, 0, 0}, 0}, {1.0, {100, 0, 0}, 1}};
    sim::Config config = manual();
    config.pinned = true;
    config.script = script;
    sim::configure(config);
    open();
    hdStartScheduler();
    // At one millisecond a tick, 500 ticks reach t = 0.5 s: x = 50 mm and velocity 100 mm/s, with
    // the earlier sample's buttons 0.
    sim::runTicks(500);
    sim::StylusState s = sim::stylus();
    EXPECT_NEAR(s.position[0], 50.0, 1e-9);
    EXPECT_NEAR(s.velocity[0], 100.0, 1e-6);
    EXPECT_EQ(s.buttons, 0);
    // Past the last sample the hand holds it: x = 100, velocity 0 and buttons 1.
    sim::runTicks(600);
    s = sim::stylus();
    EXPECT_EQ(s.position[0], 100.0);
    EXPECT_EQ(s.velocity[0], 0.0);
    EXPECT_EQ(s.buttons, 1);
}

namespace {

// A wall at x = 0 with the binding's force law: spring, damping by the spring force, low-pass filter.
struct Wall {
    // Wall stiffness; force keeps the filtered force between ticks and minX the deepest position
    // seen.
    double k;
    double force = 0.0;
    double minX = 1e9;
};

HDCallbackCode wall(void* p)
{
    auto* w = static_cast<Wall*>(p);
    HHD h = hdGetCurrentDevice();
    hdBeginFrame(h);
    double x[3], v[3];
    hdGetDoublev(HD_CURRENT_POSITION, x);
    hdGetDoublev(HD_CURRENT_VELOCITY, v);
    w->minX = std::min(w->minX, x[0]);
    const double last = w->force;
    w->force = 0.0;
    if (x[0] < 0.0) {
        const double f = w->k * -x[0];
        // The new force is 0.9 of the last plus 0.1 of the spring force damped by 0.004 times
        // itself times the velocity along x.
        w->force = 0.9 * last + 0.1 * (f - 0.004 * f * v[0]);
        const double out[3] = {w->force, 0, 0};
        hdSetDoublev(HD_CURRENT_FORCE, out);
    }
    hdEndFrame(h);
    return HD_CALLBACK_CONTINUE;
}

} // namespace

TEST_F(HdTest, StylusSettlesAgainstAStiffWallForEveryModel)
{
    // The hand goes 4 mm into the wall at 100 mm/s and stays there.
    for (double k : {0.15, 0.19, 0.4}) {
        sim::Config config = manual();
        // From x = 10 to x = -4 in 0.14 s is 14 mm at 100 mm/s.
        config.script.samples = {{0.0, {10, 0, 0}, 0}, {0.14, {-4, 0, 0}, 0}};
        sim::configure(config);
        HHD h = open();
        hdMakeCurrentDevice(h);
        hdEnable(HD_FORCE_OUTPUT);
        Wall w{k};
        hdScheduleAsynchronous(wall, &w, HD_MAX_SCHEDULER_PRIORITY);
        hdStartScheduler();
        // 1500 ticks to settle; then 500 more must stay within 0.01 mm of the balance, so it
        // cannot be oscillating.
        sim::runTicks(1500);
        double lo = 1e9, hi = -1e9;
        for (int i = 0; i < 500; ++i) {
            sim::runTicks(1);
            lo = std::min(lo, sim::stylus().position[0]);
            hi = std::max(hi, sim::stylus().position[0]);
        }
        // Spring balance of hand and wall: x = -4 kh / (kh + k).
        const double expected = -4.0 * 0.05 / (0.05 + k);
        EXPECT_NEAR(lo, expected, 0.01) << "k " << k;
        EXPECT_NEAR(hi, expected, 0.01) << "k " << k;
        EXPECT_GT(w.minX, -4.0) << "the force held the stylus short of the hand";
        // Resets before the next model so its device opens afresh.
        sim::configure(manual());
    }
}

TEST_F(HdTest, StalledTickJumpsTheCounterBetweenTwoReadings)
{
    sim::Config config = manual();
    // stallTick 3 lands on the third tick, the one at index 2 of gaps.
    config.faults.stallTick = 3;
    config.faults.stallSeconds = 2.5;
    sim::configure(config);
    open();
    struct Readings {
        std::vector<int64_t> gaps;
    } readings;
    hdScheduleAsynchronous(
        [](void* p) -> HDCallbackCode {
            int64_t a = performanceCounter();
            int64_t b = performanceCounter();
            // Both readings come from one callback, so a stall between them shows as a large gap
            // within one tick.
            static_cast<Readings*>(p)->gaps.push_back(b - a);
            return HD_CALLBACK_CONTINUE;
        },
        &readings, HD_MAX_SCHEDULER_PRIORITY);
    hdStartScheduler();
    sim::runTicks(4);
    ASSERT_EQ(readings.gaps.size(), 4u);
    const double second = double(performanceFrequency());
    EXPECT_LT(readings.gaps[1] / second, 0.5);
    EXPECT_GT(readings.gaps[2] / second, 2.5);
    EXPECT_LT(readings.gaps[3] / second, 0.5);
}

TEST_F(HdTest, StartFaultsAndStopFromTheServoThread)
{
    sim::Config config = manual();
    // Each fault flag makes one call fail: enable, schedule and start.
    config.faults.failEnable = true;
    config.faults.failSchedule = true;
    config.faults.failStart = true;
    sim::configure(config);
    open();
    hdEnable(HD_FORCE_OUTPUT);
    EXPECT_TRUE(hdIsError(hdGetError()));
    EXPECT_FALSE(hdIsEnabled(HD_FORCE_OUTPUT));
    EXPECT_EQ(hdScheduleAsynchronous(record, nullptr, 0), HD_INVALID_SCHEDULER_HANDLE);
    EXPECT_EQ(hdGetError().errorCode, HD_SCHEDULER_FULL);
    hdStartScheduler();
    EXPECT_EQ(hdGetError().errorCode, HD_TIMER_ERROR);
    // A start that failed leaves no scheduler to tick.
    EXPECT_EQ(sim::runTicks(1), 0u);

    sim::configure(manual());
    open();
    struct Result {
        HDerror code = HD_SUCCESS;
    } result;
    hdScheduleAsynchronous(
        [](void* p) -> HDCallbackCode {
            hdStopScheduler(); // would wait for itself
            static_cast<Result*>(p)->code = hdGetError().errorCode;
            return HD_CALLBACK_DONE;
        },
        &result, 0);
    hdStartScheduler();
    // The tick still runs: the stop refused from the servo thread does not end it.
    EXPECT_EQ(sim::runTicks(1), 1u);
    EXPECT_EQ(result.code, HD_INVALID_OPERATION);
}

TEST_F(HdTest, RealTimeSchedulerTicksUntilStoppedAndStopJoins)
{
    sim::Config config;
    // Not the manual clock: the scheduler ticks on its own thread.
    config.clock = sim::Clock::RealTime;
    sim::configure(config);
    open();
    std::atomic<int> ticks{0};
    hdScheduleAsynchronous(
        [](void* p) -> HDCallbackCode {
            static_cast<std::atomic<int>*>(p)->fetch_add(1);
            return HD_CALLBACK_CONTINUE;
        },
        &ticks, HD_MAX_SCHEDULER_PRIORITY);
    hdStartScheduler();
    EXPECT_EQ(sim::runTicks(5), 0u) << "manual ticks only with the manual clock";
    // At least 20 ticks must run without runTicks.
    ASSERT_TRUE(testsupport::waitFor([&] { return ticks >= 20; })) << "the servo thread ticks";
    hdStopScheduler();
    const int stopped = ticks;
    // If stop returned before the servo thread ended, ticks could still grow during this sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ticks, stopped);
}

TEST_F(HdTest, CallLogKeepsTheOrderOfCalls)
{
    sim::setCallLogging(true);
    HHD h = hdInitDevice(HD_DEFAULT_DEVICE);
    hdGetError();
    hdMakeCurrentDevice(h);
    double ws[6];
    hdGetDoublev(HD_USABLE_WORKSPACE_DIMENSIONS, ws);
    // Each call is logged by name in order; hdGetDoublev also carries its parameter's name.
    EXPECT_EQ(sim::takeCallLog(), (std::vector<std::string>{"hdInitDevice", "hdGetError", "hdMakeCurrentDevice",
                                                             "hdGetDoublev(HD_USABLE_WORKSPACE_DIMENSIONS)"}));
}

TEST(HandScript, ParsesTimedPositionsAndButtons)
{
    sim::HandScript s;
    std::string error;
    // The comment, loop and blank lines are skipped and a trailing comment is allowed, leaving
    // samples at 0, 0.5 and 1.0 s.
    ASSERT_TRUE(sim::parseHandScript("# sweep\nloop\n0 0 0 60\n0.5 10 -2.5 60 1 # press\n\n1.0 10 -2.5 0\n", s,
                                     error))
        << error;
    EXPECT_TRUE(s.loop);
    ASSERT_EQ(s.samples.size(), 3u);
    EXPECT_EQ(s.samples[1].buttons, 1);
    sim::HandSample a = s.at(0.25);
    // At 0.25 s, halfway from 0 to 0.5 s: x halfway from 0 to 10 is 5, y halfway from 0 to -2.5 is
    // -1.25, and buttons come from the earlier sample.
    EXPECT_DOUBLE_EQ(a.position[0], 5.0);
    EXPECT_DOUBLE_EQ(a.position[1], -1.25);
    EXPECT_EQ(a.buttons, 0);
    EXPECT_EQ(s.at(0.75).buttons, 1);
    // At 0.75 s, z is halfway from 60 to 0, and buttons 1 come from the sample at 0.5 s.
    EXPECT_DOUBLE_EQ(s.at(0.75).position[2], 30.0);
    // With loop, 1.25 s wraps by the 1.0 s period to 0.25 s, where x is 5.
    EXPECT_DOUBLE_EQ(s.at(1.25).position[0], 5.0) << "looped";
    s.loop = false;
    EXPECT_DOUBLE_EQ(s.at(7.0).position[2], 0.0) << "holds the last sample";

    const char* bad[] = {"0 1 2\n", "0 1 2 3 x\n", "0 1 2 3 1.5\n", "1 0 0 0\n0.5 0 0 0\n", "0 nan 0 0\n",
                         "-1 0 0 0\n", "0 0 0 0 1 extra\n", "0 0 0 0 -1\n"};
    for (const char* text : bad)
        EXPECT_FALSE(sim::parseHandScript(text, s, error)) << text;
    EXPECT_FALSE(sim::loadHandScript("/nonexistent/script.txt", s, error));
}

TEST(HandScript, NumbersUseTheClassicLocaleWhateverTheGlobalOne)
{
    // A locale using a comma as decimal separator; the test is skipped when the system has none.
    const std::optional<std::string> comma = commalocale::find();
    if (!comma)
        TESSOMAR_UNAVAILABLE(commalocale::kSkipReason);
    sim::HandScript s;
    std::string error;
    {
        commalocale::Scope scope(*comma);
        EXPECT_TRUE(sim::parseHandScript("0.5 1.25 0 0\n", s, error)) << error;
    }
    ASSERT_EQ(s.samples.size(), 1u);
    // The point was read as a decimal point even under the comma locale.
    EXPECT_DOUBLE_EQ(s.samples[0].position[0], 1.25);
}

TEST(HdEnvironment, DeviceAndScriptFromTheEnvironment)
{
    const testsupport::ScratchDir dir("hd");
    const std::string path = dir.write("script.txt", "0 1 2 3 0\n");
    testsupport::EnvGuard device("TESSOMAR_HAPTIC_DEVICE", "PHANTOM Desktop");
    testsupport::EnvGuard script("TESSOMAR_HAPTIC_SCRIPT", path);
    std::string error;
    sim::Config c = sim::configFromEnvironment(&error);
    EXPECT_EQ(c.model, "PHANTOM Desktop");
    // Any other model name keeps the device present.
    EXPECT_TRUE(c.present);
    ASSERT_EQ(c.script.samples.size(), 1u);
    EXPECT_EQ(c.script.samples[0].position[2], 3.0);

    // "none" takes the device away; an unreadable script leaves the configuration without one and
    // names the path in the error.
    device.set("none");
    script.set("/nonexistent/x");
    c = sim::configFromEnvironment(&error);
    EXPECT_FALSE(c.present);
    EXPECT_TRUE(c.script.empty());
    EXPECT_NE(error.find("/nonexistent/x"), std::string::npos);

    device.unset();
    script.unset();
    // Without the variables the defaults are a present PHANTOM Omni on the real-time clock; the
    // error pointer may be omitted.
    c = sim::configFromEnvironment();
    EXPECT_EQ(c.model, "PHANTOM Omni");
    EXPECT_TRUE(c.present);
    EXPECT_EQ(c.clock, sim::Clock::RealTime);
}
