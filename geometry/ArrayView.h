#pragma once

#include <cstddef>

// A read-only run of elements that some table owns; valid while the table stays as it is.
template <class T>
struct ArrayView {
    const T* first = nullptr;
    const T* last = nullptr;
    const T* begin() const { return first; }
    const T* end() const { return last; }
    size_t size() const { return size_t(last - first); }
    bool empty() const { return first == last; }
    const T& operator[](size_t i) const { return first[i]; }
    const T& front() const { return *first; }
};
