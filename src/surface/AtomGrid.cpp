// The atom grid: cubic cells over the molecule, each listing the heavy non-water atoms whose inflated box touches it.
#include <cmath>
#include <memory>
#include <cstdint>
#include <new>
#include <vector>

#include "molecule/Atom.h"
#include "molecule/AtomLinkedList.h"
#include "molecule/Protein.h"

namespace {

// Cells along one axis: the extent in cells rounded half up, plus two on each side; -1 when it is not a
// usable number (checked before any conversion, so that a huge or non-finite extent never reaches an int).
double cellsAlong(float min, float max, float inverse)
{
    // Example: an extent of 9.7 cells becomes 10.2, truncates to 10 and gives 14 cells with the
    // margins. The range test also rejects NaN, and an extent just under zero still gives 4 cells.
    double extent = (double(max) - double(min)) * double(inverse) + 0.5;
    if (!(extent > -1.0 && extent < 1.0e9))
        return -1.0;
    return double(float(float(int32_t(extent)) + 4.0f));
}

// Water and hydrogen atoms get no place in a cell's list, though their boxes still count when
// cells are made.
bool isListed(const Atom* atom) { return !atom->imWater && atom->element != "H"; }

} // namespace

// Keeps the list sorted by positionInOriginalList, smallest first, with each node allocated by
// new. An atom whose position is already in the list is not added, and false is returned.
bool AtomLinkedList::insert(Atom* aPtr)
{
    const int k = aPtr->positionInOriginalList;
    if (!head || head->atom->positionInOriginalList > k) {
        AtomListNode* node = new AtomListNode;
        node->atom = aPtr;
        node->next = head;
        head = node;
        return true;
    }
    for (AtomListNode* at = head; at; at = at->next) {
        if (at->atom->positionInOriginalList < k && (!at->next || at->next->atom->positionInOriginalList > k)) {
            AtomListNode* node = new AtomListNode;
            node->atom = aPtr;
            node->next = at->next;
            at->next = node;
            return true;
        }
    }
    return false;
}

// Up to kMaxGridIndices indices live in the fixed array. A longer list is copied whole into
// indicesToGridOverflow, which getIndicesToGrid then returns. A negative size counts as none.
void SuperAtom::setIndicesToGrid(const int32_t* inds, int size)
{
    if (size < 0)
        size = 0;
    for (int i = 0; i < size && i < kMaxGridIndices; ++i)
        indicesToGrid[i] = inds[i];
    if (size > kMaxGridIndices)
        indicesToGridOverflow.assign(inds, inds + size);
    else
        indicesToGridOverflow.clear();
    indicesToGridCount = size;
}

const int32_t* SuperAtom::getIndicesToGrid(int& size) const
{
    size = indicesToGridCount;
    return indicesToGridCount > kMaxGridIndices ? indicesToGridOverflow.data() : indicesToGrid;
}

// This release pairs with the acquire in getUpdateStatus: whatever a thread wrote before
// setUpdate(true) is seen by a thread that then reads true.
void SuperAtom::setUpdate(bool newValue) { needsUpdate.store(newValue, std::memory_order_release); }

bool SuperAtom::getUpdateStatus() const { return needsUpdate.load(std::memory_order_acquire); }

int Protein::flatCellIndex(float x, float y, float z) const
{
    // Cells are in x-major order. With cellsZ = 12 and cellsYZ = 120, cell (2, 3, 4) is 2 * 120 +
    // 3 * 12 + 4 = 280.
    return int(double(x) * double(cellsYZ) + double(y) * double(cellsZ) + double(z));
}

bool Protein::constructRegularGridOfAtoms(Vector3d minC, Vector3d maxC)
{
    if (myList.empty())
        return true; // no atom, no cell: an empty surface

    // Cells are three times the first atom's radius on each side. A zero, negative or non-finite
    // radius makes the size unusable and the build fails.
    const float r0 = myList.front()->radius;
    const float inverse = float(1.0 / (double(r0) * 3.0));
    if (!(std::isfinite(inverse) && inverse > 0.0f))
        return false;
    const double cx = cellsAlong(minC.x, maxC.x, inverse);
    const double cy = cellsAlong(minC.y, maxC.y, inverse);
    const double cz = cellsAlong(minC.z, maxC.z, inverse);
    if (cx < 0.0 || cy < 0.0 || cz < 0.0)
        return false;
    // The sizes are checked against kMaxGridCells before anything is allocated or the old grid is
    // touched, so every failure return leaves the previous grid in place.
    const float yz = float(cz * cy);
    const double total = double(yz) * cx;
    if (total > kMaxGridCells)
        return false;

    const int32_t count = int32_t(total);
    // The trailing () starts every cell pointer as null, which the deleting loop in setUpAccessor
    // relies on.
    AtomLinkedList** cells = new (std::nothrow) AtomLinkedList*[size_t(count)]();
    // There is one boundary slot per cell, since findBoundaryCells records each cell at most once.
    Vector3d* boundary = new (std::nothrow) Vector3d[size_t(count)];
    if (!cells || !boundary) {
        delete[] cells;
        delete[] boundary;
        return false;
    }

    if (gridCells) {
        // Pooled cells are freed with the store, so only cells allocated on their own are deleted
        // here.
        for (int32_t i = 0; i < cellCount; ++i)
            if (!surfaceStore || !surfaceStore->ownsCell(gridCells[i]))
                delete gridCells[i];
        delete[] gridCells;
    }
    delete[] boundaryCells;
    gridCells = cells;
    boundaryCells = boundary;
    cellCount = count;
    boundaryCellCount = 0;
    cellsX = float(cx);
    cellsY = float(cy);
    cellsZ = float(cz);
    cellsYZ = yz;

    const float lo[3] = {minC.x, minC.y, minC.z};
    const float hi[3] = {maxC.x, maxC.y, maxC.z};
    // The margin is two cell widths on each side, matching the four extra cells counted by
    // cellsAlong.
    const double margin = 2.0 / double(inverse);
    for (int i = 0; i < 3; ++i) {
        inverseCellSize[i] = inverse;
        gridOrigin[i] = float(double(lo[i]) - margin);
        gridMax[i] = float(double(hi[i]) + margin);
        gridOriginCopy[i] = gridOrigin[i];
    }
    setUpAccessor();
    return true;
}

void Protein::setUpAccessor()
{
    // Atoms come in file order, so each cell's list is its atoms in the order they are met: the cells' entries
    // are counted first and then laid out in one array, each cell's run in file order.
    const float cells[3] = {cellsX, cellsY, cellsZ};
    // Finds the inclusive cell range, on each axis, of the atom's cube with half-width equal to
    // its radius.
    auto boxOf = [&](const Atom* atom, int lo[3], int hi[3]) {
        const float p[3] = {atom->myLocalPosition.x, atom->myLocalPosition.y, atom->myLocalPosition.z};
        const double r = atom->radius;
        for (int i = 0; i < 3; ++i) {
            double a = std::trunc((double(p[i]) - r - double(gridOrigin[i])) * double(inverseCellSize[i]));
            double b = std::trunc((double(p[i]) + r - double(gridOrigin[i])) * double(inverseCellSize[i]));
            // The margin keeps every box inside the grid; the clamp only guards against rounding.
            const double last = double(cells[i]) - 1.0;
            a = a < 0.0 ? 0.0 : (a > last ? last : a);
            b = b < 0.0 ? 0.0 : (b > last ? last : b);
            lo[i] = int(a);
            hi[i] = int(b);
        }
    };
    // Calls fn with the flat index of each cell in the inclusive box, with z varying fastest.
    auto forEachCell = [&](const int lo[3], const int hi[3], auto&& fn) {
        for (int x = lo[0]; x <= hi[0]; ++x)
            for (int y = lo[1]; y <= hi[1]; ++y)
                for (int z = lo[2]; z <= hi[2]; ++z)
                    fn(flatCellIndex(float(x), float(y), float(z)));
    };

    // Cells made earlier (by hand) are replaced, like the pooled ones.
    if (!surfaceStore)
        surfaceStore = std::make_unique<SurfaceStore>();
    // Every pooled list pointer must be dropped before the store's cells are replaced below;
    // otherwise gridCells would keep pointers into freed lists.
    for (int32_t i = 0; i < cellCount; ++i) {
        if (gridCells[i] && !surfaceStore->ownsCell(gridCells[i]))
            delete gridCells[i];
        gridCells[i] = nullptr;
    }
    // After the first pass, a cell holds -1 if no box covers it, and otherwise the number of
    // listed atoms whose box covers it. A cell covered only by water or hydrogen has 0 and still
    // gets an empty list, so it counts as present.
    std::vector<int32_t> entries(size_t(cellCount), -1); // -1: no atom box covers the cell
    for (Atom* atom : myList) {
        int lo[3], hi[3];
        boxOf(atom, lo, hi);
        const bool listed = isListed(atom);
        forEachCell(lo, hi, [&](int k) {
            if (entries[size_t(k)] < 0)
                entries[size_t(k)] = 0;
            if (listed)
                ++entries[size_t(k)];
        });
    }
    size_t existing = 0, nodes = 0;
    for (int32_t count : entries)
        if (count >= 0) {
            ++existing;
            nodes += size_t(count);
        }
    // One list per covered cell and one node per listed atom-cell pair, each kind in a single
    // array.
    surfaceStore->cells.reset(new AtomLinkedList[existing]);
    surfaceStore->cellCount = existing;
    surfaceStore->cellNodes.reset(new AtomListNode[nodes]);
    AtomListNode* const pool = surfaceStore->cellNodes.get();
    // entries becomes each cell's next free node.
    size_t cell = 0, at = 0;
    // Lists are handed out in flat-index order, and each cell's run of nodes starts where the
    // previous cell's run ended. A cell with count 0 gets no head from the pool.
    for (int32_t k = 0; k < cellCount; ++k) {
        const int32_t count = entries[size_t(k)];
        if (count < 0)
            continue;
        AtomLinkedList* list = &surfaceStore->cells[cell++];
        list->ownsNodes = false;
        gridCells[k] = list;
        entries[size_t(k)] = int32_t(at);
        if (count > 0)
            list->head = pool + at;
        at += size_t(count);
    }

    std::vector<int32_t> indices;
    // The second pass walks the atoms in the same order as the first, so each cell's run fills in
    // file order. Every atom, listed or not, gets all the cells its box covers.
    for (Atom* atom : myList) {
        int lo[3], hi[3];
        boxOf(atom, lo, hi);
        indices.clear();
        const bool listed = isListed(atom);
        forEachCell(lo, hi, [&](int k) {
            indices.push_back(k);
            if (listed) {
                // The cursor moves on by one node each time; once all atoms are placed, it points
                // just past the cell's run.
                AtomListNode* node = pool + entries[size_t(k)]++;
                node->atom = atom;
            }
        });
        atom->setIndicesToGrid(indices.data(), int(indices.size()));
    }
    for (int32_t k = 0; k < cellCount; ++k) {
        AtomLinkedList* list = gridCells[k];
        if (!list || !list->head)
            continue;
        // Example: a run of three starting at node 5 ends with the cursor at 8, which links 5 to 6
        // and 6 to 7. The last node's next is not set here.
        AtomListNode* end = pool + entries[size_t(k)];
        for (AtomListNode* node = list->head; node + 1 < end; ++node)
            node->next = node + 1;
    }
}

void Protein::findBoundaryCells()
{
    // The count starts over on each call.
    boundaryCellCount = 0;
    if (!gridCells)
        return;
    const float total = cellsYZ * cellsX;
    for (float x = 0.0f; x < cellsX; x += 1.0f)
        for (float y = 0.0f; y < cellsY; y += 1.0f)
            for (float z = 0.0f; z < cellsZ; z += 1.0f) {
                const int s = flatCellIndex(x, y, z);
                if (!gridCells[s])
                    continue;
                // Neighbours are taken through the flat index, so on a face of the grid they wrap into the
                // adjacent row or plane.
                bool missing = false;
                for (int dx = -1; dx <= 1 && !missing; ++dx)
                    for (int dy = -1; dy <= 1 && !missing; ++dy)
                        for (int dz = -1; dz <= 1 && !missing; ++dz) {
                            const int n = flatCellIndex(x + float(dx), y + float(dy), z + float(dz));
                            // Indices outside the flat range are skipped rather than treated as
                            // missing, so cells near either end of the array see fewer neighbours.
                            if (n < 0 || float(n) >= total || n == s)
                                continue;
                            missing = !gridCells[n];
                        }
                // A present cell with at least one absent neighbour is a boundary cell, stored by
                // its cell coordinates.
                if (missing)
                    boundaryCells[boundaryCellCount++] = Vector3d(x, y, z);
            }
}

bool Protein::locateCell(const Vector3d& p, int cell[3]) const
{
    const float at[3] = {p.x, p.y, p.z};
    const float cells[3] = {cellsX, cellsY, cellsZ};
    for (int i = 0; i < 3; ++i) {
        // Cell coordinates come from the grid origin and cell size of the last build.
        const double t = std::trunc((double(at[i]) - double(gridOrigin[i])) * double(inverseCellSize[i]));
        // Written so that NaN also counts as outside.
        if (!(t >= 0.0) || double(float(t)) > double(cells[i]) - 1.0)
            return false;
        cell[i] = int(t);
    }
    // The coordinates are filled even when no grid is allocated, but the result is then false.
    return gridCells != nullptr;
}

void Protein::getBoundingBox(float& mX, float& mY, float& mZ, float& MX, float& MY, float& MZ) const
{
    mX = gridOrigin[0];
    mY = float(2.0 / double(inverseCellSize[1]) + double(gridOrigin[1]));
    mZ = gridOrigin[2];
    // The upper bounds are gridMax, the molecule's box widened by the two-cell margin.
    MX = gridMax[0];
    MY = gridMax[1];
    MZ = gridMax[2];
}

void Protein::setNeedsGridUpdate(bool newState) { needsGridUpdate = newState; }

bool Protein::readNeedsGridUpdate() const { return needsGridUpdate; }

bool Protein::isPrimitiveIntersectingOctreeCell(const float Bmin[3], const float Bmax[3], int primitiveIndex) const
{
    // An index with no atom intersects nothing.
    const Atom* atom = getAtom(primitiveIndex);
    if (!atom)
        return false;
    // Compares the squared distance from the centre to the nearest point of the box with the
    // squared radius. Example: a centre one unit past Bmax on x and on y gives 2, which is inside
    // a radius of 1.5 (2.25). A centre inside the box gives 0.
    const float c[3] = {atom->myLocalPosition.x, atom->myLocalPosition.y, atom->myLocalPosition.z};
    double d2 = 0.0;
    for (int i = 0; i < 3; ++i) {
        if (c[i] < Bmin[i])
            d2 += (double(c[i]) - Bmin[i]) * (double(c[i]) - Bmin[i]);
        else if (c[i] > Bmax[i])
            d2 += (double(c[i]) - Bmax[i]) * (double(c[i]) - Bmax[i]);
    }
    return d2 <= double(atom->radius) * double(atom->radius);
}

void Protein::resetAtomLists()
{
    for (Atom* atom : myList)
        atom->blanketRemove();
}
