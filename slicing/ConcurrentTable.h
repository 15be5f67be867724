#pragma once

#include <memory>

#include <tbb/concurrent_vector.h>

// A table that many threads may grow at once; stored elements never move. It takes its
// room from the standard heap: the library's default allocator loads a malloc library of
// its own at the first growth, a cost every small plate paid on the job's thread.
template <typename T>
using ConcurrentTable = tbb::concurrent_vector<T, std::allocator<T>>;
