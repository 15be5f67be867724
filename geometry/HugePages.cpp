#include "geometry/HugePages.h"

#include <cstdint>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
constexpr size_t kOwnPageFrom = kHugePage / 2;
// The length advised and the room's distance from what operator new gave sit just in
// front of it.
struct RoomHeader {
    size_t advised;
    size_t offset;
};
constexpr size_t kHeader = alignof(std::max_align_t) > sizeof(RoomHeader)
                               ? alignof(std::max_align_t)
                               : sizeof(RoomHeader);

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

void* newHugePageRoom(size_t bytes, bool ownPage)
{
    // beyond any object's size: refused here, as a vector refuses it, before the allocator sees it
    if (bytes > size_t(PTRDIFF_MAX) - kHeader - kHugePage)
        throw std::bad_alloc();
    // Room from half a huge page up to one on one aligned huge page of its own: no aligned
    // run lies inside such room where the heap places it, so each of its 4 KB pages would
    // fault by itself. The page's rest is left untouched.
    ownPage = ownPage && bytes >= kOwnPageFrom && bytes <= kHugePage;
    const size_t taken = ownPage ? bytes + kHugePage + kHeader : bytes + kHeader;
    auto* raw = static_cast<char*>(::operator new(taken));
    char* room = ownPage ? reinterpret_cast<char*>(
                               roundUp(reinterpret_cast<uintptr_t>(raw) + kHeader, kHugePage))
                         : raw + kHeader;
    const RoomHeader header{ownPage ? kHugePage : bytes, size_t(room - raw)};
    std::memcpy(room - kHeader, &header, sizeof header);
    adviseHugePages(room, header.advised);
    return room;
}

void deleteHugePageRoom(void* room)
{
    if (!room)
        return;
    char* at = static_cast<char*>(room);
    RoomHeader header{};
    std::memcpy(&header, at - kHeader, sizeof header);
    // The heap hands this memory out again, to small allocations too: a fault there
    // would map a whole huge page for them.
    withdrawHugePages(room, header.advised);
    ::operator delete(at - header.offset);
}
