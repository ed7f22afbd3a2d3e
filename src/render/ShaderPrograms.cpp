// Source texts of the view's eight programs. They carry no #version line, so they are GLSL 1.10 against the
// compatibility state: vertex inputs are `attribute`, interpolants `varying`, and the fixed-function lights,
// material, light model and fog drive them.
#include "render/ShaderPrograms.h"

namespace ShaderPrograms {
namespace {

// pow(0, 0) is undefined in GLSL (NaN on Mesa); the fixed-function rule gives 1, as a zero shininess means.
#define GLSL_SPEC_POW \
    "float specPow(float x, float e) { return x > 0.0 ? pow(x, e) : (e > 0.0 ? 0.0 : 1.0); }\n"

// Distance attenuation of light i, clamped to 1.
#define GLSL_ATT(i)                                                                                     \
    "float att" #i "(float d) {\n"                                                                      \
    "    return min(1.0 / (gl_LightSource[" #i "].constantAttenuation + gl_LightSource[" #i             \
    "].linearAttenuation * d + gl_LightSource[" #i "].quadraticAttenuation * d * d), 1.0);\n"         \
    "}\n"

// Interpolants of light 0, declared the same way in every stage that uses them so the stages link
// by name. The vertex stages put the same unnormalized eye-space vector, from the vertex to the
// light, into both `aux` and `lightDir`. The fragment stages normalize `lightDir` for the angle
// and take `length(aux)` as the distance for attenuation. `ambientGlobal` is the light-model
// ambient times the base ambient, added once whatever the lights do.
#define GLSL_LIGHT0_VARYINGS                         \
    "varying vec4 diffuse, ambientGlobal, ambient;\n" \
    "varying vec3 normal, lightDir, halfVector, aux;\n"

// Light 7's counterpart of the block above, prefixed with h and without a global ambient of its
// own; GLSL_LIGHT_OUTPUTS(7, ...) fills it and GLSL_LIGHT7_TERM reads it.
#define GLSL_LIGHT7_VARYINGS                \
    "varying vec3 hLightDir, hHalfVector, hAux;\n" \
    "varying vec4 hDiffuse, hAmbient;\n"

// build binds these to fixed locations, in_Position to 0, in_Color to 1 and in_Normal to 2, for
// every entry whose genericInputs is true.
#define GLSL_GENERIC_INPUTS \
    "attribute vec3 in_Position;\n" \
    "attribute vec3 in_Color;\n"    \
    "attribute vec3 in_Normal;\n"

// Vertex outputs of light i into the given varyings; `ecPos`, `baseDiffuse` and `baseAmbient` are in scope.
#define GLSL_LIGHT_OUTPUTS(i, dir, half, dist, dif, amb)                                      \
    "    " #dist " = vec3(gl_LightSource[" #i "].position - ecPos);\n"                      \
    "    " #dir " = " #dist ";\n"                                                            \
    "    " #half " = normalize(gl_LightSource[" #i "].halfVector.xyz);\n"                   \
    "    " #dif " = baseDiffuse * gl_LightSource[" #i "].diffuse;\n"                        \
    "    " #amb " = baseAmbient * gl_LightSource[" #i "].ambient;\n"

// Light 7's term added to `color` (ambient attenuated), with the specular colour and exponent given.
#define GLSL_LIGHT7_TERM(specColor, exponent)                                                      \
    "    float hNdotL = max(dot(n, normalize(hLightDir)), 0.0);\n"                               \
    "    if (hNdotL > 0.0) {\n"                                                                   \
    "        float hAtt = att7(length(hAux));\n"                                                  \
    "        color += hAtt * (hDiffuse * hNdotL + hAmbient);\n"                                   \
    "        float hNdotHV = max(dot(n, normalize(hHalfVector)), 0.0);\n"                        \
    "        color += hAtt * " specColor " * gl_LightSource[7].specular * specPow(hNdotHV, " exponent ");\n" \
    "    }\n"

// ---- shared vertex stages ----

const char* const kFixedOneLightVertex =
    GLSL_LIGHT0_VARYINGS
    "void main() {\n"
    "    normal = normalize(gl_NormalMatrix * gl_Normal);\n"
    "    vec4 ecPos = gl_ModelViewMatrix * gl_Vertex;\n"
    "    vec4 baseDiffuse = gl_FrontMaterial.diffuse;\n"
    "    vec4 baseAmbient = gl_FrontMaterial.ambient;\n"
    GLSL_LIGHT_OUTPUTS(0, lightDir, halfVector, aux, diffuse, ambient)
    "    ambientGlobal = gl_LightModel.ambient * baseAmbient;\n"
    "    gl_Position = ftransform();\n"
    "}\n";

// Same as the one-light stage plus light 7, whose diffuse and ambient also come from the front
// material. The position comes from ftransform, so its depth matches geometry drawn through the
// fixed-function pipeline.
const char* const kFixedTwoLightVertex =
    GLSL_LIGHT0_VARYINGS GLSL_LIGHT7_VARYINGS
    "void main() {\n"
    "    normal = normalize(gl_NormalMatrix * gl_Normal);\n"
    "    vec4 ecPos = gl_ModelViewMatrix * gl_Vertex;\n"
    "    vec4 baseDiffuse = gl_FrontMaterial.diffuse;\n"
    "    vec4 baseAmbient = gl_FrontMaterial.ambient;\n"
    GLSL_LIGHT_OUTPUTS(0, lightDir, halfVector, aux, diffuse, ambient)
    GLSL_LIGHT_OUTPUTS(7, hLightDir, hHalfVector, hAux, hDiffuse, hAmbient)
    "    ambientGlobal = gl_LightModel.ambient * baseAmbient;\n"
    "    gl_Position = ftransform();\n"
    "}\n";

// The base colours come from in_Color instead of the material: diffuse is the colour and ambient
// is 0.6 of it, both with alpha 1, so in_Color (1, 0.5, 0) gives an ambient of (0.6, 0.3, 0, 1).
// The position is transformed by hand from in_Position, because ftransform reads gl_Vertex, which
// these programs are not fed.
const char* const kGenericOneLightVertex =
    GLSL_GENERIC_INPUTS GLSL_LIGHT0_VARYINGS
    "void main() {\n"
    "    normal = normalize(gl_NormalMatrix * in_Normal);\n"
    "    vec4 vertex = vec4(in_Position, 1.0);\n"
    "    vec4 ecPos = gl_ModelViewMatrix * vertex;\n"
    "    vec4 baseDiffuse = vec4(in_Color, 1.0);\n"
    "    vec4 baseAmbient = vec4(0.6 * in_Color, 1.0);\n"
    GLSL_LIGHT_OUTPUTS(0, lightDir, halfVector, aux, diffuse, ambient)
    "    ambientGlobal = gl_LightModel.ambient * baseAmbient;\n"
    "    gl_Position = gl_ProjectionMatrix * gl_ModelViewMatrix * vertex;\n"
    "}\n";

// Two-light version of the generic stage above; it is paired with kTwoLightProteinFragment, which
// reads light 7's varyings for a fixed grey highlight.
const char* const kGenericTwoLightVertex =
    GLSL_GENERIC_INPUTS GLSL_LIGHT0_VARYINGS GLSL_LIGHT7_VARYINGS
    "void main() {\n"
    "    normal = normalize(gl_NormalMatrix * in_Normal);\n"
    "    vec4 vertex = vec4(in_Position, 1.0);\n"
    "    vec4 ecPos = gl_ModelViewMatrix * vertex;\n"
    "    vec4 baseDiffuse = vec4(in_Color, 1.0);\n"
    "    vec4 baseAmbient = vec4(0.6 * in_Color, 1.0);\n"
    GLSL_LIGHT_OUTPUTS(0, lightDir, halfVector, aux, diffuse, ambient)
    GLSL_LIGHT_OUTPUTS(7, hLightDir, hHalfVector, hAux, hDiffuse, hAmbient)
    "    ambientGlobal = gl_LightModel.ambient * baseAmbient;\n"
    "    gl_Position = gl_ProjectionMatrix * gl_ModelViewMatrix * vertex;\n"
    "}\n";

// Light 0's term added to `color`, specular from the material.
#define GLSL_LIGHT0_TERM                                                                           \
    "    float NdotL = max(dot(n, normalize(lightDir)), 0.0);\n"                                  \
    "    if (NdotL > 0.0) {\n"                                                                     \
    "        float att = att0(length(aux));\n"                                                     \
    "        color += att * (diffuse * NdotL) + ambient;\n"                                        \
    "        float NdotHV = max(dot(n, normalize(halfVector)), 0.0);\n"                           \
    "        color += att * gl_FrontMaterial.specular * gl_LightSource[0].specular *\n"           \
    "                 specPow(NdotHV, gl_FrontMaterial.shininess);\n"                              \
    "    }\n"

// Colour starts at the global ambient. Light 0 adds its diffuse, its unattenuated ambient and its
// specular only where NdotL is positive, so a fragment facing away from light 0 keeps just
// ambientGlobal. The specular always comes from gl_FrontMaterial, even when this stage follows the
// generic vertex stage that takes its other colours from in_Color.
const char* const kOneLightFragment =
    GLSL_LIGHT0_VARYINGS GLSL_SPEC_POW GLSL_ATT(0)
    "void main() {\n"
    "    vec4 color = ambientGlobal;\n"
    "    vec3 n = normalize(normal);\n"
    GLSL_LIGHT0_TERM
    "    gl_FragColor = color;\n"
    "}\n";

// Light 0 and then light 7 are added into one sum, which is written here without clamping. Unlike
// light 0, light 7 also scales its ambient by the attenuation; with a constant attenuation of 1
// and the others 0 the factor is min(1/1, 1) = 1 and the two lights agree.
const char* const kTwoLightFragment =
    GLSL_LIGHT0_VARYINGS GLSL_LIGHT7_VARYINGS GLSL_SPEC_POW GLSL_ATT(0) GLSL_ATT(7)
    "void main() {\n"
    "    vec4 color = ambientGlobal;\n"
    "    vec3 n = normalize(normal);\n"
    GLSL_LIGHT0_TERM
    GLSL_LIGHT7_TERM("gl_FrontMaterial.specular", "gl_FrontMaterial.shininess")
    "    gl_FragColor = color;\n"
    "}\n";

// Light 0 without its specular, then light 7 with a fixed grey specular of exponent 50.
const char* const kTwoLightProteinFragment =
    GLSL_LIGHT0_VARYINGS GLSL_LIGHT7_VARYINGS GLSL_SPEC_POW GLSL_ATT(0) GLSL_ATT(7)
    "void main() {\n"
    "    vec4 color = ambientGlobal;\n"
    "    vec3 n = normalize(normal);\n"
    "    float NdotL = max(dot(n, normalize(lightDir)), 0.0);\n"
    "    if (NdotL > 0.0)\n"
    "        color += att0(length(aux)) * (diffuse * NdotL) + ambient;\n"
    GLSL_LIGHT7_TERM("vec4(0.7, 0.7, 0.7, 1.0)", "50.0")
    "    gl_FragColor = color;\n"
    "}\n";

// Flat-colour stage with no lighting: the colour passes through with alpha 1, and the normal is
// forwarded with w = 1 for the fragment stage's small term.
const char* const kSolidColorVertex =
    GLSL_GENERIC_INPUTS
    "varying vec4 diffuse;\n"
    "varying vec4 normal;\n"
    "void main() {\n"
    "    diffuse = vec4(in_Color, 1.0);\n"
    "    normal = vec4(in_Normal, 1.0);\n"
    "    gl_Position = gl_ProjectionMatrix * gl_ModelViewMatrix * vec4(in_Position, 1.0);\n"
    "}\n";

// The 0.0001 * normal term keeps in_Normal feeding the output, so it stays an active attribute at
// the location build binds. For a unit normal it moves each channel by at most 0.0001, below one
// step (1/255) of an 8-bit channel.
const char* const kSolidColorFragment =
    "varying vec4 diffuse;\n"
    "varying vec4 normal;\n"
    "void main() {\n"
    "    gl_FragColor = diffuse + 0.0001 * normal;\n"
    "}\n";

// Spherical-harmonics irradiance (Ramamoorthi and Hanrahan, nine coefficients) darkened by the point lights
// that the atom drawing puts at neighbouring atoms with negative colours; all per vertex, with squared
// exponential fog.
#define GLSL_SH_VERTEX_HEAD                                                                       \
    "uniform float ScaleFactor;\n"                                                                \
    "uniform int Shadows;\n"                                                                      \
    "uniform float scaleShadows;\n"                                                               \
    "varying vec3 DiffuseColor;\n"                                                                \
    "varying float fogFactor;\n"                                                                  \
    "const float C1 = 0.429043;\n"                                                                \
    "const float C2 = 0.511664;\n"                                                                \
    "const float C3 = 0.743125;\n"                                                                \
    "const float C4 = 0.886227;\n"                                                                \
    "const float C5 = 0.247708;\n"                                                                \
    "const vec3 L00 = vec3(0.3623915, 0.2624130, 0.2326261);\n"                                   \
    "const vec3 L1m1 = vec3(0.1759130, 0.1436267, 0.1260569);\n"                                  \
    "const vec3 L10 = vec3(-0.0247311, -0.0101253, -0.0010745);\n"                                \
    "const vec3 L11 = vec3(0.0346500, 0.0223184, 0.0101350);\n"                                   \
    "const vec3 L2m2 = vec3(0.0198140, 0.0144073, 0.0043987);\n"                                  \
    "const vec3 L2m1 = vec3(-0.0469596, -0.0254485, -0.0117786);\n"                               \
    "const vec3 L20 = vec3(-0.0898667, -0.0760911, -0.0740964);\n"                                \
    "const vec3 L21 = vec3(0.0050194, 0.0038841, 0.0001374);\n"                                   \
    "const vec3 L22 = vec3(-0.0818750, -0.0321501, 0.0033399);\n"                                 \
    "void pointLight(in int i, in vec3 n, in vec3 ecPosition3, inout vec4 ambientSum,\n"         \
    "                inout vec4 diffuseSum) {\n"                                                  \
    "    vec3 VP = vec3(gl_LightSource[i].position) - ecPosition3;\n"                            \
    "    float d = length(VP);\n"                                                                 \
    "    VP = normalize(VP);\n"                                                                   \
    "    float attenuation = 1.0 / (gl_LightSource[i].constantAttenuation +\n"                   \
    "        gl_LightSource[i].linearAttenuation * d + gl_LightSource[i].quadraticAttenuation * d * d);\n" \
    "    float nDotVP = max(0.0, dot(n, VP));\n"                                                  \
    "    ambientSum += gl_LightSource[i].ambient * attenuation * scaleShadows;\n"                \
    "    diffuseSum += gl_LightSource[i].diffuse * nDotVP * attenuation * scaleShadows;\n"       \
    "}\n"

// lightCount is stringized into a literal loop bound. When Shadows is 1, lights 0 to lightCount-1
// each add ambient and diffuse through pointLight, scaled by scaleShadows; negative light colours
// push gl_FrontColor below the scene colour, and the clamp stops it at 0. S is the
// nine-coefficient irradiance at the eye-space normal, scaled by ScaleFactor. Because 1.442695 =
// log2(e), the fog factor is exp(-(density f)^2): density 0.01 at distance 100 gives about 0.37.
#define GLSL_SH_VERTEX_BODY(lightCount)                                                           \
    "    vec4 ecPos = gl_ModelViewMatrix * gl_Vertex;\n"                                          \
    "    gl_Position = ftransform();\n"                                                           \
    "    vec3 n = normalize(gl_NormalMatrix * gl_Normal);\n"                                      \
    "    vec3 ecPosition3 = vec3(ecPos) / ecPos.w;\n"                                             \
    "    vec4 ambientSum = vec4(0.0);\n"                                                          \
    "    vec4 diffuseSum = vec4(0.0);\n"                                                          \
    "    if (Shadows == 1) {\n"                                                                   \
    "        for (int i = 0; i < " #lightCount "; i++)\n"                                         \
    "            pointLight(i, n, ecPosition3, ambientSum, diffuseSum);\n"                       \
    "    }\n"                                                                                     \
    "    vec3 S = C1 * L22 * (n.x * n.x - n.y * n.y) + C3 * L20 * n.z * n.z + C4 * L00 - C5 * L20 +\n" \
    "             2.0 * C1 * L2m2 * n.x * n.y + 2.0 * C1 * L21 * n.x * n.z + 2.0 * C1 * L2m1 * n.y * n.z +\n" \
    "             2.0 * C2 * L11 * n.x + 2.0 * C2 * L1m1 * n.y + 2.0 * C2 * L10 * n.z;\n"                 \
    "    DiffuseColor = S * ScaleFactor;\n"                                                       \
    "    gl_FrontColor = clamp(gl_FrontLightModelProduct.sceneColor + ambientSum * gl_FrontMaterial.ambient +\n" \
    "                          diffuseSum * gl_FrontMaterial.diffuse, 0.0, 1.0);\n"              \
    "    float f = length(ecPos.xyz);\n"                                                          \
    "    gl_FogFragCoord = f;\n"                                                                  \
    "    fogFactor = clamp(exp2(-gl_Fog.density * gl_Fog.density * f * f * 1.442695), 0.0, 1.0);\n" \
    "    gl_ClipVertex = ecPos;\n"

// Fragment colour of both shadow programs: irradiance times the material ambient, times the
// interpolated point-light colour that arrives as gl_Color, then blended toward the fog colour. A
// fogFactor of 1 leaves the colour unfogged and 0 gives pure fog colour.
#define GLSL_SH_FRAGMENT_COLOR                                                                    \
    "    vec4 DIR = vec4(DiffuseColor * vec3(gl_FrontMaterial.ambient), 1.0);\n"                  \
    "    vec4 POI = gl_Color;\n"                                                                  \
    "    vec4 color = mix(gl_Fog.color, DIR * POI, fogFactor);\n"

// All eight fixed-function lights, 0 to 7, take part in the point-light loop. The body writes
// gl_ClipVertex in eye space, which user clip planes need once a vertex stage replaces the
// fixed-function one.
const char* const kShadowsVertex =
    GLSL_SH_VERTEX_HEAD
    "void main() {\n"
    GLSL_SH_VERTEX_BODY(8)
    "}\n";

// Needs only the two varyings written besides gl_FrontColor, which arrives here as gl_Color.
const char* const kShadowsFragment =
    "varying vec3 DiffuseColor;\n"
    "varying float fogFactor;\n"
    "void main() {\n"
    GLSL_SH_FRAGMENT_COLOR
    "    gl_FragColor = color;\n"
    "}\n";

// The loop stops at light 6 so that light 7 is not counted twice; light 7 instead goes to the
// fragment stage through its h varyings, using the material's diffuse and ambient. `normal` takes
// the normalized eye-space n from the body.
const char* const kShadowsWithLightVertex =
    GLSL_SH_VERTEX_HEAD
    "varying vec3 normal;\n"
    GLSL_LIGHT7_VARYINGS
    "void main() {\n"
    GLSL_SH_VERTEX_BODY(7)
    "    normal = n;\n"
    "    vec4 baseDiffuse = gl_FrontMaterial.diffuse;\n"
    "    vec4 baseAmbient = gl_FrontMaterial.ambient;\n"
    GLSL_LIGHT_OUTPUTS(7, hLightDir, hHalfVector, hAux, hDiffuse, hAmbient)
    "}\n";

// Light 7 is added after the fog mix, so fog does not fade its diffuse or its highlight.
const char* const kShadowsWithLightFragment =
    "varying vec3 DiffuseColor;\n"
    "varying float fogFactor;\n"
    "varying vec3 normal;\n"
    GLSL_LIGHT7_VARYINGS GLSL_SPEC_POW GLSL_ATT(7)
    "void main() {\n"
    GLSL_SH_FRAGMENT_COLOR
    "    vec3 n = normalize(normal);\n"
    GLSL_LIGHT7_TERM("gl_FrontMaterial.specular", "gl_FrontMaterial.shininess")
    "    gl_FragColor = color;\n"
    "}\n";

// As kFixedOneLightVertex, but ecPos is an output, so the fragment stage can project each
// fragment's eye-space position into the shadow map.
const char* const kBasePlaneVertex =
    GLSL_LIGHT0_VARYINGS
    "varying vec4 ecPos;\n"
    "void main() {\n"
    "    normal = normalize(gl_NormalMatrix * gl_Normal);\n"
    "    ecPos = gl_ModelViewMatrix * gl_Vertex;\n"
    "    vec4 baseDiffuse = gl_FrontMaterial.diffuse;\n"
    "    vec4 baseAmbient = gl_FrontMaterial.ambient;\n"
    GLSL_LIGHT_OUTPUTS(0, lightDir, halfVector, aux, diffuse, ambient)
    "    ambientGlobal = gl_LightModel.ambient * baseAmbient;\n"
    "    gl_Position = ftransform();\n"
    "}\n";

// Lit where the shadow map sees the plane, 0.7 of that where something nearer the light hides it, and
// half-intensity magenta where the colour map holds the probe's mark.
const char* const kBasePlaneFragment =
    GLSL_LIGHT0_VARYINGS GLSL_SPEC_POW GLSL_ATT(0)
    "varying vec4 ecPos;\n"
    "uniform sampler2D shadowMap;\n"
    "uniform sampler2D colorMap;\n"
    "uniform mat4 eyeInvLightMPBiasMatrix;\n"
    "void main() {\n"
    "    vec4 color = ambientGlobal;\n"
    "    vec3 n = normalize(normal);\n"
    "    float NdotL = max(dot(n, normalize(lightDir)), 0.0);\n"
    "    if (NdotL > 0.0) {\n"
    "        float att = att0(length(aux));\n"
    "        float NdotHV = max(dot(n, normalize(halfVector)), 0.0);\n"
    "        vec4 lit = att * (diffuse * NdotL) + ambient +\n"
    "                   att * gl_FrontMaterial.specular * gl_LightSource[0].specular *\n"
    "                   specPow(NdotHV, gl_FrontMaterial.shininess);\n"
    "        vec4 t = eyeInvLightMPBiasMatrix * ecPos;\n"
    "        vec4 s = t / t.w;\n"
    "        float depth = texture2D(shadowMap, s.xy).x;\n"
    "        float factor = s.z - 0.0001 <= depth ? 1.0 : 0.7;\n"
    "        vec4 mark = texture2D(colorMap, s.xy);\n"
    "        if (mark.r >= 0.8 && mark.g < 0.1 && mark.b > 0.8)\n"
    "            color = vec4(1.0, 0.0, 1.0, 1.0) * 0.5;\n"
    "        else\n"
    "            color += lit * factor;\n"
    "    }\n"
    "    gl_FragColor = color;\n"
    "}\n";

// The table is indexed by Id, so the entries must stay in the enum's order. Only the three protein
// entries set genericInputs and so get attribute bindings in build. kOneLightFragment serves both
// the fixed and the generic one-light vertex stages.
const Source kSources[Count] = {
    {"perPixelOneLight", kFixedOneLightVertex, kOneLightFragment, false},
    {"perPixelTwoLight", kFixedTwoLightVertex, kTwoLightFragment, false},
    {"perPixelOneLightProtein", kGenericOneLightVertex, kOneLightFragment, true},
    {"solidColorsProtein", kSolidColorVertex, kSolidColorFragment, true},
    {"perPixelTwoLightProtein", kGenericTwoLightVertex, kTwoLightProteinFragment, true},
    {"shadowsShader", kShadowsVertex, kShadowsFragment, false},
    {"shadowsShaderWithLight", kShadowsWithLightVertex, kShadowsWithLightFragment, false},
    {"shaderForBasePlaneShadow", kBasePlaneVertex, kBasePlaneFragment, false},
};

}  // namespace

// The returned reference points into the static table, so it stays valid for the life of the
// program.
const Source& source(Id id)
{
    // id must lie below Count, since it indexes the table directly.
    return kSources[id];
}

std::unique_ptr<GLSL::GLShader> build(Id id)
{
    const Source& s = kSources[id];
    // Fixed-function entries read the built-in vertex inputs and are built without bindings.
    if (!s.genericInputs)
        return GLSL::GLShader::loadFromTwoStrings(s.vertex, s.fragment);
    // Each generic attribute name is paired with its location from the header, so in_Position goes
    // to 0.
    return GLSL::GLShader::loadFromTwoStrings(
        s.vertex, s.fragment,
        {{kInPositionLocation, kInPosition}, {kInColorLocation, kInColor}, {kInNormalLocation, kInNormal}});
}

}  // namespace ShaderPrograms
