/*
 * Turns a tree of travel configurations into the tree of items the planner works on, fills it with
 * a slice's paths, and writes it out as log lines or SVG pictures. buildTravelOrderTree comes
 * first, as it replaces the items below the root; setPhaseData and propagateSlice then hand path
 * records and the slice down to the items that exist at that moment, so both are needed again
 * after a rebuild. The dump functions only read the tree and do nothing unless debug logging is on
 * for travel. The picture writers share one file format, in which a later call adds its shapes to
 * the picture already there.
 */
#include "slicing/travel/TravelOrderTree.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "geometry/Log.h"
#include "slicing/travel/TravelOrder.h"
#include "slicing/travel/TravelOrderConfiguration.h"

namespace {

// Where one print phase finds its records in PhaseData, as pointers to members. An entry sets one
// of the two: `insets` for phases planned as rings, `infill` for the others. Only the raft infill
// entry leaves both null.
struct PhaseSlot {
    std::vector<TravelOrderPath>* PhaseData::*insets;
    TravelOrderPath* PhaseData::*infill;
};

// Table order of kPrintPhaseNames.
const PhaseSlot kPhaseSlots[kPrintPhaseCount] = {
    {&PhaseData::insets, nullptr},
    {nullptr, &PhaseData::infills},
    {nullptr, &PhaseData::topBottom},
    {&PhaseData::supportsBedInsets, nullptr},
    {nullptr, &PhaseData::supportsBedInfills},
    {&PhaseData::supportsObjectInsets, nullptr},
    {nullptr, &PhaseData::supportsObjectInfills},
    {&PhaseData::skirtInsets, nullptr},
    {&PhaseData::brimInsets, nullptr},
    {nullptr, &PhaseData::top},
    {nullptr, &PhaseData::bottom},
    {nullptr, &PhaseData::supportsBedTopInfills},
    {nullptr, &PhaseData::supportsObjectTopInfills},
    {nullptr, &PhaseData::supportsObjectBottomInfills},
    {nullptr, &PhaseData::supportsBedBottomInfills},
    {nullptr, nullptr}, // "Raft Infills": always none
    {&PhaseData::raftInsets, nullptr},
    {nullptr, &PhaseData::raftThinInfills},
    {nullptr, &PhaseData::raftThickInfills},
};

// Index of the entry of kPhaseSlots that has neither member set. It has to move with that entry
// when phases are added or reordered.
constexpr int kRaftInfills = 15;

const char* const kPictureHeader =
    "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\" xmlns=\"http://www.w3.org/2000/svg\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n";
// openPicture recognises a finished picture by exactly these last characters, so each writer must
// put them out last, or the next call refuses the file.
const std::string kPictureFooter = "</svg>\n";

// Opens "output/" + name + ".svg" for one more picture under its one root element: a new
// file gets the root's start tag, an existing picture loses its end tag, which the caller
// writes again after its own elements. False when the file cannot be opened, or when it
// holds something that does not end as a picture does.
bool openPicture(std::ofstream& out, const std::string& name)
{
    const std::string file = "output/" + name + ".svg";
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // A missing file ends up here too, since file_size reports it as an error.
    if (error || size == 0) {
        out.open(file, std::ios::app);
        if (out)
            out << kPictureHeader;
        return bool(out);
    }
    // The sizes are unsigned: without this test the subtraction below would wrap for a file
    // shorter than the end tag.
    if (size < kPictureFooter.size())
        return false;
    std::string tail(kPictureFooter.size(), '\0');
    {
        // The end tag has 7 characters, so for a file of 500 bytes reading starts at 493. The
        // block closes the reader before the file is cut and opened again.
        std::ifstream in(file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(size - tail.size()));
        if (!in.read(&tail[0], static_cast<std::streamsize>(tail.size())) || tail != kPictureFooter)
            return false;
    }
    // From here on the file has no end tag until the caller writes one.
    std::filesystem::resize_file(file, size - tail.size(), error);
    if (error)
        return false;
    out.open(file, std::ios::app);
    return bool(out);
}

// A closed path with stroke width 50, under `id` when one is given.
void writeOutlinePath(std::ostream& out, const ClipperLib::Path& path, const char* colour,
                     const std::string& id = std::string())
{
    out << "<path ";
    if (!id.empty())
        out << "id=\"" << id << "\" ";
    out << "d=\"M";
    // The points (0,0) and (10,0) give "M 0 0 L 10 0 Z". An empty path would leave a command
    // without coordinates, so the callers skip those.
    for (size_t p = 0; p < path.size(); ++p)
        out << (p ? " L " : " ") << path[p].X << " " << path[p].Y;
    out << " Z\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"50\" />\n";
}

// Adds an item for each non-null child configuration, in configuration order and depth first.
// Layer and mesh index are inherited, so `parent` must hold its own before the call. The slice is
// not set here.
void buildChildren(TravelOrderItem& parent, const TravelOrderConfiguration& configuration,
                   SharedExtruderBlocks* blocks)
{
    parent.children.reserve(parent.children.size() + configuration.children.size());
    for (const TravelOrderConfiguration* child : configuration.children) {
        if (!child)
            continue;
        auto* item = new TravelOrderItem();
        item->name = child->Name;
        item->parent = &parent;
        item->layerIndex = parent.layerIndex;
        item->meshIndex = parent.meshIndex;
        parent.children.push_back(item);
        item->node.travelConf = child->Configuration;
        item->node.type = child->Type;
        item->node.subtype = child->subtype;
        item->node.OutsideToInsidePerimeters = child->OutsideToInsidePerimeters;
        // The block is keyed by the address of the configuration's extruders: the first item met
        // makes it, and items built later from the same configuration borrow it. The configuration
        // must therefore stay at its address while the map is in use. Without a map the item gets
        // its own extruders.
        if (blocks) {
            std::shared_ptr<const ExtruderSelection>& block = (*blocks)[&child->extruders];
            if (!block)
                block = ExtruderSelection::makeShared(child->extruders);
            item->node.extruders.borrow(block);
        } else {
            item->node.extruders = child->extruders;
        }
        // The item gets rows of its own, so changing them leaves the configuration as it was; with
        // none configured the pointer stays as the new item had it.
        if (child->islandExtruders)
            item->node.islandExtruders =
                std::make_unique<IslandExtruderRows>(*child->islandExtruders);
        item->debugOutput = child->Debug;
        buildChildren(*item, *child, blocks);
    }
}

// Lists the indexes of the set entries: with entries 0 and 3 set, the line gets "0,3,". A null
// tour or one without retractions prints a null pointer and no indexes.
void retractionDump(const TravelTSP* tour)
{
    std::ostringstream line;
    line << " retraction = " << static_cast<const void*>(tour ? tour->retractions.get() : nullptr);
    if (tour && tour->retractions)
        for (size_t i = 0; i < tour->retractions->size(); ++i)
            if ((*tour->retractions)[i])
                line << i << ",";
    SLOG_DEBUG(Travel) << line.str();
}

void wipeSlots(const WipeList* list)
{
    SLOG_DEBUG(Travel) << static_cast<const void*>(list);
    if (!list)
        return;
    for (size_t i = 0; i < list->size(); ++i) {
        // A slot may be null. It is logged with its index, so the numbering still matches the
        // tour's list.
        const WipeRecord* record = (*list)[i].get();
        if (!record) {
            SLOG_DEBUG(Travel) << "No wipe " << i;
            continue;
        }
        std::ostringstream line;
        line << i << " ";
        for (const ClipperLib::IntPoint& p : record->points)
            line << "(" << p.X << "," << p.Y << "),";
        line << " (" << record->stopPoint.X << "," << record->stopPoint.Y << ")"
             << " repetition = " << record->repetition
             << " backAndForth = " << record->backAndForth;
        SLOG_DEBUG(Travel) << line.str();
    }
}

void wipeDump(const TravelTSP* tour)
{
    if (!tour) {
        SLOG_DEBUG(Travel) << "debugWipeRetractionsHelper" << " null TravelTSP ";
        return;
    }
    SLOG_DEBUG(Travel) << " Wipe Before Retraction BEGIN ";
    wipeSlots(tour->wipeBeforeRetraction.get());
    SLOG_DEBUG(Travel) << " Wipe Before Retraction END ";
    SLOG_DEBUG(Travel) << " Wipe After Retraction BEGIN ";
    wipeSlots(tour->wipeAfterRetraction.get());
    SLOG_DEBUG(Travel) << " Wipe After Retraction END ";
}

// Logs an item before its children and passes its tours to `dumpTour`. An infill item passes its
// pointer even when no tour was made, so `dumpTour` must accept null; an inset item passes one
// tour per inset.
template <typename TourDump>
void walkTours(const TravelOrderItem& item, const char* name, TourDump dumpTour)
{
    SLOG_DEBUG(Travel) << name << " : " << item.name;
    const TravelOrderNode& node = item.node;
    switch (node.type) {
    case TravelOrderItemInfill:
        dumpTour(node.infillTour.get());
        break;
    case TravelOrderItemInset:
        if (node.insetTours)
            for (size_t k = 0; k < node.insetTours->size(); ++k) {
                SLOG_DEBUG(Travel) << " inset = " << k;
                dumpTour(&(*node.insetTours)[k]);
            }
        break;
    // These kinds only group other items: nothing is dumped for them, but their children are still
    // walked below.
    case TravelOrderItemMergePaths:
    case TravelOrderItemSequentialLayer:
    case TravelOrderItemSequentialIsland:
        break;
    default:
        SLOG_DEBUG(Travel) << name << " unknown kind of type ";
    }
    for (const TravelOrderItem* child : item.children)
        walkTours(*child, name, dumpTour);
}

} // namespace

// Finds each item's records by its name: an item at phase 3, for example, gets `supportsBedInsets`
// as its inset paths. A name that is no print phase keeps the paths it had, yet still takes
// `firstPass` and passes the data on. Only pointers are handed over, so the records must outlive
// their use through the tree, while `data` itself need not.
void setPhaseData(TravelOrderItem& item, const PhaseData& data, bool firstPass)
{
    const int phase = printPhaseIndex(item.name);
    // Handled apart because its slot has no member pointer: the general branch would read through
    // a null one.
    if (phase == kRaftInfills) {
        item.node.infillPath = nullptr;
    } else if (phase >= 0) {
        const PhaseSlot& slot = kPhaseSlots[phase];
        if (slot.insets)
            item.node.insetPaths = data.*slot.insets;
        else
            item.node.infillPath = data.*slot.infill;
    }
    item.node.firstPass = firstPass;
    for (TravelOrderItem* child : item.children)
        setPhaseData(*child, data, firstPass);
}

// Overwrites the slice of every descendant with the item's own, which must be set beforehand.
void propagateSlice(TravelOrderItem& item)
{
    for (TravelOrderItem* child : item.children) {
        child->slice = item.slice;
        propagateSlice(*child);
    }
}

// Looks through merge items only. An inset inside nested merges counts, while one below a
// sequential layer or island does not; the item's own type is not tested.
bool hasInsetChild(const TravelOrderItem& item)
{
    for (const TravelOrderItem* child : item.children) {
        if (child->node.type == TravelOrderItemInset)
            return true;
        if (child->node.type == TravelOrderItemMergePaths && hasInsetChild(*child))
            return true;
    }
    return false;
}

void resetPathsDone(TravelOrderItem& item)
{
    item.node.resetDone();
    for (TravelOrderItem* child : item.children)
        resetPathsDone(*child);
}

// Rebuilds everything below the root, which itself stays in place and takes only its name, type,
// perimeter direction and travel configuration from `root`. The old items are deleted, so pointers
// to them, or to tours their nodes own, must not be used afterwards.
void buildTravelOrderTree(TravelOrder& order, const TravelOrderConfiguration& root,
                          SharedExtruderBlocks* blocks)
{
    TravelOrderItem& item = order.root();
    for (TravelOrderItem* child : item.children)
        delete child;
    // buildChildren appends, so the deleted pointers have to go first.
    item.children.clear();
    item.name = root.Name;
    item.node.type = root.Type;
    item.node.OutsideToInsidePerimeters = root.OutsideToInsidePerimeters;
    item.node.travelConf = root.Configuration;
    buildChildren(item, root, blocks);
}

void debugOrder(const TravelOrderItem& item)
{
    if (!logging::enabled(LogLevel::Debug, LogCategory::Travel))
        return;
    SLOG_DEBUG(Travel) << "debugOrder" << " : " << item.name;
    for (const TravelOrderItem* child : item.children)
        debugOrder(*child);
}

void dumpTree(const TravelOrderItem& item)
{
    if (!logging::enabled(LogLevel::Debug, LogCategory::Travel))
        return;
    item.node.dump();
    for (const TravelOrderItem* child : item.children)
        dumpTree(*child);
}

void debugRetractions(const TravelOrderItem& item)
{
    // walkTours has no level test of its own; this one saves the walk and the building of its
    // lines.
    if (!logging::enabled(LogLevel::Debug, LogCategory::Travel))
        return;
    walkTours(item, "debugRetractions", retractionDump);
}

void debugWipeRetractions(const TravelOrderItem& item)
{
    if (!logging::enabled(LogLevel::Debug, LogCategory::Travel))
        return;
    walkTours(item, "debugWipeRetractions", wipeDump);
}

// The colour follows the island index and repeats after four, so islands 1 and 5 are both blue.
// False means that the picture could not be opened or that the stream failed while writing.
bool writeIslandPicture(const TravelOrderItem& item, const std::string& name)
{
    std::ofstream out;
    if (!openPicture(out, name))
        return false;
    static const char* const colours[4] = {"black", "blue", "red", "green"};
    const auto& groups = item.node.islandGroups;
    for (size_t i = 0; i < groups.size(); ++i) {
        out << "<!-- Island = " << i << " -->\n";
        for (size_t j = 0; j < groups[i].size(); ++j) {
            out << "<!-- Children = " << j << " -->\n";
            for (size_t k = 0; k < groups[i][j].size(); ++k) {
                out << "<!-- Insets = " << k << " -->\n";
                for (const ClipperLib::Path& path : groups[i][j][k].paths)
                    if (!path.empty())
                        writeOutlinePath(out, path, colours[i % 4]);
            }
        }
    }
    out << kPictureFooter;
    return bool(out);
}

bool writePathsPicture(const ClipperLib::Paths& paths, const std::string& name)
{
    std::ofstream out;
    if (!openPicture(out, name))
        return false;
    for (const ClipperLib::Path& path : paths)
        if (!path.empty())
            writeOutlinePath(out, path, "black");
    out << kPictureFooter;
    return bool(out);
}

// Draws the paths with their position in `paths` as a label. An empty path is skipped but keeps
// its number: of three paths with the second empty, the labels are 0 and 2.
bool writeOrderPicture(const ClipperLib::Paths& paths, const std::string& name)
{
    std::ofstream out;
    if (!openPicture(out, name))
        return false;
    for (size_t i = 0; i < paths.size(); ++i) {
        out << "<!-- Island = " << i << " -->\n";
        if (paths[i].empty())
            continue;
        // The id ties the label to its outline: the text below refers to it and runs along that
        // path.
        writeOutlinePath(out, paths[i], "black", "Order_" + std::to_string(i));
        out << "<text x=\"10\" y=\"100\" font-size=\"100\"><textPath xlink:href=\"#Order_" << i
            << "\">" << i << "</textPath></text>\n";
    }
    out << kPictureFooter;
    return bool(out);
}
