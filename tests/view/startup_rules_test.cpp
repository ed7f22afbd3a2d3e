// The tessellation level chosen at load and by the quality commands, and the choice of device object.
#include <gtest/gtest.h>

#include "view/DeviceChoice.h"
#include "view/SphereResolution.h"

namespace {

TEST(SphereResolution, TrianglesPerAtomMesh)
{
    EXPECT_EQ(sphereTriangles(22), 840);
    EXPECT_EQ(sphereTriangles(18), 544);
    // The closed form of the mesh: 2(L - 1)(L - 2).
    for (int L = 3; L <= 44; ++L)
        EXPECT_EQ(sphereTriangles(L), 2 * (L - 1) * (L - 2)) << L;
}

TEST(SphereResolution, LevelAtLoad)
{
    struct Case {
        int64_t atoms;
        int requested;
        int expected;
    };
    const Case cases[] = {
        {14'705, 18, 18}, // 7,999,520 triangles
        {14'706, 18, 17},
        {20'000, 18, 15},
        {333'333, 18, 5},
        {333'334, 18, 4},
        {5'000'000, 18, 4},
        {3, 18, 18},
        {100'000, 3, 3},  // 4 or less is kept as asked
        {100'000, 4, 4},
        {0, 18, 18},
        {660, 30, 22},    // above the mesh arrays' cap
        {660, 23, 22},
        // Products beyond 32 bits: 3 billion atoms at level 22 would wrap in int32 arithmetic.
        {3'000'000'000LL, 22, 4},
        {int64_t(1) << 40, 20, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sphereResolutionFor(c.atoms, c.requested), c.expected) << c.atoms << " atoms at " << c.requested;
}

TEST(SphereResolution, QualityCommandsStopAtTheCap)
{
    EXPECT_EQ(graphicsQualityLevel(21 + 2), 22);
    EXPECT_EQ(graphicsQualityLevel(22), 22);
    EXPECT_EQ(graphicsQualityLevel(20), 20);
    // No budget here: a large molecule can go above its load level.
    EXPECT_EQ(graphicsQualityLevel(19), 19);
    EXPECT_EQ(graphicsQualityLevel(3), 3);
}

TEST(DeviceChoice, Table)
{
    struct Case {
        bool novint, sensable;
        const char* answer; // the chooser's answer; null when it must not be asked
        ChosenDevice expected;
    };
    const Case cases[] = {
        {false, false, nullptr, ChosenDevice::None},
        {false, true, nullptr, ChosenDevice::SensAble},
        {true, false, nullptr, ChosenDevice::Novint},
        {true, true, "sensable", ChosenDevice::SensAble},
        {true, true, "novint", ChosenDevice::Novint},
        {true, true, "No Device", ChosenDevice::None},
        {true, true, "", ChosenDevice::None},
        {true, true, "SensAble", ChosenDevice::None},
    };
    for (const Case& c : cases) {
        int asked = 0;
        const ChosenDevice chosen = chooseDevice(c.novint, c.sensable, [&] {
            ++asked;
            return std::string(c.answer ? c.answer : "");
        });
        EXPECT_EQ(chosen, c.expected) << c.novint << c.sensable << (c.answer ? c.answer : "-");
        EXPECT_EQ(asked, c.answer ? 1 : 0);
    }
    EXPECT_EQ(deviceTypeOf(ChosenDevice::SensAble), 0);
    EXPECT_EQ(deviceTypeOf(ChosenDevice::Novint), 1);
}

} // namespace
