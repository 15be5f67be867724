#pragma once

#include <cstdint>

// Objects made by operator new and not yet deleted, counted in every test program so that
// a test can see whether what it built is freed again. Under AddressSanitizer the counter
// is off (its own allocator and leak check do that job) and available() is false.
namespace liveallocations {

bool available();
int64_t count();

}  // namespace liveallocations
