// Distance sort for choosing an atom's shading neighbours: the nearest first, the farthest never.
#pragma once
#include <algorithm>
#include <cstdint>
#include <list>
#include <vector>

struct DistanceInfo {
    float squaredDistance = 0.0f;
    int atomIndex = 0;
};

class SphereSorter {
public:
    static constexpr int kMaxNeighbours = 8;

    // Appends to occlusion the indices of the entries that a descending sort of the table puts last, nearest
    // first: up to kMaxNeighbours of them, never the one it puts first. The table's order afterwards is unspecified.
    template <class List>
    static void sortAtomList(List& occlusion, std::vector<DistanceInfo>& distance_table)
    {
        sortAtomList(occlusion, distance_table.data(), int(distance_table.size()));
    }
    template <class List>
    static void sortAtomList(List& occlusion, DistanceInfo* table, int n)
    {
        if (n < 2)
            return;
        // Nearest entries all at different distances: any sort places them alike, so one pass finds them.
        DistanceInfo nearest[kMaxNeighbours + 1];
        if (n > kMaxNeighbours + 1 && nearestApart(table, n, nearest)) {
            for (int k = 0; k < kMaxNeighbours; ++k)
                occlusion.push_back(nearest[k].atomIndex);
            return;
        }
        // Equal distances among them: the sort's own order decides, so sort, but only the ranges reaching the end.
        const int first = std::max(1, n - kMaxNeighbours);
        quicksortTail(table, 0, n - 1, first);
        for (int at = n - 1; at >= first; --at)
            occlusion.push_back(table[at].atomIndex);
    }
    // Descending quicksort over [top, bottom], Hoare's partition with the first entry as pivot.
    static void quicksort(DistanceInfo* list, int top, int bottom);
    // The same sort, leaving unsorted the ranges that lie wholly below from: positions from .. bottom end as
    // quicksort leaves them.
    static void quicksortTail(DistanceInfo* list, int top, int bottom, int from);
    static int partition(DistanceInfo* list, int top, int bottom);
    // The kMaxNeighbours + 1 nearest of n entries into nearest, nearest first; true when their distances
    // strictly increase, which makes the first kMaxNeighbours of them the same in every sort.
    static bool nearestApart(const DistanceInfo* table, int n, DistanceInfo* nearest);
};
