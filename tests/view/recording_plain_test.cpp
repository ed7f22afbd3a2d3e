// Counter texts, the capture area's read-back and colours, the sampling interval and the probe camera.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Clock.h"
#include "view/CaptureArea.h"
#include "view/InsetCamera.h"
#include "view/RecordingInterval.h"
#include "view/RecordingTexts.h"

namespace {

using recording::CaptureRect;

TEST(RecordingTexts, CountersAndCaptureSizes)
{
    EXPECT_EQ(recording::counterText(0), "0000");
    EXPECT_EQ(recording::counterText(7), "0007");
    EXPECT_EQ(recording::counterText(9999), "9999");
    EXPECT_EQ(recording::counterText(10000), "ERR0");
    EXPECT_EQ(recording::captureSizeText(5), "0005");
    EXPECT_EQ(recording::captureSizeText(1280), "1280");
    EXPECT_EQ(recording::captureSizeText(12345), "12345");
    EXPECT_EQ(recording::captureSizeText(-5), "-005");
}

TEST(CaptureArea, ReadBackIsClippedToTheCanvas)
{
    struct Case {
        CaptureRect rect;
        int canvasW, canvasH;
        int x, y, w, h, bx, by;
    };
    const Case cases[] = {
        {{0, 0, 1280, 360}, 1900, 860, 0, 0, 1280, 360, 0, 0},
        {{10, 20, 710, 320}, 1900, 860, 10, 20, 700, 300, 0, 0},
        // The canvas shrank under a running capture: the right and top are cut off.
        {{0, 0, 1280, 360}, 1000, 300, 0, 0, 1000, 300, 0, 0},
        {{-20, -5, 100, 100}, 1000, 300, 0, 0, 100, 100, 20, 5},
    };
    for (const Case& c : cases) {
        recording::ReadBack plan = recording::planReadBack(c.rect, {0, 0, c.canvasW, c.canvasH});
        EXPECT_EQ(plan.canvasX, c.x);
        EXPECT_EQ(plan.canvasY, c.y);
        EXPECT_EQ(plan.width, c.w);
        EXPECT_EQ(plan.height, c.h);
        EXPECT_EQ(plan.bufferX, c.bx);
        EXPECT_EQ(plan.bufferY, c.by);
    }
    // A canvas taller than its window: only the rows the window holds (from 60 up) are read.
    recording::ReadBack tall = recording::planReadBack({0, 0, 100, 100}, {0, 60, 1000, 300});
    EXPECT_EQ(tall.canvasY, 60);
    EXPECT_EQ(tall.height, 40);
    EXPECT_EQ(tall.bufferY, 60);
    EXPECT_TRUE(recording::planReadBack({1200, 0, 1280, 360}, {0, 0, 1000, 300}).empty());
    EXPECT_TRUE(recording::planReadBack({0, 0, 0, 360}, {0, 0, 1000, 300}).empty());
}

TEST(CaptureArea, OverlayColoursFollowTheCaptureState)
{
    using recording::OverlayColour;
    const OverlayColour red{1, 0, 0}, green{0, 1, 0}, grey{0.5f, 0.5f, 0.5f}, black{0, 0, 0};
    EXPECT_EQ(recording::overlayColours(false, 0).outline, red);
    EXPECT_EQ(recording::overlayColours(false, 0).marks, black);
    EXPECT_EQ(recording::overlayColours(true, 0).outline, green);
    EXPECT_EQ(recording::overlayColours(true, 5).marks, grey);
    EXPECT_EQ(recording::overlayColours(false, 5).outline, grey);
    EXPECT_EQ(recording::overlayColours(false, 5).marks, grey);
}

TEST(RecordingInterval, IntervalMustBeExceeded)
{
    ui::ManualClock clock;
    int64_t start = clock.counter();
    clock.advance(30000);
    EXPECT_FALSE(recording::intervalPassed(start, clock.counter(), clock.frequency(), 0.03125f));
    clock.advance(1250);
    EXPECT_FALSE(recording::intervalPassed(start, clock.counter(), clock.frequency(), 0.03125f)) << "exactly the interval";
    clock.advance(1);
    EXPECT_TRUE(recording::intervalPassed(start, clock.counter(), clock.frequency(), 0.03125f));
    // An interval of 0 takes every frame on which the counter moved.
    EXPECT_FALSE(recording::intervalPassed(clock.counter(), clock.counter(), clock.frequency(), 0.0f));
    EXPECT_TRUE(recording::intervalPassed(clock.counter() - 1, clock.counter(), clock.frequency(), 0.0f));
}

// The side axis a look-at builds from its direction and up vector; zero makes the camera undefined.
double sideLength(const recording::LookAt& v)
{
    double f[3] = {v.centre[0] - v.eye[0], v.centre[1] - v.eye[1], v.centre[2] - v.eye[2]};
    double n = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double& c : f)
        c /= n;
    double s[3] = {f[1] * v.up[2] - f[2] * v.up[1], f[2] * v.up[0] - f[0] * v.up[2], f[0] * v.up[1] - f[1] * v.up[0]};
    return std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
}

TEST(InsetCamera, LooksAlongTheStylusAndStaysDefinedAlongUp)
{
    const float probe[3] = {1.0f, 2.0f, 3.0f};
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    recording::LookAt straight = recording::insetLookAt(probe, m);
    EXPECT_DOUBLE_EQ(straight.eye[2], 3.0);
    EXPECT_DOUBLE_EQ(straight.centre[0], 1.0);
    EXPECT_DOUBLE_EQ(straight.centre[2], -7.0) << "ten units along the stylus's -z";
    EXPECT_DOUBLE_EQ(straight.up[1], 1.0);

    // Stylus z axis along +y, then along -y (a rotation of 90 degrees about x either way).
    for (double sign : {1.0, -1.0}) {
        double r[16] = {1, 0, 0, 0, 0, 0, -sign, 0, 0, sign, 0, 0, 0, 0, 0, 1};
        recording::LookAt v = recording::insetLookAt(probe, r);
        EXPECT_NEAR(v.centre[1], 2.0 - 10.0 * sign, 1e-12);
        EXPECT_GT(sideLength(v), 0.99) << "stylus along " << sign << " y";
    }
    // No stylus transform: the camera still looks somewhere.
    recording::LookAt none = recording::insetLookAt(probe, nullptr);
    EXPECT_GT(sideLength(none), 0.99);
    double zero[16] = {};
    EXPECT_GT(sideLength(recording::insetLookAt(probe, zero)), 0.99);
}

} // namespace
