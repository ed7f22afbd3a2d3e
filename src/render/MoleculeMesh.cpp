// Fills the molecule's sphere meshes from its atoms.
#include "render/MoleculeMesh.h"

#include <new>

#include "molecule/Protein.h"
#include "render/SphereMesh.h"

// Builds the host-side sphere meshes for one atom set of a Protein. meshFields binds a set to the
// Protein's own arrays and counters. fillMesh counts the set's atoms, checks the byte budget,
// sizes the four arrays and writes one unit-sphere copy per atom at consecutive offsets.
// fillHeavyColours later rewrites only the colours of a heavy mesh already built. releaseMesh
// returns a set to empty arrays with count and level 0, and fillHeavyColours reads that level 0 as
// no mesh.
uint64_t meshByteLimit = kMaxMeshBytes;

bool inHeavySet(const Atom& atom) { return !atom.isWater() && atom.element != "H"; }
bool inHydrogenSet(const Atom& atom) { return !atom.isWater() && atom.element == "H"; }

MeshFields meshFields(Protein& p, AtomSet set)
{
    if (set == AtomSet::Heavy)
        return {p.meshIndices,  p.meshVertices, p.meshNormals, p.meshColours,
                p.triangleCount, p.vertexCount, p.meshLevel};
    return {p.meshIndicesHydrogen,   p.meshVerticesHydrogen, p.meshNormalsHydrogen, p.meshColoursHydrogen,
            p.triangleCountHydrogen, p.vertexCountHydrogen, p.meshLevelHydrogen};
}

namespace {
template <class T>
void freeVector(std::vector<T>& v)
{
    // Swapping with an empty temporary gives up the capacity as well; clear() would keep the
    // allocation.
    std::vector<T>().swap(v);
}

bool inSet(const Atom& atom, AtomSet set) { return set == AtomSet::Heavy ? inHeavySet(atom) : inHydrogenSet(atom); }

// Repeats one colour over vertexCount consecutive x, y, z triples, so out must hold 3 *
// vertexCount floats.
void writeColour(float* out, int64_t vertexCount, const Vector3d& c)
{
    for (int64_t k = 0; k < vertexCount; ++k) {
        out[3 * k] = c.x;
        out[3 * k + 1] = c.y;
        out[3 * k + 2] = c.z;
    }
}
} // namespace

void releaseMesh(Protein& protein, AtomSet set)
{
    MeshFields m = meshFields(protein, set);
    freeVector(m.indices);
    freeVector(m.vertices);
    freeVector(m.normals);
    freeVector(m.colours);
    m.triangleCount = 0;
    m.vertexCount = 0;
    m.level = 0;
}

bool fillMesh(Protein& protein, AtomSet set, int level, uint64_t maxBytes)
{
    MeshFields m = meshFields(protein, set);
    const int L = clampMeshLevel(level);
    const int64_t perAtomVertices = ringMeshVertexCount(L);
    const int64_t perAtomTriangles = ringMeshTriangleCount(L);

    // The reader's count is what the arrays are sized for; count again so that a protein
    // whose atoms changed since can never write past them.
    int64_t atoms = 0;
    for (Atom* atom : protein.myList)
        if (atom && inSet(*atom, set))
            ++atoms;

    const int64_t vertexCount = atoms * perAtomVertices;
    const int64_t triangleCount = atoms * perAtomTriangles;
    // Three float arrays of three floats per vertex plus three 32-bit indices per triangle; if a
    // level gave 100 vertices and 200 triangles per atom, 1000 atoms would need 3,600,000 +
    // 2,400,000 bytes.
    const uint64_t bytes = uint64_t(vertexCount) * 3 * sizeof(float) * 3 + uint64_t(triangleCount) * 3 * sizeof(uint32_t);
    // Vertex numbers are 32-bit indices.
    if (bytes > maxBytes || vertexCount > int64_t(UINT32_MAX)) {
        releaseMesh(protein, set);
        return false;
    }

    // assign may throw bad_alloc part way; releasing then leaves every array empty with zero
    // counts, never a mix of sizes.
    try {
        m.vertices.assign(size_t(vertexCount) * 3, 0.0f);
        m.normals.assign(size_t(vertexCount) * 3, 0.0f);
        m.colours.assign(size_t(vertexCount) * 3, 0.0f);
        m.indices.assign(size_t(triangleCount) * 3, 0u);
    } catch (const std::bad_alloc&) {
        releaseMesh(protein, set);
        return false;
    }

    // The unit sphere for L must exist before the per-atom copies below are taken from it.
    SuperAtom::constructUnitSphere(L);
    int64_t offset = 0;
    int64_t indexCount = 0;
    for (Atom* atom : protein.myList) {
        if (!atom || !inSet(*atom, set))
            continue;
        const Vector3d c = atom->getMyLocalPosition();
        // offset counts floats (three per vertex) while indexCount is advanced by the callee
        // through its pointer; the sphere radius is the atom's radius less hapticRadius.
        SuperAtom::setUpGeometryUsingUnitSphere(offset, &indexCount, m.vertices.data(), m.normals.data(),
                                                m.indices.data(), c.x, c.y, c.z,
                                                atom->getRadius() - SuperAtom::hapticRadius, L);
        // Heavy atoms take the protein's colour for the atom, hydrogens their own.
        const Vector3d colour = set == AtomSet::Heavy ? protein.getAtomColour(atom) : atom->getMyColour();
        writeColour(m.colours.data() + offset, perAtomVertices, colour);
        offset += 3 * perAtomVertices;
    }
    // The counts and level change only after every atom is written, so a failed fill never reports
    // the new sizes.
    m.vertexCount = vertexCount;
    m.triangleCount = triangleCount;
    m.level = L;
    return true;
}

bool fillHeavyColours(Protein& protein)
{
    MeshFields m = meshFields(protein, AtomSet::Heavy);
    // Level 0 is what releaseMesh leaves, so a released or never-built mesh is refused here.
    if (m.level == 0)
        return false;
    const int64_t perAtomVertices = ringMeshVertexCount(m.level);
    int64_t offset = 0;
    for (Atom* atom : protein.myList) {
        if (!atom || !inHeavySet(*atom))
            continue;
        // The colour array was sized for the heavy atoms counted at build time; if more qualify
        // now the loop stops before writing past it, and if fewer, the trailing colours keep their
        // old values.
        if (offset + 3 * perAtomVertices > int64_t(m.colours.size()))
            break;
        writeColour(m.colours.data() + offset, perAtomVertices, protein.getAtomColour(atom));
        offset += 3 * perAtomVertices;
    }
    return true;
}
