#pragma once

#include <cstdint>
#include <vector>

class CommonSlicer;

// Gives every instance's slice table the same layer heights for continuous printing:
// wherever an instance has no slice at a level another instance slices, an empty slice
// (`insertedByMerger` set, no configuration, no geometry) is inserted at that level.
// Lives on the caller's stack for one run; the job is not owned. Raft tables are untouched.
class ContinuousSliceMerger {
public:
    explicit ContinuousSliceMerger(CommonSlicer& job);

    void run();

    // Level key in micrometres: trunc(ceil(h * 10000)) / 10, h in millimetres.
    static int64_t levelKey(double height);

private:
    CommonSlicer& job_;
    std::vector<uint32_t> cursors_; // per flattened instance, into its original table
};
