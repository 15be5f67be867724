#include "slicing/travel/TravelOrderPath.h"

#include <iostream>
#include <utility>

#include "slicing/travel/WipeTowerItem.h"

TravelOrderPath::TravelOrderPath() = default;

TravelOrderPath::TravelOrderPath(const TravelOrderPath& other)
    : paths(other.paths),
      wipeTower(other.wipeTower),
      ownsWipeTower(false),
      done(other.done),
      pathDone(other.pathDone)
{
}

TravelOrderPath::TravelOrderPath(TravelOrderPath&& other) noexcept
    : paths(std::move(other.paths)),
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
    std::cout << "paths.size() = " << paths.size() << std::endl;
    for (const ClipperLib::Path& path : paths)
        for (const ClipperLib::IntPoint& p : path)
            std::cout << "(" << p.X << "," << p.Y << ")" << ",";
    std::cout << std::endl;
    if (wipeTower)
        std::cout << "WipeTower = " << static_cast<const void*>(wipeTower) << std::endl;
    std::cout << "debug" << " debug end" << std::endl;
}
