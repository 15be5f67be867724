/*
 * Keeps the path data, tours and done flags of one order item. Path pointers may lead to records
 * of the slice or to merged records the node owns, and releasing tells the two apart. Done flags
 * exist on two levels, in the node's bit sets and in the path records themselves. The bit sets are
 * sized from the records, so the records must be in place before initDone.
 */
#include "slicing/travel/TravelOrderNode.h"

#include <stdexcept>

#include "geometry/Log.h"

// Members not listed take the defaults from the class: path pointers are null, done is false and
// the tours and groups are empty.
TravelOrderNode::TravelOrderNode(const TravelOrderNode& source)
    : travelConf(source.travelConf),
      type(source.type),
      subtype(source.subtype),
      extruders(source.extruders),
      islandExtruders(source.islandExtruders
                          ? std::make_unique<IslandExtruderRows>(*source.islandExtruders)
                          : nullptr),
      OutsideToInsidePerimeters(source.OutsideToInsidePerimeters),
      firstPass(source.firstPass)
{
}

TravelOrderNode::~TravelOrderNode() { release(); }

// Settings, type, subtype and the plain flags survive; a caller that wants a fresh node has to
// reset them itself.
void TravelOrderNode::release()
{
    infillTour.reset();
    insetTours.reset();
    islandExtruders.reset();
    islandPathDone.clear();
    pathDone.clear();
    extruders.release();
    islandOrder.clear();
    islandTours.clear();
    islandHeights.clear();
    islandGroups.clear();
    pathUsed.clear();
    releaseMerged();
    insetPaths = nullptr;
    infillPath = nullptr;
}

std::vector<TravelOrderPath>* TravelOrderNode::makeMergedInsets(size_t levels)
{
    // Drops merged infill as well as merged insets, so a node holds at most one kind of merged
    // records at a time. Pointers returned by earlier calls are invalid from here on.
    releaseMerged();
    mergedInsets = std::make_unique<std::vector<TravelOrderPath>>(levels);
    insetPaths = mergedInsets.get();
    return insetPaths;
}

TravelOrderPath* TravelOrderNode::makeMergedInfill()
{
    releaseMerged();
    mergedInfill = std::make_unique<TravelOrderPath>();
    infillPath = mergedInfill.get();
    return infillPath;
}

void TravelOrderNode::releaseMerged()
{
    // Compared before the records are freed. A pointer to the slice's own records does not match
    // and is kept; one to the merged records would otherwise dangle.
    if (mergedInsets && insetPaths == mergedInsets.get())
        insetPaths = nullptr;
    if (mergedInfill && infillPath == mergedInfill.get())
        infillPath = nullptr;
    mergedInsets.reset();
    mergedInfill.reset();
}

// Must follow any change in the number of records. Without insetPaths or groups the matching bits
// are left as they are.
void TravelOrderNode::initDone()
{
    done = false;
    if (insetPaths)
        pathDone.resize(insetPaths->size(), false);
    if (!islandGroups.empty()) {
        islandPathDone.resize(islandGroups.size());
        for (size_t i = 0; i < islandGroups.size(); ++i) {
            // Copies the shape of the groups: two islands with 3 and 1 children give rows of 3 and
            // 1 bit sets, each with one bit per level.
            islandPathDone[i].resize(islandGroups[i].size());
            for (size_t j = 0; j < islandGroups[i].size(); ++j)
                islandPathDone[i][j].resize(islandGroups[i][j].size(), false);
        }
    }
}

namespace {

void resetRecord(TravelOrderPath& record)
{
    record.done = false;
    record.pathDone.reset();
    // the dry runs mark the forced towers they walked; the next pass must write them again
    record.forcedWipeTowersDone.reset();
}

} // namespace

// Resets the bits and also the records behind the pointers. Those may belong to the slice, so
// everyone else using them sees the reset too. Tours and groups stay.
void TravelOrderNode::resetDone()
{
    done = false;
    pathDone.reset();
    for (auto& island : islandPathDone)
        for (TravelBits& bits : island)
            bits.reset();
    if (insetPaths)
        for (TravelOrderPath& record : *insetPaths)
            resetRecord(record);
    if (infillPath)
        resetRecord(*infillPath);
    for (auto& island : islandGroups)
        for (auto& child : island)
            for (TravelOrderPath& record : child)
                resetRecord(record);
}

// Looks at the level bits alone; neither the done flag nor the island bits count.
bool TravelOrderNode::allDone() const { return pathDone.all(); }

bool TravelOrderNode::isDone(size_t level) const
{
    if (level >= pathDone.size())
        throw std::out_of_range("TravelOrderNode::isDone");
    return pathDone[level];
}

bool TravelOrderNode::isGroupDone(size_t island, size_t child) const
{
    return islandPathDone.at(island).at(child).all();
}

bool TravelOrderNode::isGroupElementDone(size_t island, size_t child, size_t level) const
{
    // A bad island or child throws from at(); the level is tested by hand so that it throws the
    // same exception type.
    const TravelBits& bits = islandPathDone.at(island).at(child);
    if (level >= bits.size())
        throw std::out_of_range("TravelOrderNode::isGroupElementDone");
    return bits[level];
}

void TravelOrderNode::dump() const
{
    // Leaves early so that the records are not walked when debug logging is off.
    if (!logging::enabled(LogLevel::Debug, LogCategory::Travel))
        return;
    SLOG_DEBUG(Travel) << "debug" << " debug start";
    if (insetPaths)
        for (const TravelOrderPath& record : *insetPaths)
            record.dump();
    if (infillPath)
        infillPath->dump();
    SLOG_DEBUG(Travel) << "debug" << " debug end";
}
