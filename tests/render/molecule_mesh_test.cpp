// The molecule's host meshes: which atoms they hold, their sizes, geometry and colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "DrawingFixtures.h"
#include "render/MoleculeMesh.h"
#include "render/SphereMesh.h"
#include "support/RestoreGuard.h"

using drawingtest::loadProtein;
using drawingtest::mixedMolecule;
using drawingtest::writePdb;

namespace {

// Collects a set's atoms in myList order using the same membership tests as the mesh builder, so
// index a here is atom a's block in the mesh.
std::vector<Atom*> atomsOf(const Protein& protein, AtomSet set)
{
    std::vector<Atom*> out;
    for (Atom* a : protein.myList)
        if (set == AtomSet::Heavy ? inHeavySet(*a) : inHydrogenSet(*a))
            out.push_back(a);
    return out;
}

// Colour arrays hold 3 floats per vertex and perAtom vertices per atom, so this reads the first
// vertex colour of the given atom. Atom 2 starts at float 6 * perAtom.
Vector3d colourOfAtom(const std::vector<float>& colours, int64_t perAtom, size_t atom)
{
    const float* c = &colours[size_t(3 * perAtom) * atom];
    return {c[0], c[1], c[2]};
}

class MixedMolecule : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Writes the mixed PDB, which has protein atoms, hydrogens, an ion and waters, and loads
        // it through the normal reader.
        protein = loadProtein(writePdb("drawing-mixed.pdb", mixedMolecule()));
        ASSERT_TRUE(protein);
    }
    std::unique_ptr<Protein> protein;
};

TEST_F(MixedMolecule, SetsLeaveWatersOutAndMatchTheReaderCounts)
{
    const auto heavy = atomsOf(*protein, AtomSet::Heavy);
    const auto hydrogens = atomsOf(*protein, AtomSet::Hydrogen);
    // Waters fall in neither set, and the ion NA counts as heavy.
    ASSERT_EQ(heavy.size(), 5u);      // N, CA, O, CA, NA
    ASSERT_EQ(hydrogens.size(), 2u);  // the two protein hydrogens; the water's are in neither set
    EXPECT_EQ(protein->heavyAtomCount, 5);
    EXPECT_EQ(protein->hydrogenCount, 2);
    int waters = 0;
    for (Atom* a : protein->myList) {
        if (!a->isWater())
            continue;
        ++waters;
        EXPECT_FALSE(inHeavySet(*a) || inHydrogenSet(*a)) << a->getMyInfo();
    }
    EXPECT_EQ(waters, 3);
    EXPECT_EQ(heavy.back()->getEle(), "NA");
}

TEST_F(MixedMolecule, MeshesHoldEachSetInFileOrderAtTheLevelInUse)
{
    // Sets the probe radius for this test and puts the old value back at scope end, so other tests
    // see the default.
    testsupport::RestoreGuard<float> probe(SuperAtom::hapticRadius, 15.2f);
    for (AtomSet set : {AtomSet::Heavy, AtomSet::Hydrogen}) {
        for (int level : {4, 7, 18, 22}) {
            SCOPED_TRACE(level);
            ASSERT_TRUE(fillMesh(*protein, set, level));
            MeshFields m = meshFields(*protein, set);
            const auto atoms = atomsOf(*protein, set);
            const int64_t v = ringMeshVertexCount(level), t = ringMeshTriangleCount(level);
            EXPECT_EQ(m.level, level);
            // Each atom gets a fixed block of ring-mesh vertices and triangles, so both totals are
            // the atom count times the per-atom count.
            EXPECT_EQ(m.vertexCount, int64_t(atoms.size()) * v);
            EXPECT_EQ(m.triangleCount, int64_t(atoms.size()) * t);
            // Arrays for the level in use, not for the largest level.
            EXPECT_EQ(m.vertices.size(), size_t(3 * m.vertexCount));
            EXPECT_EQ(m.normals.size(), size_t(3 * m.vertexCount));
            EXPECT_EQ(m.colours.size(), size_t(3 * m.vertexCount));
            EXPECT_EQ(m.indices.size(), size_t(3 * m.triangleCount));
            EXPECT_LT(*std::max_element(m.indices.begin(), m.indices.end()), uint32_t(m.vertexCount));

            for (size_t a = 0; a < atoms.size(); ++a) {
                const Vector3d c = atoms[a]->getMyLocalPosition();
                const float r = atoms[a]->getRadius() - SuperAtom::hapticRadius;
                for (int64_t k = int64_t(a) * v; k < int64_t(a + 1) * v; ++k) {
                    const float* p = &m.vertices[size_t(3 * k)];
                    const float* n = &m.normals[size_t(3 * k)];
                    // Each vertex lies on the atom sphere shrunk by the probe radius, at centre +
                    // (radius - probe) * normal.
                    ASSERT_FLOAT_EQ(p[0], c.x + r * n[0]);
                    ASSERT_FLOAT_EQ(p[1], c.y + r * n[1]);
                    ASSERT_FLOAT_EQ(p[2], c.z + r * n[2]);
                }
                // The atom's triangles use its own vertices only.
                for (int64_t k = int64_t(a) * 3 * t; k < int64_t(a + 1) * 3 * t; ++k) {
                    ASSERT_GE(int64_t(m.indices[size_t(k)]), int64_t(a) * v);
                    ASSERT_LT(int64_t(m.indices[size_t(k)]), int64_t(a + 1) * v);
                }
            }
        }
    }
}

TEST_F(MixedMolecule, DrawnSizeFollowsTheCurrentProbeRadius)
{
    testsupport::RestoreGuard<float> probe(SuperAtom::hapticRadius, 5.0f);
    ASSERT_TRUE(fillMesh(*protein, AtomSet::Heavy, 4));
    const Atom* first = atomsOf(*protein, AtomSet::Heavy)[0];
    // Vertex 8 is the +y pole of the first atom.
    EXPECT_FLOAT_EQ(protein->meshVertices[3 * 8 + 1], first->getMyLocalPosition().y + first->getRadius() - 5.0f);
}

TEST_F(MixedMolecule, ColoursFromResidueTableAndElements)
{
    // Residue 1 coloured, residue 2 present without colour (-1), residue 4 made absent (-2).
    const Vector3d red(1.0f, 0.0f, 0.0f);
    // Residue 1 of the first table gets red, which overrides the element colour for heavy atoms
    // only.
    protein->setResidueColour(0, 1, red);
    protein->residueColourTable[0][4].x = -2.0f;
    ASSERT_TRUE(fillMesh(*protein, AtomSet::Heavy, 6));
    ASSERT_TRUE(fillMesh(*protein, AtomSet::Hydrogen, 6));
    const int64_t v = ringMeshVertexCount(6);

    const auto heavy = atomsOf(*protein, AtomSet::Heavy);
    for (size_t a = 0; a < heavy.size(); ++a) {
        // Atoms of residues marked -1 or -2 keep their element colours.
        const Vector3d expected = heavy[a]->getResidueInt() == 1 ? red : heavy[a]->getMyColour();
        for (int64_t k = int64_t(a) * v; k < int64_t(a + 1) * v; ++k) {
            const float* c = &protein->meshColours[size_t(3 * k)];
            ASSERT_EQ(Vector3d(c[0], c[1], c[2]), expected) << heavy[a]->getMyInfo();
        }
    }
    // A hydrogen of the coloured residue keeps its element colour.
    const auto hydrogens = atomsOf(*protein, AtomSet::Hydrogen);
    ASSERT_EQ(hydrogens[0]->getResidueInt(), 1);
    EXPECT_EQ(colourOfAtom(protein->meshColoursHydrogen, v, 0), hydrogens[0]->getMyColour());
    EXPECT_NE(hydrogens[0]->getMyColour(), red);
}

TEST_F(MixedMolecule, RecolouringChangesOnlyColours)
{
    ASSERT_TRUE(fillMesh(*protein, AtomSet::Heavy, 8));
    const auto vertices = protein->meshVertices;
    const auto normals = protein->meshNormals;
    const auto indices = protein->meshIndices;
    const int64_t v = ringMeshVertexCount(8);

    const Vector3d green(0.0f, 1.0f, 0.0f);
    protein->setResidueColour(0, 2, green);
    // Recolours in place and keeps the geometry and index arrays from the last fill, which are
    // compared below.
    ASSERT_TRUE(fillHeavyColours(*protein));
    const auto heavy = atomsOf(*protein, AtomSet::Heavy);
    for (size_t a = 0; a < heavy.size(); ++a)
        EXPECT_EQ(colourOfAtom(protein->meshColours, v, a),
                  heavy[a]->getResidueInt() == 2 ? green : heavy[a]->getMyColour());

    // Removing the residue colour brings back the element colour on the next refill.
    protein->removeResidueColour(0, 2);
    ASSERT_TRUE(fillHeavyColours(*protein));
    for (size_t a = 0; a < heavy.size(); ++a)
        EXPECT_EQ(colourOfAtom(protein->meshColours, v, a), heavy[a]->getMyColour());
    EXPECT_EQ(protein->meshVertices, vertices);
    EXPECT_EQ(protein->meshNormals, normals);
    EXPECT_EQ(protein->meshIndices, indices);
}

TEST(MoleculeMesh, ThousandAtomsAtLevel22)
{
    Protein protein;
    for (int i = 0; i < 1000; ++i)
        protein.myList.push_back(new Atom(Vector3d(float(i % 10) * 30, float(i / 10 % 10) * 30, float(i / 100) * 30),
                                          Vector3d(0.5f, 0.5f, 0.5f), "C", 33.2f, i, "C", "1", "ALA", "A"));
    protein.heavyAtomCount = 1000;
    ASSERT_TRUE(fillMesh(protein, AtomSet::Heavy, 22));
    // Level 22 has 442 vertices and 840 triangles per atom, so 1000 atoms need 2,520,000 indices,
    // and the last index is 441999.
    EXPECT_EQ(protein.vertexCount, 442000);
    EXPECT_EQ(protein.triangleCount, 840000);
    ASSERT_EQ(protein.meshIndices.size(), 2520000u);
    EXPECT_EQ(*std::max_element(protein.meshIndices.begin(), protein.meshIndices.end()), 441999u);
}

TEST(MoleculeMesh, LevelAboveTheArraysIsTakenAs22)
{
    Protein protein;
    protein.myList.push_back(new Atom(Vector3d(), Vector3d(1, 1, 1), "C", 33.2f, 0, "C", "1", "ALA", "A"));
    ASSERT_TRUE(fillMesh(protein, AtomSet::Heavy, 23));
    // A level above 22 is clamped rather than refused: 442 vertices is the level 22 count.
    EXPECT_EQ(protein.meshLevel, 22);
    EXPECT_EQ(protein.vertexCount, 442);
}

TEST(MoleculeMesh, EmptySetBuildsAnEmptyMesh)
{
    Protein protein;
    protein.myList.push_back(new Atom(Vector3d(), Vector3d(1, 1, 1), "C", 33.2f, 0, "C", "1", "ALA", "A"));
    ASSERT_TRUE(fillMesh(protein, AtomSet::Hydrogen, 18));
    // An empty set succeeds with zero counts and no index data.
    EXPECT_EQ(protein.vertexCountHydrogen, 0);
    EXPECT_EQ(protein.triangleCountHydrogen, 0);
    EXPECT_TRUE(protein.meshIndicesHydrogen.empty());
}

TEST(MoleculeMesh, TooLargeAMeshIsRefusedAndReleased)
{
    Protein protein;
    for (int i = 0; i < 4; ++i)
        protein.myList.push_back(new Atom(Vector3d(), Vector3d(1, 1, 1), "C", 33.2f, i, "C", "1", "ALA", "A"));
    ASSERT_TRUE(fillMesh(protein, AtomSet::Heavy, 4));
    // Four atoms at level 22 take 4 x 25,992 bytes; a budget below that refuses them.
    EXPECT_FALSE(fillMesh(protein, AtomSet::Heavy, 22, 100000));
    EXPECT_EQ(protein.vertexCount, 0);
    EXPECT_EQ(protein.triangleCount, 0);
    EXPECT_EQ(protein.meshLevel, 0);
    // A refused fill also frees the earlier level 4 mesh, and a colour refill then fails because
    // there is no mesh.
    EXPECT_EQ(protein.meshVertices.capacity(), 0u);
    EXPECT_EQ(protein.meshIndices.capacity(), 0u);
    EXPECT_FALSE(fillHeavyColours(protein));
    // A budget exactly equal to the need is accepted.
    EXPECT_TRUE(fillMesh(protein, AtomSet::Heavy, 22, 4 * 25992));
}

} // namespace
