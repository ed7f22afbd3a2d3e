// Workspace navigation: edge push, easing, arcball rotation by the stylus, inner-box growth, view hooks.
#include <gtest/gtest.h>

#include <cmath>

#include "HapticTestSupport.h"
#include "haptics/ViewMatrices.h"

using namespace haptictest;

namespace {

// A base object with the Omni's boxes and navigation on; the tests drive the servo-side steps by hand.
class Navigation : public ::testing::Test {
protected:
    // Omni boxes: inner ±48, ±36, ±21 mm and usable twice that; the init positions (5, 6, -400)
    // are where the current and target translations start.
    void SetUp() override
    {
        const double inner[6] = {-48, -36, -21, 48, 36, 21};
        for (int i = 0; i < 6; ++i) {
            h.innerWorkspace[i] = inner[i];
            h.usableWorkspace[i] = inner[i] * 2;
        }
        h.setTranslates(true);
        h.setInitPositions(Vector3d(5, 6, -400));
    }
    Haptics h{1280, 720, nullptr};
};

} // namespace

TEST_F(Navigation, PushingThroughTheMinimumXWallMovesTheTargetAndTheMoleculeFollows)
{
    // Worked push: HIP x -58 is 10 mm past the -48 wall and the target moves 0.001 per mm, so 5
    // becomes 5.01; flag 2 marks min X.
    h.HIP = Vector3d(-58, 0, 0);
    h.hapticsTranslate();
    EXPECT_FLOAT_EQ(h.targetTranslation.x, 5.01f);
    EXPECT_TRUE(h.wallPushFlags[2]);
    EXPECT_FALSE(h.wallPushFlags[3]);
    EXPECT_EQ(h.easeFactor[1], 1.0f);
    EXPECT_EQ(h.easeIncrement, T_INC);
    // On a pushed axis the next easing step sets current to target and zeroes easeFactor[1].
    h.updateMolecule();
    EXPECT_EQ(h.currentTranslation.x, h.targetTranslation.x);
    EXPECT_EQ(h.easeFactor[1], 0.0f);
    EXPECT_EQ(h.hapticTransform[12], h.currentTranslation.x);
    EXPECT_EQ(h.hapticTransform[14], -400.0f);

    h.HIP = Vector3d(0, 0, 0);
    h.hapticsTranslate();
    EXPECT_FALSE(h.wallPushFlags[2]) << "back inside clears the flag";
}

TEST_F(Navigation, WallsPerAxis)
{
    struct Case {
        Vector3d hip;
        int flag;           // wall flag expected set, -1 none
        Vector3d target;    // after the push
        bool jumpNext;      // the next easing step sets current = target on the pushed axis
    };
    // Flags by index: 0 min Z, 1 max Z, 2 min X, 3 max X, 4 max Y, 5 min Y; every case is 10 mm
    // past a wall, so a minimum wall raises the target by 0.01 and a maximum wall lowers it by
    // 0.01.
    const Case cases[] = {
        {{58, 0, 0}, 3, {4.99f, 6, -400}, true},      // max X
        {{0, -46, 0}, 5, {5, 6.01f, -400}, true},     // min Y
        {{0, 46, 0}, 4, {5, 5.99f, -400}, false},     // max Y: eases after the target instead
        {{0, 0, -31}, 0, {5, 6, -399.99f}, true},     // min Z
        {{0, 0, 31}, 1, {5, 6, -400.01f}, true},      // max Z
    };
    for (const Case& c : cases) {
        // h is reused across cases, so SetUp is rerun to restore boxes and translations, and the
        // flags, which SetUp does not touch, are cleared by hand at the end of each case.
        SetUp();
        h.HIP = c.hip;
        h.hapticsTranslate();
        for (int f = 0; f < 6; ++f)
            EXPECT_EQ(h.wallPushFlags[f], f == c.flag) << "flag " << f << " for case " << c.flag;
        EXPECT_FLOAT_EQ(h.targetTranslation.x, c.target.x);
        EXPECT_FLOAT_EQ(h.targetTranslation.y, c.target.y);
        EXPECT_FLOAT_EQ(h.targetTranslation.z, c.target.z);
        h.updateMolecule();
        EXPECT_EQ(h.currentTranslation == h.targetTranslation, c.jumpNext) << c.flag;
        for (bool& f : h.wallPushFlags)
            f = false;
    }
}

TEST_F(Navigation, ThroughTheTopWallTheMoleculeCatchesUpWithinTenTicks)
{
    h.HIP = Vector3d(0, 46, 0);
    h.hapticsTranslate();
    int ticks = 0;
    // The 100-tick cap ends the loop if the ease never lands exactly on the target.
    while (h.currentTranslation.y != h.targetTranslation.y && ticks < 100) {
        h.updateMolecule();
        ++ticks;
    }
    EXPECT_GE(ticks, 10);
    EXPECT_LE(ticks, 12);
}

TEST_F(Navigation, OnAMaximumWallTheAxisStopsAndANaNChangesNothing)
{
    // The target is set away from the current translation so that the stop on the wall is visible.
    h.targetTranslation = Vector3d(9, 9, 9);
    h.HIP = Vector3d(48, 0, 0);
    h.wallPushFlags[3] = true;
    h.hapticsTranslate();
    EXPECT_EQ(h.targetTranslation.x, 5.0f) << "target back to the current translation";
    EXPECT_EQ(h.easeFactor[1], 1.0f);
    EXPECT_TRUE(h.wallPushFlags[3]) << "exactly on the wall leaves the flag";

    // On the maximum wall but below the minimum (a box turned inside out): the push through the minimum holds.
    h.innerWorkspace[0] = 60.0;
    h.hapticsTranslate();
    EXPECT_FLOAT_EQ(h.targetTranslation.x, 5.012f);
    h.innerWorkspace[0] = -48.0;

    // Every comparison with NaN is false, so no wall is detected and y and z keep 9.
    h.HIP = Vector3d(NAN, NAN, NAN);
    h.wallPushFlags[0] = true;
    h.hapticsTranslate();
    EXPECT_EQ(h.targetTranslation.y, 9.0f);
    EXPECT_EQ(h.targetTranslation.z, 9.0f);
    EXPECT_TRUE(h.wallPushFlags[0]);

    // With navigation off, the call clears all six flags and switches the ease step to T_INC_Z.
    h.setTranslates(false);
    h.hapticsTranslate();
    EXPECT_EQ(h.easeIncrement, T_INC_Z);
    for (bool f : h.wallPushFlags)
        EXPECT_FALSE(f);
}

TEST_F(Navigation, ScrollEasesSlowlyBeforeNavigationAndFastAfter)
{
    // A new object has never navigated, so scrolling eases slowly: over 95% of the way after 300
    // ticks, not yet there, and arriving within 10100 ticks in total.
    Haptics fresh(1280, 720, nullptr);
    fresh.scrollUp();
    EXPECT_FLOAT_EQ(fresh.targetTranslation.z, 20.1f);
    int ticks = 0;
    for (; ticks < 300; ++ticks)
        fresh.updateMolecule();
    EXPECT_GT(fresh.currentTranslation.z, 0.95f * 20.1f);
    EXPECT_NE(fresh.currentTranslation.z, fresh.targetTranslation.z);
    while (fresh.currentTranslation.z != fresh.targetTranslation.z && ticks < 20000) {
        fresh.updateMolecule();
        ++ticks;
    }
    EXPECT_LE(ticks, 10100);

    h.HIP = Vector3d(0, 0, 0);
    h.hapticsTranslate(); // navigation used once: T_INC from now on
    h.scrollDown();
    // scrollDown restarts the Z ease from zero.
    EXPECT_EQ(h.easeFactor[0], 0.0f);
    ticks = 0;
    while (h.currentTranslation.z != h.targetTranslation.z && ticks < 100) {
        h.updateMolecule();
        ++ticks;
    }
    EXPECT_LE(ticks, 12);
}

TEST_F(Navigation, ArcballPointAcceleratesAlongTheDiagonalThenSnaps)
{
    // Worked count: the point moves 0.01 px more each tick, so n ticks cover 0.005·n·(n−1) px; the
    // 141.4 px diagonal from (100,100) to (200,200) takes about 169 ticks, above the 100 asserted.
    h.mouseDownRotate(100, 100);
    h.updateMoleculePosition(200, 200);
    std::vector<float> moved;
    Tuple2f_t last = h.arcballPoint;
    // Stops once the point reaches (200,200) exactly, or after 400 ticks.
    for (int i = 0; i < 400 && !(h.arcballPoint.X == 200 && h.arcballPoint.Y == 200); ++i) {
        h.updateMolecule();
        moved.push_back(std::hypot(h.arcballPoint.X - last.X, h.arcballPoint.Y - last.Y));
        last = h.arcballPoint;
    }
    ASSERT_GT(moved.size(), 100u);
    for (size_t i = 0; i + 1 < moved.size(); ++i)
        EXPECT_NEAR(moved[i], 0.01f * float(i), 2e-3) << "tick " << i;
    // The final move is shorter than the growing step would give, because the point snaps onto the
    // target.
    EXPECT_LT(moved.back(), 0.01f * float(moved.size()));
    EXPECT_EQ(h.rotationStep, 0.0f) << "snapped: the step starts again";
    EXPECT_NE(h.arcballTransform.M[0], 1.0f) << "the molecule turned";
    EXPECT_NE(h.hapticTransform[0], 1.0f);
}

TEST_F(Navigation, NoTurnWhileOnlyOneWindowCoordinateDiffers)
{
    h.mouseDownRotate(100, 100);
    // Only X differs, so the arcball point stays at 100 and no rotation is applied.
    h.updateMoleculePosition(180, 100);
    for (int i = 0; i < 50; ++i)
        h.updateMolecule();
    EXPECT_EQ(h.arcballPoint.X, 100.0f);
    EXPECT_EQ(h.arcballTransform.M[0], 1.0f);

    // reset sets both translations and returns lastRot to identity.
    h.reset(Vector3d(1, 2, 3));
    EXPECT_EQ(h.currentTranslation, Vector3d(1, 2, 3));
    EXPECT_EQ(h.targetTranslation, Vector3d(1, 2, 3));
    EXPECT_EQ(h.lastRot.M[0], 1.0f);
}

TEST_F(Navigation, MouseTranslationMovesTheTarget)
{
    // Dragging 50 px right and 50 px up moves the target by +1 in both x and y, so window y runs
    // opposite to the target's y.
    h.mouseDownTranslate(100, 100);
    h.updateMoleculeTranslation(150, 50);
    EXPECT_FLOAT_EQ(h.targetTranslation.x, 6.0f);
    EXPECT_FLOAT_EQ(h.targetTranslation.y, 7.0f);
    EXPECT_FLOAT_EQ(h.lastMouse[0], 3.0f);
    h.mouseUpTranslate(0, 0);
    EXPECT_EQ(h.lastMouse[1], 0.0f);
}

TEST_F(Navigation, InnerBoxGrowsAfterTheFirstEntryAndShrinksOnReset)
{
    // On the wall does not count as inside, so there is no first entry yet; growth waits until the
    // HIP is strictly inside the inner box.
    h.HIP = Vector3d(48, 0, 0); // on a wall
    EXPECT_FALSE(h.getFirstEntry());
    h.growHapticWS(0.03f);
    EXPECT_EQ(h.innerWorkspace[0], -48.0) << "no growth before the first entry";
    h.HIP = Vector3d(47.9f, 0, 0);
    EXPECT_TRUE(h.getFirstEntry());
    EXPECT_TRUE(h.firstEntry);

    int moving = 0;
    // Each call adds 0.03 to the progress while the min X edge moves from the inner value toward
    // the usable -96.
    for (int call = 1; call <= 40; ++call) {
        const double before = h.innerWorkspace[0];
        const bool pending = h.growPending;
        h.growHapticWS(0.03f);
        if (h.innerWorkspace[0] != before)
            ++moving;
        if (pending && !h.growPending) {
            EXPECT_EQ(call, 35) << "the 35th call ends the growth";
        }
    }
    EXPECT_EQ(moving, 33) << "34 calls with progress 0 to 0.99; the first moves nothing";
    EXPECT_LT(h.innerWorkspace[0], -95.0);
    EXPECT_GT(h.innerWorkspace[0], -96.0);

    // The flag is set first so the reset can be seen clearing it.
    h.wallPushFlags[4] = true;
    h.resetWorkspace();
    EXPECT_EQ(h.innerWorkspace[0], -48.0);
    EXPECT_FALSE(h.firstEntry);
    EXPECT_TRUE(h.growPending);
    EXPECT_FALSE(h.wallPushFlags[4]);
    EXPECT_EQ(h.growProgress, 0.0f);
}

namespace {

class TickNavigation : public DeviceTest {
protected:
    void SetUp() override
    {
        // A one-atom molecule runs through the device path on the simulator; the stylus is placed
        // at z 60, outside the Omni inner box's ±21 in Z, before the molecule is attached, and one
        // tick lets the servo see the new state.
        DeviceTest::SetUp();
        molecule = buildMolecule({{0, 0, 0}});
        ASSERT_TRUE(molecule);
        ASSERT_TRUE(start());
        moveTo(Vector3d(0, 0, 60));
        device->resetProteinData(molecule.get(), Vector3d(0, 0, 0));
        device->setTranslates(true);
        tick();
    }
    std::unique_ptr<Protein> molecule;
};

} // namespace

TEST_F(TickNavigation, StylusButtonTurnsTheMoleculeAndReportsTheReleaseOnce)
{
    // The diagonals are set to 1, then the projection's x and y scale by 0.01 over a 1280×720
    // viewport, so the stylus at x 0 maps to the window centre, X 640.
    ViewMatrices m;
    for (int i = 0; i < 16; i += 5)
        m.modelView[i] = m.projection[i] = 1.0;
    m.projection[0] = m.projection[5] = 0.01; // 100 mm to the window edge
    m.viewport[2] = 1280;
    m.viewport[3] = 720;
    sharedViewMatrices.publish(m);

    // The stylus enters the box without buttons in 20 steps, then one tick with button 1 starts
    // the stylus rotation.
    moveTo(Vector3d(0, 0, 10), 20);
    moveTo(Vector3d(0, 0, 10), 1, 1);
    EXPECT_TRUE(device->stylusRotating);
    EXPECT_FLOAT_EQ(device->arcballPoint.X, 640.0f);
    // 200 steps to (30,20,10) with the button held, then 300 more ticks at rest so the arcball can
    // catch up.
    moveTo(Vector3d(30, 20, 10), 200, 1);
    moveTo(Vector3d(30, 20, 10), 300, 1);
    EXPECT_FALSE(device->checkToggle()) << "still turning";
    EXPECT_NE(device->getTransform()[0], 1.0f);
    // Releasing the button ends the rotation; checkToggle reports that once.
    moveTo(Vector3d(30, 20, 10), 1, 0);
    EXPECT_FALSE(device->stylusRotating);
    EXPECT_TRUE(device->checkToggle());
    EXPECT_FALSE(device->checkToggle()) << "reported once";
    // Restores the default matrices so that later tests do not see these.
    sharedViewMatrices.publish(ViewMatrices{});
}

TEST_F(TickNavigation, EdgePushRunsOnlyWithoutButtonsAndNeedsAMolecule)
{
    moveTo(Vector3d(58, 0, 10), 100); // 10 mm through the Omni's max X wall
    EXPECT_TRUE(device->wallPushFlags[3]);
    const float x = device->targetTranslation.x;
    // Over 10 ticks on the wall the target drops 0.01 per tick, and the transform's x matches the
    // target because a pushed axis jumps rather than eases.
    tick(10);
    EXPECT_NEAR(device->targetTranslation.x, x - 10 * 0.01f, 1e-4);
    EXPECT_EQ(device->getTransform()[12], device->targetTranslation.x);

    // With button 2 held, the target stays where the ten ticks left it.
    moveTo(Vector3d(58, 0, 10), 10, 2); // second button: neither push nor rotation
    EXPECT_NEAR(device->targetTranslation.x, x - 10 * 0.01f, 1e-4);

    // Without a molecule no push happens, however far past the wall the stylus goes.
    device->resetProteinData(nullptr);
    const float detached = device->targetTranslation.x;
    moveTo(Vector3d(58, 0, 10), 10);
    EXPECT_EQ(device->targetTranslation.x, detached);
}
