#include "slicing/travel/TravelOrderPath.h"

#include <iostream>
#include <utility>

#include "slicing/travel/WipeTowerItem.h"

TravelOrderPath::TravelOrderPath() = default;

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
    other.forcedWipeTowers.clear();
    other.forcedWipeTowersDone.clear();
}

TravelOrderPath& TravelOrderPath::operator=(const TravelOrderPath& other)
{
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

void TravelOrderPath::keepSegmentsFlat()
{
    if (paths.empty())
        return;
    for (const ClipperLib::Path& path : paths)
        if (path.size() != 2)
            return;
    segments.reserve(segments.size() + 2 * paths.size());
    for (const ClipperLib::Path& path : paths)
        segments.insert(segments.end(), path.begin(), path.end());
    ClipperLib::Paths().swap(paths);
}

ClipperLib::Paths TravelOrderPath::allPaths() const
{
    ClipperLib::Paths all;
    all.reserve(pathCount());
    all = paths;
    for (size_t k = 0; k + 1 < segments.size(); k += 2)
        all.push_back(ClipperLib::Path{segments[k], segments[k + 1]});
    return all;
}

void TravelOrderPath::attachWipeTower(WipeTowerItem* item, bool owned)
{
    if (ownsWipeTower && wipeTower != item)
        delete wipeTower;
    wipeTower = item;
    ownsWipeTower = owned && item;
    done = false;
}

void TravelOrderPath::releaseWipeTowers()
{
    if (ownsWipeTower)
        delete wipeTower;
    wipeTower = nullptr;
    ownsWipeTower = false;
    forcedWipeTowers.clear();
    forcedWipeTowersDone.clear();
}

void TravelOrderPath::appendForcedWipeTower(WipeTowerItem* item)
{
    forcedWipeTowers.emplace_back(item);
    forcedWipeTowersDone.push_back(false);
}

void TravelOrderPath::dump() const
{
    std::cout << "debug" << " debug start" << std::endl;
    std::cout << " TravelOrderPath = " << static_cast<const void*>(this) << std::endl;
    const ClipperLib::Paths all = allPaths();
    std::cout << "paths.size() = " << all.size() << std::endl;
    for (const ClipperLib::Path& path : all)
        for (const ClipperLib::IntPoint& p : path)
            std::cout << "(" << p.X << "," << p.Y << ")" << ",";
    std::cout << std::endl;
    if (wipeTower)
        std::cout << "WipeTower = " << static_cast<const void*>(wipeTower) << std::endl;
    std::cout << "debug" << " debug end" << std::endl;
}
