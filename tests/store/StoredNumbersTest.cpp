// Doubles from damaged rows or typed fields turned into integers: held to the target's range,
// never a cast of a value the type cannot hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "store/DAOInfillModel.h"
#include "store/DAOSectionValues.h"
#include "slicing/travel/ExtruderModel.h"
#include "slicing/gcode/GCodeExtruder.h"

namespace {

// NaN compares unequal to everything, itself included, so it passes through a clamp written as two
// comparisons. That is why each table gives it a row of its own, with 0 as the result.
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

} // namespace

TEST(StoredNumbers, MillimetreRowsBecomeMicrometresInTheirRange)
{
    struct Case {
        double millimetres;
        int32_t micrometres;
    };
    // The largest length that fits is 2147483.647 mm, so 3e6 ends at the limit. 1e300 is finite
    // and kInf is not, yet both must land on the same end.
    const Case cases[] = {
        {0.4, 400},
        {-2.5, -2500},
        {3e6, std::numeric_limits<int32_t>::max()},   // a damaged row: 3e9 micrometres
        {-3e6, std::numeric_limits<int32_t>::min()},
        {1e300, std::numeric_limits<int32_t>::max()},
        {kInf, std::numeric_limits<int32_t>::max()},
        {-kInf, std::numeric_limits<int32_t>::min()},
        {kNan, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DAOInfillModel::toMicrons(c.millimetres), c.micrometres) << c.millimetres;
}

TEST(StoredNumbers, CountsRoundAndStayInTheirRange)
{
    struct Case {
        double typed;
        int count;
    };
    // Halves go away from zero: 2.5 gives 3, where rounding to even would give 2, and -1.5 gives
    // -2.
    const Case cases[] = {
        {2.5, 3}, {2.4, 2}, {-1.5, -2}, {3e9, std::numeric_limits<int>::max()},
        {-3e9, std::numeric_limits<int>::min()}, {kNan, 0}, {kInf, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sectionvalues::countOf(c.typed), c.count) << c.typed;
}

TEST(StoredNumbers, ExtruderSpeedsStayInTheSlicersRange)
{
    struct Case {
        double stored; // mm/min, as a damaged row may hold it
        int64_t speed;
    };
    // Speeds are cut, not rounded: 1800.7 gives 1800. 1e10 is too large for 32 bits but fits
    // int64_t, so it has to come through whole; a clamp to the int range would fail here.
    const Case cases[] = {
        {1800.7, 1800},
        {1e10, 10000000000},
        {1e30, std::numeric_limits<int64_t>::max()},
        {-1e30, std::numeric_limits<int64_t>::min()},
        {kNan, 0},
    };
    for (const Case& c : cases) {
        // The five speeds get the same stored value but are checked one by one, so a single field
        // converted in another way shows up under its own name.
        ExtruderModel m;
        m.moveSpeed = c.stored;
        m.writeSpeed = c.stored;
        m.zMoveSpeed = c.stored;
        m.avoidCrossingPerimetersMoveSpeed = c.stored;
        m.overspeed = c.stored;
        GCodeExtruder e;
        m.SetExtruderConfiguration(e, 0.2);
        EXPECT_EQ(e.moveSpeed, c.speed) << c.stored;
        EXPECT_EQ(e.writeSpeed, c.speed) << c.stored;
        EXPECT_EQ(e.zMoveSpeed, c.speed) << c.stored;
        EXPECT_EQ(e.avoidCrossingPerimetersMoveSpeed, c.speed) << c.stored;
        EXPECT_EQ(e.overspeed, c.speed) << c.stored;
    }
}
