/*
 * Prints small toolpaths through the move writers and checks the G-code, the tool's E and the
 * printer state they leave behind. MoveBench holds settings, path, extruder and state: init()
 * wires them together by pointer, a test changes what it needs, and print() or a direct call
 * writes the steps. Step order matters because feed rate, retraction and E carry over from one
 * step to the next. Some tests compare exact text, others read it back through gcodereader and
 * check the extrusions and the final E. Path coordinates and the stored x and z are micrometres,
 * written ones millimetres.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "slicing/gcode/SliceGCodes.h"
#include "slicing/SlicingReport.h"
#include "slicing/gcode/FirstLayerOverrides.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/GCodeMoves.h"
#include "slicing/gcode/GCodePrimitives.h"
#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelTSP.h"
#include "support/GCodeReader.h"
#include "support/LogCapture.h"

namespace {

// std::getline drops the newline, and a text that ends in one yields no empty last entry, so two
// written lines count as two and an empty text gives an empty vector. The size checks below count
// on this.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Keeps the critical text in memory so that a test can tell it from a note: a declined retraction
// has to show up in infoHtml() and leave criticalHtml() empty.
struct InfoReport : SlicingReport {
    std::string criticalHtml() const override { return critical; }
    void setCriticalHtml(const std::string& html) override { critical = html; }
    std::string critical;
};

// Builds one record for a slot of a WipeList, which then owns it. The defaults give a single pass
// in one direction.
std::unique_ptr<WipeRecord> wipe(ClipperLib::Path points, uint32_t repetition = 1,
                                 bool backAndForth = false)
{
    auto w = std::make_unique<WipeRecord>();
    w->points = std::move(points);
    w->repetition = repetition;
    w->backAndForth = backAndForth;
    return w;
}

// Two printed segments around one 40 mm travel (step 1), at layer height 0.2 mm.
struct MoveBench {
    // Call this on a bench that stays where it is: it stores the addresses of the bench's own conf
    // and shared map, so a copy would still point into the first bench. Settings are changed after
    // it, because it overwrites the path, the tool names and the stored height.
    void init()
    {
        paths.points = {{0, 0}, {10000, 0}, {50000, 0}, {60000, 0}};
        paths.order = {0, 1, 2, 3};
        // Four points make three steps. A set bit is a printed step, so 0 and 2 extrude and 1
        // stays a travel.
        paths.stepKinds.resize(3);
        paths.stepKinds.set(0);
        paths.stepKinds.set(2);
        // The bit asks for a retraction on the travel. The retraction settings and the extrusion
        // before it can still decline one.
        paths.retractions = std::make_unique<TravelBits>(3);
        paths.retractions->set(1);
        paths.travelConf = &conf;
        // shorter than a travel that retracts after any extrusion
        conf.maxNonRetractionMoveDistance = 50000;
        e.tool = "T0";
        e.toolChange = "T0";
        // extrusionPerMM depends on the firmware retraction setting, so a test that switches it,
        // or the dialect, calls prepareExtruder again afterwards.
        prepareExtruder(g, &e);
        g.dialect = GCodeDialect::RepRap;
        g.lastExtruderByTool = &shared;
        // Micrometres: this is the Z0.2 that the tests put before the text when they read it back.
        g.state.z = 200;
    }

    // Fills slot 1, the travel, in three lists with one slot per step and leaves the other slots
    // null. The switches in conf that put wipes to use are left to the test.
    void addWipes()
    {
        paths.wipeBeforeRetraction = std::make_unique<WipeList>(3);
        (*paths.wipeBeforeRetraction)[1] = wipe({{9000, 0}, {8000, 0}});
        paths.wipeAfterRetraction = std::make_unique<WipeList>(3);
        (*paths.wipeAfterRetraction)[1] = wipe({{10000, 500}});
        // This record starts where printing resumes, at 50000, and runs away from it to 47000. A
        // retracting travel heads for the last point, and the wipe then leads back to the first
        // while the filament is restored.
        paths.wipeBeforeDeRetraction = std::make_unique<WipeList>(3);
        (*paths.wipeBeforeDeRetraction)[1] = wipe({{50000, 0}, {48000, 0}, {47000, 0}});
    }

    // Writes the steps in path order, printed ones as extrusions and the others as travels that
    // are not forced to retract. Each call starts from the state the previous one left in g and e.
    std::string print()
    {
        std::string text;
        // Written as s + 1 < size() so that an empty order skips the loop; size() - 1 would wrap
        // around to a huge value.
        for (size_t s = 0; s + 1 < paths.order.size(); ++s) {
            const ClipperLib::IntPoint& a = paths.points[paths.order[s]];
            const ClipperLib::IntPoint& b = paths.points[paths.order[s + 1]];
            if (paths.stepKinds.test(s))
                text += writeExtrudingMove(g, a, b, e, paths, s);
            else
                text += writeTravel(g, a, b, e, paths.retractions->test(s), paths, s, false);
        }
        return text;
    }

    TravelConf conf;
    TravelTSP paths;
    GCodeExtruder e;
    SliceGCodes g;
    // Has to live as long as g, which holds a plain pointer to it.
    ExtruderByTool shared;
};

// GoogleTest builds a new fixture for each test, so E, feed rate and settings from one test do not
// reach the next.
struct MovesTest : testing::Test, MoveBench {
    void SetUp() override { init(); }
};

// E written on the last E word of a text.
double lastE(const std::string& text)
{
    // Without an E word the result is not a number, which equals nothing, so a comparison fails
    // instead of passing on a default.
    const size_t at = text.rfind(" E");
    return at == std::string::npos ? std::nan("") : std::stod(text.substr(at + 2));
}

// Prints the same two segments under different retraction, lift and wipe settings and asks that E
// end at what the segments laid. Whatever a travel takes back must be given back by the end: a
// lost restart of 2 mm would leave the final E 2 mm low.
TEST_F(MovesTest, EveryTravelSwitchRestoresTheFilament)
{
    // The text labels a failure; the function changes a bench that init() has already filled.
    struct Case {
        const char* what;
        std::function<void(MoveBench&)> set;
    };
    const std::vector<Case> cases = {
        {"plain", [](MoveBench&) {}},
        {"lift", [](MoveBench& t) { t.e.retraction.liftZ = 0.5; }},
        {"wipes", [](MoveBench& t) {
             t.addWipes();
             t.conf.enableWipeBeforeRetraction = true;
         }},
        {"non-stationary", [](MoveBench& t) {
             t.addWipes();
             t.conf.nonStationaryRetraction = true;
             t.conf.enableWipeBeforeRetraction = true;
             t.e.retraction.liftZ = 0.5;
         }},
        {"non-stationary without record", [](MoveBench& t) {
             // Both switches are on while the wipe lists are null, so the writer has to manage
             // without a record.
             t.conf.nonStationaryRetraction = true;
             t.conf.enableWipeBeforeRetraction = true;
         }},
        {"wipe before de-retraction", [](MoveBench& t) {
             t.addWipes();
             t.conf.enableWipeBeforeDeRetraction = true;
             t.e.retraction.liftZ = 0.5;
         }},
        {"de-retraction wipe without record", [](MoveBench& t) {
             // Here too the switch is on with no list behind it, and the filament still has to
             // come back.
             t.conf.enableWipeBeforeDeRetraction = true;
         }},
        {"restart speed", [](MoveBench& t) {
             t.e.retraction.enableRetractionRestartSpeed = true;
             t.e.retraction.retractionRestartSpeed = 600;
         }},
    };
    for (const Case& c : cases) {
        // A new bench for each case, since the feed rate and E left by one would change the text
        // of the next.
        MoveBench t;
        t.init();
        c.set(t);
        const std::string text = t.print();
        // The lines in front select absolute millimetres, heat the tool and go to Z0.2, so the
        // reader starts at the height the writer holds in its state.
        const gcodereader::Report r =
            gcodereader::readGCode("G90\nG21\nM109 S210\nG1 F1000 Z0.2\n" + text);
        EXPECT_TRUE(r.ok()) << c.what << "\n" << r.errorText() << text;
        // ASSERT stops the test here, because the next check indexes the second extrusion.
        ASSERT_EQ(r.extrusions.size(), 2u) << c.what << "\n" << text;
        EXPECT_DOUBLE_EQ(r.extrusions[1].z, 0.2) << c.what;
        // Filament for one segment: 10 mm of path times line width times extrusionPerMM, the same
        // 0.062702 that ExtrudingMoves expects in its text.
        const double each = 10.0 * t.e.lineWidth * t.e.extrusionPerMM;
        EXPECT_NEAR(r.finalE.at("T0"), 2 * each, 1e-6) << c.what << "\n" << text;
        // A lift has to be undone in the state as well as in the text. A height left at 700 would
        // raise all later Z moves.
        EXPECT_EQ(t.g.state.z, 200) << c.what;
        EXPECT_FALSE(t.g.state.retracted) << c.what;
    }
}

// An UltiGCode printer retracts by itself and never moves E for it: every way of
// retracting and restoring becomes one G10 and one G11 in place, and E counts only what the
// two segments lay, whatever lengths the settings retract and restore.
TEST(UltiGCodeMoves, TravelsRetractByTheFirmwareOnly)
{
    struct Case {
        const char* what;
        std::function<void(MoveBench&)> set;
    };
    const std::vector<Case> cases = {
        {"plain", [](MoveBench&) {}},
        {"lift", [](MoveBench& t) { t.e.retraction.liftZ = 0.5; }},
        {"longer restart", [](MoveBench& t) { t.e.retraction.retractionRestartDistance = 2.5; }},
        {"non-stationary", [](MoveBench& t) {
             t.addWipes();
             t.conf.nonStationaryRetraction = true;
             t.conf.enableWipeBeforeRetraction = true;
         }},
        {"wipe before de-retraction", [](MoveBench& t) {
             t.addWipes();
             t.conf.enableWipeBeforeDeRetraction = true;
         }},
    };
    for (const Case& c : cases) {
        MoveBench t;
        t.init();
        c.set(t);
        // the settings' own texts mean nothing without their firmware retraction
        t.e.firmwareRetraction = t.e.firmwareDeRetraction = "0";
        // a segment lays 0.4 mm³: enough to retract after
        t.e.retraction.minimumExtrusionDistance = 0.1;
        t.g.dialect = GCodeDialect::UltiGCode;
        // Has to follow the change of dialect. E then counts cubic millimetres: a segment of 10
        // mm, 0.4 mm wide and 0.1 mm thick lays 0.4, both together 0.8.
        prepareExtruder(t.g, &t.e);
        const std::string text = t.print();
        const gcodereader::Report r =
            gcodereader::readGCode(";FLAVOR:UltiGCode\nG90\nG21\nG1 F1000 Z0.2\n" + text);
        EXPECT_TRUE(r.ok()) << c.what << "\n" << r.errorText() << text;
        ASSERT_EQ(r.extrusions.size(), 2u) << c.what << "\n" << text;
        // There is one travel, so a second entry would mean that the same retraction was written
        // twice.
        EXPECT_EQ(r.retractionLines.size(), 1u) << c.what << "\n" << text;
        EXPECT_NE(text.find("G10\n"), std::string::npos) << c.what << "\n" << text;
        EXPECT_NE(text.find("G11\n"), std::string::npos) << c.what << "\n" << text;
        // cubic millimetres of the two 10 mm segments
        const double each = 10.0 * t.e.lineWidth * t.e.layerThickness;
        // Volume and final E are compared with the same number because E is itself a volume here.
        // A retraction length that slipped into E without coming back would shift the final E.
        EXPECT_NEAR(r.extrudedMm3.at("T0"), 2 * each, 1e-6) << c.what << "\n" << text;
        EXPECT_NEAR(r.finalE.at("T0"), 2 * each, 1e-6) << c.what << "\n" << text;
    }
}

TEST_F(MovesTest, FirmwareRetractionWritesItsTextsInPairs)
{
    e.useFirmwareRetraction = true;
    e.firmwareRetraction = "G10";
    e.firmwareDeRetraction = "G11";
    e.retraction.liftZ = 0.5;
    // Run again because the firmware switch changed: extrusionPerMM now equals the layer
    // thickness, so E counts volume instead of filament length.
    prepareExtruder(g, &e);
    EXPECT_EQ(e.extrusionPerMM, e.layerThickness);
    const std::string text = print();
    const std::vector<std::string> out = lines(text);
    // Counts G10 lines that have no G11 yet. Staying between 0 and 1 after each line rules out a
    // double retraction and a restart with nothing retracted; the check for 0 after the loop rules
    // out a retraction left open.
    int open = 0;
    for (const std::string& line : out) {
        if (line == "G10")
            ++open;
        if (line == "G11")
            --open;
        EXPECT_GE(open, 0);
        EXPECT_LE(open, 1);
        EXPECT_EQ(line.find(" Z"), std::string::npos) << line; // no lift lines
    }
    EXPECT_EQ(open, 0);
    EXPECT_EQ(g.state.z, 200); // raised without a line, lowered at the restart
    EXPECT_TRUE(gcodereader::readGCode("G90\nG21\nM109 S210\nG1 F1000 Z0.2\n" + text).ok());
}

TEST_F(MovesTest, StationaryRetractionWithLift)
{
    e.retraction.liftZ = 0.5;
    g.state.currentTool = g.createToolState(&e);
    // A round start makes the expected text easy to follow: E goes from 10 to 8 for the 2 mm
    // retraction, and then Z goes from 0.2 to 0.7 for the 0.5 mm lift.
    g.state.currentTool->E = 10.0;
    e.lastContinuousExtrusionDistance = 1.0;
    const std::string text = writeRetraction(g, e, true, 40.0, paths, 1, {10000, 0}, false);
    EXPECT_EQ(text, "G1 F1800 E8.000000\nG0 F1000 Z0.700\n");
    EXPECT_TRUE(g.state.retracted);
    // The run starts again at zero, so the next decision weighs just the filament laid after this
    // retraction.
    EXPECT_EQ(e.lastContinuousExtrusionDistance, 0.0);
    EXPECT_EQ(e.retraction.totalRetraction, 2.0);
    EXPECT_DOUBLE_EQ(e.moveZDistance, 0.5);
}

// Varies what the decision depends on: the travel's length in millimetres, the extrusion since the
// last retraction, the force flag and the request itself. E shows which calls retracted, as it
// falls from 10 to 8, 6 and 4.
TEST_F(MovesTest, RetractionDecisions)
{
    InfoReport report;
    g.reportWindow = &report;
    g.state.currentTool = g.createToolState(&e);
    g.state.currentTool->E = 10.0;
    e.lastContinuousExtrusionDistance = 1.0;
    // a short travel only when forced
    EXPECT_EQ(writeRetraction(g, e, true, 1.5, paths, 1, {0, 0}, false), "");
    EXPECT_EQ(writeRetraction(g, e, true, 1.5, paths, 1, {0, 0}, true), "G1 F1800 E8.000000\n");
    // Clearing the flag takes the place of a restart but leaves E alone, so the next retraction
    // counts down from 8 and not from 10.
    g.state.retracted = false;
    // a long one after too little extrusion: no retraction, a note
    e.lastContinuousExtrusionDistance = 0.3;
    EXPECT_EQ(writeRetraction(g, e, true, 40.0, paths, 1, {0, 0}, false), "");
    EXPECT_EQ(report.infoHtml(), "Retraction not done: extrusion distance too small :0.3\n");
    EXPECT_EQ(report.criticalHtml(), "");
    // Without a report window the same travel is declined in the same way, just with no note.
    g.reportWindow = nullptr;
    EXPECT_EQ(writeRetraction(g, e, true, 40.0, paths, 1, {0, 0}, false), "");
    // as long as a travel goes unretracted at most: it retracts after any extrusion
    EXPECT_EQ(writeRetraction(g, e, true, 50.0, paths, 1, {0, 0}, false), "G1 F1800 E6.000000\n");
    g.state.retracted = false;
    e.lastContinuousExtrusionDistance = 0.05;
    EXPECT_EQ(writeRetraction(g, e, true, 60.0, paths, 1, {0, 0}, false), "G1 F1800 E4.000000\n");
    g.state.retracted = false;
    // nothing extruded since the last retraction (or the file's start): nothing to ooze
    e.lastContinuousExtrusionDistance = 0.0;
    EXPECT_EQ(writeRetraction(g, e, true, 60.0, paths, 1, {0, 0}, false), "");
    EXPECT_EQ(writeRetraction(g, e, false, 40.0, paths, 1, {0, 0}, true), "");
    e.retraction.enabled = false;
    EXPECT_EQ(writeRetraction(g, e, true, 40.0, paths, 1, {0, 0}, true), "");
}

// Three stages share one tool state, and each puts its own record into slot 1. E and the extrusion
// run are set again before the last stage so that its numbers start from 10.
TEST_F(MovesTest, WipesAndFallbacks)
{
    g.state.currentTool = g.createToolState(&e);
    g.state.currentTool->E = 10.0;
    e.lastContinuousExtrusionDistance = 1.0;
    paths.wipeBeforeRetraction = std::make_unique<WipeList>(3);
    (*paths.wipeBeforeRetraction)[1] = wipe({{9000, 0}, {8000, 0}}, 2, true);
    // Two repetitions, each out and back, make four passes over two points and so eight lines. The
    // feed rate stands on the first line alone because it stays in force.
    const std::string back = writeWipe(g, paths, paths.wipeBeforeRetraction.get(), "Before", 1, e,
                                       {10000, 0});
    EXPECT_EQ(back, "G1 F3000 X9.000 Y0.000\nG1 X8.000 Y0.000\nG1 X8.000 Y0.000\n"
                    "G1 X9.000 Y0.000\nG1 X9.000 Y0.000\nG1 X8.000 Y0.000\nG1 X8.000 Y0.000\n"
                    "G1 X9.000 Y0.000\n");
    // The first pass covers 2 mm from X10 to X8 and the three others 1 mm each. The moves that
    // repeat the point where the nozzle already stands add nothing.
    EXPECT_DOUBLE_EQ(e.moveXYDistance, 5.0);

    // a moving retraction over no length: the plain wipe and the stationary retraction
    conf.nonStationaryRetraction = true;
    conf.enableWipeBeforeRetraction = true;
    (*paths.wipeBeforeRetraction)[1] = wipe({{10000, 0}});
    // The record's one point is where the nozzle stands, so there is no length over which to
    // spread the 2 mm. The wipe line has no F because F3000 is still in force from the wipe above.
    const std::string text = writeRetraction(g, e, true, 40.0, paths, 1, {10000, 0}, false);
    EXPECT_EQ(text, "G1 X10.000 Y0.000\nG1 F1800 E8.000000\n");

    // a moving retraction spreads the distance over the wipe
    g.state.retracted = false;
    g.state.currentTool->E = 10.0;
    e.lastContinuousExtrusionDistance = 1.0;
    (*paths.wipeBeforeRetraction)[1] = wipe({{9000, 0}, {7000, 0}});
    const std::vector<std::string> moving =
        lines(writeRetraction(g, e, true, 40.0, paths, 1, {10000, 0}, false));
    ASSERT_EQ(moving.size(), 2u);
    // The wipe is 1 mm and then 2 mm long, 3 mm in all, and E falls in proportion: 10 - 2 * 1/3 =
    // 9.333333 at the first point and 8 at the last.
    EXPECT_EQ(moving[0], "G1 F3000 X9.000 Y0.000 E9.333333");
    EXPECT_EQ(moving[1], "G1 X7.000 Y0.000 E8.000000");
}

TEST_F(MovesTest, DeRetractionWipeRestoresExactly)
{
    addWipes();
    conf.enableWipeBeforeDeRetraction = true;
    g.state.currentTool = g.createToolState(&e);
    // E at 8 with the retracted flag set is what a 2 mm retraction from 10 leaves, so the restart
    // has to end on exactly 10.
    g.state.currentTool->E = 8.0;
    g.state.retracted = true;
    // where the retracting travel left the nozzle: the wipe's start
    g.state.x = 47000;
    (*paths.wipeBeforeDeRetraction)[1]->backAndForth = true;
    // Step 2 is the extrusion after the travel; the record it uses lies in slot 1, the slot of the
    // travel itself.
    const std::string text = writeFromToRetract(g, paths, e, 2);
    EXPECT_DOUBLE_EQ(lastE(text), 10.0);
    EXPECT_EQ(lines(text).size(), 5u); // back to the first point, then forward again
    EXPECT_FALSE(g.state.retracted);

    // at step 0 the log line and the stationary restart
    g.state.retracted = true;
    // Step 0 has no step before it whose record could be used, so the call logs a line and
    // restores in place: 10 + 2 = 12.
    LogCapture capture;
    const std::string first = writeFromToRetract(g, paths, e, 0);
    EXPECT_EQ(capture.text(), "writeFromToRetract : Error \n");
    EXPECT_EQ(first, "G1 F1800 E12.000000\n");

    // the retracting travel before it ends where the wipe starts
    g.verbose = true;
    g.state.retracted = false;
    // A run of 10 is enough for the travel to retract, which is what sends it to the wipe's start.
    e.lastContinuousExtrusionDistance = 10.0;
    const std::string travel = writeTravel(g, {10000, 0}, {50000, 0}, e, true, paths, 1, false);
    EXPECT_NE(travel.find(";Wipe DeRetraction Move from (50000,0) to (47000,0)\n"),
              std::string::npos);
    // The state holds the point the travel really went to and not its nominal end at 50000. The
    // wipe back starts from this value.
    EXPECT_EQ(g.state.x, 47000);
}

// A travel that does not retract (too short, too little extrusion before it, or not asked
// to) has nothing to wipe back along: it ends where the path starts, and so does the
// printer's next extrusion.
TEST_F(MovesTest, DeRetractionWipeOnlyAfterARetractingTravel)
{
    struct Case {
        double extrudedBefore; // mm since the last retraction
        bool retract;          // the travel asks for one
        bool wipes;            // the travel goes to the wipe's start
    };
    const Case cases[] = {
        {10.0, true, true},   // retracts: out to the wipe's start and back along it
        {0.0, true, false},   // declined by the extrusion threshold
        {10.0, false, false}, // not asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extrudedBefore);
        MoveBench b;
        b.init();
        b.addWipes();
        b.conf.enableWipeBeforeDeRetraction = true;
        // Lies between the runs of 0 and 10 in the cases, so the extrusion alone separates the
        // first two.
        b.e.retraction.minimumExtrusionDistance = 1.0;
        b.g.state.currentTool = b.g.createToolState(&b.e);
        b.e.lastContinuousExtrusionDistance = c.extrudedBefore;
        std::string text = "G90\nG21\nM109 S210\nG0 F1000 Z0.2\n";
        // Writes steps 1 and 2 and leaves out the first segment, so the extrusion run is exactly
        // the one set by hand.
        text += writeTravel(b.g, {10000, 0}, {50000, 0}, b.e, c.retract, b.paths, 1, false);
        text += writeExtrudingMove(b.g, {50000, 0}, {60000, 0}, b.e, b.paths, 2);
        const gcodereader::Report r = gcodereader::readGCode(text);
        EXPECT_TRUE(r.ok()) << r.errorText() << text;
        EXPECT_EQ(text.find("X47.000 Y0.000") != std::string::npos, c.wipes) << text;
        // the line before the extrusion leaves the nozzle where the path starts
        const std::vector<std::string> all = lines(text);
        ASSERT_GE(all.size(), 2u);
        std::string last;
        // Stops before the last line, the extrusion to X60, and keeps the latest line with an X
        // word. Lines that change just E, F or Z say nothing about where the nozzle stands and are
        // passed over.
        for (size_t i = 0; i + 1 < all.size(); ++i)
            if (all[i].find(" X") != std::string::npos)
                last = all[i];
        EXPECT_NE(last.find("X50.000 Y0.000"), std::string::npos) << text;
    }
}

TEST_F(MovesTest, ExtrudingMoves)
{
    g.state.currentTool = g.createToolState(&e);
    // 10 mm * 0.4 mm * extrusionPerMM gives 0.062702. The next move adds the same amount and
    // carries no F, since F3000 is already in force.
    const std::string first = writeExtrudingMove(g, {0, 0}, {10000, 0}, e, paths, 0);
    EXPECT_EQ(first, "G1 F3000 X10.000 Y0.000 E0.062702\n");
    EXPECT_EQ(writeExtrudingMove(g, {10000, 0}, {20000, 0}, e, paths, 0),
              "G1 X20.000 Y0.000 E0.125404\n");
    EXPECT_EQ(g.state.x, 0); // extruding moves leave the position alone
    e.enableOverspeed = true;
    // Eight characters cover the command and its feed rate. With overspeed on, the 50 mm move goes
    // at F5000 while the 30 mm one keeps F3000.
    EXPECT_EQ(lines(writeExtrudingMove(g, {0, 0}, {50000, 0}, e, paths, 0))[0].substr(0, 8),
              "G1 F5000");
    EXPECT_EQ(lines(writeExtrudingMove(g, {0, 0}, {30000, 0}, e, paths, 0))[0].substr(0, 8),
              "G1 F3000");

    // a cut extrudes to its point, then moves without E
    const double before = g.state.currentTool->E;
    paths.extrusionCuts = std::make_unique<CutList>(3);
    (*paths.extrusionCuts)[0] = std::make_unique<ExtrusionCut>();
    (*paths.extrusionCuts)[0]->active = true;
    (*paths.extrusionCuts)[0]->cutHere = true;
    (*paths.extrusionCuts)[0]->cutPoint = {4000, 0};
    const std::vector<std::string> cut = lines(writeExtrudingMove(g, {0, 0}, {10000, 0}, e, paths, 0));
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[1], "G1 X10.000 Y0.000");
    // The cut lies 4 mm along the 10 mm segment, so 4/10 of 0.062702, about 0.0251, is laid and
    // the other 6 mm add no E.
    EXPECT_NEAR(g.state.currentTool->E - before, 4.0 * 0.4 * e.extrusionPerMM, 1e-12);
}

TEST_F(MovesTest, TravelsRoutesAndStatistics)
{
    // the first travel of a pass without a current tool starts with the tool change
    e.lastContinuousExtrusionDistance = 1.0;
    const std::string first = writeTravel(g, {10000, 0}, {50000, 0}, e, true, paths, 1, false);
    // rfind with position 0 can match only at the very start, which makes this a test for a
    // prefix.
    EXPECT_EQ(first.rfind("T0\nM109 S210 T0\n", 0), 0u) << first;
    EXPECT_NE(first.find("G0 F12000 X50.000 Y0.000\n"), std::string::npos);

    // a routed travel retracts nothing
    conf.avoidCrossingPerimeters = true;
    paths.combedTravels = std::make_unique<DetourList>(3);
    (*paths.combedTravels)[1] =
        std::make_unique<ClipperLib::Path>(ClipperLib::Path{{10000, 0}, {30000, 5000}, {50000, 0}});
    g.state.retracted = false;
    e.lastContinuousExtrusionDistance = 1.0;
    const std::string routed = writeTravel(g, {10000, 0}, {50000, 0}, e, true, paths, 1, false);
    // The route's start is not written, as the nozzle is already there. The other two points go at
    // F3000, and then the travel's own end follows once more at F12000.
    EXPECT_EQ(routed, "G0 F3000 X30.000 Y5.000\nG0 X50.000 Y0.000\nG0 F12000 X50.000 Y0.000\n");
    EXPECT_FALSE(g.state.retracted);

    // statistics stay put with noStatistics, E and the extrusion run do not
    g.noStatistics = true;
    // This copy is the baseline: the counters of e must still equal it after a forced travel and
    // an extrusion.
    const GCodeExtruder before = e;
    const double E = g.state.currentTool->E;
    conf.avoidCrossingPerimeters = false;
    writeTravel(g, {10000, 0}, {50000, 0}, e, true, paths, 1, true);
    writeExtrudingMove(g, {50000, 0}, {60000, 0}, e, paths, 2);
    EXPECT_EQ(e.moveXYDistance, before.moveXYDistance);
    EXPECT_EQ(e.writeXYDistance, before.writeXYDistance);
    EXPECT_EQ(e.extrusionDistance, before.extrusionDistance);
    EXPECT_EQ(e.moveZDistance, before.moveZDistance);
    EXPECT_EQ(e.avoidCrossingPerimetersXYDistance, before.avoidCrossingPerimetersXYDistance);
    EXPECT_EQ(e.retraction.totalRetraction, before.retraction.totalRetraction);
    EXPECT_GT(e.totalExtrusionAmount, before.totalExtrusionAmount);
    EXPECT_GT(e.lastContinuousExtrusionDistance, 0.0);
    // What the travel retracts the extrusion restores, so E rises just by the segment's 0.062702.
    // The literal has six decimals, hence the tolerance.
    EXPECT_NEAR(g.state.currentTool->E, E + 0.062702, 1e-6);
}

// A path's moves with the tool checks settled after the first write what every move with
// its full checks writes, also where a check writes on every move.
TEST(SettledToolMoves, WriteWhatFullChecksWrite)
{
    struct Case {
        const char* what;
        std::function<void(MoveBench&)> set;
        const char* everyMove; // a text the full checks write on every move, or null
    };
    const std::vector<Case> cases = {
        {"first tool of the file", [](MoveBench&) {}, nullptr},
        {"tool in force", [](MoveBench& t) { t.g.state.currentTool = t.g.createToolState(&t.e); },
         nullptr},
        {"fan speed not a number",
         [](MoveBench& t) {
             t.e.hasFan = true;
             // Not a number differs from everything, itself included, so the comparison of fan
             // speeds finds a change on each move and M106 is written again.
             t.e.fanSpeed = std::nan("");
         },
         "M106"},
        {"jerk not a number",
         [](MoveBench& t) {
             t.e.hasXJerk = true;
             t.e.XJerk = std::nan("");
         },
         "M205"},
        {"unknown dialect", [](MoveBench& t) { t.g.dialect = static_cast<GCodeDialect>(7); }, "unhandled dialect"},
        {"no tool map", [](MoveBench& t) { t.g.lastExtruderByTool = nullptr; }, "no tool map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // extrusions, a retracting travel, extrusions
        auto path = [](MoveBench& t) {
            // init() comes first because the new path replaces the one it sets. Six points make
            // five steps: two extrusions, a 30 mm travel at step 2, and two more extrusions.
            t.init();
            t.paths.points = {{0, 0}, {10000, 0}, {20000, 0}, {50000, 0}, {60000, 0}, {60000, 9000}};
            t.paths.order = {0, 1, 2, 3, 4, 5};
            t.paths.stepKinds = TravelBits(5);
            for (size_t s : {0, 1, 3, 4})
                t.paths.stepKinds.set(s);
            t.paths.retractions = std::make_unique<TravelBits>(5);
            t.paths.retractions->set(2);
        };
        // Prints the path on its own bench and returns the text with the end state attached, so
        // that one comparison covers both. The extruder pointer goes in as a yes or no, because
        // its address differs between the two benches.
        auto run = [&](bool settledChecks, std::string& logs) {
            MoveBench t;
            path(t);
            c.set(t);
            LogCapture capture;
            std::string text;
            // Has to start false for a new path so that the first extrusion runs its full checks,
            // and then has to be handed on from move to move, also across the travel.
            bool settled = false;
            for (size_t s = 0; s + 1 < t.paths.order.size(); ++s) {
                const ClipperLib::IntPoint& a = t.paths.points[t.paths.order[s]];
                const ClipperLib::IntPoint& b = t.paths.points[t.paths.order[s + 1]];
                if (!t.paths.stepKinds.test(s))
                    text += writeTravel(t.g, a, b, t.e, t.paths.retractions->test(s), t.paths, s,
                                        false);
                else if (settledChecks)
                    appendExtrudingMove(text, t.g, a, b, t.e, t.paths, s, settled);
                else
                    text += writeExtrudingMove(t.g, a, b, t.e, t.paths, s);
            }
            logs = capture.text();
            std::ostringstream state;
            state << t.g.state.currentTool->E << " " << t.e.totalExtrusionAmount << " "
                  << (t.g.state.currentTool->extruder == &t.e) << " "
                  << (t.g.lastExtruderByTool ? t.shared.count("T0") : 0u);
            return text + "state " + state.str();
        };
        std::string fullLogs;
        std::string settledLogs;
        const std::string full = run(false, fullLogs);
        EXPECT_EQ(run(true, settledLogs), full);
        EXPECT_EQ(settledLogs, fullLogs);
        if (c.everyMove) {
            // Some checks write into the G-code and others into the log, so both are searched.
            const std::string all = full + fullLogs;
            size_t n = 0;
            for (size_t at = all.find(c.everyMove); at != std::string::npos;
                 at = all.find(c.everyMove, at + 1))
                ++n;
            // The path has four extruding steps. The travel may add the text too, so four is the
            // least and not the exact count.
            EXPECT_GE(n, 4u) << all;
        }
    }
}

} // namespace
