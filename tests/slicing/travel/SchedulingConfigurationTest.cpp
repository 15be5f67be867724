// The print-order tree built from a scheduling tree: nodes, kinds, travel settings and the
// extruders of both builders, headless.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "slicing/BrimConfiguration.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/PrintPhase.h"
#include "slicing/travel/SchedulingConfiguration.h"
#include "slicing/travel/TravelOrderConfiguration.h"
#include "support/Borrowed.h"
#include "support/LogCapture.h"

namespace {

using Items = std::vector<SchedulingTreeItem>;

// A leaf entry. The order text matters to inset names alone, so infill entries keep "NA".
SchedulingTreeItem item(const std::string& name, const std::string& order = "NA",
                        Items children = {}) {
    return SchedulingTreeItem{name, order, std::move(children)};
}

// A group entry carries an empty order text and gets its meaning from its name, such as "Merge
// paths" or "Sequential on the Layer".
SchedulingTreeItem group(const std::string& name, Items children) {
    return SchedulingTreeItem{name, "", std::move(children)};
}

// A model with its own name, speed, width and tool.
ExtruderModel model(const char* name, double writeSpeed, double lineWidth = 0.5,
                    const char* tool = "") {
    ExtruderModel m;
    m.Name = QString::fromUtf8(name);
    m.writeSpeed = writeSpeed;
    m.lineWidth = lineWidth;
    m.filamentDiameter = 1.75;
    m.flow = 95;
    m.tool = QString::fromUtf8(tool);
    return m;
}

// The quick dialog's default items.
const Items& defaultItems() {
    // Holds each of the 19 phase names once, in another order than the travel slots: "Raft Insets"
    // comes first here but has slot 15. A test that mixed up item position and slot would fail.
    static const Items items = {
        item("Raft Insets", "Inside to Outside"),
        item("Raft Infills"),
        item("Brim Insets", "Inside to Outside"),
        item("Skirt Insets", "Outside to Inside"),
        item("Supports Bed Insets", "Inside to Outside"),
        item("Supports Bed Infills"),
        item("Supports Object Insets", "Inside to Outside"),
        item("Supports Object Infills"),
        item("Supports Bed Top Infills"),
        item("Supports Bed Bottom Infills"),
        item("Supports Object Top Infills"),
        item("Supports Object Bottom Infills"),
        item("Insets", "Inside to Outside"),
        item("Infills"),
        item("Top"),
        item("Bottom"),
        item("Top/Bottom"),
        item("Raft Thin Infills"),
        item("Raft Thick Infills"),
    };
    return items;
}

// The travel slot of each phase name.
int slotOf(const std::string& name) {
    // The position in this table is the index into c.travelConfs, so the order must not change.
    // Note that "Supports Bed Bottom Infills" comes after both object infill entries, at 12.
    static const char* const slots[19] = {"Insets",
                                          "Infills",
                                          "Top/Bottom",
                                          "Top",
                                          "Bottom",
                                          "Supports Bed Insets",
                                          "Supports Bed Infills",
                                          "Supports Object Insets",
                                          "Supports Object Infills",
                                          "Supports Bed Top Infills",
                                          "Supports Object Top Infills",
                                          "Supports Object Bottom Infills",
                                          "Supports Bed Bottom Infills",
                                          "Skirt Insets",
                                          "Brim Insets",
                                          "Raft Insets",
                                          "Raft Infills",
                                          "Raft Thin Infills",
                                          "Raft Thick Infills"};
    for (int i = 0; i < 19; ++i)
        if (name == slots[i]) return i;
    // An unknown name gives -1. In the bucketSize check that makes 99, a value no slot holds, so a
    // misspelt name fails the test.
    return -1;
}

// The list must not be null, though it may be empty, which gives an empty text.
std::string names(const ExtruderList* list) {
    std::string out;
    for (const GCodeExtruder* e : *list) out += (out.empty() ? "" : ",") + e->Name;
    return out;
}

// "P:a,b" for a perimeter list, "I:name" for an infill extruder, "A:a,b" for advanced ones.
std::string describe(const ExtruderSelection& s) {
    std::string out;
    // A list that exists but is empty still prints "P:", while a missing list prints nothing.
    // Tests rely on that difference to tell "no loops" from "no extruders at all".
    if (s.perimetersExtruder) out += "P:" + names(s.perimetersExtruder);
    if (s.infillExtruder)
        out += (out.empty() ? "" : " ") + std::string("I:") + s.infillExtruder->Name;
    if (s.advancedInfillExtruder)
        out += (out.empty() ? "" : " ") + std::string("A:") + names(s.advancedInfillExtruder);
    return out;
}

// Holds one slicer configuration and a full set of sources for both builders, so that a test
// changes just the values it is about and then calls build. Names starting with "Q-" come from the
// quick sources and those with "D-" from the detailed ones, which makes the origin of an extruder
// readable in the expected text.
class SchedulingConfigurationTest : public testing::Test {
protected:
    void SetUp() override {
        c.sliceInc = 0.2;
        // Marks each travel slot with its own number, 100 to 118, so the bucketSize of a node
        // tells which slot its settings were taken from.
        for (int slot = 0; slot < 19; ++slot) c.travelConfs[slot].bucketSize = 100 + slot;
        // The loop counts for skirt, brim and raft decide how many extruders their nodes get, on
        // both sides. The brim's 3 differs from the 2 of the others and from the two insets.
        skirt.perimeters = 2;
        brim.perimeters = 3;
        brim.extrusionWidth = 450;
        raft.perimeters = 2;
        // The configuration points at members of this fixture and does not own them; TearDown has
        // to take the pointers out again.
        c.skirt = borrowed(skirt);
        c.brim = borrowed(brim);
        c.raft = borrowed(raft);

        QuickExtruderFields& f = quick.form;
        // Loop count and speed of the form, used wherever the quick side has no model of its own,
        // for example for "Insets" and "Infills".
        f.insetsCount = 2;
        f.allPrintSpeed = 2000;
        f.nozzleSize = 0.4;
        f.flow = 100;
        f.filamentDiameter = 1.75;
        quick.supportBedPillars = model("Q-BedPillars", 1001);
        quick.supportObjectPillars = model("Q-ObjPillars", 1002);
        quick.supportBedTop = model("Q-BedTop", 1003);
        quick.supportBedBottom = model("Q-BedBottom", 1004);
        quick.supportObjectTop = model("Q-ObjTop", 1005);
        quick.supportObjectBottom = model("Q-ObjBottom", 1006);
        quick.raftPerimeter = model("Q-RaftPerimeter", 1007);
        quick.raftThin = model("Q-RaftThin", 1008);
        quick.raftThick = model("Q-RaftThick", 1009);
        // First the thick raft height, then the thin one, as the layer thickness test below reads
        // them: 0.3 and 0.1.
        quick.raft = {0.3, 0.1};

        // The two inset models differ in name, speed, width and tool, so a test can see which of
        // them was repeated when more loops are asked for.
        detailed.insetModels = {model("D-Inset0", 2000, 0.41, "T0"),
                                model("D-Inset1", 2001, 0.42, "T1")};
        detailed.insetEntryCount = 2;
        detailed.infill = model("D-Infill", 2002);
        detailed.top = model("D-Top", 2003);
        detailed.bottom = model("D-Bottom", 2004);
        detailed.brim = model("D-Brim", 2005, 0.55);
        detailed.skirt = model("D-Skirt", 2006);
        detailed.raftInset = model("D-RaftInset", 2007);
        detailed.raftThin = model("D-RaftThin", 2008);
        detailed.raftThick = model("D-RaftThick", 2009);
        detailed.supportBedPillars = model("D-BedPillars", 2010);
        detailed.supportObjectPillars = model("D-ObjPillars", 2011);
        detailed.supportBedTop = model("D-BedTop", 2012);
        detailed.supportObjectTop = model("D-ObjTop", 2013);
        detailed.supportObjectBottom = model("D-ObjBottom", 2014);
        detailed.supportBedBottom = model("D-BedBottom", 2015);
        detailed.raft = {0.3, 0.1};
    }
    // skirt, brim and raft are declared after c and so are destroyed before it. Without this, c
    // would be left with pointers to dead objects.
    void TearDown() override { c.skirt = nullptr, c.brim = nullptr, c.raft = nullptr; }

    // Builds with the quick or the detailed sources; returns what the builder logged.
    std::string build(const Items& items, bool quickSide) {
        // The capture covers this one build, and its text is read before it goes out of scope. The
        // type of the last argument selects the builder.
        LogCapture capture;
        if (quickSide)
            SetSchedulingConfiguration(c, items, quick);
        else
            SetSchedulingConfiguration(c, items, detailed);
        return capture.text();
    }
    const TravelOrderConfiguration& root() const { return *c.schedulingRoot; }
    // Throws when the node is missing. The reference is good until the next build, which frees the
    // old children, so fetch it again after each one.
    const TravelOrderConfiguration& top(size_t i) const {
        return *c.schedulingRoot->children.at(i);
    }

    SlicerConfiguration c;
    SkirtConfiguration skirt;
    BrimConfiguration brim;
    RaftConfiguration raft;
    QuickSchedulingSources quick;
    DetailedSchedulingSources detailed;
};

TEST_F(SchedulingConfigurationTest, AnEmptyTreeGivesTheBareRootAndKeepsItsOtherFields) {
    for (bool quickSide : {true, false}) {
        // Starts from a used root to separate what the build resets from what it keeps. Name,
        // kind, children and inset direction are set anew; bucketSize and Debug stay at 77 and
        // true.
        c.schedulingRoot.reset(new TravelOrderConfiguration("old"));
        c.schedulingRoot->addChild(
            new TravelOrderConfiguration("old child"));  // freed by the build
        c.schedulingRoot->Configuration.bucketSize = 77;
        c.schedulingRoot->Debug = true;
        c.schedulingRoot->OutsideToInsidePerimeters = true;
        EXPECT_EQ(build({}, quickSide), "");
        EXPECT_EQ(root().Name, "Main");
        EXPECT_EQ(root().Type, uint32_t{TravelOrderItemSequentialLayer});
        EXPECT_TRUE(root().children.empty());
        EXPECT_EQ(root().parent, nullptr);
        EXPECT_FALSE(root().OutsideToInsidePerimeters);
        EXPECT_EQ(root().Configuration.bucketSize, 77u);
        EXPECT_TRUE(root().Debug);
        c.schedulingRoot = nullptr;
    }
    build({}, true);  // no root yet: one is made
    ASSERT_NE(c.schedulingRoot, nullptr);
    EXPECT_EQ(root().Name, "Main");
}

// One default item and its extruders on each side.
struct PhaseRow {
    // Type is 1 for the names ending in "Insets" and 2 for the others. The two extruder texts are
    // in the form that describe returns.
    const char* name;
    uint32_t type;
    bool outsideToInside;
    const char* quickExtruders;
    const char* detailedExtruders;
};

TEST_F(SchedulingConfigurationTest, TheDefaultItemsGiveOneNodeEachWithItsPhase) {
    // The rows must stay in the order of defaultItems, since row i is compared with node i. Where
    // a quick phase is filled from the form, the extruder takes the node's name; where it has a
    // model, the model's name stays. "Raft Infills" is the row where the sides differ most: thin
    // model on the quick side, thick on the detailed one.
    const PhaseRow rows[] = {
        {"Raft Insets", 1, false, "P:Q-RaftPerimeter,Q-RaftPerimeter", "P:D-RaftInset,D-RaftInset"},
        {"Raft Infills", 2, false, "I:Q-RaftThin", "I:D-RaftThick"},
        {"Brim Insets", 1, false, "P:Brim Insets,Brim Insets,Brim Insets",
         "P:D-Brim,D-Brim,D-Brim"},
        {"Skirt Insets", 1, true, "P:Skirt Insets,Skirt Insets", "P:D-Skirt,D-Skirt"},
        {"Supports Bed Insets", 1, false, "P:Q-BedPillars", "P:D-BedPillars"},
        {"Supports Bed Infills", 2, false, "I:Q-BedPillars", "I:D-BedPillars"},
        {"Supports Object Insets", 1, false, "P:Q-ObjPillars", "P:D-ObjPillars"},
        {"Supports Object Infills", 2, false, "I:Q-ObjPillars", "I:D-ObjPillars"},
        {"Supports Bed Top Infills", 2, false, "I:Q-BedTop", "I:D-BedTop"},
        {"Supports Bed Bottom Infills", 2, false, "I:Q-BedBottom", "I:D-BedBottom"},
        {"Supports Object Top Infills", 2, false, "I:Q-ObjTop", "I:D-ObjTop"},
        {"Supports Object Bottom Infills", 2, false, "I:Q-ObjBottom", "I:D-ObjBottom"},
        {"Insets", 1, false, "P:Insets,Insets", "P:D-Inset0,D-Inset1"},
        {"Infills", 2, false, "I:Infills", "I:D-Infill"},
        {"Top", 2, false, "I:Top", "I:D-Top"},
        {"Bottom", 2, false, "I:Bottom", "I:D-Bottom"},
        {"Top/Bottom", 2, false, "I:Top/Bottom", "I:D-Top"},
        {"Raft Thin Infills", 2, false, "I:Q-RaftThin", "I:D-RaftThin"},
        {"Raft Thick Infills", 2, false, "I:Q-RaftThick", "I:D-RaftThick"},
    };
    for (bool quickSide : {true, false}) {
        SCOPED_TRACE(quickSide ? "quick" : "detailed");
        EXPECT_EQ(build(defaultItems(), quickSide), "");
        ASSERT_EQ(root().children.size(), std::size(rows));
        for (size_t i = 0; i < std::size(rows); ++i) {
            const PhaseRow& r = rows[i];
            const TravelOrderConfiguration& node = top(i);
            SCOPED_TRACE(r.name);
            EXPECT_EQ(node.Name, r.name);
            EXPECT_EQ(node.parent, &root());
            EXPECT_EQ(node.Type, r.type);
            EXPECT_EQ(node.subtype, 0u);
            EXPECT_FALSE(node.Debug);
            EXPECT_EQ(node.OutsideToInsidePerimeters, r.outsideToInside);
            // "Raft Insets", for example, has slot 15 and so must show 115.
            EXPECT_EQ(node.Configuration.bucketSize, 100u + slotOf(r.name));
            EXPECT_EQ(describe(node.extruders), quickSide ? r.quickExtruders : r.detailedExtruders);
            EXPECT_EQ(node.islandExtruders, nullptr);
        }
    }
}

// The text is searched for "Inside to Outside" before the other direction, so a text with both
// gives false. A text with neither, such as "NA" or an empty one, gives false too.
TEST_F(SchedulingConfigurationTest, InsetsOrderReadsInsideToOutsideFirst) {
    const struct {
        const char* text;
        bool outsideToInside;
    } cases[] = {{"Outside to Inside", true},
                 {"Inside to Outside", false},
                 {"NA", false},
                 {"", false},
                 {"Outside to Inside, Inside to Outside", false},
                 {"outside to inside", false}};  // case-sensitive
    for (const auto& k : cases) {
        build({item("Insets", k.text)}, true);
        EXPECT_EQ(top(0).OutsideToInsidePerimeters, k.outsideToInside) << k.text;
    }
}

// A merge group's children and the subtype it gets.
struct MergeCase {
    Items children;
    uint32_t subtype;
};

TEST_F(SchedulingConfigurationTest, MergeSubtypeFromItsDirectChildren) {
    // One inset among the direct children is enough for subtype 1, wherever it stands in the list.
    // Without one the subtype is 2, and that includes a group without children.
    const MergeCase cases[] = {
        {{item("Skirt Insets"), item("Brim Insets")}, 1},
        {{item("Infills"), item("Top")}, 2},
        {{}, 2},
        {{item("Infills"), item("Insets")}, 1},
    };
    for (const MergeCase& m : cases) {
        for (bool quickSide : {true, false}) {
            const std::string log = build({group("Merge paths", m.children)}, quickSide);
            EXPECT_EQ(top(0).Type, uint32_t{TravelOrderItemMergePaths});
            EXPECT_EQ(top(0).subtype, m.subtype);
            EXPECT_EQ(top(0).children.size(), m.children.size());
            // Only the detailed builder logs the subtype. The function name in the line tells the
            // level: without "Rec" for a top-level merge, with it for a nested one.
            EXPECT_EQ(log, quickSide ? ""
                                     : "SetSchedulingConfiguration : Merge Subtype = " +
                                           std::to_string(m.subtype) + "\n");
            // nested, under a sequential layer group
            const std::string nestedLog = build(
                {group("Sequential on the Layer", {group("Merge paths", m.children)})}, quickSide);
            // The same group one level deeper must come to the same subtype, although another
            // function handles it there.
            EXPECT_EQ(top(0).Type, uint32_t{TravelOrderItemSequentialLayer});
            EXPECT_EQ(top(0).children.at(0)->subtype, m.subtype);
            EXPECT_EQ(nestedLog, quickSide ? ""
                                           : "SetSchedulingConfigurationRec : Merge Subtype = " +
                                                 std::to_string(m.subtype) + "\n");
        }
    }
}

TEST_F(SchedulingConfigurationTest, IslandExtrudersOnATopLevelGroupOnly) {
    const Items children = {item("Insets"), item("Infills"), item("Supports Bed Insets")};
    for (bool quickSide : {true, false}) {
        SCOPED_TRACE(quickSide ? "quick" : "detailed");
        // The island group itself has no extruders; its one row of islandExtruders holds one entry
        // per child, in the order of the children.
        EXPECT_EQ(build({group("Sequential on each Island", children)}, quickSide), "");
        const TravelOrderConfiguration& island = top(0);
        EXPECT_EQ(island.Type, uint32_t{TravelOrderItemSequentialIsland});
        EXPECT_EQ(describe(island.extruders), "");
        ASSERT_NE(island.islandExtruders, nullptr);
        ASSERT_EQ(island.islandExtruders->size(), 1u);
        const std::vector<ExtruderSelection>& set = island.islandExtruders->front();
        ASSERT_EQ(set.size(), 3u);
        // On the quick side the inset entries keep the default name "noname", whereas the infill
        // entry is named after its node. The support entry has a single loop, as its own node
        // would.
        if (quickSide) {
            EXPECT_EQ(describe(set[0]), "P:noname,noname");  // from the form
            EXPECT_EQ(describe(set[1]), "I:Infills");
            EXPECT_EQ(describe(set[2]), "P:noname");
        } else {
            EXPECT_EQ(describe(set[0]), "P:D-Inset0,D-Inset1");
            EXPECT_EQ(describe(set[1]), "I:D-Infill");
            // The detailed side looks its model up by name, and that lookup knows no entry for
            // support insets, so the placeholder model is used.
            EXPECT_EQ(describe(set[2]), "P:NOT FOUND");
        }

        // Under a merge group the island node gets its kind and children but no islandExtruders.
        const std::string log = build(
            {group("Merge paths", {group("Sequential on each Island", children)})}, quickSide);
        const TravelOrderConfiguration& nested = *top(0).children.at(0);
        EXPECT_EQ(nested.Type, uint32_t{TravelOrderItemSequentialIsland});
        EXPECT_EQ(nested.islandExtruders, nullptr);
        EXPECT_EQ(nested.children.size(), 3u);
        const std::string islandLine = "SetSchedulingConfigurationRec : Sequential Island \n";
        // The island line comes first because children are built before the merge settles its
        // subtype. That subtype is 2: the merge's one direct child is an island group, and the
        // "Insets" inside it does not count.
        EXPECT_EQ(log, quickSide ? islandLine
                                 : islandLine + "SetSchedulingConfiguration : Merge Subtype = 2\n");
    }
}

TEST_F(SchedulingConfigurationTest, AnUnknownNameKeepsItsKindAndDefaults) {
    // Filled by Equals as an output argument; the test reads just the returned result.
    TravelConfDiff diff;
    for (bool quickSide : {true, false}) {
        // The kind comes from a part of the name, the phase from the whole name. "My Insets" is
        // therefore still an inset and "My Top" an infill, but both are reported and get no
        // settings from a phase. The known "Top" between them shows that a warning does not stop
        // the build.
        EXPECT_EQ(
            build({item("My Insets"), item("Top"), item("Whatever"), item("My Top")}, quickSide),
            "SetSchedulingConfigurationItemWarning : No match for <<My Insets>>\n"
            "SetSchedulingConfigurationItemWarning : No match for <<Whatever>>\n"
            "SetSchedulingConfigurationItemWarning : No match for <<My Top>>\n");
        EXPECT_EQ(top(0).Type, uint32_t{TravelOrderItemInset});
        // An inset without a phase gets an empty list and not a null one, so code that walks the
        // loops simply finds none.
        EXPECT_EQ(describe(top(0).extruders), "P:");
        // The settings are those of a fresh TravelConf and not of any slot, whose bucketSize the
        // fixture has set to 100 or more.
        EXPECT_TRUE(Equals(top(0).Configuration, TravelConf(), diff));
        EXPECT_EQ(top(1).Type, uint32_t{TravelOrderItemInfill});
        EXPECT_NE(top(1).extruders.infillExtruder, nullptr);
        EXPECT_EQ(top(2).Type, 0u);
        EXPECT_EQ(describe(top(2).extruders), "");
        // an infill-like name without a phase: a new extruder as it is
        EXPECT_EQ(top(3).Type, uint32_t{TravelOrderItemInfill});
        EXPECT_EQ(describe(top(3).extruders), "I:noname");
        // The speed is that of a new extruder; the form's print speed is not applied to a name
        // without a phase.
        EXPECT_EQ(top(3).extruders.infillExtruder->writeSpeed, GCodeExtruder().writeSpeed);
    }
}

TEST_F(SchedulingConfigurationTest, ANullSkirtBrimOrRaftGivesNoLoops) {
    c.skirt = nullptr;
    c.brim = nullptr;
    c.raft = nullptr;
    for (bool quickSide : {true, false}) {
        build({item("Skirt Insets"), item("Brim Insets"), item("Raft Insets")}, quickSide);
        // No loop count can be read from a null pointer, so the list is there but empty. The build
        // has to check for null before it asks for the perimeters.
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(describe(top(i).extruders), "P:");
    }
}

// ---- extruders ----

std::vector<int64_t> writeSpeeds(const ExtruderList* list) {
    // The speeds in loop order; the list must not be null.
    std::vector<int64_t> speeds;
    for (const GCodeExtruder* e : *list) speeds.push_back(e->writeSpeed);
    return speeds;
}

TEST_F(SchedulingConfigurationTest, QuickInsetSpeedsRunFromTheLastInsetToTheInsetSpeed) {
    QuickExtruderFields& f = quick.form;
    f.detailedPrintSpeeds = true;
    f.insetSpeed = 3000;
    f.lastInsetSpeed = 1200;
    // The speeds are spread evenly over the loops, beginning with the last inset speed: (3000 -
    // 1200) / 3 gives steps of 600, hence 1200, 1800, 2400, 3000.
    f.insetsCount = 4;
    build({item("Insets")}, true);
    EXPECT_EQ(writeSpeeds(top(0).extruders.perimetersExtruder),
              (std::vector<int64_t>{1200, 1800, 2400, 3000}));

    // With one loop there is no step to compute, and dividing by count minus one would divide by
    // zero. The loop takes the last inset speed.
    f.insetsCount = 1;
    build({item("Insets")}, true);
    EXPECT_EQ(writeSpeeds(top(0).extruders.perimetersExtruder), (std::vector<int64_t>{1200}));

    // Without detailed speeds the two inset speeds are ignored and each loop takes allPrintSpeed.
    f.detailedPrintSpeeds = false;
    f.insetsCount = 3;
    build({item("Insets")}, true);
    EXPECT_EQ(writeSpeeds(top(0).extruders.perimetersExtruder),
              (std::vector<int64_t>{2000, 2000, 2000}));

    // Speeds in an extruder are per minute, so with this unit the form's values are multiplied by
    // 60: 50 becomes 3000.
    f.speedUnitMmPerSecond = true;
    f.allPrintSpeed = 50;
    build({item("Insets"), item("Infills")}, true);
    EXPECT_EQ(writeSpeeds(top(0).extruders.perimetersExtruder),
              (std::vector<int64_t>{3000, 3000, 3000}));
    EXPECT_EQ(top(1).extruders.infillExtruder->writeSpeed, 3000);

    // A negative count must end in an empty list; turned into an unsigned size it would ask for a
    // huge one.
    f.insetsCount = -2;  // no number
    build({item("Insets")}, true);
    EXPECT_EQ(describe(top(0).extruders), "P:");
}

TEST_F(SchedulingConfigurationTest, QuickFeatureSpeedsOnlyWithDetailedSpeeds) {
    QuickExtruderFields& f = quick.form;
    f.infillSpeed = 1500.7;
    f.topSpeed = 1600;
    f.bottomSpeed = 1700;
    f.speedUnitMmPerSecond = false;
    const Items items = {item("Infills"), item("Top"), item("Top/Bottom"), item("Bottom")};
    // The feature speeds are already in the form, but as long as detailed speeds are off all four
    // nodes print with the 2000 of allPrintSpeed.
    build(items, true);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(top(i).extruders.infillExtruder->writeSpeed, 2000);
    f.detailedPrintSpeeds = true;
    build(items, true);
    EXPECT_EQ(top(0).extruders.infillExtruder->writeSpeed, 1500);  // truncated
    EXPECT_EQ(top(1).extruders.infillExtruder->writeSpeed, 1600);
    // "Top/Bottom" takes the top speed and not the bottom one.
    EXPECT_EQ(top(2).extruders.infillExtruder->writeSpeed, 1600);
    EXPECT_EQ(top(3).extruders.infillExtruder->writeSpeed, 1700);
}

TEST_F(SchedulingConfigurationTest, TheFormFillsEverySettingButTheName) {
    QuickExtruderFields& f = quick.form;
    f.speedUnitMmPerSecond = true;
    f.xyMoveSpeed = 100;
    f.zMoveSpeed = 10;
    f.xyAvoidCrossingPerimetersSpeed = 50.5;
    f.retractionSpeed = 30;
    f.retractionRestartSpeed = 20;
    f.nozzleSize = 0.6;
    f.filamentCost = 30;
    f.filamentDensity = 1.24;
    f.temperature = 215;
    f.tool = "T1";
    f.toolChange = "; change \u00b0";
    f.hasXJerk = true;
    f.XJerk = 8;
    f.JunctionDeviation = 0.05;  // read whatever its box says
    f.hasFan = true;
    f.fanSpeed = 200;
    f.retractionEnabled = false;
    GCodeExtruder e;
    // Fills a new extruder directly, without a tree, so the result shows just what the form and
    // the slicer configuration contribute.
    SetExtruderConfigurationFromForm(c, e, f);
    EXPECT_EQ(e.Name, "noname");
    // The form's nozzle size goes into the line width. The extruder's own nozzleSize keeps its
    // start value, so 0.6 and 0.4 stand side by side here.
    EXPECT_DOUBLE_EQ(e.lineWidth, 0.6);
    EXPECT_DOUBLE_EQ(e.nozzleSize, 0.4);  // stays
    // Not a form value: it comes from c.sliceInc.
    EXPECT_DOUBLE_EQ(e.layerThickness, 0.2);
    // allPrintSpeed is still the fixture's 2000, now taken as per second: 2000 * 60 = 120000.
    EXPECT_EQ(e.writeSpeed, 120000);
    EXPECT_EQ(e.moveSpeed, 6000);
    EXPECT_EQ(e.zMoveSpeed, 600);
    // The factor is applied before the value is cut to an integer: 50.5 * 60 = 3030, where cutting
    // first would give 3000.
    EXPECT_EQ(e.avoidCrossingPerimetersMoveSpeed, 3030);
    EXPECT_EQ(e.retraction.retractionSpeed, 1800);
    EXPECT_EQ(e.retraction.retractionRestartSpeed, 1200);
    EXPECT_FALSE(e.retraction.enabled);
    EXPECT_DOUBLE_EQ(e.filamentCost, 30);
    EXPECT_DOUBLE_EQ(e.filamentDensity, 1.24);
    EXPECT_DOUBLE_EQ(e.temperature, 215);
    EXPECT_EQ(e.tool, "T1");
    // The degree sign is not ASCII, so this also checks that the text keeps its encoding on the
    // way to the extruder.
    EXPECT_EQ(e.toolChange, "; change \u00b0");
    EXPECT_TRUE(e.hasXJerk);
    // The value and its switch are copied apart from each other: the switch was left off, yet the
    // 0.05 arrives.
    EXPECT_FALSE(e.hasJunctionDeviation);
    EXPECT_DOUBLE_EQ(e.JunctionDeviation, 0.05);
    EXPECT_TRUE(e.hasFan);
    EXPECT_DOUBLE_EQ(e.fanSpeed, 200.0);
}

TEST_F(SchedulingConfigurationTest, SkirtAndBrimLoopsTakeTheirWidthOnTheQuickSide) {
    build({item("Brim Insets"), group("Merge paths", {item("Brim Insets"), item("Insets")})}, true);
    const ExtruderList& loops = *top(0).extruders.perimetersExtruder;
    ASSERT_EQ(loops.size(), 3u);
    for (const GCodeExtruder* e : loops) {
        // The brim's extrusionWidth of 450 is divided by 1000 and replaces the form's 0.4.
        EXPECT_DOUBLE_EQ(e->lineWidth, 0.45);
        EXPECT_EQ(e->Name, "Brim Insets");
    }
    // the merge: as many as its largest child, from the form, default names
    EXPECT_EQ(describe(top(1).extruders), "P:noname,noname,noname");
    // A merge ignores the brim's width although a brim is its largest child; its loops print with
    // the form's 0.4.
    EXPECT_DOUBLE_EQ(top(1).extruders.perimetersExtruder->front()->lineWidth, 0.4);

    // On the detailed side the width comes from the brim model, 0.55, and not from extrusionWidth.
    // The number of loops still comes from the brim configuration.
    build({item("Brim Insets")}, false);
    for (const GCodeExtruder* e : *top(0).extruders.perimetersExtruder) {
        EXPECT_DOUBLE_EQ(e->lineWidth, 0.55);
        EXPECT_EQ(e->Name, "D-Brim");
    }
}

TEST_F(SchedulingConfigurationTest, AdvancedEntriesReplaceTheInfillExtruder) {
    // The quick side needs both the switch on and a count above zero before the entries replace
    // the plain extruder. Top fails the first condition and Bottom the second, so both fall back
    // to the form.
    quick.advancedInfill = {true, 2, {model("Entry A", 900), model("Entry B", 901)}};
    quick.advancedTop = {false, 2, {model("Top A", 902), model("Top B", 903)}};  // switched off
    quick.advancedBottom = {true, 0, {model("Bottom A", 904)}};  // no infill entries
    build({item("Infills"), item("Top"), item("Bottom")}, true);
    EXPECT_EQ(describe(top(0).extruders), "A:Entry A,Entry B");
    // The entries take the slice height like a plain infill extruder does.
    EXPECT_DOUBLE_EQ(top(0).extruders.advancedInfillExtruder->front()->layerThickness, 0.2);
    EXPECT_EQ(describe(top(1).extruders), "I:Top");
    EXPECT_EQ(describe(top(2).extruders), "I:Bottom");

    quick.advancedInfill.switchedOn = false;
    build({item("Infills")}, true);
    EXPECT_EQ(describe(top(0).extruders), "I:Infills");

    // the detailed side consults no switch
    detailed.advancedTop = {false, 1, {model("D-Top A", 905), model("D-Top B", 906)}};
    build({item("Top/Bottom"), item("Bottom")}, false);
    // Used in spite of the switch being off, and with both models although the count says 1. It
    // also shows that "Top/Bottom" reads the advanced entries of Top.
    EXPECT_EQ(describe(top(0).extruders), "A:D-Top A,D-Top B");
    EXPECT_EQ(describe(top(1).extruders), "I:D-Bottom");
}

TEST_F(SchedulingConfigurationTest, IslandEntriesOfAdvancedChildren) {
    quick.advancedInfill = {true, 1, {model("Entry A", 900)}};
    detailed.advancedInfill = {true, 1, {model("D-Entry A", 910), model("D-Entry B", 911)}};
    const Items items = {group("Sequential on each Island", {item("Infills"), item("Top")})};
    // An island entry makes the same choice between advanced and plain extruders as a node of its
    // own would. Fetch the row again after the second build, as the first one has been freed by
    // then.
    build(items, true);
    const std::vector<ExtruderSelection>& q = top(0).islandExtruders->front();
    EXPECT_EQ(describe(q[0]), "A:Entry A");
    EXPECT_EQ(describe(q[1]), "I:Top");
    build(items, false);
    const std::vector<ExtruderSelection>& d = top(0).islandExtruders->front();
    EXPECT_EQ(describe(d[0]), "A:D-Entry A,D-Entry B");
    EXPECT_EQ(describe(d[1]), "I:D-Top");
}

TEST_F(SchedulingConfigurationTest, ExtruderModelByNodeName) {
    // A third model, while insetEntryCount stays at 2. That "Insets_2" is found below shows that
    // the length of the list is the limit, not the count.
    detailed.insetModels.push_back(model("D-Inset2", 2020));
    // The lookup compares whole names and minds case. Inset models are reached through "Insets_"
    // and an index from 0; plain "Insets" names no single model and gets the placeholder.
    const struct {
        const char* name;
        const char* model;
    } cases[] = {
        {"Top", "D-Top"},
        {"Top/Bottom", "D-Top"},
        {"Bottom", "D-Bottom"},
        {"Infills", "D-Infill"},
        {"Supports Bed Infills", "D-BedPillars"},
        {"Supports Object Infills", "D-ObjPillars"},
        {"Supports Bed Top Infills", "D-BedTop"},
        {"Supports Bed Bottom Infills", "D-BedBottom"},
        {"Supports Object Top Infills", "D-ObjTop"},
        {"Supports Object Bottom Infills", "D-ObjBottom"},
        {"Raft Infills", "D-RaftThick"},
        {"Raft Thick Infills", "D-RaftThick"},
        {"Raft Thin Infills", "D-RaftThin"},
        {"Skirt Insets", "D-Skirt"},
        {"Brim Insets", "D-Brim"},
        {"Raft Insets", "D-RaftInset"},
        {"Insets_0", "D-Inset0"},
        {"Insets_2", "D-Inset2"},
        {"Insets_3", "NOT FOUND"},
        {"Insets", "NOT FOUND"},
        {"Supports Bed Insets", "NOT FOUND"},
        {"top", "NOT FOUND"},
        {"Inset_1", "NOT FOUND"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(getExtruderModelFromNodeName(k.name, detailed).Name.toStdString(), k.model)
            << k.name;
    // With the list back at two models the same name must fall to the placeholder and not read
    // past the end.
    detailed.insetModels.pop_back();
    EXPECT_EQ(getExtruderModelFromNodeName("Insets_2", detailed).Name, "NOT FOUND");
}

TEST_F(SchedulingConfigurationTest, NotFoundPrintsWithANewExtrudersNumbers) {
    const ExtruderModel notFound = getExtruderModelFromNodeName("Insets_9", detailed);
    GCodeExtruder filled;
    // The placeholder is applied like any other model, so each number it holds lands in the
    // extruder. They therefore have to equal a new extruder's; zeros would mean printing with no
    // speed or no filament diameter. Layer thickness is an argument and is not compared.
    notFound.SetExtruderConfiguration(filled, 0.2);
    const GCodeExtruder fresh;
    EXPECT_EQ(filled.Name, "NOT FOUND");
    EXPECT_DOUBLE_EQ(filled.flow, fresh.flow);
    EXPECT_DOUBLE_EQ(filled.filamentDiameter, fresh.filamentDiameter);
    EXPECT_DOUBLE_EQ(filled.lineWidth, fresh.lineWidth);
    EXPECT_DOUBLE_EQ(filled.nozzleSize, fresh.nozzleSize);
    EXPECT_EQ(filled.writeSpeed, fresh.writeSpeed);
    EXPECT_EQ(filled.moveSpeed, fresh.moveSpeed);
    EXPECT_EQ(filled.zMoveSpeed, fresh.zMoveSpeed);
    EXPECT_EQ(filled.avoidCrossingPerimetersMoveSpeed, fresh.avoidCrossingPerimetersMoveSpeed);
    EXPECT_DOUBLE_EQ(filled.temperature, fresh.temperature);
    EXPECT_DOUBLE_EQ(filled.filamentCost, fresh.filamentCost);
    EXPECT_DOUBLE_EQ(filled.filamentDensity, fresh.filamentDensity);

    // a support inset under a sequential island asks for it
    build({group("Sequential on each Island", {item("Supports Bed Insets")})}, false);
    // Reached through a real build this time: first row, first child, first loop.
    const GCodeExtruder& e = *top(0).islandExtruders->front().at(0).perimetersExtruder->at(0);
    EXPECT_EQ(e.Name, "NOT FOUND");
    EXPECT_EQ(e.writeSpeed, fresh.writeSpeed);
    EXPECT_DOUBLE_EQ(e.filamentDiameter, fresh.filamentDiameter);
}

TEST_F(SchedulingConfigurationTest, LayerThicknessIsTheSliceHeightButOnRaftNodes) {
    const Items items = {
        item("Raft Thin Infills"),  item("Raft Insets"), item("Raft Infills"),
        item("Raft Thick Infills"), item("Insets"),      item("Supports Bed Infills")};
    // The height follows the node and not the model. "Raft Infills" uses the thin model on the
    // quick side, yet its layer is the thick 0.3 on both sides.
    const double expected[] = {0.1, 0.3, 0.3, 0.3, 0.2, 0.2};
    for (bool quickSide : {true, false}) {
        SCOPED_TRACE(quickSide ? "quick" : "detailed");
        build(items, quickSide);
        for (size_t i = 0; i < items.size(); ++i) {
            const ExtruderSelection& s = top(i).extruders;
            // Inset nodes have no infill extruder, so their first loop is looked at instead. at(0)
            // throws if the list is empty.
            const GCodeExtruder* e =
                s.infillExtruder ? s.infillExtruder : s.perimetersExtruder->at(0);
            EXPECT_DOUBLE_EQ(e->layerThickness, expected[i]) << items[i].name;
        }
    }
}

// ---- lists shorter than the loops asked for ----

std::vector<std::string> tools(const ExtruderList* list) {
    // The tool of each loop in order, to show that a repeated model brings its tool along and not
    // just its name.
    std::vector<std::string> out;
    for (const GCodeExtruder* e : *list) out.push_back(e->tool);
    return out;
}

TEST_F(SchedulingConfigurationTest, AMergeWithMoreLoopsThanInsetModelsTakesTheLast) {
    // The merge asks for as many loops as its largest child, now the skirt with 5, but there are
    // only two inset models. Loops 2 to 4 must take the last model, since indexing by loop would
    // read past the list.
    skirt.perimeters = 5;
    const Items merged = {group("Merge paths", {item("Skirt Insets"), item("Insets")})};
    // top level and nested alike
    for (const Items& items : {merged, Items{group("Sequential on the Layer", merged)}}) {
        build(items, false);
        // Finds the merge in either tree: at the top in the first, one level down in the second.
        const TravelOrderConfiguration& merge =
            top(0).Type == TravelOrderItemMergePaths ? top(0) : *top(0).children.at(0);
        EXPECT_EQ(merge.subtype, 1u);
        EXPECT_EQ(names(merge.extruders.perimetersExtruder),
                  "D-Inset0,D-Inset1,D-Inset1,D-Inset1,D-Inset1");
        EXPECT_EQ(tools(merge.extruders.perimetersExtruder),
                  (std::vector<std::string>{"T0", "T1", "T1", "T1", "T1"}));
    }
    // Without any inset model there is no last one to repeat, and each loop takes the infill
    // model.
    detailed.insetModels.clear();
    build(merged, false);
    EXPECT_EQ(names(top(0).extruders.perimetersExtruder),
              "D-Infill,D-Infill,D-Infill,D-Infill,D-Infill");
    // an infill-like merge takes the Infill model
    build({group("Merge paths", {item("Top")})}, false);
    EXPECT_EQ(describe(top(0).extruders), "I:D-Infill");
}

TEST_F(SchedulingConfigurationTest, AnIslandChildWithMoreLoopsThanInsetDialogsTakesTheLast) {
    skirt.perimeters = 5;
    // This switch makes the quick side take island loops from the inset dialogs and not from the
    // form.
    c.advancedInset = true;
    quick.insetExtruders = {model("Q-Inset0", 500, 0.4, "T0"), model("Q-Inset1", 501, 0.4, "T1")};
    const Items items = {
        group("Sequential on each Island", {item("Skirt Insets"), item("Insets")})};
    build(items, true);
    const std::vector<ExtruderSelection>& set = top(0).islandExtruders->front();
    // Five loops from two dialogs: the second one is repeated for loops 2 to 4. The "Insets" entry
    // asks for two loops and needs no repeat.
    EXPECT_EQ(names(set[0].perimetersExtruder), "Q-Inset0,Q-Inset1,Q-Inset1,Q-Inset1,Q-Inset1");
    EXPECT_EQ(names(set[1].perimetersExtruder), "Q-Inset0,Q-Inset1");
    // the skirt node itself is printed from the form
    EXPECT_EQ(names(top(0).children.at(0)->extruders.perimetersExtruder),
              "Skirt Insets,Skirt Insets,Skirt Insets,Skirt Insets,Skirt Insets");

    // The switch is still on, so the builder has to notice the empty list by itself and go back to
    // the form, still giving five loops.
    quick.insetExtruders.clear();  // no dialogs: the form
    build(items, true);
    EXPECT_EQ(names(top(0).islandExtruders->front()[0].perimetersExtruder),
              "noname,noname,noname,noname,noname");
}

}  // namespace
