// The view's window and context on the real display: the pixel format outcomes, the defaults, the resize rules.
#include "support/ViewTestSupport.h"

#include <GL/glu.h>

#include <QSurfaceFormat>

#include <cmath>
#include <filesystem>

#include "haptics/ViewMatrices.h"
#include "molecule/Atom.h"

using namespace OpenGLForm;
using viewtest::messages;

namespace {

class ViewWindowTest : public viewtest::ViewTest {};

TEST_F(ViewWindowTest, ConstructionMakesAContextWithDepthAndTheDefaults)
{
    VIEW_OR_UNAVAILABLE(400, 300);
    EXPECT_TRUE(messages().texts.empty());
    ASSERT_NE(view->m_hglrc, nullptr);
    GLint depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_GE(depthBits, 16);
    EXPECT_GE(stencilBits, 1);
    EXPECT_EQ(view->getStereoSupport(), view->m_hDC->window()->actualFormat().stereo());

    EXPECT_EQ(view->cp.X, 10);
    EXPECT_EQ(view->cp.Y, 30);
    EXPECT_EQ(view->cp.Width, 400);
    EXPECT_EQ(view->cp.Height, 300);
    EXPECT_FLOAT_EQ(SuperAtom::hapticRadius, 15.2f);
    EXPECT_FLOAT_EQ(SuperAtom::origHapticRadius, 15.2f);
    EXPECT_FLOAT_EQ(SuperAtom::defaultHapticRadius, 15.2f);
    EXPECT_EQ(view->videoMaxX, 390);  // 1280 clamped to the canvas by the first resize
    EXPECT_EQ(view->videoMaxY, 300);
    EXPECT_EQ(view->videoMinX, 10);
    EXPECT_FLOAT_EQ(view->camViewWidth, 80.0f);
    EXPECT_FLOAT_EQ(view->camViewHeight, 60.0f);
    EXPECT_EQ(view->VIDEO_WIDTH, 1280);
    EXPECT_EQ(view->VIDEO_HEIGHT, 360);
    EXPECT_TRUE(view->exportToMovie);
    EXPECT_FALSE(view->exportToImages);
    EXPECT_TRUE(view->showWorkspace);
    EXPECT_TRUE(view->firstLoad);
    EXPECT_FLOAT_EQ(view->slabAmount, -30.0f);
    EXPECT_FLOAT_EQ(view->eyeSeperation, 5.0f);
    EXPECT_EQ(view->lastFrameRate, 80);
    EXPECT_EQ(view->ScaleFactor, 22);
    EXPECT_FLOAT_EQ(view->percentageResiduesToLabel, 20.0f);
    EXPECT_EQ(view->FontSize, 1);
    EXPECT_EQ(view->our_font, &view->our_fontMedium);
    EXPECT_TRUE(view->fontsLoaded());
    EXPECT_EQ(view->directoryNameForImageExport, defaultImageExportFolder());
    EXPECT_TRUE(std::filesystem::is_directory(view->directoryNameForImageExport));
    EXPECT_NE(SuperAtom::sphereDisplayList, 0u);
    EXPECT_NE(SuperAtom::HR_sphereDisplayList, 0u);
    EXPECT_NE(view->resizeWindowHandleTexture, 0u);
    EXPECT_NE(view->moveVideoCaptureTexture, 0u);
    EXPECT_NE(view->m_fbo, 0u);
    EXPECT_NE(view->m_shadowMapper, nullptr);
    EXPECT_NE(view->hapticSlowError, nullptr);
    EXPECT_NE(view->movingMessageBoxWithResit, nullptr);
    EXPECT_EQ(trajectory_frequency, viewtest::manualClock().frequency());
}

}  // namespace
