/*
 * Checks the values prepareExtruder derives for one extruder, and the rules by which first-layer
 * settings replace an extruder's own. setupPerimeterFirstLayer works on a list and
 * setupInfillFirstLayer on a single record; both pick the print speed from the phase name. The
 * tests run the two through the same tables, since temperature, fan and flow follow the same rules
 * in both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "slicing/gcode/FirstLayerSettings.h"
#include "slicing/gcode/SliceGCodes.h"
#include "slicing/gcode/FirstLayerOverrides.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "support/LogCapture.h"

namespace {

TEST(PrepareExtruder, DerivedValuesAndClearedCounters)
{
    SliceGCodes g;
    GCodeExtruder e;
    // Each counter gets a different non-zero value, so one that is not cleared fails the check
    // below and can be told from the others by its number.
    e.totalExtrusionAmount = 1, e.lastContinuousExtrusionDistance = 2, e.retractionAmount = 3;
    e.retraction.totalRetraction = 4, e.writeXYDistance = 5, e.moveXYDistance = 6;
    e.moveZDistance = 7, e.extrusionDistance = 8, e.avoidCrossingPerimetersXYDistance = 9;
    prepareExtruder(g, &e);
    EXPECT_NEAR(e.filamentArea, 6.3794, 1e-4);
    EXPECT_NEAR(e.extrusionPerMM, 0.015675, 1e-6);
    for (double counter : {e.totalExtrusionAmount, e.lastContinuousExtrusionDistance,
                           e.retractionAmount, e.retraction.totalRetraction, e.writeXYDistance,
                           e.moveXYDistance, e.moveZDistance, e.extrusionDistance,
                           e.avoidCrossingPerimetersXYDistance})
        EXPECT_EQ(counter, 0.0);

    GCodeExtruder firmware;
    firmware.useFirmwareRetraction = true;
    firmware.layerThickness = 0.25;
    // The null entry checks that a gap in the list is stepped over.
    std::vector<GCodeExtruder*> list{&firmware, nullptr};
    prepareExtruders(g, &list);
    EXPECT_EQ(firmware.extrusionPerMM, 0.25);
    // cubic millimetres follow the flow as filament length does
    GCodeExtruder lessFlow = firmware;
    // At 90 percent flow, 0.25 becomes 0.25 * 0.9 = 0.225.
    lessFlow.flow = 90.0;
    prepareExtruder(g, &lessFlow);
    EXPECT_NEAR(lessFlow.extrusionPerMM, 0.225, 1e-12);
    // A null extruder is accepted and nothing happens.
    prepareExtruder(g, nullptr);
}

FirstLayerSettings firstLayer(bool allSpeed)
{
    // The speeds are all different, so the writeSpeed found on an extruder tells which setting it
    // was read from. The 900.9 also shows that the fraction is cut, giving 900.
    FirstLayerSettings s;
    s.layerIncrement = 0.3;
    s.extruderFlow = 110;
    s.extruderTemperature = 215;
    s.fanSpeed = 0;
    s.allPrintSpeed = 900.9;
    s.enableAllPrintSpeed = allSpeed;
    s.insetPrintSpeed = 1100;
    s.infillPrintSpeed = 1200;
    s.topPrintSpeed = 1300;
    s.bottomPrintSpeed = 1400;
    return s;
}

TEST(FirstLayerOverrides, WriteSpeedByPhase)
{
    // The perimeter flag picks the function under test, so a name can be given to the function it
    // does not belong to.
    struct Case {
        const char* phase;
        bool perimeter;
        int64_t speed;
        const char* warning;
    };
    // Raft phases fall back to the common speed silently, while a name of the wrong kind does so
    // with a warning. "Top/Bottom" takes the top speed, 1300, not the bottom one.
    const Case cases[] = {
        {"Insets", true, 1100, ""},
        {"Skirt Insets", true, 1100, ""},
        {"Supports Object Insets", true, 1100, ""},
        {"Raft Insets", true, 900, ""},
        {"Infills", true, 900, "setupPerimeterFirstLayer : Warning, extruder name =  Infills\n"},
        {"Infills", false, 1200, ""},
        {"Supports Bed Bottom Infills", false, 1200, ""},
        {"Top/Bottom", false, 1300, ""},
        {"Top", false, 1300, ""},
        {"Bottom", false, 1400, ""},
        {"Raft Infills", false, 900, ""},
        {"Raft Thick Infills", false, 900, ""},
        {"Insets", false, 900, "setupInfillFirstLayer : Warning, extruder name =  Insets\n"},
    };
    SliceGCodes g;
    for (bool allSpeed : {false, true}) {
        const FirstLayerSettings s = firstLayer(allSpeed);
        for (const Case& c : cases) {
            GCodeExtruder e;
            std::vector<GCodeExtruder*> list{&e};
            // Made before the call so that a warning is caught, and anew for each row so that no
            // text carries over.
            LogCapture capture;
            if (c.perimeter)
                setupPerimeterFirstLayer(g, &list, c.phase, s);
            else
                setupInfillFirstLayer(g, &e, c.phase, s);
            const std::string log = capture.text();
            EXPECT_EQ(e.writeSpeed, allSpeed ? 900 : c.speed) << c.phase << " " << allSpeed;
            // With one speed for all phases the name is not needed to choose, so even a mismatched
            // name gives no warning.
            EXPECT_EQ(log, allSpeed ? "" : c.warning) << c.phase;
            EXPECT_EQ(e.temperature, 215);
            EXPECT_EQ(e.flow, 110);
            EXPECT_EQ(e.layerThickness, 0.3);
            EXPECT_EQ(e.fanSpeed, 0);
        }
    }
}

// A first-layer temperature or fan below zero means "no override": the extruder keeps
// its own; a fan above 255 is cut to what M106 takes.
TEST(FirstLayerOverrides, NegativeTemperatureAndFanKeepTheExtrudersOwn)
{
    struct Case {
        double temperature; // the first layer's
        double fan;
        double expectedTemperature;
        double expectedFan;
    };
    // The limit lies below zero, not at zero: -1 keeps the extruder's 205, while 0 replaces it.
    // The fan works alike, and 551 is cut to 255.
    const Case cases[] = {
        {-210.0, -100.0, 205.0, 40.0}, // the job's defaults: nothing overridden
        {215.0, -100.0, 215.0, 40.0},
        {-1.0, 0.0, 205.0, 0.0},
        {0.0, 551.0, 0.0, 255.0},     // 0 is a value: a cold nozzle asked for
        {220.0, 128.0, 220.0, 128.0},
    };
    SliceGCodes g;
    for (const Case& c : cases) {
        // The common speed is switched on so that the phase names play no part here.
        FirstLayerSettings s = firstLayer(true);
        s.extruderTemperature = c.temperature;
        s.fanSpeed = c.fan;
        for (bool perimeter : {true, false}) {
            GCodeExtruder e;
            // The extruder's own 205 and 40 differ from the overriding values, so a kept value
            // cannot be mistaken for a replaced one.
            e.temperature = 205.0;
            e.fanSpeed = 40.0;
            std::vector<GCodeExtruder*> list{&e};
            if (perimeter)
                setupPerimeterFirstLayer(g, &list, "Insets", s);
            else
                setupInfillFirstLayer(g, &e, "Infills", s);
            EXPECT_EQ(e.temperature, c.expectedTemperature) << c.temperature << " " << perimeter;
            EXPECT_EQ(e.fanSpeed, c.expectedFan) << c.fan << " " << perimeter;
            // The flow is replaced in each row, also where temperature and fan are kept.
            EXPECT_EQ(e.flow, 110);
        }
    }
}

} // namespace
