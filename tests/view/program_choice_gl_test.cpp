// Which program the frame makes current for each lighting mode and haptic light, with and without a device,
// and the haptic light's values that the basic lights give light 7.
#include "support/ViewTestSupport.h"

#include <filesystem>
#include <string>

#include "FramePictures.h"
#include "GlHarness.h"
#include "support/TestPdb.h"

using namespace OpenGLForm;

namespace {

// Holds -1 until the CameraMatrices step runs, so a frame that never reaches that step fails the
// program comparison.
struct ProgramWitness final : FrameObserver {
    GLint program = -1;
    void frameStep(FrameStep step) override
    {
        if (step == FrameStep::CameraMatrices)  // right after the frame made its program current
            glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    }
};

class ProgramChoice : public viewtest::ViewTest {
protected:
    void TearDown() override
    {
        // The device is released while the view still exists, ahead of the base fixture's
        // teardown.
        viewtest::releaseDevice(view.get(), device);
        viewtest::ViewTest::TearDown();
    }
    std::unique_ptr<SensAbleHaptics> device;
};

struct Light7 {
    float ambient, diffuse, specular;  // the red component of each; green equals red, blue is a touch more
};

// Reads light 7 from the current GL context. Blue is checked only against fixed values picked by
// brightness: a diffuse red above 0.5 expects diffuse blue 0.75 and specular blue 0.85, otherwise
// 0.25 and 0.15. Ambient blue is expected to equal ambient red.
void expectLight7(const Light7& want, const std::string& row)
{
    float a[4], d[4], s[4], c = 0, l = 0, q = 0;
    glGetLightfv(GL_LIGHT7, GL_AMBIENT, a);
    glGetLightfv(GL_LIGHT7, GL_DIFFUSE, d);
    glGetLightfv(GL_LIGHT7, GL_SPECULAR, s);
    glGetLightfv(GL_LIGHT7, GL_CONSTANT_ATTENUATION, &c);
    glGetLightfv(GL_LIGHT7, GL_LINEAR_ATTENUATION, &l);
    glGetLightfv(GL_LIGHT7, GL_QUADRATIC_ATTENUATION, &q);
    const bool bright = want.diffuse > 0.5f;
    EXPECT_FLOAT_EQ(a[0], want.ambient) << row;
    EXPECT_FLOAT_EQ(a[2], want.ambient) << row;
    EXPECT_FLOAT_EQ(d[0], want.diffuse) << row;
    EXPECT_FLOAT_EQ(d[2], bright ? 0.75f : 0.25f) << row;
    EXPECT_FLOAT_EQ(s[0], want.specular) << row;
    EXPECT_FLOAT_EQ(s[2], bright ? 0.85f : 0.15f) << row;
    // The three alpha components are checked only through their sum.
    EXPECT_FLOAT_EQ(a[3] + d[3] + s[3], 3.0f) << row;
    EXPECT_FLOAT_EQ(c, 1.0f) << row;
    EXPECT_FLOAT_EQ(l, 0.00085f) << row;
    EXPECT_FLOAT_EQ(q, 0.00085f) << row;
}

TEST_F(ProgramChoice, TheFrameBindsTheProgramOfItsLightingAndLight7FollowsTheHapticLight)
{
    VIEW_OR_UNAVAILABLE(320, 240);
    // A view without OpenGL 2.0 programs cannot run this test, so it is reported as unavailable
    // rather than failed.
    if (!view->shaderYESNO)
        TESSOMAR_UNAVAILABLE("the programs need OpenGL 2.0");
    const std::string path = testsupport::pdbPath("1ubq.pdb");
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    view->makeCurrent();
    ASSERT_TRUE(viewtest::loadIntoView(*view, path));

    using Program = std::unique_ptr<GLSL::GLShader> COpenGL::*;
    const Light7 bright{0.35f, 0.7f, 0.8f}, dim{0.01f, 0.2f, 0.1f};
    struct Row {
        bool shadows, hapticLight, device;
        Program program;
        Light7 light7;
    };
    // Only the row with no shadows, the haptic light on and a device expects the two-light program
    // and the bright light 7. Shadows always expect shadowsShader, and every other row expects the
    // one-light program with the dim light.
    const Row rows[] = {
        {false, false, true, &COpenGL::perPixelOneLight, dim},
        {false, true, true, &COpenGL::perPixelTwoLight, bright},
        {true, false, true, &COpenGL::shadowsShader, dim},
        {true, true, true, &COpenGL::shadowsShader, dim},
        // Without a device there is no haptic light to switch on.
        {false, false, false, &COpenGL::perPixelOneLight, dim},
        {false, true, false, &COpenGL::perPixelOneLight, dim},
        {true, false, false, &COpenGL::shadowsShader, dim},
        {true, true, false, &COpenGL::shadowsShader, dim},
    };
    // The eight programs are distinct objects, so a program id names one.
    ASSERT_NE(view->perPixelOneLight->program, view->perPixelTwoLight->program);
    // With distinct ids, a program id read back from GL identifies which shader object is current.
    ASSERT_NE(view->shadowsShader->program, view->shadowsShaderWithLight->program);

    for (const Row& r : rows) {
        const std::string name = std::string(r.shadows ? "shadows" : "basic") +
                                 (r.hapticLight ? " + haptic light" : "") + (r.device ? "" : " without a device");
        // Rows are ordered so the device is attached once, for the first four rows, and released
        // once, before the last four.
        if (r.device && !device) {
            device = viewtest::attachDevice(*view);
            ASSERT_TRUE(device) << "the simulated device did not start";
            viewtest::moveHand(Vector3d(0, 0, 0), 100);
        } else if (!r.device && device) {
            viewtest::releaseDevice(view.get(), device);
            // The molecule is loaded again after the device is released.
            ASSERT_TRUE(viewtest::loadIntoView(*view, path));
        }
        // The lighting boxes and the haptic-light box, as the window's handlers pass them on.
        view->toggleShadows(r.shadows);
        view->toggleHapticLight(r.hapticLight);
        // Light 7's ambient is spoiled beforehand, so expectLight7 passes only if setupBasicLights
        // writes it itself.
        const float stale[4] = {0.5f, 0.5f, 0.5f, 0.5f};
        glLightfv(GL_LIGHT7, GL_AMBIENT, stale);
        view->updateShaders();
        const GLSL::GLShader& expected = *((*view).*r.program);
        EXPECT_EQ(view->shader, &expected) << name;
        view->setupBasicLights();
        expectLight7(r.light7, name);

        ProgramWitness witness;
        // The observer points at a local, so it is set only for this one draw and cleared before
        // the witness goes out of scope.
        view->frameObserver = &witness;
        viewtest::drawFrame(*view);
        view->frameObserver = nullptr;
        EXPECT_EQ(witness.program, GLint(expected.program)) << name;
        GLint atTheEnd = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &atTheEnd);
        EXPECT_EQ(atTheEnd, GLint(expected.program)) << name << ": the frame leaves its program current";
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << name;
        // The frame's buffers are swapped before the next row draws.
        view->SwapOpenGLBuffers();
    }
}

}  // namespace
