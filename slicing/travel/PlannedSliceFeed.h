#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <unordered_map>

class SliceLayer;
class TravelTSP;

// Hands the slices that a travel pass has finished to a reader on another thread.
//
// A slice is finished once nothing the planner keeps refers to it: the planner's last tour
// (which the next tours cut back into and take their layer change from) lies in a later
// slice, and so does the first slice whose path groups other slices still to be planned
// share (`held`). The planner calls `planned` for each slice it plans, in its order, and
// `publish` between slices (or layers); `finish` when the pass is over (every slice is
// then the reader's) or `cancel` when it stopped. The planner must not give the reader's
// slices to a tool state of its own either (see the travel stages).
// Thread-safe; the reader's `await` blocks until its slice is finished.
class PlannedSliceFeed {
public:
    PlannedSliceFeed() = default;
    PlannedSliceFeed(const PlannedSliceFeed&) = delete;
    PlannedSliceFeed& operator=(const PlannedSliceFeed&) = delete;

    // planner side
    // True the first time for a slice.
    bool planned(const SliceLayer& slice);
    // True when it gave the reader more slices. `held` (null: none) and the slices planned
    // after it are kept.
    bool publish(const TravelTSP* lastTour, const SliceLayer* held = nullptr);
    void finish();
    void cancel();

    // reader side: true once `slice` may be read, false when the pass stopped before.
    bool await(const SliceLayer& slice);
    // Whether `slice` may be read now (no wait).
    bool released(const SliceLayer& slice);

private:
    bool readable(const SliceLayer& slice) const; // the mutex held

    std::mutex mutex;
    std::condition_variable changed;
    std::unordered_map<const SliceLayer*, size_t> order; // planning position, first plan
    size_t releasedBelow = 0; // slices at positions below it are the reader's
    bool finished = false;
    bool cancelled = false;
};
