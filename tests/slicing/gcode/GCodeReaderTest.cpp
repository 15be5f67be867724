/*
 * Feeds short G-code texts to readGCode and checks the Report that comes back, both its error list
 * and the figures it gathers. Most texts are a preamble that satisfies the reader's rules plus a
 * few lines that break one rule or move one number, so a failure points at a single rule. The
 * later tests cover the settings that change how E is read: one axis or an axis per tool, filament
 * length or volume, and the UltiGCode dialect, where the printer itself heats and retracts.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/GCodeReader.h"

namespace {

// The least a text needs before it may extrude: absolute mode, millimetres, a heated tool with the
// wait done, a feed rate and a Z above the bed. Cases that test one of these write their own
// preamble instead. The head is still at X0 Y0 with E at 0 afterwards, and the lengths expected
// below count on that.
const std::string kStart = "G90\nG21\nM109 S210\nG1 F1200 Z0.2\n";

TEST(GCodeReader, AcceptsAPlainPrint)
{
    // E goes 0.5, -1.5, 0.5, so the restart gives back exactly the 2 mm taken before the print
    // goes on. G92 then sets the axis to 0 and the last line lays another 0.5. Three lines move in
    // XY with E rising, hence three extrusions. The padded " G91 " line shows that blanks around a
    // command are accepted, and the relative Z lift at the end must not change the block's height.
    const std::string text = kStart +
                             ";Start Slice [0] for Mesh index [0] heights[0.2;0.2]\n"
                             "G1 X10 Y10 E0.5\n"
                             "G1 F1800 E-1.5\n"
                             "G0 F3000 X20 Y10\n"
                             "G1 F1800 E0.5\n"
                             "G1 F1200 X20 Y20 E1.0 ; comment\n"
                             "G92 E0\n"
                             "G1 X30 Y20 E0.5\n"
                             " G91 \n G1 F1000 Z15\n G90\n";
    const gcodereader::Report r = gcodereader::readGCode(text);
    EXPECT_TRUE(r.ok()) << r.errorText();
    // ASSERT rather than EXPECT, because the lines below index blocks[0].
    ASSERT_EQ(r.blocks.size(), 1u);
    EXPECT_DOUBLE_EQ(r.blocks[0].accZHeight, 0.2);
    EXPECT_DOUBLE_EQ(r.blocks[0].firstExtrusionZ, 0.2);
    EXPECT_EQ(r.extrusions.size(), 3u);
}

TEST(GCodeReader, ReportsWhatAPrinterWouldGetWrong)
{
    struct Case {
        const char* what;
        std::string text;
        // Only a part of the expected message, looked up anywhere in the error text, so further
        // errors in the same text do not fail the case.
        const char* error;
    };
    // Some cases hang on the amounts. In "extra push" E falls from 1 to -1 and returns to 1, which
    // uses up the retracted 2 mm, so the step to 3 pushes 2 mm too many. "unrestored" gives back
    // 1.5 of 2 mm and does so while moving in X. "cold tool" fails because the preamble's M109
    // names no tool and so heats the one in use, not T1. "makerbot half wait" has the M104 but no
    // M116 after it.
    const Case cases[] = {
        {"fused commands", kStart + "G92 E0M140 S60\n", "bad word"},
        {"bare text", kStart + " Empty slice \n", "bad word Empty"},
        {"lower case text", kStart + "extrude here\n", "bare text"},
        {"nan", kStart + "G1 X10 Ynan E1\n", "bad word"},
        {"no feed rate", "G90\nG21\nG1 X1 Y1\n", "move without a feed rate"},
        {"no G90", "G21\nG1 F100 X1 Y1\n", "move before G90"},
        {"unrestored", kStart + "G1 X1 Y1 E1\nG1 E-1\nG1 X2 Y1 E0.5\nG1 X3 Y1 E1.5\n",
         "extrusion while retracted"},
        {"extra push", kStart + "G1 X1 Y1 E1\nG1 E-1\nG1 E1\nG1 E3\n",
         "restart beyond the retracted length"},
        {"double retraction", kStart + "G1 X1 Y1 E1\nG1 E0\nG1 E-1\n", "retraction while retracted"},
        {"cold tool", kStart + "T1\nG1 X1 Y1 E1\n", "extrusion before heat-and-wait of T1"},
        {"makerbot half wait", "G90\nG21\nM104 S210 T0\nG1 F100 Z0.2\nG1 X1 Y1 E1\n",
         "extrusion before heat-and-wait"},
        {"on the bed", "G90\nG21\nM109 S210\nG1 F100 Z0\nG1 X1 Y1 E1\n", "extrusion at Z <= 0"},
        {"firmware", kStart + "G10\nG1 X1 Y1 E1\n", "extrusion while firmware-retracted"},
        {"zero feed", kStart + "G1 F0 X1\n", "feed rate not positive"},
    };
    for (const Case& c : cases) {
        const gcodereader::Report r = gcodereader::readGCode(c.text);
        // A case that unexpectedly reads clean ends the whole test here, so later cases and the
        // checks after the loop do not run.
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.errorText().find(c.error), std::string::npos) << c.what << "\n"
                                                                   << r.errorText();
    }
    // Makerbot's two-command wait is a wait
    EXPECT_TRUE(
        gcodereader::readGCode("G90\nG21\nM104 S210 T0\nM116 T0\nG1 F100 Z0.2\nG1 X1 Y1 E1\n")
            .ok());
    // a newly selected tool may prime its nozzle once
    EXPECT_TRUE(gcodereader::readGCode(kStart + "T1\nM109 S200 T1\nG1 F100 E12\nG1 X1 Y1 E13\n")
                    .ok());
}

// One E axis for every tool: a file that leaves the axis at the old tool's E after "T"
// pulls filament back where it means to prime. Makerbot's tools keep axes of their own.
TEST(GCodeReader, ReadsToolChangesAsTheFirmwareCountsE)
{
    // E stands at -7 when the tool changes. Whether T1 starts from -7 or from an E of its own is
    // what the cases below tell apart.
    const std::string head = "G90\nG21\nM109 S210 T0\nM109 S210 T1\nG1 F1200 Z0.2\n"
                             "G1 X10 Y0 E5\nG1 E-7\n"  // T0 prints 5, retracts 12 for the change
                             "T1\n";
    const std::string back = "G1 E12\nG1 X20 Y0 E14\nG1 E2\n"  // T1 primes, prints 2, retracts
                             "T0\n";
    const std::string restart = "G1 E5\nG1 X30 Y0 E6\n";     // T0 restarts 12, prints 1
    struct Case {
        const char* what;
        std::string text;
        gcodereader::EAxes axes;
        const char* error; // null: reads clean
    };
    // On one axis without G92, T0 comes back with E at 2, so "G1 E5" restarts only 3 of its 12 mm
    // and the next print line is an error. G92 E-7 puts the axis back where T0 left it, and 5 -
    // (-7) gives the full 12. The PerTool case cuts the M109 lines out of head and heats with M104
    // and a bare M116, since M109 does not count as heating a tool there, as the last case shows.
    const Case cases[] = {
        {"each tool's own E, one axis", head + back + restart, gcodereader::EAxes::Shared,
         "extrusion while retracted"},
        {"axis set at each change", head + "G92 E0\n" + back + "G92 E-7\n" + restart,
         gcodereader::EAxes::Shared, nullptr},
        {"Makerbot's own axes",
         "G90\nG21\nM104 S210 T0\nM104 S210 T1\nM116\n" + head.substr(head.find("G1 F1200")) +
             back + restart,
         gcodereader::EAxes::PerTool, nullptr},
        {"Makerbot's M109 heats the plate", head + back + restart, gcodereader::EAxes::PerTool,
         "extrusion before heat-and-wait of T0"},
    };
    for (const Case& c : cases) {
        const gcodereader::Report r = gcodereader::readGCode(c.text, 1e-4, c.axes);
        if (!c.error) {
            EXPECT_TRUE(r.ok()) << c.what << "\n" << r.errorText();
            // The two maps are reached differently: extrudedMm counts what was laid (5 + 1 for
            // T0), filamentMm nets every E move (5 - 12 + 12 + 1). They agree only when each
            // retraction is given back in full.
            EXPECT_NEAR(r.extrudedMm.at("T0"), 6.0, 1e-9) << c.what;
            EXPECT_NEAR(r.extrudedMm.at("T1"), 2.0, 1e-9) << c.what;
            EXPECT_NEAR(r.filamentMm.at("T0"), 6.0, 1e-9) << c.what;
            EXPECT_NEAR(r.filamentMm.at("T1"), 2.0, 1e-9) << c.what; // primed 12, left 12
        } else {
            EXPECT_NE(r.errorText().find(c.error), std::string::npos) << c.what << "\n"
                                                                      << r.errorText();
        }
    }
}

// "M200 D" makes E a volume: the filament length is the volume over the filament area.
TEST(GCodeReader, VolumetricEIsFilamentOverItsArea)
{
    // About 6.379 mm2, so the 11 mm3 below come to roughly 1.724 mm of filament. The last
    // millimetre of E is written after G91, which checks that relative mode holds for E as well
    // and that the division applies there too.
    const double area = 3.14159265358979323846 * 2.85 * 2.85 / 4.0;
    const gcodereader::Report r =
        gcodereader::readGCode(kStart + "M200 D2.85\nG1 X10 Y0 E10\nG91\nG1 X1 E1\nG90\n");
    EXPECT_TRUE(r.ok()) << r.errorText();
    EXPECT_NEAR(r.extrudedMm.at("T0"), 11.0 / area, 1e-9);
    // without it the same numbers are filament length
    EXPECT_NEAR(gcodereader::readGCode(kStart + "G1 X10 Y0 E10\n").extrudedMm.at("T0"), 10.0,
                1e-9);
}

// What each extrusion laid and where: its length, filament, slice block and the fan in
// force; and the head's estimate as a user reads it.
TEST(GCodeReader, TellsEachExtrusionsFilamentBlockAndFanAndTheHeadsEstimate)
{
    // The fan goes 0, 255 and back to 0 through M107, and M106 S255 stands after the second
    // block's start line, so the value must be taken at each extrusion and not at the start of its
    // block. E runs 2, 3, 3.5, which gives 2, 1 and 0.5 mm.
    const std::string text = ";Start Quintrel3D Slicer GCode\n;Estimated print time = 0 h 02 min 05 s (125 s)\n"
                             ";Filament used = 12.5 mm (0.03 cm3)\n" +
                             kStart + "M106 S0\n;Start Slice [0] for Mesh index [0] heights[0.2;0.2]\nG1 X10 Y0 E2\n"
                                      ";Start Slice [1] for Mesh index [0] heights[0.2;0.4]\nM106 S255\nG1 X10 Y5 E3\n"
                                      "M107\nG1 X10 Y6 E3.5\n";
    const gcodereader::Report r = gcodereader::readGCode(text);
    EXPECT_TRUE(r.ok()) << r.errorText();
    EXPECT_DOUBLE_EQ(r.estimatedSeconds, 125.0);
    EXPECT_DOUBLE_EQ(r.estimatedFilamentMm, 12.5);
    ASSERT_EQ(r.extrusions.size(), 3u);
    const struct {
        double lengthMm, filamentMm, fan;
        int block;
    } expected[] = {{10.0, 2.0, 0.0, 0}, {5.0, 1.0, 255.0, 1}, {1.0, 0.5, 0.0, 1}};
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(r.extrusions[k].lengthMm, expected[k].lengthMm, 1e-9);
        EXPECT_NEAR(r.extrusions[k].filamentMm, expected[k].filamentMm, 1e-9);
        EXPECT_EQ(r.extrusions[k].fan, expected[k].fan);
        EXPECT_EQ(r.extrusions[k].block, expected[k].block);
    }
}

} // namespace

namespace {

// An UltiGCode file as its printer runs it: E in cubic millimetres on one axis for both
// tools, retraction by the firmware, the heat from the printer's own material settings.
TEST(GCodeReader, ReadsUltiGCodeAsItsPrinterRunsIt)
{
    // No line heats a tool, which the reader accepts only under this flavour.
    const std::string head = ";FLAVOR:UltiGCode\n;TIME:125\n;MATERIAL:30\n;MATERIAL2:4\n"
                             "G90\nG21\nG28\nG92 E0\nG1 F1200 Z0.2\n";
    // G10 and G11 bracket the travel and the tool change. E is one running volume: T0 takes it to
    // 30, G92 E30 leaves it there, and T1's share is 34 - 30 = 4, matching the MATERIAL2 line of
    // the head.
    const std::string print = "G1 X10 Y0 E20\nG10\nG0 F3000 X20 Y0\nG11\nG1 X30 Y0 E30\n"
                              "G10\nT1\nG92 E30\nG11\nG1 X30 Y10 E34\n";
    const gcodereader::Report r = gcodereader::readGCode(head + print);
    EXPECT_TRUE(r.ok()) << r.errorText();
    EXPECT_EQ(r.flavor, "UltiGCode");
    EXPECT_DOUBLE_EQ(r.headerSeconds, 125.0);
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the angle brackets and braces.
    EXPECT_EQ(r.headerMaterialMm3, (std::map<std::string, double>{{"T0", 30.0}, {"T1", 4.0}}));
    EXPECT_NEAR(r.extrudedMm3.at("T0"), 30.0, 1e-9);
    EXPECT_NEAR(r.extrudedMm3.at("T1"), 4.0, 1e-9);
    // no filament diameter in the file: no lengths
    EXPECT_TRUE(r.extrudedMm.empty());
    EXPECT_EQ(r.retractionLines.size(), 2u);
    // The G0 between G10 and G11 is the one travel; the opening Z move is not counted as one.
    ASSERT_EQ(r.travels.size(), 1u);
    EXPECT_TRUE(r.travels[0].retracted);

    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    // Each text breaks one thing the printer does by itself. An M109, which other dialects
    // require, is an error here, and so is E falling from 20 to 18.
    const Case cases[] = {
        {"heats", head + "M109 S210\n" + print, "heater command in an UltiGCode file"},
        {"heats the plate", head + "M140 S60\n" + print, "heater command in an UltiGCode file"},
        {"retracts by E", head + "G1 X10 Y0 E20\nG1 F1800 E18\nG1 E20\nG1 X20 Y0 E25\n",
         "retraction by E in an UltiGCode file"},
        {"extrudes before G11", head + "G1 X10 Y0 E20\nG10\nG1 X20 Y0 E25\n",
         "extrusion while firmware-retracted"},
    };
    for (const Case& c : cases) {
        const gcodereader::Report bad = gcodereader::readGCode(c.text);
        EXPECT_NE(bad.errorText().find(c.error), std::string::npos) << c.what << "\n"
                                                                    << bad.errorText();
    }
    // the flavour line of another dialect, or one after the first move, changes nothing
    const gcodereader::Report griffin = gcodereader::readGCode(";FLAVOR:Griffin\n" + kStart + "G1 X1 Y1 E1\n");
    EXPECT_TRUE(griffin.ok()) << griffin.errorText();
    EXPECT_NEAR(griffin.extrudedMm.at("T0"), 1.0, 1e-9);
    // This text never heats, so it could pass only if the late flavour line took effect.
    EXPECT_FALSE(gcodereader::readGCode("G90\nG21\nG1 F1200 Z0.2\n;FLAVOR:UltiGCode\nG1 X1 Y1 E1\n").ok());
}

} // namespace
