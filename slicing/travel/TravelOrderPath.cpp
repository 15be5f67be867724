/*
 * Holds the paths of one phase or level together with the wipe towers tied to them. A path lives
 * either in the nested list or, if it is a two-point segment, in a flat point list, and allPaths
 * joins both. The main wipe tower is a raw pointer with an ownership flag: copies share the tower
 * without owning it, moves hand the ownership on, and the owner deletes it.
 */
#include "slicing/travel/TravelOrderPath.h"

#include <sstream>
#include <utility>

#include "geometry/Log.h"
#include "slicing/travel/WipeTowerItem.h"

TravelOrderPath::TravelOrderPath() = default;

// The copy refers to the same tower, so it must not use it after the owning record has let go of
// it. Forced towers are not copied; the new record starts without them.
TravelOrderPath::TravelOrderPath(const TravelOrderPath& other)
    : paths(other.paths),
      segments(other.segments),
      wipeTower(other.wipeTower),
      ownsWipeTower(false),
      done(other.done),
      pathDone(other.pathDone)
{
}

TravelOrderPath::TravelOrderPath(TravelOrderPath&& other) noexcept
    : paths(std::move(other.paths)),
      segments(std::move(other.segments)),
      wipeTower(std::exchange(other.wipeTower, nullptr)),
      ownsWipeTower(std::exchange(other.ownsWipeTower, false)),
      forcedWipeTowers(std::move(other.forcedWipeTowers)),
      forcedWipeTowersDone(std::move(other.forcedWipeTowersDone)),
      done(other.done),
      pathDone(std::move(other.pathDone))
{
    // A moved-from container has no guaranteed content; clearing keeps the source's tower list and
    // its flags at the same length, zero.
    other.forcedWipeTowers.clear();
    other.forcedWipeTowersDone.clear();
}

TravelOrderPath& TravelOrderPath::operator=(const TravelOrderPath& other)
{
    // Without this test a self-assignment would delete the owned tower and then go on pointing at
    // it.
    if (this == &other)
        return *this;
    releaseWipeTowers();
    paths = other.paths;
    segments = other.segments;
    wipeTower = other.wipeTower;
    ownsWipeTower = false;
    done = other.done;
    pathDone = other.pathDone;
    return *this;
}

TravelOrderPath& TravelOrderPath::operator=(TravelOrderPath&& other) noexcept
{
    if (this == &other)
        return *this;
    // The old tower must go before the pointer is overwritten, or it would leak.
    releaseWipeTowers();
    paths = std::move(other.paths);
    segments = std::move(other.segments);
    wipeTower = std::exchange(other.wipeTower, nullptr);
    ownsWipeTower = std::exchange(other.ownsWipeTower, false);
    forcedWipeTowers = std::move(other.forcedWipeTowers);
    forcedWipeTowersDone = std::move(other.forcedWipeTowersDone);
    other.forcedWipeTowers.clear();
    other.forcedWipeTowersDone.clear();
    done = other.done;
    pathDone = std::move(other.pathDone);
    return *this;
}

TravelOrderPath::~TravelOrderPath() { releaseWipeTowers(); }

// Saves one heap block per segment by moving two-point paths into the flat list. It is all or
// nothing: a single path with another point count leaves the record as it is.
void TravelOrderPath::keepSegmentsFlat()
{
    if (paths.empty())
        return;
    for (const ClipperLib::Path& path : paths)
        if (path.size() != 2)
            return;
    segments.reserve(segments.size() + 2 * paths.size());
    // Appended behind earlier segments, two points per path: (A,B) and (C,D) become A, B, C, D.
    for (const ClipperLib::Path& path : paths)
        segments.insert(segments.end(), path.begin(), path.end());
    // Swapping with a temporary gives the memory back, whereas clear() would keep the capacity.
    ClipperLib::Paths().swap(paths);
}

ClipperLib::Paths TravelOrderPath::allPaths() const
{
    ClipperLib::Paths all;
    all.reserve(pathCount());
    all = paths;
    // Takes points in pairs: with 4 points k is 0 and 2. Writing k + 1 on the left avoids size() -
    // 1, which would wrap around on an empty list.
    for (size_t k = 0; k + 1 < segments.size(); k += 2)
        all.push_back(ClipperLib::Path{segments[k], segments[k + 1]});
    return all;
}

void TravelOrderPath::attachWipeTower(WipeTowerItem* item, bool owned)
{
    // Attaching the same item again must not delete it; only the ownership flag changes then.
    if (ownsWipeTower && wipeTower != item)
        delete wipeTower;
    wipeTower = item;
    // A null item is never owned, whatever the caller passes.
    ownsWipeTower = owned && item;
    // The record has new content, so it counts as not done even if its paths were finished before.
    done = false;
}

void TravelOrderPath::releaseWipeTowers()
{
    if (ownsWipeTower)
        delete wipeTower;
    // Null and false make a second call harmless, as when the destructor follows an explicit
    // release.
    wipeTower = nullptr;
    ownsWipeTower = false;
    forcedWipeTowers.clear();
    forcedWipeTowersDone.clear();
}

void TravelOrderPath::appendForcedWipeTower(WipeTowerItem* item)
{
    forcedWipeTowers.emplace_back(item);
    // Both lists grow together, so index i in one belongs to index i in the other.
    forcedWipeTowersDone.push_back(false);
}

void TravelOrderPath::dump() const
{
    // Keeps the joining of paths and the building of the point text from running when nothing
    // would be logged.
    if (!logging::enabled(LogLevel::Debug, LogCategory::Travel))
        return;
    SLOG_DEBUG(Travel) << "debug" << " debug start";
    SLOG_DEBUG(Travel) << " TravelOrderPath = " << static_cast<const void*>(this);
    const ClipperLib::Paths all = allPaths();
    SLOG_DEBUG(Travel) << "paths.size() = " << all.size();
    std::ostringstream points;
    for (const ClipperLib::Path& path : all)
        for (const ClipperLib::IntPoint& p : path)
            points << "(" << p.X << "," << p.Y << ")" << ",";
    SLOG_DEBUG(Travel) << points.str();
    if (wipeTower)
        SLOG_DEBUG(Travel) << "WipeTower = " << static_cast<const void*>(wipeTower);
    SLOG_DEBUG(Travel) << "debug" << " debug end";
}
