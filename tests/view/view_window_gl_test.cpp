// The view's window and context on the real display: the pixel format outcomes, the defaults, the resize rules.
#include "support/ViewTestSupport.h"

#include <GL/glu.h>


#include <cmath>
#include <filesystem>

#include "GlHarness.h"
#include "ShareWitness.h"
#include "haptics/ViewMatrices.h"
#include "molecule/Atom.h"

using namespace OpenGLForm;
using viewtest::messages;

namespace {

// Builds the view on the real display and checks its window and GL context. The checks cover the
// state after construction, the stereo request and its mono retry, a plain mono request, each
// simulated pixel-format failure, and the resize rules for canvas, viewport, camera inset and
// capture area. The slab near plane, the clear colour, the shadow program's uniform and the
// deletion of GL objects on Dispose are checked as well. Projection checks recover the near and
// far planes from the matrix with nearOf and farOf. A second context in the view's share group
// watches objects being deleted.
class ViewWindowTest : public viewtest::ViewTest {};

TEST_F(ViewWindowTest, ConstructionMakesAContextWithDepthAndTheDefaults)
{
    VIEW_OR_UNAVAILABLE(400, 300);
    // Records the context's description as a test property, so reports show which driver ran the
    // checks.
    RecordProperty("context", glharness::contextDescription());
    // A successful build shows no message box.
    EXPECT_TRUE(messages().texts.empty());
    ASSERT_NE(view->m_hglrc, nullptr);
    GLint depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_GE(depthBits, 16);
    EXPECT_GE(stencilBits, 1);
    // The stereo flag must agree with the format the window actually got, not the one it asked
    // for.
    EXPECT_EQ(view->getStereoSupport(), view->m_hDC->window()->actualFormat().stereo());
    EXPECT_TRUE(view->shaderYESNO);
    EXPECT_EQ(view->shader, view->shadowsShader.get());
    // Every one of the eight programs must exist and have linked; the ASSERT stops before a null
    // program would be dereferenced.
    for (const auto* program : {&view->perPixelOneLight, &view->perPixelTwoLight, &view->shadowsShader,
                                &view->shadowsShaderWithLight, &view->perPixelOneLightProtein,
                                &view->solidColorsProtein, &view->perPixelTwoLightProtein,
                                &view->shaderForBasePlaneShadow}) {
        ASSERT_NE(program->get(), nullptr);
        EXPECT_TRUE((*program)->linked);
    }
    // -1 would mean that the uniform was not found in the program.
    EXPECT_NE(view->SH_scalefactor_LOC, -1);
    EXPECT_NE(view->SH_shadows_LOC, -1);
    EXPECT_NE(view->SH_scaleShadows_LOC, -1);

    EXPECT_EQ(view->cp.X, 10);
    EXPECT_EQ(view->cp.Y, 30);
    EXPECT_EQ(view->cp.Width, 400);
    EXPECT_EQ(view->cp.Height, 300);
    // The canvas widget sits at the view's origin (10, 30) in the parent and lets mouse events
    // pass through it.
    EXPECT_EQ(view->canvasWidget()->geometry(), QRect(10, 30, 400, 300));
    EXPECT_EQ(view->canvasWidget()->parentWidget(), parent.get());
    EXPECT_TRUE(view->canvasWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FLOAT_EQ(SuperAtom::hapticRadius, 15.2f);
    EXPECT_FLOAT_EQ(SuperAtom::origHapticRadius, 15.2f);
    EXPECT_FLOAT_EQ(SuperAtom::defaultHapticRadius, 15.2f);
    EXPECT_FLOAT_EQ(view->myComponentWidth, 400.0f);
    EXPECT_FLOAT_EQ(view->myComponentHeight, 300.0f);
    // The first resize already clamped the default capture area (1280 x 360) to the canvas.
    EXPECT_EQ(view->videoMinX, 10);
    EXPECT_EQ(view->videoMinY, 0);
    EXPECT_EQ(view->videoMaxX, 390);
    EXPECT_EQ(view->videoMaxY, 300);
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
    EXPECT_FLOAT_EQ(view->snapShotInterval, 0.03f);
    EXPECT_FLOAT_EQ(view->imageCaptureInterval, 0.03f);
    EXPECT_FLOAT_EQ(view->percentageResiduesToLabel, 20.0f);
    EXPECT_EQ(view->FontSize, 1);
    EXPECT_EQ(view->our_font, &view->our_fontMedium);
    EXPECT_TRUE(view->fontsLoaded());
    EXPECT_TRUE(view->fontFailures().empty());
    EXPECT_EQ(view->backgroundColor.x, 1.0f);
    EXPECT_EQ(view->directoryNameForImageExport, defaultImageExportFolder());
    EXPECT_TRUE(std::filesystem::is_directory(view->directoryNameForImageExport));
    EXPECT_NE(SuperAtom::sphereDisplayList, 0u);
    EXPECT_NE(SuperAtom::HR_sphereDisplayList, 0u);
    EXPECT_NE(view->resizeWindowHandleTexture, 0u);
    EXPECT_NE(view->moveVideoCaptureTexture, 0u);
    EXPECT_NE(view->m_fbo, 0u);
    EXPECT_NE(view->m_shadowMapper, nullptr);
    EXPECT_NE(view->ArcBall, nullptr);
    EXPECT_NE(view->hapticSlowError, nullptr);
    EXPECT_NE(view->movingMessageBoxWithResit, nullptr);
    EXPECT_NE(Haptics::displayListBuilder, nullptr);
    EXPECT_NE(Backbone::drawing, nullptr);
    // The trajectory frequency comes from the fixture's manual clock.
    EXPECT_EQ(trajectory_frequency, viewtest::manualClock().frequency());

    // Fixed state of InitGL.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint fogMode = 0;
    glGetIntegerv(GL_FOG_MODE, &fogMode);
    EXPECT_EQ(fogMode, GL_EXP2);
    GLfloat density = 0;
    glGetFloatv(GL_FOG_DENSITY, &density);
    EXPECT_FLOAT_EQ(density, 0.00085f);
    // Any GL error raised during construction would still be queued and would show up here.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Xvfb has no quad buffers: the stereo request is refused and the mono retry keeps depth and stencil, so the
// view works in mono. On a machine with quad buffers the granted stereo format must have them too.
TEST_F(ViewWindowTest, TheStereoRequestEndsWithADepthBufferEitherWay)
{
    VIEW_OR_UNAVAILABLE(320, 240);
    ui::GlWindow* window = view->m_hDC->window();
    const QSurfaceFormat got = window->actualFormat();
    EXPECT_GE(got.depthBufferSize(), 16);
    EXPECT_GE(got.stencilBufferSize(), 1);
    // stereoRefused holds exactly when the granted format lacks stereo, so this passes whether or
    // not the machine has quad buffers.
    EXPECT_EQ(window->stereoRefused(), !got.stereo());
    EXPECT_EQ(view->getStereoSupport(), got.stereo());
    GLboolean stereo = GL_TRUE;
    glGetBooleanv(GL_STEREO, &stereo);
    // The context's own GL_STEREO must match the view's report; starting at GL_TRUE makes an
    // unwritten value fail on a mono view.
    EXPECT_EQ(bool(stereo), view->getStereoSupport());
}

TEST_F(ViewWindowTest, AMonoRequestIsGrantedWithoutTheRetry)
{
    VIEW_OR_UNAVAILABLE(64, 64);
    // A second surface under the same parent, separate from the view's own.
    ui::GlSurface surface(ui::CreateParams{10, 30, 64, 64, parent.get()});
    // MySetPixelFormat returns 1 on success; asking for mono needs no retry and shows no message.
    EXPECT_EQ(view->MySetPixelFormat(surface.window(), false), 1);
    EXPECT_TRUE(messages().texts.empty());
    EXPECT_FALSE(surface.window()->stereoRefused());
    EXPECT_FALSE(surface.window()->actualFormat().stereo());
    EXPECT_GE(surface.window()->actualFormat().depthBufferSize(), 16);
    // Setting the format leaves the new surface current, so the view has to switch back with
    // makeCurrent.
    EXPECT_TRUE(surface.isCurrent());
    EXPECT_TRUE(view->makeCurrent());
}

struct FailureCase {
    ui::PixelFormatStep step;
    const char* text;
};

// gtest prints a parameter through PrintTo; the case's message text names it.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.text; }

class PixelFormatFailureTest : public viewtest::ViewTest, public ::testing::WithParamInterface<FailureCase> {};

// Each failed step shows its text alone; the view is built without a context and its frame does nothing.
TEST_P(PixelFormatFailureTest, ShowsItsTextAndLeavesAViewWithoutContext)
{
    // The failure is armed before the view is built, so construction meets it at that step.
    ui::simulatePixelFormatFailure(GetParam().step);
    ASSERT_TRUE(makeView(200, 100, false));
    ASSERT_EQ(messages().texts.size(), 1u);
    EXPECT_EQ(messages().texts[0], GetParam().text);
    EXPECT_EQ(messages().captions[0], "");
    EXPECT_FALSE(view->hasContext());
    EXPECT_FALSE(view->shaderYESNO);
    EXPECT_FALSE(view->getStereoSupport());
    EXPECT_EQ(view->shader, nullptr);
    EXPECT_EQ(view->perPixelOneLight, nullptr);
    // Every GL-dependent member stays null or zero when there is no context.
    EXPECT_EQ(view->m_shadowMapper, nullptr);
    EXPECT_EQ(view->m_fbo, 0u);
    EXPECT_FALSE(view->makeCurrent());
    // The state that does not need GL is still there.
    EXPECT_EQ(ScreenWidth, 200);
    EXPECT_EQ(ScreenHeight, 100);
    EXPECT_TRUE(view->showWorkspace);
    EXPECT_NE(view->ArcBall, nullptr);
    // Each of these frame entry points must return on a view without a context without faulting,
    // and so must the destructor run by reset.
    view->Idle();
    view->Render();
    view->RenderTraceBackbone();
    view->SwapOpenGLBuffers();
    view.reset();
}

INSTANTIATE_TEST_SUITE_P(FourSteps, PixelFormatFailureTest,
                         ::testing::Values(FailureCase{ui::PixelFormatStep::ChooseFormat, "ChoosePixelFormat Failed"},
                                           FailureCase{ui::PixelFormatStep::SetFormat, "SetPixelFormat Failed"},
                                           FailureCase{ui::PixelFormatStep::CreateContext, "wglCreateContext Failed"},
                                           FailureCase{ui::PixelFormatStep::MakeCurrent, "wglMakeCurrent Failed"}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             // Test names may not contain spaces, so each case takes the first
                             // word of its text, e.g. ChoosePixelFormat.
                             std::string name = info.param.text;
                             return name.substr(0, name.find(' '));
                         });

// Near plane of a perspective matrix (column-major).
double nearOf(const double p[16]) { return p[14] / (p[10] - 1.0); }
// In a column-major perspective matrix, p[10] = (f+n)/(n-f) and p[14] = 2fn/(n-f); dividing p[14]
// by p[10]-1 yields n, and dividing it by p[10]+1 yields f.
double farOf(const double p[16]) { return p[14] / (p[10] + 1.0); }

struct ResizeCase {
    const char* name;
    int width, height;
    bool fitToWindow;
    float camW, camH;                     // inset size before
    int vMinX, vMinY, vMaxX, vMaxY;       // capture area before
    int screenW, screenH;                 // kept canvas size
    // Expected viewport x, y, width and height; y counts up from the bottom of the 600-high
    // window.
    int viewport[4];
    // Expected inset size after the resize.
    float expCamW, expCamH;
    // Expected capture area after the resize.
    int eMinX, eMinY, eMaxX, eMaxY;
};

void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

class ResizeTest : public viewtest::ViewTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeTest, ClampsTheCanvasInsetAndCaptureArea)
{
    VIEW_OR_UNAVAILABLE(800, 600);
    const ResizeCase& c = GetParam();
    view->fitToWindow = c.fitToWindow;
    view->camViewWidth = c.camW;
    view->camViewHeight = c.camH;
    view->videoMinX = c.vMinX, view->videoMinY = c.vMinY, view->videoMaxX = c.vMaxX, view->videoMaxY = c.vMaxY;
    // The window stays 800 x 600, so only the canvas changes and cpHeight stays 600.
    view->ReSizeGLScene(c.width, c.height);

    EXPECT_EQ(ScreenWidth, c.screenW);
    EXPECT_EQ(ScreenHeight, c.screenH);
    EXPECT_EQ(cpHeight, 600);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(vp[i], c.viewport[i]) << i;
    EXPECT_FLOAT_EQ(view->camViewWidth, c.expCamW);
    EXPECT_FLOAT_EQ(view->camViewHeight, c.expCamH);
    EXPECT_EQ(view->videoMinX, c.eMinX);
    EXPECT_EQ(view->videoMinY, c.eMinY);
    EXPECT_EQ(view->videoMaxX, c.eMaxX);
    EXPECT_EQ(view->videoMaxY, c.eMaxY);

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // ReSizeGLScene leaves the projection matrix selected.
    EXPECT_EQ(mode, GL_PROJECTION);
    double p[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    // Default near plane, about 2.747; the far plane lies 18000 beyond it.
    const double znear = 1.0 / std::tan(0.3490658503988659);
    // GL keeps the matrix in single precision.
    EXPECT_NEAR(nearOf(p), znear, 1e-4);
    EXPECT_NEAR(farOf(p), znear + 18000.0, 2.0);
    // p[5]/p[0] of a perspective matrix is the aspect, so it must equal the kept canvas width over
    // its height.
    EXPECT_NEAR(p[5] / p[0], double(c.screenW) / double(c.screenH), 1e-6);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// 'Same' pulls the capture area in to x 10..790 of an 800 canvas. 'Smaller' puts its viewport at y
// 600 - 300 = 300, the window's top. 'Zero' and 'Negative' clamp each dimension to at least 1 and
// pull the capture max x down to its min, giving 10..10. 'FitToWindow' replaces any earlier area
// with 0..width-10 by the full height. In 'NarrowFit', 6 - 10 falls below zero, so max x stops at
// 0, never below the min.
INSTANTIATE_TEST_SUITE_P(
    Table, ResizeTest,
    ::testing::Values(
        ResizeCase{"Same", 800, 600, false, 160, 120, 0, 0, 1280, 360, 800, 600, {0, 0, 800, 600}, 160, 120,
                   10, 0, 790, 360},
        // A canvas smaller than the window stays at the window's top.
        ResizeCase{"Smaller", 400, 300, false, 160, 120, 10, 0, 790, 360, 400, 300, {0, 300, 400, 300}, 160,
                   120, 10, 0, 390, 300},
        ResizeCase{"InsetClamped", 150, 100, false, 160, 120, 10, 0, 100, 90, 150, 100, {0, 500, 150, 100},
                   100, 50, 10, 0, 100, 90},
        ResizeCase{"FitToWindow", 500, 400, true, 160, 120, 50, 50, 60, 60, 500, 400, {0, 200, 500, 400}, 160,
                   120, 0, 0, 490, 400},
        ResizeCase{"CaptureBelowTheLeftEdge", 800, 600, false, 160, 120, -5, -7, 300, 200, 800, 600,
                   {0, 0, 800, 600}, 160, 120, 10, 0, 300, 200},
        // A canvas of no pixels never reaches the viewport, the aspect or the inset.
        ResizeCase{"Zero", 0, 0, false, 160, 120, 10, 0, 790, 360, 1, 1, {0, 599, 1, 1}, 1, 1, 10, 0, 10, 1},
        ResizeCase{"Negative", -30, 200, false, 160, 120, 10, 0, 790, 360, 1, 200, {0, 400, 1, 200}, 1, 120,
                   10, 0, 10, 200},
        // Narrower than the margins: the capture area is empty, never inside out.
        ResizeCase{"NarrowFit", 6, 3, true, 160, 120, 10, 0, 790, 360, 6, 3, {0, 597, 6, 3}, 1, 1, 0, 0, 0, 3}),
    [](const ::testing::TestParamInfo<ResizeCase>& info) { return std::string(info.param.name); });

TEST_F(ViewWindowTest, SlabNearPlaneFollowsTheProbeOnlyWithADevice)
{
    VIEW_OR_UNAVAILABLE(400, 300);
    const double znear = 1.0 / std::tan(0.3490658503988659);
    double p[16];
    view->currentCamZ = 500;
    view->slabMode = true;
    view->ReSizeGLScene(400, 300);
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    EXPECT_NEAR(nearOf(p), znear, 1e-4) << "no device object: slab mode has no effect";

    SensAbleHaptics device(400, 300, nullptr);
    device.SCP = Vector3d(0, 0, 400);  // 100 units in front of the eye
    view->haptics = &device;
    // Near plane = probe distance (100) + slabAmount: -30 gives 70, 0 gives 100 and 500 gives 600,
    // while -200 ends at 0.1 rather than -100.
    struct {
        float slab;
        double nearPlane;
    } cases[] = {{-30, 70}, {-200, 0.1}, {0, 100}, {500, 600}};
    for (const auto& c : cases) {
        view->slabAmount = c.slab;
        view->ReSizeGLScene(400, 300);
        glGetDoublev(GL_PROJECTION_MATRIX, p);
        EXPECT_NEAR(nearOf(p), c.nearPlane, 1e-3) << c.slab;
        EXPECT_NEAR(farOf(p), znear + 18000.0, 100.0) << c.slab;  // float precision with a near plane of 0.1
    }
    view->slabMode = false;
    view->ReSizeGLScene(400, 300);
    // Turning slab mode off restores the default near plane even with the device still attached.
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    EXPECT_NEAR(nearOf(p), znear, 1e-4);
    // The device is local, so the view must drop its address before the scope ends.
    view->haptics = nullptr;
}

TEST_F(ViewWindowTest, BackgroundColourIsTheClearColour)
{
    VIEW_OR_UNAVAILABLE(64, 64);
    view->setBackgroundColor(Vector3d(0.25f, 0.5f, 0.75f));
    float c[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
    EXPECT_FLOAT_EQ(c[0], 0.25f);
    EXPECT_FLOAT_EQ(c[1], 0.5f);
    EXPECT_FLOAT_EQ(c[2], 0.75f);
    EXPECT_FLOAT_EQ(c[3], 1.0f);
    // The diffuse light value is stored truncated: 7.9 becomes ScaleFactor 7.
    view->setDiffuseLight(7.9f);
    EXPECT_EQ(view->ScaleFactor, 7);
}

TEST_F(ViewWindowTest, TheShadowsUniformGoesToTheShadowProgram)
{
    VIEW_OR_UNAVAILABLE(64, 64);
    // Another program is made current first, to show that setting the uniform does not leave the
    // shadow program in use.
    view->shader = view->perPixelOneLight.get();
    view->setShadowsUniform(1);
    GLint value = 0;
    // The value is read back from the shadow program itself, not from the current one.
    glGetUniformiv(view->shadowsShader->program, view->SH_shadows_LOC, &value);
    EXPECT_EQ(value, 1);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    // The view's current program is back in use afterwards.
    EXPECT_EQ(GLuint(current), view->perPixelOneLight->program);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A second context in the view's share group outlives it and sees whether its objects were deleted.
TEST_F(ViewWindowTest, DisposingTheViewDeletesItsGlObjects)
{
    VIEW_OR_UNAVAILABLE(64, 64);
    ASSERT_TRUE(viewtest::loadIntoView(*view, std::string(TESSOMAR_TEST_DATA) + "/pdb/pept.pdb"));
    // The names are captured before Dispose, so the witness can ask about them afterwards.
    const GLuint program = view->perPixelOneLight->program;
    const GLuint texture = view->resizeWindowHandleTexture;
    const GLuint shadowTexture = view->m_shadowMapper->depthTexture;
    const GLuint list = SuperAtom::HR_sphereDisplayList;
    const GLuint fontList = view->our_fontMedium.listBase;
    const GLuint vbo = view->protein->vboIDs[0];
    ASSERT_NE(vbo, 0u);

    // The witness context shares objects with the view's context and outlives the view.
    ShareWitness witness(view->m_hglrc);
    ASSERT_TRUE(witness.makeCurrent());
    EXPECT_TRUE(glIsProgram(program));
    EXPECT_TRUE(glIsTexture(texture));
    EXPECT_TRUE(glIsList(list));
    EXPECT_TRUE(glIsBuffer(vbo));
    witness.doneCurrent();

    view->Dispose();
    EXPECT_EQ(view->protein, nullptr);
    EXPECT_EQ(view->m_hDC, nullptr);
    EXPECT_EQ(SuperAtom::HR_sphereDisplayList, 0u);

    ASSERT_TRUE(witness.makeCurrent());
    EXPECT_FALSE(glIsProgram(program));
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_FALSE(glIsTexture(shadowTexture));
    EXPECT_FALSE(glIsList(list));
    // One glyph's list inside the font's range, at listBase + 'A', stands for the whole font.
    EXPECT_FALSE(glIsList(fontList + 'A'));
    EXPECT_FALSE(glIsBuffer(vbo));
    witness.doneCurrent();
}

}  // namespace
