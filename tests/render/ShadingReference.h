// CPU versions of the programs' lighting formulas, and helpers that set the same state in GL.
#pragma once

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace shading {

using Vec3 = std::array<double, 3>;
using Vec4 = std::array<double, 4>;

// Adds componentwise on a copy of the left operand, so neither argument changes.
inline Vec4 operator+(Vec4 a, const Vec4& b) { for (int i = 0; i < 4; ++i) a[i] += b[i]; return a; }
// A componentwise product, not a dot product: this is how colours modulate each other, e.g. (1,
// 0.5, 0, 1) * (0.2, 0.2, 0.2, 1) = (0.2, 0.1, 0, 1).
inline Vec4 operator*(Vec4 a, const Vec4& b) { for (int i = 0; i < 4; ++i) a[i] *= b[i]; return a; }
// Scales all four components, alpha included.
inline Vec4 operator*(double s, Vec4 a) { for (double& v : a) v *= s; return a; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double length(const Vec3& a) { return std::sqrt(dot(a, a)); }
// Callers must pass a nonzero vector; a zero length divides by zero and gives non-finite
// components.
inline Vec3 normalize(const Vec3& a) { double l = length(a); return {a[0] / l, a[1] / l, a[2] / l}; }
inline Vec3 xyz(const Vec4& a) { return {a[0], a[1], a[2]}; }

// The defaults are all-black colours, a directional light along +z and no attenuation, so an unset
// light adds nothing in lightTerm.
struct Light {
    Vec4 position{0, 0, 1, 0};  // eye space (set with an identity model-view)
    Vec4 ambient{0, 0, 0, 1};
    Vec4 diffuse{0, 0, 0, 1};
    Vec4 specular{0, 0, 0, 1};
    // With the defaults 1, 0, 0 the attenuation factor is 1 at every distance.
    double constant = 1, linear = 0, quadratic = 0;

    // GL's derived half vector: the light direction halfway to the eye's +z, as for an infinite viewer.
    Vec3 halfVector() const
    {
        // Only the direction of the light's position is used, whatever its w; a light at (0, 0, 5)
        // gives p = (0, 0, 1) and a half vector of (0, 0, 1), one at (1, 0, 0) gives (1, 0, 1)/√2.
        Vec3 p = normalize(xyz(position));
        // A light exactly along -z makes this sum the zero vector, which normalize cannot handle.
        return normalize({p[0], p[1], p[2] + 1.0});
    }
    // For example constant 1, linear 0, quadratic 1 at distance 2 gives 1 / (1 + 0 + 4) = 0.2.
    double attenuation(double d) const { return 1.0 / (constant + linear * d + quadratic * d * d); }
};

// The defaults are the fixed-function material defaults, so a Scene that leaves the material alone
// matches an untouched GL state.
struct Material {
    Vec4 ambient{0.2, 0.2, 0.2, 1};
    Vec4 diffuse{0.8, 0.8, 0.8, 1};
    Vec4 specular{0, 0, 0, 1};
    Vec4 emission{0, 0, 0, 1};
    double shininess = 0;
};

struct Scene {
    std::array<Light, 8> lights;
    Material material;
    Vec4 modelAmbient{0.2, 0.2, 0.2, 1};
    // Density for the GL_EXP2 fog that applyToGL selects and shadowsColour evaluates as
    // exp(-(density * distance)^2).
    double fogDensity = 0.00085;
    Vec4 fogColor{0.1, 0.1, 0.1, 1};
};

// What a vertex brings: eye-space position and unit normal, and the base colours of the light term.
struct Vertex {
    Vec3 eye;
    Vec3 normal;
    Vec4 baseDiffuse;
    Vec4 baseAmbient;
};

// Guards pow against a zero or negative base: any x ≤ 0 gives 0, except that an exponent of 0
// gives 1, as pow(0, 0) does; e.g. specPow(-0.3, 2.5) = 0 instead of NaN.
inline double specPow(double x, double e) { return x > 0 ? std::pow(x, e) : (e > 0 ? 0.0 : 1.0); }

inline void toGL(const Vec4& v, float* out) { for (int i = 0; i < 4; ++i) out[i] = float(v[i]); }

// Loads the scene's lights, material, light model and fog into the fixed-function state.
inline void applyToGL(const Scene& s)
{
    // GL transforms a light's GL_POSITION by the current model-view, so an identity matrix stores
    // the positions unchanged as eye space; the push and pop leave the caller's matrix as it was.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    float v[4];
    // Every one of the eight lights is written, so state from an earlier test cannot remain in a
    // light the scene leaves at its defaults.
    for (int i = 0; i < 8; ++i) {
        const Light& l = s.lights[size_t(i)];
        GLenum id = GLenum(GL_LIGHT0 + i);
        toGL(l.position, v); glLightfv(id, GL_POSITION, v);
        toGL(l.ambient, v); glLightfv(id, GL_AMBIENT, v);
        toGL(l.diffuse, v); glLightfv(id, GL_DIFFUSE, v);
        toGL(l.specular, v); glLightfv(id, GL_SPECULAR, v);
        glLightf(id, GL_CONSTANT_ATTENUATION, float(l.constant));
        glLightf(id, GL_LINEAR_ATTENUATION, float(l.linear));
        glLightf(id, GL_QUADRATIC_ATTENUATION, float(l.quadratic));
    }
    glPopMatrix();
    // Front and back get the same material, so back faces shade with the same colours.
    toGL(s.material.ambient, v); glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, v);
    toGL(s.material.diffuse, v); glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, v);
    toGL(s.material.specular, v); glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, v);
    toGL(s.material.emission, v); glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, v);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, float(s.material.shininess));
    toGL(s.modelAmbient, v); glLightModelfv(GL_LIGHT_MODEL_AMBIENT, v);
    // Fog mode, density and colour have to match the CPU formula in shadowsColour for images to be
    // compared against it.
    glFogi(GL_FOG_MODE, GL_EXP2);
    glFogf(GL_FOG_DENSITY, float(s.fogDensity));
    toGL(s.fogColor, v); glFogfv(GL_FOG_COLOR, v);
}

struct LightTerm {
    Vec4 diffuseAndAmbient{0, 0, 0, 0};
    Vec4 specularFactor{0, 0, 0, 0};  // still to be multiplied by the specular colour
    bool lit = false;
};

// The per-pixel Blinn-Phong term of light i for one fragment; `ambientAttenuated` for light 7.
inline Vec4 lightTerm(const Scene& s, int i, const Vertex& v, bool ambientAttenuated, const Vec4& specColor,
                      double exponent, bool withSpecular = true)
{
    const Light& l = s.lights[size_t(i)];
    // The vector from the fragment to the light uses the light's xyz whatever its w, i.e. every
    // light is treated as a point light here.
    Vec3 vec = xyz(l.position) - v.eye;
    double NdotL = std::max(dot(v.normal, normalize(vec)), 0.0);
    // A fragment facing away from the light gets nothing from it, not even the light's ambient
    // part.
    if (!(NdotL > 0))
        return {0, 0, 0, 0};
    // The attenuation is capped at 1, so coefficients that sum below 1 never brighten a light.
    double att = std::min(l.attenuation(length(vec)), 1.0);
    Vec4 dif = v.baseDiffuse * l.diffuse, amb = v.baseAmbient * l.ambient;
    // The two forms differ only in whether ambient is attenuated: with att 0.5, NdotL 0.8, diffuse
    // 1 and ambient 0.2, the attenuated form gives 0.5 × (0.8 + 0.2) = 0.5, the other 0.5 × 0.8 +
    // 0.2 = 0.6.
    Vec4 c = ambientAttenuated ? att * (NdotL * dif + amb) : att * (NdotL * dif) + amb;
    if (withSpecular) {
        // The half vector comes from the light alone (infinite viewer), not from the fragment's
        // own view direction.
        double NdotHV = std::max(dot(v.normal, l.halfVector()), 0.0);
        // The specular part is attenuated like the diffuse part and tinted by both the given
        // specular colour and the light's specular colour.
        c = c + (att * specPow(NdotHV, exponent)) * (specColor * l.specular);
    }
    return c;
}

// The light model's ambient times the vertex's base ambient, with no per-light attenuation.
inline Vec4 globalAmbient(const Scene& s, const Vertex& v) { return s.modelAmbient * v.baseAmbient; }

// Clamps each channel, alpha included, to [0, 1].
inline Vec4 clamp01(Vec4 a) { for (double& x : a) x = std::clamp(x, 0.0, 1.0); return a; }

// Spherical-harmonics irradiance of the programs 6 and 7 for a unit normal.
inline Vec3 sphericalHarmonics(const Vec3& n)
{
    const double C1 = 0.429043, C2 = 0.511664, C3 = 0.743125, C4 = 0.886227, C5 = 0.247708;
    const Vec3 L00{0.3623915, 0.2624130, 0.2326261}, L1m1{0.1759130, 0.1436267, 0.1260569},
        L10{-0.0247311, -0.0101253, -0.0010745}, L11{0.0346500, 0.0223184, 0.0101350},
        L2m2{0.0198140, 0.0144073, 0.0043987}, L2m1{-0.0469596, -0.0254485, -0.0117786},
        L20{-0.0898667, -0.0760911, -0.0740964}, L21{0.0050194, 0.0038841, 0.0001374},
        L22{-0.0818750, -0.0321501, 0.0033399};
    // The result for each colour channel is a quadratic polynomial in the normal's components; the
    // nine coefficient triples supply one term each, and the sum is not clamped.
    double x = n[0], y = n[1], z = n[2];
    Vec3 s;
    for (int k = 0; k < 3; ++k)
        s[size_t(k)] = C1 * L22[k] * (x * x - y * y) + C3 * L20[k] * z * z + C4 * L00[k] - C5 * L20[k] +
                       2 * C1 * L2m2[k] * x * y + 2 * C1 * L21[k] * x * z + 2 * C1 * L2m1[k] * y * z +
                       2 * C2 * L11[k] * x + 2 * C2 * L1m1[k] * y + 2 * C2 * L10[k] * z;
    return s;
}

// Programs 6 and 7 before light 7: fogged spherical-harmonics colour times the point-light front colour.
inline Vec4 shadowsColour(const Scene& s, const Vertex& v, int pointLights, int shadows, double scaleFactor,
                          double scaleShadows)
{
    Vec4 A{0, 0, 0, 0}, D{0, 0, 0, 0};
    // Point lights count only when shadows is 1; otherwise A and D stay zero and the front colour
    // is the scene colour alone.
    if (shadows == 1) {
        for (int i = 0; i < pointLights; ++i) {
            const Light& l = s.lights[size_t(i)];
            Vec3 VP = xyz(l.position) - v.eye;
            double d = length(VP);
            // Unlike lightTerm, this attenuation is not capped at 1, and no specular part is
            // added.
            double att = l.attenuation(d);
            double nDotVP = std::max(0.0, dot(v.normal, normalize(VP)));
            // Ambient is added for each light whatever the normal's direction; only the diffuse
            // part depends on nDotVP.
            A = A + (att * scaleShadows) * l.ambient;
            D = D + (nDotVP * att * scaleShadows) * l.diffuse;
        }
    }
    const Material& m = s.material;
    // Emission plus the light model's ambient on the material; alpha is the material's diffuse
    // alpha, as in the fixed-function front colour.
    Vec4 sceneColour = m.emission + s.modelAmbient * m.ambient;
    sceneColour[3] = m.diffuse[3];
    // Clamped before the spherical-harmonics factor multiplies it, matching a per-vertex colour
    // clamp.
    Vec4 front = clamp01(sceneColour + A * m.ambient + D * m.diffuse);
    Vec3 S = sphericalHarmonics(v.normal);
    // The irradiance is scaled by scaleFactor and tinted by the material's ambient per channel;
    // its alpha of 1 keeps the front colour's alpha.
    Vec4 dir{S[0] * scaleFactor * m.ambient[0], S[1] * scaleFactor * m.ambient[1], S[2] * scaleFactor * m.ambient[2],
             1.0};
    // The fog distance is the radial distance to the eye, not just the depth.
    double f = length(v.eye);
    // With density 0.00085 at distance 1000 the exponent is -(0.85)^2 = -0.7225, so about 49% of
    // the lit colour remains.
    double fog = std::clamp(std::exp(-(s.fogDensity * f) * (s.fogDensity * f)), 0.0, 1.0);
    Vec4 lit = dir * front;
    Vec4 out;
    // A linear mix of fog colour and lit colour by the fog factor, applied to alpha as well.
    for (int k = 0; k < 4; ++k)
        out[size_t(k)] = s.fogColor[k] * (1 - fog) + lit[k] * fog;
    return out;
}

}  // namespace shading
