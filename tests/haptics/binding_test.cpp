// Device start-up through the simulated HD layer: call order, model table, workspace boxes, faults, reopening.
#include <gtest/gtest.h>

#include <cstring>

#include "HapticTestSupport.h"
#include "haptics/DeviceModels.h"
#include "haptics/NovintHaptics.h"
#include "support/RestoreGuard.h"

using namespace haptictest;
using namespace hd;

namespace {

// Filled by recordingHook: the HD calls logged up to the moment the display lists are built.
std::vector<std::string> hookLog;
int hookCalls = 0;

// Stands in for the display-list builder; writing 11 to 14 into the four list ids lets a test see
// that start-up keeps the ids the hook set.
void recordingHook(Haptics& device)
{
    ++hookCalls;
    // takeCallLog also empties the log, which is why the log read after start holds only the calls
    // made after the hook.
    hookLog = sim::takeCallLog();
    device.unitCylinderList = 11;
    device.arrowConeList = 12;
    device.arrowDiskList = 13;
    device.cornerSphereList = 14;
}

} // namespace

TEST(HapticsBase, BehavesAsADeviceThatWasNotFound)
{
    sim::configure(manualConfig());
    sim::setCallLogging(true);
    hookCalls = 0;
    // The guard installs the hook for this test and puts the previous builder back when it goes
    // out of scope.
    testsupport::RestoreGuard<Haptics::DisplayListBuilder> hook(Haptics::displayListBuilder, recordingHook);
    Haptics base(1280, 720, nullptr);
    NovintHaptics novint(1280, 720, nullptr);
    EXPECT_FALSE(base.initHD());
    EXPECT_FALSE(novint.initHD());
    EXPECT_EQ(hookCalls, 0);
    EXPECT_TRUE(sim::takeCallLog().empty()) << "no HD call, so no scheduler either";
    EXPECT_FALSE(base.getUsingDevice());
    EXPECT_EQ(base.unitCylinderList, 0u);
    EXPECT_EQ(base.getButtons(), 0);
    // Starting from 1 shows that getPositionHIP writes zeros rather than leaving the arguments
    // alone.
    float x = 1, y = 1, z = 1;
    base.getPositionHIP(x, y, z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(z, 0.0f);
    double transform[16];
    EXPECT_FALSE(base.getHapticDeviceTransform(transform));
    EXPECT_EQ(base.windowHeight, 720);
    sim::setCallLogging(false);
}

TEST_F(DeviceTest, StartUpAndTickCallOrder)
{
    sim::setCallLogging(true);
    hookCalls = 0;
    // Set directly rather than through a guard; TearDown clears it.
    Haptics::displayListBuilder = recordingHook;
    ASSERT_TRUE(start());
    EXPECT_EQ(hookCalls, 1);
    // Each of init, enable and schedule is followed by its own error check, the model string is
    // read before the device is made current, and the usable workspace is read twice.
    const std::vector<std::string> beforeHook = {
        "hdInitDevice", "hdGetError", "hdGetString(HD_DEVICE_MODEL_TYPE)",
        "hdMakeCurrentDevice", "hdEnable(HD_FORCE_OUTPUT)", "hdGetError",
        "hdScheduleAsynchronous", "hdGetError", "hdGetDoublev(HD_USABLE_WORKSPACE_DIMENSIONS)",
        "hdGetDoublev(HD_USABLE_WORKSPACE_DIMENSIONS)"};
    EXPECT_EQ(hookLog, beforeHook) << "the display lists are built after the workspace, before the scheduler";
    // After the hook only the scheduler start and its error check remain.
    EXPECT_EQ(sim::takeCallLog(), (std::vector<std::string>{"hdStartScheduler", "hdGetError"}));
    EXPECT_EQ(device->unitCylinderList, 11u);
    EXPECT_EQ(device->cornerSphereList, 14u);

    tick();
    // One servo tick: a synchronous call reads position, transform, velocity and update rate, then
    // a frame reads the buttons.
    const std::vector<std::string> oneTick = {"hdScheduleSynchronous",
                                              "hdGetDoublev(HD_CURRENT_POSITION)",
                                              "hdGetDoublev(HD_CURRENT_TRANSFORM)",
                                              "hdGetDoublev(HD_CURRENT_VELOCITY)",
                                              "hdGetIntegerv(HD_UPDATE_RATE)",
                                              "hdBeginFrame",
                                              "hdGetIntegerv(HD_CURRENT_BUTTONS)",
                                              "hdEndFrame"};
    EXPECT_EQ(sim::takeCallLog(), oneTick);
    EXPECT_TRUE(device->getUsingDevice());
    // The HD_UPDATE_RATE value read inside the tick reaches the display state.
    EXPECT_EQ(device->displayState->updateRate, 1000);
}

TEST(DeviceModels, WholeCaseSensitiveNamesElseTheLastRow)
{
    struct Case {
        const char* name;
        int model;
        float stiffness, maxForce, scale, camera;
    };
    // Only exact, case-sensitive full names match: a lowercase name, a trailing space, an empty
    // string and a null all get model 1 with the Desktop constants, while "PHANTOM Device" and
    // "PHANTOM Premium 1.5" share model 2.
    const Case cases[] = {
        {"PHANTOM Omni", 0, 0.19f, 4, 1.2f, 0},
        {"PHANTOM Desktop", 1, 0.15f, 6, 1.0f, 0},
        {"PHANTOM Device", 2, 0.15f, 8, 1.0f, 170},
        {"PHANTOM Premium 1.5", 2, 0.15f, 8, 1.0f, 170},
        {"phantom omni", 1, 0.15f, 6, 1.0f, 0},
        {"PHANTOM Omni ", 1, 0.15f, 6, 1.0f, 0},
        {"", 1, 0.15f, 6, 1.0f, 0},
        {nullptr, 1, 0.15f, 6, 1.0f, 0},
    };
    for (const Case& c : cases) {
        DeviceParameters p = deviceParametersFor(c.name);
        // Streaming a null char pointer is undefined, hence the label.
        const char* label = c.name ? c.name : "(null)";
        EXPECT_EQ(p.deviceModel, c.model) << label;
        EXPECT_EQ(p.stiffness, c.stiffness) << label;
        EXPECT_EQ(p.maxForce, c.maxForce) << label;
        // maxVelocity is 450 for every case, matched or not.
        EXPECT_EQ(p.maxVelocity, 450.0f) << label;
        EXPECT_EQ(p.workspaceScale, c.scale) << label;
        EXPECT_EQ(p.cameraHeightOffset, c.camera) << label;
    }
}

TEST_F(DeviceTest, ReportedModelNameChoosesTheConstants)
{
    struct Case {
        std::optional<std::string> reported;
        bool null;
        int model;
        float maxForce;
    };
    // modelName overrides the name the simulator reports and nullModelName makes it report none;
    // "Novint Falcon" is not in the table, so it falls back like the null name.
    const Case cases[] = {
        {std::nullopt, false, 0, 4},           // the configured "PHANTOM Omni"
        {"PHANTOM Premium 1.5", false, 2, 8},  // an injected model name
        {"Novint Falcon", false, 1, 6},
        {std::nullopt, true, 1, 6},            // a device reporting no name at all
    };
    for (const Case& c : cases) {
        sim::Config config = manualConfig();
        config.faults.modelName = c.reported;
        config.faults.nullModelName = c.null;
        sim::configure(config);
        ASSERT_TRUE(start());
        EXPECT_EQ(device->getDeviceParams().deviceModel, c.model);
        EXPECT_EQ(device->getDeviceParams().maxForce, c.maxForce);
        // Deleted before the next configure, so each case opens the device afresh.
        device.reset();
    }
}

TEST_F(DeviceTest, WorkspaceBoxesPerModel)
{
    struct Case {
        const char* model;
        // Each box is min x, y, z then max x, y, z in mm; the inner box is the usable box halved
        // unless the model trims Y.
        double usable[6];
        double inner[6];
        double innerAfterReset[6];
    };
    const Case cases[] = {
        // Usable box of the simulated Omni: +-80, +-60, +-35 mm, scaled by 1.2 (a float, hence the tolerance).
        {"PHANTOM Omni",
         {-96, -72, -42, 96, 72, 42},
         {-48, -36, -21, 48, 36, 21},
         {-48, -36, -21, 48, 36, 21}},
        // Premium: +-190, +-130, +-95, Y trimmed by +20 / -50 in both boxes after halving; the reset halves
        // the trimmed usable box and trims again.
        {"PHANTOM Premium 1.5",
         {-190, -110, -95, 190, 80, 95},
         {-95, -45, -47.5, 95, 15, 47.5},
         {-95, -35, -47.5, 95, -10, 47.5}},
        {"PHANTOM Desktop",
         {-80, -65, -60, 80, 65, 60},
         {-40, -32.5, -30, 40, 32.5, 30},
         {-40, -32.5, -30, 40, 32.5, 30}},
    };
    for (const Case& c : cases) {
        sim::configure(manualConfig(c.model));
        ASSERT_TRUE(start());
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(device->usableWorkspace[i], c.usable[i], 1e-5) << c.model << " " << i;
            EXPECT_NEAR(device->innerWorkspace[i], c.inner[i], 1e-5) << c.model << " " << i;
        }
        // Premium worked example: the trimmed usable Y range -110..80 halves to -55..40, then +20
        // and -50 give -35..-10; X and Z just halve again.
        device->resetWorkspace();
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(device->innerWorkspace[i], c.innerAfterReset[i], 1e-5) << c.model << " " << i;
        device.reset();
    }
}

TEST_F(DeviceTest, OpenFaults)
{
    struct Case {
        // present false models no device at all; the two fail flags make the default open and the
        // named open fail.
        bool present, failDefault, failNamed, opens;
    };
    const Case cases[] = {
        {true, true, false, true},  // the default device fails, "Omni1" opens
        {true, true, true, false},
        {false, false, false, false},
    };
    for (const Case& c : cases) {
        sim::Config config = manualConfig("PHANTOM Premium 1.5");
        config.present = c.present;
        config.faults.failDefaultOpen = c.failDefault;
        config.faults.failNamedOpen = c.failNamed;
        sim::configure(config);
        sim::setCallLogging(true);
        hookCalls = 0;
        Haptics::displayListBuilder = recordingHook;
        EXPECT_EQ(start(), c.opens);
        EXPECT_EQ(device->getUsingDevice(), c.opens);
        EXPECT_EQ(hookCalls, c.opens ? 1 : 0);
        std::vector<std::string> log = sim::takeCallLog();
        if (!c.opens) {
            // On failure both opens are tried and checked, and nothing follows them: no enable, no
            // scheduling, no hook.
            EXPECT_EQ(log, (std::vector<std::string>{"hdInitDevice", "hdGetError", "hdInitDevice", "hdGetError"}));
            EXPECT_EQ(sim::runTicks(1), 0u) << "nothing started";
        } else {
            // Model 2 is the Premium row, so the second open still reads the reported model name.
            EXPECT_EQ(device->getDeviceParams().deviceModel, 2) << "constants follow the reported model";
        }
        device.reset();
        sim::setCallLogging(false);
    }
}

TEST_F(DeviceTest, AFailingDeviceCallMakesStartUpFailAndGivesTheDeviceBack)
{
    struct Case {
        bool failEnable, failSchedule, failStart;
    };
    // One case per failing call: enable, asynchronous scheduling, scheduler start.
    const Case cases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (const Case& c : cases) {
        sim::Config config = manualConfig();
        config.faults.failEnable = c.failEnable;
        config.faults.failSchedule = c.failSchedule;
        config.faults.failStart = c.failStart;
        sim::configure(config);
        EXPECT_FALSE(start());
        EXPECT_FALSE(device->getUsingDevice());
        CountingProbe probe;
        // The probe is attached after the failure so any later tick reaching the object would be
        // counted.
        device->setTickProbe(&probe);
        hdStartScheduler(); // a scheduler started by someone else would still not tick this object
        drainErrors();
        sim::runTicks(3);
        EXPECT_EQ(probe.ticks, 0);
        // This open succeeds only if the failed start released the device; it is disabled again so
        // the next case and TearDown start from a closed device.
        HHD again = hdInitDevice(HD_DEFAULT_DEVICE);
        EXPECT_FALSE(hdIsError(hdGetError())) << "the device was closed again";
        hdDisableDevice(again);
        device.reset();
    }
}

TEST_F(DeviceTest, AnEarlierDeviceObjectKeepsTheDeviceUntilItIsDeleted)
{
    ASSERT_TRUE(start());
    // Moved out so the fixture's device is null; the test owns both objects and the order they are
    // deleted in.
    std::unique_ptr<SensAbleHaptics> first = std::move(device);
    CountingProbe firstTicks, secondTicks;
    first->setTickProbe(&firstTicks);

    // The next open finds the device busy: the view goes on with the earlier object.
    auto second = std::make_unique<SensAbleHaptics>(1280.0f, 720.0f, nullptr);
    // The device is still held by first, so this open fails.
    EXPECT_FALSE(second->initHD());
    second->setTickProbe(&secondTicks);
    tick(5);
    EXPECT_EQ(firstTicks.ticks, 5);
    EXPECT_EQ(secondTicks.ticks, 0) << "only one servo callback per device";

    // Deleting the scheduled earlier object unschedules it first; the device can be opened again.
    first.reset();
    // These two ticks run before second opens, so they are not counted below.
    tick(2);
    EXPECT_TRUE(second->initHD());
    tick(2);
    // Only the two ticks after the successful reopen reach second.
    EXPECT_EQ(secondTicks.ticks, 2);
}

TEST_F(DeviceTest, SnapshotTransformFollowsTheStylus)
{
    ASSERT_TRUE(start());
    moveTo(Vector3d(12, -7, 3));
    double m[16];
    // The stylus translation sits in elements 12 to 14, and the simulated stylus carries no
    // rotation, so element 0 is 1.
    ASSERT_TRUE(device->getHapticDeviceTransform(m));
    EXPECT_EQ(m[12], 12.0);
    EXPECT_EQ(m[13], -7.0);
    EXPECT_EQ(m[14], 3.0);
    EXPECT_EQ(m[0], 1.0);
    float x, y, z;
    device->getPositionHIP(x, y, z);
    // The HIP follows the stylus unscaled here: y of -7 mm reads back as -7.
    EXPECT_EQ(y, -7.0f);
}

TEST_F(DeviceTest, ADeviceObjectOutlivingItsDeviceLeavesNoStaleError)
{
    ASSERT_TRUE(start());
    // Reconfiguring the simulator closes the device and drops its callbacks while the object still
    // exists; deleting the object afterwards must not leave an error that the next start's checks
    // would read.
    sim::configure(manualConfig()); // device closed and callbacks dropped under the object
    device.reset();
    EXPECT_TRUE(start()) << "the next open reads its own result, not the old object's";
}
