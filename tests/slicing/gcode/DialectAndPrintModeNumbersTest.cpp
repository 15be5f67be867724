// The numbers profiles, saved files, forms and the command line give for a dialect or a
// print mode: the known ones are taken with their stored value, any other is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "slicing/gcode/GCodeDialect.h"
#include "slicing/gcode/PrintMode.h"

namespace {

struct DialectNumber {
    int64_t number;
    bool known;
    GCodeDialect dialect;  // what the conversion gives when `known`
};

const DialectNumber kDialectNumbers[] = {
    {0, true, GCodeDialect::RepRap},
    {1, true, GCodeDialect::Makerbot},
    {2, true, GCodeDialect::UltiGCode},
    {3, true, GCodeDialect::Griffin},
    {4, false, {}},   // one past the last
    {-1, false, {}},  // an empty dialect box's index; also what a template profile stores
    {7, false, {}},
    {std::numeric_limits<uint32_t>::max(), false, {}},  // -1 read back as unsigned
    {int64_t(1) << 32, false, {}},                      // would wrap to RepRap in 32 bits
    {std::numeric_limits<int64_t>::min(), false, {}},
};

TEST(DialectNumbers, KnownNumbersAreTakenAndOthersLeaveTheDialect) {
    for (const DialectNumber& c : kDialectNumbers) {
        SCOPED_TRACE(c.number);
        for (const GCodeDialect before : {GCodeDialect::Makerbot, GCodeDialect::Griffin}) {
            GCodeDialect d = before;
            EXPECT_EQ(gcodeDialectFromNumber(c.number, d), c.known);
            EXPECT_EQ(gcodeDialectNumber(d), gcodeDialectNumber(c.known ? c.dialect : before));
        }
    }
}

TEST(DialectNumbers, EveryDialectKeepsItsStoredNumber) {
    // the stored numbers and the dialect box's order: RepRap, Makerbot, UltiGCode, Griffin
    EXPECT_EQ(gcodeDialectNumber(GCodeDialect::RepRap), 0u);
    EXPECT_EQ(gcodeDialectNumber(GCodeDialect::Makerbot), 1u);
    EXPECT_EQ(gcodeDialectNumber(GCodeDialect::UltiGCode), 2u);
    EXPECT_EQ(gcodeDialectNumber(GCodeDialect::Griffin), 3u);
    for (uint32_t n = 0; n < 4; ++n) {
        GCodeDialect d = GCodeDialect::Makerbot;
        ASSERT_TRUE(gcodeDialectFromNumber(n, d));
        EXPECT_EQ(gcodeDialectNumber(d), n);
    }
}

TEST(DialectNumbers, OnlyTheFourDialectsAreKnownToTheWriters) {
    for (uint32_t n : {0u, 1u, 2u, 3u})
        EXPECT_TRUE(isKnownGCodeDialect(static_cast<GCodeDialect>(n))) << n;
    for (uint32_t n : {4u, 7u, 9u, std::numeric_limits<uint32_t>::max()})
        EXPECT_FALSE(isKnownGCodeDialect(static_cast<GCodeDialect>(n))) << n;
}

struct PrintModeNumber {
    int64_t number;
    bool known;
    PrintMode mode;  // what the conversion gives when `known`
};

const PrintModeNumber kPrintModeNumbers[] = {
    {0, true, PrintModeContinuousSlices},
    {1, true, PrintModePartialSequentialMeshes},
    {2, true, PrintModeSequentialMeshes},
    {3, false, PrintModeContinuousSlices},  // one past the last
    {5, false, PrintModeContinuousSlices},
    {-1, false, PrintModeContinuousSlices},
    {std::numeric_limits<uint32_t>::max(), false, PrintModeContinuousSlices},
    {(int64_t(1) << 32) + 1, false,
     PrintModeContinuousSlices},  // would wrap to partial sequential in 32 bits
};

TEST(PrintModeNumbers, KnownNumbersAreTakenAndOthersLeaveTheMode) {
    for (const PrintModeNumber& c : kPrintModeNumbers) {
        SCOPED_TRACE(c.number);
        for (const PrintMode before :
             {PrintModePartialSequentialMeshes, PrintModeSequentialMeshes}) {
            PrintMode m = before;
            EXPECT_EQ(printModeFromNumber(c.number, m), c.known);
            EXPECT_EQ(m, c.known ? c.mode : before);
        }
    }
}

TEST(PrintModeNumbers, EveryModeKeepsItsStoredNumber) {
    EXPECT_EQ(PrintModeContinuousSlices, 0u);
    EXPECT_EQ(PrintModePartialSequentialMeshes, 1u);
    EXPECT_EQ(PrintModeSequentialMeshes, 2u);
}

}  // namespace
