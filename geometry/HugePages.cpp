#include "geometry/HugePages.h"

#include <cstdint>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
// The start of what operator new gave sits in front of the room it hands out.
constexpr size_t kHeader = alignof(std::max_align_t) > sizeof(void*) ? alignof(std::max_align_t)
                                                                      : sizeof(void*);

uintptr_t roundUp(uintptr_t v, uintptr_t to) { return (v + to - 1) & ~(to - 1); }

void advise(uintptr_t begin, uintptr_t end)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // advice only
#else
    (void)begin;
    (void)end;
#endif
}

}  // namespace

void adviseHugePages(const void* data, size_t bytes)
{
    if (!data)
        return;
    const uintptr_t at = reinterpret_cast<uintptr_t>(data);
    advise(roundUp(at, kHugePage), (at + bytes) & ~(kHugePage - 1));
}

void* newHugePageRoom(size_t bytes)
{
    if (bytes > SIZE_MAX - kHeader)
        throw std::bad_alloc();
    void* raw = ::operator new(bytes + kHeader);
    const uintptr_t room = reinterpret_cast<uintptr_t>(raw) + kHeader;
    std::memcpy(reinterpret_cast<void*>(room - sizeof(void*)), &raw, sizeof(void*));
    adviseHugePages(reinterpret_cast<void*>(room), bytes);
    return reinterpret_cast<void*>(room);
}

void deleteHugePageRoom(void* room)
{
    if (!room)
        return;
    void* raw = nullptr;
    std::memcpy(&raw, static_cast<char*>(room) - sizeof(void*), sizeof(void*));
    ::operator delete(raw);
}
