// Shadow mapper: textures, the fitted light frustum, the eye-to-map matrix, and a sphere's shadow on a plane.
#include "GlHarness.h"  // GLEW before GLU

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <cstring>

#include "geometry/MatrixRoutines.h"
#include "render/ShaderPrograms.h"
#include "render/ShadowMapper.h"

using glharness::Framebuffer;
using glharness::Image;
namespace SP = ShaderPrograms;

namespace {

class ShadowTest : public glharness::GlTest {};

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Column-major product a x b.
void multiply(const double* a, const double* b, double* out)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = s;
        }
}

// The view's light: 400 above the origin of the given camera frame, looking down -y.
void lightAbove(const float* camera, float* light)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(camera);
    glTranslatef(0, 400, 0);
    glRotatef(-90, 1, 0, 0);
    glGetFloatv(GL_MODELVIEW_MATRIX, light);
    glPopMatrix();
}

double fieldOfView(const ShadowMapper& m)
{
    return 2 * std::atan(1.0 / m.lightProjectionMatrix[5]) * 180 / M_PI;
}

}  // namespace

TEST_F(ShadowTest, ConstructorMakesBothTextures)
{
    ShadowMapper m;
    EXPECT_FLOAT_EQ(m.lightAspect, 1.0f);
    EXPECT_FLOAT_EQ(m.lightNear, 10.0f);
    EXPECT_EQ(m.shadowMapUnit, 0);
    EXPECT_EQ(m.colorMapUnit, 1);
    EXPECT_EQ(m.GetImg(), m.depthTexture);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    struct Case {
        GLuint texture;
        GLint format;
    } cases[] = {{m.depthTexture, GL_DEPTH_COMPONENT24}, {m.colorTexture, GL_RGBA8}};
    for (const Case& c : cases) {
        glBindTexture(GL_TEXTURE_2D, c.texture);
        GLint w = 0, h = 0, format = 0, wrap = 0, minFilter = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(w, 2048);
        EXPECT_EQ(h, 2048);
        EXPECT_TRUE(format == c.format || (c.format == GL_RGBA8 && format == GL_RGBA)) << format;
        EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
        EXPECT_EQ(minFilter, GL_LINEAR);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The light frustum fitted to boxes below a light at (0, 400, 0) looking down.
TEST_F(ShadowTest, SpotLightViewFitsTheBox)
{
    ShadowMapper m;
    float light[16];
    lightAbove(kIdentity, light);
    struct Case {
        const char* name;
        float box[6];
        double near;
        double field;  // < 0: twice the widest corner angle, computed here
    } cases[] = {
        {"box within the cone", {-50, -20, -30, 40, 60, 30}, 340, -1},
        {"box wider than the cone", {-900, 0, -900, 900, 10, 900}, 390, 90},
        {"box reaching above the light", {-10, 0, -10, 10, 500, 10}, 0.1, 90},
        {"box touching the light's plane", {-10, 0, -10, 10, 400, 10}, 0.1, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float* b = c.box;
        m.Update(kIdentity, kIdentity, light, 45, b[0], b[1], b[2], b[3], b[4], b[5]);
        EXPECT_NEAR(m.lightNear, c.near, 1e-3);
        double field = c.field;
        if (field < 0) {
            double widest = 0;
            for (const auto& p : m.frustumCorners)
                widest = std::max(widest, std::acos(-double(p[2]) / std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2])));
            field = 2 * widest * 180 / M_PI;
            EXPECT_LT(field, 90);
        }
        EXPECT_NEAR(fieldOfView(m), field, 1e-3);
        // Far plane fixed at 2000 whatever the box.
        double n = m.lightNear, f = 2000;
        EXPECT_NEAR(m.lightProjectionMatrix[10], (f + n) / (n - f), 1e-5);
        EXPECT_NEAR(m.lightProjectionMatrix[14], 2 * f * n / (n - f), 1e-2 * n);
        // Corner 5 is the light-space box's (max x, max y, max z): the box top is 400 - maxY below the light.
        EXPECT_NEAR(m.frustumCorners[5][2], -(400 - b[4]), 1e-3);
        EXPECT_NEAR(m.frustumCorners[2][2], -(400 - b[1]), 1e-3);
    }
}

TEST_F(ShadowTest, UpdateComposesTheEyeToMapMatrixAndLeavesTexturingOff)
{
    ShadowMapper m;
    float camera[16], light[16];
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(30, 120, 260, 0, 0, 0, 0, 1, 0);
    glGetFloatv(GL_MODELVIEW_MATRIX, camera);
    glLoadIdentity();
    lightAbove(camera, light);
    float inverse[16];
    MatrixRoutines<float>::InvertMatrix(camera, inverse);

    for (int unit : {0, 1}) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glEnable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0);
    m.Update(camera, inverse, light, 45, -40, -10, -40, 40, 60, 40);

    for (int unit : {0, 1}) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "unit " << unit;
        float texture[16];
        glGetFloatv(GL_TEXTURE_MATRIX, texture);
        EXPECT_EQ(std::memcmp(texture, kIdentity, sizeof texture), 0);
    }
    glActiveTexture(GL_TEXTURE0);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    // lightView is the rigid inverse of the light source matrix.
    double product[16], lightD[16], viewD[16];
    for (int i = 0; i < 16; ++i)
        lightD[i] = light[i], viewD[i] = m.lightViewMatrix[size_t(i)];
    multiply(lightD, viewD, product);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], kIdentity[i], 1e-4) << i;

    double bias[16] = {0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0.5, 0, 0.5, 0.5, 0.5, 1};
    double proj[16], inv[16], a[16], b[16], want[16];
    for (int i = 0; i < 16; ++i)
        proj[i] = m.lightProjectionMatrix[size_t(i)], inv[i] = inverse[i];
    multiply(bias, proj, a);
    multiply(a, viewD, b);
    multiply(b, inv, want);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.GetEyeInvLightMPBiasMatrix()[i], want[i], 1e-5 * (1 + std::abs(want[i]))) << i;
    std::copy(m.sceneEyeMatrix.begin(), m.sceneEyeMatrix.end(), a);
    EXPECT_EQ(a[14], double(camera[14]));
}

TEST_F(ShadowTest, TextsAndTextureUnits)
{
    ShadowMapper m;
    for (int i = 0; i < 16; ++i)
        m.eyeInvLightMPBiasMatrix[size_t(i)] = kIdentity[i];
    EXPECT_EQ(m.GetEyeInvLightMPBiasMatrixStr(), "mat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)");
    m.eyeInvLightMPBiasMatrix[0] = 0.1234567;
    m.eyeInvLightMPBiasMatrix[15] = -2.5e-7;
    EXPECT_EQ(m.GetEyeInvLightMPBiasMatrixStr(), "mat4(0.123457, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2.5e-07)");

    int shadowUnit = 2, alphaUnit = 5, matrixUnit = 7;
    m.DefineRequiredTextureUnits(shadowUnit, alphaUnit, matrixUnit);
    EXPECT_EQ(m.shadowMapUnit, 2);
    EXPECT_EQ(m.colorMapUnit, 3);
    EXPECT_EQ(m.alphaMapUnit, 5);
    EXPECT_EQ(m.textureMatrixUnit, 7);
    EXPECT_EQ(shadowUnit, 4);
    EXPECT_EQ(alphaUnit, 5);
    EXPECT_EQ(matrixUnit, 8);
    EXPECT_EQ(m.GetShadowMapUnitStr(), "2");
    EXPECT_EQ(m.GetTextureMatrixUnitStr(), "7");
    EXPECT_EQ(m.GetShadowMapUnit(), 2);
}

namespace {

struct Plane {
    static constexpr int kSize = 128;
    // As the view does it: the light source matrix carries the camera and the eye matrices are identities.
    // Otherwise the light is given in world space with the camera as the scene eye matrix, and the box fit
    // is tight.
    bool cameraInLight = true;
    float camera[16];
    double projection[16];
    GLint viewport[4] = {0, 0, kSize, kSize};
};

enum class Caster { None, Molecule, Probe };

// One frame as the view draws it: the shadow pass from the light above, then the base plane with program 8
// seen from a camera above and in front. The sphere (radius 20 at height 40) is drawn in the camera view too.
Image renderPlane(Caster caster, const float* clearColour, Plane& plane, const char* png)
{
    Framebuffer screen(Plane::kSize, Plane::kSize);
    ShadowMapper mapper;
    auto basePlane = SP::build(SP::BasePlaneShadow);
    auto phong = SP::build(SP::PerPixelOneLight);
    EXPECT_TRUE(basePlane->linked && phong->linked);
    GLUquadric* quadric = gluNewQuadric();

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 170, 230, 0, 0, -20, 0, 1, 0);
    glGetFloatv(GL_MODELVIEW_MATRIX, plane.camera);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    // Shadow pass.
    float light[16];
    lightAbove(plane.camera, light);
    float cameraInverse[16];
    MatrixRoutines<float>::InvertMatrix(plane.camera, cameraInverse);
    if (plane.cameraInLight) {
        mapper.Update(kIdentity, kIdentity, light, 45, -20, 0, -20, 20, 60, 20);
    } else {
        lightAbove(kIdentity, light);
        mapper.Update(plane.camera, cameraInverse, light, 45, -20, 0, -20, 20, 60, 20);
    }
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], 1);
    mapper.PrepareShadowMapForRendering();
    EXPECT_EQ(mapper.framebufferStatus, GLenum(GL_FRAMEBUFFER_COMPLETE));
    if (plane.cameraInLight)
        glMultMatrixf(plane.camera);
    glDisable(GL_LIGHTING);
    if (caster != Caster::None) {
        glPushMatrix();
        glTranslatef(0, 40, 0);
        if (caster == Caster::Probe) {
            glColor3f(1, 0, 1);
            glDepthFunc(GL_ALWAYS);
        } else {
            glColor3f(0.3f, 0.6f, 0.3f);
        }
        gluSphere(quadric, 20, 24, 16);
        glDepthFunc(GL_LEQUAL);
        glPopMatrix();
    }
    glFlush();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    screen.bind();
    glDeleteFramebuffers(1, &fbo);

    // Scene pass.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(50, 1, 10, 2000);
    glGetDoublev(GL_PROJECTION_MATRIX, plane.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(plane.camera);
    const float position[4] = {0, 400, 0, 1}, white[4] = {1, 1, 1, 1}, dark[4] = {0.1f, 0.1f, 0.1f, 1};
    const float grey[4] = {0.8f, 0.8f, 0.8f, 1}, ambient[4] = {0.2f, 0.2f, 0.2f, 1}, none[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, position);  // world position: through the camera into eye space
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, dark);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, grey);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);

    basePlane->use();
    basePlane->setUniform1i(basePlane->getUniLoc(SP::kShadowMap), 0);
    basePlane->setUniform1i(basePlane->getUniLoc(SP::kColorMap), 1);
    float matrix[16];
    for (int i = 0; i < 16; ++i)
        matrix[i] = float(mapper.GetEyeInvLightMPBiasMatrix()[i]);
    basePlane->setUniformMatrix4fv(basePlane->getUniLoc(SP::kEyeInvLightMPBiasMatrix), 1, GL_FALSE, matrix);
    mapper.CollectShadowMap();
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    glVertex3f(-600, 0, -600);
    glVertex3f(-600, 0, 600);
    glVertex3f(600, 0, 600);
    glVertex3f(600, 0, -600);
    glEnd();
    basePlane->stop();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);

    Image underneath = screen.read();  // without the sphere, so the plane below it can be measured
    if (caster != Caster::None) {
        const float colour[4] = {0.3f, 0.6f, 0.3f, 1};
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
        phong->use();
        glPushMatrix();
        glTranslatef(0, 40, 0);
        gluSphere(quadric, 20, 24, 16);
        glPopMatrix();
        phong->stop();
    }
    glharness::savePng(screen.read(), png);
    gluDeleteQuadric(quadric);
    glDisable(GL_DEPTH_TEST);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    return underneath;
}

// Window pixel of a point on the plane.
std::array<int, 2> project(const Plane& plane, double x, double z)
{
    double mv[16], wx, wy, wz;
    for (int i = 0; i < 16; ++i)
        mv[i] = plane.camera[i];
    gluProject(x, 0, z, mv, plane.projection, plane.viewport, &wx, &wy, &wz);
    return {int(wx), int(wy)};
}

}  // namespace

TEST_F(ShadowTest, SphereCastsItsShadowOnThePlane)
{
    const float white[3] = {1, 1, 1};
    for (bool cameraInLight : {true, false}) {
        SCOPED_TRACE(cameraInLight ? "camera in the light matrix" : "camera as the scene eye");
        Plane plane;
        plane.cameraInLight = cameraInLight;
        std::string suffix = cameraInLight ? "" : "_world_light";
        Image none = renderPlane(Caster::None, white, plane, ("shadow_plane_empty" + suffix).c_str());
        Image molecule = renderPlane(Caster::Molecule, white, plane, ("shadow_plane_sphere" + suffix).c_str());
        Image probe = renderPlane(Caster::Probe, white, plane, ("shadow_plane_probe" + suffix).c_str());
        const float global = 0.2f * 0.2f;

        // Straight below the sphere: 0.7 of the light (the ambient start is not darkened); the probe's mark
        // instead.
        auto below = project(plane, 0, 0);
        const float* lit = none.pixel(below[0], below[1]);
        const float* dark = molecule.pixel(below[0], below[1]);
        EXPECT_GT(lit[0], 0.5f);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(dark[k], global + 0.7f * (lit[k] - global), 2.5f / 255) << k;
        const float* mark = probe.pixel(below[0], below[1]);
        EXPECT_NEAR(mark[0], 0.5f, 1.0f / 255);
        EXPECT_NEAR(mark[1], 0.0f, 1.0f / 255);
        EXPECT_NEAR(mark[2], 0.5f, 1.0f / 255);

        // Away from the sphere the plane is lit as without it (with the tight fit these points lie beyond the
        // light's map).
        for (auto [x, z] : {std::pair{60.0, 0.0}, std::pair{-90.0, 30.0}, std::pair{0.0, 120.0}}) {
            auto p = project(plane, x, z);
            ASSERT_TRUE(p[0] >= 0 && p[0] < Plane::kSize && p[1] >= 0 && p[1] < Plane::kSize) << x << ", " << z;
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(molecule.pixel(p[0], p[1])[k], none.pixel(p[0], p[1])[k], 1.0f / 255) << x << ", " << z;
                EXPECT_GT(none.pixel(p[0], p[1])[k], 0.5f) << x << ", " << z;
            }
        }
    }
}

// A background that passes the magenta test marks the whole plane under the light's map.
TEST_F(ShadowTest, MagentaBackgroundMarksThePlane)
{
    const float magenta[3] = {1, 0, 1};
    Plane plane;
    Image img = renderPlane(Caster::None, magenta, plane, "shadow_plane_magenta_background");
    auto p = project(plane, 10, 10);
    EXPECT_NEAR(img.pixel(p[0], p[1])[0], 0.5f, 1.0f / 255);
    EXPECT_NEAR(img.pixel(p[0], p[1])[1], 0.0f, 1.0f / 255);
}

// Beyond the map's edge the edge texel is meant. GL_CLAMP would blend in the border (depth 0) and darken the
// plane there wherever its map depth is above one half, as it is just below a near plane.
TEST_F(ShadowTest, BeyondTheMapTheEdgeTexelCounts)
{
    Framebuffer screen(32, 32);
    ShadowMapper mapper;
    auto basePlane = SP::build(SP::BasePlaneShadow);
    ASSERT_TRUE(basePlane->linked);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glClearColor(1, 1, 1, 1);
    mapper.PrepareShadowMapForRendering();  // nothing drawn: every texel far, white
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    screen.bind();
    glDeleteFramebuffers(1, &fbo);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float light[4] = {0, 0, 1, 0}, white[4] = {1, 1, 1, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    // The map centre for every fragment, then eye -1..1 spread over map coordinates -1..2; depth 0.9 in both.
    const float centre[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0.9f, 1};
    const float spread[16] = {1.5f, 0, 0, 0, 0, 1.5f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0.9f, 1};
    Image images[2];
    for (int i = 0; i < 2; ++i) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        basePlane->use();
        basePlane->setUniform1i(basePlane->getUniLoc(SP::kShadowMap), 0);
        basePlane->setUniform1i(basePlane->getUniLoc(SP::kColorMap), 1);
        basePlane->setUniformMatrix4fv(basePlane->getUniLoc(SP::kEyeInvLightMPBiasMatrix), 1, GL_FALSE,
                                       i == 0 ? centre : spread);
        mapper.CollectShadowMap();
        glNormal3f(0, 0, 1);
        glRectf(-1, -1, 1, 1);
        basePlane->stop();
        glActiveTexture(GL_TEXTURE1);
        glDisable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_TEXTURE_2D);
        images[i] = screen.read();
    }
    glharness::savePng(images[1], "shadow_beyond_the_map");
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(images[1].pixel(x, y)[k], images[0].pixel(x, y)[k], 1.0f / 255)
                    << "(" << x << ", " << y << ")";
}
