/*
 * Works out which extruder and tool belong to a piece of the travel order, and keeps records of
 * tool use. Lookups in extruder lists go through two helpers that cope with short or missing lists
 * by logging a warning and falling back, so callers must still expect null. The current tool lives
 * in a shared state that is created on first use and then changed in place. The remaining
 * functions walk the item tree recursively to collect tool names, used-tool labels and, for paths
 * marked for the wipe tower, the range of layers in which each tool is needed.
 */
#include "slicing/travel/ToolTracking.h"

#include <algorithm>

#include "geometry/Log.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/TravelTSP.h"

// Tries entry k, then the last entry, then the fallback, which may itself be null. With a list of
// A and B, k = 5 gives B; a null entry at k also leads to the last one. A null list logs the same
// warning as a short one.
GCodeExtruder* extruderAt(const ExtruderList* list, size_t k, GCodeExtruder* fallback,
                          const char* function)
{
    if (list && k < list->size() && (*list)[k])
        return (*list)[k];
    SLOG_WARNING(Travel) << function << " Warning : extruder list too short ";
    if (list && !list->empty() && list->back())
        return list->back();
    return fallback;
}

GCodeExtruder* extruderCyclic(const ExtruderList* list, size_t k, GCodeExtruder* fallback,
                              const char* function)
{
    // The empty list is caught before the modulo, which would divide by zero. With three
    // extruders, k = 7 picks entry 1, so the list repeats every three steps.
    if (!list || list->empty())
        return extruderAt(nullptr, 0, fallback, function);
    return extruderAt(list, k % list->size(), fallback, function);
}

GCodeExtruder* getLastGCodeExtruder(TravelTSP* const* lastTour)
{
    // Having no previous tour is a normal state and returns null without a log line; the error
    // below is kept for a tour whose item yields no extruder.
    if (!lastTour || !*lastTour || !(*lastTour)->item)
        return nullptr;
    const TravelTSP& tour = **lastTour;
    const TravelOrderNode& node = tour.item->node;
    GCodeExtruder* result = nullptr;
    // Inset paths take precedence when a node has both kinds. For infill a single extruder wins
    // over the advanced list, and insetLevel then serves as the index into that list.
    if (node.insetPaths)
        result = extruderAt(node.extruders.perimetersExtruder, tour.insetLevel,
                            node.extruders.infillExtruder, "getLastGCodeExtruder");
    else if (node.infillPath)
        result = node.extruders.infillExtruder
                     ? node.extruders.infillExtruder
                     : extruderAt(node.extruders.advancedInfillExtruder, tour.insetLevel,
                                  nullptr, "getLastGCodeExtruder");
    if (!result)
        SLOG_ERROR(Travel) << "getLastGCodeExtruder" << " Error ";
    return result;
}

bool isToolChange(const ToolState* state, const GCodeExtruder& extruder)
{
    return SliceGCodes::isToolChange(state, extruder);
}

void syncExtruderWithCurrentTool(const ToolState* state, GCodeExtruder& extruder, bool& same,
                                 const std::string& phase)
{
    SliceGCodes::syncExtruderWithCurrentTool(state, extruder, same, phase);
}

void setCurrentTool(ToolStatePtr& holder, GCodeExtruder* extruder)
{
    // An existing state is never overwritten here, so repeated calls keep the first extruder;
    // changeCurrentTool is the way to replace it.
    if (holder)
        return;
    holder = std::make_shared<ToolState>();
    holder->extruder = extruder;
    holder->extruders.push_back(extruder);
}

void changeCurrentTool(ToolStatePtr& holder, GCodeExtruder* extruder)
{
    if (!holder) {
        setCurrentTool(holder, extruder);
        return;
    }
    // Both names are held as copies, because the conditional yields a temporary whose life the
    // reference extends. They stay valid when the extruder is replaced below.
    const std::string& current = holder->extruder ? holder->extruder->tool : std::string();
    const std::string& next = extruder ? extruder->tool : std::string();
    // Tools are compared by name, not by extruder object. Going from one T0 extruder to another T0
    // extruder updates the current pointer but adds no history entry; going on to T1 adds one. The
    // null check makes a change from no extruder count as new even if the next tool name is empty.
    const bool sameTool = holder->extruder && current == next;
    holder->extruder = extruder;
    if (!sameTool)
        holder->extruders.push_back(extruder);
}

namespace {

void appendTools(const ExtruderList* list, std::vector<const GCodeExtruder*>& out)
{
    if (list)
        for (const GCodeExtruder* e : *list)
            out.push_back(e);
}

} // namespace

// Adds an item's own tools before those of its children and appends to what the caller passed in.
// With unique set, names already in the list on entry are therefore skipped too.
void getRawTools(const TravelOrderItem& item, std::vector<std::string>& tools, bool unique)
{
    const TravelOrderNode& node = item.node;
    std::vector<const GCodeExtruder*> own;
    auto insetTools = [&] { appendTools(node.extruders.perimetersExtruder, own); };
    auto infillTools = [&] {
        // The advanced list is read only when there is no single infill extruder, the same
        // precedence as in getLastGCodeExtruder.
        if (node.extruders.infillExtruder)
            own.push_back(node.extruders.infillExtruder);
        else
            appendTools(node.extruders.advancedInfillExtruder, own);
    };
    switch (node.type) {
    case TravelOrderItemInset: insetTools(); break;
    case TravelOrderItemInfill: infillTools(); break;
    case TravelOrderItemMergePaths:
        // A merged-paths item does not show its kind in its type; subtype 1 stands for insets and
        // 2 for infill.
        if (node.subtype == 1)
            insetTools();
        else if (node.subtype == 2)
            infillTools();
        else
            SLOG_WARNING(Travel) << "getRawTools" << " : error unknown child type";
        break;
    // Sequential items only group others, so they add nothing themselves and their tools come from
    // the recursion.
    case TravelOrderItemSequentialLayer:
    case TravelOrderItemSequentialIsland: break;
    default: SLOG_WARNING(Travel) << "getRawTools" << " unknown kind of type "; break;
    }
    for (const GCodeExtruder* e : own) {
        // Null list entries are passed on by appendTools and dropped here. An empty tool name is
        // only warned about and still added.
        if (!e)
            continue;
        if (e->tool.empty())
            SLOG_WARNING(Travel) << "getRawTools" << " empty tool found for " << item.name;
        if (unique && std::find(tools.begin(), tools.end(), e->tool) != tools.end())
            continue;
        tools.push_back(e->tool);
    }
    for (const TravelOrderItem* child : item.children)
        getRawTools(*child, tools, unique);
}

void recordUsedTool(TravelOrderItem& item, const GCodeExtruder& extruder)
{
    // Only direct repeats are dropped, so the order of changes survives: T0, T0, T1, T0 is
    // recorded as T0, T1, T0.
    if (item.usedTools.empty() || item.usedTools.back() != extruder.tool)
        item.usedTools.push_back(extruder.tool);
}

// Children come before the item's own labels, and nothing is merged across items: a child with T0
// under a parent with T0 gives T0 twice.
std::vector<std::string> collectNodeLabels(const TravelOrderItem& item)
{
    std::vector<std::string> labels;
    for (const TravelOrderItem* child : item.children) {
        const std::vector<std::string> sub = collectNodeLabels(*child);
        labels.insert(labels.end(), sub.begin(), sub.end());
    }
    labels.insert(labels.end(), item.usedTools.begin(), item.usedTools.end());
    return labels;
}

namespace {

void widen(ToolIntervals& intervals, const GCodeExtruder* extruder, uint32_t layer)
{
    if (!extruder)
        return;
    // A tool seen for the first time gets an entry with the default values of ToolInterval, and
    // these take part in the min and max. Layers may arrive in any order: an interval of 4 to 9
    // widened by layer 2 becomes 2 to 9.
    ToolInterval& interval = intervals[extruder->tool];
    interval.first = std::min(interval.first, layer);
    interval.last = std::max(interval.last, layer);
}

} // namespace

void updateToolIntervals(const TravelOrderItem& item, ToolIntervals& intervals, uint32_t layer)
{
    const TravelOrderNode& node = item.node;
    const ExtruderSelection& own = node.extruders;
    // The advanced list is indexed by layer, so the tool rotates from layer to layer: with three
    // extruders, layer 7 uses entry 1. If neither source gives an extruder, the null is ignored by
    // widen.
    if (node.infillPath && node.infillPath->wipeTower)
        widen(intervals,
              own.infillExtruder ? own.infillExtruder
                                 : extruderCyclic(own.advancedInfillExtruder, layer, nullptr,
                                                  "updateToolIntervals"),
              layer);
    // Inset path k belongs to perimeter extruder k; a list that is too short lends its last
    // extruder to the remaining paths.
    if (node.insetPaths && own.perimetersExtruder)
        for (size_t k = 0; k < node.insetPaths->size(); ++k)
            if ((*node.insetPaths)[k].wipeTower)
                widen(intervals,
                      extruderAt(own.perimetersExtruder, k, own.infillExtruder,
                                 "updateToolIntervals"),
                      layer);
    if (node.islandExtruders && !node.islandExtruders->empty()) {
        // Only the first row of extruder selections is read, and it serves every island; j picks
        // the selection within it and k the perimeter extruder.
        const std::vector<ExtruderSelection>& row = node.islandExtruders->front();
        for (const auto& island : node.islandGroups)
            for (size_t j = 0; j < island.size(); ++j)
                for (size_t k = 0; k < island[j].size(); ++k) {
                    if (!island[j][k].wipeTower)
                        continue;
                    // A group without a selection is skipped with a warning, not given the last
                    // one as extruderAt would do.
                    if (j >= row.size()) {
                        SLOG_WARNING(Travel) << "updateToolIntervals"
                                             << " Warning : extruder list too short ";
                        continue;
                    }
                    const ExtruderSelection& s = row[j];
                    // Unlike the node's own infill above, the sources do not exclude one another
                    // here: the infill, advanced and perimeter extruders of the selection each
                    // widen their tool's interval. The emptiness test avoids a needless warning
                    // from extruderCyclic.
                    widen(intervals, s.infillExtruder, layer);
                    if (s.advancedInfillExtruder && !s.advancedInfillExtruder->empty())
                        widen(intervals,
                              extruderCyclic(s.advancedInfillExtruder, layer, nullptr,
                                             "updateToolIntervals"),
                              layer);
                    if (s.perimetersExtruder)
                        widen(intervals,
                              extruderAt(s.perimetersExtruder, k, nullptr, "updateToolIntervals"),
                              layer);
                }
    }
    for (const TravelOrderItem* child : item.children)
        updateToolIntervals(*child, intervals, layer);
}
