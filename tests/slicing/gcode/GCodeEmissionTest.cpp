/*
 * Runs the G-code emission walk over hand-built print-order trees and reads the text back to see
 * what was printed, in which order, by which tool and at what height. EmissionFixture builds the
 * trees and gives each path set an id that is also its Y in mm, so written() can recover the ids
 * from the text. pass() makes one walk using state kept in the fixture, and passes() repeats it
 * until nothing waits for another tool. Trees need their extruders set up and done marks sized
 * before a pass. Table cases cover single rules, followed by broken items and random trees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "slicing/SliceLayer.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/gcode/ExtruderSetup.h"
#include "slicing/gcode/GCodeEmission.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/MultimaterialScheduling.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelOrderPath.h"
#include "slicing/travel/TravelTSP.h"
#include "slicing/travel/WipeTowerItem.h"
#include "support/GCodeReader.h"
#include "support/LogCapture.h"

namespace {

// These are the node.type values the walk branches on; a merged item also needs a subtype.
enum : uint32_t { kInset = 1, kInfill = 2, kMerge = 3, kLayer = 4, kIsland = 5 };

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // A newline at the end of the text adds no empty last entry, so at(0) and the loops below see
    // just the written lines.
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<std::string> commentLines(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& line : lines(text))
        if (!line.empty() && line[0] == ';') out.push_back(line);
    return out;
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search resumes one character after the last hit, so overlapping matches count too: "aa"
    // is found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Tool-change lines ("T0", "T1", ...) of a text.
size_t toolChanges(const std::string& text) {
    // Static so that the pattern is compiled once. regex_match wants the whole line, so "M109 S210
    // T0" is not taken for a tool change.
    static const std::regex tool("T[0-9]+");
    size_t n = 0;
    for (const std::string& line : lines(text)) n += std::regex_match(line, tool) ? 1 : 0;
    return n;
}

GCodeExtruder* extruder(const std::string& tool) {
    auto* e = new GCodeExtruder();
    e->tool = tool;
    // The tool-change text is the bare tool name, which is what toolChanges() looks for in the
    // output.
    e->toolChange = tool;
    return e;
}

// Put in front of a text before it is read: absolute coordinates, millimetres, and the three tools
// heated to 210.
const std::string kPreamble = "G90\nG21\nM109 S210 T0\nM109 S210 T1\nM109 S210 T2\n";

// Every path set the fixture builds is a travel to (20, id) mm and one extruding step of
// 10 mm along X at Y = id, so the reader's extrusions tell which path sets were written.
void fillTour(TravelTSP& t, int id, const TravelConf* conf) {
    // Coordinates are in thousandths of a millimetre, so id 7 lies at Y = 7000, read back as 7.
    const int64_t y = 1000 * static_cast<int64_t>(id);
    t.points = {{0, 0}, {20000, y}, {30000, y}};
    t.order = {0, 1, 2};
    // Three points make two steps. Setting bit 1 marks the second as extruding; the first remains
    // a travel.
    t.stepKinds.resize(2);
    t.stepKinds.set(1);
    // One bit per step; the walk sets a bit where a travel is forced to retract, and several cases
    // read these bits afterwards.
    t.retractions = std::make_unique<TravelBits>(2);
    // Held by address: a change to the settings after the tour is built still reaches it. Null is
    // allowed and is used for towers.
    t.travelConf = conf;
}

// Hand-built print-order trees of one slice and the working arguments of its emission.
struct EmissionFixture : testing::Test {
    void SetUp() override {
        slice.accZHeight = 0.2;
        root.name = "Main";
        root.node.type = kLayer;
        root.slice = &slice;
        // One map by tool for the whole slice; the random test has to empty it between trees.
        g().lastExtruderByTool = &shared;
        g().dialect = GCodeDialect::RepRap;
    }
    SliceGCodes& g() { return slice.GCodes; }

    TravelOrderItem* child(TravelOrderItem* parent, const std::string& name, uint32_t type) {
        auto* item = new TravelOrderItem();
        item->name = name;
        item->node.type = type;
        item->parent = parent;
        item->slice = &slice;
        parent->children.push_back(item);
        return item;
    }

    // An Inset item; path set i is printed by tools[i] and gets a fresh path id. The
    // levels are toured inside to outside, as the planner does by default: path set i
    // is level n - 1 - i, so the extruder list (by level) holds the tools reversed.
    TravelOrderItem* insets(TravelOrderItem* parent, const std::string& name,
                            const std::vector<std::string>& tools) {
        TravelOrderItem* item = child(parent, name, kInset);
        item->node.extruders.perimetersExtruder = new ExtruderList();
        item->node.insetTours = std::make_unique<TourList>();
        // The node keeps a plain pointer, so the fixture owns the records. Each vector sits on the
        // heap, and its address survives when the outer vector grows.
        records.emplace_back(new std::vector<TravelOrderPath>(tools.size()));
        item->node.insetPaths = records.back().get();
        const size_t n = tools.size();
        for (size_t i = 0; i < n; ++i) {
            // For tools {T0, T1} the list becomes {T1, T0}. Path set 0 has level 1 and so finds
            // T0, the tool it was asked to use.
            item->node.extruders.perimetersExtruder->push_back(extruder(tools[n - 1 - i]));
            item->node.insetTours->emplace_back();
            labels[nextId] = parent->name + " inset " + tools[i];
            fillTour(item->node.insetTours->back(), nextId++, &conf);
            item->node.insetTours->back().insetLevel = static_cast<uint32_t>(n - 1 - i);
        }
        return item;
    }
    TravelOrderItem* insets(const std::string& name, const std::vector<std::string>& tools) {
        return insets(&root, name, tools);
    }

    // An Infill item printed by `tool`, or by an advanced-infill list when given.
    TravelOrderItem* infill(TravelOrderItem* parent, const std::string& name,
                            const std::string& tool,
                            const std::vector<std::string>& advanced = {}) {
        TravelOrderItem* item = child(parent, name, kInfill);
        // With an advanced list given, no plain extruder is made and the tool argument serves just
        // for the label.
        if (advanced.empty()) {
            item->node.extruders.infillExtruder = extruder(tool);
        } else {
            item->node.extruders.advancedInfillExtruder = new ExtruderList();
            for (const std::string& t : advanced)
                item->node.extruders.advancedInfillExtruder->push_back(extruder(t));
        }
        item->node.infillTour = std::make_unique<TravelTSP>();
        labels[nextId] = parent->name + " infill " + tool;
        fillTour(*item->node.infillTour, nextId++, &conf);
        infillRecords.emplace_back(new TravelOrderPath());
        item->node.infillPath = infillRecords.back().get();
        return item;
    }

    // A Sequential Island item with an inset part (one path set per tool of `insetTools`)
    // and an infill part, `islands` islands printed in `order`.
    TravelOrderItem* islands(TravelOrderItem* parent, size_t islands,
                             const std::vector<uint32_t>& order,
                             const std::vector<std::string>& insetTools,
                             const std::string& infillTool) {
        TravelOrderItem* item = child(parent, "Islands", kIsland);
        TravelOrderItem* insetPart = child(item, "Insets", kInset);
        TravelOrderItem* infillPart = child(item, "Infills", kInfill);
        // These settings are copied, whereas the tours hold the address of conf, so a case that
        // changes conf for islands must do it before calling this.
        insetPart->node.travelConf = conf;
        infillPart->node.travelConf = conf;
        TravelOrderNode& node = item->node;
        node.islandOrder = order;
        // One row with two entries, insets first and infill second; all islands of the item share
        // it.
        node.islandExtruders = std::make_unique<IslandExtruderRows>(1);
        node.islandExtruders->front().resize(2);
        ExtruderSelection& insetSel = node.islandExtruders->front()[0];
        insetSel.perimetersExtruder = new ExtruderList();
        // the list by level, level 0 outermost; the tours go inside to outside
        for (const std::string& t : insetTools) insetSel.perimetersExtruder->push_back(extruder(t));
        // Path sets run from the inside out while the list starts outermost, so path set k uses
        // entry levels - 1 - k. With {T0, T1, T2}, path set 0 prints with T2.
        const size_t levels = insetTools.size();
        node.islandExtruders->front()[1].infillExtruder = extruder(infillTool);
        node.islandTours.resize(islands);
        node.islandGroups.resize(islands);
        // Ids follow the island's index, not the print order. With one inset tool, island 0 gets 1
        // and 2, island 1 gets 3 and 4, and so on.
        for (size_t i = 0; i < islands; ++i) {
            node.islandTours[i].resize(2);
            node.islandGroups[i].resize(2);
            for (size_t k = 0; k < insetTools.size(); ++k) {
                node.islandTours[i][0].emplace_back();
                labels[nextId] =
                    parent->name + " island " + std::to_string(i) + " inset " + insetTools[levels - 1 - k];
                fillTour(node.islandTours[i][0].back(), nextId++, &conf);
                node.islandTours[i][0].back().insetLevel = static_cast<uint32_t>(levels - 1 - k);
            }
            // One record per path set, the place where towers can be attached.
            node.islandGroups[i][0].resize(insetTools.size());
            node.islandTours[i][1].emplace_back();
            labels[nextId] =
                parent->name + " island " + std::to_string(i) + " infill " + infillTool;
            fillTour(node.islandTours[i][1].back(), nextId++, &conf);
            node.islandGroups[i][1].resize(1);
        }
        // Called last, when the tours and records have their final sizes.
        node.initDone();
        return item;
    }

    // A tower whose inset path set is printed by `tool`, with its own path id.
    WipeTowerItem* tower(const std::string& tool, int* idOut = nullptr) {
        auto* t = new WipeTowerItem();
        t->towerSelection = std::make_unique<ExtruderSelection>();
        t->towerSelection->perimetersExtruder = new ExtruderList{extruder(tool)};
        t->towerInsetTours = std::make_unique<TourList>();
        t->towerInsetTours->emplace_back();
        TravelTSP& tour = t->towerInsetTours->back();
        // The id is read before fillTour advances nextId, so the caller gets the id under which
        // this tower will be read back.
        if (idOut) *idOut = nextId;
        labels[nextId] = "tower " + tool;
        fillTour(tour, nextId++, nullptr);
        // The tour finds its extruder through this pointer and its level; without the selection
        // the walk logs an error and skips the path set.
        tour.extruderSelection = t->towerSelection.get();
        tour.insetLevel = 0;
        return t;
    }

    void prepare() {
        setupExtruders(g(), &root);
        // Reaches direct children of the root that carry inset records. Nested inset items need
        // their own initDone call, as the random test makes.
        for (TravelOrderItem* c : root.children)
            if (c->node.insetPaths) c->node.initDone();
    }

    // One pass over the slice, as a writer starts it.
    std::string pass(MultimaterialScheduling* schedule, int32_t layer = 0) {
        // Each pass begins with a layer change still to be written. The tool state and the pending
        // extrusion reset are left as the previous pass ended.
        layerChangePending = true;
        // The walk reports back through these members. toolChangeRequested is not cleared here, so
        // a caller wanting a clean pass clears it first. A null schedule turns deferral off.
        EmissionContext c{g(),
                          &slice,
                          lastToolState,
                          extrusionResetPending,
                          schedule,
                          toolChangeRequested,
                          layerChangePending,
                          layer};
        return generateWithSchedulingHelper(c, &root);
    }

    // Passes until no path set is deferred, as the continuous writer repeats a layer.
    std::vector<std::string> passes(MultimaterialScheduling& schedule, size_t limit = 20) {
        std::vector<std::string> out;
        extrusionResetPending = true;
        // Forgetting the round's tool lets the next pass take the tool of the first path set still
        // open. At least one pass is made, and the limit ends the loop if a path set is deferred
        // for ever.
        do {
            toolChangeRequested = false;
            schedule.roundTool.clear();
            schedule.pending.clear();
            out.push_back(pass(&schedule));
        } while (toolChangeRequested && out.size() < limit);
        return out;
    }

    // The path ids extruded by a text, in order.
    static std::vector<int> written(const std::string& text) {
        const gcodereader::Report r = gcodereader::readGCode(kPreamble + text);
        std::vector<int> ids;
        // Travels do not appear among the extrusions, and an id printed twice is listed twice, so
        // the result shows order and repetition alike.
        for (const gcodereader::Extrusion& e : r.extrusions)
            ids.push_back(static_cast<int>(std::lround(e.y)));
        return ids;
    }

    SliceLayer slice;
    TravelOrderItem root;
    TravelConf conf;
    ExtruderByTool shared;
    // Carries the current tool from one pass to the next, so a pass that goes on with the same
    // tool need not select it again.
    ToolStatePtr lastToolState;
    bool extrusionResetPending = true;
    bool toolChangeRequested = false;
    bool layerChangePending = true;
    int nextId = 1;
    // Says in words what each id stands for; printed when a random tree fails.
    std::map<int, std::string> labels;
    std::vector<std::unique_ptr<std::vector<TravelOrderPath>>> records;
    std::vector<std::unique_ptr<TravelOrderPath>> infillRecords;
};

// ---- the cases of the walk, one table ----

struct EmissionCase {
    // Also used as the test's name, so it may hold only letters, digits and underscores and must
    // be unique in the table.
    const char* name;
    std::function<void(EmissionFixture&)> run;
};

class EmissionCases : public EmissionFixture, public testing::WithParamInterface<EmissionCase> {};

// The case works on the fixture itself; googletest builds a new one per test, so changes do not
// leak between cases.
TEST_P(EmissionCases, Behaves) { GetParam().run(*this); }

const EmissionCase kCases[] = {
    {"QuietInsetItemWritesOnlyCommandsAndHelicoidalLines",
     [](EmissionFixture& f) {
         // Tours read this through the pointer they hold. The two helicoidal comments are expected
         // although verbose is off, as they belong to the commands and not to the commentary.
         f.conf.hasHelicoidalLayerChange = true;
         f.insets("Insets", {"T0", "T0"});
         f.infill(&f.root, "Infills", "T0");
         f.prepare();
         const std::string text = f.pass(nullptr);
         EXPECT_EQ(commentLines(text), (std::vector<std::string>{";Helicoidal Layer Change ",
                                                                 ";End Helicoidal Layer Change "}))
             << text;
         EXPECT_EQ(EmissionFixture::written(text), (std::vector<int>{1, 2, 3}));
     }},
    {"VerboseInsetItemCommentSequence",
     [](EmissionFixture& f) {
         f.insets("Insets", {"T0", "T0"});
         f.prepare();
         f.g().verbose = true;
         std::vector<std::string> comments;
         // Keeps the lines that open or close a block, found by their prefix, and drops the
         // remaining comments, so the list below shows the nesting alone.
         for (const std::string& line : commentLines(f.pass(nullptr)))
             if (line.rfind(";Start", 0) == 0 || line.rfind(";End", 0) == 0 ||
                 line.rfind(";Path", 0) == 0 || line.rfind(";Begin", 0) == 0)
                 comments.push_back(line);
         EXPECT_EQ(
             comments,
             (std::vector<std::string>{
                 ";Start for : Main", ";Path Type = Sequential Layer", ";Begin Sequential Layer",
                 ";Start for : Insets", ";Path Type = Inset", ";Start Perimeters : 0",
                 ";Start Extruder Description", ";End Extruder Description", ";End Perimeters : 0",
                 ";Start Perimeters : 1", ";Start Extruder Description",
                 ";End Extruder Description", ";End Perimeters : 1", ";End for : Insets",
                 ";End Sequential Layer", ";End for : Main"}));
     }},
    {"PathSetOfOneEntryGetsEndCommentDoneMarkAndTowers",
     [](EmissionFixture& f) {
         TravelOrderItem* item = f.insets("Insets", {"T0"});
         TravelTSP& p = item->node.insetTours->front();
         // A single entry leaves no step to walk, so id 1 is never extruded. The path set must
         // still be closed, marked as done and have its tower printed, or later passes would meet
         // it again.
         p.order = {0};
         int towerId = 0;
         (*item->node.insetPaths)[0].attachWipeTower(f.tower("T0", &towerId), true);
         f.prepare();
         f.g().verbose = true;
         MultimaterialScheduling schedule;
         const std::string text = f.pass(&schedule);
         EXPECT_EQ(count(text, ";Start Perimeters"), 0u) << text;
         EXPECT_EQ(count(text, ";End Perimeters : 0"), 1u);
         EXPECT_TRUE(item->node.pathDone.test(0));
         EXPECT_EQ(EmissionFixture::written(text), std::vector<int>{towerId});
     }},
    {"InsideToOutsideInsetsTakeMirroredWipeRecords",
     [](EmissionFixture& f) {
         // Records are stored by level. Of three path sets, the first has level 3 - 1 - 0 = 2, so
         // a tower on record 2 comes before it.
         TravelOrderItem* item = f.insets("Insets", {"T0", "T0", "T0"});
         int towerId = 0;
         (*item->node.insetPaths)[2].attachWipeTower(f.tower("T0", &towerId), true);
         f.prepare();
         // the tower of record 2 comes before path set 0, printed with extruder 0
         EXPECT_EQ(EmissionFixture::written(f.pass(nullptr)), (std::vector<int>{towerId, 1, 2, 3}));
         EXPECT_EQ((*item->node.extruders.perimetersExtruder)[0]->Name, "Insets");
     }},
    {"ResetExtruderLayerAndRetractBetweenLayers",
     [](EmissionFixture& f) {
         TravelOrderItem* item = f.insets("Insets", {"T0", "T0"});
         // the first path set only prints: it leaves the reset pending
         TravelTSP& first = (*item->node.insetTours)[0];
         // Two points joined by one extruding step: there is no travel at which the reset could be
         // written.
         first.points = {{0, 0}, {10000, 0}};
         first.order = {0, 1};
         first.stepKinds.resize(1);
         first.stepKinds.set(0);
         // Set in the item's own settings; the tours point at the fixture's conf, which stays
         // unchanged.
         item->node.travelConf.retractBetweenLayers = true;
         f.g().resetExtruderLayer = true;
         f.prepare();
         const std::string text = f.pass(nullptr);
         EXPECT_EQ(count(text, "G92 E0\n"), 2u) << text;
         // The second path set has a travel, so the pending reset is used up by the end of the
         // pass.
         EXPECT_FALSE(f.extrusionResetPending);
         // the layer's first travel (0.. 20 mm, above the minimum anyway) is forced
         EXPECT_TRUE((*item->node.insetTours)[1].retractions->test(0));
         EXPECT_NE(text.find("E-2.000000"), std::string::npos) << text;
     }},
    {"ForcedFirstTravelRetractsWhateverItsLength",
     [](EmissionFixture& f) {
         TravelOrderItem* item = f.insets("Insets", {"T0"});
         TravelTSP& p = item->node.insetTours->front();
         // The tour now starts with a move from (0, 0) to (0.5, 0) mm, which would not retract by
         // its length.
         p.points.set(1, {500, 0});  // a 0.5 mm travel, below the minimum travel distance
         item->node.travelConf.retractBetweenLayers = true;
         f.prepare();
         EXPECT_NE(f.pass(nullptr).find("E-2.000000"), std::string::npos);
     }},
    {"TwoToolsUnderSequentialLayerTakeThreePasses",
     [](EmissionFixture& f) {
         f.insets("Insets", {"T0"});
         f.insets("Insets2", {"T1"});
         f.infill(&f.root, "Infills", "T0");
         f.insets("Insets3", {"T0"});
         f.prepare();
         MultimaterialScheduling schedule;
         // The first path set makes T0 the tool of the round. The T1 item is then deferred, and a
         // Sequential Layer stops there, so the infill and the last item wait although they use
         // T0.
         const std::string first = f.pass(&schedule);
         EXPECT_TRUE(f.toolChangeRequested);
         EXPECT_EQ(schedule.roundTool, "T0");
         ASSERT_EQ(schedule.pending.size(), 1u);
         EXPECT_EQ(schedule.pending[0].item, f.root.children[1]);
         EXPECT_EQ(schedule.pending[0].pathIndex, 0u);
         EXPECT_NE(first.find(";ToolChange requested, waitNextRound\n"), std::string::npos);
         EXPECT_EQ(EmissionFixture::written(first), std::vector<int>{1});
         // passes() clears the request and the round's tool, so the T1 item opens the next pass.
         // The T0 infill behind it then asks for one pass more.
         const std::vector<std::string> rest = f.passes(schedule);
         ASSERT_EQ(rest.size(), 2u);
         // the T1 pass stops at the infill (T0 again); the last pass writes the rest
         EXPECT_EQ(EmissionFixture::written(rest[0]), std::vector<int>{2});
         EXPECT_EQ(EmissionFixture::written(rest[1]), (std::vector<int>{3, 4}));
         // All done marks are set by now, so a further pass prints nothing.
         EXPECT_EQ(EmissionFixture::written(f.pass(&schedule)), std::vector<int>{});
     }},
    {"SequentialLayerEnteredWithRequestStopsAfterFirstChild",
     [](EmissionFixture& f) {
         f.insets("Insets", {"T0"});
         f.insets("Insets2", {"T0"});
         f.prepare();
         MultimaterialScheduling schedule;
         // The flag is checked after a child has been handled, not before: the first child is
         // still printed, and the second is held back although it uses the same tool.
         f.toolChangeRequested = true;
         const std::string text = f.pass(&schedule);
         EXPECT_EQ(EmissionFixture::written(text), std::vector<int>{1});
         EXPECT_EQ(count(text, ";ToolChange requested, waitNextRound\n"), 1u);
     }},
    {"DeferredPathSetKeepsItsStartCommentOnly",
     [](EmissionFixture& f) {
         f.insets("Insets", {"T0", "T1"});
         f.prepare();
         f.g().verbose = true;
         MultimaterialScheduling schedule;
         // The start comment is written before the tool is compared, so a path set put off to a
         // later pass leaves a start without an end.
         const std::string text = f.pass(&schedule);
         EXPECT_EQ(count(text, ";Start Perimeters : 1\n"), 1u);
         EXPECT_EQ(count(text, ";End Perimeters : 1\n"), 0u);
         // at() throws if nothing was deferred, where [] would read past the end.
         EXPECT_EQ(schedule.pending.at(0).pathIndex, 1u);
     }},
    {"EmptyToolInheritsAndNeverDefers",
     [](EmissionFixture& f) {
         f.insets("Insets", {"T1"});
         // The first item prints with T1. This one names no tool, so it fits whatever round it is
         // met in.
         TravelOrderItem* item = f.insets("Insets2", {""});
         item->node.extruders.perimetersExtruder->front()->toolChange.clear();
         f.prepare();
         MultimaterialScheduling schedule;
         const std::string text = f.pass(&schedule);
         EXPECT_FALSE(f.toolChangeRequested);
         // The inherited tool is written into the item's own record during the walk.
         EXPECT_EQ(item->node.extruders.perimetersExtruder->front()->tool, "T1");
         EXPECT_EQ(EmissionFixture::written(text), (std::vector<int>{1, 2}));
     }},
    {"AdvancedInfillEntryByLayer",
     [](EmissionFixture& f) {
         f.infill(&f.root, "Infills", "", {"T0", "T1", "T2"});
         f.prepare();
         f.g().verbose = true;
         // The entry is the layer index modulo the list's length: 7 % 3 = 1, which selects T1.
         const std::string text = f.pass(nullptr, 7);
         EXPECT_NE(text.find(";Start Advanced Infills [1]\n"), std::string::npos);
         EXPECT_EQ(f.lastToolState->extruder->tool, "T1");
     }},
    {"NegativeLayerIndexIsWidenedBeforeTheModulo",
     [](EmissionFixture& f) {
         // Kept signed, -1 % 3 would be -1 in C++ and lie outside the list of three.
         f.infill(&f.root, "Infills", "", {"T0", "T1", "T2"});
         f.prepare();
         f.g().verbose = true;
         // -1 as 64 bits is 2^64 - 1, which is 0 modulo 3
         EXPECT_NE(f.pass(nullptr, -1).find(";Start Advanced Infills [0]\n"), std::string::npos);
     }},
    {"WithoutScheduleEverythingInOneCall",
     [](EmissionFixture& f) {
         f.insets("Insets", {"T0"});
         f.insets("Insets2", {"T1"});
         f.infill(&f.root, "Infills", "T0");
         f.prepare();
         const std::string text = f.pass(nullptr);
         EXPECT_FALSE(f.toolChangeRequested);
         EXPECT_EQ(EmissionFixture::written(text), (std::vector<int>{1, 2, 3}));
         // The first selection counts as a change too: T0, T1 and T0 again.
         EXPECT_EQ(toolChanges(text), 3u);
         // and again: no done marks without a schedule
         EXPECT_EQ(EmissionFixture::written(f.pass(nullptr)), (std::vector<int>{1, 2, 3}));
     }},
    {"FirstPathSetWithoutTravelSettingsWritesThePlainZMove",
     [](EmissionFixture& f) {
         f.conf.hasHelicoidalLayerChange = true;
         // The flag above asks for a helicoidal change, but this item's first path set loses its
         // settings and cannot know of it.
         TravelOrderItem* item = f.insets("Insets", {"T0", "T0"});
         (*item->node.insetTours)[0].travelConf = nullptr;
         f.prepare();
         const std::string text = f.pass(nullptr);
         EXPECT_EQ(lines(text).at(0), "G0 F1000 Z0.200") << text;
         // The second path set still has settings that ask for the helicoidal form. By then the
         // layer change has been written, so it must not add another.
         EXPECT_EQ(count(text, ";Helicoidal Layer Change"), 0u);
         EXPECT_FALSE(f.layerChangePending);
     }},
    {"TowerBeforeTheFirstPathSetPrintsAtTheSlicesHeight",
     [](EmissionFixture& f) {
         TravelOrderItem* item = f.insets("Insets", {"T0"});
         (*item->node.insetPaths)[0].appendForcedWipeTower(f.tower("T0"));
         // The layer change has to precede the tower, not just the item's own path set; otherwise
         // the tower would print at the old height.
         f.slice.accZHeight = 0.45;
         f.prepare();
         const gcodereader::Report r = gcodereader::readGCode(kPreamble + f.pass(nullptr));
         // One extrusion for the tower and one for the path set.
         ASSERT_EQ(r.extrusions.size(), 2u);
         for (const gcodereader::Extrusion& e : r.extrusions) EXPECT_DOUBLE_EQ(e.z, 0.45);
     }},
    {"IslandOrderAndDoneMarksByPosition",
     [](EmissionFixture& f) {
         TravelOrderItem* item = f.islands(&f.root, 3, {2, 0, 1}, {"T0"}, "T0");
         f.g().verbose = true;
         // islands() has already sized its done marks, so the extruder set-up is all that is left
         // to do.
         setupExtruders(f.g(), &f.root);
         MultimaterialScheduling schedule;
         const std::string text = f.pass(&schedule);
         std::vector<std::string> islands;
         for (const std::string& line : commentLines(text))
             if (line.rfind(";Begin Sequential Island", 0) == 0) islands.push_back(line);
         // The first line gives the number of islands; the next three name them by index in the
         // order {2, 0, 1}.
         EXPECT_EQ(islands, (std::vector<std::string>{
                                ";Begin Sequential Island (3)", ";Begin Sequential Island[2]",
                                ";Begin Sequential Island[0]", ";Begin Sequential Island[1]"}));
         // island 2's path sets (ids 5, 6) first
         EXPECT_EQ(EmissionFixture::written(text), (std::vector<int>{5, 6, 1, 2, 3, 4}));
         for (size_t i = 0; i < 3; ++i)
             EXPECT_TRUE(item->node.isGroupDone(i, 0) && item->node.isGroupDone(i, 1)) << i;
         EXPECT_NE(text.find(";Start Island Part: Insets  0/1\n"), std::string::npos);
     }},
    {"IslandInsetsInsideToOutsideUseMirroredEntry",
     [](EmissionFixture& f) {
         TravelOrderItem* item = f.islands(&f.root, 1, {0}, {"T0", "T1", "T2"}, "T2");
         setupExtruders(f.g(), &f.root);
         const std::string text = f.pass(nullptr);
         const gcodereader::Report r = gcodereader::readGCode(kPreamble + text);
         // Three inset path sets and one infill. Index 2 is therefore the outermost inset, printed
         // with T0, the first tool of the list.
         ASSERT_EQ(r.extrusions.size(), 4u) << r.errorText();
         // path set 0 with entry 2 of the part's list
         EXPECT_EQ(r.extrusions[0].tool, "T2");
         EXPECT_EQ(r.extrusions[2].tool, "T0");
         (void)item;
     }},
    {"ForcedRetractionAtEachIslandsFirstTravel",
     [](EmissionFixture& f) {
         // Set before the tree is built, because islands() copies these settings into its two
         // parts.
         f.conf.forceRetractionBetweenSeqIslands = true;
         TravelOrderItem* item = f.islands(&f.root, 2, {0, 1}, {"T0"}, "T0");
         for (auto& island : item->node.islandTours)
             for (auto& part : island)
                 for (TravelTSP& t : part) t.points.set(1, {300, t.points[1].Y});  // short travels
         setupExtruders(f.g(), &f.root);
         f.extrusionResetPending = false;
         const std::string text = f.pass(nullptr);
         size_t retractions = 0;
         for (auto& island : item->node.islandTours) {
             // The retraction is forced on entering an island, at the inset part's first travel,
             // and not again when the infill part of the same island begins.
             EXPECT_TRUE(island[0].front().retractions->test(0));
             EXPECT_FALSE(island[1].front().retractions->test(0));
         }
         // Counts lines that move filament without X or Y: one pulls it back and one restores it,
         // so two islands give four.
         for (const std::string& line : lines(text))
             retractions += line.rfind("G1 F1800 E", 0) == 0 ? 1 : 0;
         EXPECT_EQ(retractions, 4u) << text;  // a retraction and a restart per island
     }},
    {"DeferralInOneIslandLeavesTheNextIslandGoing",
     [](EmissionFixture& f) {
         // island inset T0, infill T1: each island stops at its infill in the T0 pass
         TravelOrderItem* item = f.islands(&f.root, 2, {0, 1}, {"T0"}, "T1");
         setupExtruders(f.g(), &f.root);
         MultimaterialScheduling schedule;
         // Unlike a Sequential Layer, the walk goes on to the next island after a deferral. Island
         // 0 prints id 1 and puts off 2, then island 1 prints 3 and puts off 4.
         const std::string first = f.pass(&schedule);
         EXPECT_EQ(EmissionFixture::written(first), (std::vector<int>{1, 3}));
         ASSERT_EQ(schedule.pending.size(), 2u);
         EXPECT_EQ(schedule.pending[0].item, item->children[1]);
         EXPECT_EQ(schedule.pending[0].pathIndex, 1u);
         // Both deferred infills use T1, so one more pass is enough for them.
         const std::vector<std::string> rest = f.passes(schedule);
         ASSERT_EQ(rest.size(), 1u);
         EXPECT_EQ(EmissionFixture::written(rest[0]), (std::vector<int>{2, 4}));
     }},
    {"ForcedTowersOnceWipeTowersEveryPass",
     [](EmissionFixture& f) {
         TravelOrderItem* item = f.insets("Insets", {"T0"});
         // There is a single path set, so its level is 0 and this record belongs to it.
         TravelOrderPath& record = (*item->node.insetPaths)[0];
         int forced1 = 0, forced2 = 0, wipe = 0;
         record.appendForcedWipeTower(f.tower("T0", &forced1));
         record.appendForcedWipeTower(f.tower("T0", &forced2));
         record.attachWipeTower(f.tower("T0", &wipe), true);
         f.prepare();
         MultimaterialScheduling schedule;
         // Forced towers come first, in the order they were appended, then the wipe tower, then
         // the path set itself.
         EXPECT_EQ(EmissionFixture::written(f.pass(&schedule)),
                   (std::vector<int>{forced1, forced2, wipe, 1}));
         // both forced towers share the key of path set 0; the later one stays
         EXPECT_EQ(f.g().infillExtruders.at("ForcedWipeTower_Insets_0"),
                   record.forcedWipeTowers[1]->towerSelection->perimetersExtruder->front());
         // The key starts with the kind of tower, so a wipe tower and a forced one before the same
         // path set do not replace each other.
         EXPECT_EQ(f.g().infillExtruders.count("WipeTower_Insets_0"), 1u);
         // a later pass that reaches the path set again (marks cleared by hand) writes the
         // wipe tower only; writing it again retracts at its first travel only
         item->node.pathDone.reset();
         // Without this the next pass would still be bound to the tool of the last round.
         schedule.roundTool.clear();
         EXPECT_EQ(EmissionFixture::written(f.pass(&schedule)), (std::vector<int>{wipe, 1}));
         const TravelTSP& tour = record.wipeTower->towerInsetTours->front();
         EXPECT_TRUE(tour.retractions->test(0));
         EXPECT_EQ(tour.retractions->count(), 1u);
     }},
    {"ForcedTowersWithoutScheduleStillWrittenOnce",
     [](EmissionFixture& f) {
         TravelOrderItem* item = f.insets("Insets", {"T0"});
         int forced = 0;
         (*item->node.insetPaths)[0].appendForcedWipeTower(f.tower("T0", &forced));
         f.prepare();
         EXPECT_EQ(EmissionFixture::written(f.pass(nullptr)), (std::vector<int>{forced, 1}));
         // Without a schedule the path set is written at each call. A forced tower keeps a done
         // mark of its own, so it does not come back.
         EXPECT_EQ(EmissionFixture::written(f.pass(nullptr)), std::vector<int>{1});
     }},
    {"ReusingTowerTakesThePathSetsExtruderWithoutCheck",
     [](EmissionFixture& f) {
         // The last path set is level 0, so a tower on record 0 stands between the T0 path set and
         // the T1 one.
         TravelOrderItem* item = f.insets("Insets", {"T0", "T1"});
         WipeTowerItem* t = f.tower("T0");
         // The tower was built for T0, but with this flag it prints with the record of the path
         // set it precedes.
         t->reuseCurrentTool = true;
         (*item->node.insetPaths)[0].appendForcedWipeTower(t);  // before path set 1
         f.prepare();
         f.g().verbose = true;
         MultimaterialScheduling schedule;
         const std::string text = f.pass(&schedule);
         // the tower is written in the T0 pass, with T1's record, not deferred
         EXPECT_TRUE((*item->node.insetPaths)[0].forcedWipeTowersDone.test(0));
         // path set 1 is level 0: the list's first entry
         GCodeExtruder* second = (*item->node.extruders.perimetersExtruder)[0];
         // Compares pointers: the registered extruder is the path set's own record, not a copy and
         // not the tower's.
         EXPECT_EQ(f.g().infillExtruders.at("ForcedWipeTower_Insets_0"), second);
         const size_t start = text.find(";Start ForcedWipeTower Component");
         const size_t end = text.find(";End ForcedWipeTower Component");
         // Also fails when the start comment is missing, since npos is the largest value.
         ASSERT_LT(start, end);
         // An extruder description is written when a path set takes up its extruder; its absence
         // here shows that the tower skipped that step.
         EXPECT_EQ(text.substr(start, end - start).find(";Start Extruder Description"),
                   std::string::npos)
             << text;
     }},
};

INSTANTIATE_TEST_SUITE_P(Walk, EmissionCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EmissionCase>& info) {
                             // Names each test after its case, so a failure can be run alone by
                             // that name instead of by an index.
                             return std::string(info.param.name);
                         });

// ---- failures ----

TEST_F(EmissionFixture, UnknownAndBrokenItemsWriteTheirLinesOnly) {
    // No branch of the walk handles type 9; the item should leave its comment lines and nothing
    // else.
    child(&root, "Odd", 9);
    TravelOrderItem* noExtruder = child(&root, "Infills", kInfill);
    // Has a path to print but no extruder of any kind, which the walk must notice before it writes
    // a move.
    noExtruder->node.infillTour = std::make_unique<TravelTSP>();
    fillTour(*noExtruder->node.infillTour, 1, &conf);
    child(&root, "Merged", kMerge)->node.subtype = 7;
    // A merged item of subtype 2 whose advanced list exists but is empty: choosing an entry by
    // layer would mean a modulo by zero.
    TravelOrderItem* emptyList = child(&root, "Infills", kMerge);
    emptyList->node.subtype = 2;
    emptyList->node.extruders.advancedInfillExtruder = new ExtruderList();
    emptyList->node.infillTour = std::make_unique<TravelTSP>();
    fillTour(*emptyList->node.infillTour, 2, &conf);
    child(&root, "", kLayer);
    g().verbose = true;
    MultimaterialScheduling schedule;
    LogCapture capture;
    const std::string text = pass(&schedule);
    const std::string log = capture.text();
    EXPECT_NE(text.find(";Path Type = Unknown\n;Type = 9\n"), std::string::npos);
    EXPECT_NE(text.find(";Unknown type of Merge Subtype\n"), std::string::npos);
    // The messages follow the order of the tree: the infill without an extruder first, then the
    // merged item with the empty list.
    EXPECT_EQ(log,
              "generateWithScheduling_Infill_p : No extruder for this... \n"
              "generateWithScheduling_Infill_p : Item = Infills\n"
              "generateWithScheduling_AdvancedInfill_p : No extruder for this... \n"
              "generateWithScheduling_AdvancedInfill_p : Item = Infills\n"
              "generateWithSchedulingHelper : PROBABLE BUG HERE !!! \n");
    // With nothing printable in the tree not even the Z move may appear.
    EXPECT_EQ(text.find("G1"), std::string::npos);
    EXPECT_EQ(text.find("G0"), std::string::npos);
    // A broken item must not ask for another pass, or a writer that repeats the layer would never
    // finish.
    EXPECT_FALSE(toolChangeRequested);
    EXPECT_FALSE(noExtruder->node.done);  // reported again by the next pass
}

TEST_F(EmissionFixture, TowerPathSetWithoutSelectionIsSkipped) {
    TravelOrderItem* item = insets("Insets", {"T0"});
    WipeTowerItem* t = tower("T0");
    // The tour can no longer find its extruder. The tower is dropped with a message, and the path
    // set behind it is still printed.
    t->towerInsetTours->front().extruderSelection = nullptr;
    (*item->node.insetPaths)[0].attachWipeTower(t, true);
    prepare();
    LogCapture capture;
    const std::string text = pass(nullptr);
    EXPECT_EQ(capture.text(), "private_generateWithScheduling_WipeTower Error ! \n");
    EXPECT_EQ(written(text), std::vector<int>{1});
}

// ---- properties over random trees ----

// Random slices of up to three tools: nested Sequential Layers (instances), Inset,
// Infill and Sequential Island items, with wipe and forced towers. Repeating passes
// writes every path set and every forced tower once, each pass changes tool at most
// once, and every extrusion is at the slice's height.
TEST_F(EmissionFixture, RepeatedPassesWriteEverythingOnce) {
    // One fixture serves all seeds, so the state left by the previous tree is cleared by hand at
    // the start of each round.
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        // mt19937 yields the same numbers for a seed on any platform, while the results of the
        // standard distributions may differ between libraries. A plain modulo avoids them.
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        // Two or three tools, which stay within the three that the preamble heats.
        const int toolCount = 2 + pick(2);
        auto tool = [&] { return "T" + std::to_string(pick(toolCount)); };

        // The items go first, because their nodes point into the records cleared below.
        for (TravelOrderItem* c : root.children) delete c;
        root.children.clear();
        records.clear();
        infillRecords.clear();
        nextId = 1;
        shared.clear();
        g().state = GCodeMachineState();
        // The old state may still point at an extruder of the tree just deleted.
        lastToolState.reset();
        // Gives a height of 0.2, 0.4 or 0.6.
        slice.accZHeight = 0.2 * (1 + pick(3));

        std::vector<int> once;        // path sets and forced towers
        std::vector<int> wipeTowers;  // written at every pass that reaches them
        // Each kind of tower is added with a chance of one in four, so a record can carry none,
        // one or both.
        auto addTowers = [&](TravelOrderPath& record) {
            int id = 0;
            if (pick(4) == 0) {
                record.appendForcedWipeTower(tower(tool(), &id));
                once.push_back(id);
            }
            if (pick(4) == 0) {
                record.attachWipeTower(tower(tool(), &id), true);
                wipeTowers.push_back(id);
            }
        };
        const int instances = 1 + pick(2);
        for (int inst = 0; inst < instances; ++inst) {
            TravelOrderItem* layer = child(&root, "Instance" + std::to_string(inst), kLayer);
            const int items = 1 + pick(4);
            for (int k = 0; k < items; ++k) {
                // Ids from here up to nextId belong to the item built next, its towers included.
                const int first = nextId;
                switch (pick(3)) {
                    case 0: {
                        std::vector<std::string> tools(1 + static_cast<size_t>(pick(3)));
                        for (std::string& t : tools) t = tool();
                        TravelOrderItem* item = insets(layer, "Insets", tools);
                        // Chosen at random so that both ways of matching path sets to records are
                        // met.
                        item->node.OutsideToInsidePerimeters = pick(2) == 0;
                        // These items sit two levels below the root, where prepare() does not
                        // reach, so their marks are sized here.
                        item->node.initDone();
                        for (TravelOrderPath& r : *item->node.insetPaths) addTowers(r);
                        break;
                    }
                    case 1: {
                        TravelOrderItem* item = infill(layer, "Infills", tool());
                        addTowers(*item->node.infillPath);
                        break;
                    }
                    default: {
                        std::vector<uint32_t> order = {1, 0};
                        if (pick(2)) order = {0, 1};
                        TravelOrderItem* item = islands(layer, 2, order, {tool(), tool()}, tool());
                        for (auto& island : item->node.islandGroups)
                            for (auto& part : island)
                                for (TravelOrderPath& r : part) addTowers(r);
                        break;
                    }
                }
                // Adds the item's path sets to the list of things printed once. Wipe towers are
                // left out, and forced towers are in the list already.
                for (int id = first; id < nextId; ++id)
                    if (std::find(wipeTowers.begin(), wipeTowers.end(), id) == wipeTowers.end() &&
                        std::find(once.begin(), once.end(), id) == once.end())
                        once.push_back(id);
            }
        }
        setupExtruders(g(), &root);

        MultimaterialScheduling schedule;
        const std::vector<std::string> texts = passes(schedule, 100);
        // A request still standing means the loop ended at its limit of 100, so some path set was
        // deferred again and again.
        ASSERT_FALSE(toolChangeRequested) << "passes never ended";
        std::string all;
        for (const std::string& text : texts) {
            // A pass prints with one tool, so it needs one change at the most, and none when it
            // goes on with the tool of the previous pass.
            EXPECT_LE(toolChanges(text), 1u) << text;
            all += text;
        }
        // a further pass writes nothing
        toolChangeRequested = false;
        // With no tool fixed for the round, a path set that was still open would be printed and
        // show up here.
        schedule.roundTool.clear();
        EXPECT_TRUE(written(pass(&schedule)).empty());

        // All passes are read as one program, so tool and height carry over from each to the next
        // as on a machine.
        const gcodereader::Report r = gcodereader::readGCode(kPreamble + all);
        EXPECT_TRUE(r.ok()) << r.errorText();
        std::map<int, int> seen;
        for (const gcodereader::Extrusion& e : r.extrusions) {
            ++seen[static_cast<int>(std::lround(e.y))];
            EXPECT_NEAR(e.z, slice.accZHeight, 1e-9);
        }
        // A path that was never printed is missing from seen; the lookup then adds it with 0,
        // which the check reports.
        for (int id : once) EXPECT_EQ(seen[id], 1) << "path " << id;
        // Wipe towers can be printed in several passes, so for an id outside the once list it is
        // enough that it is a known wipe tower.
        for (const auto& entry : seen) {
            if (std::find(once.begin(), once.end(), entry.first) == once.end()) {
                EXPECT_NE(std::find(wipeTowers.begin(), wipeTowers.end(), entry.first),
                          wipeTowers.end())
                    << "unknown path " << entry.first;
            }
        }
        // Stops at the first failing seed and prints the meaning of each id with the text of each
        // pass, which is needed to follow the failure.
        if (HasFailure()) {
            for (const auto& l : labels) std::cout << l.first << ": " << l.second << "\n";
            for (const std::string& text : texts) std::cout << "---- pass\n" << text;
            return;
        }
        // no move before the layer change of the first pass
        const std::vector<std::string> first = lines(texts.front());
        // Looks no further than the first line with a Z. An X met before that, or on that very
        // line, would be a move made at the old height.
        for (const std::string& line : first) {
            if (line.find('X') != std::string::npos) {
                ADD_FAILURE() << "move before the layer change: " << line;
                break;
            }
            if (line.find('Z') != std::string::npos) break;
        }
    }
}

}  // namespace
