// The view's frame on the real display: the order of its steps, the test scene, molecule frames in every mode,
// the matrices it publishes, the stereo option on a mono format and the easing of the idle step.
#include "support/ViewTestSupport.h"

#include <GL/glu.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "FramePictures.h"
#include "GlHarness.h"
#include "haptics/ViewMatrices.h"
#include "molecule/Atom.h"
#include "support/TestPdb.h"

using namespace OpenGLForm;
using testsupport::pdbPath;
using viewtest::isWhite;
using viewtest::nonWhitePixels;

namespace {

struct StepRecorder final : FrameObserver {
    std::vector<FrameStep> steps;
    void frameStep(FrameStep step) override { steps.push_back(step); }
};

class FrameTest : public viewtest::ViewTest {
protected:
    void TearDown() override
    {
        viewtest::releaseDevice(view.get(), device);
        viewtest::ViewTest::TearDown();
    }

    // The frame and its swap, as the timer tick runs them; the picture is read back before the swap.
    glharness::Image frame(const char* png = nullptr)
    {
        viewtest::drawFrame(*view);
        glharness::Image image = viewtest::readBackBuffer();
        if (png != nullptr) {
            EXPECT_FALSE(glharness::savePng(image, png).empty());
        }
        view->SwapOpenGLBuffers();
        return image;
    }

    bool load(const char* name)
    {
        const std::string path = pdbPath(name);
        if (!std::filesystem::exists(path))
            return false;
        view->makeCurrent();
        return viewtest::loadIntoView(*view, path);
    }

    std::unique_ptr<SensAbleHaptics> device;
};

TEST_F(FrameTest, WithoutAMoleculeTheFrameIsTheTestScene)
{
    VIEW_OR_UNAVAILABLE(480, 360);
    StepRecorder recorder;
    view->frameObserver = &recorder;
    view->takingSnapShots = true;  // sampling runs with or without a molecule
    const glharness::Image image = frame("view-test-scene");
    EXPECT_EQ(recorder.steps, (std::vector<FrameStep>{FrameStep::TrajectorySample, FrameStep::TestScene}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_FLOAT_EQ(view->rquad, -1.15f);
    EXPECT_FLOAT_EQ(view->rtri, 1.5f);

    // The red sphere of radius 8 covers the centre, the corners are background.
    const float* centre = image.pixel(240, 180);
    EXPECT_GT(centre[0], 0.3f);
    EXPECT_LT(centre[1], 0.1f);
    EXPECT_LT(centre[2], 0.1f);
    EXPECT_TRUE(isWhite(image.pixel(2, 2)));
    EXPECT_TRUE(isWhite(image.pixel(477, 357)));
    // Both grey spheres show somewhere: pixels with equal channels that are neither white nor black.
    int grey = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const float* p = image.pixel(x, y);
            if (!isWhite(p) && p[0] > 0.2f && std::fabs(p[0] - p[1]) < 0.02f && std::fabs(p[1] - p[2]) < 0.02f)
                ++grey;
        }
    EXPECT_GT(grey, 2000);

    // The scene turns by 1.15 degrees per frame.
    frame();
    EXPECT_FLOAT_EQ(view->rquad, -2.3f);
}

TEST_F(FrameTest, StepsRunInTheirOrderWithEveryHookSwitchedOn)
{
    VIEW_OR_UNAVAILABLE(480, 360);
    if (!load("1ubq.pdb"))
        TESSOMAR_UNAVAILABLE("1ubq.pdb not found");
    StepRecorder recorder;
    view->frameObserver = &recorder;
    view->takingSnapShots = true;
    view->showBasePlane = true;
    view->showProteinShadow = true;
    view->showProbeCamView = true;
    view->capturingImages = true;
    view->showCaptureArea = true;
    frame();
    EXPECT_EQ(recorder.steps,
              (std::vector<FrameStep>{FrameStep::TrajectorySample, FrameStep::Clear, FrameStep::ProgramCurrent,
                                      FrameStep::CameraMatrices, FrameStep::ShadowPass,
                                      FrameStep::RestoreProjection, FrameStep::Scene, FrameStep::ShadowCleanup,
                                      FrameStep::ProbeCamInset, FrameStep::FrameCapture,
                                      FrameStep::CaptureOverlay}));
    EXPECT_TRUE(view->showBasePlane) << "cleared only for the shadow pass";

    // The dual viewport skips the restore and draws its right half after the inset; without the base plane
    // there is no shadow pass, but the shadow option still cleans up after the scene.
    recorder.steps.clear();
    view->takingSnapShots = view->capturingImages = view->showCaptureArea = false;
    view->showBasePlane = false;
    view->multiview = true;
    frame();
    EXPECT_EQ(recorder.steps,
              (std::vector<FrameStep>{FrameStep::Clear, FrameStep::ProgramCurrent, FrameStep::CameraMatrices,
                                      FrameStep::Scene, FrameStep::ShadowCleanup, FrameStep::ProbeCamInset,
                                      FrameStep::DualViewport}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(FrameTest, EachFramePublishesItsCameraForTheServoThread)
{
    VIEW_OR_UNAVAILABLE(400, 300);
    if (!load("1ubq.pdb"))
        TESSOMAR_UNAVAILABLE("1ubq.pdb not found");
    frame();
    const ViewMatrices published = sharedViewMatrices.copy();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(published.modelView[i], modelView[i]);
        EXPECT_EQ(published.projection[i], projection[i]);
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(published.viewport[i], viewport[i]);
    EXPECT_EQ(published.viewport[2], 400);
    EXPECT_EQ(published.viewport[3], 300);
    // Without a device the camera sits 40 units behind currentCamZ on the z axis.
    EXPECT_NEAR(published.modelView[14], -(view->currentCamZ + 40.0), 1e-3);

    view->newCamZ = view->currentCamZ + 200;
    view->zoomT = 0.5f;
    frame();
    EXPECT_NE(sharedViewMatrices.copy().modelView[14], published.modelView[14]) << "a new frame, new matrices";
}

TEST_F(FrameTest, IdleEasesTheZoomWithAStepFromTheFrameRate)
{
    VIEW_OR_UNAVAILABLE(64, 64);
    struct {
        int rate;
        float step;
    } rates[] = {{80, 0.03f}, {40, 0.06f}, {160, 0.015f}, {-80, 0.03f}};
    for (const auto& r : rates) {
        view->setLastFrameTime(r.rate);
        view->Idle();
        EXPECT_FLOAT_EQ(view->zoomT_INC, r.step) << r.rate;
    }
    view->setLastFrameTime(80);
    view->currentCamZ = 100;
    view->newCamZ = 200;
    view->zoomT = 0;
    view->Idle();
    EXPECT_FLOAT_EQ(view->currentCamZ, 100.0f) << "the first step after a zoom command does not move";
    EXPECT_FLOAT_EQ(view->zoomT, 0.03f);
    view->Idle();
    EXPECT_FLOAT_EQ(view->currentCamZ, 103.0f);
    int steps = 0;
    while (view->currentCamZ != view->newCamZ && steps < 1000) {
        view->Idle();
        ++steps;
    }
    EXPECT_LT(steps, 40);
    EXPECT_FLOAT_EQ(view->currentCamZ, 200.0f);

    // A measured rate of 0: an infinite step, and the next step lands on the target.
    view->setLastFrameTime(0);
    view->currentCamZ = 200;
    view->newCamZ = 500;
    view->zoomT = 0;
    view->Idle();
    EXPECT_EQ(view->zoomT_INC, std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(view->currentCamZ, 200.0f);
    view->Idle();
    EXPECT_FLOAT_EQ(view->currentCamZ, 500.0f);
    EXPECT_FLOAT_EQ(view->zoomT, 0.0f);

    view->wireframe = true;
    view->Idle();
    GLint mode[2];
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
    view->wireframe = false;
    view->Idle();
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL);
}

// The dual viewport's far plane is the main view's (D + 18000): with D + 1800 a molecule farther than 1800
// units, as a large one is at its load distance, would vanish from both halves.
TEST_F(FrameTest, TheDualViewportKeepsADistantMoleculeInView)
{
    VIEW_OR_UNAVAILABLE(480, 240);
    if (!load("1ubq.pdb"))
        TESSOMAR_UNAVAILABLE("1ubq.pdb not found");
    view->currentCamZ = view->newCamZ = 2500;
    view->multiview = true;
    const glharness::Image image = frame("view-1ubq-dual-viewport");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    int left = 0, right = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (!isWhite(image.pixel(x, y)))
                ++(x < image.width / 2 ? left : right);
    EXPECT_GT(left, 100);
    EXPECT_GT(right, 100);
    EXPECT_NEAR(view->farDist, view->nearDist + 18000.0, 1e-9);
    EXPECT_NEAR(view->aspect, 1.0, 1e-12);
}

// The options that choose a frame's path, and which of them change the picture.
struct Mode {
    const char* name;
    bool shadows = false, hydrogens = false, waters = false, basePlane = false, probeShadow = false,
         proteinShadow = false, stereo = false, multiview = false, wireframe = false, grid = false,
         trajectory = false, slab = false, hapticLight = false, rotate = false, backbone = false,
         deviceDirection = false, inset = false;
};

void apply(COpenGL& v, const Mode& m)
{
    v.toggleShadows(m.shadows);
    v.hydroAction(m.hydrogens);
    v.waterAction(m.waters);
    v.setShowBasePlane(m.basePlane);
    v.setShowProbeShadow(m.probeShadow);
    v.setShowProteinShadow(m.proteinShadow);
    v.set3DMode(m.stereo);
    v.multiview = m.multiview;
    v.wireframe = m.wireframe;
    v.showGrid = m.grid;
    v.showProbeTrajectory = m.trajectory;
    v.setSlabMode(m.slab);
    v.toggleHapticLight(m.hapticLight);
    v.rotateMol = m.rotate;
    v.renderingBackbone = m.backbone;
    v.setShowDeviceDirection(m.deviceDirection);
    v.setShowProbeCamView(m.inset);
    v.updateShaders();
}

const Mode kModes[] = {
    {"mono"},
    {"shadows", true},
    {"hydrogens", false, true},
    {"waters", false, false, true},
    {"basePlane", false, false, false, true},
    {"probeShadow", false, false, false, true, true},
    {"proteinShadow", false, false, false, true, false, true},
    {"bothShadows", false, false, false, true, true, true},
    {"stereo", false, false, false, false, false, false, true},
    {"multiview", false, false, false, false, false, false, false, true},
    {"wireframe", false, false, false, false, false, false, false, false, true},
    {"grid", false, false, false, false, false, false, false, false, false, true},
    {"trajectory", false, false, false, false, false, false, false, false, false, false, true},
    {"slab", false, false, false, false, false, false, false, false, false, false, false, true},
    {"hapticLight", false, false, false, false, false, false, false, false, false, false, false, false, true},
    {"shadowsHapticLight", true, false, false, false, false, false, false, false, false, false, false, false, true},
    {"rotate", false, false, false, false, false, false, false, false, false, false, false, false, false, true},
    {"backbone", false, false, false, false, false, false, false, false, false, false, false, false, false, false,
     true},
    {"stereoBackbone", false, false, false, false, false, false, true, false, false, false, false, false, false,
     false, true},
    {"deviceDirection", false, false, false, false, false, false, false, false, false, false, false, false, false,
     false, false, true},
    {"everything", true, true, true, true, true, true, true, true, false, true, true, true, true, true, false,
     true, true},
};

TEST_F(FrameTest, NoGlErrorAfterAFrameInAnyModeWithOrWithoutADevice)
{
    VIEW_OR_UNAVAILABLE(320, 240);
    if (!load("1ubq.pdb"))
        TESSOMAR_UNAVAILABLE("1ubq.pdb not found");
    view->snapShotData = {Vector3d(0, 0, 0), Vector3d(10, 0, 0), Vector3d(20, 0, 0), Vector3d(30, 0, 0)};
    for (int withDevice = 0; withDevice < 2; ++withDevice) {
        if (withDevice) {
            device = viewtest::attachDevice(*view);
            if (!device)
                TESSOMAR_UNAVAILABLE("the simulated device did not start");
            viewtest::moveHand(Vector3d(0, 0, 0));
        }
        for (const Mode& m : kModes) {
            apply(*view, m);
            while (glGetError() != GL_NO_ERROR) {
            }
            frame();
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << m.name << (withDevice ? " with device" : "");
            EXPECT_EQ(view->showBasePlane, m.basePlane) << m.name;
            EXPECT_EQ(view->shadows, m.shadows) << m.name;
        }
        // Without shader support every frame path takes the fixed-function one.
        view->shaderYESNO = false;
        for (const Mode& m : kModes) {
            apply(*view, m);
            while (glGetError() != GL_NO_ERROR) {
            }
            frame();
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << m.name << " without programs";
        }
        view->shaderYESNO = true;
        apply(*view, Mode{"mono"});
    }
}

// With the simulated device attached the camera is the device's, the molecule follows the haptic transform
// and the probe is drawn at the contact point: the published matrices put it where the picture shows it.
TEST_F(FrameTest, AMoleculeFrameWithTheSimulatedDeviceShowsTheProbeWhereTheMatricesSay)
{
    VIEW_OR_UNAVAILABLE(480, 360);
    if (!load("1ubq.pdb"))
        TESSOMAR_UNAVAILABLE("1ubq.pdb not found");
    device = viewtest::attachDevice(*view);
    if (!device)
        TESSOMAR_UNAVAILABLE("the simulated device did not start");
    ASSERT_TRUE(view->activeDevice());
    viewtest::moveHand(Vector3d(30, 20, 60), 400);
    const glharness::Image image = frame("view-1ubq-device");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    const ViewMatrices m = sharedViewMatrices.copy();
    // The device camera: eye (0, h, currentCamZ) looking down -z.
    EXPECT_NEAR(m.modelView[13], -deviceParams.cameraHeightOffset, 1e-3);
    EXPECT_NEAR(m.modelView[14], -view->currentCamZ, 1e-3);
    float x, y, z;
    device->getSCP(x, y, z);
    const double scp[3] = {x, y, z};
    double win[3];
    ASSERT_TRUE(projectToWindow(scp, m, win));
    const float* p = image.pixel(int(win[0]), int(win[1]));
    EXPECT_GT(p[0], 0.5f);
    EXPECT_LT(p[1], 0.3f);
    EXPECT_GT(p[2], 0.5f) << "magenta probe at " << win[0] << ", " << win[1];
    EXPECT_GT(nonWhitePixels(image), 5000);

    // The molecule moves with the device's transform, not with the view's own translation.
    const Vector3d saved = translationVector;
    translationVector = Vector3d(5000, 0, 0);
    const glharness::Image same = frame();
    translationVector = saved;
    EXPECT_GT(nonWhitePixels(same), 5000);
}

// On a format without quad buffers the stereo option draws the mono picture, depth-tested, and never reaches
// the right buffer.
TEST_F(FrameTest, StereoOnAMonoFormatDrawsTheMonoPictureWithDepth)
{
    VIEW_OR_UNAVAILABLE(320, 240);
    if (view->getStereoSupport())
        GTEST_SKIP() << "this display has quad buffers";
    if (!load("1ubq.pdb"))
        TESSOMAR_UNAVAILABLE("1ubq.pdb not found");
    const glharness::Image mono = frame();
    view->set3DMode(true);
    const glharness::Image stereo = frame();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ASSERT_EQ(mono.rgba.size(), stereo.rgba.size());
    EXPECT_EQ(mono.rgba, stereo.rgba);
    EXPECT_GT(nonWhitePixels(stereo), 1000);

    // The depth buffer holds the molecule's depths, not the cleared 1.0 everywhere.
    view->Render();
    std::vector<float> depth(size_t(320) * 240);
    glReadPixels(0, 0, 320, 240, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    int near = 0;
    for (float d : depth)
        near += d < 0.9999f ? 1 : 0;
    EXPECT_GT(near, 1000);
}

}  // namespace
