// Shading neighbours of an atom: the nearest heavy candidates, at whose centres the shadow mode puts dark lights.
#include <utility>

#include "molecule/Atom.h"
#include "surface/SphereSorter.h"

void SphereSorter::sortAtomList(std::list<int32_t>& occlusion, std::vector<DistanceInfo>& distance_table)
{
    const int n = int(distance_table.size());
    if (n < 2)
        return;
    quicksort(distance_table.data(), 0, n - 1);
    int taken = 0;
    for (int at = n - 1; at > 0 && taken < kMaxNeighbours; --at, ++taken)
        occlusion.push_back(distance_table[size_t(at)].atomIndex);
}

void SphereSorter::quicksort(DistanceInfo* list, int top, int bottom)
{
    while (top < bottom) {
        const int split = partition(list, top, bottom);
        quicksort(list, top, split);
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

void SuperAtom::calculateClosestAtoms(Atom** theListPtr, int /*size*/)
{
    std::vector<DistanceInfo> table;
    for (int index : friendList) {
        const Atom* other = theListPtr[index];
        if (other->element == "H")
            continue;
        const float d2 = myLocalPosition.squaredEuclideanDistance(other->myLocalPosition);
        if (d2 < 1500.0f)
            table.push_back(DistanceInfo{d2, index});
    }
    if (table.size() < 2)
        return;
    SphereSorter::sortAtomList(closestAtoms, table);
}
