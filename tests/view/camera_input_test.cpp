// Zoom steps, and rotation, translation and navigation switches forwarded to the device workspace or applied
// to the view's own state, against a recording fake of the device hooks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RecordingHooks.h"
#include "ViewFields.h"
#include "view/input/CameraInput.h"

using namespace view;
using viewtest::RecordingHooks;
using viewtest::ViewFields;

namespace {

using Calls = std::vector<std::string>;

Matrix3f_t identity3()
{
    // Value-initialization zeroes all nine floats; the 3x3 diagonal sits at 0, 4 and 8.
    Matrix3f_t m{};
    m.M[0] = m.M[4] = m.M[8] = 1.0f;
    return m;
}

Matrix4f_t identity4()
{
    // Same for the sixteen floats of a 4x4, whose diagonal sits at 0, 5, 10 and 15.
    Matrix4f_t m{};
    m.M[0] = m.M[5] = m.M[10] = m.M[15] = 1.0f;
    return m;
}

// The device states the input distinguishes.
enum class Device { None, NotInUse, InUse, InUseNavigating };

class Input : public ::testing::Test {
public:
    // Only InUseNavigating counts as navigating. Because link writes v.hapticsTransformations,
    // each call resets that field. None gives an empty link. Every other state points at the
    // recording hooks, with the flag true except for NotInUse.
    DeviceLink link(Device d)
    {
        v.hapticsTransformations = d == Device::InUseNavigating;
        if (d == Device::None)
            return {};
        return {&hooks, d != Device::NotInUse};
    }
    // The camera functions update the fixture's own arcball fields through this, as the later
    // checks of MousePt and Transform rely on.
    ViewArcball arcball() { return {ball, Transform, LastRot, ThisRot, MousePt}; }

    ViewFields v;
    Device currentDevice = Device::None;
    RecordingHooks hooks;
    Vector3d translationVector;
    ArcBall_t ball{640.0f, 480.0f};
    Matrix4f_t Transform = identity4();
    Matrix3f_t LastRot = identity3(), ThisRot = identity3();
    Tuple2f_t MousePt{};
};

TEST_F(Input, CameraZoomStepsAndLimits)
{
    struct Case {
        bool in;
        float from, to;
    };
    // The table pins the limits. A step in subtracts 20.1 from 100, and from 40.2 it lands exactly
    // on 20.1. From 20.1 or from 5 nothing moves. A step out adds 20.1 to 100 but leaves 0 and -3
    // as they are.
    const Case cases[] = {
        {true, 100.0f, 100.0f - 20.1f}, {true, 40.2f, 40.2f - 20.1f}, {true, 20.1f, 20.1f}, {true, 5.0f, 5.0f},
        {false, 100.0f, 120.1f},        {false, 0.0f, 0.0f},          {false, -3.0f, -3.0f},
    };
    for (const Case& c : cases) {
        v.newCamZ = c.from;
        v.zoomT = 0.7f;
        if (c.in)
            camera::scrollUpView(v);
        else
            camera::scrollDownView(v);
        EXPECT_FLOAT_EQ(v.newCamZ, c.to) << (c.in ? "in from " : "out from ") << c.from;
        EXPECT_EQ(v.zoomT, 0.0f) << "the easing restarts even when nothing moved";
    }
}

TEST_F(Input, MoleculeZoomGoesToTheWorkspaceOnlyWithADeviceInUse)
{
    // With the device in use the scrolls go to the hooks and translationVector stays zero. Without
    // it, two ups and one down leave z at a net +20.1, one step.
    camera::scrollUp(link(Device::InUse), translationVector);
    camera::scrollDown(link(Device::InUse), translationVector);
    EXPECT_EQ(hooks.calls, (Calls{"scrollUp", "scrollDown"}));
    EXPECT_EQ(translationVector, Vector3d(0, 0, 0));

    for (Device d : {Device::None, Device::NotInUse}) {
        hooks.calls.clear();
        translationVector = Vector3d(0, 0, 0);
        camera::scrollUp(link(d), translationVector);
        camera::scrollUp(link(d), translationVector);
        camera::scrollDown(link(d), translationVector);
        EXPECT_TRUE(hooks.calls.empty());
        EXPECT_FLOAT_EQ(translationVector.z, 20.1f);
    }
}

TEST_F(Input, EachDragOperationReachesTheRightPlace)
{
    struct Case {
        Device device;
        std::function<void(Input&)> run;
        Calls calls;
        const char* what;
    };
    auto rotateDown = [](Input& t) {
        camera::mouseDownRotate(t.v, t.link(t.currentDevice), t.arcball(), 100, 150);
    };
    auto rotateDrag = [](Input& t) {
        camera::updateMoleculePosition(t.v, t.link(t.currentDevice), t.arcball(), 120, 160);
    };
    auto translateDown = [](Input& t) { camera::mouseDownTranslate(t.v, t.link(t.currentDevice), 100, 50); };
    auto translateDrag = [](Input& t) {
        camera::updateMoleculeTranslation(t.v, t.link(t.currentDevice), t.translationVector, 150, 25);
    };
    auto translateUp = [](Input& t) { camera::mouseUpTranslate(t.v, t.link(t.currentDevice), 150, 25); };
    // Each lambda builds its link from currentDevice when it runs, so one lambda serves every
    // device state. An empty list means the hooks were never reached. Rotation stops reaching them
    // while navigating; translation does not.
    const Case cases[] = {
        {Device::InUse, rotateDown, {"mouseDownRotate(100,150)"}, "rotation, navigation off"},
        {Device::InUse, rotateDrag, {"updateMoleculePosition(120,160)"}, "rotation drag, navigation off"},
        {Device::InUseNavigating, rotateDown, {}, "navigation on: the stylus rotates, not the mouse"},
        {Device::InUseNavigating, rotateDrag, {}, "navigation on"},
        {Device::NotInUse, rotateDown, {}, "device object not in use: the view's arcball"},
        {Device::None, rotateDown, {}, "no device object: nothing"},
        {Device::InUse, translateDown, {"mouseDownTranslate(100,50)"}, "translation"},
        {Device::InUseNavigating, translateDown, {"mouseDownTranslate(100,50)"}, "translation ignores navigation"},
        {Device::InUse, translateDrag, {"updateMoleculeTranslation(150,25)"}, "translation drag"},
        {Device::InUse, translateUp, {"mouseUpTranslate(150,25)"}, "translation release"},
        {Device::None, translateDrag, {}, "no device: the view's translation"},
    };
    for (const Case& c : cases) {
        hooks.calls.clear();
        currentDevice = c.device;
        c.run(*this);
        EXPECT_EQ(hooks.calls, c.calls) << c.what;
    }
}

TEST_F(Input, ViewTranslationFollowsTheMouseInFiftiethsOfAPixel)
{
    // The press stores the mouse in fiftieths: 100/50 = 2 and 50/50 = 1. The move to 150,25 adds
    // (150-100)/50 = 1 in x and (50-25)/50 = 0.5 in y, then stores 150/50 = 3 and 25/50 = 0.5.
    camera::mouseDownTranslate(v, link(Device::None), 100, 50);
    EXPECT_FLOAT_EQ(v.oldMolXtrans, 2.0f);
    EXPECT_FLOAT_EQ(v.oldMolYtrans, 1.0f);
    camera::updateMoleculeTranslation(v, link(Device::NotInUse), translationVector, 150, 25);
    EXPECT_FLOAT_EQ(translationVector.x, 1.0f);  // right by (150 - 100) / 50
    EXPECT_FLOAT_EQ(translationVector.y, 0.5f);  // up, as the mouse's y grows downward
    EXPECT_FLOAT_EQ(v.oldMolXtrans, 3.0f);
    EXPECT_FLOAT_EQ(v.oldMolYtrans, 0.5f);
    EXPECT_TRUE(hooks.calls.empty());
}

TEST_F(Input, ViewArcballTurnsOnlyWhenADeviceObjectIsNotInUse)
{
    // With no device object the arcball is untouched, so Transform keeps its identity.
    camera::mouseDownRotate(v, link(Device::None), arcball(), 320, 240);
    camera::updateMoleculePosition(v, link(Device::None), arcball(), 420, 240);
    EXPECT_EQ(Transform.M[0], 1.0f) << "no device object: the arcball stays";

    // The drag of 100 pixels to the right lowers M[0] below 2. M[0]² + M[2]² stays 4 and M[5], the
    // y column, stays 2, so the rotation keeps the scale applied here.
    Matrix4fMulRotationScale(&Transform, 2.0f); // a scaled transform keeps its scale
    camera::mouseDownRotate(v, link(Device::NotInUse), arcball(), 320, 240);
    EXPECT_EQ(MousePt.X, 320.0f);
    camera::updateMoleculePosition(v, link(Device::NotInUse), arcball(), 420, 240);
    EXPECT_EQ(MousePt.X, 420.0f);
    // A drag to the right turns about y: x goes toward -z; the columns keep length 2.
    EXPECT_LT(Transform.M[0], 2.0f);
    EXPECT_NEAR(Transform.M[0] * Transform.M[0] + Transform.M[2] * Transform.M[2], 4.0f, 1e-4f);
    EXPECT_NEAR(Transform.M[5], 2.0f, 1e-5f);
    EXPECT_TRUE(hooks.calls.empty());
}

TEST_F(Input, NavigationSwitchesReachTheDeviceOnlyWhileInUse)
{
    // For None and NotInUse every switch is dropped. Nothing is recorded, and the getters return
    // false although the fake is armed to answer true.
    for (Device d : {Device::None, Device::NotInUse}) {
        hooks.calls.clear();
        auto l = link(d);
        camera::setHapticsTranslate(v, l, true);
        camera::setHapticTranslateAmount(l, 0.01f);
        hooks.toggle = true;
        hooks.translates = true;
        EXPECT_FALSE(camera::checkToggle(l));
        EXPECT_FALSE(camera::getTranslates(l));
        EXPECT_FALSE(v.hapticsTransformations);
        EXPECT_TRUE(hooks.calls.empty());
    }

    hooks.calls.clear();
    hooks.translates = false;
    auto l = link(Device::InUse);
    // In use, the switch both sets the view's flag and forwards setTranslates(1). That is why
    // getTranslates then answers true from the fake.
    camera::setHapticsTranslate(v, l, true);
    EXPECT_TRUE(v.hapticsTransformations);
    camera::setHapticTranslateAmount(l, 0.01f);
    EXPECT_TRUE(camera::getTranslates(l));
    hooks.toggle = true;
    EXPECT_TRUE(camera::checkToggle(l));
    EXPECT_FALSE(camera::checkToggle(l)) << "a released rotation is reported once";
    EXPECT_EQ(hooks.calls, (Calls{"setTranslates(1)", "setTransformAmount(0.01)", "getTranslates", "checkToggle",
                                  "checkToggle"}));
}

TEST_F(Input, CameraPointForLabelsInMoleculeCoordinates)
{
    // With no device object the camera point is (0, 0, dist).
    EXPECT_EQ(camera::cameraPointForLabels(300.0f, link(Device::None)), (std::array<float, 3>{0, 0, 300}));

    // Molecule turned a quarter about y and pushed 500 away: the camera 800 in front of it, along its -x.
    hooks.transform = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, -500, 1};
    // Both states give the same point, so this query needs only a device object, not one in use.
    // The -500 translation and the distance of 300 give 800, which the quarter turn lays along -x.
    for (Device d : {Device::NotInUse, Device::InUse}) {
        const auto c = camera::cameraPointForLabels(300.0f, link(d));
        EXPECT_NEAR(c[0], -800.0f, 1e-3f);
        EXPECT_NEAR(c[1], 0.0f, 1e-3f);
        EXPECT_NEAR(c[2], 0.0f, 1e-3f);
    }
}

} // namespace
