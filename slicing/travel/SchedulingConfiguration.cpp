/*
 * Turns the scheduling items chosen by the user into a tree of travel order nodes under the
 * configuration's root, and gives the nodes their extruders. One builder walks the items; an
 * ExtruderSource supplies the extruder values, either from the quick form or from the detailed
 * models. Each node is typed from its name first, then given its phase extruders, and its children
 * follow. Merge nodes and top-level sequential islands come last, because their extruders are
 * derived from the finished children. The functions at the end copy form values into an extruder
 * and look up models by node name.
 */
#include "slicing/travel/SchedulingConfiguration.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/Log.h"
#include "slicing/BrimConfiguration.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SaturatingCast.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/TravelOrderConfiguration.h"

namespace {

bool hasText(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The phase names in the order they are matched, with their `travelConfs` slot.
struct PhaseName {
    // Compared as a whole string, so "Top" does not catch "Top/Bottom".
    const char* name;
    // Not the index that printPhaseIndex gives: "Top" is slot 3 here but index 9 in the print
    // phase table. The two must not be interchanged.
    int slot;
};
constexpr PhaseName kPhaseNames[] = {
    {"Insets", 0},
    {"Infills", 1},
    {"Top/Bottom", 2},
    {"Top", 3},
    {"Bottom", 4},
    {"Supports Bed Insets", 5},
    {"Supports Bed Infills", 6},
    {"Supports Object Insets", 7},
    {"Supports Object Infills", 8},
    {"Supports Bed Top Infills", 9},
    {"Supports Bed Bottom Infills", 12},
    {"Supports Object Top Infills", 10},
    {"Supports Object Bottom Infills", 11},
    {"Skirt Insets", 13},
    {"Brim Insets", 14},
    {"Raft Insets", 15},
    {"Raft Infills", 16},
    {"Raft Thin Infills", 17},
    {"Raft Thick Infills", 18},
};

// Returns -1 for a name that is no phase, which convertItem uses to go on to the merge and
// sequential names.
int phaseSlot(const std::string& name) {
    for (const PhaseName& p : kPhaseNames)
        if (name == p.name) return p.slot;
    return -1;
}

// The advanced-infill feature of a phase: "Infills", "Top/Bottom" and "Top", "Bottom".
template <typename Sources>
const AdvancedInfillEntries* advancedFeature(const std::string& name, const Sources& sources) {
    // The result points into `sources`, so it is valid only as long as they are. Being a template
    // lets the quick and the detailed sources share this choice without a common base type.
    if (name == "Infills") return &sources.advancedInfill;
    if (name == "Top/Bottom" || name == "Top") return &sources.advancedTop;
    if (name == "Bottom") return &sources.advancedBottom;
    return nullptr;
}

// The new extruder belongs to the list, which stores it as a raw pointer; the returned pointer is
// only for filling it in.
GCodeExtruder* appendExtruder(ExtruderList& list, const std::string& name) {
    auto* extruder = new GCodeExtruder();
    extruder->Name = name;
    list.push_back(extruder);
    return extruder;
}

// Creates the list on first use and returns the same one afterwards. The kind step in convertItem
// can therefore make an empty list that the phase step then appends to.
ExtruderList& perimeterList(ExtruderSelection& selection) {
    if (selection.perimetersExtruder == nullptr) selection.perimetersExtruder = new ExtruderList();
    return *selection.perimetersExtruder;
}

// A node without a perimeter list counts as having no loops, so callers need no null check of
// their own.
size_t perimeterCount(const TravelOrderConfiguration& node) {
    return node.extruders.perimetersExtruder ? node.extruders.perimetersExtruder->size() : 0;
}

// Entry `index` of a list, or its last when the list is shorter; null when it is empty.
template <typename T>
const T* atOrLast(const std::vector<T>& list, size_t index) {
    // Must come before the subtraction below, as size() - 1 would wrap around on an empty list.
    // With three entries, index 1 gives entry 1 and index 5 gives entry 2.
    if (list.empty()) return nullptr;
    return &list[std::min(index, list.size() - 1)];
}

// Where a builder takes the extruders of its nodes.
class ExtruderSource {
public:
    // Keeps references to the configuration and the sources, so it must not outlive the
    // SetSchedulingConfiguration call that creates it.
    ExtruderSource(const SlicerConfiguration& configuration, bool advancedBySwitch)
        : c(configuration), bySwitch(advancedBySwitch) {}
    virtual ~ExtruderSource() = default;

    // The extruders of a phase node; the kind step has made its perimeter list or infill
    // extruder, named after the node.
    virtual void phaseExtruders(TravelOrderConfiguration& node) = 0;
    // `node.subtype` must already be set, as it decides between perimeter and infill extruders.
    // `perimeters` is the largest loop count among the inset children.
    virtual void mergeExtruders(TravelOrderConfiguration& node, size_t perimeters) = 0;
    // Makes new extruders for one child of a top-level sequential island instead of sharing those
    // of the child node, so the two can be changed and freed independently.
    virtual ExtruderSelection islandEntry(const TravelOrderConfiguration& child) = 0;
    virtual bool logsMergeSubtype() const = 0;

protected:
    // Uses the normal slice height. The raft phases go through infillFrom or perimetersFrom
    // instead, which let the caller pass the raft's own layer thickness.
    void fill(GCodeExtruder& extruder, const ExtruderModel& model) const {
        model.SetExtruderConfiguration(extruder, c.sliceInc);
    }
    // Replaces the infill extruder by the feature's advanced entries, when they are used.
    void advancedExtruders(ExtruderSelection& selection, const std::string& name,
                           const AdvancedInfillEntries* feature) const {
        // Without a used feature the selection keeps its plain infill extruder. `bySwitch` is true
        // for the quick sources and false for the detailed ones.
        if (feature == nullptr || !feature->used(bySwitch)) return;
        auto* list = new ExtruderList();
        for (const ExtruderModel& model : feature->extruders)
            fill(*appendExtruder(*list, name), model);
        // An earlier list is released before its pointer is overwritten, otherwise its extruders
        // would leak.
        freeExtruderList(selection.advancedInfillExtruder);
        selection.advancedInfillExtruder = list;
        delete selection.infillExtruder;
        // Clearing the pointer after the delete leaves the advanced list as the only infill
        // choice. DetailedSource::islandEntry also tests this null to learn that the child was
        // switched to advanced extruders.
        selection.infillExtruder = nullptr;
    }
    // The infill extruder of a phase node, named after it and filled from `model`.
    void infillFrom(TravelOrderConfiguration& node, const ExtruderModel& model,
                    double layerThickness) const {
        GCodeExtruder& e = infillOf(node);
        model.SetExtruderConfiguration(e, layerThickness);
    }
    // The phase node's infill extruder, named after the node.
    static GCodeExtruder& infillOf(TravelOrderConfiguration& node) {
        // Normally convertItem has made the extruder already and it is reused; the check keeps a
        // call without that step from dereferencing null.
        if (node.extruders.infillExtruder == nullptr)
            node.extruders.infillExtruder = new GCodeExtruder();
        node.extruders.infillExtruder->Name = node.Name;
        return *node.extruders.infillExtruder;
    }
    // `count` perimeter extruders named after the node, each filled from `model`.
    void perimetersFrom(TravelOrderConfiguration& node, size_t count, const ExtruderModel& model,
                        double layerThickness) const {
        // Appends to what the list holds, so calling this twice for one node would add the loops
        // twice.
        ExtruderList& list = perimeterList(node.extruders);
        for (size_t i = 0; i < count; ++i)
            model.SetExtruderConfiguration(*appendExtruder(list, node.Name), layerThickness);
    }
    static size_t loops(int32_t perimeters) {
        // A negative count cast straight to size_t would become a huge loop limit; -1 gives 0 here
        // and 3 stays 3.
        return perimeters > 0 ? static_cast<size_t>(perimeters) : 0;
    }

    const SlicerConfiguration& c;
    const bool bySwitch;  // advanced entries need their switch on
};

// Fills nodes from the quick form, and from the dialogs' extruder models where a feature has its
// own. Form values are applied in layers: first the general settings, then the speed of the
// feature, then for insets the speed of the single loop.
class QuickSource final : public ExtruderSource {
public:
    QuickSource(const SlicerConfiguration& configuration, const QuickSchedulingSources& sources)
        : ExtruderSource(configuration, true), s(sources), f(sources.form) {}

    void phaseExtruders(TravelOrderConfiguration& node) override {
        const std::string& name = node.Name;
        if (name == "Insets") {
            // With advanced insets on, the number of dialogs decides the loop count and the form's
            // count is ignored. Otherwise a negative form count is raised to 0 before the cast.
            const size_t count = c.advancedInset ? s.insetExtruders.size()
                                                 : static_cast<size_t>(std::max(f.insetsCount, 0));
            ExtruderList& list = perimeterList(node.extruders);
            for (size_t i = 0; i < count; ++i) {
                GCodeExtruder* e = appendExtruder(list, name);
                if (c.advancedInset)
                    fill(*e, s.insetExtruders[i]);
                else
                    insetFromForm(*e, count, i);
            }
        } else if (name == "Infills" || name == "Top/Bottom" || name == "Top" || name == "Bottom") {
            // The plain extruder is filled first even if the next call replaces it, so the node
            // still has a usable one when no advanced entries are in use.
            infillFromForm(infillOf(node), name);
            advancedExtruders(node.extruders, name, advancedFeature(name, s));
        } else if (name == "Supports Bed Insets") {
            perimetersFrom(node, 1, s.supportBedPillars, c.sliceInc);
        } else if (name == "Supports Object Insets") {
            perimetersFrom(node, 1, s.supportObjectPillars, c.sliceInc);
        } else if (const ExtruderModel* support = supportInfillModel(name)) {
            infillFrom(node, *support, c.sliceInc);
        } else if (name == "Skirt Insets" || name == "Brim Insets") {
            const bool skirt = name == "Skirt Insets";
            // The node stays in the tree with its empty perimeter list when the skirt or brim is
            // not configured. Returning here also protects the dereferences below.
            if ((skirt && c.skirt == nullptr) || (!skirt && c.brim == nullptr)) return;
            const int32_t perimeters = skirt ? c.skirt->perimeters : c.brim->perimeters;
            // The configured width is in thousandths of the extruder's unit: 400 becomes 0.4.
            // Dividing by 1000.0 keeps the fraction.
            const double lineWidth =
                (skirt ? c.skirt->extrusionWidth : c.brim->extrusionWidth) / 1000.0;
            ExtruderList& list = perimeterList(node.extruders);
            for (size_t i = 0; i < loops(perimeters); ++i) {
                GCodeExtruder* e = appendExtruder(list, name);
                SetExtruderConfigurationFromForm(c, *e, f);
                SetInsetSpeed(*e, f);
                // Has to follow the form settings, which set the line width to the nozzle size.
                // These loops share one inset speed; the graded speed of SetInsetSpeedOfInset is
                // not applied to them.
                e->lineWidth = lineWidth;
            }
        } else if (name == "Raft Insets") {
            if (c.raft != nullptr)
                perimetersFrom(node, loops(c.raft->perimeters), s.raftPerimeter, s.raft.thick);
        } else if (name == "Raft Infills") {
            infillFrom(node, s.raftThin, s.raft.thick);
        } else if (name == "Raft Thin Infills") {
            infillFrom(node, s.raftThin, s.raft.thin);
        } else if (name == "Raft Thick Infills") {
            infillFrom(node, s.raftThick, s.raft.thick);
        }
    }

    // Merge extruders come from the form alone and keep the default name.
    void mergeExtruders(TravelOrderConfiguration& node, size_t perimeters) override {
        if (node.subtype == 1) {
            ExtruderList& list = perimeterList(node.extruders);
            for (size_t i = 0; i < perimeters; ++i) {
                // Added directly and not through appendExtruder, which would put the node's name
                // on it.
                list.push_back(new GCodeExtruder());
                insetFromForm(*list.back(), perimeters, i);
            }
        } else {
            // Replaces an infill extruder instead of refilling it, so nothing set on an earlier
            // one carries over; deleting null does nothing.
            delete node.extruders.infillExtruder;
            node.extruders.infillExtruder = new GCodeExtruder();
            SetExtruderConfigurationFromForm(c, *node.extruders.infillExtruder, f);
            SetInfillSpeed(*node.extruders.infillExtruder, f);
        }
    }

    ExtruderSelection islandEntry(const TravelOrderConfiguration& child) override {
        ExtruderSelection entry;
        if (child.Type == TravelOrderItemInset) {
            // Takes the loop count from the finished child, so the entry has as many perimeter
            // extruders as the child node.
            const size_t count = perimeterCount(child);
            entry.perimetersExtruder = new ExtruderList();
            for (size_t j = 0; j < count; ++j) {
                entry.perimetersExtruder->push_back(new GCodeExtruder());
                GCodeExtruder& e = *entry.perimetersExtruder->back();
                // more loops than inset dialogs: the last dialog; none: the form
                const ExtruderModel* model =
                    c.advancedInset ? atOrLast(s.insetExtruders, j) : nullptr;
                if (model != nullptr)
                    fill(e, *model);
                else
                    insetFromForm(e, count, j);
            }
        } else if (child.extruders.advancedInfillExtruder == nullptr) {
            // Reached when the child kept its plain extruder. The advanced list on the child is
            // the sign that its feature is in use, so this test and the phase step agree on which
            // kind of extruder applies.
            entry.infillExtruder = new GCodeExtruder();
            GCodeExtruder& e = *entry.infillExtruder;
            e.Name = child.Name;
            const std::string& name = child.Name;
            if (name == "Infills" || name == "Top/Bottom" || name == "Top" || name == "Bottom")
                infillFromForm(e, name);
            else if (const ExtruderModel* support = supportInfillModel(name))
                fill(e, *support);
            else if (name == "Raft Thin Infills")
                fill(e, s.raftThin);
            else if (name == "Raft Thick Infills")
                fill(e, s.raftThick);
        } else {
            // Builds a second list from the same models; the child's list is not handed over,
            // because the child still holds it.
            advancedExtruders(entry, child.Name, advancedFeature(child.Name, s));
        }
        return entry;
    }

    bool logsMergeSubtype() const override { return false; }

private:
    // Returns null for names other than the six support infills, which lets the callers use it
    // both as the test and as the lookup.
    const ExtruderModel* supportInfillModel(const std::string& name) const {
        if (name == "Supports Bed Infills") return &s.supportBedPillars;
        if (name == "Supports Object Infills") return &s.supportObjectPillars;
        if (name == "Supports Bed Top Infills") return &s.supportBedTop;
        if (name == "Supports Bed Bottom Infills") return &s.supportBedBottom;
        if (name == "Supports Object Top Infills") return &s.supportObjectTop;
        if (name == "Supports Object Bottom Infills") return &s.supportObjectBottom;
        return nullptr;
    }
    void insetFromForm(GCodeExtruder& e, size_t count, size_t index) const {
        // The order matters: this call sets the general print speed, and the two after it
        // overwrite that speed when detailed speeds are on. Reversed, the general speed would win.
        SetExtruderConfigurationFromForm(c, e, f);
        SetInsetSpeed(e, f);
        SetInsetSpeedOfInset(e, count, index, f);
    }
    // "Infills", "Top/Bottom", "Top" or "Bottom" from the form with the feature's speed.
    void infillFromForm(GCodeExtruder& e, const std::string& name) const {
        SetExtruderConfigurationFromForm(c, e, f);
        // "Top/Bottom" and "Top" both take the top speed through the last branch; only the exact
        // name "Bottom" takes the bottom speed.
        if (name == "Infills")
            SetInfillSpeed(e, f);
        else if (name == "Bottom")
            SetBottomSpeed(e, f);
        else
            SetTopSpeed(e, f);
    }

    const QuickSchedulingSources& s;
    const QuickExtruderFields& f;
};

// Fills nodes from complete extruder models picked by node name, with no form values involved.
// Advanced infill entries do not depend on a switch here, hence the false passed to the base.
class DetailedSource final : public ExtruderSource {
public:
    DetailedSource(const SlicerConfiguration& configuration,
                   const DetailedSchedulingSources& sources)
        : ExtruderSource(configuration, false), s(sources) {}

    void phaseExtruders(TravelOrderConfiguration& node) override {
        const std::string& name = node.Name;
        if (name == "Insets") {
            ExtruderList& list = perimeterList(node.extruders);
            // The loop count and the model list are separate inputs. With four entries and two
            // models, loops 0 and 1 take their own model and loops 2 and 3 take model 1.
            for (size_t i = 0; i < s.insetEntryCount; ++i)
                fill(*appendExtruder(list, name), insetModel(i));
        } else if (name == "Infills" || name == "Top/Bottom" || name == "Top" || name == "Bottom") {
            // The lookup returns a temporary, which lives until the end of this statement and so
            // outlasts the fill that reads it.
            infillFrom(node, getExtruderModelFromNodeName(name, s), c.sliceInc);
            advancedExtruders(node.extruders, name, advancedFeature(name, s));
        } else if (name == "Supports Bed Insets") {
            perimetersFrom(node, 1, s.supportBedPillars, c.sliceInc);
        } else if (name == "Supports Object Insets") {
            perimetersFrom(node, 1, s.supportObjectPillars, c.sliceInc);
        } else if (name == "Skirt Insets") {
            if (c.skirt != nullptr)
                perimetersFrom(node, loops(c.skirt->perimeters), s.skirt, c.sliceInc);
        } else if (name == "Brim Insets") {
            if (c.brim != nullptr)
                perimetersFrom(node, loops(c.brim->perimeters), s.brim, c.sliceInc);
        } else if (name == "Raft Insets") {
            if (c.raft != nullptr)
                perimetersFrom(node, loops(c.raft->perimeters), s.raftInset, s.raft.thick);
        } else if (name == "Raft Thin Infills") {
            infillFrom(node, s.raftThin, s.raft.thin);
        } else if (name == "Raft Infills" || name == "Raft Thick Infills") {
            infillFrom(node, s.raftThick, s.raft.thick);
        } else {
            // the six support infills
            infillFrom(node, getExtruderModelFromNodeName(name, s), c.sliceInc);
        }
    }

    void mergeExtruders(TravelOrderConfiguration& node, size_t perimeters) override {
        if (node.subtype == 1) {
            ExtruderList& list = perimeterList(node.extruders);
            for (size_t i = 0; i < perimeters; ++i) {
                list.push_back(new GCodeExtruder());
                // Asks insetModel and not the name lookup, so a merge with more loops than models
                // repeats the last model.
                fill(*list.back(), insetModel(i));
            }
        } else {
            delete node.extruders.infillExtruder;
            node.extruders.infillExtruder = new GCodeExtruder();
            fill(*node.extruders.infillExtruder, s.infill);
        }
    }

    ExtruderSelection islandEntry(const TravelOrderConfiguration& child) override {
        ExtruderSelection entry;
        if (child.Type == TravelOrderItemInset) {
            const size_t count = perimeterCount(child);
            entry.perimetersExtruder = new ExtruderList();
            for (size_t j = 0; j < count; ++j) {
                // The per-loop models are found under numbered names: loop 2 of "Insets" looks up
                // "Insets_2". Other inset phases have one model for their loops and keep their
                // plain name.
                const std::string name =
                    child.Name == "Insets" ? "Insets_" + std::to_string(j) : child.Name;
                entry.perimetersExtruder->push_back(new GCodeExtruder());
                fill(*entry.perimetersExtruder->back(), getExtruderModelFromNodeName(name, s));
            }
        } else {
            entry.infillExtruder = new GCodeExtruder();
            fill(*entry.infillExtruder, getExtruderModelFromNodeName(child.Name, s));
            // A phase child that lost its plain extruder was switched to advanced entries, so this
            // entry is switched as well. For children that are no infill phase the feature is null
            // and the call changes nothing.
            if (child.extruders.infillExtruder == nullptr)
                advancedExtruders(entry, child.Name, advancedFeature(child.Name, s));
        }
        return entry;
    }

    bool logsMergeSubtype() const override { return true; }

private:
    // Per-inset model i; past the end of the list the last one, without any the Infill model.
    const ExtruderModel& insetModel(size_t i) const {
        // The pointer leads into the source's own list, so returning a reference is valid while
        // the sources live.
        const ExtruderModel* model = atOrLast(s.insetModels, i);
        return model != nullptr ? *model : s.infill;
    }

    const DetailedSchedulingSources& s;
};

// One item into one node, appended to `parent` first.
void convertItem(TravelOrderConfiguration& parent, TravelOrderConfiguration* node,
                 const SchedulingTreeItem& item, const SlicerConfiguration& c,
                 ExtruderSource& source) {
    // From here the parent's child list holds the node, and buildTree deletes it from there on the
    // next build.
    parent.addChild(node);
    node->Name = item.name;
    node->Debug = false;
    // Text that holds neither phrase gives false, the same as "Inside to Outside".
    if (hasText(item.insetsOrder, "Inside to Outside"))
        node->OutsideToInsidePerimeters = false;
    else
        node->OutsideToInsidePerimeters = hasText(item.insetsOrder, "Outside to Inside");
    // The kind comes from parts of the name while the phase below needs the whole name. "Supports
    // Bed Top Infills" is thus an infill, and "Top/Bottom" is one although it lacks the word
    // "Infill".
    if (hasText(item.name, "Inset")) {
        node->Type = TravelOrderItemInset;
        perimeterList(node->extruders);
    } else if (hasText(item.name, "Infill") || hasText(item.name, "Top") ||
               hasText(item.name, "Bottom")) {
        node->Type = TravelOrderItemInfill;
        node->extruders.infillExtruder = new GCodeExtruder();
    }
    const int slot = phaseSlot(item.name);
    if (slot >= 0) {
        node->Configuration = c.travelConfs[slot];
        // Must follow the kind step, since the source appends to the perimeter list or refills the
        // infill extruder made there.
        source.phaseExtruders(*node);
    } else if (item.name == "Merge paths") {
        node->Type = TravelOrderItemMergePaths;
    } else if (item.name == "Sequential on the Layer") {
        node->Type = TravelOrderItemSequentialLayer;
    } else if (item.name == "Sequential on each Island") {
        node->Type = TravelOrderItemSequentialIsland;
    } else {
        // Only logged: the node stays in the tree with whatever kind its name gave it, and its
        // children are still converted.
        SLOG_WARNING(Travel) << "SetSchedulingConfigurationItem" << "Warning : No match for <<"
                             << item.name << ">>";
    }
}

// Subtype and extruders of a merge node whose children are built.
void finishMerge(TravelOrderConfiguration& node, ExtruderSource& source, const char* logName) {
    // Looks at direct children only. Insets with 2 and 3 loops beside an infill give subtype 1 and
    // 3 perimeters; infills alone, or no children, give subtype 2 and a single infill extruder.
    size_t perimeters = 0;
    bool insetLike = false;
    for (const TravelOrderConfiguration* child : node.children)
        if (child->Type == TravelOrderItemInset) {
            insetLike = true;
            perimeters = std::max(perimeters, perimeterCount(*child));
        }
    node.subtype = insetLike ? 1 : 2;
    if (source.logsMergeSubtype())
        SLOG_DEBUG(Travel) << logName << " : Merge Subtype = " << node.subtype;
    // Has to come after the subtype is stored, because both sources read it from the node.
    source.mergeExtruders(node, perimeters);
}

// Works depth first: the node, then its whole subtree, then the merge step. A merge inside a merge
// is therefore complete before the outer one counts its children.
void convertNested(TravelOrderConfiguration& parent, const SchedulingTreeItem& item,
                   const SlicerConfiguration& c, ExtruderSource& source) {
    auto* node = new TravelOrderConfiguration();
    convertItem(parent, node, item, c, source);
    for (const SchedulingTreeItem& child : item.children) convertNested(*node, child, c, source);
    // A nested sequential island gets no entries in `islandExtruders`; buildTree fills those for
    // top-level islands only.
    if (node->Type == TravelOrderItemSequentialIsland)
        SLOG_DEBUG(Travel) << "SetSchedulingConfigurationRec" << " : Sequential Island ";
    else if (node->Type == TravelOrderItemMergePaths)
        finishMerge(*node, source, "SetSchedulingConfigurationRec");
}

void buildTree(SlicerConfiguration& c, const std::vector<SchedulingTreeItem>& items,
               ExtruderSource& source) {
    // An existing root is kept and refilled, so other holders of the shared pointer see the new
    // tree instead of an outdated one.
    if (c.schedulingRoot == nullptr) c.schedulingRoot = std::make_shared<TravelOrderConfiguration>();
    TravelOrderConfiguration& root = *c.schedulingRoot;
    root.Name = "Main";
    root.parent = nullptr;
    root.Type = TravelOrderItemSequentialLayer;
    root.OutsideToInsidePerimeters = false;
    // Children are raw pointers, so they are deleted before the list is cleared. Without this step
    // a second call would add the new items behind the old ones.
    for (TravelOrderConfiguration* child : root.children) delete child;
    root.children.clear();

    for (const SchedulingTreeItem& item : items) {
        auto* node = new TravelOrderConfiguration();
        convertItem(root, node, item, c, source);
        for (const SchedulingTreeItem& child : item.children)
            convertNested(*node, child, c, source);
        if (node->Type == TravelOrderItemSequentialIsland) {
            // One outer set that holds one entry per child, in child order, so the position of an
            // entry is also the position of its child.
            auto sets = std::make_unique<std::vector<std::vector<ExtruderSelection>>>(1);
            for (const TravelOrderConfiguration* child : node->children)
                sets->front().push_back(source.islandEntry(*child));
            node->islandExtruders = std::move(sets);
        } else if (node->Type == TravelOrderItemMergePaths) {
            // the top-level merge is filled as a nested one
            finishMerge(*node, source, "SetSchedulingConfiguration");
        }
    }
}

// Form speeds in mm/min.
double formSpeed(double typed, const QuickExtruderFields& form) {
    // A typed 50 becomes 3000 when the form is in mm/s and stays 50 when it is already per minute.
    return form.speedUnitMmPerSecond ? typed * 60.0 : typed;
}

int64_t formSpeedTruncated(double typed, const QuickExtruderFields& form) {
    return saturatingCast<int64_t>(formSpeed(typed, form));
}

ExtruderModel notFoundModel() {
    // A new extruder's numbers, so nothing prints at speed 0 or divides by a zero diameter.
    const GCodeExtruder d;
    // Fields not assigned below keep the values a new ExtruderModel has.
    ExtruderModel m;
    m.Name = QStringLiteral("NOT FOUND");
    m.nozzleSize = d.nozzleSize;
    m.lineWidth = d.lineWidth;
    m.layerThickness = d.layerThickness;
    m.filamentDiameter = d.filamentDiameter;
    m.flow = d.flow;
    m.moveSpeed = static_cast<double>(d.moveSpeed);
    m.writeSpeed = static_cast<double>(d.writeSpeed);
    m.zMoveSpeed = static_cast<double>(d.zMoveSpeed);
    m.avoidCrossingPerimetersMoveSpeed = static_cast<double>(d.avoidCrossingPerimetersMoveSpeed);
    m.temperature = d.temperature;
    m.standbyTemperature = d.standbyTemperature;
    m.overspeed = static_cast<double>(d.overspeed);
    m.overspeedDistance = d.overspeedDistance;
    m.filamentCost = d.filamentCost;
    m.filamentDensity = d.filamentDensity;
    return m;
}

}  // namespace

void SetSchedulingConfiguration(SlicerConfiguration& configuration,
                                const std::vector<SchedulingTreeItem>& items,
                                const QuickSchedulingSources& sources) {
    // The source lives on the stack for this call only. The tree keeps the extruders it created,
    // not the source itself.
    QuickSource source(configuration, sources);
    buildTree(configuration, items, source);
}

void SetSchedulingConfiguration(SlicerConfiguration& configuration,
                                const std::vector<SchedulingTreeItem>& items,
                                const DetailedSchedulingSources& sources) {
    // Differs from the quick overload only in where the extruder values come from; the tree is
    // built by the same steps.
    DetailedSource source(configuration, sources);
    buildTree(configuration, items, source);
}

ExtruderModel getExtruderModelFromNodeName(const std::string& name,
                                           const DetailedSchedulingSources& s) {
    // Several names share one model, such as "Top" and "Top/Bottom", or "Raft Infills" and "Raft
    // Thick Infills".
    const struct {
        const char* name;
        const ExtruderModel* model;
    } named[] = {
        {"Top", &s.top},
        {"Top/Bottom", &s.top},
        {"Bottom", &s.bottom},
        {"Infills", &s.infill},
        {"Supports Bed Infills", &s.supportBedPillars},
        {"Supports Object Infills", &s.supportObjectPillars},
        {"Supports Bed Top Infills", &s.supportBedTop},
        {"Supports Bed Bottom Infills", &s.supportBedBottom},
        {"Supports Object Top Infills", &s.supportObjectTop},
        {"Supports Object Bottom Infills", &s.supportObjectBottom},
        {"Raft Infills", &s.raftThick},
        {"Raft Thick Infills", &s.raftThick},
        {"Raft Thin Infills", &s.raftThin},
        {"Skirt Insets", &s.skirt},
        {"Brim Insets", &s.brim},
        {"Raft Insets", &s.raftInset},
    };
    for (const auto& n : named)
        if (name == n.name) return *n.model;
    // The text test avoids building number strings for names that cannot match. With three inset
    // models "Insets_0" to "Insets_2" are found, while "Insets_3" falls through to the default
    // model.
    if (hasText(name, "Insets"))
        for (size_t i = 0; i < s.insetModels.size(); ++i)
            if (name == "Insets_" + std::to_string(i)) return s.insetModels[i];
    return notFoundModel();
}

// Overwrites the listed fields whatever they held before, so feature speeds and special line
// widths have to be set after this call.
void SetExtruderConfigurationFromForm(const SlicerConfiguration& configuration, GCodeExtruder& e,
                                      const QuickExtruderFields& f) {
    e.lineWidth = f.nozzleSize;
    e.layerThickness = configuration.sliceInc;
    e.flow = f.flow;
    e.filamentDiameter = f.filamentDiameter;
    e.filamentCost = f.filamentCost;
    e.filamentDensity = f.filamentDensity;
    // Speeds go through the unit conversion, while distances, temperatures and accelerations are
    // copied as typed.
    e.retraction.retractionSpeed = formSpeedTruncated(f.retractionSpeed, f);
    e.retraction.retractionRestartSpeed = formSpeedTruncated(f.retractionRestartSpeed, f);
    // The general print speed, which the Set...Speed functions below replace when the form has
    // detailed speeds.
    e.writeSpeed = formSpeedTruncated(f.allPrintSpeed, f);
    e.moveSpeed = formSpeedTruncated(f.xyMoveSpeed, f);
    e.zMoveSpeed = formSpeedTruncated(f.zMoveSpeed, f);
    e.avoidCrossingPerimetersMoveSpeed = formSpeedTruncated(f.xyAvoidCrossingPerimetersSpeed, f);
    e.retraction.enableRetractionRestartSpeed = f.useRetractionRestartSpeed;
    e.temperature = f.temperature;
    e.standbyTemperature = f.standbyTemperature;
    e.blockUntilStandbyTemperature = f.blockUntilStandbyTemperature;
    e.useStandbyTemperatureOnTC = f.useStandbyTemperatureOnTC;
    e.retraction.enabled = f.retractionEnabled;
    e.retraction.retractionDistance = f.retractionDistance;
    e.retraction.retractionRestartDistance = f.retractionRestartDistance;
    e.retraction.liftZ = f.liftZ;
    e.retraction.minimumTravelDistance = f.minimumTravelDistance;
    e.retraction.minimumExtrusionDistance = f.minimumExtrusionDistance;
    e.retraction.toolchangeDistance = f.toolchangeDistance;
    e.retraction.toolchangeRestartDistance = f.toolchangeRestartDistance;
    e.toolChange = f.toolChange;
    e.postToolChange = f.postToolChange;
    e.tool = f.tool;
    e.offsetX = f.offsetX;
    e.offsetY = f.offsetY;
    e.offsetZ = f.offsetZ;
    e.useFirmwareRetraction = f.useFirmwareRetraction;
    e.firmwareRetraction = f.firmwareRetraction;
    e.firmwareDeRetraction = f.firmwareDeRetraction;
    // The flags are copied beside their values, and a value is copied even when its flag is off.
    e.hasPrintAcceleration = f.hasPrintAcceleration;
    e.hasRetractAcceleration = f.hasRetractAcceleration;
    e.hasTravelAcceleration = f.hasTravelAcceleration;
    e.hasXJerk = f.hasXJerk;
    e.hasYJerk = f.hasYJerk;
    e.hasZJerk = f.hasZJerk;
    e.hasEJerk = f.hasEJerk;
    e.hasJunctionDeviation = f.hasJunctionDeviation;
    e.printAcceleration = f.printAcceleration;
    e.retractAcceleration = f.retractAcceleration;
    e.travelAcceleration = f.travelAcceleration;
    e.XJerk = f.XJerk;
    e.YJerk = f.YJerk;
    e.ZJerk = f.ZJerk;
    e.EJerk = f.EJerk;
    e.JunctionDeviation = f.JunctionDeviation;
    e.hasFan = f.hasFan;
    e.fanSpeed = f.fanSpeed;
}

void SetInfillSpeed(GCodeExtruder& extruder, const QuickExtruderFields& form) {
    // With detailed speeds off, the general print speed set by SetExtruderConfigurationFromForm
    // stays in place; the top, bottom and inset variants work the same way.
    if (form.detailedPrintSpeeds) extruder.writeSpeed = formSpeedTruncated(form.infillSpeed, form);
}

void SetTopSpeed(GCodeExtruder& extruder, const QuickExtruderFields& form) {
    if (form.detailedPrintSpeeds) extruder.writeSpeed = formSpeedTruncated(form.topSpeed, form);
}

void SetBottomSpeed(GCodeExtruder& extruder, const QuickExtruderFields& form) {
    if (form.detailedPrintSpeeds) extruder.writeSpeed = formSpeedTruncated(form.bottomSpeed, form);
}

void SetInsetSpeed(GCodeExtruder& extruder, const QuickExtruderFields& form) {
    if (form.detailedPrintSpeeds) extruder.writeSpeed = formSpeedTruncated(form.insetSpeed, form);
}

// Grades the print speed across the loops: index 0 gets the last-inset speed, the highest index
// gets the normal inset speed, and those between are spaced evenly. With one loop, index 0 applies
// and it gets the last-inset speed.
void SetInsetSpeedOfInset(GCodeExtruder& extruder, size_t count, size_t index,
                          const QuickExtruderFields& form) {
    if (!form.detailedPrintSpeeds) return;
    const double first = formSpeed(form.insetSpeed, form);
    const double last = formSpeed(form.lastInsetSpeed, form);
    // Serves as the result for the highest index, which neither branch below changes.
    extruder.writeSpeed = saturatingCast<int64_t>(first);
    if (index == 0) {
        extruder.writeSpeed = saturatingCast<int64_t>(last);
    } else if (index + 1 < count) {
        // For 3000 and 1500 mm/min over four loops the step is (3000 - 1500) / 3 = 500, so the
        // speeds are 1500, 2000, 2500 and 3000. This branch needs at least three loops, so the
        // divisor is never zero.
        const double step = (std::trunc(first) - last) / static_cast<double>(count - 1);
        extruder.writeSpeed =
            saturatingCast<int64_t>(std::trunc(last) + step * static_cast<double>(index));
    }
}
