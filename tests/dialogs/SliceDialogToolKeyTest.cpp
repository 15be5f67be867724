// The text of the multi-tool checks' key, and the map update that prints it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/QuickSliceToolChecks.h"
#include "support/LogCapture.h"

namespace slicedialogtoolkeytest {

// Pins the text of a tool-check key and shows where the map update logs it. The first test builds
// keys from raw strings and compares toString with the exact expected bytes. The second sends
// three uses through one shared map, then reads back both the flags and the log, which repeats the
// same key text for the use that came without tool-change code.
TEST(SliceDialogToolKeyTest, TheTextCopiesBothFieldsByteForByte) {
    struct Case {
        const char* label;
        std::string extruder;
        std::string tool;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"both empty: two blanks before Tool, one after", "", "", "Extruder =  Tool = "},
        {"an empty tool ends in the blank", "Infill", "", "Extruder = Infill Tool = "},
        {"an empty extruder", "", "T1", "Extruder =  Tool = T1"},
        {"non-ASCII bytes unchanged", "\xc3\xa9", "T1", "Extruder = \xc3\xa9 Tool = T1"},
        {"blanks and an equals sign are not trimmed or quoted", " Top ",
         "T 1=", "Extruder =  Top  Tool = T 1="},
        {"a byte that is no UTF-8", std::string("a") + '\xff', "T2",
         std::string("Extruder = a") + '\xff' + " Tool = T2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CheckValueToolChange key{c.extruder, c.tool};
        EXPECT_EQ(key.toString(), c.text);
        // the key is left as it was
        EXPECT_EQ(key.extruder, c.extruder);
        EXPECT_EQ(key.tool, c.tool);
    }
}

TEST(SliceDialogToolKeyTest, TheMapUpdatePrintsTheKeyOfTheUseWithoutToolChange) {
    ToolChangeMap map;
    captureLog();
    // T1 arrives without code, so its flag becomes false and one line is logged. T2 brings code
    // and logs nothing. The later code from E3 does not turn T1's flag to true.
    checkSetValueMultipleTools(map, {"E1", "T1"}, "");
    checkSetValueMultipleTools(map, {"E2", "T2"}, "T2");
    checkSetValueMultipleTools(map, {"E3", "T1"}, "T1");
    const std::string log = capturedLog();
    // Three updates leave two entries because E1 and E3 share T1: keys are matched by tool alone,
    // so the lookups below can pass an empty extruder.
    ASSERT_EQ(map.size(), 2u);
    // the first key of a tool stays, its flag false for good
    const auto one = map.find({"", "T1"});
    ASSERT_NE(one, map.end());
    EXPECT_EQ(one->first.extruder, "E1");
    EXPECT_FALSE(*one->second);
    EXPECT_TRUE(*map.find({"", "T2"})->second);
    EXPECT_EQ(log, "checkSetValueMultipleTools Empty toolChange for : Extruder = E1 Tool = T1\n");
    // The map holds its flags through pointers, so they are released only after the last read.
    releaseToolFlags(map);
}

}  // namespace slicedialogtoolkeytest
