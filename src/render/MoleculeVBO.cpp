// The molecule passes: sphere meshes in vertex buffers, atom-by-atom drawing, waters and grid cells.
#include <GL/glew.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "molecule/AtomLinkedList.h"
#include "molecule/Protein.h"
#include "render/GLShader.h"
#include "render/MoleculeMesh.h"
#include "render/ShaderPrograms.h"

namespace {

// ids points at the Protein's three array-buffer names in the order noted; index refers to its
// element-buffer name. A name of 0 means none generated yet.
struct Buffers {
    unsigned int* ids;  // positions, colours, normals
    unsigned int& index;
};

Buffers buffersOf(Protein& p, AtomSet set)
{
    if (set == AtomSet::Heavy)
        return {p.vboIDs, p.indexVBO};
    return {p.vboIDsHydrogen, p.indexVBOHydrogen};
}

// GLEW leaves these pointers null when the context offers no buffer objects.
bool buffersAvailable() { return glGenBuffers && glBindBuffer && glBufferData && glDeleteBuffers; }

// Generates only missing names, so repeated calls reuse existing buffers; the three array buffers
// are judged by ids[0] alone.
void generate(Buffers b)
{
    if (b.ids[0] == 0)
        glGenBuffers(3, b.ids);
    if (b.index == 0)
        glGenBuffers(1, &b.index);
}

// The names are zeroed even when nothing could be deleted, so a later generate makes fresh ones.
void release(Buffers b)
{
    if (glDeleteBuffers) {
        glDeleteBuffers(3, b.ids);  // zero names are ignored
        glDeleteBuffers(1, &b.index);
    }
    b.ids[0] = b.ids[1] = b.ids[2] = 0;
    b.index = 0;
}

void uploadArray(GLenum target, unsigned int buffer, int64_t bytes, const void* data)
{
    glBindBuffer(target, buffer);
    // A zero-byte upload passes null rather than the data pointer of an empty vector; the target
    // is unbound afterwards so no binding leaks into later drawing.
    glBufferData(target, GLsizeiptr(bytes), bytes > 0 ? data : nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(target, 0);
}

// False when GL could not take the data.
bool upload(Protein& protein, AtomSet set)
{
    MeshFields m = meshFields(protein, set);
    Buffers b = buffersOf(protein, set);
    // Drains errors left by earlier calls so the check at the end sees only these four uploads.
    while (glGetError() != GL_NO_ERROR) {
    }
    const int64_t vertexBytes = m.vertexCount * 3 * int64_t(sizeof(float));
    uploadArray(GL_ARRAY_BUFFER, b.ids[0], vertexBytes, m.vertices.data());
    uploadArray(GL_ARRAY_BUFFER, b.ids[1], vertexBytes, m.colours.data());
    uploadArray(GL_ARRAY_BUFFER, b.ids[2], vertexBytes, m.normals.data());
    uploadArray(GL_ELEMENT_ARRAY_BUFFER, b.index, m.triangleCount * 3 * int64_t(sizeof(uint32_t)), m.indices.data());
    // Only GL_OUT_OF_MEMORY counts as failure; any other error still reports success.
    return glGetError() != GL_OUT_OF_MEMORY;
}

// Stored in Protein::deleteVBOStructures by the create and build paths.
void releaseHook(Protein& protein) { protein.DeleteVBOStructures(); }

// A program the buffers can feed: linked, with an active position input.
bool usable(GLSL::GLShader* shader)
{
    // Beyond linking, the program must expose the position input, as the buffers cannot be drawn
    // without it.
    return shader && shader->linked && glUseProgram && glVertexAttribPointer &&
           shader->getAttribLoc(ShaderPrograms::kInPosition) >= 0;
}

void drawMesh(GLSL::GLShader* shader, const unsigned int* ids, unsigned int index, int64_t triangleCount)
{
    // The program is bound before the early return, so a caller finds it in use even when nothing
    // was drawn.
    shader->use();
    if (ids[0] == 0 || index == 0 || triangleCount <= 0)
        return;
    const char* names[3] = {ShaderPrograms::kInPosition, ShaderPrograms::kInColor, ShaderPrograms::kInNormal};
    GLint locations[3];
    for (int k = 0; k < 3; ++k) {
        glBindBuffer(GL_ARRAY_BUFFER, ids[k]);
        locations[k] = shader->getAttribLoc(names[k]);
        // An input the program does not use has no location; enabling -1 would be an error.
        if (locations[k] < 0)
            continue;
        glEnableVertexAttribArray(GLuint(locations[k]));
        glVertexAttribPointer(GLuint(locations[k]), 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index);
    // glDrawElements counts in GLsizei: a larger mesh goes in whole-triangle pieces.
    constexpr int64_t kMaxIndices = (INT_MAX / 3) * 3;
    const int64_t indices = triangleCount * 3;
    for (int64_t first = 0; first < indices; first += kMaxIndices) {
        const int64_t count = std::min(kMaxIndices, indices - first);
        // The last argument is a byte offset into the bound element buffer, four bytes per index.
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(uintptr_t(first) * sizeof(uint32_t)));
    }
    // Disables only the inputs enabled above.
    for (GLint loc : locations)
        if (loc >= 0)
            glDisableVertexAttribArray(GLuint(loc));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

bool coloured(const Protein& protein, const Atom& atom)
{
    // Colouring is recorded per chain and residue, not per atom.
    return protein.AtomHasBeenColoured(atom.getChainIDInt(), atom.getResidueInt());
}

// Cell coordinates of a flat index, counted as the grid counts them.
int32_t flatIndex(const Protein& p, float x, float y, float z)
{
    // Cells are numbered x-major: with cellsZ 10 and cellsYZ 100, cell (2, 3, 4) gives 200 + 30 +
    // 4 = 234. The sum is formed in double before truncation.
    return int32_t(double(x) * double(p.cellsYZ) + double(y) * double(p.cellsZ) + double(z));
}

AtomLinkedList* cellAt(const Protein& p, int32_t index)
{
    // Null both when the protein has no grid and when the index falls outside 0..cellCount-1.
    if (!p.gridCells || index < 0 || index >= p.cellCount)
        return nullptr;
    return p.gridCells[index];
}

void drawCellBox(const Protein& p, float x, float y, float z)
{
    float lo[3], hi[3];
    const float c[3] = {x, y, z};
    for (int a = 0; a < 3; ++a) {
        const double inverse = p.inverseCellSize[a];
        // A cell's side is 1 / inverseCellSize; with inverse 0.5 and origin 10, cell 3 runs from
        // 16 to 18.
        lo[a] = float(double(c[a]) / inverse + double(p.gridOrigin[a]));
        hi[a] = float(double(c[a]) / inverse + double(p.gridOrigin[a]) + 1.0 / inverse);
    }
    p.drawBox(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
}

template <class F>
void forEachCell(const Protein& p, F f)
{
    if (!p.gridCells)
        return;
    // Float counters compared against the cell counts, passed on as cell coordinates to
    // drawCellBox.
    for (float x = 0; x < p.cellsX; ++x)
        for (float y = 0; y < p.cellsY; ++y)
            for (float z = 0; z < p.cellsZ; ++z)
                f(x, y, z, flatIndex(p, x, y, z));
}

void stopAnyProgram()
{
    if (glUseProgram)
        glUseProgram(0);
}

} // namespace

// Drops any heavy-atom host arrays and makes sure buffer names exist; nothing is filled or
// uploaded until ConstructVBO.
void Protein::CreateVBOStructures()
{
    if (!useVBO || !buffersAvailable())
        return;
    deleteVBOStructures = releaseHook;
    releaseMesh(*this, AtomSet::Heavy);
    generate(buffersOf(*this, AtomSet::Heavy));
}

void Protein::CreateVBOStructuresHydrogens()
{
    if (!useVBO || !buffersAvailable())
        return;
    deleteVBOStructures = releaseHook;
    releaseMesh(*this, AtomSet::Hydrogen);
    generate(buffersOf(*this, AtomSet::Hydrogen));
}

namespace {
// A context without buffer objects turns useVBO off for good; after that each build returns at
// once.
void buildAndUpload(Protein& protein, AtomSet set, int level)
{
    if (!protein.useVBO)
        return;
    if (!buffersAvailable()) {
        protein.useVBO = false;
        return;
    }
    Protein::deleteVBOStructures = releaseHook;
    generate(buffersOf(protein, set));
    // fillMesh fails on the byte budget or allocation, upload on GL running out of memory.
    if (fillMesh(protein, set, level) && upload(protein, set))
        return;
    // Too large for memory: the molecule is drawn atom by atom instead, which needs no arrays.
    std::fprintf(stderr, "Not enough memory for the sphere meshes at level %d: drawing the atoms one by one\n",
                 level);
    // Releases both sets' buffers and arrays, not only the one that failed, so the fallback path
    // holds no mesh memory.
    protein.DeleteVBOStructures();
    protein.useVBO = false;
}
} // namespace

void Protein::ConstructVBO(int level) { buildAndUpload(*this, AtomSet::Heavy, level); }

void Protein::ConstructVBOHydrogen(int level) { buildAndUpload(*this, AtomSet::Hydrogen, level); }

void Protein::updateColours(int /*level*/)
{
    // The colours follow the mesh as it was built; a level other than that one would not match its vertices.
    if (!useVBO || !fillHeavyColours(*this) || vboIDs[1] == 0)
        return;
    // The size comes from the vertex count set at build time, which matches the colour array
    // fillHeavyColours just rewrote.
    uploadArray(GL_ARRAY_BUFFER, vboIDs[1], vertexCount * 3 * int64_t(sizeof(float)), meshColours.data());
}

void Protein::DeleteVBOStructures()
{
    // GL names go first, then the host arrays, for both sets regardless of useVBO.
    release(buffersOf(*this, AtomSet::Heavy));
    release(buffersOf(*this, AtomSet::Hydrogen));
    releaseMesh(*this, AtomSet::Heavy);
    releaseMesh(*this, AtomSet::Hydrogen);
}

void Protein::renderProteinVBO(GLSL::GLShader* shader)
{
    if (usable(shader))
        drawMesh(shader, vboIDs, indexVBO, triangleCount);
}

void Protein::renderProteinVBOHydrogen(GLSL::GLShader* shader)
{
    if (usable(shader))
        drawMesh(shader, vboIDsHydrogen, indexVBOHydrogen, triangleCountHydrogen);
}

// Waters are left to renderH20; the grid overlay is drawn with no program bound, then the given
// shader is bound again.
void Protein::render(GLSL::GLShader* shader, bool hydrogens, bool waters, bool shadows, bool grid, bool hapticLight)
{
    // Without a program that can read the buffers (none given, or one that failed to link) the atoms are
    // drawn one by one under whatever lighting is current.
    if (useVBO && usable(shader)) {
        renderProteinVBO(shader);
        if (hydrogens)
            renderProteinVBOHydrogen(shader);
    } else {
        // The push and pop leave the modelview matrix as it was before the atom loop.
        glPushMatrix();
        for (Atom* atom : myList) {
            // Heavy atoms of a coloured residue are drawn in the protein's colour; hydrogens only
            // when asked for.
            if (inHeavySet(*atom)) {
                if (coloured(*this, *atom))
                    atom->renderRES(getAtomColour(atom), hydrogens, waters, shadows, myList, hapticLight);
                else
                    atom->render(hydrogens, waters, shadows, myList, hapticLight);
            } else if (hydrogens && inHydrogenSet(*atom)) {
                atom->render(hydrogens, waters, shadows, myList, hapticLight);
            }
        }
        glPopMatrix();
    }
    if (grid) {
        stopAnyProgram();
        renderGridOverlay();
        if (shader)
            shader->use();
    }
}

// Like render's atom-by-atom path, but uncoloured atoms use renderSimple; the grid flag is
// ignored.
void Protein::renderOutsideOfShader(bool hydrogens, bool waters, bool shadows, bool /*grid*/, bool hapticLight)
{
    glPushMatrix();
    for (Atom* atom : myList) {
        if (inHeavySet(*atom)) {
            if (coloured(*this, *atom))
                atom->renderRES(getAtomColour(atom), hydrogens, waters, shadows, myList, hapticLight);
            else
                atom->renderSimple();
        } else if (hydrogens && atom->getEle() == "H") {
            atom->renderSimple();
        }
    }
    glPopMatrix();
}

// Water hydrogens are drawn only when hydrogens are shown; other water atoms always.
void Protein::renderH20(bool /*shadows*/, bool /*grid*/, bool hydrogens)
{
    for (Atom* atom : myList)
        if (atom->isWater() && (atom->getEle() != "H" || hydrogens))
            atom->renderH20();
}

// Draws the heavy atoms, then each grid cell that has a list as a box, red when its updated status
// is set, green otherwise.
void Protein::renderHAPTIC(bool shadows)
{
    for (Atom* atom : myList)
        if (inHeavySet(*atom))
            atom->renderHAPTIC(shadows);
    forEachCell(*this, [&](float x, float y, float z, int32_t index) {
        const AtomLinkedList* cell = cellAt(*this, index);
        if (!cell)
            return;
        if (cell->checkUpdatedStatus())
            glColor3f(1.0f, 0.0f, 0.0f);
        else
            glColor3f(0.0f, 1.0f, 0.0f);
        drawCellBox(*this, x, y, z);
    });
}

// Cells without a list show thin yellow, updated cells thin red, all others wide green, so settled
// cells stand out.
void Protein::renderGridOverlay()
{
    forEachCell(*this, [&](float x, float y, float z, int32_t index) {
        const AtomLinkedList* cell = cellAt(*this, index);
        if (!cell) {
            glColor3f(1.0f, 1.0f, 0.0f);
            glLineWidth(1.0f);
        } else if (cell->checkUpdatedStatus()) {
            glColor3f(1.0f, 0.0f, 0.0f);
            glLineWidth(1.0f);
        } else {
            glColor3f(0.0f, 1.0f, 0.0f);
            glLineWidth(4.0f);
        }
        drawCellBox(*this, x, y, z);
    });
}

// Each of the four (a, b) pairs adds one edge along each axis: 4 × 3 = 12 edges of the box.
void Protein::drawBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ) const
{
    const float x[2] = {minX, maxX}, y[2] = {minY, maxY}, z[2] = {minZ, maxZ};
    glBegin(GL_LINES);
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
            glVertex3f(x[0], y[a], z[b]);
            glVertex3f(x[1], y[a], z[b]);
            glVertex3f(x[a], y[0], z[b]);
            glVertex3f(x[a], y[1], z[b]);
            glVertex3f(x[a], y[b], z[0]);
            glVertex3f(x[a], y[b], z[1]);
        }
    glEnd();
}

// The cell index per axis is trunc((p - origin) * inverseCellSize); with origin 0 and inverse 0.5,
// x = 5.3 gives 2.65, so cell 2.
void Protein::drawCurrentCell(Vector3d HIP) const
{
    if (!gridCells)
        return;
    const float p[3] = {HIP.x, HIP.y, HIP.z};
    const float cells[3] = {cellsX, cellsY, cellsZ};
    float c[3];
    for (int a = 0; a < 3; ++a) {
        const double i = std::trunc((double(p[a]) - double(gridOrigin[a])) * double(inverseCellSize[a]));
        // Outside the grid, or too far for an int (a NaN fails both tests too).
        if (!(i >= 0.0) || !(double(float(i)) <= double(cells[a]) - 1.0))
            return;
        c[a] = float(i);
    }
    drawCellBox(*this, c[0], c[1], c[2]);
}

// Walks the cell's linked list, skipping empty nodes; each atom is drawn inside its own push and
// pop.
void Protein::renderSingleCell(int32_t index, bool hydrogens, bool waters, bool shadows, bool /*grid*/,
                               bool hapticLight)
{
    const AtomLinkedList* cell = cellAt(*this, index);
    if (!cell)
        return;
    for (const AtomListNode* node = cell->head; node; node = node->next) {
        Atom* atom = node->atom;
        if (!atom)
            continue;
        glPushMatrix();
        if (coloured(*this, *atom))
            atom->renderRES(getAtomColour(atom), hydrogens, waters, shadows, myList, hapticLight);
        else
            atom->render(hydrogens, waters, shadows, myList, hapticLight);
        glPopMatrix();
    }
}

void Protein::renderCell(bool hydrogens, bool waters, bool shadows, bool grid, bool hapticLight)
{
    // Renders every cell in flat-index order; without a grid nothing is drawn.
    for (int32_t index = 0; gridCells && index < cellCount; ++index)
        renderSingleCell(index, hydrogens, waters, shadows, grid, hapticLight);
}
