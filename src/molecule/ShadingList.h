// An atom's shading neighbours: up to eight atom indices held in the record itself; more only when added by hand.
#pragma once
#include <cstdint>
#include <vector>

class ShadingList {
public:
    static constexpr int kInline = 8;

    const int32_t* begin() const { return count_ > kInline ? more_.data() : inline_; }
    const int32_t* end() const { return begin() + count_; }
    int size() const { return count_; }
    bool empty() const { return count_ == 0; }
    int32_t front() const { return *begin(); }
    int32_t operator[](int i) const { return begin()[i]; }
    void clear()
    {
        count_ = 0;
        more_.clear();
    }
    void push_back(int32_t index)
    {
        if (count_ < kInline) {
            inline_[count_++] = index;
            return;
        }
        if (count_ == kInline)
            more_.assign(inline_, inline_ + kInline);
        more_.push_back(index);
        ++count_;
    }

private:
    int32_t inline_[kInline] = {};
    int32_t count_ = 0;
    std::vector<int32_t> more_;
};
