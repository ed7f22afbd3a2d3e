// The capture-area overlay by pixel probes: outline, corner marks and move icon in the colours of each state.
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GlHarness.h"
#include "support/Require.h"
#include "view/CaptureOverlay.h"

namespace {

using recording::CaptureRect;

// The fixture's framebuffer and the overlay call both use this 400 x 300 size, so a probe at (x,
// y) reads the pixel the overlay drew at (x, y).
constexpr int kWidth = 400, kHeight = 300;

// Each test gets a fresh GL context, an offscreen framebuffer and a 32 x 32 icon texture; when no
// context can be made, the test is marked unavailable rather than failed.
class CaptureOverlayGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why = glharness::makeContext();
        // An empty reason means the context is ready; any other text explains why GL cannot run
        // here.
        if (!why.empty())
            TESSOMAR_UNAVAILABLE(why);
        fb = std::make_unique<glharness::Framebuffer>(kWidth, kHeight);
        ASSERT_TRUE(fb->complete());
        // A blue icon, opaque: where it lands is easy to tell.
        std::vector<uint8_t> blue(32 * 32 * 4);
        // The stride is four bytes per RGBA texel; only blue and alpha are set, and red and green
        // stay at the zero the vector was filled with.
        for (size_t i = 0; i < blue.size(); i += 4) {
            blue[i + 2] = 255;
            blue[i + 3] = 255;
        }
        glGenTextures(1, &icon);
        glBindTexture(GL_TEXTURE_2D, icon);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, blue.data());
        // GL_REPLACE makes the texture's own colour show, whatever the current colour, so the icon
        // probes read pure blue.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
    void TearDown() override
    {
        // The icon is still 0 when SetUp stopped before generating the texture, so there is
        // nothing to delete.
        if (icon)
            glDeleteTextures(1, &icon);
        fb.reset();
        glharness::releaseContext();
    }

    // The frame is cleared to black, so any probe that expects black checks that the overlay drew
    // nothing there; afterwards the GL error state and the caller's lighting are checked before
    // the pixels are read back.
    glharness::Image draw(const CaptureRect& rect, bool capturing, int frames)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The scene leaves its lights and fog on; the overlay must not be lit by them.
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_FOG);
        recording::drawCaptureAreaOverlay(rect, recording::overlayColours(capturing, frames), icon, kWidth, kHeight);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << "the caller's state comes back";
        return fb->read();
    }

    std::unique_ptr<glharness::Framebuffer> fb;
    GLuint icon = 0;
};

struct Rgb {
    float r, g, b;
};

::testing::AssertionResult isColour(const glharness::Image& image, int x, int y, Rgb want)
{
    // Each channel may differ by less than 0.02 from the wanted value, which allows for rounding
    // in the read-back.
    const float* p = image.pixel(x, y);
    if (std::fabs(p[0] - want.r) < 0.02f && std::fabs(p[1] - want.g) < 0.02f && std::fabs(p[2] - want.b) < 0.02f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << p[0] << ", " << p[1] << ", "
                                         << p[2] << "), want (" << want.r << ", " << want.g << ", " << want.b << ")";
}

TEST_F(CaptureOverlayGl, ColoursFollowTheCaptureState)
{
    // An odd width (281): the icon's centre is (20 + 301) / 2 = 160 by integer division.
    const CaptureRect rect{20, 30, 301, 250};
    const Rgb red{1, 0, 0}, green{0, 1, 0}, grey{0.5f, 0.5f, 0.5f}, black{0, 0, 0}, blue{0, 0, 1};
    struct State {
        bool capturing;
        int frames;
        Rgb outline, marks;
        const char* name;
    };
    // Red outline and black marks only while the area is editable (not capturing, no frames); once
    // frames exist and capture has stopped, both turn grey.
    const State states[] = {{false, 0, red, black, "editable"},
                            {true, 0, green, grey, "capturing"},
                            {true, 4, green, grey, "capturing on"},
                            {false, 4, grey, grey, "stopped with frames"}};
    for (const State& s : states) {
        SCOPED_TRACE(s.name);
        glharness::Image image = draw(rect, s.capturing, s.frames);
        // Outline, four pixels wide on each edge.
        EXPECT_TRUE(isColour(image, 100, 30, s.outline));
        EXPECT_TRUE(isColour(image, 100, 249, s.outline));
        EXPECT_TRUE(isColour(image, 20, 150, s.outline));
        EXPECT_TRUE(isColour(image, 301, 150, s.outline));
        EXPECT_TRUE(isColour(image, 100, 34, black)) << "the outline is only four pixels wide";
        // Corner marks: 20-pixel points 10 pixels in from each corner.
        EXPECT_TRUE(isColour(image, 30, 40, s.marks));
        EXPECT_TRUE(isColour(image, 291, 40, s.marks));
        EXPECT_TRUE(isColour(image, 291, 240, s.marks));
        EXPECT_TRUE(isColour(image, 30, 240, s.marks));
        // (38, 48) still falls on the bottom-left mark, while (45, 55) lies past its 20-pixel
        // reach.
        EXPECT_TRUE(isColour(image, 38, 48, s.marks));
        EXPECT_TRUE(isColour(image, 45, 55, black));
        // The move icon, 32 x 32 around (160, 140).
        EXPECT_TRUE(isColour(image, 160, 140, blue));
        EXPECT_TRUE(isColour(image, 144, 124, blue));
        EXPECT_TRUE(isColour(image, 175, 155, blue));
        EXPECT_TRUE(isColour(image, 177, 140, black));
        EXPECT_TRUE(isColour(image, 160, 157, black));
        // Inside the area nothing else is drawn.
        EXPECT_TRUE(isColour(image, 80, 200, black));
        // Only the editable state is saved as an image.
        if (!s.capturing && s.frames == 0)
            glharness::savePng(image, "capture-overlay-editable");
    }
}

} // namespace
