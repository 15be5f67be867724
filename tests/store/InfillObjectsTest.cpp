// Stored infill settings to the slicer's pattern objects and back.
#include <gtest/gtest.h>

#include <memory>

#include "slicing/infill/ConcentricInfill.h"
#include "slicing/infill/GridLineInfill.h"
#include "slicing/infill/HexInfill.h"
#include "slicing/infill/ParallelLineInfill.h"
#include "slicing/infill/RoundZigZagInfill.h"
#include "slicing/infill/StrongHexInfill.h"
#include "slicing/infill/TriangleLineInfill.h"
#include "slicing/infill/ZigZagInfill.h"
#include "store/DAOInfillModel.h"
#include "store/DAOLog.h"
#include "tests/store/InfillFixtures.h"

using namespace storetest;

namespace {

// Takes ownership of the object that the record creates, so the tests need no delete. The result
// is null if no object was made for the kind.
std::unique_ptr<InfillBase2D> objectOf(const DAOInfillModel& m, uint32_t* kindOut = nullptr)
{
    // 99 is none of the kinds 1 to 8, so a test that reads kindOut notices if the call left the
    // number alone.
    uint32_t kind = 99;
    InfillBase2D* object = nullptr;
    m.SetSlicerConfiguration(kind, object);
    if (kindOut)
        *kindOut = kind;
    return std::unique_ptr<InfillBase2D>(object);
}

// Takes overlap before offset, the other way round from infillBase, and swaps them in the call.
// Keep that in mind when adding rows to the case table below.
DAOInfillModel lineRecord(double distance, double overlap, double offset, double rotation, double width)
{
    DAOInfillModel m;
    m.base = infillBase("L", 1, offset, overlap, rotation, width);
    m.lineDistance = distance;
    return m;
}

} // namespace

TEST(InfillObjects, LineSettingsBecomeMicrometres)
{
    // The members with a leading e are the expected results. The offset is the one signed integer
    // among them, because it may be negative: -0.25 becomes -250. Overlap is cut to a whole number
    // but not scaled, so 15.9 becomes 15.
    struct Case {
        double distance, overlap, offset, rotation, width;
        uint32_t eDistance, eOverlap;
        int32_t eOffset;
        double eRotation;
        uint32_t eWidth;
        const char* why;
    };
    // The second and third rows pull against each other. 0.4449 must drop to 444, so rounding to
    // nearest is wrong, but 1.005 times 1000 falls just short of 1005 in double and plain
    // truncation would give 1004. The conversion has to satisfy both.
    const Case cases[] = {
        {2.0, 15, 0, 45, 0.4, 2000, 15, 0, 45, 400, "the plain case"},
        {2.0, 15.9, 0, 0, 0.4449, 2000, 15, 0, 0, 444, "truncation, not rounding"},
        {1.005, 15, 1.005, 0, 1.005, 1005, 15, 1005, 0, 1005, "1.005 mm is 1004.999... in double"},
        {2.0, 15, -0.25, 30, 0.4, 2000, 15, -250, 30, 400, "a negative offset"},
    };
    for (const Case& c : cases) {
        uint32_t kind = 0;
        auto object = objectOf(lineRecord(c.distance, c.overlap, c.offset, c.rotation, c.width), &kind);
        // The cast checks that the right class was built, and the ASSERT after it keeps the
        // getters from being called through a null pointer.
        auto* line = dynamic_cast<ParallelLineInfill*>(object.get());
        ASSERT_NE(line, nullptr) << c.why;
        EXPECT_EQ(kind, 1u);
        EXPECT_EQ(line->getDistance(), c.eDistance) << c.why;
        EXPECT_EQ(line->getOverlap(), c.eOverlap) << c.why;
        EXPECT_EQ(line->getOffset(), c.eOffset) << c.why;
        EXPECT_EQ(line->getRotation(), c.eRotation) << c.why;
        EXPECT_EQ(line->getExtrusionWidth(), c.eWidth) << c.why;
    }
}

TEST(InfillObjects, EveryThreeDecimalMillimetreValueKeepsItsMicrometres)
{
    // Runs through 0 to 100 mm in steps of a thousandth, where many quotients have no exact
    // double. ASSERT stops at the first wrong value rather than printing thousands of them.
    for (int um = 0; um <= 100000; ++um)
        ASSERT_EQ(DAOInfillModel::toMicrons(um / 1000.0), um) << um;
}

TEST(InfillObjects, RadiiAreScaledWithoutTruncation)
{
    DAOInfillModel m = infillOfKind(5);
    auto object = objectOf(m);
    auto* hex = dynamic_cast<HexInfill*>(object.get());
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(dynamic_cast<StrongHexInfill*>(object.get()), nullptr);
    // 1.2345 mm has a fourth decimal on purpose: the radius stays a double and keeps the half
    // micrometre, where a distance would be cut to 1234.
    EXPECT_DOUBLE_EQ(hex->getRadius(), 1234.5);
    EXPECT_EQ(hex->getExtrusionWidth(), 420u);
}

TEST(InfillObjects, GridAndTriangleTakeTheirLineSetsAndTheWidestWidth)
{
    DAOInfillModel grid = infillOfKind(2); // widths 0.4 and 0.5, distances 3 and 4
    auto object = objectOf(grid);
    auto* g = dynamic_cast<GridLineInfill*>(object.get());
    ASSERT_NE(g, nullptr);
    // The grid's width is the larger of its two line sets, 0.5 over 0.4. The 0.42 of the grid's
    // own base plays no part.
    EXPECT_EQ(g->getExtrusionWidth(), 500u);
    EXPECT_EQ(g->horizontalLines().getExtrusionWidth(), 400u);
    EXPECT_EQ(g->verticalLines().getExtrusionWidth(), 500u);
    EXPECT_EQ(g->horizontalLines().getDistance(), 3000u);
    EXPECT_EQ(g->verticalLines().getDistance(), 4000u);
    EXPECT_EQ(g->verticalLines().getRotation(), 90.0);
    EXPECT_EQ(g->verticalLines().getOverlap(), 11u);

    DAOInfillModel triangle = infillOfKind(3); // distances 5, 6, 7; widths 0.4, 0.45, 0.5
    // This assignment deletes the grid object, so g must not be used from here on.
    object = objectOf(triangle);
    auto* t = dynamic_cast<TriangleLineInfill*>(object.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->horizontalLines().getDistance(), 5000u);
    EXPECT_EQ(t->verticalLines().getDistance(), 6000u);
    EXPECT_EQ(t->closingLines().getDistance(), 7000u);
    EXPECT_EQ(t->closingLines().getRotation(), 120.0);
    EXPECT_EQ(t->getExtrusionWidth(), 500u);

    DAOInfillModel back;
    uint32_t kind = 3;
    // Reads from t and leaves it alive, as object still owns it and deletes it at the end of the
    // test.
    back.SetFromSlicerConfiguration(kind, t);
    EXPECT_EQ(back.triangleHorizontalDistance, 5.0);
    EXPECT_EQ(back.triangleVerticalDistance, 6.0);
    EXPECT_EQ(back.triangleClosingDistance, 7.0);
}

// Compares the two objects and not the two records, since the first conversion may cut decimals.
// Once the values are whole micrometres, a further trip through a record must not change them.
TEST(InfillObjects, ObjectToRecordToObjectKeepsTheIntegersOfEveryKind)
{
    for (qlonglong k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        auto first = objectOf(infillOfKind(k));
        ASSERT_NE(first, nullptr);
        DAOInfillModel record;
        // The pattern object carries no name, so the record's own name has to survive being filled
        // from it.
        record.base.Name = "kept";
        uint32_t kind = uint32_t(k);
        record.SetFromSlicerConfiguration(kind, first.get());
        EXPECT_EQ(record.base.kind, k);
        EXPECT_EQ(record.base.Name, "kept");
        if (k == 2 || k == 3)
            record.base.kind = k; // the line sets carry everything
        auto second = objectOf(record);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->getOverlap(), first->getOverlap());
        EXPECT_EQ(second->getOffset(), first->getOffset());
        EXPECT_EQ(second->getRotation(), first->getRotation());
        EXPECT_EQ(second->getExtrusionWidth(), first->getExtrusionWidth());
        if (auto* a = dynamic_cast<ParallelLineInfill*>(first.get())) {
            EXPECT_EQ(a->getDistance(), dynamic_cast<ParallelLineInfill*>(second.get())->getDistance());
        }
        // A round zigzag also passes this cast, so the block covers kinds 6 and 8.
        if (auto* a = dynamic_cast<ZigZagInfill*>(first.get())) {
            EXPECT_EQ(a->getDistance(), dynamic_cast<ZigZagInfill*>(second.get())->getDistance());
        }
        if (auto* a = dynamic_cast<ConcentricInfill*>(first.get())) {
            EXPECT_EQ(a->getDistance(), dynamic_cast<ConcentricInfill*>(second.get())->getDistance());
        }
        if (auto* a = dynamic_cast<HexInfill*>(first.get())) {
            EXPECT_EQ(a->getRadius(), dynamic_cast<HexInfill*>(second.get())->getRadius());
        }
        if (auto* a = dynamic_cast<GridLineInfill*>(first.get())) {
            auto* b = dynamic_cast<GridLineInfill*>(second.get());
            EXPECT_EQ(a->horizontalLines().getDistance(), b->horizontalLines().getDistance());
            EXPECT_EQ(a->verticalLines().getOffset(), b->verticalLines().getOffset());
        }
    }
}

TEST(InfillObjects, MismatchedAndUnknownKinds)
{
    // These objects live on the stack, which works because SetFromSlicerConfiguration just reads
    // what it is given and never takes ownership.
    ParallelLineInfill line;
    line.setDistance(2000);
    RoundZigZagInfill round;
    round.setDistance(3000);
    {
        DAOInfillModel m = infillOfKind(1);
        uint32_t kind = 2;
        DAOLog::Capture capture;
        // A line object is announced as kind 2. The kind is taken over before the object's class
        // is checked, so after the logged error the record says 2 while its other values are still
        // those of kind 1.
        m.SetFromSlicerConfiguration(kind, &line);
        EXPECT_EQ(capture.text(), "SetFromSlicerConfiguration Error in GridLineInfill \n");
        EXPECT_EQ(m.base.kind, 2);
        EXPECT_EQ(m.base.offset, 0.5); // nothing else changed
        EXPECT_EQ(m.lineDistance, 2.0);
    }
    {
        DAOInfillModel m;
        uint32_t kind = 6; // a round zigzag passes as a zigzag
        m.SetFromSlicerConfiguration(kind, &round);
        EXPECT_EQ(m.zigZagDistance, 3.0);
    }
    {
        DAOInfillModel m;
        uint32_t kind = 0;
        // Kind 0 replaces the 4 and marks the record as set, but nothing is read from the object:
        // the line distance stays 0.0 although the object holds 2000.
        m.base.kind = 4;
        m.SetFromSlicerConfiguration(kind, &line);
        EXPECT_TRUE(m.isSet);
        EXPECT_EQ(m.base.kind, 0);
        EXPECT_EQ(m.lineDistance, 0.0);
    }
    // 0 and 9 lie just outside the range 1 to 8. Both outputs must be left as they were, so a
    // caller has to start with a null pointer to be able to tell that no object was made.
    for (qlonglong unknown : {0LL, 9LL}) {
        DAOInfillModel m = infillOfKind(unknown);
        uint32_t kind = 77;
        InfillBase2D* object = nullptr;
        DAOLog::Capture capture;
        m.SetSlicerConfiguration(kind, object);
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(kind, 77u);
        EXPECT_EQ(capture.text(), "SetSlicerConfiguration : unknown kind of infill \n");
    }
}
