// A fingerprint over every field the surface build writes, to tell that a faster build gives the same surface.
#include <cstdio>
#include <cstring>

#include "molecule/Atom.h"
#include "molecule/AtomLinkedList.h"
#include "molecule/Cone.h"
#include "molecule/IntersectionPoint.h"
#include "molecule/Protein.h"
#include "surface/SurfaceStats.h"

namespace {

// FNV-1a over the bytes of each value, 64 bits.
class Fnv {
public:
    // Folds in each byte in turn: xor into the state, then multiply by the 64-bit FNV prime,
    // wrapping mod 2^64. Byte order matters, so the same values fed in another order give another
    // hash.
    void bytes(const void* data, size_t n)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 1099511628211ull;
        }
    }
    // Hashes the raw in-memory bytes of the value, so floats compare bitwise: 0.0f and -0.0f hash
    // differently, and a NaN hashes by its bit pattern.
    template <class T>
    void add(const T& v)
    {
        bytes(&v, sizeof v);
    }
    // Component by component, so only x, y and z reach the hash, not any other bytes of the
    // object.
    void add(const Vector3d& v)
    {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    uint64_t value() const { return h_; }

private:
    // The FNV-1a 64-bit offset basis; a hasher fed nothing returns this value.
    uint64_t h_ = 14695981039346656037ull;
};

// Position of cone in its owner's list, -1 when it is not there.
int32_t conePosition(const Cone* cone)
{
    // A null cone and an ownerless cone both give -1, the same as a cone missing from the list.
    if (!cone || !cone->owner)
        return -1;
    const SuperAtom::ConeRange cones = cone->owner->publishedCones();
    for (int32_t i = 0; i < cones.size(); ++i)
        if (cones[i] == cone)
            return i;
    return -1;
}

// Turns a vertex pointer into its index in the atom's own vertex list, so the hash does not depend
// on heap addresses that differ between runs; -1 when it is not in that list.
int32_t vertexPosition(const Atom& atom, const IntersectionPoint* p)
{
    // The count is loaded before the array pointer, both with acquire, so entries below the count
    // are complete.
    const int n = atom.intersectionPointCount.load(std::memory_order_acquire);
    IntersectionPoint* const* points = atom.intersectionPoints.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i)
        if (points[i] == p)
            return i;
    return -1;
}

// 16 zero-padded hex digits plus the terminator fill the 17 bytes; 255 gives "00000000000000ff".
std::string hex(uint64_t v)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

} // namespace

std::string surfaceFingerprint(const Protein& protein)
{
    // Separate hashers, each fed only its own fields, so a mismatch points at the part of the
    // surface that differs.
    Fnv grid, neighbours, cones, vertices, shading;

    grid.add(protein.cellCount);
    grid.add(protein.boundaryCellCount);
    for (float f : {protein.cellsX, protein.cellsY, protein.cellsZ, protein.cellsYZ})
        grid.add(f);
    for (int i = 0; i < 3; ++i) {
        grid.add(protein.inverseCellSize[i]);
        grid.add(protein.gridOrigin[i]);
        grid.add(protein.gridMax[i]);
        grid.add(protein.gridOriginCopy[i]);
    }
    // A null array adds nothing, whatever its count says.
    for (int32_t b = 0; protein.boundaryCells && b < protein.boundaryCellCount; ++b)
        grid.add(protein.boundaryCells[b]);
    for (int32_t c = 0; protein.gridCells && c < protein.cellCount; ++c) {
        const AtomLinkedList* cell = protein.gridCells[c];
        // A presence byte comes before each cell: an empty slot adds only 0, while a cell with no
        // atoms adds 1, its status and a count of 0.
        grid.add(uint8_t(cell != nullptr));
        if (!cell)
            continue;
        grid.add(uint8_t(cell->checkUpdatedStatus()));
        int32_t count = 0;
        // Atoms go in by list position, not pointer, and the count closes each cell, so cells
        // [1,2][3] and [1][2,3] hash differently.
        for (const AtomListNode* n = cell->head; n; n = n->next, ++count)
            grid.add(n->atom->positionInOriginalList);
        grid.add(count);
    }
    for (const Atom* atom : protein.heavyAtomList)
        grid.add(atom->positionInOriginalList);

    // One walk over the atom list feeds four hashers. Each record starts with the atom's position,
    // which ties it to its atom.
    for (const Atom* atom : protein.myList) {
        const int32_t me = atom->positionInOriginalList;
        neighbours.add(me);
        neighbours.add(atom->myLocalPosition);
        neighbours.add(atom->radius);
        neighbours.add(uint8_t(atom->getUpdateStatus()));
        int size = 0;
        const int32_t* cells = atom->getIndicesToGrid(size);
        neighbours.add(int32_t(size));
        for (int i = 0; i < size; ++i)
            neighbours.add(cells[i]);
        // Count before array, acquire, as in vertexPosition.
        const int n = atom->intersectingAtomCount.load(std::memory_order_acquire);
        neighbours.add(int32_t(n));
        const int32_t* intersecting = atom->intersectingAtoms.load(std::memory_order_acquire);
        for (int i = 0; i < n; ++i)
            neighbours.add(intersecting[i]);

        const int coneCount = atom->amountOfCones.load(std::memory_order_acquire);
        cones.add(me);
        cones.add(int32_t(coneCount));
        // Counts the cones actually walked; both this and coneCount go in, so a published range
        // that disagrees with the count changes the hash.
        int32_t listed = 0;
        for (const Cone* c : atom->publishedCones()) {
            ++listed;
            cones.add(c->owner ? c->owner->positionInOriginalList : -1);
            const Cone* partner = c->neighbour;
            cones.add(partner && partner->owner ? partner->owner->positionInOriginalList : -1);
            // Partner cones go in as positions in their owner's list, and the back-link as one
            // byte, so the pairing is compared without pointers.
            cones.add(conePosition(partner));
            cones.add(uint8_t(partner && partner->neighbour == c));
            cones.add(c->baseCentre);
            cones.add(c->apex);
            // Derived values are hashed alongside the stored fields, so their computation is
            // covered too.
            cones.add(c->axis());
            cones.add(c->radius);
            cones.add(c->apexToBase);
            cones.add(c->baseDistance());
            cones.add(c->reverseBaseDistance());
        }
        cones.add(listed);
        // A presence byte, then coneCount entries only when the array exists.
        cones.add(uint8_t(atom->coneNeighbourIDs != nullptr));
        for (int i = 0; atom->coneNeighbourIDs && i < coneCount; ++i)
            cones.add(atom->coneNeighbourIDs[i]);

        const int points = atom->intersectionPointCount.load(std::memory_order_acquire);
        vertices.add(me);
        vertices.add(int32_t(points));
        // The candidate points left by the last pair are part of the result as well.
        vertices.add(atom->candidatePoint1);
        vertices.add(atom->candidatePoint2);
        IntersectionPoint* const* made = atom->intersectionPoints.load(std::memory_order_acquire);
        for (int i = 0; i < points; ++i) {
            const IntersectionPoint& p = *made[i];
            vertices.add(p.coord);
            vertices.add(p.ID1);
            vertices.add(p.ID2);
            vertices.add(p.ID3);
            vertices.add(p.a);
            vertices.add(p.b);
            vertices.add(p.c);
            vertices.add(p.planeNormal1);
            vertices.add(p.planeNormal2);
            vertices.add(p.planeNormal3);
            const int extra = p.extraPointCount.load(std::memory_order_acquire);
            vertices.add(int32_t(extra));
            // Extra links go in as indices into this atom's vertex list; a link to a vertex
            // outside it gives -1.
            for (int e = 0; e < extra; ++e)
                vertices.add(vertexPosition(*atom, p.extraPoints[e]));
        }

        shading.add(me);
        int32_t closest = 0;
        // Order matters; the count closes the list.
        for (int32_t k : atom->closestAtoms) {
            shading.add(k);
            ++closest;
        }
        shading.add(closest);
    }

    Fnv all;
    // The five part hashes go into one final hash in a fixed order, as raw 64-bit values.
    for (uint64_t part : {grid.value(), neighbours.value(), cones.value(), vertices.value(), shading.value()})
        all.add(part);
    return "hash=" + hex(all.value()) + " grid=" + hex(grid.value()) + " neighbours=" + hex(neighbours.value()) +
           " cones=" + hex(cones.value()) + " vertices=" + hex(vertices.value()) + " shading=" + hex(shading.value());
}

std::string readerFingerprint(const Protein& protein)
{
    Fnv h;
    // Length first, then the bytes, so "ab","c" and "a","bc" hash differently.
    auto text = [&](const std::string& t) {
        h.add(uint64_t(t.size()));
        h.bytes(t.data(), t.size());
    };
    h.add(protein.midPoint);
    h.add(protein.minCoord);
    h.add(protein.maxCoord);
    h.add(protein.heavyAtomCount);
    h.add(protein.hydrogenCount);
    h.add(protein.myListSize);
    for (const Atom* atom : protein.myList) {
        text(atom->myInfo);
        h.add(atom->myColour);
        h.add(atom->myLocalPosition);
        h.add(atom->radius);
        h.add(atom->positionInOriginalList);
        text(atom->element);
        text(atom->residue);
        text(atom->residueName);
        text(atom->chainID);
        h.add(uint8_t(atom->imWater));
    }
    // The C-alpha entries in stored order, each with its chain and distance to the next.
    for (const BackboneData& b : protein.myBackbone.entries) {
        h.add(b.caCoord);
        text(b.chainID);
        h.add(b.distanceToNext);
    }
    return "atoms=" + hex(h.value());
}
