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
    static void sortAtomList(std::list<int32_t>& occlusion, std::vector<DistanceInfo>& distance_table);
    // Descending quicksort over [top, bottom], Hoare's partition with the first entry as pivot.
    static void quicksort(DistanceInfo* list, int top, int bottom);
    static int partition(DistanceInfo* list, int top, int bottom);
};
