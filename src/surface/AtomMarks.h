// Marks over atom indices for one pass at a time, cleared in constant time by starting a new generation.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

class AtomMarks {
public:
    void begin()
    {
        if (++generation_ == 0) {
            std::fill(mark_.begin(), mark_.end(), 0u);
            generation_ = 1;
        }
    }
    void set(int index)
    {
        if (size_t(index) >= mark_.size())
            mark_.resize(size_t(index) + 1, 0);
        mark_[size_t(index)] = generation_;
    }
    bool test(int index) const { return size_t(index) < mark_.size() && mark_[size_t(index)] == generation_; }

private:
    std::vector<uint32_t> mark_;
    uint32_t generation_ = 0;
};
