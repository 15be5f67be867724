#pragma once

#include <cstdint>

// Element loops shorter than this run on the calling thread: waking the team costs more
// than the loop (a 70 k-face mesh indexed 2 x slower on 8 threads than on 1). For loops
// whose result does not depend on the split, as an `if` clause of the parallel region.
constexpr int64_t kParallelFrom = 131072;
