// Distance sort for choosing an atom's shading neighbours: the nearest first, the farthest never.
#pragma once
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

    // Sorts the table (at least two entries) into descending distance and appends to occlusion the indices of
    // up to kMaxNeighbours entries from the nearest on, never the farthest one.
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
        quicksort(table, 0, n - 1);
        int taken = 0;
        for (int at = n - 1; at > 0 && taken < kMaxNeighbours; --at, ++taken)
            occlusion.push_back(table[at].atomIndex);
    }
    // Descending quicksort over [top, bottom], Hoare's partition with the first entry as pivot.
    static void quicksort(DistanceInfo* list, int top, int bottom);
    static int partition(DistanceInfo* list, int top, int bottom);
};
