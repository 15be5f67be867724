#pragma once

#include <cstdint>
#include <cstdlib>
#include <limits>

// 1 in a build with AddressSanitizer, whose allocator then does the counting (GCC names it
// with __SANITIZE_ADDRESS__, clang only through __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define LIVEALLOCATIONS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LIVEALLOCATIONS_SANITIZER 1
#endif
#endif
#ifndef LIVEALLOCATIONS_SANITIZER
#define LIVEALLOCATIONS_SANITIZER 0
#endif

// Objects made by operator new and not yet deleted, counted in every test program so that
// a test can see whether what it built is freed again. Under AddressSanitizer the
// sanitizer's allocator counts every heap block instead (malloc included);
// available() is false only if it refused to report them.
namespace liveallocations {

bool available();
int64_t count();

// The change in count nearest to zero over up to `tries` runs of `cycle`. What the toolkit
// fills or frees once (caches, a session bus answered on its own thread) shows in one run
// only; a leak shows in every run.
template <class Cycle>
int64_t leastLeftBehind(Cycle&& cycle, int tries)
{
    int64_t least = std::numeric_limits<int64_t>::max();
    for (int i = 0; i < tries && least != 0; ++i) {
        const int64_t before = count();
        cycle();
        const int64_t change = count() - before;
        if (std::llabs(change) < std::llabs(least))
            least = change;
    }
    return least;
}

}  // namespace liveallocations
