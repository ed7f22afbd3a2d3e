// GL checks, program objects and the eight programs, each compared with a CPU version of its formula.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GlHarness.h"
#include "ShadingReference.h"
#include "render/GLChecks.h"
#include "render/GLShader.h"
#include "render/ShaderPrograms.h"
#include "support/ScratchDir.h"

using namespace shading;
using glharness::Framebuffer;
using glharness::Image;
namespace SP = ShaderPrograms;

namespace {

// Minimal GLSL 1.10 stages; FragmentStageAloneStillDraws reads the fragment colour (0.25, 0.5,
// 0.75, 1) back.
const char* const kGoodVertex = "void main() { gl_Position = ftransform(); }\n";
const char* const kGoodFragment = "void main() { gl_FragColor = vec4(0.25, 0.5, 0.75, 1.0); }\n";
// The input qualifier of later GLSL versions is not part of 1.10: this does not compile.
const char* const kBadVertex = "in vec3 in_Position;\nvoid main() { gl_Position = vec4(in_Position, 1.0); }\n";
// Uses an undeclared name, so it fails to compile.
const char* const kBadFragment = "void main() { gl_FragColor = undefinedThing; }\n";

class ShaderTest : public glharness::GlTest {};

// glIsEnabled returns a GLboolean; comparing it with GL_TRUE gives a plain bool for the EXPECT
// macros.
bool enabled(GLenum cap)
{
    return glIsEnabled(cap) == GL_TRUE;
}

}  // namespace

TEST_F(ShaderTest, ChecksFindOpenGL2AndNoStereo)
{
    GLChecks checks;
    // The flag is set to true first, so the next checks show queryStereoBuffer both returning
    // false and clearing the flag on the harness's mono context.
    checks.quadBufferSupported = true;
    EXPECT_FALSE(checks.queryStereoBuffer());  // the harness context is mono
    EXPECT_FALSE(checks.quadBufferSupported);
    EXPECT_TRUE(checks.checkOpenGLExtensions()) << glharness::contextDescription();
    // Its result is not checked.
    checks.checkGLError();
}

TEST_F(ShaderTest, StagesThatFailToCompileAreLeftOut)
{
    // Expected outcome for each source pair: attached says whether any stage got into the program,
    // and linked whether the program linked.
    struct Case {
        const char* name;
        std::string vertex, fragment;
        bool attached, linked;
    } cases[] = {
        {"both good", kGoodVertex, kGoodFragment, true, true},
        {"vertex fails, fragment alone", kBadVertex, kGoodFragment, true, true},
        {"both fail", kBadVertex, kBadFragment, false, false},
        {"both empty", "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A program object exists even when no stage compiles, so program is non-zero in all four
        // cases.
        auto shader = GLSL::GLShader::loadFromTwoStrings(c.vertex, c.fragment);
        ASSERT_NE(shader->program, 0u);
        EXPECT_EQ(shader->shadersAttached, c.attached);
        EXPECT_EQ(shader->linked, c.linked);
        GLint attachedCount = -1;
        glGetProgramiv(shader->program, GL_ATTACHED_SHADERS, &attachedCount);
        // Two stages are attached only when the good vertex stage was given, and one when only the
        // fragment attached. So the vertex-fails case expects 1, and both-fail and both-empty
        // expect 0.
        EXPECT_EQ(attachedCount, c.vertex == kGoodVertex ? 2 : c.attached ? 1 : 0);

        // Both caps are turned off first, so the unlinked branch can see use() turning them on.
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
        shader->use();
        GLint current = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        if (c.linked) {
            EXPECT_EQ(GLuint(current), shader->program);
            EXPECT_FALSE(enabled(GL_LIGHTING));
        } else {
            // Not linked: fixed-function lighting instead, and no location that could be mistaken for one.
            EXPECT_EQ(current, 0);
            EXPECT_TRUE(enabled(GL_LIGHTING));
            EXPECT_TRUE(enabled(GL_COLOR_MATERIAL));
            EXPECT_EQ(shader->getUniLoc("anything"), -1);
            EXPECT_EQ(shader->getAttribLoc("in_Position"), -1);
        }
        // stop() must leave no program current and both caps off, whether or not the program
        // linked.
        shader->stop();
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(current, 0);
        EXPECT_FALSE(enabled(GL_LIGHTING));
        EXPECT_FALSE(enabled(GL_COLOR_MATERIAL));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(ShaderTest, FragmentStageAloneStillDraws)
{
    Framebuffer fb(4, 4);
    // Only the fragment stage compiles, yet the program is expected to link; with no vertex stage,
    // GL transforms the rectangle the fixed-function way.
    auto shader = GLSL::GLShader::loadFromTwoStrings(kBadVertex, kGoodFragment);
    ASSERT_TRUE(shader->linked);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    shader->use();
    // Under identity matrices this covers clip space from −1 to 1, so every pixel of the 4 × 4
    // buffer is drawn.
    glRectf(-1, -1, 1, 1);
    shader->stop();
    Image img = fb.read();
    // The tolerance is one 8-bit step.
    EXPECT_NEAR(img.pixel(2, 2)[0], 0.25f, 1.0f / 255);
    EXPECT_NEAR(img.pixel(2, 2)[2], 0.75f, 1.0f / 255);
}

TEST_F(ShaderTest, StringAndFileLoading)
{
    GLSL::VertexShader stage;
    // The expected return codes: −2 for an empty string or an empty file, −1 for a file that
    // cannot be opened, and 0 on success. An empty string leaves no source stored.
    EXPECT_EQ(stage.loadStringIntoShader(""), -2);
    EXPECT_FALSE(stage.shaderSource);
    EXPECT_EQ(stage.loadStringIntoShader("abc"), 0);
    EXPECT_STREQ(stage.shaderSource.get(), "abc");
    EXPECT_FALSE(stage.compileShaderSource());  // never created: nothing to compile into

    const testsupport::ScratchDir scratch("shader");
    const std::filesystem::path& dir = scratch.path;
    std::filesystem::path full = dir / "stage.vert", empty = dir / "empty.vert";
    std::ofstream(full) << kGoodVertex;
    std::ofstream{empty};
    // missing.vert is never written, so it cannot be opened.
    EXPECT_EQ(stage.loadFileIntoString((dir / "missing.vert").c_str()), -1);
    EXPECT_EQ(stage.loadFileIntoString(empty.c_str()), -2);
    EXPECT_EQ(stage.loadFileIntoString(full.c_str()), 0);
    EXPECT_STREQ(stage.shaderSource.get(), kGoodVertex);

    std::ifstream in(full);
    // getFileLength must report the whole length and leave the read position at 0, even after a
    // seek to 5; for a stream that failed to open it must answer 0.
    in.seekg(5);
    EXPECT_EQ(GLSL::ShaderObject::getFileLength(in), std::string(kGoodVertex).size());
    EXPECT_EQ(in.tellg(), 0);
    std::ifstream bad((dir / "missing.vert").string());
    EXPECT_EQ(GLSL::ShaderObject::getFileLength(bad), 0u);

    // The source is already held in shaderSource, so removing the files before the compile below
    // changes nothing; the stream is closed first.
    in.close();
    std::filesystem::remove_all(dir);

    // Only after createShader is there a shader id to compile the loaded source into.
    stage.createShader();
    ASSERT_NE(stage.shaderId, 0u);
    EXPECT_TRUE(stage.compileShaderSource());
    EXPECT_TRUE(stage.compiled);
}

TEST_F(ShaderTest, DetachDeletesTheStageOnce)
{
    auto shader = GLSL::GLShader::loadFromTwoStrings(kGoodVertex, kGoodFragment);
    GLSL::FragmentShader stage;
    stage.createShader();
    ASSERT_EQ(stage.loadStringIntoShader(kGoodFragment), 0);
    ASSERT_TRUE(stage.compileShaderSource());
    // Detaching is expected to delete the stage's GL shader, zero its id and clear
    // shadersAttached. link() then does nothing, so linked stays true from the first link.
    shader->attachShader(stage);
    shader->detachShader(stage);
    EXPECT_FALSE(shader->shadersAttached);
    EXPECT_EQ(stage.shaderId, 0u);
    shader->link();  // nothing attached as far as the object knows: no link, state kept
    EXPECT_TRUE(shader->linked);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Every program links on this driver, and every name other code looks up is active in it.
TEST_F(ShaderTest, EveryProgramLinksWithItsNames)
{
    // The names other code looks up for each program. Attributes are listed in the location each
    // must have: position 0, colour 1, normal 2.
    struct Names {
        SP::Id id;
        std::vector<const char*> uniforms, attributes;
    } table[] = {
        {SP::PerPixelOneLight, {}, {}},
        {SP::PerPixelTwoLight, {}, {}},
        {SP::PerPixelOneLightProtein, {}, {SP::kInPosition, SP::kInColor, SP::kInNormal}},
        {SP::SolidColorsProtein, {}, {SP::kInPosition, SP::kInColor, SP::kInNormal}},
        {SP::PerPixelTwoLightProtein, {}, {SP::kInPosition, SP::kInColor, SP::kInNormal}},
        {SP::ShadowsShader, {SP::kScaleFactor, SP::kShadows, SP::kScaleShadows}, {}},
        {SP::ShadowsShaderWithLight, {SP::kScaleFactor, SP::kShadows, SP::kScaleShadows}, {}},
        {SP::BasePlaneShadow, {SP::kShadowMap, SP::kColorMap, SP::kEyeInvLightMPBiasMatrix}, {}},
    };
    for (const Names& n : table) {
        const SP::Source& src = SP::source(n.id);
        SCOPED_TRACE(src.field);
        auto shader = SP::build(n.id);
        // The info log is printed on failure.
        ASSERT_TRUE(shader->linked) << shader->infoLog;
        // Ids are printed from 1, matching the program numbers used in the comments below.
        std::printf("program %d %-26s linked\n", int(n.id) + 1, src.field);
        for (const char* u : n.uniforms)
            EXPECT_GE(shader->getUniLoc(u), 0) << u;
        for (size_t i = 0; i < n.attributes.size(); ++i)
            EXPECT_EQ(shader->getAttribLoc(n.attributes[i]), GLint(i)) << n.attributes[i];
        GLint activeUniforms = 0;
        glGetProgramiv(shader->program, GL_ACTIVE_UNIFORMS, &activeUniforms);
        // There must be at least as many active uniforms as names required.
        EXPECT_GE(activeUniforms, GLint(n.uniforms.size()));
    }
}

namespace {

// Points drawn one per pixel centre: a fragment then carries exactly its vertex's outputs, so per-vertex and
// per-pixel programs alike can be compared with the formula at that vertex.
struct PointSample {
    // The pixel the point lands on: x between 0 and 15, y one of 1, 4 and 7.
    int px, py;
    Vec3 normal;
    Vec3 colour;  // generic inputs only
};

// Three rows, y = 1, 4 and 7, each hold all eight normals at x = 3k mod 16, which is distinct
// within a row; colours cycle every four points. For example, point k = 9 lands at (11, 4) with
// the second normal and the second colour.
std::vector<PointSample> samplePoints()
{
    const Vec3 normals[] = {
        {0, 0, 1}, normalize({1, 1, 1}), normalize({-1, 0.5, 0.3}), {0.6, 0, 0.8}, {0, -1, 0},
        normalize({0.3, 0.9, -0.2}), {0, 0, -1}, normalize({-0.4, -0.4, 0.8}),
    };
    const Vec3 colours[] = {{1, 0, 0}, {0.2, 0.7, 0.4}, {0.9, 0.9, 0.1}, {0.5, 0.5, 0.5}};
    std::vector<PointSample> out;
    int k = 0;
    for (int y = 1; y < 8; y += 3)
        for (const Vec3& n : normals) {
            out.push_back({(k * 3) % 16, y, n, colours[size_t(k) % 4]});
            ++k;
        }
    return out;
}

constexpr int kSize = 16;

// Eye-space position of a pixel centre under an identity projection and the given eye depth.
Vec3 pixelEye(int px, int py, double eyeZ)
{
    // Maps a pixel centre into the −1 to 1 range: pixel 0 gives −0.9375 and pixel 15 gives 0.9375.
    return {(px + 0.5) / kSize * 2 - 1, (py + 0.5) / kSize * 2 - 1, eyeZ};
}

// Draws the points with the fixed-function vertex (and normal) or with the three generic inputs.
void drawPoints(const std::vector<PointSample>& points, bool generic)
{
    std::vector<float> pos, nor, col;
    for (const PointSample& p : points) {
        Vec3 e = pixelEye(p.px, p.py, 0);  // the model-view adds the depth
        for (int k = 0; k < 3; ++k) {
            pos.push_back(float(e[size_t(k)]));
            nor.push_back(float(p.normal[size_t(k)]));
            col.push_back(float(p.colour[size_t(k)]));
        }
    }
    // Generic inputs go to the three fixed locations and are disabled again after the draw, so
    // they are off for the next one.
    if (generic) {
        glVertexAttribPointer(SP::kInPositionLocation, 3, GL_FLOAT, GL_FALSE, 0, pos.data());
        glVertexAttribPointer(SP::kInColorLocation, 3, GL_FLOAT, GL_FALSE, 0, col.data());
        glVertexAttribPointer(SP::kInNormalLocation, 3, GL_FLOAT, GL_FALSE, 0, nor.data());
        for (GLuint i : {SP::kInPositionLocation, SP::kInColorLocation, SP::kInNormalLocation})
            glEnableVertexAttribArray(i);
        glDrawArrays(GL_POINTS, 0, GLsizei(points.size()));
        for (GLuint i : {SP::kInPositionLocation, SP::kInColorLocation, SP::kInNormalLocation})
            glDisableVertexAttribArray(i);
    } else {
        // The fixed-function path sends no colour array; the reference then uses the material's
        // colours.
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, pos.data());
        glNormalPointer(GL_FLOAT, 0, nor.data());
        glDrawArrays(GL_POINTS, 0, GLsizei(points.size()));
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
    }
}

// Identity projection; the model-view moves the points to eye depth `eyeZ` (orthographic, so nothing shifts).
void setMatrices(double eyeZ)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With eyeZ 0 the projection stays identity. Otherwise the near and far planes bracket −eyeZ
    // by 1: for eyeZ −900 only eye depths from −899 to −901 are kept, and the points at −900 fall
    // in the middle.
    if (eyeZ != 0.0)
        glOrtho(-1, 1, -1, 1, -eyeZ - 1, -eyeZ + 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0, 0, eyeZ);
}

// Builds the reference vertex for a sample. Generic inputs take the point's colour as diffuse and
// 0.6 of it as ambient; fixed-function ones take the material's colours.
Vertex vertexOf(const PointSample& p, double eyeZ, bool generic, const Material& m)
{
    Vertex v;
    v.eye = pixelEye(p.px, p.py, eyeZ);
    v.normal = normalize(p.normal);
    if (generic) {
        v.baseDiffuse = {p.colour[0], p.colour[1], p.colour[2], 1};
        v.baseAmbient = {0.6 * p.colour[0], 0.6 * p.colour[1], 0.6 * p.colour[2], 1};
    } else {
        v.baseDiffuse = m.diffuse;
        v.baseAmbient = m.ambient;
    }
    return v;
}

// Lights 0 and 7 are positional with attenuation, and the other lights keep Scene's defaults. The
// material and model ambient are non-zero, so their terms are part of every expected sum.
Scene litScene()
{
    Scene s;
    Light& l0 = s.lights[0];
    l0.position = {2, 3, 5, 1};
    l0.ambient = {0.15, 0.1, 0.05, 1};
    l0.diffuse = {0.9, 0.8, 0.7, 1};
    l0.specular = {0.6, 0.7, 0.8, 1};
    l0.linear = 0.05;
    l0.quadratic = 0.01;
    Light& l7 = s.lights[7];
    l7.position = {-1, 0.5, 2, 1};
    l7.ambient = {0.05, 0.1, 0.2, 1};
    l7.diffuse = {0.3, 0.6, 0.9, 1};
    l7.specular = {0.9, 0.9, 0.5, 1};
    l7.constant = 0.5;  // close by: the clamp of the attenuation to 1 matters
    l7.linear = 0.1;
    s.material.ambient = {0.25, 0.3, 0.35, 1};
    s.material.diffuse = {0.8, 0.6, 0.4, 1};
    s.material.specular = {0.5, 0.4, 0.3, 1};
    s.material.shininess = 20;
    s.modelAmbient = {0.2, 0.25, 0.3, 1};
    return s;
}

// Checks all four channels within the tolerance, and names the case, pixel and channel on failure.
void expectPixel(const Image& img, int x, int y, const Vec4& want, double tolerance, const char* what)
{
    const float* got = img.pixel(x, y);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(got[k], want[size_t(k)], tolerance)
            << what << " at (" << x << ", " << y << ") channel " << k;
}

// A lit sphere of the program for a person to look at, from a mesh drawn as fixed-function or generic arrays.
void saveSphere(GLSL::GLShader& shader, bool generic, const std::string& name)
{
    // A unit sphere of 24 rings by 48 segments, two triangles per cell (6912 vertices), viewed
    // orthographically from z = 5 against white. Only an image is saved; nothing is asserted.
    Framebuffer fb(96, 96);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.2, 1.2, -1.2, 1.2, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -5);
    std::vector<float> pos, nor, col;
    const int rings = 24, segments = 48;
    auto vertex = [&](int r, int s) {
        double th = M_PI * r / rings, ph = 2 * M_PI * s / segments;
        double x = std::sin(th) * std::cos(ph), y = std::cos(th), z = std::sin(th) * std::sin(ph);
        pos.insert(pos.end(), {float(x), float(y), float(z)});
        nor.insert(nor.end(), {float(x), float(y), float(z)});
        col.insert(col.end(), {0.3f, 0.5f, 0.9f});
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            vertex(r, s), vertex(r + 1, s), vertex(r + 1, s + 1);
            vertex(r, s), vertex(r + 1, s + 1), vertex(r, s + 1);
        }
    shader.use();
    if (generic) {
        glVertexAttribPointer(SP::kInPositionLocation, 3, GL_FLOAT, GL_FALSE, 0, pos.data());
        glVertexAttribPointer(SP::kInColorLocation, 3, GL_FLOAT, GL_FALSE, 0, col.data());
        glVertexAttribPointer(SP::kInNormalLocation, 3, GL_FLOAT, GL_FALSE, 0, nor.data());
        // Indices 0 to 2 here depend on the three locations being 0, 1 and 2, which
        // EveryProgramLinksWithItsNames checks.
        for (GLuint i = 0; i < 3; ++i)
            glEnableVertexAttribArray(i);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(pos.size() / 3));
        for (GLuint i = 0; i < 3; ++i)
            glDisableVertexAttribArray(i);
    } else {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, pos.data());
        glNormalPointer(GL_FLOAT, 0, nor.data());
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(pos.size() / 3));
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    shader.stop();
    glDisable(GL_DEPTH_TEST);
    glharness::savePng(fb.read(), name);
}

}  // namespace

TEST_F(ShaderTest, SolidColorsProteinIsTheColourPlusATenThousandthOfTheNormal)
{
    // A 32-bit float buffer keeps the 0.0001 normal term, which an 8-bit channel would round away;
    // this is also what allows the 2e-7 tolerance.
    Framebuffer fb(kSize, kSize, Framebuffer::Format::RGBA32F);
    auto shader = SP::build(SP::SolidColorsProtein);
    ASSERT_TRUE(shader->linked);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    setMatrices(0);
    std::vector<PointSample> points = samplePoints();
    shader->use();
    drawPoints(points, true);
    shader->stop();
    Image img = fb.read();
    for (const PointSample& p : points) {
        // For example, colour (1, 0, 0) with normal (0, 0, 1) should read (1, 0, 0.0001, 1.0001).
        Vec4 want{p.colour[0] + 0.0001 * p.normal[0], p.colour[1] + 0.0001 * p.normal[1],
                  p.colour[2] + 0.0001 * p.normal[2], 1.0001};
        expectPixel(img, p.px, p.py, want, 2e-7, "solid colour");
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Programs 1, 2, 3, 5 and 7 against the light term; the lights sit at finite distances, so attenuation, the
// clamp at 1 and the ambient rules of lights 0 and 7 all show.
TEST_F(ShaderTest, LitProgramsMatchTheLightTerm)
{
    const Scene scene = litScene();
    const Material& m = scene.material;
    const Vec4 materialSpecular = m.specular;
    struct Case {
        SP::Id id;
        bool generic;
    } cases[] = {{SP::PerPixelOneLight, false},        {SP::PerPixelTwoLight, false},
                 {SP::PerPixelOneLightProtein, true},  {SP::PerPixelTwoLightProtein, true},
                 {SP::ShadowsShaderWithLight, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SP::source(c.id).field);
        Framebuffer fb(kSize, kSize, Framebuffer::Format::RGBA32F);
        // Each case gets a new buffer and program, and applyToGL loads the scene's lights and
        // material into GL before drawing.
        auto shader = SP::build(c.id);
        ASSERT_TRUE(shader->linked);
        applyToGL(scene);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        setMatrices(0);
        std::vector<PointSample> points = samplePoints();
        shader->use();
        // This program reads the three uniforms; the values match the 22, 0 and 1 given to
        // shadowsColour below.
        if (c.id == SP::ShadowsShaderWithLight) {
            shader->setUniform1f(shader->getUniLoc(SP::kScaleFactor), 22.0f);
            shader->setUniform1i(shader->getUniLoc(SP::kShadows), 0);
            shader->setUniform1f(shader->getUniLoc(SP::kScaleShadows), 1.0f);
        }
        drawPoints(points, c.generic);
        shader->stop();
        Image img = fb.read();
        for (const PointSample& p : points) {
            Vertex v = vertexOf(p, 0, c.generic, m);
            Vec4 want;
            switch (c.id) {
            case SP::PerPixelOneLight:
            case SP::PerPixelOneLightProtein:
                // One light: the global ambient plus light 0's term.
                want = globalAmbient(scene, v) + lightTerm(scene, 0, v, false, materialSpecular, m.shininess);
                break;
            case SP::PerPixelTwoLight:
                want = globalAmbient(scene, v) + lightTerm(scene, 0, v, false, materialSpecular, m.shininess) +
                       lightTerm(scene, 7, v, true, materialSpecular, m.shininess);
                break;
            case SP::PerPixelTwoLightProtein:
                // Light 0 contributes without specular; light 7 uses a specular colour of 0.7 and
                // an exponent of 50 in place of the material's.
                want = globalAmbient(scene, v) + lightTerm(scene, 0, v, false, {}, 0, false) +
                       lightTerm(scene, 7, v, true, {0.7, 0.7, 0.7, 1.0}, 50);
                break;
            // ShadowsShaderWithLight: the shadows reference with the same uniform values, plus
            // light 7's term.
            default:
                want = shadowsColour(scene, v, 7, 0, 22, 1) +
                       lightTerm(scene, 7, v, true, materialSpecular, m.shininess);
                break;
            }
            expectPixel(img, p.px, p.py, want, 2e-4, SP::source(c.id).field);
        }
        // A picture for viewing only.
        saveSphere(*shader, c.generic, std::string("program_") + SP::source(c.id).field);
    }
}

// In the protein two-light program light 0 has no specular, whatever its specular colour.
TEST_F(ShaderTest, TwoLightProteinIgnoresLightZeroSpecular)
{
    // The two scenes differ only in light 0's specular colour, black against white.
    Scene a = litScene(), b = litScene();
    a.lights[0].specular = {0, 0, 0, 1};
    b.lights[0].specular = {1, 1, 1, 1};
    Framebuffer fb(kSize, kSize, Framebuffer::Format::RGBA32F);
    auto shader = SP::build(SP::PerPixelTwoLightProtein);
    ASSERT_TRUE(shader->linked);
    Image img[2];
    for (int i = 0; i < 2; ++i) {
        applyToGL(i == 0 ? a : b);
        // Both passes clear to the same colour, so any difference can only come from the draw.
        glClear(GL_COLOR_BUFFER_BIT);
        setMatrices(0);
        shader->use();
        drawPoints(samplePoints(), true);
        shader->stop();
        img[i] = fb.read();
    }
    // The float images must match bit for bit.
    EXPECT_EQ(img[0].rgba, img[1].rgba);
}

// pow(0, 0) is undefined in GLSL (0 on Mesa, NaN elsewhere); with the default shininess 0 and a normal at right
// angles to the half vector the specular is the fixed-function one, 0^0 = 1, as everywhere else on the surface.
TEST_F(ShaderTest, ZeroShininessGivesTheFixedFunctionSpecular)
{
    Scene s;
    // A directional light along +x (w = 0). Taking the viewer along +z, the half vector is (1, 0,
    // 1)/√2, which is at right angles to the normal (1, 0, −1)/√2; the diffuse dot product is
    // 0.707.
    s.lights[0].position = {1, 0, 0, 0};
    s.lights[0].diffuse = {1, 1, 1, 1};
    s.lights[0].specular = {1, 1, 1, 1};
    s.material.specular = {0.5, 0.5, 0.5, 1};
    s.material.shininess = 0;
    Framebuffer fb(kSize, kSize, Framebuffer::Format::RGBA32F);
    auto shader = SP::build(SP::PerPixelOneLight);
    ASSERT_TRUE(shader->linked);
    applyToGL(s);
    setMatrices(0);
    glClear(GL_COLOR_BUFFER_BIT);
    // One point, at pixel (8, 8), with the normal described above.
    std::vector<PointSample> points = {{8, 8, normalize({1, 0, -1}), {}}};
    shader->use();
    drawPoints(points, false);
    shader->stop();
    Image img = fb.read();
    Vertex v = vertexOf(points[0], 0, false, s.material);
    Vec4 want = globalAmbient(s, v) + lightTerm(s, 0, v, false, s.material.specular, 0);
    expectPixel(img, 8, 8, want, 2e-4, "zero shininess");
}

// Program 6 before a file is opened ("Shadows" 0) and after (1), near and far in the fog.
TEST_F(ShaderTest, SphericalHarmonicsProgramWithAndWithoutPointLights)
{
    Scene s = litScene();
    s.material.emission = {0.05, 0.02, 0.0, 1};
    s.material.diffuse[3] = 0.8;
    for (int i = 0; i < 8; ++i) {
        Light& l = s.lights[size_t(i)];
        // Neighbour lights with negative colours, as the atom drawing places them.
        l.position = {-0.8 + 0.2 * i, 0.3 * (i % 3) - 0.3, 0.5, 1};
        l.ambient = {-0.02 * i, -0.01, -0.03, 1};
        l.diffuse = {-0.1, -0.05 * (i % 4), -0.2, 1};
        // Every light is attenuated, so the distance to each neighbour counts.
        l.constant = 0.8;
        l.linear = 0.3;
        l.quadratic = 0.2;
    }
    auto shader = SP::build(SP::ShadowsShader);
    ASSERT_TRUE(shader->linked);
    double brightness[2] = {0, 0};
    // Eye depths 0 and −900, each with Shadows 0 and 1, make four draws; brightness sums each
    // Shadows value over both depths.
    for (double eyeZ : {0.0, -900.0}) {
        for (int shadows : {0, 1}) {
            SCOPED_TRACE("eye z " + std::to_string(eyeZ) + ", Shadows " + std::to_string(shadows));
            Framebuffer fb(kSize, kSize, Framebuffer::Format::RGBA32F);
            // The lights move with the points, so the neighbour geometry stays the same in the fog.
            Scene placed = s;
            for (Light& l : placed.lights)
                l.position[2] += eyeZ;
            applyToGL(placed);
            glClear(GL_COLOR_BUFFER_BIT);
            setMatrices(eyeZ);
            shader->use();
            shader->setUniform1f(shader->getUniLoc(SP::kScaleFactor), 22.0f);
            shader->setUniform1i(shader->getUniLoc(SP::kShadows), shadows);
            shader->setUniform1f(shader->getUniLoc(SP::kScaleShadows), 1.0f);
            std::vector<PointSample> points = samplePoints();
            drawPoints(points, false);
            shader->stop();
            Image img = fb.read();
            for (const PointSample& p : points) {
                Vertex v = vertexOf(p, eyeZ, false, placed.material);
                expectPixel(img, p.px, p.py, shadowsColour(placed, v, 8, shadows, 22, 1), 2e-4, "shadows");
                brightness[shadows] += img.pixel(p.px, p.py)[0] + img.pixel(p.px, p.py)[1] + img.pixel(p.px, p.py)[2];
            }
            if (shadows == 0) {
                // Without point lights the front colour is the clamped light-model scene colour alone.
                const PointSample& p = points[0];
                Vertex v = vertexOf(p, eyeZ, false, placed.material);
                Vec3 S = sphericalHarmonics(v.normal);
                // f is the eye distance, and fog = exp(−(0.00085 f)²) is almost 1 for point 0 at
                // depth 0 (f ≈ 1.24) and about 0.56 at −900. At fog 0 the red would be 0.1; at fog
                // 1 it is the spherical-harmonics red times the remaining factors.
                double f = length(v.eye), fog = std::exp(-(0.00085 * f) * (0.00085 * f));
                double red = 0.1 * (1 - fog) + S[0] * 22 * 0.25 * (0.05 + 0.2 * 0.25) * fog;
                EXPECT_NEAR(img.pixel(p.px, p.py)[0], red, 2e-4);
            }
        }
    }
    // With the point lights on, the summed RGB over all samples must drop by more than 0.5.
    EXPECT_LT(brightness[1], brightness[0] - 0.5) << "the neighbour lights darken";
    // The saved picture uses the plain lit scene with Shadows 0; the uniforms are set while the
    // program is in use.
    Scene plain = litScene();
    applyToGL(plain);
    shader->use();
    shader->setUniform1f(shader->getUniLoc(SP::kScaleFactor), 22.0f);
    shader->setUniform1i(shader->getUniLoc(SP::kShadows), 0);
    shader->stop();
    saveSphere(*shader, false, "program_shadowsShader");
}

// Program 8 with a prepared 4 x 4 shadow map: lit where the map sees the plane, 0.7 of the light where
// something is nearer the light, the half-intensity magenta mark, and only ambient where light 0 is behind.
TEST_F(ShaderTest, BasePlaneProgramWithPreparedShadowMap)
{
    Scene s = litScene();
    auto shader = SP::build(SP::BasePlaneShadow);
    ASSERT_TRUE(shader->linked);
    Framebuffer fb(kSize, kSize, Framebuffer::Format::RGBA32F);

    // Texel (i, j) covers the pixels 4i..4i+3, 4j..4j+3. Column 1 is hidden from the light; texel (3, 2) has
    // the probe's magenta.
    float depth[16];
    unsigned char colour[16 * 4];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            // Depth 0.3 in column i = 1 lies in front of every point's map depth of 0.5, so that
            // column is shadowed; a depth of 1.0 elsewhere leaves the points lit.
            depth[j * 4 + i] = i == 1 ? 0.3f : 1.0f;
            unsigned char* c = colour + 4 * (j * 4 + i);
            bool mark = i == 3 && j == 2;
            // Every texel is opaque white except the mark, whose green is 0, which makes it
            // magenta.
            c[0] = 255, c[1] = mark ? 0 : 255, c[2] = 255, c[3] = 255;
        }
    GLuint tex[2];
    glGenTextures(2, tex);
    // The depth map goes on unit 0 and the colour map on unit 1, both with nearest filtering so
    // each pixel reads exactly one texel; unit 0 is made active again afterwards.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex[0]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 4, 4, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, tex[1]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);

    // Eye x, y in -1..1 onto the map, every point at map depth 0.5.
    const float toMap[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0.5f, 1};
    applyToGL(s);
    glClear(GL_COLOR_BUFFER_BIT);
    setMatrices(0);
    shader->use();
    // The sampler uniforms name units 0 and 1.
    shader->setUniform1i(shader->getUniLoc(SP::kShadowMap), 0);
    shader->setUniform1i(shader->getUniLoc(SP::kColorMap), 1);
    shader->setUniformMatrix4fv(shader->getUniLoc(SP::kEyeInvLightMPBiasMatrix), 1, GL_FALSE, toMap);
    std::vector<PointSample> points;
    // Every pixel gets a point: rows 0 to 11 have normal (0, 0.6, 0.8), and rows 12 to 15 have (0,
    // 0, −1).
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            points.push_back({x, y, y < 12 ? Vec3{0, 0.6, 0.8} : Vec3{0, 0, -1}, {}});  // top rows face away
    drawPoints(points, false);
    shader->stop();
    Image img = fb.read();
    glharness::savePng(img, "program_shaderForBasePlaneShadow_prepared");

    int lit = 0, shadowed = 0, marked = 0, away = 0;
    for (const PointSample& p : points) {
        Vertex v = vertexOf(p, 0, false, s.material);
        Vec4 g = globalAmbient(s, v);
        Vec4 term = lightTerm(s, 0, v, false, s.material.specular, s.material.shininess);
        // Facing is judged against the direction to light 0 at (2, 3, 5). Facing away takes
        // precedence over the mark and the shadow, and the mark takes precedence over the shadow.
        bool facing = dot(v.normal, normalize(xyz(s.lights[0].position) - v.eye)) > 0;
        int ti = p.px / 4, tj = p.py / 4;
        Vec4 want;
        if (!facing) {
            want = g, ++away;
        } else if (ti == 3 && tj == 2) {
            // The mark's expected colour is fixed, whatever the lighting.
            want = {0.5, 0, 0.5, 0.5}, ++marked;
        } else if (ti == 1) {
            want = g + 0.7 * term, ++shadowed;
        } else {
            want = g + term, ++lit;
        }
        expectPixel(img, p.px, p.py, want, 2e-4, "base plane");
    }
    EXPECT_GT(lit, 0);
    EXPECT_GT(shadowed, 0);
    // The mark covers texel (3, 2), pixels 12 to 15 by 8 to 11, all in facing rows: 16 points.
    EXPECT_EQ(marked, 16);
    EXPECT_GT(away, 0);
    glDeleteTextures(2, tex);
}
