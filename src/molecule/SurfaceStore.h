// Pooled storage of a protein's surface: cones, vertices, lists and grid cells live in a few large blocks
// instead of one heap object each, and go with the protein.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "molecule/AtomLinkedList.h"

class Cone;

// Bump allocator: blocks of 1 MiB (or one of its own for a larger request), freed all at once. Objects made in it
// are never destroyed one by one, so they must not own anything. Throws std::bad_alloc when memory runs out.
class Arena {
public:
    static constexpr size_t kBlock = size_t(1) << 20;

    void* allocate(size_t bytes, size_t align)
    {
        size_t pad = (align - (reinterpret_cast<uintptr_t>(next_) & (align - 1))) & (align - 1);
        if (pad + bytes > left_) {
            const size_t size = bytes + align > kBlock / 4 ? bytes + align : kBlock;
            std::unique_ptr<std::byte[]> block(new std::byte[size]);
            blocks_.push_back(std::move(block)); // the block goes with the unique_ptr when this throws
            next_ = blocks_.back().get();
            left_ = size;
            reserved_ += size;
            pad = (align - (reinterpret_cast<uintptr_t>(next_) & (align - 1))) & (align - 1);
        }
        std::byte* at = next_ + pad;
        next_ = at + bytes;
        left_ -= pad + bytes;
        return at;
    }
    // n default-constructed Ts (uninitialised for plain numbers and pointers).
    template <class T>
    T* array(size_t n)
    {
        if (n == 0)
            return nullptr;
        return new (allocate(sizeof(T) * n, alignof(T))) T[n];
    }
    size_t reserved() const { return reserved_; }

private:
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    size_t left_ = 0;
    size_t reserved_ = 0;
};

// What the surface build keeps between the load pass and the worker; dropped when the build has ended.
struct SurfaceBuildState {
    int threads = 1;
    // Processing order: the atoms in the order the boundary-cell pass and the worker's sweep take them.
    std::vector<int32_t> rank;  // by file index; -1 for atoms listed in no cell
    std::vector<int32_t> order; // file indices by rank
    int32_t loadCount = 0;      // ranks below this are taken by the load pass
    std::vector<int32_t> loadCellEnd; // per boundary cell, the rank after its last atom
    std::vector<int32_t> workerCells; // the cells the worker's sweep processes, in sweep order
    std::vector<int32_t> workerCellEnd; // per worker cell, the rank after its last atom
    // Per atom: entries of its intersecting-atom list that come from atoms taken before it.
    std::vector<int32_t> earlier;
    bool overflow = false; // some intersecting-atom list would overflow
    // Per atom, whether each pair with an atom it found itself (list entries from `earlier` on) has cones, and its
    // cone pairs, two by two (its own cone, then the partner's), for the pairs that have them in list order.
    std::vector<int64_t> pairOffset;
    std::vector<uint8_t> pairKept;
    std::vector<Cone*> pairBase;
};

struct SurfaceStore {
    // One per build thread.
    std::vector<std::unique_ptr<Arena>> arenas;
    // The grid's cells and their list entries; gridCells points into these.
    std::unique_ptr<AtomLinkedList[]> cells;
    size_t cellCount = 0;
    std::unique_ptr<AtomListNode[]> cellNodes;
    std::unique_ptr<SurfaceBuildState> build;

    bool ownsCell(const AtomLinkedList* cell) const
    {
        return cells && cell >= cells.get() && cell < cells.get() + cellCount;
    }
    size_t reserved() const
    {
        size_t n = 0;
        for (const auto& a : arenas)
            n += a->reserved();
        return n;
    }
};
