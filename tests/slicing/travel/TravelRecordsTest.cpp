/*
 * Tests the small records used in travel planning: settings, extruder selections, path records,
 * tours and the point lists of tours. Much of it concerns ownership, that is, which object holds
 * an allocation after a copy, a move, a borrow or a release, and which pointers stay null. The
 * dump tests start a log capture, call dump() and compare the text. The picture tests write to a
 * scratch folder and read the file back. Double frees in the ownership tests show up only under a
 * memory checker, as few of their expectations can see one.
 */
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

#include <gtest/gtest.h>

#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelOrderPath.h"
#include "slicing/travel/TravelTSP.h"
#include "slicing/travel/WipeTowerItem.h"
#include "support/TestPaths.h"
#include "support/LogCapture.h"

TEST(TravelConfTest, ResetRecordsAreEqualInEveryField)
{
    TravelConf a, b;
    // Gives reset() something to undo; b keeps its constructed values, so the test also shows that
    // resetting and constructing agree.
    a.bucketSize = 1;
    a.reset();
    TravelConfDiff diff;
    EXPECT_TRUE(Equals(a, b, diff));
    // A true flag means that the field is equal in both records, not that it differs.
    for (bool same : diff.flags)
        EXPECT_TRUE(same);
    EXPECT_EQ(a.bucketSize, 20000u);
    EXPECT_EQ(a.maxNonRetractionMoveDistance, 40000);
    EXPECT_EQ(a.additionalOffsetDistance, 400u);
}

TEST(TravelConfTest, DiffFollowsTheStoredColumnOrder)
{
    TravelConf a, b;
    b.enableWipeBeforeDeRetraction = true;
    TravelConfDiff diff;
    EXPECT_FALSE(Equals(a, b, diff));
    // Exactly one entry may be false. The message counts from one, so index 19 is reported as
    // entry 20.
    for (int i = 0; i < TravelConfDiff::kFieldCount; ++i)
        EXPECT_EQ(diff.flags[i], i != 19) << "entry " << i + 1;

    TravelConf c;
    // These two fields sit next to each other: the distance is flag 18 and the enable switch is
    // flag 19. Swapping them would go unnoticed if only the overall result were checked.
    c.wipeBeforeDeRetractionDistance = 1;
    EXPECT_FALSE(Equals(a, c, diff));
    EXPECT_FALSE(diff.flags[18]);
    // The same diff object is used again, so Equals has to set flags back to true and not merely
    // clear them.
    EXPECT_TRUE(diff.flags[19]);

    TravelConf d;
    d.useGridMoveMatrix = true;
    EXPECT_FALSE(Equals(a, d, diff));
    EXPECT_FALSE(diff.flags[20]);
    TravelConf e;
    e.helicoidalMode = 2;
    EXPECT_FALSE(Equals(a, e, diff));
    EXPECT_FALSE(diff.flags[35]);
}

// NaN compares unequal even to itself, so a record holding one differs from itself. A caller that
// uses Equals to detect changes will then always see a change.
TEST(TravelConfTest, NaNDistanceIsNotEqualToItself)
{
    TravelConf a;
    a.helicoidalDistance = std::numeric_limits<double>::quiet_NaN();
    TravelConfDiff diff;
    EXPECT_FALSE(Equals(a, a, diff));
    EXPECT_FALSE(diff.flags[30]);
}

TEST(ExtruderSelectionTest, CopyIsDeepAndKeepsEmptyLists)
{
    ExtruderSelection source;
    // An empty list and a null list are different states, and the copy must keep them apart: these
    // two stay empty lists while the infill extruder stays null.
    source.perimetersExtruder = new ExtruderList();
    source.advancedInfillExtruder = new ExtruderList();
    source.selectionIndex = 3;
    ExtruderSelection copy(source);
    ASSERT_NE(copy.perimetersExtruder, nullptr);
    ASSERT_NE(copy.advancedInfillExtruder, nullptr);
    EXPECT_NE(copy.perimetersExtruder, source.perimetersExtruder);
    EXPECT_TRUE(copy.perimetersExtruder->empty());
    EXPECT_TRUE(copy.advancedInfillExtruder->empty());
    EXPECT_EQ(copy.infillExtruder, nullptr);
    EXPECT_EQ(copy.selectionIndex, 3);

    source.infillExtruder = new GCodeExtruder();
    source.infillExtruder->tool = "T4";
    source.perimetersExtruder->push_back(new GCodeExtruder());
    source.perimetersExtruder->push_back(nullptr);
    // Assigns over a selection that already holds lists, so old contents have to give way to the
    // new ones.
    copy = source;
    ASSERT_NE(copy.infillExtruder, nullptr);
    EXPECT_NE(copy.infillExtruder, source.infillExtruder);
    EXPECT_EQ(copy.infillExtruder->tool, "T4");
    ASSERT_EQ(copy.perimetersExtruder->size(), 2u);
    // The entries are cloned too, not only the list around them. The null at index 1 keeps its
    // place, so levels do not shift.
    EXPECT_NE(copy.perimetersExtruder->at(0), source.perimetersExtruder->at(0));
    EXPECT_EQ(copy.perimetersExtruder->at(1), nullptr);
}

// Slices borrow one shared copy; a slice that writes takes its own, the others keep
// reading the shared values; a copy of a borrowing selection owns everything.
TEST(ExtruderSelectionTest, BorrowedExtrudersAreCopiedOnlyWhenOwned)
{
    ExtruderSelection source;
    source.infillExtruder = new GCodeExtruder();
    source.infillExtruder->writeSpeed = 2400;
    source.perimetersExtruder = new ExtruderList{new GCodeExtruder(), nullptr};
    source.selectionIndex = 5;
    // The block is built from a copy, so its records have other addresses than those of source,
    // and later changes to source do not reach it.
    std::shared_ptr<const ExtruderSelection> block = ExtruderSelection::makeShared(source);
    ASSERT_NE(block->infillExtruder, source.infillExtruder);
    EXPECT_EQ(block->infillExtruder->writeSpeed, 2400);

    ExtruderSelection a, b;
    a.borrow(block);
    b.borrow(block);
    EXPECT_TRUE(a.borrows());
    // Borrowing takes over the block's raw pointers as they are. Reading through them is fine, but
    // a write would change the values for every borrower.
    EXPECT_EQ(a.infillExtruder, block->infillExtruder);
    EXPECT_EQ(b.perimetersExtruder, block->perimetersExtruder);
    EXPECT_EQ(a.advancedInfillExtruder, nullptr);
    EXPECT_EQ(a.selectionIndex, 5);

    std::map<const GCodeExtruder*, GCodeExtruder*> copies;
    // own() reports each borrowed record with its new copy, so that a caller can redirect other
    // pointers to the old record.
    a.own([&](const GCodeExtruder* borrowed, GCodeExtruder* copy) { copies[borrowed] = copy; });
    EXPECT_FALSE(a.borrows());
    ASSERT_NE(a.infillExtruder, block->infillExtruder);
    ASSERT_NE(a.perimetersExtruder, block->perimetersExtruder);
    ASSERT_EQ(a.perimetersExtruder->size(), 2u);
    EXPECT_NE(a.perimetersExtruder->at(0), block->perimetersExtruder->at(0));
    EXPECT_EQ(a.perimetersExtruder->at(1), nullptr);
    // a null entry has no copy to tell of
    EXPECT_EQ(copies, (std::map<const GCodeExtruder*, GCodeExtruder*>{
                          {block->infillExtruder, a.infillExtruder},
                          {block->perimetersExtruder->at(0), a.perimetersExtruder->at(0)}}));
    // Only a has taken its own copy, so neither b nor the block may see this new speed.
    a.infillExtruder->writeSpeed = 1200;
    EXPECT_EQ(b.infillExtruder->writeSpeed, 2400);
    EXPECT_EQ(block->infillExtruder->writeSpeed, 2400);

    // a pointer set from outside is owned, the rest stays borrowed
    b.advancedInfillExtruder = new ExtruderList{new GCodeExtruder()};
    // The list set above belongs to b, while its infill and perimeter pointers still lead into the
    // block, so both kinds live in one selection.
    EXPECT_TRUE(b.borrows());
    // Copying clones the borrowed records as well, so the copy takes no share in the block.
    ExtruderSelection copy(b);
    EXPECT_FALSE(copy.borrows());
    EXPECT_NE(copy.infillExtruder, block->infillExtruder);
    EXPECT_EQ(copy.infillExtruder->writeSpeed, 2400);
    // A move keeps the borrowed state and takes the share along. b is read afterwards on purpose:
    // it must be left with null pointers and no claim on the block.
    ExtruderSelection moved(std::move(b));
    EXPECT_TRUE(moved.borrows());
    EXPECT_EQ(b.infillExtruder, nullptr);
    EXPECT_FALSE(b.borrows());
    moved.release();
    a.release();
    // Only the variable block still holds a share: a gave its share up in own(), b passed its
    // share to moved, and copy never had one.
    EXPECT_EQ(block.use_count(), 1);
    EXPECT_EQ(block->infillExtruder->writeSpeed, 2400);
}

// One perimeter level is copied alone; a level past a short list is its last entry, past
// an empty list the infill extruder; a later `own` copies what is still borrowed.
TEST(ExtruderSelectionTest, OnePerimeterLevelStopsBorrowing)
{
    ExtruderSelection source;
    source.infillExtruder = new GCodeExtruder();
    source.perimetersExtruder = new ExtruderList{new GCodeExtruder(), new GCodeExtruder(),
                                                 new GCodeExtruder()};
    std::shared_ptr<const ExtruderSelection> block = ExtruderSelection::makeShared(source);
    const ExtruderList& shared = *block->perimetersExtruder;

    ExtruderSelection s;
    s.borrow(block);
    // The list itself has to be replaced, as the shared one is not to be changed. Its entries 0
    // and 2 still point into the block, and only entry 1 is a clone.
    s.ownPerimeterLevel(1);
    ASSERT_NE(s.perimetersExtruder, block->perimetersExtruder);
    EXPECT_EQ(s.perimetersExtruder->at(0), shared[0]);
    EXPECT_NE(s.perimetersExtruder->at(1), shared[1]);
    EXPECT_EQ(s.perimetersExtruder->at(2), shared[2]);
    EXPECT_EQ(s.infillExtruder, block->infillExtruder);
    EXPECT_TRUE(s.borrows());
    // Level 7 lies past the three entries, so it falls on the last one, index 2.
    s.ownPerimeterLevel(7);
    EXPECT_NE(s.perimetersExtruder->at(2), shared[2]);
    EXPECT_EQ(s.perimetersExtruder->at(0), shared[0]);
    // the notice names each record still borrowed with its copy, not those owned before
    std::map<const GCodeExtruder*, GCodeExtruder*> copies;
    s.own([&](const GCodeExtruder* borrowed, GCodeExtruder* copy) {
        // emplace reports false for a key already present, so this fails if a record is reported
        // twice.
        EXPECT_TRUE(copies.emplace(borrowed, copy).second);
        // The two shares are block and s. The old records are therefore still alive while the
        // callback runs and may be read there.
        EXPECT_EQ(block.use_count(), 2); // told while the selection still holds the block
    });
    EXPECT_FALSE(s.borrows());
    EXPECT_NE(s.perimetersExtruder->at(0), shared[0]);
    EXPECT_NE(s.infillExtruder, block->infillExtruder);
    // Entries 1 and 2 became owned through the level calls above, so only entry 0 and the infill
    // extruder remain to be reported.
    EXPECT_EQ(copies, (std::map<const GCodeExtruder*, GCodeExtruder*>{
                          {shared[0], s.perimetersExtruder->at(0)},
                          {block->infillExtruder, s.infillExtruder}}));
    s.release();

    ExtruderSelection noLevels;
    noLevels.infillExtruder = new GCodeExtruder();
    noLevels.perimetersExtruder = new ExtruderList();
    ExtruderSelection t;
    t.borrow(ExtruderSelection::makeShared(noLevels));
    // Kept only as an address to compare with. t held the only share in that block, so nothing
    // should be read through this pointer after the next call.
    GCodeExtruder* borrowedInfill = t.infillExtruder;
    t.ownPerimeterLevel(0);
    EXPECT_NE(t.infillExtruder, borrowedInfill);
    EXPECT_EQ(block.use_count(), 1);
}

TEST(ExtruderSelectionTest, DumpOfAnEmptySelection)
{
    ExtruderSelection selection;
    captureLog();
    selection.dump();
    // Null extruders produce no lines at all, and -1 is the index of a selection nobody has set.
    EXPECT_EQ(capturedLog(),
              "debug begin \nselectionIndex = -1\ndebug end \n");
}

TEST(ExtruderSelectionTest, DumpWritesTheExtrudersOwnText)
{
    ExtruderSelection selection;
    selection.infillExtruder = new GCodeExtruder();
    selection.infillExtruder->Name = "Fill";
    selection.perimetersExtruder = new ExtruderList{new GCodeExtruder(), nullptr};
    selection.perimetersExtruder->front()->Name = "Wall";
    selection.selectionIndex = 0;
    captureLog();
    selection.dump();
    // The expected text is built with the extruders' own dump(), so this test pins only the text
    // around it. A null entry still gets its label, followed by nothing.
    EXPECT_EQ(capturedLog(),
              "debug begin \n Infill Extruder = " + selection.infillExtruder->dump() +
                  "\n perimetersExtruder->size() 2\nperimetersExtruder->at(0) = " +
                  selection.perimetersExtruder->front()->dump() +
                  "\nperimetersExtruder->at(1) = \nselectionIndex = 0\ndebug end \n");
}

TEST(TravelOrderPathTest, DumpTexts)
{
    TravelOrderPath record;
    // All points are printed on one line with no mark between paths, so the dump shows the number
    // of paths only through paths.size().
    record.paths = {{{1, 2}, {3, 4}}, {{-5, 6}}};
    captureLog();
    record.dump();
    const std::string out = capturedLog();
    EXPECT_EQ(out.rfind("debug debug start\n TravelOrderPath = ", 0), 0u) << out;
    EXPECT_NE(out.find("\npaths.size() = 2\n(1,2),(3,4),(-5,6),\ndebug debug end\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("WipeTower"), std::string::npos);
}

// A tower item with two inset tours that own their retraction and wipe data.
WipeTowerItem* towerWithTours()
{
    // Returned as a raw pointer: the caller must hand it to a record that owns it, or it leaks.
    auto* item = new WipeTowerItem();
    item->towerInsetPaths = {{{{0, 0}, {10, 0}, {10, 10}}}};
    item->towerInsetTours = std::make_unique<TourList>();
    for (int k = 0; k < 2; ++k) {
        TravelTSP& tour = item->towerInsetTours->emplace_back();
        tour.points = {{0, 0}, {1, 1}};
        tour.retractions = std::make_unique<TravelBits>(2);
        tour.wipeBeforeRetraction = std::make_unique<WipeList>();
        tour.wipeBeforeRetraction->push_back(std::make_unique<WipeRecord>());
    }
    item->towerInfillTour = std::make_unique<TravelTSP>();
    return item;
}

// Run under the sanitizer build: every case must free each allocation exactly once.
TEST(TravelOrderPathTest, ReleaseFreesOwnedTowerItemsOnly)
{
    // Allocated on the heap so that the owner can be destroyed while another record still refers
    // to its tower item.
    auto* owned = new TravelOrderPath();
    owned->attachWipeTower(towerWithTours(), true);
    owned->appendForcedWipeTower(towerWithTours());
    EXPECT_EQ(owned->forcedWipeTowersDone.size(), 1u);
    {
        // A merged record that refers to the same item, released before and after.
        TravelOrderPath before;
        before.attachWipeTower(owned->wipeTower, false);
        // Copying keeps the pointer but not the ownership, and drops the forced towers. Leaving
        // this block therefore frees nothing that owned still needs.
        TravelOrderPath copy(*owned);
        EXPECT_EQ(copy.wipeTower, owned->wipeTower);
        EXPECT_FALSE(copy.ownsWipeTower);
        EXPECT_TRUE(copy.forcedWipeTowers.empty());
    }
    TravelOrderPath after;
    after.attachWipeTower(owned->wipeTower, false);
    // From here on after.wipeTower points to freed memory. releaseWipeTowers() may only set it to
    // null, without reading or deleting the item.
    delete owned;
    after.releaseWipeTowers();
    EXPECT_EQ(after.wipeTower, nullptr);

    // Attaching over an owned item frees the old one; moving hands ownership over.
    TravelOrderPath record;
    record.attachWipeTower(towerWithTours(), true);
    record.done = true;
    // Attaching a new item frees the owned one and also clears done, since the mark belonged to
    // the old item.
    record.attachWipeTower(towerWithTours(), true);
    EXPECT_FALSE(record.done);
    // After the move record must hold a null pointer, or both destructors would free the same
    // item.
    TravelOrderPath moved(std::move(record));
    EXPECT_TRUE(moved.ownsWipeTower);
    EXPECT_EQ(record.wipeTower, nullptr);
}

TEST(TravelTSPTest, PictureWithoutStepsHasHeaderExtrasAndFooter)
{
    const std::string file = scratchDir("travel-tsp-svg") + "/tour.svg";
    TravelTSP tour;
    tour.points = {{5, 5}};
    // A walk with a single entry has no step to draw, so only the extra paths appear. The empty
    // second green path is left out.
    tour.order = {0};
    tour.stepKinds.resize(1);
    const ClipperLib::Paths green{{{0, 0}, {100, 0}, {100, 100}}, {}};
    const ClipperLib::Paths pink{{{7, 8}}};
    ASSERT_TRUE(writeTravelTSPSVG(tour, file, 64, 25, true, true, nullptr, &green, &pink));
    EXPECT_EQ(readFileBytes(file),
              "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">\n"
              "<path d=\"M 0 0 L 100 0 L 100 100 Z\" fill=\"none\" stroke=\"green\" "
              "stroke-width=\"50\" />\n"
              "<path d=\"M 7 8 Z\" fill=\"none\" stroke=\"pink\" stroke-width=\"50\" />\n"
              "</svg>\n");
}

TEST(TravelTSPTest, PictureColoursStepsByKindThenFlag)
{
    const std::string file = scratchDir("travel-tsp-colours") + "/tour.svg";
    TravelTSP tour;
    tour.points = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    tour.order = {0, 1, 2, 3};
    tour.stepKinds.resize(4);
    // Entry 0 is set in both lists to show which wins: step 1 is black by its kind although it is
    // flagged too. Step 2 is only flagged and turns red, and step 3 has neither and stays blue.
    tour.stepKinds[0] = true;
    TravelBits flagged(4);
    flagged[0] = flagged[1] = true;
    ASSERT_TRUE(writeTravelTSPSVG(tour, file, 64, 25, false, false, &flagged, nullptr, nullptr));
    const std::string svg = readFileBytes(file);
    EXPECT_NE(svg.find("id=\"Order_1\" d=\"M 0 0 L 10 0 Z\" fill=\"none\" stroke=\"black\""),
              std::string::npos);
    EXPECT_NE(svg.find("id=\"Order_2\" d=\"M 10 0 L 20 0 Z\" fill=\"none\" stroke=\"red\""),
              std::string::npos);
    EXPECT_NE(svg.find("id=\"Order_3\" d=\"M 20 0 L 30 0 Z\" fill=\"none\" stroke=\"blue\""),
              std::string::npos);
    // With both switches off only the elements are written, so the result is a fragment without
    // the surrounding svg tags.
    EXPECT_EQ(svg.find("<svg"), std::string::npos);
    EXPECT_EQ(svg.find("</svg>"), std::string::npos);
}

TEST(TravelTSPTest, WipeRecordText)
{
    WipeRecord record;
    record.points = {{0, 0}, {3, 4}, {3, 5}};
    record.stopPoint = {7, -1};
    record.repetition = 2;
    // The distance is the length along the points: from (0,0) to (3,4) is 5, on to (3,5) is 1,
    // together 6. The way to the stop point is not counted.
    EXPECT_EQ(record.text(),
              "Point(0,0),Point(3,4),Point(3,5), halfDistance = 6 endP = (7,-1) repetition = 2");
}

// A tour's view of its group reads what the copy the solver walked holds: the non-empty
// paths in order, then the tool position.
struct ViewCase {
    const char* name;
    ClipperLib::Paths group;
};

// Empty paths at the front, in the middle and at the end test the step from a flat index to a path
// and a point within it. In the last two cases the tool is the only point, at index 0.
const ViewCase kViewCases[] = {
    {"twoPointSegments", {{{0, 0}, {10, 0}}, {{0, 5}, {10, 5}}, {{10, 9}, {0, 9}}}},
    {"threePointPaths", {{{0, 0}, {1, 0}, {2, 0}}, {{5, 5}, {6, 6}, {7, 7}}}},
    {"ringsOfManySizes", {{{0, 0}, {9, 0}, {9, 9}, {0, 9}}, {{2, 2}, {7, 2}, {4, 7}}, {{1, 1}}}},
    {"emptyPathFirst", {{}, {{0, 0}, {10, 0}}, {{0, 5}, {10, 5}}}},
    {"emptyPathsBetween", {{{0, 0}, {10, 0}}, {}, {}, {{0, 5}, {10, 5}}, {}, {{3, 3}, {4, 4}}}},
    {"emptyPathLast", {{{0, 0}, {10, 0}, {10, 3}}, {{0, 5}, {10, 5}}, {}}},
    {"onlyEmptyPaths", {{}, {}}},
    {"noPath", {}},
};

TEST(TourPointsTest, ViewReadsWhatTheWalkedCopyHolds)
{
    const ClipperLib::IntPoint tool(-7, 42);
    for (const ViewCase& c : kViewCases) {
        SCOPED_TRACE(c.name);
        // The expected list, joined by hand here, so that the view is not checked against its own
        // code.
        ClipperLib::Path copy;
        for (const ClipperLib::Path& path : c.group)
            copy.insert(copy.end(), path.begin(), path.end());
        copy.push_back(tool);

        TourPoints points;
        // The view refers to the group and does not copy it, so the group has to stay alive and
        // unchanged as long as the view is read.
        points.view(c.group, tool);
        EXPECT_TRUE(points.isView());
        ASSERT_EQ(points.size(), copy.size());
        for (size_t i = 0; i < copy.size(); ++i)
            EXPECT_EQ(points[i], copy[i]) << "index " << i;
        EXPECT_EQ(points.at(copy.size() - 1), tool);
        // The tool sits at size() - 1, so size() is the first index past the end, and at() must
        // throw for it.
        EXPECT_THROW(points.at(copy.size()), std::out_of_range);
        EXPECT_EQ(points.back(), tool);
        EXPECT_EQ(points.flat(), copy);
        EXPECT_TRUE(points == copy);

        // an edit makes an own copy and leaves the group as it was
        const ClipperLib::Paths before = c.group;
        // Index 0 exists in every case, but in the two without points it is the tool position
        // itself that is replaced.
        points.set(0, {123, 456});
        EXPECT_FALSE(points.isView());
        copy[0] = {123, 456};
        EXPECT_EQ(points.flat(), copy);
        EXPECT_EQ(c.group, before);
    }
}

TEST(TourPointsTest, AssignedPathsAreOwnedAndDropAView)
{
    const ClipperLib::Paths group{{{0, 0}, {10, 0}}};
    TourPoints points;
    points.view(group, {1, 1});
    // The assigned path is a temporary, so its points have to be held by the object itself. No
    // tool position is added: the result has exactly two points.
    points = ClipperLib::Path{{4, 4}, {5, 5}};
    EXPECT_FALSE(points.isView());
    EXPECT_EQ(points.flat(), (ClipperLib::Path{{4, 4}, {5, 5}}));
    // owned() gives access to the stored path, and a point pushed there counts at once in size()
    // and back().
    points.owned().push_back({6, 6});
    EXPECT_EQ(points.size(), 3u);
    EXPECT_EQ(points.back(), ClipperLib::IntPoint(6, 6));
}

TEST(TourPointsTest, BlockViewReadsTheBlockThenTheTool)
{
    const ClipperLib::Path block{{0, 0}, {10, 0}, {0, 5}, {10, 5}};
    TourPoints points;
    points.view(block, {-1, -1});
    EXPECT_TRUE(points.isView());
    EXPECT_EQ(points.flat(), (ClipperLib::Path{{0, 0}, {10, 0}, {0, 5}, {10, 5}, {-1, -1}}));
    // The block takes indexes 0 to 3 and the tool follows at 4, so 5 is already out of range.
    EXPECT_EQ(points.at(4), ClipperLib::IntPoint(-1, -1));
    EXPECT_THROW(points.at(5), std::out_of_range);
}

// Two-point paths kept in one block give back the same paths, in order, through every copy.
TEST(TravelOrderPathTest, SegmentsKeptFlatGiveBackTheirPaths)
{
    const ClipperLib::Paths lines{{{0, 0}, {10, 0}}, {{10, 5}, {0, 5}}, {{3, 3}, {3, 3}}};
    TravelOrderPath record;
    record.paths = lines;
    // Three paths of two points become 6 points in segments, and paths is emptied. pathCount()
    // still gives 3, and the third line counts although its ends coincide.
    record.keepSegmentsFlat();
    EXPECT_TRUE(record.paths.empty());
    EXPECT_EQ(record.segments.size(), 6u);
    EXPECT_EQ(record.pathCount(), 3u);
    EXPECT_FALSE(record.empty());
    // allPaths() rebuilds the path list from the flat points, so code that reads paths directly
    // would find nothing here.
    EXPECT_EQ(record.allPaths(), lines);
    const TravelOrderPath copy(record);
    EXPECT_EQ(copy.allPaths(), lines);
    TravelOrderPath moved(std::move(record));
    EXPECT_EQ(moved.allPaths(), lines);
    TravelOrderPath assigned;
    assigned = copy;
    EXPECT_EQ(assigned.allPaths(), lines);

    // anything but two points stays a path
    for (const ClipperLib::Paths& mixed :
         {ClipperLib::Paths{{{0, 0}, {10, 0}}, {{1, 1}, {2, 2}, {3, 3}}},
          ClipperLib::Paths{{{0, 0}, {10, 0}}, {}}, ClipperLib::Paths{{{4, 4}}}}) {
        // A single path of another length keeps the whole record as it was: in the first two
        // groups the two-point path is not moved to segments either.
        TravelOrderPath kept;
        kept.paths = mixed;
        kept.keepSegmentsFlat();
        EXPECT_EQ(kept.paths, mixed);
        EXPECT_TRUE(kept.segments.empty());
    }
    // With no paths there is nothing to convert, and the record still counts as empty.
    TravelOrderPath none;
    none.keepSegmentsFlat();
    EXPECT_TRUE(none.empty());
}
