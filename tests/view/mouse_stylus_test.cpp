// The mouse-driven stylus: a pointer over a screen point puts the hand (and the probe) under it, the wheel
// moves it in depth, Shift with the left button holds the first stylus button, a hand script turns it off.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "haptics/HapticTestSupport.h"
#include "platform/hd/Simulator.h"
#include "support/EnvGuard.h"
#include "support/ScratchDir.h"
#include "view/input/MouseStylus.h"

using view::MouseStylus;

namespace {

constexpr int kWindowHeight = 900; // the GL window; the canvas (its top 860 rows) is the viewport
constexpr int kCanvasW = 1260, kCanvasH = 860;

void normalise(double v[3])
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i)
        v[i] /= l;
}

// The camera as the frame sets it: a look-at (here from above and aside, so that no axis lines up) with a
// 40 degree perspective, and the viewport anchored at the GL window's top.
ViewMatrices viewMatrices(const double eye[3], const double centre[3])
{
    ViewMatrices m;
    double f[3] = {centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]};
    normalise(f);
    const double up[3] = {0, 1, 0};
    double s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2], f[0] * up[1] - f[1] * up[0]};
    normalise(s);
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    double* mv = m.modelView;
    for (int i = 0; i < 3; ++i) {
        mv[4 * i + 0] = s[i];
        mv[4 * i + 1] = u[i];
        mv[4 * i + 2] = -f[i];
        mv[4 * i + 3] = 0.0;
    }
    mv[12] = -(s[0] * eye[0] + s[1] * eye[1] + s[2] * eye[2]);
    mv[13] = -(u[0] * eye[0] + u[1] * eye[1] + u[2] * eye[2]);
    mv[14] = f[0] * eye[0] + f[1] * eye[1] + f[2] * eye[2];
    mv[15] = 1.0;

    const double zNear = 2.7474774, zFar = zNear + 18000.0, aspect = double(kCanvasW) / kCanvasH;
    const double cot = 1.0 / std::tan(20.0 * M_PI / 180.0);
    double* p = m.projection;
    p[0] = cot / aspect;
    p[5] = cot;
    p[10] = (zFar + zNear) / (zNear - zFar);
    p[11] = -1.0;
    p[14] = 2.0 * zFar * zNear / (zNear - zFar);
    m.viewport[0] = 0;
    m.viewport[1] = kWindowHeight - kCanvasH;
    m.viewport[2] = kCanvasW;
    m.viewport[3] = kCanvasH;
    return m;
}

const double kEye[3] = {60, 170, 400}, kCentre[3] = {0, 0, 0};

// Where a device point shows, in the main window's client coordinates.
void clientOf(const double p[3], const ViewMatrices& m, double& x, double& y)
{
    double w[3];
    ASSERT_TRUE(projectToWindow(p, m, w));
    x = w[0] + MouseStylus::kCanvasLeft;
    y = kWindowHeight - w[1] + MouseStylus::kCanvasTop;
}

struct Sent {
    double position[3];
    int buttons;
};

double distance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

class Stylus : public ::testing::Test {
protected:
    // Frames of 10 servo ticks until the hand has reached the pointer's point.
    void settle()
    {
        for (int i = 0; i < 1000 && distance(stylus.hand(), stylus.target()) > 0.0; ++i) {
            ticks += 10;
            stylus.step();
        }
        ASSERT_EQ(distance(stylus.hand(), stylus.target()), 0.0);
    }

    uint64_t ticks = 0;
    MouseStylus stylus{[this](const double p[3], int b) { sent.push_back({{p[0], p[1], p[2]}, b}); }, true,
                       [this] { return ticks; }};
    ViewMatrices m = viewMatrices(kEye, kCentre);
    std::vector<Sent> sent;
};

TEST_F(Stylus, PointerOverAScreenPointPutsTheHandUnderIt)
{
    const double startDepth = MouseStylus::eyeDepth(stylus.hand(), m);
    const int points[][2] = {{640, 460}, {10, 30}, {1269, 889}, {200, 700}, {1000, 100}, {641, 461}};
    for (const auto& pt : points) {
        ASSERT_TRUE(stylus.move(pt[0], pt[1], true, m, kWindowHeight));
        settle();
        ASSERT_FALSE(sent.empty());
        double x, y;
        clientOf(sent.back().position, m, x, y);
        EXPECT_NEAR(x, pt[0], 1e-6) << pt[0] << "," << pt[1];
        EXPECT_NEAR(y, pt[1], 1e-6) << pt[0] << "," << pt[1];
        EXPECT_NEAR(MouseStylus::eyeDepth(stylus.hand(), m), startDepth, 1e-6) << "stays in the view plane";
        EXPECT_EQ(sent.back().buttons, 0);
    }
}

TEST_F(Stylus, HandGlidesToThePointerAtABoundedSpeed)
{
    ASSERT_TRUE(stylus.move(1200, 100, true, m, kWindowHeight)); // far from where the hand rests
    const double origin[3] = {0, 0, 0};
    const double far = distance(stylus.target(), origin);
    ASSERT_GT(far, 100.0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(distance(sent[0].position, origin), MouseStylus::kGlidePerTick, 1e-9) << "one tick's worth";

    stylus.move(1200, 100, true, m, kWindowHeight); // more events within the same tick move nothing
    EXPECT_EQ(sent.size(), 1u);

    ticks += 10; // a frame later
    stylus.step();
    EXPECT_NEAR(distance(sent.back().position, sent[0].position), 10 * MouseStylus::kGlidePerTick, 1e-9);

    ticks += 5000; // a long pause gathers no jump
    const Sent before = sent.back();
    stylus.step();
    EXPECT_NEAR(distance(sent.back().position, before.position),
                double(MouseStylus::kMostTicksPerStep) * MouseStylus::kGlidePerTick, 1e-9);

    settle();
    for (size_t i = 1; i < sent.size(); ++i)
        EXPECT_LE(distance(sent[i].position, sent[i - 1].position),
                  double(MouseStylus::kMostTicksPerStep) * MouseStylus::kGlidePerTick + 1e-9);
    const size_t count = sent.size();
    stylus.step();
    EXPECT_EQ(sent.size(), count) << "at the pointer nothing more is sent";
}

TEST_F(Stylus, WheelMovesInDepthUnderTheSamePoint)
{
    stylus.move(300, 200, true, m, kWindowHeight);
    settle();
    const double depth = MouseStylus::eyeDepth(stylus.hand(), m);
    ASSERT_TRUE(stylus.wheel(240, true, m)); // two notches forward: away from the viewer
    settle();
    EXPECT_NEAR(MouseStylus::eyeDepth(stylus.hand(), m), depth - 2 * MouseStylus::kDepthPerNotch, 1e-6);
    double x, y;
    clientOf(stylus.hand(), m, x, y);
    EXPECT_NEAR(x, 300, 1e-6);
    EXPECT_NEAR(y, 200, 1e-6);
    ASSERT_TRUE(stylus.wheel(-120, true, m));
    settle();
    EXPECT_NEAR(MouseStylus::eyeDepth(stylus.hand(), m), depth - MouseStylus::kDepthPerNotch, 1e-6);
}

TEST_F(Stylus, WheelStopsShortOfTheCamera)
{
    const size_t before = sent.size();
    // The hand rests about 440 mm in front of the eye: a wheel pulling it past the eye is refused.
    EXPECT_TRUE(stylus.wheel(-120 * 200, true, m));
    stylus.step();
    EXPECT_EQ(sent.size(), before);
    EXPECT_LT(MouseStylus::eyeDepth(stylus.target(), m), -1.0);
}

TEST_F(Stylus, WithoutShiftTheEventsStayTheViews)
{
    EXPECT_FALSE(stylus.move(300, 200, false, m, kWindowHeight));
    EXPECT_FALSE(stylus.press(300, 200, true, false, m, kWindowHeight));
    EXPECT_FALSE(stylus.release(true)) << "no stylus button held";
    EXPECT_FALSE(stylus.wheel(120, false, m));
    EXPECT_FALSE(stylus.press(300, 200, false, true, m, kWindowHeight)) << "Shift with another button";
    EXPECT_TRUE(sent.empty());
}

TEST_F(Stylus, ShiftLeftButtonHoldsTheFirstStylusButtonUntilTheLeftButtonIsReleased)
{
    stylus.move(500, 400, true, m, kWindowHeight);
    settle();
    ASSERT_TRUE(stylus.press(500, 400, true, true, m, kWindowHeight));
    EXPECT_EQ(sent.back().buttons, 1);
    double x, y;
    clientOf(sent.back().position, m, x, y);
    EXPECT_NEAR(x, 500, 1e-6);
    ASSERT_TRUE(stylus.move(520, 400, true, m, kWindowHeight));
    EXPECT_EQ(sent.back().buttons, 1) << "dragging with the button held turns the molecule";
    EXPECT_FALSE(stylus.release(false)) << "another button's release";
    EXPECT_TRUE(stylus.release(true)) << "Shift already let go";
    EXPECT_EQ(sent.back().buttons, 0);
    EXPECT_FALSE(stylus.release(true));
}

TEST_F(Stylus, MatricesOfNoFrameLeaveTheHandAtRest)
{
    const ViewMatrices none; // zeros, before the first frame
    EXPECT_TRUE(stylus.move(300, 200, true, none, kWindowHeight));
    EXPECT_TRUE(stylus.wheel(120, true, none));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(stylus.hand()[0], 0.0);
    EXPECT_EQ(stylus.hand()[1], 0.0);
    EXPECT_EQ(stylus.hand()[2], 0.0);
}

// A script that was read drives the hand; one that was refused leaves the mouse to do it, and the message
// printed at start-up says so.
TEST(StylusScript, AReadHandScriptTakesPrecedenceARefusedOneLeavesTheMouseOn)
{
    const testsupport::ScratchDir dir("stylus");
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string script;
        bool used;
    };
    const Case cases[] = {
        {dir.write("good.txt", "0 0 10 0\n1 5 10 0 1\n"), true},
        {dir.write("comments.txt", "# nothing to do\n"), true},
        {dir.file("missing.txt"), false},
        {"/dev/zero", false},
        {fifo, false},
        {dir.write("bad.txt", "0 0 10 0\n1 x 10 0\n"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        testsupport::EnvGuard script("TESSOMAR_HAPTIC_SCRIPT", c.script);
        std::string error;
        hd::sim::configure(hd::sim::configFromEnvironment(&error));
        EXPECT_EQ(MouseStylus::handScriptSet(), c.used);
        MouseStylus stylus;
        EXPECT_EQ(stylus.enabled(), !c.used);
        EXPECT_EQ(stylus.move(300, 200, true, viewMatrices(kEye, kCentre), kWindowHeight), !c.used);
        EXPECT_EQ(error.empty(), c.used) << error;
        if (!c.used) {
            const std::string message = hd::sim::refusedScriptMessage(error);
            EXPECT_EQ(message.rfind("TESSOMAR_HAPTIC_SCRIPT: " + error + "; ", 0), 0u) << message;
            EXPECT_NE(message.find("Shift with the mouse over the view moves it"), std::string::npos) << message;
        }
    }
    testsupport::EnvGuard none("TESSOMAR_HAPTIC_SCRIPT");
    none.unset();
    hd::sim::configure(hd::sim::configFromEnvironment());
    EXPECT_FALSE(MouseStylus::handScriptSet());
    EXPECT_TRUE(MouseStylus().enabled());
}

// Through the simulated device and a device object: the stylus the servo tick reads ends up under the pointer.
class StylusDevice : public haptictest::DeviceTest {};

TEST_F(StylusDevice, TheDeviceStylusFollowsThePointer)
{
    hd::sim::configure(haptictest::manualConfig("PHANTOM Omni", false));
    ASSERT_TRUE(start());
    const ViewMatrices m = viewMatrices(kEye, kCentre);
    MouseStylus stylus; // drives hd::sim::setHand
    ASSERT_TRUE(stylus.enabled()) << "run without TESSOMAR_HAPTIC_SCRIPT";
    const int points[][2] = {{640, 460}, {400, 300}, {900, 650}};
    for (const auto& pt : points) {
        ASSERT_TRUE(stylus.move(pt[0], pt[1], true, m, kWindowHeight));
        for (int frame = 0; frame < 300; ++frame) { // the view's frames: the hand glides, the stylus follows
            tick(10);
            stylus.step();
        }
        tick(2000); // the stylus settles on its spring
        EXPECT_FALSE(device->getMyErrors()->velocityExceeded);
        const Vector3d hip = device->copyDrawState().HIP;
        const double p[3] = {hip.x, hip.y, hip.z};
        double x, y;
        clientOf(p, m, x, y);
        EXPECT_NEAR(x, pt[0], 0.5);
        EXPECT_NEAR(y, pt[1], 0.5);
    }
}

} // namespace
