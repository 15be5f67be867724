/*
 * Numbers slices in planning order and moves one boundary forward through that order; positions
 * below it belong to the reader. The planning thread adds positions and advances the boundary,
 * while the reading thread sleeps on the condition variable until its slice falls below it or the
 * pass ends. One mutex guards the map, the boundary and both end flags.
 */
#include "slicing/travel/PlannedSliceFeed.h"

#include <algorithm>

#include "slicing/travel/TravelOrderItem.h"
#include "slicing/travel/TravelTSP.h"

namespace {

const SliceLayer* sliceOfTour(const TravelTSP& tour)
{
    for (const TravelOrderItem* item = tour.item; item; item = item->parent)
        if (item->slice)
            return item->slice;
    return tour.slice;
}

} // namespace

bool PlannedSliceFeed::planned(const SliceLayer& slice)
{
    std::lock_guard<std::mutex> lock(mutex);
    // A slice planned again keeps its first position, since emplace leaves an existing key alone.
    return order.emplace(&slice, order.size()).second;
}

bool PlannedSliceFeed::publish(const TravelTSP* lastTour, const SliceLayer* held)
{
    size_t limit = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // With five slices planned, the last tour at position 3 and `held` at 2, the limit goes 5,
        // 3, 2, and positions 0 and 1 become readable.
        limit = order.size();
        // a tour of no known slice keeps everything not handed over yet
        auto keep = [&](const SliceLayer* holder) {
            const auto it = holder ? order.find(holder) : order.end();
            limit = std::min(limit, it == order.end() ? releasedBelow : it->second);
        };
        if (lastTour)
            keep(sliceOfTour(*lastTour));
        if (held)
            keep(held);
        // the last tour only moves on to slices planned after it
        if (limit <= releasedBelow)
            return false;
        releasedBelow = limit;
    }
    changed.notify_all();
    return true;
}

void PlannedSliceFeed::finish()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    changed.notify_all();
}

void PlannedSliceFeed::cancel()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        cancelled = true;
    }
    changed.notify_all();
}

bool PlannedSliceFeed::readable(const SliceLayer& slice) const
{
    // Covers slices that were never planned, too.
    if (finished)
        return true;
    const auto it = order.find(&slice);
    return it != order.end() && it->second < releasedBelow;
}

bool PlannedSliceFeed::await(const SliceLayer& slice)
{
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return cancelled || readable(slice); });
    return !cancelled;
}

bool PlannedSliceFeed::released(const SliceLayer& slice)
{
    std::lock_guard<std::mutex> lock(mutex);
    return !cancelled && readable(slice);
}
