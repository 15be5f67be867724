#include "support/LiveAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

#define SLICER_SANITIZER_HOOKS LIVEALLOCATIONS_SANITIZER

#if SLICER_SANITIZER_HOOKS
// the sanitizer runtime's own interface (GCC ships no header for it)
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*mallocHook)(const volatile void*, std::size_t), void (*freeHook)(const volatile void*));
#endif

namespace {
std::atomic<int64_t> live{0};
}

#if SLICER_SANITIZER_HOOKS

// The sanitizer's allocator owns operator new and malloc; it reports every heap block
// made and freed (malloc included) to these hooks.
namespace {

void countMalloc(const volatile void* p, std::size_t) {
    if (p) live.fetch_add(1, std::memory_order_relaxed);
}

void countFree(const volatile void* p) {
    if (p) live.fetch_sub(1, std::memory_order_relaxed);
}

bool hooked = false;

// before any other static constructor, so that blocks made early are counted too
__attribute__((constructor(101))) void installHooks() {
    hooked = __sanitizer_install_malloc_and_free_hooks(countMalloc, countFree) != 0;
}

}  // namespace

namespace liveallocations {

bool available() { return hooked; }
int64_t count() { return live.load(); }

}  // namespace liveallocations

#else

namespace liveallocations {

bool available() { return true; }
int64_t count() { return live.load(); }

}  // namespace liveallocations

namespace {

void* allocate(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    live.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void release(void* p) noexcept {
    if (!p) return;
    live.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

// The plain forms; the aligned ones keep the library's own pair.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

#endif
