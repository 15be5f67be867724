/*
 * Checks generateAirGaps, which keeps a vertical distance at support contacts by moving a contact
 * region to another slice or by inserting a thin slice, and the helpers that build such a slice
 * and its configuration. GapFixture sets up a stack of equal slices; a test places contacts, calls
 * run and reads back where the regions ended. An inserted slice shifts the indexes above it, so
 * the slice table and the lists of support kinds must keep equal lengths. A slice marked airGap
 * has a configuration of its own, which the tests delete by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "slicing/BrimConfiguration.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/WipeTowerConfiguration.h"
#include "slicing/supports/AirGaps.h"
#include "slicing/supports/SupportFixtures.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelOrderConfiguration.h"
#include "support/Borrowed.h"
#include "support/LogCapture.h"

namespace {

const ClipperLib::Paths kContact{square(0, 0, 4000)};
// The pillar reaches 2000 beyond the contact on each side, so cutting the contact out leaves a
// ring and not an empty region.
const ClipperLib::Paths kPillar{square(-2000, -2000, 8000)};

// n uniform slices of 200 micrometres, all kinds allocated, pillars everywhere.
struct GapFixture {
    SupportTable t;
    SupportSettings s;
    explicit GapFixture(size_t n)
    {
        for (size_t k = 0; k < n; ++k)
            t.add(0.2, {square(0, 0, 10000)});
        allocateSupportSlices(s, n);
        // Both pillar families are filled on every slice, so a cut in the wrong family or at the
        // wrong height can be seen.
        for (size_t k = 0; k < n; ++k) {
            pushRegion(*s.pillarBedSupports[k], kPillar);
            pushRegion(*s.pillarObjectSupports[k], kPillar);
        }
        s.generateBedSupports = true;
        s.generateObjectSupports = true;
        // All gaps start at zero; a test switches on just the gaps it studies.
        s.topBedAirGap = 0.0;
        s.topObjectAirGap = 0.0;
        s.bottomObjectAirGap = 0.0;
    }
    // Runs before the members are destroyed, so the slices in the table can still be read. The
    // airGap test matters: other slices may point to a configuration on a test's stack, which must
    // not be deleted.
    ~GapFixture()
    {
        for (SliceLayer* slice : t.table)
            if (slice->airGap)
                delete slice->configuration;
    }
    void contact(std::vector<SupportSlices*>& list, size_t i)
    {
        pushRegion(*list[i], kContact);
        // The flag is set so that tests can see whether it travels with the region.
        list[i]->isBoundary = true;
    }
    // The capture lives for one call, so the text belongs to this run alone. A second run works on
    // the slices as the first one left them.
    std::string run()
    {
        LogCapture capture;
        generateAirGaps(s, t.table);
        return capture.text();
    }
    void expectAligned()
    {
        for (std::vector<SupportSlices*>* list : s.kindLists())
            EXPECT_EQ(list->size(), t.table.size());
    }
    // Indexes whose record of `list` has a non-empty region.
    std::vector<size_t> withRegion(const std::vector<SupportSlices*>& list)
    {
        std::vector<size_t> out;
        for (size_t k = 0; k < list.size(); ++k)
            if (hasRegion(list[k]) && !regionOf(*list[k]).empty())
                out.push_back(k);
        return out;
    }
};

// Taking the absolute value makes the orientation of the paths irrelevant. An uncut pillar has
// 64,000,000 square micrometres and one without the contact square 48,000,000, so the margin of 1
// only absorbs rounding.
bool pillarCut(const SupportSlices* pillar)
{
    // the contact square has been cut out of the pillar square
    return std::fabs(pathsArea(regionOf(*pillar))) < 8000.0 * 8000.0 - 1.0;
}

TEST(AirGaps, TopGapsOnWholeSlicesMoveTheContact)
{
    struct Case {
        double gap;
        size_t target;
    };
    // Slices are 0.2 mm thick. A gap of 0.2 moves the region from slice 10 to 8 and leaves slices
    // 10 and 9 without it; a gap of 0.4 clears one slice more and ends at 7.
    for (const Case& c : {Case{0.2, 8}, Case{0.4, 7}}) {
        GapFixture f(12);
        f.s.topBedAirGap = c.gap;
        f.contact(f.s.topBedSupports, 10);
        f.run();
        EXPECT_EQ(f.t.table.size(), 12u); // no slice inserted
        EXPECT_EQ(f.withRegion(f.s.topBedSupports), std::vector<size_t>{c.target}) << c.gap;
        EXPECT_TRUE(f.s.topBedSupports[c.target]->isBoundary);
        // Each slice from the new contact up to the old one records one air gap region and loses
        // that area from its pillar. The slice below the target and the one above the old contact
        // stay whole.
        for (size_t j = c.target; j <= 10; ++j) {
            EXPECT_EQ(f.s.topBedSupports[j]->airGapRegions.size(), 1u) << j;
            EXPECT_TRUE(pillarCut(f.s.pillarBedSupports[j])) << j;
        }
        EXPECT_FALSE(pillarCut(f.s.pillarBedSupports[c.target - 1]));
        EXPECT_FALSE(pillarCut(f.s.pillarBedSupports[11]));
        EXPECT_FALSE(pillarCut(f.s.pillarObjectSupports[c.target])); // other family
    }
}

TEST(AirGaps, TopGapInsideASliceInsertsAThinSlice)
{
    GapFixture f(12);
    SlicerConfiguration neighbour;
    f.t.table[8]->configuration = &neighbour;
    // Half a slice: no whole slice ends at this height, so a slice of 100 micrometres is inserted
    // at index 9, directly on slice 8, and takes the contact.
    f.s.topBedAirGap = 0.1;
    f.contact(f.s.topBedSupports, 10);
    const std::string log = f.run();
    EXPECT_NE(log.find("generateAirGap newIndex = 9 layerHeight = 100\n"), std::string::npos)
        << log;
    ASSERT_EQ(f.t.table.size(), 13u);
    f.expectAligned();
    const SliceLayer* thin = f.t.table[9];
    EXPECT_TRUE(thin->airGap);
    EXPECT_NEAR(thin->zHeight, 0.1, 1e-12);
    // accZHeight is the height at the top of a slice, its own thickness included.
    EXPECT_NEAR(thin->accZHeight, f.t.table[8]->accZHeight + 0.1, 1e-12);
    EXPECT_EQ(thin->contours.closedPolygons, f.t.table[8]->contours.closedPolygons);
    ASSERT_NE(thin->configuration, nullptr);
    // The thin slice needs its own copy: the fixture deletes the configuration of airGap slices,
    // and neighbour lives on the stack.
    EXPECT_NE(thin->configuration, &neighbour);
    EXPECT_EQ(f.withRegion(f.s.topBedSupports), std::vector<size_t>{9});
    // Unlike a move between whole slices, the inserted slice does not take over the boundary flag.
    EXPECT_FALSE(f.s.topBedSupports[9]->isBoundary);
    EXPECT_FALSE(f.s.topBedSupports[9]->mergedThinSlice);
    // the former slices 9 and 10 are now 10 and 11; 10 lost the region from its pillar
    EXPECT_TRUE(pillarCut(f.s.pillarBedSupports[10]));
    EXPECT_FALSE(pillarCut(f.s.pillarBedSupports[11]));
}

TEST(AirGaps, BottomGaps)
{
    {
        GapFixture f(12);
        // The mirror of the top gap: with one slice of gap the region moves up from 3 to 5,
        // leaving 3 and 4 without it.
        f.s.bottomObjectAirGap = 0.2;
        f.contact(f.s.bottomObjectSupports, 3);
        f.run();
        EXPECT_EQ(f.t.table.size(), 12u);
        EXPECT_EQ(f.withRegion(f.s.bottomObjectSupports), std::vector<size_t>{5});
        EXPECT_TRUE(pillarCut(f.s.pillarObjectSupports[4]));
        EXPECT_FALSE(pillarCut(f.s.pillarObjectSupports[6]));
    }
    {
        GapFixture f(12);
        f.s.bottomObjectAirGap = 0.1;
        f.contact(f.s.bottomObjectSupports, 3);
        const std::string log = f.run();
        EXPECT_NE(log.find("generateBottomAirGap newIndex = 5 layerHeight = 100\n"),
                  std::string::npos)
            << log;
        ASSERT_EQ(f.t.table.size(), 13u);
        f.expectAligned();
        const SliceLayer* thin = f.t.table[5];
        // Two slices of 0.2 less the gap of 0.1 give 0.3. The top of the merged slice is level
        // with the slice that now follows it, so the two overlap in height.
        EXPECT_NEAR(thin->zHeight, 0.3, 1e-9); // merged with the slice above
        EXPECT_NEAR(thin->accZHeight, f.t.table[6]->accZHeight, 1e-12);
        EXPECT_TRUE(f.s.bottomObjectSupports[5]->mergedThinSlice);
        EXPECT_TRUE(f.s.bottomObjectSupports[5]->isBoundary);
        EXPECT_EQ(f.withRegion(f.s.bottomObjectSupports), std::vector<size_t>{5});
        EXPECT_TRUE(pillarCut(f.s.pillarObjectSupports[6])); // covered by the merged slice
    }
}

TEST(AirGaps, TinyAndZeroGapsAreNotWalked)
{
    GapFixture f(6);
    f.contact(f.s.topBedSupports, 4);
    EXPECT_EQ(f.run(), ""); // gap 0: never measured
    // Half a micrometre becomes 0 in whole micrometres. The contact is still measured and logged,
    // at a height of 5 x 0.2 = 1 mm, but it does not move.
    f.s.topBedAirGap = 0.0005;
    EXPECT_EQ(f.run(), "generateAirGap AirGap = 0 ( airGap = 0.0005 mm ) \n"
                       "generateAirGap index = 4 accZHeight = 1\n");
    EXPECT_EQ(f.withRegion(f.s.topBedSupports), std::vector<size_t>{4});
}

TEST(AirGaps, ContactsAtTheEndsStay)
{
    GapFixture f(6);
    f.s.topBedAirGap = 0.2;
    f.s.bottomObjectAirGap = 0.2;
    // A top contact on the lowest slice has nothing below to move to, and a bottom contact on the
    // last slice has nothing above. Both keep their place and no slice is inserted.
    f.contact(f.s.topBedSupports, 0);
    f.contact(f.s.bottomObjectSupports, 5);
    f.run();
    EXPECT_EQ(f.withRegion(f.s.topBedSupports), std::vector<size_t>{0});
    EXPECT_EQ(f.withRegion(f.s.bottomObjectSupports), std::vector<size_t>{5});
    EXPECT_EQ(f.t.table.size(), 6u);
}

TEST(AirGaps, CreatedSlicesShiftTheNextChecks)
{
    GapFixture f(12);
    f.s.topBedAirGap = 0.1;
    f.s.topObjectAirGap = 0.1;
    f.contact(f.s.topBedSupports, 10);
    f.contact(f.s.topObjectSupports, 10);
    const std::string log = f.run();
    // the object contact moved up with the inserted slice and is measured there
    EXPECT_NE(log.find("generateAirGap index = 10 "), std::string::npos) << log;
    EXPECT_NE(log.find("generateAirGap index = 11 "), std::string::npos) << log;
    // Each contact causes one insertion: 12 + 2 = 14. The first moves the object contact from 10
    // to 11, which is why the log names both indexes.
    EXPECT_EQ(f.t.table.size(), 14u);
    f.expectAligned();

    GapFixture g(12);
    g.s.bottomObjectAirGap = 0.1;
    // Each call fills its own slot, so their order has no effect. A slice created for a bottom
    // contact goes in above that contact, so slot 3 is still reported as 3.
    g.contact(g.s.bottomObjectSupports, 5);
    g.contact(g.s.bottomObjectSupports, 4);
    g.contact(g.s.bottomObjectSupports, 3);
    const std::string bottom = g.run();
    EXPECT_NE(bottom.find("generateBottomAirGap index = 5 "), std::string::npos) << bottom;
    // the record just below the created slice's contact is passed over
    EXPECT_EQ(bottom.find("generateBottomAirGap index = 4 "), std::string::npos) << bottom;
    EXPECT_NE(bottom.find("generateBottomAirGap index = 3 "), std::string::npos) << bottom;
    g.expectAligned();
}

TEST(AirGaps, GapsNearTheBottomEndAtSlotTwo)
{
    // a 0.5 mm gap over slice 2 ends inside slice 0: the thin slice still goes to 2
    GapFixture f(6);
    f.s.topBedAirGap = 0.5;
    f.contact(f.s.topBedSupports, 2);
    const std::string log = f.run();
    // The message is part of the expected result: the routine reports the case and still inserts
    // one slice, so the table grows from 6 to 7.
    EXPECT_NE(log.find("generateAirGap ERROR NOT HANDLED \n"), std::string::npos) << log;
    EXPECT_EQ(f.t.table.size(), 7u);
    EXPECT_EQ(f.withRegion(f.s.topBedSupports), std::vector<size_t>{2});
    f.expectAligned();
}

// --- thin slices ---

struct CreateCase {
    int64_t L;
    double neighbour;  // mm
    double zHeight;    // mm
    bool smallLayer;
    const char* line;  // a line the routine writes, or ""
};

TEST(AirGapSlices, TopThicknessAgainstTheThresholds)
{
    // 30 is below the minimum of 50, so it is added to the neighbour: 0.2 + 0.03 = 0.23. With a
    // neighbour of 0.29 the sum 0.32 would pass the maximum of 0.3, so 0.03 stays and is logged.
    // With a neighbour of 0.02 the sum 0.03 is used although it is still too thin. 350 is too
    // thick, which is logged but not changed.
    const CreateCase cases[] = {
        {50, 0.2, 0.05, true, ""},   // L = min: exactly L
        {30, 0.2, 0.23, false, ""},  // merged with the slice below
        {350, 0.2, 0.35, true,
         " ERROR : Height is above the maxLayerHeightThreshold  = 300 t->zHeight = 350\n"},
        {30, 0.29, 0.03, true, " ERROR : Height is below the minLayerHeightThreshold 50 "},
        {10, 0.02, 0.03, false, " ERROR : Height is below the minLayerHeightThreshold 50 "},
    };
    for (const CreateCase& c : cases) {
        SupportTable t;
        SliceLayer* N = t.add(c.neighbour, {square(0, 0, 10)});
        SliceLayer* S = nullptr;
        // Starts as the opposite of the expected value, so the helper has to write it.
        bool small = !c.smallLayer;
        LogCapture capture;
        generateAirGapHelper_NewSlice_Create(c.L, 50, 300, N, S, small);
        const std::string log = capture.text();
        ASSERT_NE(S, nullptr);
        EXPECT_NEAR(S->zHeight, c.zHeight, 1e-12) << c.L;
        EXPECT_NEAR(S->accZHeight, N->accZHeight + c.L / 1000.0, 1e-12);
        EXPECT_EQ(small, c.smallLayer) << c.L;
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        EXPECT_NE(log.find("generateAirGapHelper_NewSlice_CreatesmallLayer = "),
                  std::string::npos);
        EXPECT_TRUE(S->airGap);
        EXPECT_EQ(S->contours.closedPolygons, N->contours.closedPolygons);
        // S never enters the table, so the test frees it. The configuration goes first because it
        // is reached through S.
        delete S->configuration;
        delete S;
    }
}

TEST(AirGapSlices, BottomFallsBackBelowTheMaximum)
{
    struct Case {
        int64_t L;
        double zHeight, accOf; // accOf 1: A, 0: B
        bool smallLayer;
        const char* line;
    };
    // Both slices are 0.2 thick. 0.4 - 0.1 = 0.3 just meets the maximum and 0.4 - 0.19 = 0.21
    // fits, so these slices end level with A. 0.4 - 0.05 = 0.35 is too thick, so only 0.2 - 0.05 =
    // 0.15 is used and the slice ends level with B.
    const Case cases[] = {
        {100, 0.3, 1, false, ""},                      // 2s - g on the maximum
        {50, 0.15, 0, true, " LAST ERROR FIXED  \n"},  // 0.35 too thick: s - g
        {190, 0.21, 1, false, ""},
    };
    for (const Case& c : cases) {
        SupportTable t;
        // B is added first and so lies below A. The squares of 7 and 9 differ so that the test can
        // tell whose outline was copied: it must be B's.
        SliceLayer* B = t.add(0.2, {square(0, 0, 7)});
        SliceLayer* A = t.add(0.2, {square(0, 0, 9)});
        SliceLayer* S = nullptr;
        bool small = !c.smallLayer;
        LogCapture capture;
        generateBottomAirGapHelper_NewSlice_Create(A, B, c.L, 50, 300, S, small);
        const std::string log = capture.text();
        EXPECT_NEAR(S->zHeight, c.zHeight, 1e-9) << c.L;
        EXPECT_NEAR(S->accZHeight, c.accOf ? A->accZHeight : B->accZHeight, 1e-12);
        EXPECT_EQ(small, c.smallLayer);
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        EXPECT_EQ(S->contours.closedPolygons, B->contours.closedPolygons);
        delete S->configuration;
        delete S;
    }
}

TEST(AirGapSlices, ConfigurationCopiesTheTreeAndOwnsIt)
{
    SupportConfiguration support;
    support.OffsetInOut = 1234;
    // Three levels of nodes, with extruder records in each place the copy has to reach: directly
    // in a node, in a list, per island, and in a leaf.
    auto* root = new TravelOrderConfiguration("Main");
    root->extruders.infillExtruder = new GCodeExtruder();
    TravelOrderConfiguration* child = root->addChild(new TravelOrderConfiguration("Insets"));
    child->Debug = true;
    child->Type = 3;
    child->Configuration.bucketSize = 777;
    child->extruders.perimetersExtruder = new ExtruderList{new GCodeExtruder(), new GCodeExtruder()};
    (*child->extruders.perimetersExtruder)[0]->tool = "T1";
    child->islandExtruders = std::make_unique<std::vector<std::vector<ExtruderSelection>>>(1);
    (*child->islandExtruders)[0].resize(1);
    (*child->islandExtruders)[0][0].infillExtruder = new GCodeExtruder();
    TravelOrderConfiguration* leaf = child->addChild(new TravelOrderConfiguration("Infills"));
    leaf->extruders.infillExtruder = new GCodeExtruder();
    // Listed in the same order as copies further down, so that index k names the same place in
    // both trees.
    const std::vector<const GCodeExtruder*> originals{
        root->extruders.infillExtruder, (*child->extruders.perimetersExtruder)[0],
        (*child->extruders.perimetersExtruder)[1], (*child->islandExtruders)[0][0].infillExtruder,
        leaf->extruders.infillExtruder};

    auto* neighbour = new SlicerConfiguration();
    neighbour->sliceFrom = 1.0;
    neighbour->sliceTo = 9.0;
    neighbour->sliceInc = 0.25;
    // support lives on the stack, so the neighbour must not free it. The copy gets an object of
    // its own.
    neighbour->support = borrowed(support);
    neighbour->skirt = std::make_shared<SkirtConfiguration>();
    neighbour->brim = std::make_shared<BrimConfiguration>();
    neighbour->raft = std::make_shared<RaftConfiguration>();
    neighbour->wipeTowers = std::make_shared<WipeTowerConfiguration>();
    // Ownership of the whole tree passes to neighbour here; root stays usable only until neighbour
    // is deleted.
    neighbour->schedulingRoot.reset(root);
    neighbour->platerTemperature = 60.0;
    neighbour->layerStart = "; start";

    SlicerConfiguration* c = airGapConfiguration(neighbour, 0.07);
    EXPECT_DOUBLE_EQ(c->sliceFrom, 1.0);
    EXPECT_DOUBLE_EQ(c->sliceTo, 9.0);
    EXPECT_DOUBLE_EQ(c->sliceInc, 0.25); // the range keeps its layer height
    // Skirt, brim, raft and wipe towers are set in the neighbour but must not reach the thin
    // slice's configuration.
    EXPECT_EQ(c->skirt, nullptr);
    EXPECT_EQ(c->brim, nullptr);
    EXPECT_EQ(c->raft, nullptr);
    EXPECT_EQ(c->wipeTowers, nullptr);
    EXPECT_EQ(c->infill, nullptr);
    ASSERT_NE(c->support, nullptr);
    EXPECT_NE(c->support.get(), &support);
    EXPECT_EQ(c->support->OffsetInOut, 1234);
    ASSERT_TRUE(c->platerTemperature);
    EXPECT_DOUBLE_EQ(*c->platerTemperature, 60.0);
    EXPECT_EQ(c->layerStart, "; start");

    const TravelOrderConfiguration* r = c->schedulingRoot.get();
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r, root);
    EXPECT_EQ(r->Name, "Main");
    EXPECT_EQ(r->parent, nullptr);
    ASSERT_EQ(r->children.size(), 1u);
    const TravelOrderConfiguration* rc = r->children[0];
    EXPECT_EQ(rc->Name, "Insets");
    EXPECT_TRUE(rc->Debug);
    EXPECT_EQ(rc->Type, 3u);
    EXPECT_EQ(rc->Configuration.bucketSize, 777u);
    // Parent links have to lead into the copied tree; a link to the old tree would dangle once
    // neighbour is gone.
    EXPECT_EQ(rc->parent, r);
    ASSERT_EQ(rc->children.size(), 1u);
    EXPECT_EQ(rc->children[0]->parent, rc);
    EXPECT_EQ(rc->children[0]->Name, "Infills");
    ASSERT_NE(rc->extruders.perimetersExtruder, nullptr);
    ASSERT_EQ(rc->extruders.perimetersExtruder->size(), 2u);
    EXPECT_EQ((*rc->extruders.perimetersExtruder)[0]->tool, "T1");
    ASSERT_NE(rc->islandExtruders, nullptr);
    const std::vector<const GCodeExtruder*> copies{
        r->extruders.infillExtruder, (*rc->extruders.perimetersExtruder)[0],
        (*rc->extruders.perimetersExtruder)[1], (*rc->islandExtruders)[0][0].infillExtruder,
        rc->children[0]->extruders.infillExtruder};
    for (size_t k = 0; k < copies.size(); ++k) {
        ASSERT_NE(copies[k], nullptr);
        EXPECT_NE(copies[k], originals[k]); // distinct records
        // The height of 0.07 goes into every copied extruder record, while the originals keep the
        // 0.1 they were created with.
        EXPECT_DOUBLE_EQ(copies[k]->layerThickness, 0.07);
        EXPECT_DOUBLE_EQ(originals[k]->layerThickness, 0.1); // the neighbour's stay
    }

    // The copy is deleted first and the neighbour read afterwards, so anything the two shared
    // would be used after it was freed.
    delete c; // frees its copies only (the leak and double-free checks watch this)
    EXPECT_EQ(root->children[0]->extruders.perimetersExtruder->size(), 2u);
    EXPECT_DOUBLE_EQ(*neighbour->platerTemperature, 60.0);
    delete neighbour;
}

} // namespace
