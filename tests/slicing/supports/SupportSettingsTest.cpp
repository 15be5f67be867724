/*
 * Follows SupportSettings from its default values through filling from a configuration, allocation
 * of the records, copying into the slices and cleanup. Allocation comes first in the record tests,
 * because it creates the per-slice entries that the other calls index. The cleanup and dump cases
 * also compare log text, so the wording of those messages is part of what is fixed here.
 */
#include <gtest/gtest.h>

#include "slicing/SupportConfiguration.h"
#include "slicing/supports/SupportFixtures.h"
#include "slicing/supports/SupportGeneration.h"
#include "support/Borrowed.h"
#include "support/LogCapture.h"

namespace {

TEST(SupportSettings, DefaultsAndSectionValues)
{
    SupportSettings fresh;
    EXPECT_FALSE(fresh.generateSupports);
    EXPECT_DOUBLE_EQ(fresh.overhangAngle, 60.0);
    EXPECT_DOUBLE_EQ(fresh.offsetInOut, 4000.0);
    EXPECT_EQ(fresh.minLayerHeightThreshold, 50);
    EXPECT_EQ(fresh.maxLayerHeightThreshold, 300);
    EXPECT_FALSE(fresh.conicBase.enabled);
    EXPECT_DOUBLE_EQ(fresh.conicBase.enlargeFromLayer, 10.0);
    EXPECT_DOUBLE_EQ(fresh.conicBase.coneAngle, 5.0);
    EXPECT_DOUBLE_EQ(fresh.topObjectThickness, 0.4);
    EXPECT_DOUBLE_EQ(fresh.bottomObjectAirGap, 0.2);
    EXPECT_DOUBLE_EQ(fresh.pillarBedClearance, 0.4);

    // Both patterns live on the stack and are only lent to the configuration, so they are declared
    // before it and outlive it.
    WidthPattern top(400), pillar(300);
    SupportConfiguration support;
    support.GenerateSupports = true;
    // GenerateBedSupports is left alone on purpose; the check below expects false for it while the
    // other two switches arrive as true.
    support.GenerateObjectSupports = true;
    // Differs from the default of 4000, as the cone values 12 and 7 and the height threshold 40
    // differ from theirs, so a field that was not filled would show.
    support.OffsetInOut = 2500;
    support.bedTop = {0.3, 0.8, 1.5, 2e6, InfillKindGridLine, borrowed(top)};
    support.bedBottom = {9.0, 0.6, 1.1, 3e6, InfillKindGridLine, nullptr}; // its air gap is not read
    support.objectPillars = {0.7, 1.2, 4e6, InfillKindTriangleLine, borrowed(pillar)};
    support.bedConicBottom = {true, 12.0, 7.0};
    // The settings have a single conicBase. The expected 12 and 7 come from the bed entry above,
    // and the 99s of this one must not appear.
    support.objectConicBottom = {false, 99.0, 99.0};
    support.minLayerHeightThreshold = 40;

    SupportSettings s;
    s.fillFrom(support, 0.2, 1000.0);
    EXPECT_TRUE(s.generateSupports);
    EXPECT_FALSE(s.generateBedSupports);
    EXPECT_TRUE(s.generateObjectSupports);
    EXPECT_DOUBLE_EQ(s.offsetInOut, 2500.0);
    EXPECT_DOUBLE_EQ(s.topBedAirGap, 0.3);
    EXPECT_DOUBLE_EQ(s.topBedThickness, 0.8);
    // Compares addresses: the settings point at the configuration's own pattern, not at a clone of
    // it.
    EXPECT_EQ(s.topBedInfill, &top);
    EXPECT_DOUBLE_EQ(s.bottomBedThickness, 0.6);
    EXPECT_DOUBLE_EQ(s.pillarObjectClearance, 0.7);
    EXPECT_EQ(s.pillarObjectInfill, &pillar);
    EXPECT_TRUE(s.conicBase.enabled);
    EXPECT_DOUBLE_EQ(s.conicBase.enlargeFromLayer, 12.0);
    EXPECT_DOUBLE_EQ(s.conicBase.coneAngle, 7.0);
    EXPECT_EQ(s.minLayerHeightThreshold, 40);
}

TEST(SupportSettings, AllocationGivesEveryKindOneRecordPerSlice)
{
    SupportSettings s;
    allocateSupportSlices(s, 3);
    for (std::vector<SupportSlices*>* list : s.kindLists()) {
        ASSERT_EQ(list->size(), 3u);
        for (SupportSlices* record : *list) {
            ASSERT_NE(record, nullptr);
            EXPECT_TRUE(record->support.empty());
            EXPECT_FALSE(record->isBoundary);
            EXPECT_FALSE(record->mergedThinSlice);
        }
    }
    // This list holds its records by value, unlike the kind lists, which hold pointers.
    EXPECT_EQ(s.allSupportSlices.size(), 3u);

    // Allocating again on the same settings replaces the earlier three records per kind instead of
    // adding to them.
    allocateSupportSlices(s, 0); // an empty table: empty lists, nothing leaked
    for (std::vector<SupportSlices*>* list : s.kindLists())
        EXPECT_TRUE(list->empty());
}

TEST(SupportSettings, CleanupReleasesTheSidesSwitchedOff)
{
    struct Case {
        bool bed, object;
    };
    // Case by case: bed only, object only, neither side.
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        SupportSettings s;
        s.generateBedSupports = c.bed;
        s.generateObjectSupports = c.object;
        allocateSupportSlices(s, 2);
        // The merged list gets a set so that the last check can tell a cleared record from one
        // that never had anything.
        pushRegion(s.allSupportSlices[1], {square(0, 0, 100)});
        s.topObjectSupports[0]->isBoundary = true;
        cleanupGenerateAllSupports(s);
        for (size_t i = 0; i < 2; ++i) {
            // Compares two truth values: the entry must be null exactly when its side is off. With
            // object off, !c.object is true and the pointer must be null.
            EXPECT_EQ(s.bottomObjectSupports[i] == nullptr, !c.object);
            EXPECT_EQ(s.topObjectSupports[i] == nullptr, !c.object);
            EXPECT_EQ(s.bottomBedSupports[i] == nullptr, !c.bed);
            EXPECT_EQ(s.topBedSupports[i] == nullptr, !c.bed);
            EXPECT_NE(s.pillarBedSupports[i], nullptr); // pillars are kept
            EXPECT_NE(s.pillarObjectSupports[i], nullptr);
        }
        // The merged regions depend on the bed side alone: kept for bed only, cleared for object
        // only and for neither.
        EXPECT_EQ(s.allSupportSlices[1].support.empty(), !c.bed);
    }
}

TEST(SupportSettings, CleanupReportsANullEntry)
{
    SupportSettings s;
    s.generateBedSupports = true;
    allocateSupportSlices(s, 2);
    // The record is freed before its entry is nulled, otherwise it would leak.
    delete s.topObjectSupports[1];
    s.topObjectSupports[1] = nullptr;
    LogCapture capture;
    cleanupGenerateAllSupports(s);
    // The whole text is compared, so one null entry must give exactly one line and the entries
    // released normally none.
    EXPECT_EQ(capture.text(),
              "cleanupGenerateAllSupports double delete...\n");
}

TEST(SupportSettings, StorageFillsTheSlotsOfTheirKinds)
{
    SupportTable t;
    t.add(0.2);
    t.add(0.2);
    SupportSettings s;
    s.generateSupports = true;
    s.generateBedSupports = true;
    s.generateObjectSupports = true;
    allocateSupportSlices(s, 2);
    // a distinct square per kind, the infill a second distinct one
    const std::vector<std::vector<SupportSlices*>*> lists = {
        &s.pillarBedSupports, &s.pillarObjectSupports, &s.topBedSupports,
        &s.bottomBedSupports, &s.topObjectSupports,    &s.bottomObjectSupports};
    for (size_t k = 0; k < lists.size(); ++k) {
        SupportSlices* record = (*lists[k])[1];
        // Region and infill are shifted along different axes. For k = 2 the region starts at x =
        // 2000 and the infill at y = 2000, so a swapped slot or a swapped pair of sets is noticed.
        pushRegion(*record, {square(1000 * ClipperLib::cInt(k), 0, 500)});
        record->infill.paths = {square(0, 1000 * ClipperLib::cInt(k), 500)};
        record->isBoundary = true;
        record->airGapRegions.push_back({square(0, 0, 1)});
    }
    storeSupportSlices(s, t.table);

    const SliceLayer* slice = t.table[1];
    // Must keep the order of lists above, since index k pairs a kind with its slot: the pillars go
    // to the plain slots, the tops to those ending in 2 and the bottoms to those ending in 3.
    const SupportSlices* slots[] = {slice->bedSupports,  slice->objectSupports,
                                    slice->bedSupports2, slice->bedSupports3,
                                    slice->objectSupports2, slice->objectSupports3};
    for (size_t k = 0; k < 6; ++k) {
        ASSERT_NE(slots[k], nullptr) << k;
        ASSERT_EQ(slots[k]->support.size(), 1u) << k;
        EXPECT_EQ(regionOf(*slots[k]), ClipperLib::Paths{square(1000 * ClipperLib::cInt(k), 0, 500)})
            << k;
        EXPECT_EQ(slots[k]->infill.paths,
                  ClipperLib::Paths{square(0, 1000 * ClipperLib::cInt(k), 500)});
        EXPECT_FALSE(slots[k]->isBoundary); // only the sets are copied
        EXPECT_TRUE(slots[k]->airGapRegions.empty());
        // The slice gets a record of its own rather than the pointer held by the settings.
        EXPECT_NE(slots[k], (*lists[k])[1]);
    }
    // A slice whose records have no sets still gets its slot filled, with an empty record.
    ASSERT_NE(t.table[0]->bedSupports2, nullptr);
    EXPECT_TRUE(t.table[0]->bedSupports2->support.empty());
}

TEST(SupportSettings, DumpListsEveryEntry)
{
    SupportSettings s;
    allocateSupportSlices(s, 1);
    s.topBedSupports[0]->isBoundary = true;
    // An empty region still counts as one polygon set, hence support.size() = 1 in the expected
    // text.
    pushRegion(*s.topBedSupports[0], {});
    captureLog();
    dumpSupportSlices(s.topBedSupports);
    const std::string log = capturedLog();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The text is checked in two pieces because the pointer value between them changes from run to
    // run.
    EXPECT_EQ(log.rfind("dumpSupportSlices size = 1\ni = 0SupportSlices * = ", 0), 0u) << log;
    EXPECT_NE(log.find(" isBoundary = 1 support.size() = 1\n"), std::string::npos) << log;
}

} // namespace
