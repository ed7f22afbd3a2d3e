// Fits a spot-light frustum to the scene box, renders into the shadow textures and binds them for the plane.
#include "render/ShadowMapper.h"

#include <GL/glu.h>

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "geometry/MatrixRoutines.h"

namespace {

// With no multitexture this does nothing, and unit 0 stays current.
void activeTexture(int unit)
{
    if (glActiveTexture)
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
}

// Attaches level 0 of a 2D texture to the bound frame buffer, trying the EXT entry point first;
// with neither entry point the call is dropped.
void attachTexture(GLenum attachment, GLuint texture)
{
    if (glFramebufferTexture2DEXT)
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, attachment, GL_TEXTURE_2D, texture, 0);
    else if (glFramebufferTexture2D)
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
}

// Returns 0 when no status query exists, a value that never equals GL_FRAMEBUFFER_COMPLETE.
GLenum framebufferStatus()
{
    if (glCheckFramebufferStatusEXT)
        return glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    if (glCheckFramebufferStatus)
        return glCheckFramebufferStatus(GL_FRAMEBUFFER);
    return 0;
}

// The map's edge texel is meant beyond its border: GL_CLAMP would blend in the border colour (depth 0, which
// reads as shadow) along the edges.
void setSamplingParameters()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // These act on the texture bound to the active unit, so the caller must bind first.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

// The classic locale gives '.' decimals and no digit grouping whatever the user's locale, as GLSL
// text needs; floats keep the stream's default of six significant digits.
std::string classicText(const auto& value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

}  // namespace

bool ShadowMapper::supported()
{
    return glActiveTexture && (glFramebufferTexture2DEXT || glFramebufferTexture2D) &&
           (glCheckFramebufferStatusEXT || glCheckFramebufferStatus);
}

ShadowMapper::ShadowMapper()
{
    // Both textures are made on unit 1, and that unit's binding is reset to 0 before unit 0 is
    // reselected.
    activeTexture(1);
    glGenTextures(1, &depthTexture);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapWidth, shadowMapHeight, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_BYTE, nullptr);
    setSamplingParameters();
    glGenTextures(1, &colorTexture);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, shadowMapWidth, shadowMapHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    setSamplingParameters();
    glBindTexture(GL_TEXTURE_2D, 0);
    activeTexture(0);
    lightAspect = float(shadowMapWidth) / float(shadowMapHeight);
    lightNear = 10.0f;
}

ShadowMapper::~ShadowMapper()
{
    glDeleteTextures(1, &depthTexture);
    glDeleteTextures(1, &colorTexture);
}

void ShadowMapper::Update(const float* sceneEye, const float* sceneEyeInv, const float* lightSource,
                          float lightSourceConeAngle, float minX, float minY, float minZ, float maxX, float maxY,
                          float maxZ)
{
    lightAspect = float(shadowMapWidth) / float(shadowMapHeight);
    lightNear = 0.1f;
    std::copy(sceneEye, sceneEye + 16, sceneEyeMatrix.begin());
    std::copy(sceneEyeInv, sceneEyeInv + 16, sceneEyeMatrixInv.begin());
    MatrixRoutines<float>::InvertMatrix(lightSource, lightViewMatrix.data());
    ConstructSpotLightView(lightSourceConeAngle, minX, minY, minZ, maxX, maxY, maxZ);

    // bias x light projection x light view x inverse scene eye, composed on the texture stack.
    glMatrixMode(GL_TEXTURE);
    // The texture matrix is built as T(0.5) S(0.5) P V E^-1. It takes eye coordinates to light
    // clip space, then maps x, y and z from [-1, 1] into [0, 1], so light-clip x = -1 lands on s =
    // 0.
    glLoadIdentity();
    glTranslatef(0.5f, 0.5f, 0.5f);
    glScalef(0.5f, 0.5f, 0.5f);
    glMultMatrixf(lightProjectionMatrix.data());
    glMultMatrixf(lightViewMatrix.data());
    glMultMatrixf(sceneEyeMatrixInv.data());
    // Read back in column-major order, which matches GLSL's column-wise mat4 constructor in
    // GetEyeInvLightMPBiasMatrixStr.
    glGetDoublev(GL_TEXTURE_MATRIX, eyeInvLightMPBiasMatrix.data());
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);

    // The shadow pass that follows draws the probe without a program: no texture may be left on, least of all
    // the depth texture it is rendering into.
    GLint active = GL_TEXTURE0;
    if (glActiveTexture)
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (int unit : {shadowMapUnit, colorMapUnit}) {
        activeTexture(unit);
        glDisable(GL_TEXTURE_2D);
    }
    if (glActiveTexture)
        glActiveTexture(GLenum(active));
    // Texturing is also disabled on the unit that was active before.
    glDisable(GL_TEXTURE_2D);
}

void ShadowMapper::ConstructSpotLightView(float lightSourceConeAngle, float minX, float minY, float minZ,
                                          float maxX, float maxY, float maxZ)
{
    const float box[8][3] = {{minX, maxY, minZ}, {maxX, maxY, minZ}, {minX, minY, minZ}, {maxX, minY, minZ},
                             {minX, maxY, maxZ}, {maxX, maxY, maxZ}, {minX, minY, maxZ}, {maxX, minY, maxZ}};
    float light[8][3];
    for (int i = 0; i < 8; ++i)
        MatrixRoutines<float>::multiplyPoint(box[i], lightViewMatrix.data(), light[i]);

    // The largest z is the corner nearest the light: corners from z = -50 to z = -30 give
    // lightNear = 30.
    float zmax = light[0][2];
    for (int i = 1; i < 8; ++i)
        if (light[i][2] > zmax)
            zmax = light[i][2];
    // The light looks down its -z axis. A near plane of 0 would make the projection singular, so a box that
    // reaches up to the light counts as reaching past it.
    lightNear = -zmax;
    // A zero, negative or NaN value all fall back to 0.1.
    if (!(lightNear > 0.0f))
        lightNear = 0.1f;

    // The transformed corners are re-boxed along the light's axes. In frustumCorners the first
    // four corners sit at the far z (lo[2]) and the last four at the near z.
    float lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        lo[k] = hi[k] = light[0][k];
        for (int i = 1; i < 8; ++i) {
            lo[k] = std::min(lo[k], light[i][k]);
            hi[k] = std::max(hi[k], light[i][k]);
        }
    }
    const float corner[8][3] = {{lo[0], hi[1], lo[2]}, {hi[0], hi[1], lo[2]}, {lo[0], lo[1], lo[2]},
                                {hi[0], lo[1], lo[2]}, {lo[0], hi[1], hi[2]}, {hi[0], hi[1], hi[2]},
                                {lo[0], lo[1], hi[2]}, {hi[0], lo[1], hi[2]}};
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k)
            frustumCorners[i][k] = corner[i][k];

    // Starts below any acos result (0 to 180 degrees), so the first non-NaN corner angle replaces
    // it.
    double halfAngle = -2147483648.0;
    for (const auto& p : frustumCorners) {
        double length = std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2]);
        // Angle between the corner and the -z axis, in degrees. A corner at the light gives 0/0,
        // which is NaN, and is skipped.
        double angle = std::acos(-double(p[2]) / length) * 57.29577951308232;
        if (!std::isnan(angle) && angle > halfAngle)
            halfAngle = angle;
    }
    // No usable corner (all at the light) takes the full cone as well.
    if (!(halfAngle < lightSourceConeAngle) || halfAngle < 0.0)
        halfAngle = lightSourceConeAngle;

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The field of view is twice the widest corner angle, capped by the cone: corners reaching 20
    // degrees under a 30-degree cone give 40 degrees. The far plane is fixed at 2000.
    gluPerspective(2.0 * halfAngle, lightAspect, lightNear, 2000.0);
    glGetFloatv(GL_PROJECTION_MATRIX, lightProjectionMatrix.data());
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void ShadowMapper::PrepareShadowMapForRendering()
{
    // The textures are attached to whatever frame buffer the caller bound; the clear must come
    // after this so it clears these two textures.
    attachTexture(GL_COLOR_ATTACHMENT0_EXT, colorTexture);
    attachTexture(GL_DEPTH_ATTACHMENT_EXT, depthTexture);
    framebufferStatus = ::framebufferStatus();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, shadowMapWidth, shadowMapHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(lightProjectionMatrix.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(lightViewMatrix.data());
}

void ShadowMapper::CollectShadowMap()
{
    activeTexture(shadowMapUnit);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    setSamplingParameters();
    activeTexture(colorMapUnit);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    setSamplingParameters();
}

void ShadowMapper::DefineRequiredTextureUnits(int& shadowUnit, int& alphaUnit, int& matrixUnit)
{
    // Uses one matrix unit and two consecutive shadow units, depth then colour, and moves the
    // caller's counters past them; the alpha counter is not advanced. A shadowUnit of 3 gives
    // units 3 and 4 and leaves the counter at 5.
    textureMatrixUnit = matrixUnit;
    matrixUnit += 1;
    shadowMapUnit = shadowUnit;
    colorMapUnit = shadowUnit + 1;
    alphaMapUnit = alphaUnit;
    shadowUnit += 2;
}

void ShadowMapper::DrawFrustum()
{
    // Draws in the current modelview with unit-0 texturing, lighting and any program switched off,
    // and restores none of them: a blue line along -z, then the far and the near corner loops.
    activeTexture(0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    if (glUseProgram)
        glUseProgram(0);
    glColor3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_LINES);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, -100.0f);
    glEnd();
    glColor3f(1.0f, 0.0f, 1.0f);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < 4; ++i)
        glVertex3fv(frustumCorners[i].data());
    glEnd();
    glColor3f(1.0f, 1.0f, 0.0f);
    glBegin(GL_LINE_LOOP);
    for (int i = 4; i < 8; ++i)
        glVertex3fv(frustumCorners[i].data());
    glEnd();
}

std::string ShadowMapper::GetShadowMapUnitStr() const
{
    return classicText(shadowMapUnit);
}

std::string ShadowMapper::GetTextureMatrixUnitStr() const
{
    return classicText(textureMatrixUnit);
}

std::string ShadowMapper::GetEyeInvLightMPBiasMatrixStr() const
{
    // Builds mat4(...) from the 16 column-major values, each written in the classic locale.
    std::string text = "mat4(";
    for (int i = 0; i < 16; ++i) {
        if (i > 0)
            text += ", ";
        text += classicText(eyeInvLightMPBiasMatrix[i]);
    }
    return text + ")";
}
