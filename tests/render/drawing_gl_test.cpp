// Molecule, atom and backbone drawing on a real GL context: buffers, state left behind, and rendered images.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "DrawingFixtures.h"
#include "GlHarness.h"
#include "molecule/AtomLinkedList.h"
#include "render/BackboneDrawing.h"
#include "render/MoleculeMesh.h"
#include "render/ShaderPrograms.h"
#include "render/SphereMesh.h"
#include "support/RestoreGuard.h"

using glharness::Framebuffer;
using glharness::Image;

namespace {

// Side length, in pixels, of the square framebuffer most tests render into.
constexpr int kSize = 512;

std::unique_ptr<Protein> loadUbiquitin()
{
    auto protein = drawingtest::loadProtein(std::string(TESSOMAR_TEST_DATA) + "/pdb/1ubq.pdb");
    if (protein) {
        // Two residues coloured, so that the table's colours show in the images too.
        protein->setResidueColour(0, 10, Vector3d(1.0f, 0.0f, 1.0f));
        protein->setResidueColour(0, 48, Vector3d(1.0f, 1.0f, 0.0f));
    }
    return protein;
}

GLint integer(GLenum name)
{
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

GLint bufferSize(GLenum target, GLuint buffer)
{
    // Binds, queries and unbinds to 0, so this helper leaves no binding behind for the tests that
    // check for none; a failed query leaves -1.
    glBindBuffer(target, buffer);
    GLint size = -1;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    glBindBuffer(target, 0);
    return size;
}

float halfExtentOf(const Protein& p)
{
    float h = 0.0f;
    for (const Atom* a : p.myList) {
        const Vector3d c = a->getMyLocalPosition();
        // Every atom in the list counts, including waters and hydrogens; z is ignored because the
        // view looks down z.
        h = std::max({h, std::fabs(c.x) + a->getRadius(), std::fabs(c.y) + a->getRadius()});
    }
    return h;
}

// Orthographic view down -z of the square [-h, h]^2; the molecule's larger z is nearer.
void setUpView(float h)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A depth range of ±4000 keeps the whole molecule inside the near and far planes.
    glOrtho(-h, h, -h, h, -4000.0, 4000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_NORMALIZE);
    glDisable(GL_BLEND);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void setUpLight()
{
    // A point light at the front and upper right, set while the model-view is the identity, so its
    // position is in eye space.
    const float position[4] = {300.0f, 400.0f, 1500.0f, 1.0f};
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glEnable(GL_LIGHT0);
    // Without colour material and with black specular, no highlight can shift a pixel away from
    // its disc colour.
    glDisable(GL_COLOR_MATERIAL);
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
}

// What a pixel must show where the geometry leaves no doubt: the nearest heavy atom's disc colour, or the
// background. Pixels near a silhouette or where two spheres cross in depth are left open (certain false).
struct Expectation {
    std::vector<int> atom;  // -1 background
    std::vector<bool> certain;
};

Expectation expectedDiscs(const Protein& p, float h, int size)
{
    // The centre and four points 0.75 pixel away on the diagonals, beyond the pixel's half width,
    // so a pixel is certain only if its neighbourhood agrees.
    const float offsets[5][2] = {{0, 0}, {-0.75f, -0.75f}, {0.75f, -0.75f}, {-0.75f, 0.75f}, {0.75f, 0.75f}};
    const size_t n = size_t(size) * size;
    // For each sample, the nearest and the second-nearest sphere surface in z.
    std::vector<float> best(5 * n, -1e30f), second(5 * n, -1e30f);
    std::vector<int> bestAtom(5 * n, -1);
    // For example h = 100 on 512 pixels gives about 0.39 units per pixel.
    const float unitsPerPixel = 2.0f * h / float(size);
    for (size_t i = 0; i < p.myList.size(); ++i) {
        const Atom& a = *p.myList[i];
        // Only atoms in the heavy set are expected in the image.
        if (!inHeavySet(a))
            continue;
        const Vector3d c = a.getMyLocalPosition();
        // The drawn disc is the atom radius less the haptic radius, which the fixture holds at
        // 15.2.
        const float r = a.getRadius() - SuperAtom::hapticRadius;
        // The atom's pixel bounding box with a two-pixel margin, clamped to the image.
        const int x0 = std::max(0, int((c.x - r + h) / unitsPerPixel) - 2);
        const int x1 = std::min(size - 1, int((c.x + r + h) / unitsPerPixel) + 2);
        const int y0 = std::max(0, int((c.y - r + h) / unitsPerPixel) - 2);
        const int y1 = std::min(size - 1, int((c.y + r + h) / unitsPerPixel) + 2);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (int s = 0; s < 5; ++s) {
                    const float sx = -h + (float(x) + 0.5f + offsets[s][0]) * unitsPerPixel;
                    const float sy = -h + (float(y) + 0.5f + offsets[s][1]) * unitsPerPixel;
                    const float d2 = (sx - c.x) * (sx - c.x) + (sy - c.y) * (sy - c.y);
                    if (d2 >= r * r)
                        continue;
                    // The sphere's front surface at the sample; a larger z is nearer the viewer.
                    const float z = c.z + std::sqrt(r * r - d2);
                    const size_t k = s * n + size_t(y) * size + size_t(x);
                    // Keeps the top two depths, so a near-tie between overlapping spheres can be
                    // detected.
                    if (z > best[k]) {
                        second[k] = best[k];
                        best[k] = z;
                        bestAtom[k] = int(i);
                    } else if (z > second[k]) {
                        second[k] = z;
                    }
                }
    }
    Expectation e;
    e.atom.assign(n, -1);
    e.certain.assign(n, true);
    for (size_t k = 0; k < n; ++k) {
        e.atom[k] = bestAtom[k];
        for (int s = 0; s < 5; ++s) {
            const size_t ks = s * n + k;
            // Uncertain if any sample sees a different winner than the centre (sample 0 is the
            // centre itself) or if the winner is within 1.5 units of the next surface, where
            // tessellation could flip the order.
            if (bestAtom[ks] != bestAtom[k] || (bestAtom[ks] >= 0 && best[ks] - second[ks] < 1.5f))
                e.certain[k] = false;
        }
    }
    return e;
}

struct Comparison {
    size_t certain = 0, covered = 0, wrong = 0;
};

Comparison compareWithDiscs(const Image& image, const Protein& p, const Expectation& e)
{
    Comparison out;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Row-major, with the same indexing that expectedDiscs uses.
            const size_t k = size_t(y) * image.width + size_t(x);
            if (!e.certain[k])
                continue;
            ++out.certain;
            Vector3d expected(0, 0, 0);
            if (e.atom[k] >= 0) {
                ++out.covered;
                // The background expectation stays black, the clear colour that setUpView uses.
                expected = p.getAtomColour(p.myList[size_t(e.atom[k])]);
            }
            const float* px = image.pixel(x, y);
            // The tolerance is two and a half 8-bit steps per channel.
            if (std::fabs(px[0] - expected.x) > 2.5f / 255 || std::fabs(px[1] - expected.y) > 2.5f / 255 ||
                std::fabs(px[2] - expected.z) > 2.5f / 255)
                ++out.wrong;
        }
    return out;
}

// Share of pixels whose channels differ by more than tolerance.
double differingShare(const Image& a, const Image& b, float tolerance)
{
    size_t differing = 0;
    for (size_t k = 0; k < a.rgba.size(); k += 4)
        for (int c = 0; c < 3; ++c)
            if (std::fabs(a.rgba[k + size_t(c)] - b.rgba[k + size_t(c)]) > tolerance) {
                ++differing;
                break;
            }
    // A pixel counts once however many of its RGB channels differ; alpha is ignored, and both
    // images must be the same size.
    return double(differing) / double(a.rgba.size() / 4);
}

class DrawingGl : public glharness::GlTest {
protected:
    void SetUp() override
    {
        glharness::GlTest::SetUp();
        // Without a GL context the base class skips the test, and nothing is loaded.
        if (IsSkipped() || HasFatalFailure())
            return;
        protein = loadUbiquitin();
        ASSERT_TRUE(protein);
    }
    // Holds SuperAtom::hapticRadius at 15.2 for each test; expectedDiscs subtracts the same value.
    testsupport::RestoreGuard<float> probeRadius_{SuperAtom::hapticRadius, 15.2f};

    void TearDown() override
    {
        protein.reset();  // its buffers go while the context still exists
        glharness::GlTest::TearDown();
    }

    Image renderVbo(GLSL::GLShader* shader, int level, float h)
    {
        // The same order as loading a molecule: heavy-atom buffers first, then hydrogens.
        protein->SetVBO(true);
        protein->CreateVBOStructures();
        protein->ConstructVBO(level);
        protein->CreateVBOStructuresHydrogens();
        protein->ConstructVBOHydrogen(level);
        Framebuffer fb(kSize, kSize);
        EXPECT_TRUE(fb.complete());
        setUpView(h);
        setUpLight();
        protein->render(shader, true, false, false, false, false);
        // The program is unbound, so the next pass starts with none current.
        glUseProgram(0);
        return fb.read();
    }

    Image renderAtoms(GLSL::GLShader* shader, int level, float h, bool lit)
    {
        // The sphere display lists are built, then rebuilt at the requested level.
        SuperAtom::makeList();
        SuperAtom::remakeList(level);
        protein->SetVBO(false);
        Framebuffer fb(kSize, kSize);
        EXPECT_TRUE(fb.complete());
        setUpView(h);
        setUpLight();
        // Lit only when a program is given; otherwise lighting is off and the discs show flat
        // colours.
        if (lit && shader)
            shader->use();
        else
            glDisable(GL_LIGHTING);
        protein->render(shader, true, false, false, false, false);
        glUseProgram(0);
        return fb.read();
    }

    std::unique_ptr<Protein> protein;
};

TEST_F(DrawingGl, BufferSizesFollowTheLevelAndNothingStaysBound)
{
    protein->SetVBO(true);
    protein->CreateVBOStructures();
    protein->CreateVBOStructuresHydrogens();
    // Levels go up, down and up again, so each rebuild must resize the buffers to the new level.
    for (int level : {18, 4, 22}) {
        SCOPED_TRACE(level);
        protein->ConstructVBO(level);
        protein->ConstructVBOHydrogen(level);
        ASSERT_TRUE(protein->GetVBO());
        const int64_t heavy = protein->heavyAtomCount;
        EXPECT_EQ(heavy, 602);  // 660 atoms less 58 waters
        // Vertex and triangle counts are the per-atom ring mesh counts times the heavy atoms.
        EXPECT_EQ(protein->vertexCount, heavy * ringMeshVertexCount(level));
        EXPECT_EQ(protein->triangleCount, heavy * ringMeshTriangleCount(level));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, protein->vboIDs[k]), protein->vertexCount * 12);
        // 12 bytes per triangle, three 32-bit indices.
        EXPECT_EQ(bufferSize(GL_ELEMENT_ARRAY_BUFFER, protein->indexVBO), protein->triangleCount * 12);
        // Ubiquitin's file has no hydrogens: an empty hydrogen mesh.
        EXPECT_EQ(protein->triangleCountHydrogen, 0);
        // The hydrogen buffer still exists but has zero size.
        EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, protein->vboIDsHydrogen[0]), 0);
        EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), 0);
        EXPECT_EQ(integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);
    }

    // Recolouring re-uploads only colours, for the mesh as built.
    std::vector<float> colours(size_t(protein->vertexCount) * 3);
    protein->setResidueColour(0, 1, Vector3d(0.25f, 0.5f, 0.75f));
    protein->updateColours(22);
    glBindBuffer(GL_ARRAY_BUFFER, protein->vboIDs[1]);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(colours.size() * sizeof(float)), colours.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The GPU colour buffer must equal the CPU copy exactly.
    EXPECT_EQ(colours, protein->meshColours);
    EXPECT_FLOAT_EQ(colours[0], 0.25f);  // the first atom is residue 1's nitrogen
    EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(DrawingGl, VertexBufferPassLeavesNoBufferOrArrayBehind)
{
    auto shader = ShaderPrograms::build(ShaderPrograms::PerPixelOneLightProtein);
    ASSERT_TRUE(shader->linked);
    // The view here fits the molecule exactly, with no margin.
    renderVbo(shader.get(), 18, halfExtentOf(*protein));
    EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);
    // The first three vertex attribute arrays must be disabled after the pass.
    for (GLuint loc = 0; loc < 3; ++loc) {
        GLint enabled = 1;
        glGetVertexAttribiv(loc, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, 0) << loc;
    }
    // The program stays current for the caller.
    protein->render(shader.get(), false, false, false, false, false);
    // Checked after the render call with false as its second argument.
    EXPECT_EQ(GLuint(integer(GL_CURRENT_PROGRAM)), shader->program);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(DrawingGl, ClosingTheMoleculeReleasesItsBuffers)
{
    protein->SetVBO(true);
    protein->CreateVBOStructures();
    protein->ConstructVBO(18);
    protein->CreateVBOStructuresHydrogens();
    protein->ConstructVBOHydrogen(18);
    // All eight buffer names: three arrays and an index buffer each for heavy atoms and for
    // hydrogens.
    std::vector<GLuint> names(protein->vboIDs, protein->vboIDs + 3);
    names.push_back(protein->indexVBO);
    names.insert(names.end(), protein->vboIDsHydrogen, protein->vboIDsHydrogen + 3);
    names.push_back(protein->indexVBOHydrogen);
    for (GLuint name : names)
        ASSERT_TRUE(glIsBuffer(name)) << name;
    // Destroying the molecule must delete every one of its buffers.
    protein.reset();
    for (GLuint name : names)
        EXPECT_FALSE(glIsBuffer(name)) << name;

    // A quality change deletes and rebuilds without leaving the old names behind.
    protein = loadUbiquitin();
    protein->SetVBO(true);
    protein->CreateVBOStructures();
    protein->ConstructVBO(18);
    const GLuint old = protein->vboIDs[0];
    protein->DeleteVBOStructures();
    EXPECT_FALSE(glIsBuffer(old));
    EXPECT_EQ(protein->vboIDs[0], 0u);
    EXPECT_TRUE(protein->meshVertices.empty());
}

TEST_F(DrawingGl, VertexBuffersCoverTheAtomDiscsInTheirColours)
{
    auto solid = ShaderPrograms::build(ShaderPrograms::SolidColorsProtein);
    ASSERT_TRUE(solid->linked);
    // A five-unit margin keeps the outermost discs off the image border.
    const float h = halfExtentOf(*protein) + 5.0f;
    const Image image = renderVbo(solid.get(), 22, h);
    const Expectation e = expectedDiscs(*protein, h, kSize);
    const Comparison c = compareWithDiscs(image, *protein, e);
    RecordProperty("certain", int(c.certain));
    // More than 80% of pixels must be certain and more than a quarter covered by discs, with no
    // certain pixel wrong.
    EXPECT_GT(c.certain, size_t(kSize * kSize * 8 / 10));
    EXPECT_GT(c.covered, size_t(kSize * kSize / 4));
    EXPECT_EQ(c.wrong, 0u) << "of " << c.certain << " pixels";
    glharness::savePng(image, "drawing-1ubq-vbo-flat");
}

TEST_F(DrawingGl, AtomByAtomPathDrawsTheSameImage)
{
    const float h = halfExtentOf(*protein) + 5.0f;
    auto solid = ShaderPrograms::build(ShaderPrograms::SolidColorsProtein);
    const Image flatVbo = renderVbo(solid.get(), 22, h);
    // Deleting the buffers makes the next render take the atom-by-atom path.
    protein->DeleteVBOStructures();
    const Image flatAtoms = renderAtoms(nullptr, 22, h, false);
    const Comparison c = compareWithDiscs(flatAtoms, *protein, expectedDiscs(*protein, h, kSize));
    EXPECT_EQ(c.wrong, 0u) << "of " << c.certain << " pixels";
    // The two unlit paths may differ on less than 1% of pixels.
    EXPECT_LT(differingShare(flatVbo, flatAtoms, 2.5f / 255), 0.01);

    // Lit: the protein program on the buffers and the fixed-function program on the display list agree.
    auto proteinProgram = ShaderPrograms::build(ShaderPrograms::PerPixelOneLightProtein);
    auto atomProgram = ShaderPrograms::build(ShaderPrograms::PerPixelOneLight);
    ASSERT_TRUE(proteinProgram->linked && atomProgram->linked);
    const Image litVbo = renderVbo(proteinProgram.get(), 22, h);
    protein->DeleteVBOStructures();
    const Image litAtoms = renderAtoms(atomProgram.get(), 22, h, true);
    // The two lit paths compute shading differently, hence the wider tolerance of 0.06 and up to
    // 2% of pixels differing.
    const double share = differingShare(litVbo, litAtoms, 0.06f);
    RecordProperty("lit_differing_permille", int(share * 1000));
    EXPECT_LT(share, 0.02);
    const std::string a = glharness::savePng(litVbo, "drawing-1ubq-vbo");
    const std::string b = glharness::savePng(litAtoms, "drawing-1ubq-atoms");
    // savePng gives an empty path when it could not write the image.
    EXPECT_FALSE(a.empty() || b.empty());
}

// White pixels are hydrogens: no other element of the mixed fixture is white.
size_t whitePixels(const Image& image)
{
    size_t n = 0;
    for (size_t k = 0; k < image.rgba.size(); k += 4)
        if (image.rgba[k] > 0.99f && image.rgba[k + 1] > 0.99f && image.rgba[k + 2] > 0.99f)
            ++n;
    return n;
}

TEST(DrawingGlSets, HydrogensOnlyWhenShownAndWatersNeverInTheMoleculePass)
{
    TESSOMAR_REQUIRE_GL();
    // The mixed fixture contains heavy atoms, hydrogens and a water.
    auto protein = drawingtest::loadProtein(drawingtest::writePdb("drawing-gl-mixed.pdb", drawingtest::mixedMolecule()));
    ASSERT_TRUE(protein);
    auto solid = ShaderPrograms::build(ShaderPrograms::SolidColorsProtein);
    SuperAtom::makeList();
    const float h = halfExtentOf(*protein) + 5.0f;
    auto draw = [&](bool buffers, bool hydrogens, bool watersPass) {
        // Each draw gets a fresh 256-pixel framebuffer.
        Framebuffer fb(256, 256);
        setUpView(h);
        glDisable(GL_LIGHTING);
        if (watersPass)
            protein->renderH20(false, false, hydrogens);
        else
            protein->render(buffers ? solid.get() : nullptr, hydrogens, false, false, false, false);
        glUseProgram(0);
        return fb.read();
    };
    protein->SetVBO(true);
    protein->CreateVBOStructures();
    protein->ConstructVBO(18);
    protein->CreateVBOStructuresHydrogens();
    protein->ConstructVBOHydrogen(18);
    // The hydrogen mesh holds two hydrogens at level 18.
    EXPECT_EQ(protein->triangleCountHydrogen, 2 * ringMeshTriangleCount(18));
    for (bool buffers : {true, false}) {
        // The second round draws the same images atom by atom.
        if (!buffers)
            protein->SetVBO(false);
        EXPECT_EQ(whitePixels(draw(buffers, false, false)), 0u) << buffers;
        // With hydrogens shown, both paths must put more than 50 white pixels on screen.
        EXPECT_GT(whitePixels(draw(buffers, true, false)), 50u) << buffers;
    }
    // Back on the buffers for the water checks.
    protein->SetVBO(true);
    // The water oxygen appears only in the water pass, in its own colour.
    const Vector3d o = protein->myList[6]->getMyLocalPosition();
    ASSERT_TRUE(protein->myList[6]->isWater());
    auto waterAt = [&](const Image& image) {
        // The same world-to-pixel mapping as the orthographic view set up for 256 pixels.
        const float* c = image.pixel(int((o.x + h) / (2 * h) * 256), int((o.y + h) / (2 * h) * 256));
        return Vector3d(c[0], c[1], c[2]);
    };
    // The molecule pass leaves the water's pixel at the black background.
    EXPECT_EQ(waterAt(draw(true, true, false)), Vector3d(0, 0, 0));
    const Vector3d water = waterAt(draw(true, true, true));
    EXPECT_NEAR(water.x, 0.25f, 0.01f);
    EXPECT_NEAR(water.y, 0.9f, 0.01f);
    EXPECT_NEAR(water.z, 1.0f, 0.01f);
    // The molecule is destroyed before the context is released, so its buffers are deleted while
    // the context still exists.
    protein.reset();
    glharness::releaseContext();
}

TEST_F(DrawingGl, UnlinkedProgramFallsBackToAtomByAtom)
{
    const float h = halfExtentOf(*protein) + 5.0f;
    // Neither source compiles, so the program cannot link.
    auto broken = GLSL::GLShader::loadFromTwoStrings("this is not GLSL", "nor this");
    ASSERT_FALSE(broken->linked);
    // The buffers exist, yet with no program that can read them the atoms are drawn one by one.
    protein->SetVBO(true);
    protein->CreateVBOStructures();
    protein->ConstructVBO(22);
    SuperAtom::makeList();
    Framebuffer fb(kSize, kSize);
    setUpView(h);
    glDisable(GL_LIGHTING);
    protein->render(broken.get(), false, false, false, false, false);
    const Comparison c = compareWithDiscs(fb.read(), *protein, expectedDiscs(*protein, h, kSize));
    EXPECT_GT(c.covered, size_t(kSize * kSize / 4));
    EXPECT_EQ(c.wrong, 0u);
}

TEST_F(DrawingGl, MeshTooLargeForMemoryFallsBackToAtomByAtom)
{
    // A lowered limit stands in for an allocation that fails.
    const float h = halfExtentOf(*protein) + 5.0f;
    auto solid = ShaderPrograms::build(ShaderPrograms::SolidColorsProtein);
    protein->SetVBO(true);
    protein->CreateVBOStructures();
    protein->ConstructVBO(4);
    ASSERT_TRUE(protein->GetVBO());
    const GLuint old = protein->vboIDs[0];

    // The limit is restored immediately after the one call, so the lowered value cannot reach
    // later code even if an expectation fails.
    const uint64_t saved = meshByteLimit;
    // A level-22 mesh of this molecule needs more than 100000 bytes, while the level-4 mesh was
    // built under the normal limit.
    meshByteLimit = 100000;
    ::testing::internal::CaptureStderr();
    protein->ConstructVBO(22);
    const std::string said = ::testing::internal::GetCapturedStderr();
    meshByteLimit = saved;
    EXPECT_NE(said.find("drawing the atoms one by one"), std::string::npos) << said;
    // The failed build gives up the old buffers as well, not just the new ones.
    EXPECT_FALSE(protein->GetVBO());
    EXPECT_FALSE(glIsBuffer(old));
    EXPECT_EQ(protein->vboIDs[0], 0u);
    EXPECT_TRUE(protein->meshVertices.empty());
    // The later steps of the load sequence do nothing now, and the molecule is still drawn.
    protein->CreateVBOStructuresHydrogens();
    protein->ConstructVBOHydrogen(22);
    EXPECT_EQ(protein->vboIDsHydrogen[0], 0u);

    SuperAtom::makeList();
    Framebuffer fb(kSize, kSize);
    setUpView(h);
    glDisable(GL_LIGHTING);
    protein->render(solid.get(), false, false, false, false, false);
    glUseProgram(0);
    const Comparison c = compareWithDiscs(fb.read(), *protein, expectedDiscs(*protein, h, kSize));
    EXPECT_GT(c.covered, size_t(kSize * kSize / 4));
}

TEST_F(DrawingGl, DarkLightsAtShadingNeighbours)
{
    // Atom 0 with neighbours 1..9 (atom 3 a water); lights 0..7 at their centres in the molecule frame.
    Protein p;
    for (int i = 0; i < 10; ++i) {
        // Atom i sits at (10i, i, -i), so each neighbour has a distinct position to check.
        auto* a = new Atom(Vector3d(float(i) * 10, float(i), -float(i)), Vector3d(0.2f, 0.4f, 0.6f), "C", 33.2f, i,
                           "C", "1", "ALA", "A");
        a->setImWater(i == 3);
        p.myList.push_back(a);
    }
    // Atom 0 lists all nine others as its closest atoms, more than the eight light slots.
    for (int i = 1; i < 10; ++i)
        p.myList[0]->closestAtoms.push_back(i);
    SuperAtom::makeList();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A sentinel value shows which light slots a render call left untouched.
    const float untouched[4] = {7.0f, 7.0f, 7.0f, 7.0f};
    auto reset = [&] {
        for (int k = 0; k < 8; ++k) {
            glLightfv(GLenum(GL_LIGHT0 + k), GL_DIFFUSE, untouched);
            glLightfv(GLenum(GL_LIGHT0 + k), GL_POSITION, untouched);
        }
    };
    auto diffuse = [](int k) {
        float v[4];
        glGetLightfv(GLenum(GL_LIGHT0 + k), GL_DIFFUSE, v);
        return v[0];
    };
    auto position = [](int k) {
        float v[4];
        glGetLightfv(GLenum(GL_LIGHT0 + k), GL_POSITION, v);
        return Vector3d(v[0], v[1], v[2]);
    };

    reset();
    // The third argument turns on the dark lights; without it, as at the end of this test, no slot
    // changes.
    p.myList[0]->render(false, false, true, p.myList, false);
    for (int k = 0; k < 8; ++k) {
        // Neighbour k + 1 goes to slot k, so the water, neighbour 3, would take slot 2.
        if (k == 2) {
            // The water neighbour's slot keeps what it had; later neighbours do not move down.
            EXPECT_EQ(diffuse(k), 7.0f);
            continue;
        }
        EXPECT_FLOAT_EQ(diffuse(k), -10.89f) << k;
        // The light sits at the neighbour's centre, the model-view being the identity.
        EXPECT_EQ(position(k), p.myList[size_t(k + 1)]->getMyLocalPosition()) << k;
        float q = 0;
        glGetLightfv(GLenum(GL_LIGHT0 + k), GL_QUADRATIC_ATTENUATION, &q);
        EXPECT_EQ(q, 1.0f);
    }

    reset();
    p.myList[0]->renderRES(Vector3d(1, 0, 0), false, true, true, p.myList, true);
    for (int k = 0; k < 7; ++k)
        EXPECT_FLOAT_EQ(diffuse(k), -10.0f) << k;  // waters shown: the water's slot is set too
    EXPECT_EQ(diffuse(7), 7.0f) << "light 7 belongs to the haptic light";

    reset();
    p.myList[0]->render(false, false, false, p.myList, false);
    EXPECT_EQ(diffuse(0), 7.0f) << "no dark lights without shadows";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(DrawingGl, GridOverlayColoursAndProgramAfterThePass)
{
    auto program = ShaderPrograms::build(ShaderPrograms::PerPixelOneLightProtein);
    // Three cells along x, 100 units each: missing, waiting for the worker, processed.
    Protein grid;
    // Three cells of 100 units along x from -150, so the cells span -150 to -50, -50 to 50 and 50
    // to 150; y and z span -50 to 50.
    grid.cellsX = 3;
    grid.cellsY = grid.cellsZ = 1;
    grid.cellsYZ = 1;
    grid.cellCount = 3;
    // The first cell has no list, the second keeps the list's default state and the third is
    // marked with setUpdate(false).
    grid.gridCells = new AtomLinkedList* [3] { nullptr, new AtomLinkedList, new AtomLinkedList };
    grid.gridCells[2]->setUpdate(false);
    for (int a = 0; a < 3; ++a)
        grid.inverseCellSize[a] = 1.0f / 100.0f;
    grid.gridOrigin[0] = -150.0f;
    grid.gridOrigin[1] = grid.gridOrigin[2] = -50.0f;

    // 304 by 104 pixels over ±152 by ±52 units gives one pixel per unit.
    Framebuffer fb(304, 104);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-152, 152, -52, 52, -500, 500);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    program->use();
    // The fifth argument draws the grid; with no program given, none is current afterwards.
    grid.render(nullptr, false, false, false, true, false);
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0);
    const Image image = fb.read();
    // Some pixel of the cell's top edge, at the middle of the cell, has the edge's colour.
    auto edgeHas = [&](float x, const Vector3d& colour) {
        // The top edge at y = 50 falls at pixel row 102; rows 96 to 103 allow for rasterisation.
        for (int py = 96; py < 104; ++py) {
            const float* c = image.pixel(int(x + 152), py);
            if (Vector3d(c[0], c[1], c[2]) == colour)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(edgeHas(-100, Vector3d(1, 1, 0)));
    EXPECT_TRUE(edgeHas(0, Vector3d(1, 0, 0)));
    EXPECT_TRUE(edgeHas(100, Vector3d(0, 1, 0)));
    // The processed cell's edge must not also show the waiting colour.
    EXPECT_FALSE(edgeHas(100, Vector3d(1, 0, 0)));
    glharness::savePng(image, "drawing-grid-overlay");

    // Given a program, the grid pass leaves it current.
    grid.render(program.get(), false, false, false, true, false);
    EXPECT_EQ(GLuint(integer(GL_CURRENT_PROGRAM)), program->program);
    glUseProgram(0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(DrawingGl, SphereListsAreClosedFromEverySide)
{
    // Back faces culled: a hole, or a face wound inward, shows the background.
    auto coverage = [](unsigned int list, float scale, float angleX) {
        Framebuffer fb(200, 200);
        setUpView(2.0f);
        glDisable(GL_LIGHTING);
        // With back faces culled, a hole or an inward-wound face lets the black background show
        // through.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glColor3f(0.0f, 1.0f, 0.0f);
        glRotatef(angleX, 1.0f, 0.0f, 0.0f);
        glScalef(scale, scale, scale);
        glCallList(list);
        glDisable(GL_CULL_FACE);
        const Image image = fb.read();
        size_t covered = 0;
        for (size_t k = 0; k < image.rgba.size(); k += 4)
            covered += image.rgba[k + 1] > 0.5f;
        return std::make_pair(covered, image.pixel(100, 100)[1] > 0.5f);
    };
    auto check = [&](unsigned int list, float radius, const std::string& what) {
        // setUpView(2) on 200 pixels gives 50 pixels per unit, so radius 1 covers π × 50² ≈ 7854
        // pixels.
        const double disc = 3.141592653589793 * (radius * 50) * (radius * 50);
        for (float angle : {90.0f, -90.0f, 0.0f, 35.0f}) {  // +y pole, -y pole, side, oblique
            const auto [covered, centre] = coverage(list, 1.0f, angle);
            EXPECT_TRUE(centre) << what << " seen at " << angle;
            // The tessellated outline lies a little inside the true circle.
            EXPECT_GT(double(covered), disc * 0.95) << what << " seen at " << angle;
            EXPECT_LT(double(covered), disc * 1.01) << what << " seen at " << angle;
        }
    };
    SuperAtom::makeList();
    check(SuperAtom::sphereDisplayList, 1.0f, "level 22 list");
    check(SuperAtom::HR_sphereDisplayList, 1.0f, "level 44 list");
    // An odd quality level used to leave an opening at +y.
    SuperAtom::remakeList(21);
    check(SuperAtom::sphereDisplayList, 1.0f, "level 21 list");
    // The immediate-mode sphere the device compiles into its corner-sphere list.
    const unsigned int corner = glGenLists(1);
    glNewList(corner, GL_COMPILE);
    SuperAtom::renderSphere(0.0f, 0.0f, 0.0f, 1.6f, 22);
    glEndList();
    // Radius 1.6 covers π × 80² ≈ 20106 pixels.
    check(corner, 1.6f, "corner sphere");
    glDeleteLists(corner, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(DrawingGl, BackboneDrawsAlongEachSegment)
{
    // Installs the GL drawing backend before init, which needs it to create the two display lists.
    Backbone::drawing = backboneGL();
    Backbone b;
    b.init();
    ASSERT_NE(b.sphereList, 0u);
    ASSERT_NE(b.cylinderList, 0u);
    // +x then, after a break, -x: the second direction has no cross product with the reference axis.
    b.addCoord(Vector3d(-60, 30, 0), "A");
    b.addCoord(Vector3d(-22, 30, 0), "A");
    b.addCoord(Vector3d(60, -30, 0), "B");
    b.addCoord(Vector3d(22, -30, 0), "B");
    b.calcDistances();

    Framebuffer fb(200, 200);
    setUpView(100.0f);
    glDisable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    b.render({}, true);
    // The render must leave face culling as the caller set it.
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    const Image image = fb.read();
    // One pixel per unit over ±100.
    auto at = [&](float x, float y) {
        const float* c = image.pixel(int(x + 100), int(y + 100));
        return Vector3d(c[0], c[1], c[2]);
    };
    EXPECT_EQ(at(-40, 30), Vector3d(0, 0, 1));    // chain A's cylinder
    EXPECT_EQ(at(40, -30), Vector3d(1, 0, 0));    // chain B's, pointing along -x
    EXPECT_EQ(at(-80, 30), Vector3d(0, 0, 0));    // nothing before chain A's start
    EXPECT_EQ(at(80, -30), Vector3d(0, 0, 0));    // nor behind chain B's
    EXPECT_EQ(at(0, 30), Vector3d(0, 0, 0));      // the gap between the chains draws nothing
    glharness::savePng(image, "drawing-backbone");

    const GLuint lists[2] = {b.sphereList, b.cylinderList};
    // Releasing deletes both display lists.
    backboneGL()->release(b);
    EXPECT_FALSE(glIsList(lists[0]));
    EXPECT_FALSE(glIsList(lists[1]));
    // Clears the static hook so later tests draw no backbone through this backend.
    Backbone::drawing = nullptr;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
