// The harness itself: a context, a cleared and drawn frame buffer read back, a PNG written.
#include <filesystem>

#include "GlHarness.h"

using glharness::Framebuffer;

class GlHarnessTest : public glharness::GlTest {};

TEST_F(GlHarnessTest, DrawsIntoFramebufferAndReadsBack)
{
    // An 8 x 4 target. With identity matrices, clip x from -1 to 0 covers pixel columns 0 to 3, so
    // the red rectangle fills the left four columns and the blue clear colour stays in columns 4
    // to 7.
    Framebuffer fb(8, 4);
    ASSERT_TRUE(fb.complete());
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1.0f, 0.0f, 0.0f);
    glRectf(-1.0f, -1.0f, 0.0f, 1.0f);  // left half red
    glharness::Image image = fb.read();
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 4);
    // Column 3 is the last red column, so its blue channel is 0; column 4 is the first cleared
    // one, so its red is 0. Each check sits on one side of the split, one at row 0 and one at row
    // 3.
    EXPECT_FLOAT_EQ(image.pixel(0, 0)[0], 1.0f);
    EXPECT_FLOAT_EQ(image.pixel(3, 3)[2], 0.0f);
    EXPECT_FLOAT_EQ(image.pixel(4, 0)[0], 0.0f);
    EXPECT_FLOAT_EQ(image.pixel(7, 3)[2], 1.0f);
    std::string path = glharness::savePng(image, "harness_half_red");
    // An empty path means no PNG was written.
    ASSERT_FALSE(path.empty());
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlHarnessTest, FloatFramebufferKeepsUnroundedColours)
{
    // A float target keeps values a fixed-point buffer would clamp to [0, 1] or round to its
    // precision, such as 2.5, -0.25 and the seven-digit red.
    Framebuffer fb(2, 2, Framebuffer::Format::RGBA32F);
    ASSERT_TRUE(fb.complete());
    glClearColor(0.1234567f, 2.5f, -0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glharness::Image image = fb.read();
    EXPECT_FLOAT_EQ(image.pixel(1, 1)[0], 0.1234567f);
    EXPECT_FLOAT_EQ(image.pixel(1, 1)[1], 2.5f);
    EXPECT_FLOAT_EQ(image.pixel(1, 1)[2], -0.25f);
}

TEST(GlHarnessContext, SkipsWithReasonOrGivesCompatibilityContext)
{
    TESSOMAR_REQUIRE_GL();
    // Fixed-function calls must work: a core context would reject glBegin.
    glBegin(GL_POINTS);
    glVertex2f(0.0f, 0.0f);
    glEnd();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << glharness::contextDescription();
    glharness::releaseContext();
}
