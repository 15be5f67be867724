/*
 * Checks the helpers around the support passes one at a time: widening by half an extrusion width,
 * walking up or down the slice table by a distance, filtering small paths, inserting records,
 * setting a layer thickness in a travel order tree and writing drawings. Output arguments are
 * often preset with a marker value, which shows whether a helper replaces its output, appends to
 * it or leaves it alone on failure.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/supports/SupportDrawings.h"
#include "slicing/supports/SupportFixtures.h"
#include "slicing/supports/SupportUtilities.h"
#include "slicing/travel/ExtruderSelection.h"
#include "slicing/travel/TravelOrderConfiguration.h"
#include "support/TestPaths.h"
#include "support/LogCapture.h"

namespace {

TEST(SupportUtilities, HalfWidthUsesTheLargerWidthHalvedDown)
{
    struct Case {
        uint32_t a, b;
        ClipperLib::cInt grow; // micrometres
    };
    const Case cases[] = {
        {400, 401, 200}, // integer half of 401
        {401, 400, 200},
        {600, 0, 300},
        {0, 0, 0},
    };
    const ClipperLib::Paths region{square(0, 0, 1000)};
    // The larger width decides, whichever argument it comes in. For 400 and 401 the growth is 401
    // / 2 = 200, so the bounds run from -200 to 1200.
    for (const Case& c : cases) {
        WidthPattern a(c.a), b(c.b);
        ClipperLib::Paths out;
        offsetByHalfWidth(region, &a, &b, out);
        const ClipperLib::IntRect r = boundsOf(out);
        EXPECT_EQ(r.left, -c.grow) << c.a << " " << c.b;
        EXPECT_EQ(r.right, 1000 + c.grow);
    }
    // a missing pattern counts as width 0
    WidthPattern wide(500);
    ClipperLib::Paths out;
    offsetByHalfWidth(region, nullptr, &wide, out);
    EXPECT_EQ(boundsOf(out).left, -250);
    // The same output is used again without clearing. Its left bound goes from -250 back to 0, so
    // the helper replaces the contents and does not append.
    offsetByHalfWidth(region, nullptr, nullptr, out);
    EXPECT_EQ(boundsOf(out).left, 0);

    LogCapture capture;
    // One missing pattern is enough for false, and two of them still log a single line.
    EXPECT_FALSE(checkHalfWidthPatterns({&wide, nullptr, nullptr}));
    EXPECT_TRUE(checkHalfWidthPatterns({&wide}));
    EXPECT_EQ(capture.text(),
              "offsetByHalfWidth infill configuration not set \n");
}

TEST(SupportUtilities, SliceAboveSkipsSpacers)
{
    SupportTable t;
    for (int k = 0; k < 5; ++k)
        t.add(0.2);
    t.table[1]->insertedByMerger = 1;
    // Only zHeight changes; accZHeight keeps its value from add(). The results below fit a walk
    // that sums the zHeight of the slices above: 0.4 is used up by slices 2 and 3.
    t.table[1]->zHeight = 0.0;
    uint32_t out = 99;
    EXPECT_TRUE(findSliceAbove(0, 0.0, t.table, out));
    EXPECT_EQ(out, 2u);
    EXPECT_TRUE(findSliceAbove(0, 0.4, t.table, out)); // 0.2 + 0.2 reaches within 1e-5
    EXPECT_EQ(out, 3u);
    EXPECT_TRUE(findSliceAbove(0, 0.40001, t.table, out)); // inside the tolerance
    EXPECT_EQ(out, 3u);
    // 0.4001 is beyond the tolerance, so slices 2 and 3 no longer suffice and slice 4 is needed.
    EXPECT_TRUE(findSliceAbove(0, 0.4001, t.table, out));
    EXPECT_EQ(out, 4u);
    out = 99;
    // Only 0.6 mm lies above slice 0. On failure the output keeps its old value, which the 99
    // makes visible.
    EXPECT_FALSE(findSliceAbove(0, 1.0, t.table, out));
    EXPECT_FALSE(findSliceAbove(4, 0.0, t.table, out));
    // An index past the end of the table is answered with false as well.
    EXPECT_FALSE(findSliceAbove(7, 0.0, t.table, out));
    EXPECT_EQ(out, 99u);
}

TEST(SupportUtilities, BoundariesBelowCollectOnTheWay)
{
    SupportTable t;
    for (int k = 0; k < 6; ++k)
        t.add(0.2);
    SupportSettings s;
    allocateSupportSlices(s, 6);
    for (size_t k : {1u, 3u}) {
        s.bottomBedSupports[k]->isBoundary = true;
        // A set without paths is enough for a boundary to be listed.
        pushRegion(*s.bottomBedSupports[k], {});
    }
    s.bottomBedSupports[2]->isBoundary = true; // no polygon set: not listed
    s.bottomObjectSupports[4]->isBoundary = true;
    pushRegion(*s.bottomObjectSupports[4], {square(0, 0, 10)});
    delete s.bottomObjectSupports[3];
    s.bottomObjectSupports[3] = nullptr; // a released entry is passed over

    // The 77 marks both lists, so the failing call from slice 1 can be seen to neither clear nor
    // extend them.
    std::vector<uint32_t> bed{77}, object{77};
    uint32_t out = 99;
    EXPECT_FALSE(findBoundariesBelow(s, 1, 0.0, t.table, out, bed, object));
    EXPECT_EQ(bed, std::vector<uint32_t>{77});
    EXPECT_EQ(object, std::vector<uint32_t>{77});
    EXPECT_EQ(out, 99u);

    bed.clear();
    object.clear();
    // Going down from slice 5, slices 4, 3 and 2 add up to 0.6 mm. The boundaries met on the way
    // are listed by kind: object on 4, bed on 3.
    EXPECT_TRUE(findBoundariesBelow(s, 5, 0.6, t.table, out, bed, object));
    EXPECT_EQ(out, 2u);
    EXPECT_EQ(bed, std::vector<uint32_t>{3});
    EXPECT_EQ(object, std::vector<uint32_t>{4});

    bed.clear();
    object.clear();
    // The table ends before 5.0 mm is covered, yet the lists are filled, nearest slice first. A
    // caller must not take false to mean empty lists.
    EXPECT_FALSE(findBoundariesBelow(s, 5, 5.0, t.table, out, bed, object));
    EXPECT_EQ(bed, (std::vector<uint32_t>{3, 1}));
    EXPECT_FALSE(findBoundariesBelow(s, 6, 0.0, t.table, out, bed, object));
}

TEST(SupportUtilities, SignificantPathsByLengthAndArea)
{
    struct Case {
        ClipperLib::Path path;
        bool kept;
    };
    // Length and area must both be large enough: 120 by 30 has the larger area but fails on its
    // length of 300, and 410 by 5 is the longest rectangle but fails on its area of 2050.
    const Case cases[] = {
        {rectangle(0, 0, 20, 20), false},   // length 80
        {rectangle(0, 0, 50, 50), false},   // length 200, area 2500
        {rectangle(0, 0, 120, 30), false},  // length 300, area 3600
        {rectangle(0, 0, 200, 15), true},   // length 430, area 3000
        {rectangle(0, 0, 410, 5), false},   // length 830, area 2050
        {{{0, 0}, {5000, 0}}, false},       // two points
    };
    ClipperLib::Paths in, expected;
    for (const Case& c : cases) {
        in.push_back(c.path);
        if (c.kept)
            expected.push_back(c.path);
    }
    // Starts with a path that is itself too small to pass, which proves that only the input is
    // filtered.
    ClipperLib::Paths out{square(-9, -9, 1)};
    keepSignificantPaths(in, out);
    expected.insert(expected.begin(), square(-9, -9, 1)); // appended, not replaced
    EXPECT_EQ(out, expected);
}

TEST(SupportUtilities, InsertionKeepsEveryKindAligned)
{
    SupportSettings s;
    allocateSupportSlices(s, 3);
    // Copies the pointers, so the checks below compare record identity and not just equal
    // contents.
    std::vector<std::vector<SupportSlices*>> before;
    for (std::vector<SupportSlices*>* list : s.kindLists())
        before.push_back(*list);

    insertSupportSlicesAt(s, 1);
    // The first insertion raised the size from 3 to 4, so index 4 is one past the end. The final
    // order is old 0, new, old 1, old 2, new.
    insertSupportSlicesAt(s, 4); // the old size: appended
    size_t k = 0;
    for (std::vector<SupportSlices*>* list : s.kindLists()) {
        ASSERT_EQ(list->size(), 5u);
        EXPECT_EQ((*list)[0], before[k][0]);
        EXPECT_EQ((*list)[2], before[k][1]);
        EXPECT_EQ((*list)[3], before[k][2]);
        for (size_t fresh : {1u, 4u}) {
            ASSERT_NE((*list)[fresh], nullptr);
            EXPECT_TRUE((*list)[fresh]->support.empty());
        }
        ++k;
    }
}

TEST(SupportUtilities, LayerThicknessReachesEveryExtruderOfTheTree)
{
    auto* root = new TravelOrderConfiguration("Main");
    root->extruders.infillExtruder = new GCodeExtruder();
    root->extruders.perimetersExtruder =
        new ExtruderList{new GCodeExtruder(), nullptr, new GCodeExtruder()};
    root->extruders.advancedInfillExtruder = new ExtruderList{new GCodeExtruder()};
    TravelOrderConfiguration* child = root->addChild(new TravelOrderConfiguration("Islands"));
    // One island with one selection, so the nested per-island lists are covered besides the plain
    // selection of a node.
    child->islandExtruders = std::make_unique<std::vector<std::vector<ExtruderSelection>>>(1);
    (*child->islandExtruders)[0].resize(1);
    (*child->islandExtruders)[0][0].infillExtruder = new GCodeExtruder();
    TravelOrderConfiguration* leaf = child->addChild(new TravelOrderConfiguration("Infills"));
    leaf->extruders.infillExtruder = new GCodeExtruder();

    setLayerThicknessInTree(root, 0.07);
    // The six extruders sit on three levels of the tree, in single pointers, lists and island
    // selections.
    std::vector<const GCodeExtruder*> all{root->extruders.infillExtruder,
                                          (*root->extruders.perimetersExtruder)[0],
                                          (*root->extruders.perimetersExtruder)[2],
                                          (*root->extruders.advancedInfillExtruder)[0],
                                          (*child->islandExtruders)[0][0].infillExtruder,
                                          leaf->extruders.infillExtruder};
    for (const GCodeExtruder* e : all)
        EXPECT_DOUBLE_EQ(e->layerThickness, 0.07);
    setLayerThicknessInTree(nullptr, 0.1); // nothing to do
    delete root;
}

TEST(SupportUtilities, DrawingsAppendAndSkipEmptyPaths)
{
    // The result is ignored because the directory may already exist from an earlier run.
    mkdir("output", 0755);
    const std::string name = "output/SupportDrawingTest";
    // The drawing calls append, so a file left from an earlier run would break the exact
    // comparison.
    std::remove((name + "_-3.svg").c_str());
    // The second path is empty and must leave no path element in the file.
    const ClipperLib::Paths a{{{0, 0}, {10, 0}, {10, 5}}, {}};
    const ClipperLib::Paths none;
    // The last set holds a single point, which is still drawn, as a move followed by a close.
    drawFourSetsSigned(name, -3, a, none, none, {{{1, 2}}});
    const std::string one =
        "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">\n"
        "<path fill=\"none\" d=\"M0 0  L 10 0 L 10 5 Z\" stroke=\"red\" stroke-width=\"50\" />\n"
        "<path fill=\"none\" d=\"M1 2  Z\" stroke=\"black\" stroke-width=\"50\" />\n"
        "</svg>\n";
    EXPECT_EQ(readFileBytes(name + "_-3.svg"), one);
    drawFourSetsSigned(name, -3, a, none, none, {{{1, 2}}});
    // The second call adds a complete second svg element behind the first instead of extending it.
    EXPECT_EQ(readFileBytes(name + "_-3.svg"), one + one);
    std::remove((name + "_-3.svg").c_str());

    std::remove((name + "_7.svg").c_str());
    drawFourSetsUnsigned(name, 7, none, a, none, none); // second set green
    EXPECT_NE(readFileBytes(name + "_7.svg").find("stroke=\"green\""), std::string::npos);
    std::remove((name + "_7.svg").c_str());

    std::remove((name + "7.svg").c_str());
    drawFourSets(name, 7, none, none, a, none); // no separator, third set green
    EXPECT_NE(readFileBytes(name + "7.svg").find("stroke=\"green\""), std::string::npos);
    std::remove((name + "7.svg").c_str());
}

} // namespace
