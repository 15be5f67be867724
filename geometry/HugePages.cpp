#include "geometry/HugePages.h"

#include <cstdint>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
// The room's size sits in front of it, at the start of what operator new gave.
constexpr size_t kHeader = alignof(std::max_align_t) > sizeof(void*) ? alignof(std::max_align_t)
                                                                      : sizeof(void*);

uintptr_t roundUp(uintptr_t v, uintptr_t to) { return (v + to - 1) & ~(to - 1); }

// The 2 MB-aligned part of [data, data + bytes) given `advice` (advice only).
void advise(const void* data, size_t bytes, int advice)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (!data)
        return;
    const uintptr_t at = reinterpret_cast<uintptr_t>(data);
    const uintptr_t begin = roundUp(at, kHugePage);
    const uintptr_t end = (at + bytes) & ~(kHugePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, advice);
#else
    (void)data;
    (void)bytes;
    (void)advice;
#endif
}

}  // namespace

void adviseHugePages(const void* data, size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    advise(data, bytes, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void withdrawHugePages(const void* data, size_t bytes)
{
#if defined(MADV_NOHUGEPAGE)
    advise(data, bytes, MADV_NOHUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void* newHugePageRoom(size_t bytes)
{
    // beyond any object's size: refused here, as a vector refuses it, before the allocator sees it
    if (bytes > size_t(PTRDIFF_MAX) - kHeader)
        throw std::bad_alloc();
    auto* raw = static_cast<char*>(::operator new(bytes + kHeader));
    std::memcpy(raw, &bytes, sizeof bytes);
    adviseHugePages(raw + kHeader, bytes);
    return raw + kHeader;
}

void deleteHugePageRoom(void* room)
{
    if (!room)
        return;
    char* raw = static_cast<char*>(room) - kHeader;
    size_t bytes = 0;
    std::memcpy(&bytes, raw, sizeof bytes);
    // The heap hands this memory out again, to small allocations too: a fault there
    // would map a whole huge page for them.
    withdrawHugePages(room, bytes);
    ::operator delete(raw);
}
