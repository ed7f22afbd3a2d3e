// Shadow map of a light above the molecule: depth and colour textures and the eye-to-map matrix.
#pragma once

#include <GL/glew.h>

#include <array>
#include <string>

class ShadowMapper {
public:
    GLuint depthTexture = 0;  // GL_DEPTH_COMPONENT24, shadowMapWidth x shadowMapHeight
    GLuint colorTexture = 0;  // GL_RGBA, same size
    std::array<float, 16> lightViewMatrix{};
    std::array<float, 16> sceneEyeMatrix{};
    std::array<float, 16> sceneEyeMatrixInv{};
    std::array<float, 16> lightProjectionMatrix{};
    float lightAspect = 1.0f;
    float lightNear = 10.0f;
    int shadowMapWidth = 2048;
    int shadowMapHeight = 2048;
    std::array<std::array<float, 3>, 8> frustumCorners{};
    std::array<double, 16> eyeInvLightMPBiasMatrix{};
    int alphaMapUnit = 0;
    int shadowMapUnit = 0;
    int textureMatrixUnit = 0;
    int colorMapUnit = 1;
    GLenum framebufferStatus = 0;  // of the last PrepareShadowMapForRendering, for diagnostics

    // Needs a current context; makes both textures.
    ShadowMapper();
    ~ShadowMapper();
    ShadowMapper(const ShadowMapper&) = delete;
    ShadowMapper& operator=(const ShadowMapper&) = delete;

    // True when the context has what the mapper needs (multitexture and frame buffer objects).
    static bool supported();

    void Update(const float* sceneEye, const float* sceneEyeInv, const float* lightSource, float lightSourceConeAngle,
                float minX, float minY, float minZ, float maxX, float maxY, float maxZ);
    void ConstructSpotLightView(float lightSourceConeAngle, float minX, float minY, float minZ, float maxX,
                                float maxY, float maxZ);
    // The caller has bound its frame buffer object.
    void PrepareShadowMapForRendering();
    void CollectShadowMap();
    void DefineRequiredTextureUnits(int& shadowUnit, int& alphaUnit, int& matrixUnit);
    void DrawFrustum();

    GLuint GetImg() const { return depthTexture; }
    int GetShadowMapUnit() const { return shadowMapUnit; }
    const double* GetEyeInvLightMPBiasMatrix() const { return eyeInvLightMPBiasMatrix.data(); }
    std::string GetShadowMapUnitStr() const;
    std::string GetTextureMatrixUnitStr() const;
    std::string GetEyeInvLightMPBiasMatrixStr() const;
};
