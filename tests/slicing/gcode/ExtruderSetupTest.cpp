/*
 * Checks how extruder settings are prepared and overridden across a tree of travel items. Most
 * tests build a small tree by hand, run setupExtruders or setupFirstLayer over it and compare the
 * GCodeExtruder records afterwards; node.type and the item's name decide which records are
 * touched. A fresh record has filamentArea and extrusionPerMM at -1.0, so a value still at -1.0
 * shows that the set-up passed it over. The remaining tests cover tool tracking, the Z move at a
 * layer change and the debug dump.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "slicing/gcode/FirstLayerSettings.h"
#include "slicing/gcode/SliceGCodes.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/gcode/ExtruderSetup.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/GCodePrimitives.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelTSP.h"
#include "support/LogCapture.h"

namespace {

// An item whose selection owns a fresh infill extruder, perimeter and advanced lists.
TravelOrderItem* item(const std::string& name, uint32_t type, size_t perimeters = 1,
                      size_t advanced = 1)
{
    auto* it = new TravelOrderItem();
    it->name = name;
    it->node.type = type;
    it->node.extruders.infillExtruder = new GCodeExtruder();
    it->node.extruders.perimetersExtruder = new ExtruderList();
    // A count of 0 leaves an empty list here, not a null pointer, which the dump test relies on.
    for (size_t i = 0; i < perimeters; ++i)
        it->node.extruders.perimetersExtruder->push_back(new GCodeExtruder());
    it->node.extruders.advancedInfillExtruder = new ExtruderList();
    for (size_t i = 0; i < advanced; ++i)
        it->node.extruders.advancedInfillExtruder->push_back(new GCodeExtruder());
    return it;
}

// The set-up takes own copies for the items with tours that walk (the passes write their
// extruders), of an inset item the tour's level only, and leaves the rest reading the
// shared copy, prepared.
TEST(ExtruderSetup, OnlyItemsWithToursStopBorrowing)
{
    // Two perimeter extruders give levels 0 and 1, so one level can be copied while the other
    // stays shared.
    std::unique_ptr<TravelOrderItem> source(item("Insets", 1, 2, 0));
    std::shared_ptr<const ExtruderSelection> block =
        ExtruderSelection::makeShared(source->node.extruders);
    TravelOrderItem root;
    root.node.type = 4;
    // The children get no lists of their own; both borrow from block, so comparing pointers below
    // tells a borrowed record from an owned one.
    for (int k = 0; k < 2; ++k) {
        auto* child = new TravelOrderItem();
        child->name = "Insets";
        child->node.type = 1;
        child->node.extruders.borrow(block);
        child->parent = &root;
        root.children.push_back(child);
    }
    TravelTSP tour, empty;
    // This tour has two entries in its order, so it walks a step, and it prints level 1. The other
    // tour keeps an empty order and therefore gives its item no reason to stop borrowing.
    tour.extruderSelection = &root.children[0]->node.extruders;
    tour.insetLevel = 1;
    tour.order = {0, 1};
    empty.extruderSelection = &root.children[1]->node.extruders;
    root.children[0]->tours.push_back(&tour);
    root.children[1]->tours.push_back(&empty);
    SliceGCodes g;
    setupExtruders(g, &root);
    const ExtruderList& toured = *root.children[0]->node.extruders.perimetersExtruder;
    // Level 0 is not toured, so the item's list still holds the shared record there; level 1 must
    // be a separate record.
    EXPECT_EQ(toured.at(0), block->perimetersExtruder->at(0));
    EXPECT_NE(toured.at(1), block->perimetersExtruder->at(1));
    EXPECT_EQ(root.children[1]->node.extruders.perimetersExtruder, block->perimetersExtruder);
    // The shared block itself has been prepared, since borrowing items read their derived values
    // straight from it.
    EXPECT_GT(block->perimetersExtruder->at(0)->extrusionPerMM, 0.0);
    // The private copy must carry the same derived value as the record it replaced.
    EXPECT_EQ(toured.at(1)->extrusionPerMM, block->perimetersExtruder->at(1)->extrusionPerMM);
    root.children[0]->tours.clear();
    // The children were allocated by hand and root is a local, so they are deleted here and the
    // vector is cleared before root is destroyed with dangling pointers in it.
    for (TravelOrderItem* child : root.children)
        delete child;
    root.children.clear();
}

TEST(ExtruderSetup, ExtrudersByPrintPhase)
{
    // The three flags say which of the output pointers must be non-null after the call for that
    // phase name.
    struct Case {
        const char* phase;
        bool perimeters;
        bool infill;
        bool advanced;
    };
    const Case cases[] = {
        {"Insets", true, false, false},          {"Raft Insets", true, false, false},
        {"Top", false, true, true},              {"Bottom", false, true, true},
        {"Top/Bottom", false, true, true},       {"Infills", false, true, true},
        {"Supports Bed Top Infills", false, true, false},
        {"Raft Thick Infills", false, true, false},
    };
    SliceGCodes g;
    for (const Case& c : cases) {
        // Type 2 is used for all rows, inset names included, so the outcome can come from the name
        // alone.
        std::unique_ptr<TravelOrderItem> it(item(c.phase, 2));
        bool found = false;
        std::vector<GCodeExtruder*>* perimeters = nullptr;
        GCodeExtruder* infill = nullptr;
        // Starts out non-null on purpose: for a phase without an advanced list the call has to set
        // the pointer back to null, not just leave it.
        std::vector<GCodeExtruder*>* advanced = it->node.extruders.perimetersExtruder;
        setExtruderFromItem(g, it.get(), found, perimeters, infill, advanced);
        EXPECT_TRUE(found) << c.phase;
        EXPECT_EQ(perimeters != nullptr, c.perimeters) << c.phase;
        EXPECT_EQ(infill != nullptr, c.infill) << c.phase;
        EXPECT_EQ(advanced != nullptr, c.advanced) << c.phase;
    }
    // One letter more than "Top": names must match whole, so this one falls through to the
    // warning.
    std::unique_ptr<TravelOrderItem> unknown(item("Topp", 2));
    // Starts as true, so the check below proves that the call writes false on a failed match.
    bool found = true;
    std::vector<GCodeExtruder*>* perimeters = nullptr;
    GCodeExtruder* infill = nullptr;
    std::vector<GCodeExtruder*>* advanced = nullptr;
    LogCapture capture;
    setExtruderFromItem(g, unknown.get(), found, perimeters, infill, advanced);
    EXPECT_EQ(capture.text(), "setExtruderFromItem : Warning : no match for  <<Topp>>\n");
    EXPECT_FALSE(found);
    EXPECT_EQ(infill, nullptr);
}

TEST(ExtruderSetup, PreparesTheExtrudersOfEachKindOfItem)
{
    std::unique_ptr<TravelOrderItem> root(item("Main", 4));
    TravelOrderItem* insets = item("Insets", 1, 2);
    TravelOrderItem* infills = item("Infills", 2);
    // A merged item of subtype 2 is handled like an infill: its infill extruder is prepared and
    // its perimeter list is left alone.
    TravelOrderItem* merged = item("Merge", 3);
    merged->node.subtype = 2;
    root->children = {insets, infills, merged};
    for (TravelOrderItem* child : root->children)
        child->parent = root.get();
    insets->node.extruders.infillExtruder->useFirmwareRetraction = true;

    SliceGCodes g;
    setupExtruders(g, root.get());
    // the root is a Sequential Layer: nothing of its own
    EXPECT_EQ(root->node.extruders.infillExtruder->filamentArea, -1.0);
    for (GCodeExtruder* e : *insets->node.extruders.perimetersExtruder)
        EXPECT_NEAR(e->extrusionPerMM, 0.015675, 1e-6);
    // An inset item's infill extruder is not prepared, even with firmware retraction switched on,
    // so the initial -1.0 remains.
    EXPECT_EQ(insets->node.extruders.infillExtruder->extrusionPerMM, -1.0);
    EXPECT_NEAR(infills->node.extruders.infillExtruder->filamentArea, 6.3794, 1e-4);
    EXPECT_NEAR((*infills->node.extruders.advancedInfillExtruder)[0]->filamentArea, 6.3794, 1e-4);
    EXPECT_NEAR(merged->node.extruders.infillExtruder->filamentArea, 6.3794, 1e-4);
    EXPECT_EQ((*merged->node.extruders.perimetersExtruder)[0]->filamentArea, -1.0);
}

TEST(ExtruderSetup, FirstLayerOverridesReachTheTree)
{
    std::unique_ptr<TravelOrderItem> root(item("Main", 4));
    TravelOrderItem* insets = item("Insets", 1);
    TravelOrderItem* raft = item("Raft Insets", 1);
    TravelOrderItem* top = item("Top", 2);
    root->children = {insets, raft, top};
    FirstLayerSettings s;
    // With this off each phase takes its own speed, and allPrintSpeed remains the fallback for a
    // phase that has none, such as "Raft Insets" below.
    s.enableAllPrintSpeed = false;
    s.allPrintSpeed = 700;
    s.insetPrintSpeed = 1100;
    s.topPrintSpeed = 1300;
    s.fanSpeed = 55.7;
    s.bedTemperature = 65;
    s.extruderTemperature = -210; // below zero: no override
    SliceGCodes g;
    setupFirstLayer(g, root.get(), s);
    // The slice refers to its fan and bed values through pointers; stopping here on null keeps the
    // next line from dereferencing it.
    ASSERT_NE(g.fanSpeed, nullptr);
    // The fraction is dropped, not rounded: 55.7 becomes 55.
    EXPECT_EQ(*g.fanSpeed, 55);
    ASSERT_NE(g.platerTemperature, nullptr);
    EXPECT_EQ(*g.platerTemperature, 65);
    EXPECT_EQ((*insets->node.extruders.perimetersExtruder)[0]->writeSpeed, 1100);
    EXPECT_EQ((*raft->node.extruders.perimetersExtruder)[0]->writeSpeed, 700);
    EXPECT_EQ(top->node.extruders.infillExtruder->writeSpeed, 1300);
    // The top speed has to reach the advanced list as well as the plain infill extruder.
    EXPECT_EQ((*top->node.extruders.advancedInfillExtruder)[0]->writeSpeed, 1300);
    // The temperature of -210 must leave the record's default, so it is compared with a newly
    // built extruder.
    EXPECT_EQ(top->node.extruders.infillExtruder->temperature, GCodeExtruder().temperature);
    // The same tree is overridden a second time. The common speed now wins over the phase speeds:
    // 1100 and 1300 both become 700.
    s.enableAllPrintSpeed = true;
    setupFirstLayer(g, root.get(), s);
    EXPECT_EQ((*insets->node.extruders.perimetersExtruder)[0]->writeSpeed, 700);
    EXPECT_EQ(top->node.extruders.infillExtruder->writeSpeed, 700);
}

// The defaults of a quick job (-100 fan, negative bed) leave the slice's fan and bed alone;
// a fan above what M106 takes is cut to 255.
TEST(ExtruderSetup, FirstLayerSentinelsKeepTheSlicesFanAndBed)
{
    // The root has no children, so this test is about the slice's own fan and bed.
    std::unique_ptr<TravelOrderItem> root(item("Main", 4));
    FirstLayerSettings s;
    s.fanSpeed = -100.0;
    s.bedTemperature = -1.0;
    SliceGCodes g;
    int32_t ownFan = 128;
    double ownBed = 60.0;
    g.fanSpeed = &ownFan;
    g.platerTemperature = &ownBed;
    setupFirstLayer(g, root.get(), s);
    // Comparing addresses is stricter than comparing values: the slice must still point at its own
    // variables, not at an equal number elsewhere.
    EXPECT_EQ(g.fanSpeed, &ownFan);
    EXPECT_EQ(g.platerTemperature, &ownBed);
    s.fanSpeed = 551.0;
    setupFirstLayer(g, root.get(), s);
    ASSERT_NE(g.fanSpeed, nullptr);
    EXPECT_EQ(*g.fanSpeed, 255);
}

TEST(ExtruderSetup, ToolTracking)
{
    GCodeExtruder current;
    current.tool = "T0";
    current.lastContinuousExtrusionDistance = 1.25;
    ToolState state;
    state.extruder = &current;
    // No tool is assigned to this one; it stands for an extruder that prints with whatever tool is
    // current.
    GCodeExtruder none;
    GCodeExtruder t1;
    t1.tool = "T1";
    EXPECT_FALSE(SliceGCodes::isToolChange(&state, none));
    EXPECT_TRUE(SliceGCodes::isToolChange(&state, t1));
    // Without a previous state there is no current tool to keep, so even an extruder without a
    // tool counts as a change. A state without an extruder is treated the same way below.
    EXPECT_TRUE(SliceGCodes::isToolChange(nullptr, none));
    ToolState empty;
    EXPECT_TRUE(SliceGCodes::isToolChange(&empty, t1));

    bool same = false;
    // An extruder without a tool takes over the current tool and its running extrusion distance;
    // the last argument becomes its Name.
    SliceGCodes::syncExtruderWithCurrentTool(&state, none, same, "Infills");
    EXPECT_TRUE(same);
    EXPECT_EQ(none.tool, "T0");
    EXPECT_EQ(none.lastContinuousExtrusionDistance, 1.25);
    EXPECT_EQ(none.Name, "Infills");
    SliceGCodes::syncExtruderWithCurrentTool(&state, t1, same, "Top");
    EXPECT_FALSE(same);
    EXPECT_EQ(t1.Name, "Top");
    // After a real tool change the distance must not be inherited: it is 0.0 here, not the 1.25 of
    // T0.
    EXPECT_EQ(t1.lastContinuousExtrusionDistance, 0.0);
}

TEST(ExtruderSetup, HelicoidalLayerChangeOfAPathSet)
{
    SliceGCodes g;
    GCodeExtruder e;
    TravelTSP paths;
    // Without a helicoidal move the layer change is a single rapid to the new height.
    EXPECT_EQ(helicoidalLayerChange(g, paths, 0.4, e), "G0 F1000 Z0.400\n");
    // a path that samples to one point: the plain move
    const ClipperLib::IntPoint at(0, 0);
    paths.helicoidalMove.reset(
        new ClosedPathWithOffset(0.2, {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}));
    paths.helicoidalMove->computeZRamp(0, 0, &at, 0.0);
    EXPECT_EQ(helicoidalLayerChange(g, paths, 0.6, e), "G0 F1000 Z0.600\n");
    // A length of 20000 covers two sides of the 10000-unit square, so three corners are sampled:
    // (0,0), (10,0) and (10,10) in mm. The new height, 0.800, is reached at the last one.
    paths.helicoidalMove->computeZRamp(0, 20000, &at, 0.0);
    const std::string text = helicoidalLayerChange(g, paths, 0.8, e);
    EXPECT_EQ(text, "G1 X0.000 Y0.000 Z0.600 \nG1 X10.000 Y0.000 Z0.600 \n"
                    "G1 X10.000 Y10.000 Z0.800 \n");
    // The machine state keeps Z in thousandths of a millimetre, so 0.8 is stored as 800.
    EXPECT_EQ(g.state.z, 800);
}

} // namespace

// The debug dumps: flow, write and move speed of each inset extruder (gaps skipped) and of
// each infill extruder of a tree, with the records' addresses.
TEST(ExtruderSetup, DumpsTheExtrudersOfATree)
{
    std::unique_ptr<TravelOrderItem> root(item("Main", 4, 0, 0));
    TravelOrderItem* insets = item("Insets", 1, 3, 0);
    TravelOrderItem* infills = item("Infills", 2, 0, 0);
    for (TravelOrderItem* child : {insets, infills}) {
        child->parent = root.get();
        root->children.push_back(child);
    }
    std::vector<GCodeExtruder*>& list = *insets->node.extruders.perimetersExtruder;
    // The list holds a raw pointer, so the record is freed before its slot becomes null. The dump
    // must step over the gap yet still call the next entry [2].
    delete list[1];
    list[1] = nullptr;
    list[2]->flow = 95.0;
    list[2]->writeSpeed = 1800;
    list[2]->moveSpeed = 9000;
    GCodeExtruder& infill = *infills->node.extruders.infillExtruder;
    infill.flow = 110.5;
    infill.writeSpeed = 2400;
    infill.moveSpeed = 6000;
    // The text of a pointer differs between standard libraries, so the expected address is made
    // with the same stream formatting instead of a literal.
    const auto address = [](const void* p) {
        std::ostringstream out;
        out << p;
        return out.str();
    };
    const GCodeExtruder plain;
    const std::string first = "describePerimeterExtruders";
    // Inset flows are dumped as whole numbers, hence int(plain.flow), while the infill flow keeps
    // its fraction, 110.5. The root's own extruder does not appear.
    const std::string expected =
        first + "Flow[0] = " + std::to_string(int(plain.flow)) + "\n" + first + "WriteSpeed[0] = " +
        std::to_string(plain.writeSpeed) + "\n" + first + "MoveSpeed[0] = " +
        std::to_string(plain.moveSpeed) + "\n" + first + "Flow[2] = 95\n" + first +
        "WriteSpeed[2] = 1800\n" + first + "MoveSpeed[2] = 9000\n" + " Perimeters (void*) = " +
        address(&list) + "\nFlow = 110.5\nWriteSpeed = 2400\nMoveSpeed = 6000\n" +
        " Infill (void*) = " + address(&infill) + "\n";
    captureLog();
    dumpItemExtruders(root.get());
    EXPECT_EQ(capturedLog(), expected);
}
