// The view's construction, context, fixed GL state, lights, resize and release.
#include <GL/glew.h>

#include "view/COpenGL.h"

#include <GL/glu.h>

#include <QDir>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "export/WmvFile.h"
#include "haptics/Haptics.h"
#include "haptics/ViewMatrices.h"
#include "molecule/Atom.h"
#include "molecule/Backbone.h"
#include "molecule/Protein.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "render/BackboneDrawing.h"
#include "render/ImageLoader.h"
#include "render/ShaderPrograms.h"
#include "render/overlays/DeviceOverlays.h"

namespace OpenGLForm {

namespace {
// 1 / tan(20 degrees): the near plane of the 40-degree field of view.
const double kStandardNear = 1.0 / std::tan(0.3490658503988659);
}  // namespace

// Returns the home folder with one slash appended when it doesn't already end in one; an empty
// home path gives "/".
std::string defaultImageExportFolder()
{
    std::string home = QDir::homePath().toStdString();
    if (home.empty() || home.back() != '/')
        home += '/';
    return home;
}

// Sets defaults, creates the GL surface and context, and only with a current context sets the
// fixed GL state, the shaders (or fixed-function lights when the extensions are missing), the
// shadow mapper, a frame buffer object and the two handle textures.
COpenGL::COpenGL(QWidget* parent, int width, int height, float probeRadius)
{
    hapticSlowError = deviceWarningDialogs().makeSlowHapticErrorBox();
    glInfo = std::make_unique<GLChecks>();

    finishedLoadingProtein = false;
    image_data.clear();
    wmvFile.reset();
    // The capture area starts at (0, 0) to (1280, 360), the same size as VIDEO_WIDTH x
    // VIDEO_HEIGHT; ReSizeGLScene clamps it to the canvas.
    exportToMovie = true;
    exportToImages = false;
    videoMinX = 0, videoMinY = 0, videoMaxX = 1280, videoMaxY = 360;
    fitToWindow = false;
    VIDEO_WIDTH = 1280, VIDEO_HEIGHT = 360;
    directoryNameForImageExport = defaultImageExportFolder();
    showCaptureArea = false;
    firstLoad = true;

    // The probe radius is multiplied by 10 and given to the current, original and default radius
    // alike, e.g. 0.5 gives 5.
    SuperAtom::hapticRadius = SuperAtom::origHapticRadius = SuperAtom::defaultHapticRadius = probeRadius * 10.0f;

    showResidueBeingTouched = showResidueLabels = showCloseResidueLabels = VaryTransparency = false;
    percentageResiduesToLabel = 20.0f;

    // A canvas of no pixels would reach the viewport and the buffer sizes.
    const int W = std::max(width, 1);
    const int H = std::max(height, 1);
    // cp.Height is read back as cpHeight by every resize, so the viewport offset is measured from
    // this creation height.
    cp = ui::CreateParams{10, 30, W, H, parent, 0x5e000000};
    m_hDC = std::make_unique<ui::GlSurface>(cp);
    rotateMol = false;

    // Without a native window no context is made and none of this block's setup runs.
    if (m_hDC->window() != nullptr) {
        MySetPixelFormat(m_hDC->window(), true);
        // Needs both a created context and the surface current; a failed step in MySetPixelFormat
        // has already shown its own message.
        glReady_ = m_hglrc != nullptr && m_hDC->isCurrent();
        // Runs before InitGL so ScreenWidth, ScreenHeight and the viewport are set before any
        // other GL state.
        ReSizeGLScene(W, H);
        // Stereo and shader support are queried only with a current context; without one both are
        // false.
        stereoSupport = glReady_ && glInfo->queryStereoBuffer();
        shaderYESNO = glReady_ && glInfo->checkOpenGLExtensions();
        InitGL();
        if (shaderYESNO) {
            setupPhongShader();
            setupPhongShaderWithHapticLight();
            setupPhongShaderProtein();
            setupSolidColorShaderProtein();
            setupPhongShaderWithHapticLightProtein();
            setup_SH_AO_PER_VERT_Shader();
            setup_SH_AO_PER_VERT_withLight_Shader();
            setupPhongShaderWithProbeShadow();
            // The shadow shader is the program selected at start; setShadowsUniform returns to
            // whatever shader points to.
            shader = shadowsShader.get();
        } else {
            // Without shaders the fixed-function lights are configured instead.
            setupBasicLights();
        }
    }

    snapShotCounter = 0;
    snapShotInterval = 0.03f;
    snapShotData.clear();
    takingSnapShots = capturingImages = false;
    imageCaptureInterval = 0.03f;
    imageCaptureCounter = 0;

    listOfChainIDs.clear();
    maxResNumbers.clear();

    // Without a context, or without multitexture and frame buffer objects, there is no shadow pass.
    if (glReady_ && ShadowMapper::supported())
        m_shadowMapper = std::make_unique<ShadowMapper>();
    // Binding the new name once makes it a real object; binding 0 returns drawing to the window's
    // frame buffer.
    if (glReady_ && GLEW_EXT_framebuffer_object) {
        glGenFramebuffersEXT(1, &m_fbo);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_fbo);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    }

    rtri = rquad = 0;
    slabAmount = -30.0f;

    // The arcball is sized to the clamped canvas, never to 0 x 0.
    ArcBall = std::make_unique<ArcBall_t>(float(W), float(H));

    ScaleFactor = 22;
    shadows = showProbeCamView = showBasePlane = showProbeShadow = showProteinShadow = false;
    showProbeTrajectory = wireframe = multiview = showGrid = hydrogens = waters = false;
    usingHaptics = waitingForUser = renderingBackbone = slabMode = render3DMode = false;
    leftMouseButtonProbeCamHandle = leftMouseButtonOnTopLeftVideoHandle = false;
    leftMouseButtonOnTopRightVideoHandle = leftMouseButtonOnBottomLeftVideoHandle = false;
    leftMouseButtonOnBottomRightVideoHandle = leftMouseButtonOnMovingVideoHandle = false;
    showWorkspace = true;

    eyeSeperation = 5.0f;
    // Read once; the recorders' counter values in ViewGlobals are in the units of this frequency.
    trajectory_frequency = ui::performanceFrequency();

    // haptics starts null; setupBasicLights and ReSizeGLScene test for it and take their no-device
    // paths.
    haptics = nullptr;
    myComponentWidth = float(W);
    myComponentHeight = float(H);
    // The probe camera view starts at a fifth of the canvas each way, e.g. 1280 x 720 gives 256 x
    // 144; resizes then keep it within the canvas less 50.
    camViewWidth = 0.2f * float(W);
    camViewHeight = 0.2f * float(H);
    hapticsTransformations = false;
    lastFrameRate = 80;

    // Loaded only with a context; unbinding afterwards leaves no texture bound for the drawing
    // that follows.
    if (glReady_) {
        resizeWindowHandleTexture =
            ImageLoader::createTGA(ui::resourcePath("Textures/resizeWindowIcon.tga").c_str(), false);
        moveVideoCaptureTexture =
            ImageLoader::createTGA(ui::resourcePath("Textures/moveVideoCaptureIcon.tga").c_str(), false);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    movingMessageBoxWithResit = deviceWarningDialogs().makeMoveMessageBoxWithReset();
}

// Dispose's guard makes this call harmless after an explicit Dispose.
COpenGL::~COpenGL() { Dispose(); }

// Runs at most once: shutdown first, then the GL objects are deleted only if the context can be
// made current, then the context, surface and dialogs are dropped.
void COpenGL::Dispose()
{
    if (released_)
        return;
    // Set before any step, so a call to Dispose from inside shutdown returns at once.
    released_ = true;
    // The molecule closed, the servo thread stopped and the device objects gone before the GL objects.
    shutdown();
    const bool current = makeCurrent();
    if (current)
        releaseGL();
    m_hglrc = nullptr;
    // After this reset makeCurrent returns false, since it needs a surface.
    m_hDC.reset();
    hapticSlowError.reset();
    movingMessageBoxWithResit.reset();
}

// Deletes every GL object the view holds; call only with the view's context current, as Dispose
// does.
void COpenGL::releaseGL()
{
    // Every object goes with the context it was made in, which is current here.
    shader = nullptr;
    // shader was cleared first because it points at one of the programs reset below; the entry
    // point is tested since GLEW may not have loaded it.
    if (glUseProgram)
        glUseProgram(0);
    perPixelOneLight.reset();
    perPixelTwoLight.reset();
    shadowsShader.reset();
    shadowsShaderWithLight.reset();
    perPixelOneLightProtein.reset();
    solidColorsProtein.reset();
    perPixelTwoLightProtein.reset();
    shaderForBasePlaneShadow.reset();
    m_shadowMapper.reset();
    // Each name is deleted only when nonzero and then zeroed, so a second call deletes nothing.
    if (m_fbo != 0 && glDeleteFramebuffersEXT)
        glDeleteFramebuffersEXT(1, &m_fbo);
    m_fbo = 0;
    for (GLuint* t : {&resizeWindowHandleTexture, &moveVideoCaptureTexture}) {
        if (*t != 0)
            glDeleteTextures(1, t);
        *t = 0;
    }
    cleanFonts();
    // These lists are SuperAtom statics, so zeroing them here affects every user of the class.
    for (unsigned int* list : {&SuperAtom::sphereDisplayList, &SuperAtom::HR_sphereDisplayList}) {
        if (*list != 0)
            glDeleteLists(*list, 1);
        *list = 0;
    }
    // Checks for a GL error after all the deletions.
    glInfo->checkGLError();
}

// False when no context was ever ready, when the surface is gone, or when it can't be made
// current.
bool COpenGL::makeCurrent() { return glReady_ && m_hDC && m_hDC->makeCurrent(); }

// Null once Dispose has released the surface.
QWidget* COpenGL::canvasWidget() const { return m_hDC ? m_hDC->container() : nullptr; }

// Chooses a format, sets it, creates a context and makes it current; the first failing step shows
// its message and returns 0, and 1 means all succeeded. The stereo flag only asks for a stereo
// format; whether one was granted is queried afterwards through queryStereoBuffer.
int32_t COpenGL::MySetPixelFormat(ui::GlWindow* hdc, bool stereo)
{
    ui::PixelFormatRequest request;
    request.stereo = stereo;
    if (hdc == nullptr || !hdc->choosePixelFormat(request)) {
        ui::showMessage("ChoosePixelFormat Failed");
        return 0;
    }
    if (!hdc->setPixelFormat()) {
        ui::showMessage("SetPixelFormat Failed");
        return 0;
    }
    if (!hdc->createContext()) {
        ui::showMessage("wglCreateContext Failed");
        return 0;
    }
    // Recorded before makeCurrent, so a make-current failure still leaves m_hglrc set; glReady_
    // then fails on isCurrent instead.
    m_hglrc = hdc->context();
    if (!hdc->makeCurrent()) {
        ui::showMessage("wglMakeCurrent Failed");
        return 0;
    }
    return 1;
}

// Always returns true. With a context it sets the fixed GL state, a white background, fog, the
// atom sphere lists, the lower libraries' draw hooks and the fonts.
bool COpenGL::InitGL()
{
    // Without a current context nothing here would take effect, and GLEW's entry points are null.
    if (!glReady_)
        return true;
    glShadeModel(GL_SMOOTH);
    backgroundColor = Vector3d(1, 1, 1);
    // Matches backgroundColor; setBackgroundColor keeps the two together from here on.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Against 1.0 with GL_LEQUAL every fragment alpha in 0..1 passes.
    glAlphaFunc(GL_LEQUAL, 1.0f);
    glEnable(GL_CULL_FACE);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    const float fogColor[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    // EXP2 fog uses only the density; the start and end set below apply only to linear fog.
    glFogi(GL_FOG_MODE, GL_EXP2);
    glFogfv(GL_FOG_COLOR, fogColor);
    // E.g. at eye distance 1000 the fog factor is exp(-(0.00085 x 1000)^2) = exp(-0.7225), about
    // 0.49.
    glFogf(GL_FOG_DENSITY, 0.00085f);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    glFogf(GL_FOG_START, 30.0f);
    glFogf(GL_FOG_END, 100.0f);
    glEnable(GL_FOG);

    SuperAtom::makeList();
    // What the lower libraries draw through, once a context exists; each is installed once.
    if (Backbone::drawing == nullptr)
        Backbone::drawing = backboneGL();
    if (Haptics::displayListBuilder == nullptr)
        installHapticDisplayListBuilder();

    // The failures are kept in fontFailures_ and each is shown to the user before the medium size
    // is selected.
    fontFailures_ = initFonts(ui::resourcePath("fonts"));
    for (const std::string& text : fontFailures_)
        ui::showMessage(text);
    setFontSizeMedium();
    return true;
}

// Lights 0 and 1 are enabled and light 0 gets the ViewGlobals colours; light 7 is set bright only
// when a device has its haptic light on and shadows are off, otherwise dim, but it isn't enabled
// here.
void COpenGL::setupBasicLights()
{
    if (!glReady_)
        return;
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambientLight);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuseLight);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specularLight);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 1e-10f);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 1e-10f);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1e-7f);

    const bool bright = haptics != nullptr && haptics->isHapticLightEnabled() && !shadows;
    const float brightAmbient[4] = {0.35f, 0.35f, 0.35f, 1.0f};
    const float brightDiffuse[4] = {0.7f, 0.7f, 0.75f, 1.0f};
    const float brightSpecular[4] = {0.8f, 0.8f, 0.85f, 1.0f};
    const float dimAmbient[4] = {0.01f, 0.01f, 0.01f, 1.0f};
    const float dimDiffuse[4] = {0.2f, 0.2f, 0.25f, 1.0f};
    const float dimSpecular[4] = {0.1f, 0.1f, 0.15f, 1.0f};
    glLightfv(GL_LIGHT7, GL_AMBIENT, bright ? brightAmbient : dimAmbient);
    glLightfv(GL_LIGHT7, GL_DIFFUSE, bright ? brightDiffuse : dimDiffuse);
    glLightfv(GL_LIGHT7, GL_SPECULAR, bright ? brightSpecular : dimSpecular);
    glLightf(GL_LIGHT7, GL_CONSTANT_ATTENUATION, 1.0f);
    // E.g. at distance 100 light 7 is divided by 1 + 0.085 + 8.5 = 9.585.
    glLightf(GL_LIGHT7, GL_LINEAR_ATTENUATION, 0.00085f);
    glLightf(GL_LIGHT7, GL_QUADRATIC_ATTENUATION, 0.00085f);
}

// Records the canvas size, clamps the probe camera view and the capture area to it, then with a
// context sets the viewport and a 40-degree perspective.
void COpenGL::ReSizeGLScene(int width, int height)
{
    // A canvas of no pixels would give a null viewport, a division by zero in the aspect and empty buffers.
    width = std::max(width, 1);
    height = std::max(height, 1);
    ScreenWidth = width;
    ScreenHeight = height;
    // The viewport y is cpHeight - height: created 600 high and resized to 400, it starts at y
    // 200.
    cpHeight = cp.Height;

    // Kept between 1 and the canvas less 50, e.g. 256 on a 200-wide canvas becomes 150; on a
    // canvas 50 or less wide it becomes 1.
    camViewWidth = std::max(1.0f, std::min(camViewWidth, float(ScreenWidth - 50)));
    camViewHeight = std::max(1.0f, std::min(camViewHeight, float(ScreenHeight - 50)));

    // Fit to window takes the whole canvas less 10 on the right; otherwise the stored area is
    // clamped into x 10..width-10 and y 0..height.
    if (fitToWindow) {
        videoMinX = 0;
        videoMinY = 0;
        videoMaxX = ScreenWidth - 10;
        videoMaxY = ScreenHeight;
    } else {
        videoMinX = std::max(videoMinX, 10);
        videoMaxX = std::min(videoMaxX, ScreenWidth - 10);
        videoMinY = std::max(videoMinY, 0);
        videoMaxY = std::min(videoMaxY, ScreenHeight);
    }
    // On a canvas narrower than the margins the area would turn inside out: it becomes empty instead, so that
    // no negative width or height reaches a read-back or a buffer size.
    videoMaxX = std::max(videoMaxX, videoMinX);
    videoMaxY = std::max(videoMaxY, videoMinY);

    if (!glReady_)
        return;
    glViewport(0, cpHeight - height, width, height);

    const double znear = kStandardNear;
    // kStandardNear is about 2.747, so the far plane is about 18002.7.
    const double zfar = znear + 18000.0;
    const double aspectRatio = double(width) / double(height);
    float x = 0, y = 0, z = 0;
    if (haptics != nullptr)
        haptics->getSCP(x, y, z);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Reduces to slabAmount + currentCamZ - z, with z the probe's depth or 0 without a device:
    // e.g. -30, 300 and 100 give 170. Kept at 0.1 or more because a perspective near plane must be
    // positive.
    double slabNear = double(slabAmount) + (240.0 - double(z)) + (double(currentCamZ) - 240.0);
    if (slabNear < 0.1)
        slabNear = 0.1;
    // The slab near plane applies only in slab mode with a device; otherwise the standard near
    // plane is used.
    if (slabMode && haptics != nullptr)
        gluPerspective(40.0, aspectRatio, slabNear, zfar);
    else
        gluPerspective(40.0, aspectRatio, znear, zfar);
}

// Does nothing after the surface is released.
void COpenGL::SwapOpenGLBuffers()
{
    if (m_hDC)
        m_hDC->swapBuffers();
}

// Always stored; it reaches GL only with a context, and InitGL sets both back to white.
void COpenGL::setBackgroundColor(Vector3d colour)
{
    backgroundColor = colour;
    if (glReady_)
        glClearColor(colour.x, colour.y, colour.z, 1.0f);
}

// Needs the view's context current and the camera just set; the values go to the ViewGlobals
// arrays, then a copy to sharedViewMatrices for the servo thread.
void COpenGL::readBackMatrices()
{
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    sharedViewMatrices.publish(modelView, projection, viewport);
}

// Each setup builds one program into its own member; releaseGL resets them all with the context
// current.
void COpenGL::setupPhongShader() { perPixelOneLight = ShaderPrograms::build(ShaderPrograms::PerPixelOneLight); }
void COpenGL::setupPhongShaderWithHapticLight()
{
    perPixelTwoLight = ShaderPrograms::build(ShaderPrograms::PerPixelTwoLight);
}
void COpenGL::setupPhongShaderProtein()
{
    perPixelOneLightProtein = ShaderPrograms::build(ShaderPrograms::PerPixelOneLightProtein);
}
void COpenGL::setupSolidColorShaderProtein()
{
    solidColorsProtein = ShaderPrograms::build(ShaderPrograms::SolidColorsProtein);
}
void COpenGL::setupPhongShaderWithHapticLightProtein()
{
    perPixelTwoLightProtein = ShaderPrograms::build(ShaderPrograms::PerPixelTwoLightProtein);
}
void COpenGL::setup_SH_AO_PER_VERT_Shader()
{
    shadowsShader = ShaderPrograms::build(ShaderPrograms::ShadowsShader);
    // The three uniform locations are cached for later calls; setShadowsUniform uses
    // SH_shadows_LOC.
    SH_scalefactor_LOC = shadowsShader->getUniLoc(ShaderPrograms::kScaleFactor);
    SH_shadows_LOC = shadowsShader->getUniLoc(ShaderPrograms::kShadows);
    SH_scaleShadows_LOC = shadowsShader->getUniLoc(ShaderPrograms::kScaleShadows);
}
void COpenGL::setup_SH_AO_PER_VERT_withLight_Shader()
{
    shadowsShaderWithLight = ShaderPrograms::build(ShaderPrograms::ShadowsShaderWithLight);
    // Looked up again in this program, since uniform locations belong to each program separately.
    SH_scalefactor_LOC_withLight = shadowsShaderWithLight->getUniLoc(ShaderPrograms::kScaleFactor);
    SH_shadows_LOC_withLight = shadowsShaderWithLight->getUniLoc(ShaderPrograms::kShadows);
    SH_scaleShadows_LOC_withLight = shadowsShaderWithLight->getUniLoc(ShaderPrograms::kScaleShadows);
}
void COpenGL::setupPhongShaderWithProbeShadow()
{
    shaderForBasePlaneShadow = ShaderPrograms::build(ShaderPrograms::BasePlaneShadow);
}

// Does nothing without shaders or before the shadow shader is built; with shader null the shadow
// shader stays in use afterwards.
void COpenGL::setShadowsUniform(int value)
{
    if (!shaderYESNO || !shadowsShader)
        return;
    // A uniform goes to the program in use: set it with its own program current, then go back.
    shadowsShader->use();
    shadowsShader->setUniform1i(SH_shadows_LOC, value);
    if (shader != nullptr)
        shader->use();
}

}  // namespace OpenGLForm
