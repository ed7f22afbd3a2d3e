// The probe-camera inset and the capture-area overlay.
#include <GL/glew.h>

#include "view/COpenGL.h"

#include <GL/glu.h>

#include "geometry/MatrixRoutines.h"
#include "haptics/Haptics.h"
#include "molecule/Atom.h"
#include "molecule/Protein.h"
#include "render/overlays/DeviceOverlays.h"
#include "view/CaptureOverlay.h"
#include "view/InsetCamera.h"

namespace OpenGLForm {

namespace {

// The inset's flat parts (background, outline, handle) take their colours as given, unlit and unfogged.
void beginFlat()
{
    // Saves the enable bits so endFlat restores lighting, fog, culling and depth test exactly as
    // before; every beginFlat needs its endFlat.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

void endFlat() { glPopAttrib(); }

// Orthographic 0 to 2 on both axes over the current viewport, identity model-view, no program.
void loadInsetOrtho(double farPlane)
{
    // Both the projection and the model-view are replaced; the caller restores the main view's
    // matrices afterwards through ReSizeGLScene.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 2, 0, 2, 0, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // glUseProgram is a GLEW entry point that stays null without shader support, hence the test
    // before unbinding.
    if (glUseProgram)
        glUseProgram(0);
}

}  // namespace

bool COpenGL::moleculeShown() const { return protein && protein->isInit(); }

void COpenGL::probeCamInsetStep()
{
    if (!showProbeCamView || !moleculeShown() || !hasContext())
        return;
    const int insetWidth = int(camViewWidth), insetHeight = int(camViewHeight);
    // A zero or negative inset size draws nothing, which also keeps the aspect ratio below from
    // dividing by zero.
    if (insetWidth <= 0 || insetHeight <= 0)
        return;
    const double a = double(camViewWidth) / double(camViewHeight);
    // The y offset reduces to cpHeight - camViewHeight, putting the inset at the top left of a
    // canvas cpHeight pixels high. For example, cpHeight 800 and camViewHeight 200 give y = 600.
    glViewport(0, int(float(ScreenHeight) - camViewHeight + float(cpHeight - ScreenHeight)), insetWidth,
               insetHeight);

    // Background and frame. The background lies just before the far plane, so that it also clears the inset's
    // depth; the outline stays at depth 0 and so above the inset's scene.
    loadInsetOrtho(800040.0);
    beginFlat();
    // GL_ALWAYS lets the background and frame overwrite whatever depth is stored; GL_LEQUAL is
    // restored afterwards.
    glDepthFunc(GL_ALWAYS);
    glColor3f(backgroundColor.x, backgroundColor.y, backgroundColor.z);
    glBegin(GL_QUADS);
    glVertex3f(0, 0, -800000);
    glVertex3f(2, 0, -800000);
    glVertex3f(2, 2, -800000);
    glVertex3f(0, 2, -800000);
    glEnd();
    // Two passes over the same square: a 4-pixel mid-grey line, then a 1-pixel darker line on top
    // of it.
    const float greys[2][2] = {{0.5f, 4.0f}, {0.3f, 1.0f}};
    for (const auto& grey : greys) {
        glColor3f(grey[0], grey[0], grey[0]);
        glLineWidth(grey[1]);
        glBegin(GL_LINE_LOOP);
        glVertex3f(0, 0, 0);
        glVertex3f(2, 0, 0);
        glVertex3f(2, 2, 0);
        glVertex3f(0, 2, 0);
        glEnd();
    }
    glLineWidth(1.0f);
    glDepthFunc(GL_LEQUAL);
    endFlat();

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90.0, a, 0.1, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    setupBasicLights();
    // The two-light program is chosen when the device's haptic light is on; with shaders off the
    // fixed pipeline draws.
    const bool hapticLight = haptics != nullptr && haptics->isHapticLightEnabled();
    if (shaderYESNO) {
        GLSL::GLShader* program = hapticLight ? perPixelTwoLight.get() : perPixelOneLight.get();
        if (program != nullptr)
            program->use();
    }

    float scp[3] = {0, 0, 0};
    double stylus[16];
    bool hasStylus = false;
    if (haptics != nullptr) {
        haptics->getSCP(scp[0], scp[1], scp[2]);
        hasStylus = haptics->getHapticDeviceTransform(stylus);
    }
    // The stylus matrix is passed only if it was read successfully; otherwise the look-at looks
    // along -z.
    const recording::LookAt camera = recording::insetLookAt(scp, hasStylus ? stylus : nullptr);
    gluLookAt(camera.eye[0], camera.eye[1], camera.eye[2], camera.centre[0], camera.centre[1], camera.centre[2],
              camera.up[0], camera.up[1], camera.up[2]);

    // Shadows are off for the inset's drawing and are restored after the labels; nothing in
    // between returns early.
    const bool savedShadows = shadows;
    shadows = false;
    double insetModelView[16], insetProjection[16];
    // Captured after gluLookAt so the labels project with the inset's camera, not the main view's.
    glGetDoublev(GL_MODELVIEW_MATRIX, insetModelView);
    glGetDoublev(GL_PROJECTION_MATRIX, insetProjection);

    const float light7[4] = {scp[0], scp[1], scp[2], 1.0f};
    // Light 7 sits at the contact point as a positional light (w = 1). Like light 0 and its spot
    // direction below, it is transformed by the look-at model-view current at this point.
    glLightfv(GL_LIGHT7, GL_POSITION, light7);
    // Light 0 sits ten units behind the eye, along the stylus.
    const float light0[4] = {float(2.0 * camera.eye[0] - camera.centre[0]),
                             float(2.0 * camera.eye[1] - camera.centre[1]),
                             float(2.0 * camera.eye[2] - camera.centre[2]), 1.0f};
    const float spot[3] = {0.0f, 0.0f, -1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, light0);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, spot);

    // The probe proxy is left out; the protein is drawn, and the base plane and workspace are
    // drawn as their flags allow.
    draw2DwithoutShaders(false, true);

    if (shaderYESNO && shader != nullptr)
        shader->use();

    // The inset's labels: the same two points as the scene's, drawn with the inset's matrices in its viewport.
    LabelDeviceState device = captureLabelDeviceState(haptics);
    float cameraPoint[3] = {0.0f, 0.0f, currentCamZ};
    float contactPoint[3] = {scp[0], scp[1], scp[2]};
    if (haptics != nullptr) {
        const float cameraScene[3] = {0.0f, 0.0f, currentCamZ};
        // With a device both points are converted into the device's local frame; without one the
        // contact point is the origin.
        MatrixRoutines<float>::ToLocal(cameraScene, device.hapticTransform, cameraPoint);
        MatrixRoutines<float>::ToLocal(scp, device.hapticTransform, contactPoint);
    } else {
        contactPoint[0] = contactPoint[1] = contactPoint[2] = 0.0f;
    }
    const LabelViewGlobals globals{modelView, projection, viewport, ScreenWidth, ScreenHeight, cpHeight};
    renderProteinLabels(protein.get(), device, globals, cameraPoint, contactPoint, insetModelView, insetProjection);
    shadows = savedShadows;

    // The resize handle: 32 x 32 pixels in the inset's lower right corner, whatever the inset's size.
    loadInsetOrtho(100040.0);
    beginFlat();
    glDepthFunc(GL_ALWAYS);
    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, resizeWindowHandleTexture);
    // The ortho maps 2 units onto the inset's width, so 32 pixels are 64 / camViewWidth units; for
    // a 256-pixel-wide inset, left is 1.75.
    const float left = 2.0f - 64.0f / camViewWidth, top = 64.0f / camViewHeight;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(left, 0);
    glTexCoord2f(1, 0);
    glVertex2f(2, 0);
    glTexCoord2f(1, 1);
    glVertex2f(2, top);
    glTexCoord2f(0, 1);
    glVertex2f(left, top);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
    endFlat();

    // Restores the main viewport and projection for whatever draws after the inset.
    ReSizeGLScene(ScreenWidth, ScreenHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void COpenGL::draw2DwithoutShaders(bool drawProbe, bool drawProtein)
{
    if (drawProbe && activeDevice())
        renderProxy(*haptics);
    const bool hapticLight = haptics != nullptr && haptics->isHapticLightEnabled();
    if (drawProtein && protein) {
        glPushMatrix();
        multiplyModelTransform();
        // rquad rotates the molecule about the y axis only while rotateMol is set. The rotation
        // sits inside the pushed matrix, so the base plane and workspace are unaffected.
        if (rotateMol)
            glRotatef(rquad, 0.0f, 1.0f, 0.0f);
        if (shaderYESNO)
            protein->render(perPixelOneLightProtein.get(), hydrogens, waters, shadows, showGrid, hapticLight);
        else
            protein->renderOutsideOfShader(hydrogens, waters, shadows, showGrid, hapticLight);
        if (shaderYESNO && waters)
            protein->renderH20(false, false, hydrogens);
        glPopMatrix();
    }
    if (showBasePlane)
        drawBasePlane();
    if (usingHaptics && haptics != nullptr)
        renderWorkspace(*haptics, showWorkspace);
}

void COpenGL::captureAreaOverlayStep()
{
    if (!showCaptureArea || !moleculeShown() || !hasContext())
        return;
    // The main projection is set both before and after the overlay, so the next step starts from
    // the main view's matrices.
    ReSizeGLScene(ScreenWidth, ScreenHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    recording::drawCaptureAreaOverlay(captureRect(), recording::overlayColours(capturingImages, imageCaptureCounter),
                                      moveVideoCaptureTexture, ScreenWidth, ScreenHeight);
    ReSizeGLScene(ScreenWidth, ScreenHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace OpenGLForm
