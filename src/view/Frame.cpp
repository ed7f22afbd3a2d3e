// The frame: the idle step, the order of a frame's passes, the camera, the scene and the molecule passes.
#include <GL/glew.h>

#include "view/COpenGL.h"

#include <GL/glu.h>

#include <cmath>
#include <limits>

#include "geometry/MatrixRoutines.h"
#include "haptics/Haptics.h"
#include "molecule/Atom.h"
#include "molecule/Protein.h"
#include "render/ShaderPrograms.h"
#include "render/overlays/DeviceOverlays.h"

namespace OpenGLForm {

namespace {

// 1/tan of that angle, about 2.75. This is the near distance of the standard projections here,
// with the far plane 18000 units beyond it.
const double kStandardNear = 1.0 / std::tan(0.3490658503988659);
const double kStandardFar = kStandardNear + 18000.0;

// Puts a flag back when the pass that cleared it ends, however it ends.
class FlagRestore {
public:
    // Saves the flag's value and sets the value for the pass. The destructor puts the saved value
    // back, so a return or an exception inside the scope still restores it.
    FlagRestore(bool& flag, bool during) : flag_(flag), saved_(flag) { flag_ = during; }
    ~FlagRestore() { flag_ = saved_; }
    FlagRestore(const FlagRestore&) = delete;
    FlagRestore& operator=(const FlagRestore&) = delete;

private:
    bool& flag_;
    bool saved_;
};

void setLight(GLenum light, const float ambient[4], const float diffuse[4], const float specular[4],
              const float position[4])
{
    glLightfv(light, GL_AMBIENT, ambient);
    glLightfv(light, GL_DIFFUSE, diffuse);
    glLightfv(light, GL_SPECULAR, specular);
    glLightfv(light, GL_POSITION, position);
}

// Light 0 as a point light at the scene point (0, 2, 420), shining along -z.
void sceneLightZero()
{
    // With w = 1 the position is a point, and GL transforms it by the model-view that is current
    // at this call.
    const float position[4] = {0.0f, 2.0f, 420.0f, 1.0f};
    const float direction[3] = {0.0f, 0.0f, -1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, direction);
}

// The translucent passes (waters, trajectory) light with a directional light 0 of their own.
void translucentPassBegin()
{
    glEnable(GL_BLEND);
    glEnable(GL_LIGHTING);
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const float diffuse[4] = {0.6f, 0.6f, 0.6f, 1.0f};
    const float specular[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // With w = 0 this is a directional light along (1, 1, 0). It overwrites light 0's colours and
    // position, and those stay changed after translucentPassEnd disables the light.
    const float position[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    setLight(GL_LIGHT0, ambient, diffuse, specular, position);
    glEnable(GL_LIGHT0);
}

void translucentPassEnd()
{
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
}

void unitSphereAt(GLuint list, float x, float y, float z, float r)
{
    // Push and pop keep the translate and scale from reaching later draws; the list is scaled by r
    // uniformly about (x, y, z).
    glPushMatrix();
    glTranslatef(x, y, z);
    glScalef(r, r, r);
    glCallList(list);
    glPopMatrix();
}

void stopProgram()
{
    // glUseProgram is a GLEW function pointer and is null when the driver lacks it, so it is
    // checked before the call.
    if (glUseProgram)
        glUseProgram(0);
}

}  // namespace

// A device counts only when an object exists and haptics are switched on. The camera, the model
// transform and most device marks choose their path from this.
bool COpenGL::activeDevice() const { return haptics != nullptr && usingHaptics; }

void COpenGL::Idle()
{
    // The first of the view's calls in a tick: another context may have been made current since the last.
    makeCurrent();
    // rquad is the spin angle that renderProtein applies when rotateMol is set; it falls by 0.1
    // each idle tick.
    if (rotateMol)
        rquad -= 0.1f;
    // Polygon mode is GL state, so it is set only once GL is ready.
    if (glReady_)
        glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
    // A rate of 0 makes the step infinite, so the next zoom step lands on its target; no division by zero.
    zoomT_INC = lastFrameRate == 0 ? std::numeric_limits<float>::infinity()
                                   : float(std::fabs(80.0 / double(lastFrameRate)) * 0.03);
    // Example: at 40 frames per second the step is 80/40 × 0.03 = 0.06, so updateZoom eases for
    // about 17 ticks before it snaps to the target.
    updateZoom();
    mouseStylus.step();
    // Device errors are checked every tick. The workspace grows only with an active device, by the
    // same step as the zoom.
    checkErrorsinHaptics();
    if (activeDevice())
        haptics->growHapticWS(zoomT_INC);
}

void COpenGL::updateZoom()
{
    // Nothing happens once the camera is at its target.
    if (currentCamZ == newCamZ)
        return;
    if (zoomT < 1.0f) {
        // Each tick moves a fraction zoomT of the remaining distance, and zoomT grows each tick.
        // Example: from 100 towards 0, zoomT 0 leaves the camera at 100, then zoomT 0.06 moves it
        // to 94.
        currentCamZ += (newCamZ - currentCamZ) * zoomT;
        zoomT += zoomT_INC;
    } else {
        // Also taken when zoomT is not a number.
        currentCamZ = newCamZ;
        // zoomT is reset so the next target starts easing from zero.
        zoomT = 0;
    }
}

void COpenGL::setLookAt()
{
    if (activeDevice()) {
        // With a device the eye is at the current camera z, raised by the camera height offset,
        // and aims at (0, h, 1). Without one the eye is 40 units further along z at height 0.
        const double h = deviceParams.cameraHeightOffset;
        gluLookAt(0, h, currentCamZ, 0, h, 1, 0, 1, 0);
    } else {
        gluLookAt(0, 0, double(currentCamZ) + 40.0, 0, 0, 1, 0, 1, 0);
    }
}

void COpenGL::multiplyModelTransform()
{
    if (activeDevice()) {
        // The device object supplies the whole model matrix; the mouse rotation and translation
        // are not used then.
        const std::array<float, 16> t = haptics->getTransform();
        glMultMatrixf(t.data());
        return;
    }
    // Column-major order for glMultMatrixf: elements 12 to 14 hold the translation.
    float T[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    T[12] = translationVector.x;
    T[13] = translationVector.y;
    T[14] = translationVector.z;
    float M[16];
    MatrixRoutines<float>::matrixMultiply4x4RigidBody(T, Transform.M, M);
    glMultMatrixf(M);
}

void COpenGL::setShadowUniforms()
{
    // Needs shaders on and the shadow program made; otherwise the uniforms are left as they are.
    if (!shaderYESNO || !shadowsShader)
        return;
    // Uniforms go to the program in use: shadowsShader is made current for them (it is `shader` in the
    // shadow mode), then the current program is restored.
    shadowsShader->use();
    shadowsShader->setUniform1f(SH_scalefactor_LOC, float(ScaleFactor));
    shadowsShader->setUniform1f(SH_scaleShadows_LOC, 1.0f);
    if (shader != nullptr)
        shader->use();
}

void COpenGL::Render()
{
    // Trajectory sampling runs before the context check, so it happens even on a frame that draws
    // nothing.
    if (takingSnapShots) {
        noteStep(FrameStep::TrajectorySample);
        trajectorySampleStep();
    }
    if (!makeCurrent())
        return;

    // Without a loaded, initialised protein the frame shows only the test shape, with a fixed
    // camera and light 0, and ends there.
    if (!protein || !protein->isInit()) {
        noteStep(FrameStep::TestScene);
        glDrawBuffer(GL_BACK);
        if (shaderYESNO && perPixelOneLight)
            perPixelOneLight->use();
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(1, 0, 47, 0, 0, 0, 0, 1, 0);
        const float ambient[4] = {0, 0, 0, 1};
        const float diffuse[4] = {0.6f, 0.6f, 0.6f, 1};
        const float specular[4] = {0.4f, 0.4f, 0.4f, 1};
        const float position[4] = {0, 20, 60, 0};
        setLight(GL_LIGHT0, ambient, diffuse, specular, position);
        drawTestShape();
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT1);
        glDrawBuffer(GL_BACK);
        return;
    }

    noteStep(FrameStep::Clear);
    glDrawBuffer(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (multiview) {
        // The main scene in the left half.
        const int half = int(std::floor(ScreenWidth * 0.5));
        // The y origin cpHeight − ScreenHeight offsets the view upward within a surface cpHeight
        // tall, because GL counts y from the bottom.
        glViewport(0, cpHeight - ScreenHeight, std::max(half, 1), ScreenHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(40.0, (ScreenWidth * 0.5) / double(ScreenHeight), kStandardNear, kStandardFar);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    if (shaderYESNO && shader != nullptr) {
        noteStep(FrameStep::ProgramCurrent);
        shader->use();
    }

    noteStep(FrameStep::CameraMatrices);
    // The look-at is on the stack only while readBackMatrices runs. The model-view then goes back
    // to identity for the passes that follow.
    glPushMatrix();
    setLookAt();
    readBackMatrices();
    glPopMatrix();

    // The shadow map is drawn only when the plane shows, a shadow is wanted, and both the mapper
    // and the framebuffer exist.
    if (showBasePlane && (showProbeShadow || showProteinShadow) && m_shadowMapper && m_fbo != 0) {
        noteStep(FrameStep::ShadowPass);
        shadowMapPass();
    }

    // ReSizeGLScene sets the full-window projection. Multiview skips this step to keep the
    // left-half projection set above.
    if (!multiview) {
        noteStep(FrameStep::RestoreProjection);
        ReSizeGLScene(ScreenWidth, ScreenHeight);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    noteStep(FrameStep::Scene);
    // Without quad buffers there is no right eye to draw into: the stereo option then draws in mono.
    if (render3DMode && stereoSupport)
        draw3D();
    else
        draw2D();

    // After a shadowed frame, the projection and texture state are put back for the passes that
    // follow.
    if (showProbeShadow || showProteinShadow) {
        noteStep(FrameStep::ShadowCleanup);
        ReSizeGLScene(ScreenWidth, ScreenHeight);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
    }

    // Insets and overlays come after the scene, in this order, each drawn on top of what came
    // before.
    if (showProbeCamView) {
        noteStep(FrameStep::ProbeCamInset);
        probeCamInsetStep();
    }

    if (multiview) {
        noteStep(FrameStep::DualViewport);
        dualViewportRightHalf();
    }

    if (capturingImages) {
        noteStep(FrameStep::FrameCapture);
        frameCaptureStep();
    }

    if (showCaptureArea) {
        noteStep(FrameStep::CaptureOverlay);
        captureAreaOverlayStep();
    }
}

void COpenGL::shadowMapPass()
{
    // The light: 400 units above the scene origin, looking down.
    float lightSource[16];
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    setLookAt();
    glTranslatef(0, 400, 0);
    glRotatef(-90, 1, 0, 0);
    // The light's model-view is read back before the pop, so the stack is left as it was.
    glGetFloatv(GL_MODELVIEW_MATRIX, lightSource);
    glPopMatrix();

    float mX, mY, mZ, MX, MY, MZ;
    protein->getBoundingBox(mX, mY, mZ, MX, MY, MZ);
    // The box floor is lowered by the plane offset, so the shadow volume reaches down to the base
    // plane.
    mY -= planeHeightOffset;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    m_shadowMapper->Update(identity, identity, lightSource, 45.0f, mX, mY, mZ, MX, MY, MZ);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_fbo);
    m_shadowMapper->PrepareShadowMapForRendering();

    // The solid-colour pass draws without a program.
    stopProgram();
    {
        // showBasePlane is false during the draw, so the plane is left out of the map. The flag
        // comes back at the end of the scope.
        FlagRestore plane(showBasePlane, false);
        glPushMatrix();
        setLookAt();
        draw2DsolidColours(showProbeShadow, showProteinShadow);
        glPopMatrix();
    }
    glFlush();

    // Both textures are detached and drawing returns to the window framebuffer, so the scene goes
    // to the back buffer.
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, 0, 0);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, 0, 0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

void COpenGL::dualViewportRightHalf()
{
    // The right half shows the device view without shaders: the device marks and the molecule's
    // haptic render.
    stopProgram();
    // Example: a width of 801 gives a right half that starts at x 400 and is 400 wide, matching
    // the left half from Render.
    const int half = std::max(ScreenWidth / 2, 1);
    glViewport(ScreenWidth / 2, cpHeight - ScreenHeight, half, ScreenHeight);
    // Near, far and aspect are stored as the frame's current projection values.
    nearDist = kStandardNear;
    farDist = kStandardFar;
    aspect = (ScreenWidth * 0.5) / double(ScreenHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, aspect, nearDist, farDist);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    setLookAt();
    if (haptics != nullptr)
        renderHAPTICS(*haptics);
    glPushMatrix();
    multiplyModelTransform();
    protein->renderHAPTIC(false);
    glPopMatrix();
}

void COpenGL::draw2D()
{
    setLookAt();
    drawGeom();
}

void COpenGL::draw3D()
{
    drawLeft();
    if (stereoSupport)
        drawRight();
    // GL_BACK covers both back buffers, so later passes draw to both eyes.
    glDrawBuffer(GL_BACK);
}

void COpenGL::drawLeft()
{
    // The left eye is shifted by −eyeSeperation on x and the right eye by +eyeSeperation. Both aim
    // at (0, h, 1).
    beginEye(GL_BACK_LEFT, -eyeSeperation);
    drawGeom();
}

void COpenGL::beginEye(GLenum buffer, double eyeX)
{
    const double h = deviceParams.cameraHeightOffset;
    glDrawBuffer(buffer);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eyeX, h, currentCamZ, 0, h, 1, 0, 1, 0);
    // Each eye's buffer is cleared on its own before its geometry is drawn.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void COpenGL::drawRight()
{
    // A mono format has no right buffer: drawing there is an error.
    if (!stereoSupport)
        return;
    beginEye(GL_BACK_RIGHT, eyeSeperation);
    drawGeom();
}

void COpenGL::drawGeom()
{
    // Lights are set again for each eye because beginEye reloads the model-view, and light
    // positions are fixed by the model-view at call time.
    setupBasicLights();
    if (!shadows)
        sceneLightZero();

    // The device marks use the one-light program; the frame's program is made current again
    // afterwards.
    if (activeDevice()) {
        if (shaderYESNO && perPixelOneLight)
            perPixelOneLight->use();
        if (showDeviceDirection)
            renderDeviceDirection(*haptics);
        renderProxy(*haptics);
        if (shaderYESNO && shader != nullptr)
            shader->use();
    }
    if (shaderYESNO && shadows)
        setShadowUniforms();

    renderProtein();

    if (usingHaptics && haptics != nullptr) {
        // The workspace and 2D device marks draw without a program, then the frame's program
        // returns.
        stopProgram();
        renderWorkspace(*haptics, showWorkspace);
        renderHaptics2D(*haptics, ScreenWidth, ScreenHeight, cpHeight);
        if (shaderYESNO && shader != nullptr)
            shader->use();
    }

    // Labels: the camera and the contact point in molecule coordinates.
    float camera[3] = {0, 0, currentCamZ};
    float localSCP[3] = {0, 0, 0};
    // Without a device, the label camera stays at scene (0, 0, currentCamZ) and the contact point
    // stays at the origin. With a device, both are taken into molecule coordinates through the
    // device transform.
    if (haptics != nullptr) {
        const std::array<float, 16> t = haptics->getTransform();
        float scp[3];
        haptics->getSCP(scp[0], scp[1], scp[2]);
        const float cameraScene[3] = {0, 0, currentCamZ};
        MatrixRoutines<float>::ToLocal(cameraScene, t.data(), camera);
        MatrixRoutines<float>::ToLocal(scp, t.data(), localSCP);
    }
    const LabelViewGlobals globals{modelView, projection, viewport, ScreenWidth, ScreenHeight, cpHeight};
    renderProteinLabels(protein.get(), captureLabelDeviceState(haptics), globals, camera, localSCP);

    // Leaves the frame's program current for whatever draws next.
    if (shaderYESNO && shader != nullptr)
        shader->use();
}

void COpenGL::drawBasePlane()
{
    // This is a flat grey quad at the box floor less planeHeightOffset, drawn with no normal or
    // material set.
    if (!protein)
        return;
    glDisable(GL_TEXTURE_2D);
    float mX, mY, mZ, MX, MY, MZ;
    protein->getBoundingBox(mX, mY, mZ, MX, MY, MZ);
    const float y = mY - planeHeightOffset;
    // Its front face looks down, so that it is culled when seen from above.
    glColor3f(0.8f, 0.8f, 0.8f);
    glBegin(GL_QUADS);
    glVertex3f(mX, y, mZ);
    glVertex3f(MX, y, mZ);
    glVertex3f(MX, y, MZ);
    glVertex3f(mX, y, MZ);
    glEnd();
}

void COpenGL::renderProtein()
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Without shaders, light 1 lights the molecule through fixed-function lighting.
    if (!shaderYESNO) {
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT1);
        const float ambient[4] = {0, 0, 0, 1};
        const float diffuse[4] = {1, 1, 1, 1};
        const float specular[4] = {0.8f, 0.8f, 0.8f, 1};
        const float position[4] = {0, 20, 60, 0};
        setLight(GL_LIGHT1, ambient, diffuse, specular, position);
        glMaterialf(GL_FRONT, GL_SHININESS, 128);
    }
    if (activeDevice()) {
        // 400 units behind the eye, placed before the model transform is on the stack.
        const float position[4] = {0, 2, currentCamZ + 400.0f, 1};
        glLightfv(GL_LIGHT0, GL_POSITION, position);
    }
    multiplyModelTransform();
    // The spin is applied after the model transform, so the molecule turns about its own y axis.
    if (rotateMol)
        glRotatef(rquad, 0, 1, 0);

    // The two-light programs are chosen when the device's haptic light is on.
    const bool hapticLight = haptics != nullptr && haptics->isHapticLightEnabled();
    if (shaderYESNO && shadows) {
        // Atom by atom under the current (shadow) program, with the neighbours' dark lights.
        protein->render(nullptr, hydrogens, waters, shadows, showGrid, hapticLight);
        if (shader != nullptr)
            shader->use();
    } else if (shaderYESNO) {
        GLSL::GLShader* program = hapticLight ? perPixelTwoLightProtein.get() : perPixelOneLightProtein.get();
        protein->render(program, hydrogens, waters, shadows, showGrid, hapticLight);
        if (shader != nullptr)
            shader->use();
    } else {
        protein->renderOutsideOfShader(hydrogens, waters, shadows, showGrid, hapticLight);
    }

    // Waters draw after the molecule as a blended pass without a program, over what is already in
    // the buffers.
    if (shaderYESNO && waters) {
        stopProgram();
        translucentPassBegin();
        protein->renderH20(false, false, hydrogens);
        translucentPassEnd();
        if (shader != nullptr)
            shader->use();
    }

    if (shaderYESNO && showProbeTrajectory) {
        stopProgram();
        translucentPassBegin();
        glColor4f(1, 0, 1, 0.4f);
        // Only every third sample is drawn. Example: 30 samples give spheres at indices 0, 3 and
        // so on up to 27, ten in all.
        for (size_t i = 0; i < snapShotData.size(); i += 3) {
            const Vector3d& p = snapShotData[i];
            unitSphereAt(SuperAtom::sphereDisplayList, p.x, p.y, p.z, SuperAtom::hapticRadius);
        }
        translucentPassEnd();
        if (shader != nullptr)
            shader->use();
    }
    // The base plane draws after the pop, in scene coordinates, so it does not follow the
    // molecule's transform.
    glPopMatrix();

    if (showBasePlane)
        renderBasePlane(hapticLight);
}

void COpenGL::renderBasePlane(bool hapticLight)
{
    // There are two paths. Without a shadow lookup, a lit sphere marks light 0's place. With a
    // lookup, the shadow program gets its two samplers and its matrix.
    const bool shadowLookup = showProbeShadow || showProteinShadow;
    if (!shadowLookup) {
        if (shaderYESNO) {
            GLSL::GLShader* program = hapticLight ? perPixelTwoLight.get() : perPixelOneLight.get();
            if (program != nullptr)
                program->use();
        }
        setupBasicLights();
        sceneLightZero();
        unitSphereAt(SuperAtom::sphereDisplayList, 0, 2, 420, 20);
        glDisable(GL_TEXTURE_2D);
    } else {
        setupBasicLights();
        sceneLightZero();
        if (shaderYESNO && shaderForBasePlaneShadow) {
            GLSL::GLShader& p = *shaderForBasePlaneShadow;
            p.use();
            p.setUniform1i(p.getUniLoc(ShaderPrograms::kShadowMap), 0);
            p.setUniform1i(p.getUniLoc(ShaderPrograms::kColorMap), 1);
            float bias[16];
            // With no mapper the matrix falls back to identity: indices 0, 5, 10 and 15, the
            // diagonal of a 4 × 4, are 1.
            const double* m = m_shadowMapper ? m_shadowMapper->GetEyeInvLightMPBiasMatrix() : nullptr;
            for (int i = 0; i < 16; ++i)
                bias[i] = m ? float(m[i]) : (i % 5 == 0 ? 1.0f : 0.0f);
            p.setUniformMatrix4fv(p.getUniLoc(ShaderPrograms::kEyeInvLightMPBiasMatrix), 1, GL_FALSE, bias);
        }
    }

    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    const float diffuse[4] = {0.5f, 0.5f, 0.5f, 1};
    const float specular[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    float mX, mY, mZ, MX, MY, MZ;
    protein->getBoundingBox(mX, mY, mZ, MX, MY, MZ);
    const float y = mY - planeHeightOffset;
    if (shadowLookup && m_shadowMapper)
        m_shadowMapper->CollectShadowMap();
    glColor3f(0.8f, 0.8f, 0.8f);
    glBegin(GL_QUADS);
    // The normal (0, 1, 0) faces up for the lighting.
    glNormal3f(0, 1, 0);
    glVertex3f(MX, y, mZ);
    glVertex3f(mX, y, mZ);
    glVertex3f(mX, y, MZ);
    glVertex3f(MX, y, MZ);
    glEnd();

    if (shadowLookup) {
        // Unit 1 is cleared only when the multitexture entry point exists. Unit 0 is then made
        // active again for later fixed-function texturing.
        if (glActiveTexture) {
            glActiveTexture(GL_TEXTURE1);
            glDisable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, 0);
            glActiveTexture(GL_TEXTURE0);
        }
        glDisable(GL_TEXTURE_2D);
    }
    if (m_shadowMapper)
        glDisable(GL_TEXTURE_2D);
    if (shadowLookup && shaderYESNO && shader != nullptr)
        shader->use();
}

void COpenGL::draw2DsolidColours(bool drawProbe, bool drawProtein)
{
    // Lighting is off for the whole pass and is switched back on at the end, whichever parts were
    // drawn.
    glDisable(GL_LIGHTING);
    const bool hapticLight = haptics != nullptr && haptics->isHapticLightEnabled();
    if (drawProtein) {
        glPushMatrix();
        multiplyModelTransform();
        if (rotateMol)
            glRotatef(rquad, 0, 1, 0);
        if (shaderYESNO) {
            // The solid-colour program draws the molecule, and afterwards no program stays
            // current.
            protein->render(solidColorsProtein.get(), hydrogens, waters, shadows, showGrid, hapticLight);
            stopProgram();
        } else {
            protein->renderOutsideOfShader(hydrogens, waters, shadows, showGrid, hapticLight);
        }
        if (shaderYESNO && waters)
            protein->renderH20(false, false, hydrogens);
        glPopMatrix();
    }
    if (showBasePlane)
        drawBasePlane();
    if (usingHaptics && haptics != nullptr)
        renderWorkspace(*haptics, showWorkspace);
    if (drawProbe && activeDevice()) {
        stopProgram();
        glDisable(GL_LIGHTING);
        // The probe reaches the map whatever lies in front of it.
        glDepthFunc(GL_ALWAYS);
        glDisable(GL_TEXTURE_2D);
        renderProxy(*haptics);
        // The usual depth test and lighting return after the probe.
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_LIGHTING);
    }
    glEnable(GL_LIGHTING);
}

void COpenGL::drawTestShape()
{
    // Clears, then turns by rquad about three axes. rquad and rtri change on every call, so the
    // shape spins frame by frame.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    rquad -= 1.15f;
    rtri += 1.5f;
    glRotatef(rquad, 1, 0, 0);
    glRotatef(-rquad, 0, 1, 0);
    glRotatef(-rquad, 0, 0, 1);

    const float grey[4] = {0.8f, 0.8f, 0.8f, 1};
    const float white[4] = {1, 1, 1, 1};
    const float red[4] = {1, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, grey);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
    glMaterialf(GL_FRONT, GL_SHININESS, 128);
    glColor3f(0.8f, 0.8f, 0.8f);
    // Two grey spheres of radius 6 sit at x ±5, and a red sphere of radius 8 sits at the origin.
    unitSphereAt(SuperAtom::HR_sphereDisplayList, 5, 4, 0, 6);
    glColor3f(0.8f, 0.8f, 0.8f);
    unitSphereAt(SuperAtom::HR_sphereDisplayList, -5, 4, 0, 6);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, red);
    glColor3f(1, 0, 0);
    unitSphereAt(SuperAtom::HR_sphereDisplayList, 0, 0, 0, 8);
}

void COpenGL::updateShaders()
{
    // Without shader support the programs do not exist and `shader` stays null.
    const bool hapticLight = haptics != nullptr && haptics->isHapticLightEnabled();
    // Shadow mode uses the shadow program; otherwise the one- or two-light per-pixel program is
    // chosen by the haptic light. Basic lights are set up in every case except shadow mode without
    // the haptic light.
    if (shadows) {
        if (hapticLight)
            setupBasicLights();
        shader = shadowsShader.get();
    } else {
        setupBasicLights();
        shader = hapticLight ? perPixelTwoLight.get() : perPixelOneLight.get();
    }
}

void COpenGL::toggleHapticLight(bool light)
{
    // Without a device object the setting is dropped.
    if (haptics != nullptr)
        haptics->setHapticLightEnabled(light);
}

void COpenGL::toggleHapticsMarker(bool newState)
{
    // Only an active device takes the marker change.
    if (activeDevice())
        haptics->toggleHapticsMarker(newState);
}

void COpenGL::scaleProtein(float scale, float darklight)
{
    // Needs both a protein and a device object; the scale goes to the device object.
    if (protein && haptics != nullptr)
        haptics->setNewScale(scale, darklight);
}

void COpenGL::setupSlabMode()
{
    // Without a device object, z stays 0.
    float z = 0;
    if (haptics != nullptr) {
        float x, y;
        haptics->getSCP(x, y, z);
    }
    double nearPlane = kStandardNear;
    if (slabMode && haptics != nullptr)
        nearPlane = std::max(0.1, double(slabAmount) + (240.0 - z) + (double(currentCamZ) - 240.0));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The far plane is the standard one pushed back by slabAmount.
    gluPerspective(40.0, double(ScreenWidth) / double(ScreenHeight), nearPlane,
                   double(slabAmount) + kStandardNear + 18000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    setLookAt();
}

void COpenGL::releaseSlabMode()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Restores the standard near and far planes.
    gluPerspective(40.0, double(ScreenWidth) / double(ScreenHeight), kStandardNear, kStandardFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void COpenGL::setClipPlane()
{
    // Keeps the side where −z + 0.5 ≥ 0, that is z ≤ 0.5 in the shifted coordinates or z ≤ 0
    // before the shift. GL stores the plane through the model-view at this call.
    const double plane[4] = {0, 0, -1, 0.5};
    glPushMatrix();
    glTranslatef(0, 0, -0.5f);
    glClipPlane(GL_CLIP_PLANE0, plane);
    glPopMatrix();
}

void COpenGL::drawClipPlane()
{
    const float w = float(ScreenWidth), h = float(ScreenHeight);
    glPushMatrix();
    glTranslatef(0, 0, -0.5f);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    // At z 0.5 in the shifted space the quad lies on the clip plane, and it spans twice the window
    // size in each direction.
    glVertex3f(-w, -h, 0.5f);
    glVertex3f(w, -h, 0.5f);
    glVertex3f(w, h, 0.5f);
    glVertex3f(-w, h, 0.5f);
    glEnd();
    glPopMatrix();
}

void COpenGL::renderFromLight()
{
    if (!m_shadowMapper)
        return;
    const int x = 0;
    // The inset sits at the left edge and starts about two thirds of the way up the window.
    const int y = int(std::floor(2 * ScreenHeight * 0.3333));
    // Example: 900 × 600 gives y 399, width floor(900 × 0.3333 / 1.5) = 199 and height 199.
    const int w = std::max(1, int(std::floor(ScreenWidth * 0.3333 / (double(ScreenWidth) / ScreenHeight))));
    const int h = std::max(1, int(std::floor(ScreenHeight * 0.33333)));
    glViewport(x, y, w, h);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // A unit-square projection, so the textured quad fills the inset.
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    stopProgram();
    if (glActiveTexture)
        glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4f(0, 1, 0.1f, 1);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    if (m_shadowMapper->GetImg() != 1000)
        glBindTexture(GL_TEXTURE_2D, m_shadowMapper->GetImg());
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(1, 0);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(0, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDepthFunc(GL_LEQUAL);
    // Colour material is switched back on; lighting stays off after this.
    glEnable(GL_COLOR_MATERIAL);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void COpenGL::drawHapticSphereAndWorskpace()
{
    if (activeDevice()) {
        renderProxy(*haptics);
        if (shaderYESNO && shadows)
            setShadowUniforms();
    }
    if (usingHaptics && haptics != nullptr) {
        stopProgram();
        renderWorkspace(*haptics, showWorkspace);
        renderHaptics2D(*haptics, ScreenWidth, ScreenHeight, cpHeight);
        if (shaderYESNO && shader != nullptr)
            shader->use();
        // After the 2D device marks, the standard projection is set again and its near, far and
        // aspect are recorded.
        ReSizeGLScene(ScreenWidth, ScreenHeight);
        nearDist = kStandardNear;
        farDist = kStandardFar;
        aspect = double(ScreenWidth) / double(ScreenHeight);
        glMatrixMode(GL_MODELVIEW);
    }
}

// The backbone-only frame, drawn instead of Render while the trace is shown.
void COpenGL::RenderTraceBackbone()
{
    if (!makeCurrent())
        return;
    setupBasicLights();
    if (shaderYESNO) {
        const bool hapticLight = activeDevice() && haptics->isHapticLightEnabled();
        GLSL::GLShader* program = hapticLight ? perPixelTwoLight.get() : perPixelOneLight.get();
        if (program != nullptr)
            program->use();
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Without an initialised protein the cleared frame stays as it is, with the program chosen
    // above still current.
    if (!protein || !protein->isInit())
        return;
    glPushMatrix();
    setLookAt();
    readBackMatrices();
    glPopMatrix();
    if (render3DMode && stereoSupport) {
        draw3DBackbone();
    } else {
        glPushMatrix();
        setLookAt();
        drawBackbone();
        glPopMatrix();
    }
    // The frame's program is made current again only when haptics are in use.
    if (usingHaptics && shaderYESNO && shader != nullptr)
        shader->use();
}

void COpenGL::draw3DBackbone()
{
    drawLeftBackbone();
    drawRightBackbone();
    glDrawBuffer(GL_BACK);
}

void COpenGL::drawLeftBackbone()
{
    beginEye(GL_BACK_LEFT, -eyeSeperation);
    drawBackbone();
}

void COpenGL::drawRightBackbone()
{
    if (!stereoSupport)
        return;
    beginEye(GL_BACK_RIGHT, eyeSeperation);
    drawBackbone();
}

void COpenGL::drawBackbone()
{
    const bool device = activeDevice();
    if (device)
        renderProxy(*haptics);
    glPushMatrix();
    multiplyModelTransform();
    // The trace draws in molecule coordinates under the model transform, between the probe and the
    // workspace marks.
    protein->renderBackboneTrace(myBackboneColours);
    glPopMatrix();
    if (device) {
        if (shaderYESNO)
            stopProgram();
        renderWorkspace(*haptics, showWorkspace);
        renderHaptics2D(*haptics, ScreenWidth, ScreenHeight, cpHeight);
        if (shaderYESNO && shader != nullptr)
            shader->use();
    }
}

void COpenGL::toggleBackboneColours()
{
    // Does nothing before a protein exists.
    if (protein)
        protein->toggleBackboneColours();
}

}  // namespace OpenGLForm
