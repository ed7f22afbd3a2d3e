// The view's eight GLSL programs: their source texts and the names other code looks up in them.
#pragma once

#include <memory>

#include "render/GLShader.h"

namespace ShaderPrograms {

// In the order the view builds them.
enum Id {
    PerPixelOneLight,         // perPixelOneLight: light 0 per pixel
    PerPixelTwoLight,         // perPixelTwoLight: lights 0 and 7 per pixel
    PerPixelOneLightProtein,  // perPixelOneLightProtein: generic inputs, light 0
    SolidColorsProtein,       // solidColorsProtein: generic inputs, flat colour
    PerPixelTwoLightProtein,  // perPixelTwoLightProtein: generic inputs, lights 0 and 7
    ShadowsShader,            // shadowsShader: spherical harmonics, point lights 0 to 7, fog
    ShadowsShaderWithLight,   // shadowsShaderWithLight: as above with lights 0 to 6, light 7 per pixel
    BasePlaneShadow,          // shaderForBasePlaneShadow: light 0, shadow map and probe mark
    Count
};

struct Source {
    const char* field;  // the view field holding the program
    const char* vertex;
    const char* fragment;
    bool genericInputs;  // reads in_Position, in_Color and in_Normal instead of the fixed-function vertex
};

const Source& source(Id id);

// Builds one program. The generic inputs are bound to fixed locations: in_Position to 0, so that a
// compatibility context, which draws only when attribute 0 is fed, draws from vertex buffers alone.
std::unique_ptr<GLSL::GLShader> build(Id id);

inline constexpr const char* kScaleFactor = "ScaleFactor";
inline constexpr const char* kShadows = "Shadows";
inline constexpr const char* kScaleShadows = "scaleShadows";
inline constexpr const char* kShadowMap = "shadowMap";
inline constexpr const char* kColorMap = "colorMap";
inline constexpr const char* kEyeInvLightMPBiasMatrix = "eyeInvLightMPBiasMatrix";
inline constexpr const char* kInPosition = "in_Position";
inline constexpr const char* kInColor = "in_Color";
inline constexpr const char* kInNormal = "in_Normal";
inline constexpr GLuint kInPositionLocation = 0;
inline constexpr GLuint kInColorLocation = 1;
inline constexpr GLuint kInNormalLocation = 2;

}  // namespace ShaderPrograms
