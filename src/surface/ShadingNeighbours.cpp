// Shading neighbours of an atom: the nearest heavy candidates, at whose centres the shadow mode puts dark lights.
#include <utility>

#include "molecule/Atom.h"
#include "surface/SphereSorter.h"
#include "surface/SurfaceBuild.h"

void SphereSorter::quicksort(DistanceInfo* list, int top, int bottom)
{
    while (top < bottom) {
        const int split = partition(list, top, bottom);
        quicksort(list, top, split);
        top = split + 1;
    }
}

void SphereSorter::quicksortTail(DistanceInfo* list, int top, int bottom, int from)
{
    // A partition only moves entries within its range, so a range below from cannot change what ends at from or
    // after it.
    while (top < bottom) {
        const int split = partition(list, top, bottom);
        if (split >= from)
            quicksortTail(list, top, split, from);
        top = split + 1;
    }
}

int SphereSorter::partition(DistanceInfo* list, int top, int bottom)
{
    const float pivot = list[top].squaredDistance;
    int i = top - 1, j = bottom + 1;
    for (;;) {
        do
            --j;
        while (list[j].squaredDistance < pivot);
        do
            ++i;
        while (list[i].squaredDistance > pivot);
        if (i >= j)
            return j;
        std::swap(list[i], list[j]);
    }
}

bool SphereSorter::nearestApart(const DistanceInfo* table, int n, DistanceInfo* nearest)
{
    constexpr int kept = kMaxNeighbours + 1;
    if (n < kept)
        return false;
    // Every entry left out is at least as far as the last one kept.
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const DistanceInfo& entry = table[i];
        if (count == kept && !(entry.squaredDistance < nearest[kept - 1].squaredDistance))
            continue;
        int at = count < kept ? count++ : kept - 1;
        for (; at > 0 && entry.squaredDistance < nearest[at - 1].squaredDistance; --at)
            nearest[at] = nearest[at - 1];
        nearest[at] = entry;
    }
    for (int k = 1; k < kept; ++k)
        if (!(nearest[k - 1].squaredDistance < nearest[k].squaredDistance))
            return false;
    return true;
}

void SuperAtom::calculateClosestAtoms(Atom** theListPtr, int /*size*/)
{
    chooseShadingNeighbours(*this, theListPtr, friendList.data(), int(friendList.size()));
}

void chooseShadingNeighbours(SuperAtom& atom, Atom* const* theListPtr, const int32_t* candidates, int n,
                             const uint8_t* hydrogen, const CentreAndRadius* centres)
{
    // Reused per thread: the table is short, but an allocation per atom is not.
    thread_local std::vector<DistanceInfo> table;
    table.clear();
    for (int i = 0; i < n; ++i) {
        const int index = candidates[i];
        if (hydrogen ? hydrogen[index] != 0 : theListPtr[index]->element == "H")
            continue;
        const Vector3d other = centres ? Vector3d(centres[index].x, centres[index].y, centres[index].z)
                                       : theListPtr[index]->myLocalPosition;
        const float d2 = atom.myLocalPosition.squaredEuclideanDistance(other);
        if (d2 < 1500.0f)
            table.push_back(DistanceInfo{d2, index});
    }
    if (table.size() < 2)
        return;
    SphereSorter::sortAtomList(atom.closestAtoms, table);
}
