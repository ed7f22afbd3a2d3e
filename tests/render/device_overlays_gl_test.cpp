// A started simulated device builds its display lists through the view's hook and draws its box from them.
#include <GL/glew.h>

#include <cmath>
#include <string>

#include "GlHarness.h"
#include "haptics/SensAbleHaptics.h"
#include "platform/hd/Simulator.h"
#include "render/overlays/DeviceOverlays.h"

namespace {

// With a manual clock the simulated servo loop advances only through runTicks, so each test
// controls when device state changes.
hd::sim::Config manual()
{
    hd::sim::Config c;
    c.clock = hd::sim::Clock::Manual;
    return c;
}

class DeviceOverlaysGl : public glharness::GlTest {
protected:
    void SetUp() override
    {
        glharness::GlTest::SetUp();
        hd::sim::configure(manual());
    }
    void TearDown() override
    {
        // Clears the static hook so later tests start devices without building display lists.
        Haptics::displayListBuilder = nullptr;
        // Returns the simulator to a manual clock so this test's configuration does not reach the
        // next test.
        hd::sim::configure(manual());
        glharness::GlTest::TearDown();
    }
};

TEST_F(DeviceOverlaysGl, StartUpBuildsTheListsAndTheBoxIsDrawnFromThem)
{
    // The hook must be installed before initHD, which is when the device's lists get built.
    installHapticDisplayListBuilder();
    SensAbleHaptics device(256, 256, nullptr);
    ASSERT_TRUE(device.initHD());
    // All four of the device's display list names must be valid after start-up.
    for (unsigned list : {device.unitCylinderList, device.arrowConeList, device.arrowDiskList, device.cornerSphereList})
        EXPECT_TRUE(glIsList(list)) << list;
    // Three servo ticks, so the device has state before its workspace is drawn.
    hd::sim::runTicks(3);

    glharness::Framebuffer fb(256, 256);
    ASSERT_TRUE(fb.complete());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Orthographic ±150 in x and y with a depth range of ±300.
    glOrtho(-150, 150, -150, 150, -300, 300);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Tilted and turned, so the box is drawn obliquely.
    glRotated(20, 1, 0, 0);
    glRotated(-30, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_COLOR_MATERIAL);
    renderWorkspace(device, false);
    // The call with false must leave lighting disabled behind it.
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    renderWorkspace(device, true);
    const glharness::Image image = fb.read();
    glharness::savePng(image, "device_overlays_workspace");
    int yellow = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        yellow += image.rgba[i] > 0.1f && std::fabs(image.rgba[i] - image.rgba[i + 1]) < 0.05f &&
                  image.rgba[i + 2] < 0.02f;
    EXPECT_GT(yellow, 300) << "the box is yellow before the device point first entered it";

    const unsigned cylinder = device.unitCylinderList;
    // Releasing deletes the list and zeroes the field, so a second release would find nothing left
    // to delete.
    releaseHapticDisplayLists(device);
    EXPECT_FALSE(glIsList(cylinder));
    EXPECT_EQ(device.unitCylinderList, 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(DeviceOverlaysGl, ClosingTheDeviceLeavesNoListOrTextureBehind)
{
    installHapticDisplayListBuilder();
    SensAbleHaptics device(256, 256, nullptr);
    ASSERT_TRUE(device.initHD());
    // The texture is loaded from the bin folder of the build tree.
    const std::string resources = std::string(TESSOMAR_BINARY_DIR) + "/bin";
    loadTexture(device, resources);
    const unsigned first = device.crosshairTexture;
    ASSERT_TRUE(glIsTexture(first)) << "Textures/Crosshairsnew2.tga beside the executables";
    // A second load replaces the texture instead of leaking the first.
    loadTexture(device, resources);
    // Passes if the first texture was deleted or if the second load reused its name.
    EXPECT_FALSE(glIsTexture(first) && first != device.crosshairTexture);
    const unsigned texture = device.crosshairTexture;
    const unsigned lists[4] = {device.unitCylinderList, device.arrowConeList, device.arrowDiskList,
                               device.cornerSphereList};

    // One call releases the crosshair texture and all four display lists.
    releaseDeviceOverlays(device);
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_EQ(device.crosshairTexture, 0u);
    for (unsigned list : lists)
        EXPECT_FALSE(glIsList(list)) << list;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
