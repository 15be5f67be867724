#pragma once

#include <cstdint>

// Objects made by operator new and not yet deleted, counted in every test program so that
// a test can see whether what it built is freed again. Under AddressSanitizer the
// sanitizer's allocator counts every heap block instead (malloc included);
// available() is false only if it refused to report them.
namespace liveallocations {

bool available();
int64_t count();

}  // namespace liveallocations
