// The one way an atom's exactly-sized arrays grow: once, to the full size, keeping the entries so far.
#pragma once
#include <algorithm>

// Returns the full-size copy of the first n entries of old. old is freed only when it was an earlier copy of
// this kind (owned); a pooled array stays valid for the readers that may still hold it.
template <class T>
T* growToFullSize(T* old, int n, int fullSize, bool& owned)
{
    T* grown = new T[fullSize]();
    std::copy(old, old + n, grown);
    if (owned)
        delete[] old;
    owned = true;
    return grown;
}
