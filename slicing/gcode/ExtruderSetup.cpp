/*
 * Readies the extruder records that a slice's print-order tree carries in its items and path
 * groups. Three passes change them from the root down: one puts the first-layer overrides in, one
 * sets the layer thickness of a raft layer, and one prepares the records by item type. A selection
 * may borrow its records from a copy shared by the slices, so a pass makes a selection the item's
 * own before it writes values that belong to one slice. The first-layer pass also points the
 * slice's fan and bed settings at fields of the slice itself. The other functions look up a record
 * by phase name or log the records.
 */
#include "slicing/gcode/ExtruderSetup.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "geometry/Log.h"
#include "slicing/gcode/FirstLayerSettings.h"
#include "slicing/gcode/SliceGCodes.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/gcode/FirstLayerOverrides.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelTSP.h"

namespace {

// The values that `node.type` is compared with. kNone and kLayer have no case in the switches
// below, so such items only pass the work on to their children.
enum ItemType : uint32_t { kNone = 0, kInset = 1, kInfill = 2, kMerge = 3, kLayer = 4, kIsland = 5 };


// The override of the perimeter or infill kind for one selection of a path group.
void overrideSelection(SliceGCodes& g, ExtruderSelection* s, const std::string& phase,
                       const FirstLayerSettings& settings, bool perimeter)
{
    if (!s)
        return;
    if (perimeter)
        setupPerimeterFirstLayer(g, s->perimetersExtruder, phase, settings);
    else
        setupInfillFirstLayer(g, s->infillExtruder, phase, settings);
}

// The selections carried by the item's path groups, each once.
void overrideGroups(SliceGCodes& g, TravelOrderItem& item, const FirstLayerSettings& settings)
{
    std::set<const ExtruderSelection*> seen;
    for (TravelTSP* tour : item.tours) {
        // Several path groups may point to one selection. The set lets the override reach it once:
        // three groups of which two share a selection give two calls.
        if (!tour || !tour->extruderSelection || !seen.insert(tour->extruderSelection).second)
            continue;
        // Kind and phase name come from the group's own item when it has one, and from the item
        // being walked otherwise.
        const bool perimeter = tour->item && tour->item->node.type == kInset;
        const std::string& phase = tour->item ? tour->item->name : item.name;
        overrideSelection(g, tour->extruderSelection, phase, settings,
                          perimeter || (!tour->item && item.node.type == kInset));
    }
}

bool walksTour(const TravelTSP* tour) { return tour && !tour->order.empty(); }

// True when the item or a descendant has a tour with steps: the passes write the
// extruders of such items (an empty tour, as an infill item without paths has, writes none).
bool printsTours(const TravelOrderItem& item)
{
    // The item's own tours are tested before the children, and the search ends at the first tour
    // with steps.
    for (const TravelTSP* tour : item.tours)
        if (walksTour(tour))
            return true;
    for (const TravelOrderItem* child : item.children)
        if (child && printsTours(*child))
            return true;
    return false;
}

// The extruders that the passes write stop borrowing the shared copy of the slices.
void ownWrittenSelections(TravelOrderItem& item)
{
    // an inset item's tour writes the extruder of its level only
    const bool perimeter =
        item.node.type == kInset || (item.node.type == kMerge && item.node.subtype == 1);
    // Borrowing ends only where something is printed. An item without printed tours keeps the
    // shared records, which spares the copies.
    if (item.node.extruders.borrows() && printsTours(item)) {
        // A leaf inset item owns just the levels its tours print: with tours of levels 0 and 2,
        // only those two are asked for. With children, the whole selection is taken.
        if (perimeter && item.children.empty()) {
            for (const TravelTSP* tour : item.tours)
                if (walksTour(tour))
                    item.node.extruders.ownPerimeterLevel(tour->insetLevel);
        } else {
            item.node.extruders.own();
        }
    }
    // No check for repeated selections here, unlike in `overrideGroups`: two tours may share a
    // selection and print different levels, and each level has to be owned.
    for (TravelTSP* tour : item.tours)
        if (walksTour(tour) && tour->extruderSelection) {
            if (perimeter)
                tour->extruderSelection->ownPerimeterLevel(tour->insetLevel);
            else
                tour->extruderSelection->own();
        }
}

// The dialect's retraction for every extruder of a selection (see FirstLayerOverrides.h).
void useDialectRetraction(const SliceGCodes& g, const ExtruderSelection& s)
{
    // This picks the overload that takes a single extruder, so it is not a recursion.
    useDialectRetraction(g, s.infillExtruder);
    for (const ExtruderList* list : {s.perimetersExtruder, s.advancedInfillExtruder})
        if (list)
            for (GCodeExtruder* e : *list)
                useDialectRetraction(g, e);
}

// Every selection of the item and its groups stops borrowing.
void ownAllSelections(TravelOrderItem& item)
{
    // Unlike `ownWrittenSelections`, this doesn't ask whether anything is printed. It serves the
    // passes that change every record of a selection, where one still borrowed would carry the
    // change into the shared copy.
    item.node.extruders.own();
    for (TravelTSP* tour : item.tours)
        if (tour && tour->extruderSelection)
            tour->extruderSelection->own();
}

} // namespace

// Finds the records by the exact phase name of the item. `advanced` is cleared on every call, but
// `perimeters` and `infill` are assigned only when their kind matches and otherwise keep what the
// caller had in them. The pointers handed out are those of the item's selection, not copies.
void setExtruderFromItem(SliceGCodes&, const TravelOrderItem* item, bool& found,
                         std::vector<GCodeExtruder*>*& perimeters, GCodeExtruder*& infill,
                         std::vector<GCodeExtruder*>*& advanced)
{
    advanced = nullptr;
    if (!item) {
        found = false;
        return;
    }
    static const std::set<std::string> perimeterPhases = {
        "Insets", "Skirt Insets", "Brim Insets", "Supports Bed Insets", "Supports Object Insets",
        "Raft Insets"};
    static const std::set<std::string> advancedPhases = {"Infills", "Top/Bottom", "Top",
                                                         "Bottom"};
    static const std::set<std::string> infillPhases = {
        "Supports Bed Infills",          "Supports Object Infills",
        "Supports Bed Top Infills",      "Supports Object Top Infills",
        "Supports Object Bottom Infills", "Supports Bed Bottom Infills",
        "Raft Infills",                  "Raft Thin Infills",
        "Raft Thick Infills"};
    const ExtruderSelection& s = item->node.extruders;
    // `found` tells that the name was recognised, not that a record exists: the pointer handed out
    // may still be null.
    found = true;
    if (perimeterPhases.count(item->name)) {
        perimeters = s.perimetersExtruder;
    } else if (advancedPhases.count(item->name)) {
        // These phases hand out both the single infill extruder and the advanced list.
        infill = s.infillExtruder;
        advanced = s.advancedInfillExtruder;
    } else if (infillPhases.count(item->name)) {
        infill = s.infillExtruder;
    } else {
        SLOG_WARNING(GCode) << "setExtruderFromItem"
                            << " : Warning : no match for  <<" << item->name << ">>";
        found = false;
    }
}

void setupSequentialIslandExtruders(SliceGCodes& g, TravelOrderItem* item)
{
    if (!item || !item->node.islandExtruders)
        return;
    // One inner vector per island, whose entry j belongs to child j of the item.
    for (const std::vector<ExtruderSelection>& island : *item->node.islandExtruders) {
        if (item->children.size() != island.size())
            SLOG_ERROR(GCode) << "setupSequentialIslandExtruders" << " Error ";
        // On a size mismatch the error is logged and the common part is still handled: with three
        // children and two entries, children 0 and 1 are prepared.
        for (size_t j = 0; j < island.size() && j < item->children.size(); ++j) {
            const TravelOrderItem* child = item->children[j];
            const ExtruderSelection& entry = island[j];
            if (!child)
                continue;
            if (child->node.type == kInset) {
                prepareExtruders(g, entry.perimetersExtruder);
            } else if (child->node.type == kInfill) {
                // The child's own selection decides which kinds are in use, while the record
                // prepared is the one of the island's entry.
                if (child->node.extruders.infillExtruder)
                    prepareExtruder(g, entry.infillExtruder);
                if (child->node.extruders.advancedInfillExtruder)
                    prepareExtruders(g, entry.advancedInfillExtruder);
            }
        }
    }
}

// Uses the `prepareExtruder` that takes no slice, so the result depends on the record alone and
// can serve every slice that borrows it.
void prepareSharedExtruders(const ExtruderSelection& block)
{
    prepareExtruder(block.infillExtruder);
    for (const ExtruderList* list : {block.perimetersExtruder, block.advancedInfillExtruder})
        if (list)
            for (GCodeExtruder* e : *list)
                prepareExtruder(e);
}

void setupExtruders(SliceGCodes& g, TravelOrderItem* item)
{
    if (!item)
        return;
    if (g.dialect == GCodeDialect::UltiGCode) {
        // the dialect changes the extruders' retraction: every selection takes its own
        // copies, the path groups' ones included
        ownAllSelections(*item);
        // Comes after the owning step above, so the changed retraction stays out of the shared
        // copy, and before the preparation below.
        useDialectRetraction(g, item->node.extruders);
        for (TravelTSP* tour : item->tours)
            if (tour && tour->extruderSelection)
                useDialectRetraction(g, *tour->extruderSelection);
    }
    // a borrowed extruder is prepared in the shared copy: the same values for every slice
    ownWrittenSelections(*item);
    ExtruderSelection& s = item->node.extruders;
    switch (item->node.type) {
    case kInset:
        prepareExtruders(g, s.perimetersExtruder);
        break;
    case kInfill:
        prepareExtruder(g, s.infillExtruder);
        prepareExtruders(g, s.advancedInfillExtruder);
        break;
    // For merged paths the subtype names the record: 1 the perimeter list, 2 the single infill
    // extruder, any other value the advanced list.
    case kMerge:
        if (item->node.subtype == 1)
            prepareExtruders(g, s.perimetersExtruder);
        else if (item->node.subtype == 2)
            prepareExtruder(g, s.infillExtruder);
        else
            prepareExtruders(g, s.advancedInfillExtruder);
        break;
    // Prepares the per-island entries; the children's own selections follow in the recursion
    // below.
    case kIsland:
        setupSequentialIslandExtruders(g, item);
        break;
    default:
        break;
    }
    for (TravelOrderItem* child : item->children)
        setupExtruders(g, child);
}

void describePerimeterExtruders(const std::vector<GCodeExtruder*>* list)
{
    // The level is tested first, so that the loop costs nothing when debug output is off.
    if (!list || !logging::enabled(LogLevel::Debug, LogCategory::GCode))
        return;
    const char* const tag = "describePerimeterExtruders";
    for (size_t i = 0; i < list->size(); ++i) {
        const GCodeExtruder* e = (*list)[i];
        if (!e)
            continue;
        SLOG_DEBUG(GCode) << tag << "Flow[" << i << "] = " << e->flow;
        SLOG_DEBUG(GCode) << tag << "WriteSpeed[" << i << "] = " << e->writeSpeed;
        SLOG_DEBUG(GCode) << tag << "MoveSpeed[" << i << "] = " << e->moveSpeed;
    }
}

// Does not test the log level itself; `dumpItemExtruders` has done so before the call.
void dumpExtruder(const GCodeExtruder* e)
{
    if (!e)
        return;
    SLOG_DEBUG(GCode) << "Flow = " << e->flow;
    SLOG_DEBUG(GCode) << "WriteSpeed = " << e->writeSpeed;
    SLOG_DEBUG(GCode) << "MoveSpeed = " << e->moveSpeed;
}

void dumpItemExtruders(const TravelOrderItem* item)
{
    if (!item || !logging::enabled(LogLevel::Debug, LogCategory::GCode))
        return;
    const ExtruderSelection& s = item->node.extruders;
    if (item->node.type == kInset) {
        describePerimeterExtruders(s.perimetersExtruder);
        // The address shows sharing: two items that log the same one use the same list.
        SLOG_DEBUG(GCode) << " Perimeters (void*) = "
                          << static_cast<const void*>(s.perimetersExtruder);
    } else if (item->node.type == kInfill) {
        dumpExtruder(s.infillExtruder);
        SLOG_DEBUG(GCode) << " Infill (void*) = " << static_cast<const void*>(s.infillExtruder);
    }
    for (const TravelOrderItem* child : item->children)
        dumpItemExtruders(child);
}

// Applies the first-layer values to the item and everything below it. The slice's own values are
// set again at each item, with the same result since `settings` is passed down unchanged.
void setupFirstLayer(SliceGCodes& g, TravelOrderItem* item, const FirstLayerSettings& settings)
{
    if (!item)
        return;
    // the values belong to the slice and live as long as it
    // (below zero: no override, the slice keeps the fan and bed it had)
    if (settings.fanSpeed >= 0.0) {
        // Capped at 255, then cut to a whole number: 300 gives 255 and 127.9 gives 127. Zero
        // counts as an override and gives 0.
        g.firstLayerFanSpeed = static_cast<int32_t>(std::trunc(std::min(settings.fanSpeed, 255.0)));
        // The pointer leads into `g` itself, so `g` has to stay where it is while the pointer is
        // used. The same holds for the bed temperature below.
        g.fanSpeed = &g.firstLayerFanSpeed;
    }
    if (settings.bedTemperature >= 0.0) {
        g.firstLayerBedTemperature = settings.bedTemperature;
        g.platerTemperature = &g.firstLayerBedTemperature;
    }
    // a tool first used on the first layer waits at this (at or below zero: its own)
    g.firstLayerExtruderTemperature = settings.extruderTemperature;

    // Has to come before the overrides: written into a borrowed record, first-layer values would
    // show up in other slices.
    ownAllSelections(*item);
    ExtruderSelection& s = item->node.extruders;
    switch (item->node.type) {
    case kInset:
        setupPerimeterFirstLayer(g, s.perimetersExtruder, item->name, settings);
        overrideGroups(g, *item, settings);
        break;
    case kInfill:
        setupInfillFirstLayer(g, s.infillExtruder, item->name, settings);
        if (s.advancedInfillExtruder)
            for (GCodeExtruder* e : *s.advancedInfillExtruder)
                setupInfillFirstLayer(g, e, item->name, settings);
        overrideGroups(g, *item, settings);
        break;
    case kIsland:
        if (item->node.islandExtruders)
            for (std::vector<ExtruderSelection>& island : *item->node.islandExtruders) {
                if (item->children.size() != island.size())
                    SLOG_ERROR(GCode) << "setupFirstLayer" << " Error ";
                // Entry j is paired with child j as in `setupSequentialIslandExtruders`, and the
                // child's name serves as the phase.
                for (size_t j = 0; j < island.size() && j < item->children.size(); ++j) {
                    const TravelOrderItem* child = item->children[j];
                    ExtruderSelection& entry = island[j];
                    if (!child)
                        continue;
                    if (child->node.type == kInset) {
                        setupPerimeterFirstLayer(g, entry.perimetersExtruder, child->name,
                                                 settings);
                    } else if (child->node.type == kInfill) {
                        if (child->node.extruders.infillExtruder)
                            setupInfillFirstLayer(g, entry.infillExtruder, child->name,
                                                  settings);
                        if (child->node.extruders.advancedInfillExtruder &&
                            entry.advancedInfillExtruder)
                            for (GCodeExtruder* e : *entry.advancedInfillExtruder)
                                setupInfillFirstLayer(g, e, child->name, settings);
                    }
                }
            }
        overrideGroups(g, *item, settings);
        break;
    default:
        break;
    }
    for (TravelOrderItem* child : item->children)
        setupFirstLayer(g, child, settings);
}

namespace {

// Writes the thickness, in mm, into each record of the selection; null lists and null records are
// skipped.
void setLayerThickness(ExtruderSelection& s, double layerMm)
{
    for (ExtruderList* list : {s.perimetersExtruder, s.advancedInfillExtruder})
        if (list)
            for (GCodeExtruder* e : *list)
                if (e)
                    e->layerThickness = layerMm;
    if (s.infillExtruder)
        s.infillExtruder->layerThickness = layerMm;
}

} // namespace

void setupRaftLayer(TravelOrderItem* item, double layerMm)
{
    // Written as a negation so that NaN is turned away along with zero and negative values.
    if (!item || !(layerMm > 0.0))
        return;
    // The thickness belongs to this layer alone, so the records must be the item's own before it
    // is written.
    ownAllSelections(*item);
    setLayerThickness(item->node.extruders, layerMm);
    // A selection shared by several groups is simply written again with the same value, so repeats
    // need no check.
    for (TravelTSP* tour : item->tours)
        if (tour && tour->extruderSelection)
            setLayerThickness(*tour->extruderSelection, layerMm);
    for (TravelOrderItem* child : item->children)
        setupRaftLayer(child, layerMm);
}
