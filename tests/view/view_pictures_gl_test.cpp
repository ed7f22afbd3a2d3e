// Frames of real molecules at 1280 x 720, saved under build/test-images for a person to look at: the test
// scene's counterpart for 1ubq and 2btv in mono, slab mode, backbone trace, and with shadows on and off.
#include "support/ViewTestSupport.h"

#include <cmath>
#include <filesystem>

#include "FramePictures.h"
#include "GlHarness.h"
#include "haptics/ViewMatrices.h"
#include "support/TestPdb.h"

using namespace OpenGLForm;
using testsupport::pdbPath;
using viewtest::nonWhitePixels;

namespace {

// The molecule's pixels (neither the white background nor the probe's magenta) and their mean brightness.
struct Shade {
    int pixels = 0;
    double mean = 0;
};

Shade shadeOf(const glharness::Image& image)
{
    Shade s;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const float* p = image.pixel(x, y);
            if (viewtest::isWhite(p) || (p[0] > 0.6f && p[1] < 0.3f && p[2] > 0.6f))
                continue;
            ++s.pixels;
            s.mean += (p[0] + p[1] + p[2]) / 3.0;
        }
    if (s.pixels > 0)
        s.mean /= s.pixels;
    return s;
}

class PictureTest : public viewtest::ViewTest, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override
    {
        viewtest::releaseDevice(view.get(), device);
        viewtest::ViewTest::TearDown();
    }

    glharness::Image frame(const std::string& png)
    {
        viewtest::drawFrame(*view);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << png;
        glharness::Image image = viewtest::readBackBuffer();
        EXPECT_FALSE(glharness::savePng(image, png).empty());
        view->SwapOpenGLBuffers();
        return image;
    }

    std::unique_ptr<SensAbleHaptics> device;
};

TEST_P(PictureTest, MonoSlabBackboneAndShadows)
{
    const std::string name = GetParam();
    const std::string path = pdbPath(name + ".pdb");
    if (!std::filesystem::exists(path))
        TESSOMAR_UNAVAILABLE(path + " not found");
    VIEW_OR_UNAVAILABLE(1280, 720);
    ASSERT_TRUE(viewtest::loadIntoView(*view, path));
    const std::string prefix = "view-" + name + "-";

    // Without a device: the view's own camera and transform.
    const int plain = nonWhitePixels(frame(prefix + "nodevice"));
    EXPECT_GT(plain, 20000);

    // The base plane lies under the scene origin: with the molecule moved there and the camera backed off,
    // its shadow falls on the plane (the probe's needs a device, below).
    const float e0 = view->protein->getMaxCoord().size();
    const Vector3d loaded = translationVector;
    translationVector = Vector3d(0, 0, 0);
    view->currentCamZ = view->newCamZ = 3.0f * e0 + 200.0f;
    view->setShowBasePlane(true);
    view->setShowProteinShadow(true);
    const glharness::Image shadowed = frame(prefix + "baseplane-shadows-on");
    view->setShowProteinShadow(false);
    const glharness::Image unshadowed = frame(prefix + "baseplane-shadows-off");
    view->setShowBasePlane(false);
    EXPECT_TRUE(view->showBasePlane == false && view->shadows == false);
    // Below the picture's centre the plane is darker where the molecule hides it from the light.
    int darker = 0;
    for (int y = 0; y < ScreenHeight / 2; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            darker += shadowed.pixel(x, y)[0] + 0.05f < unshadowed.pixel(x, y)[0] ? 1 : 0;
    EXPECT_GT(darker, 500);
    translationVector = loaded;
    view->currentCamZ = view->newCamZ = view->initialZoom;

    device = viewtest::attachDevice(*view);
    if (!device)
        TESSOMAR_UNAVAILABLE("the simulated device did not start");
    view->setShadowsUniform(1);
    viewtest::moveHand(Vector3d(0, 0, 0), 200);

    const int mono = nonWhitePixels(frame(prefix + "mono"));
    EXPECT_GT(mono, 20000);

    // The probe halfway into the molecule: the slab's near plane cuts the front atoms away.
    const float e = view->protein->getMaxCoord().size();
    viewtest::moveHand(Vector3d(0, 0, -e - 100 + 30), 400);
    float x, y, z;
    device->getSCP(x, y, z);
    view->setSlabMode(true);
    const glharness::Image slab = frame(prefix + "slab");
    view->setSlabMode(false);
    const glharness::Image unslabbed = frame(prefix + "probe-inside");
    EXPECT_NE(slab.rgba, unslabbed.rgba) << "probe at z " << z;
    viewtest::moveHand(Vector3d(0, 0, 0), 400);

    view->renderingBackbone = true;
    const int trace = nonWhitePixels(frame(prefix + "backbone"));
    view->renderingBackbone = false;
    EXPECT_GT(trace, 2000);
    EXPECT_LT(trace, mono);

    view->toggleShadows(true);
    view->updateShaders();
    const glharness::Image shadowLit = frame(prefix + "shadows-on");
    EXPECT_GT(nonWhitePixels(shadowLit), 20000);
    view->toggleShadows(false);
    view->updateShaders();
    const glharness::Image basicLit = frame(prefix + "shadows-off");
    // The same molecule, lit without the neighbours' dark lights: brighter.
    const Shade on = shadeOf(shadowLit), off = shadeOf(basicLit);
    EXPECT_NEAR(off.pixels, on.pixels, 0.02 * on.pixels);
    EXPECT_GT(off.mean, on.mean + 0.1);

    // With the device: the probe's shadow pass (drawn whatever lies in front of it) and the plane's lookup.
    view->setShowBasePlane(true);
    const glharness::Image plane = frame(prefix + "device-baseplane");
    view->setShowProteinShadow(true);
    view->setShowProbeShadow(true);
    const glharness::Image planeShadows = frame(prefix + "device-baseplane-shadows");
    // Against the frame before it: where the background was the plane appears, and the molecule and the probe
    // are covered by the light's marker sphere only while no shadow option is set.
    const glharness::Image* const planes[] = {&plane, &planeShadows};
    for (const glharness::Image* image : planes) {
        const bool lookup = image == &planeShadows;
        int planePixels = 0, covered = 0;
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x) {
                const float* was = basicLit.pixel(x, y);
                const float* p = image->pixel(x, y);
                if (viewtest::isWhite(was))
                    planePixels += !viewtest::isWhite(p) && std::fabs(p[0] - p[1]) < 0.02f ? 1 : 0;
                else
                    covered += std::fabs(was[0] - p[0]) + std::fabs(was[1] - p[1]) + std::fabs(was[2] - p[2]) > 0.05f ? 1 : 0;
            }
        EXPECT_GT(planePixels, 10000) << (lookup ? "with" : "without") << " the shadow lookup";
        if (lookup)
            EXPECT_EQ(covered, 0);
        else
            EXPECT_GT(covered, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Molecules, PictureTest, ::testing::Values("1ubq", "2btv"));

}  // namespace
