#pragma once

#include <cstddef>

// Asks for transparent huge pages under the 2 MB-aligned part of [data, data + bytes).
// Only memory not touched yet gains: call it between taking room for a large table and
// filling it, and only on memory whose owner gives the advice back before freeing it
// (deleteHugePageRoom does). Each fresh 4 KB page costs a fault of its own (on some
// virtual machines 10 to 18 us), a huge page one fault for 512 of them. Below one aligned
// 2 MB run, and where the system has no such pages, nothing happens; the memory itself is
// unchanged.
void adviseHugePages(const void* data, size_t bytes);

// Takes the advice of adviseHugePages back over the same range; for room whose advice was
// given by hand, before it is freed.
void withdrawHugePages(const void* data, size_t bytes);

// Room for `n` elements in a vector that has none yet, with huge pages asked for under it
// (the vector's owner withdraws the advice before the room is freed).
template <class Vector>
void reserveOnHugePages(Vector& v, size_t n)
{
    v.reserve(n);
    adviseHugePages(v.data(), v.capacity() * sizeof(*v.data()));
}

// Room for `bytes`, not touched, aligned for any type, with huge pages asked for under its
// aligned 2 MB runs (adviseHugePages). It takes no more than it is asked for (room padded
// out to whole huge pages held memory nobody used on plates of many parts), except that
// with `ownPage` room of 1 MB up to 2 MB gets one aligned huge page of its own (up to
// twice what it holds), for a table filled at once that is alone of its size. Freed by
// deleteHugePageRoom, which first takes the advice back.
void* newHugePageRoom(size_t bytes, bool ownPage = false);
void deleteHugePageRoom(void* room);

// A vector's allocator on newHugePageRoom.
template <class T>
struct HugePageAllocator {
    using value_type = T;
    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(newHugePageRoom(n * sizeof(T))); }
    void deallocate(T* p, size_t) noexcept { deleteHugePageRoom(p); }
    template <class U>
    bool operator==(const HugePageAllocator<U>&) const noexcept { return true; }
    template <class U>
    bool operator!=(const HugePageAllocator<U>&) const noexcept { return false; }
};
