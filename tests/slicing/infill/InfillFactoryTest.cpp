/*
 * Checks how InfillFactory turns an extrusion width and a density into configured patterns. The
 * single generators are tested first, then generateCommon, which picks one by kind, and then
 * generateForJob, which walks the meshes and instances of a project and stores patterns in their
 * configurations. The last tests cover values that leave no usable line distance: a pattern is
 * still built, it yields no infill, and the problem is logged once instead of once per instance,
 * clone or island. Generators return raw pointers that the caller has to delete.
 */
#include "slicing/infill/InfillFactory.h"

#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/infill/ConcentricInfill.h"
#include "slicing/infill/GridLineInfill.h"
#include "slicing/infill/HexInfill.h"
#include "slicing/infill/ParallelLineInfill.h"
#include "slicing/infill/RoundZigZagInfill.h"
#include "slicing/infill/StrongHexInfill.h"
#include "slicing/infill/TriangleLineInfill.h"
#include "slicing/infill/ZigZagInfill.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

// Takes ownership of the pattern and hands it back as its concrete type. A pattern of another type
// is deleted and null returned, so callers assert the result before using it. EXPECT is used
// because the ASSERT macros cannot stand in a function that returns a value.
template <typename T>
std::unique_ptr<T> as(InfillBase2D* pattern) {
    T* typed = dynamic_cast<T*>(pattern);
    EXPECT_NE(typed, nullptr);
    if (!typed) delete pattern;
    return std::unique_ptr<T>(typed);
}

void expectCommon(const InfillBase2D& p, uint32_t width) {
    EXPECT_EQ(p.getOverlap(), 15u);
    EXPECT_EQ(p.getOffset(), 0);
    EXPECT_EQ(p.getExtrusionWidth(), width);
}

}  // namespace

TEST(InfillFactoryTest, ParallelLineDistanceAndAngle) {
    auto p = as<ParallelLineInfill>(InfillFactory::generateParallelLine(400.0, 25.0, 45.0));
    ASSERT_TRUE(p);
    expectCommon(*p, 400);
    EXPECT_EQ(p->getRotation(), 45.0);
    // The distance is width * 100 / density: 400 * 100 / 25 = 1600.
    EXPECT_EQ(p->getDistance(), 1600u);
}

TEST(InfillFactoryTest, WidthIsTruncatedBeforeTheDistance) {
    auto p = as<ParallelLineInfill>(InfillFactory::generateParallelLine(400.7, 25.0, 0.0));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getExtrusionWidth(), 400u);
    // Cutting 400.7 to 400 first gives 1600. Computing the distance from the full width would give
    // 1602.8 and so 1602.
    EXPECT_EQ(p->getDistance(), 1600u);
}

TEST(InfillFactoryTest, GridSpreadsTheDensityOverTwoSets) {
    auto g = as<GridLineInfill>(InfillFactory::generateGridLine(400.0, 25.0));
    ASSERT_TRUE(g);
    expectCommon(*g, 400);
    EXPECT_EQ(g->getRotation(), 0.0);
    // Each of the two line sets carries half the density, so the spacing doubles from 1600 to
    // 3200. The outer pattern and both sets have to agree on it.
    EXPECT_EQ(g->getDistance(), 3200u);
    for (const ParallelLineInfill* set : {&g->horizontalLines(), &g->verticalLines()}) {
        expectCommon(*set, 400);
        EXPECT_EQ(set->getDistance(), 3200u);
    }
    EXPECT_EQ(g->horizontalLines().getRotation(), 0.0);
    EXPECT_EQ(g->verticalLines().getRotation(), 90.0);
}

TEST(InfillFactoryTest, TriangleSpreadsTheDensityOverThreeSets) {
    auto t = as<TriangleLineInfill>(InfillFactory::generateTriangleLine(400.0, 25.0));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getDistance(), 4800u);
    // These pointers refer to sets inside the triangle pattern and stay valid only as long as it
    // lives. The set called vertical lies at 60 degrees here, not at 90 as in the grid.
    const ParallelLineInfill* sets[3] = {&t->horizontalLines(), &t->verticalLines(),
                                         &t->closingLines()};
    const double angles[3] = {0.0, 60.0, 120.0};
    for (int i = 0; i < 3; ++i) {
        expectCommon(*sets[i], 400);
        EXPECT_EQ(sets[i]->getDistance(), 4800u);
        EXPECT_EQ(sets[i]->getRotation(), angles[i]);
    }
}

TEST(InfillFactoryTest, HexagonsGetTheirRadiusFromTheDensity) {
    auto h = as<HexInfill>(InfillFactory::generateHex(400.0, 20.0));
    ASSERT_TRUE(h);
    expectCommon(*h, 400);
    // The line distance, 400 * 100 / 20 = 2000, is set for hexagons too, but the cell size comes
    // from the radius. That is found in steps of 100, so the exact 4619 becomes 4700.
    EXPECT_EQ(h->getDistance(), 2000u);
    EXPECT_EQ(h->getRadius(), 4700.0);
    auto s = as<StrongHexInfill>(InfillFactory::generateStrongHex(400.0, 20.0));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getRadius(), 9300.0);
}

TEST(InfillFactoryTest, CommonBuildsEveryKindWithItsAngle) {
    struct Case {
        InfillKind kind;
        // A reference, because type_info cannot be copied. The objects that typeid refers to live
        // until the program ends.
        const std::type_info& type;
        double angle;
    };
    const Case cases[] = {
        {InfillKindParallelLine, typeid(ParallelLineInfill), 45.0},
        {InfillKindGridLine, typeid(GridLineInfill), 0.0},
        {InfillKindTriangleLine, typeid(TriangleLineInfill), 0.0},
        {InfillKindConcentric, typeid(ConcentricInfill), 0.0},
        {InfillKindHex, typeid(HexInfill), 0.0},
        {InfillKindZigZag, typeid(ZigZagInfill), 45.0},
        {InfillKindStrongHex, typeid(StrongHexInfill), 0.0},
        {InfillKindRoundZigZag, typeid(RoundZigZagInfill), 45.0},
    };
    for (const Case& c : cases) {
        InfillBase2D* out = nullptr;
        InfillFactory::generateCommon(400.0, 25.0, &c.kind, &out);
        ASSERT_NE(out, nullptr) << c.kind;
        // typeid compares the exact dynamic type, where a dynamic_cast would also accept a class
        // derived from the expected one.
        EXPECT_EQ(typeid(*out), c.type) << c.kind;
        EXPECT_EQ(out->getRotation(), c.angle) << c.kind;
        delete out;
    }
}

TEST(InfillFactoryTest, UnknownKindReportsAnErrorAndLeavesTheOutput) {
    for (InfillKind kind : {InfillKind(0), InfillKind(9)}) {
        // A made-up address that is only compared and never followed. It shows that the output
        // pointer is left untouched, which a null start value could not tell from being reset to
        // null.
        InfillBase2D* sentinel = reinterpret_cast<InfillBase2D*>(0x1234);
        InfillBase2D* out = sentinel;
        LogCapture capture;
        InfillFactory::generateCommon(400.0, 25.0, &kind, &out);
        EXPECT_EQ(capture.text(), "Error: generateCommon\n");
        ASSERT_EQ(capture.entries().size(), 1u);
        EXPECT_EQ(capture.entries()[0].level, LogLevel::Error);
        EXPECT_EQ(out, sentinel);
    }
}

TEST(InfillFactoryTest, DensityOrWidthWithoutALineDistanceGivesAnEmptyPattern) {
    struct Case {
        double width, density;
        const char* why;
    };
    // In the third case 400 * 100 / 200000 = 0.2. Even spread over the three sets of the triangle
    // pattern it is only 0.6, which truncates to 0.
    const Case cases[] = {
        {400.0, 0.0, "density 0 would divide by zero"},
        {0.0, 25.0, "width 0 gives distance 0"},
        {400.0, 200000.0, "distance 0.2 (x3 for triangles) truncates to 0"},
        {400.0, -5.0, "negative density"},
    };
    const ClipperLib::Paths region{{ClipperLib::IntPoint(0, 0), ClipperLib::IntPoint(10000, 0),
                                    ClipperLib::IntPoint(10000, 10000),
                                    ClipperLib::IntPoint(0, 10000)}};
    for (const Case& c : cases) {
        // The hexagon kinds are left out because they take their size from a radius, which stays
        // usable here: density 0 gives 1000000 and width 0 gives 100.
        for (InfillKind kind : {InfillKindParallelLine, InfillKindGridLine, InfillKindTriangleLine,
                                InfillKindConcentric, InfillKindZigZag, InfillKindRoundZigZag}) {
            InfillBase2D* out = nullptr;
            LogCapture capture;
            InfillFactory::generateCommon(c.width, c.density, &kind, &out);
            const std::string made = capture.text();
            ASSERT_NE(out, nullptr);
            EXPECT_NE(made.find("no line distance"), std::string::npos) << c.why << " " << kind;
            EXPECT_EQ(capture.count(LogLevel::Warning), 1u) << c.why << " " << kind;
            // Cloned after the factory has reported, so the clone must also know that the message
            // is already out. The log is cleared next, which leaves the final check to see only
            // what the getInfill calls write.
            std::unique_ptr<InfillBase2D> clone(out->clone());
            capture.clear();
            EXPECT_TRUE(out->getInfill(region, nullptr, 1).empty()) << c.why << " " << kind;
            EXPECT_TRUE(clone->getInfill(region, nullptr, 1).empty()) << c.why << " " << kind;
            // the factory said it once: the pattern and its clones stay silent
            EXPECT_EQ(capture.text(), "") << c.why << " " << kind;
            delete out;
        }
    }
}

TEST(InfillFactoryTest, DefaultsOfTheJobRecord) {
    const InfillFactory f;
    EXPECT_EQ(f.project, nullptr);
    EXPECT_EQ(f.width, 400.0);  // micrometres
    // Together with the width of 400 this default gives the line distance of 1600 that the job
    // test below expects.
    EXPECT_EQ(f.infillDensity, 25.0);
    EXPECT_EQ(f.topDensity, 100.0);
    EXPECT_EQ(f.bottomDensity, 100.0);
    EXPECT_EQ(f.firstLayerIncrement, 0.2);
    EXPECT_EQ(f.firstLayerExtruderTemperature, -210.0);
    EXPECT_EQ(f.firstLayerFanSpeed, -100.0);
    EXPECT_EQ(f.firstLayerBottomPrintSpeed, 1800.0);
    EXPECT_EQ(f.printMode, 0u);
}

TEST(InfillFactoryTest, GenerateForJobAppendsConfigurationsAndFillsTheFirst) {
    SlicerProject project;
    SlicerProjectMesh mesh;
    SlicerProjectInstance fresh, configured;
    SlicerConfiguration existing;
    // This configuration lives on the stack and sits at the front of the list. The factory appends
    // its own behind it, so the clean-up below may delete only the back entry.
    configured.configurations.push_back(&existing);
    mesh.instances = {&fresh, &configured};
    project.meshes = {&mesh};

    InfillFactory factory;
    factory.width = 400.0;  // as the quick slicer dialog sets it
    factory.generateForJob(&project);
    EXPECT_EQ(factory.project, &project);

    ASSERT_EQ(fresh.configurations.size(), 1u);
    ASSERT_EQ(configured.configurations.size(), 2u);
    EXPECT_EQ(configured.configurations[0], &existing);
    // The new configuration goes to the back, while the patterns are stored in the front one. For
    // the fresh instance both are the same object; for the configured one the patterns land in the
    // existing configuration and the widths in the appended one.
    for (SlicerProjectInstance* instance : {&fresh, &configured}) {
        // The appended configuration carries the widths in micrometres, like the insets.
        for (int32_t w : instance->configurations.back()->insetExtrusionWidths) EXPECT_EQ(w, 400);
        SlicerConfiguration& first = *instance->configurations.front();
        auto* infill = dynamic_cast<ParallelLineInfill*>(first.infill.get());
        ASSERT_NE(infill, nullptr);
        EXPECT_EQ(infill->getDistance(), 1600u);
        EXPECT_EQ(infill->getRotation(), 45.0);
        auto* top = dynamic_cast<ZigZagInfill*>(first.topInfill.get());
        ASSERT_NE(top, nullptr);
        // The top layers use their own density of 100, so the distance equals the width: 400 * 100
        // / 100 = 400.
        EXPECT_EQ(top->getDistance(), 400);
        EXPECT_NE(dynamic_cast<ZigZagInfill*>(first.bottomInfill.get()), nullptr);
        EXPECT_EQ(first.topBottomInfill, nullptr);
    }
    // Only the appended configurations are freed: the instance records never own them.
    delete fresh.configurations.back();
    delete configured.configurations.back();
    fresh.configurations.clear();
    configured.configurations.clear();
    // Locals are destroyed in reverse order, so both instances go before the mesh. Emptying the
    // list first keeps the mesh from holding their addresses after that.
    mesh.instances.clear();
}

// Density 0 for a job of three instances: one line per pattern kind for the whole job, and
// for the hexagon kinds the truth: huge cells, not an empty pattern.
TEST(InfillFactoryTest, DensityZeroIsReportedOncePerJob) {
    struct Case {
        InfillKind kind;
        const char* line;
    };
    const Case cases[] = {
        {InfillKindParallelLine,
         "generateParallelLine : width 400 and density 0 give no line distance of at least "
         "1 micrometre, the pattern stays empty\n"},
        {InfillKindHex,
         "generateHex : density 0 gives cells of radius 1000000 micrometres: parts smaller "
         "than one cell get no infill\n"},
        {InfillKindStrongHex,
         "generateStrongHex : density 0 gives cells of radius 1000000 micrometres: parts "
         "smaller than one cell get no infill\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SlicerProject project;
        SlicerProjectMesh mesh;
        SlicerProjectInstance instances[3];
        SlicerConfiguration chosen[3];  // the configurations the factory fills first
        for (int k = 0; k < 3; ++k) {
            chosen[k].infillKind = c.kind;
            instances[k].configurations.push_back(&chosen[k]);
            mesh.instances.push_back(&instances[k]);
        }
        project.meshes = {&mesh};
        InfillFactory factory;
        // Only the inner infill loses its density. Top and bottom keep their default of 100 and
        // log nothing, so the whole log must equal the one expected line.
        factory.infillDensity = 0.0;
        LogCapture capture;
        factory.generateForJob(&project);
        const std::string log = capture.text();
        EXPECT_EQ(log, c.line);
        for (SlicerProjectInstance& i : instances) {
            SlicerConfiguration& section = *i.configurations.front();
            // A density of 0 still yields a pattern object, so code that reads the configuration
            // finds a pattern and not null.
            ASSERT_NE(section.infill, nullptr);
            if (c.kind == 5) {
                auto* hex = dynamic_cast<HexInfill*>(section.infill.get());
                ASSERT_NE(hex, nullptr);
                EXPECT_EQ(hex->getRadius(), 1000000.0);
            }
            delete i.configurations.back();  // the one the factory appended
            i.configurations.clear();
        }
        mesh.instances.clear();
    }
}

// A pattern built elsewhere with an unusable spacing reports it on its first island only,
// whichever clone runs first.
TEST(InfillFactoryTest, UnusablePatternReportsOnceForAllItsClones) {
    ParallelLineInfill lines;
    lines.setDistance(0);
    const ClipperLib::Paths region{{ClipperLib::IntPoint(0, 0), ClipperLib::IntPoint(10000, 0),
                                    ClipperLib::IntPoint(10000, 10000),
                                    ClipperLib::IntPoint(0, 10000)}};
    // All clones are made before the first getInfill call. A plain flag copied with each clone
    // would still be unset in every one and give a line per object, so the reported state has to
    // be shared by the original and its clones.
    std::unique_ptr<InfillBase2D> clones[3] = {std::unique_ptr<InfillBase2D>(lines.clone()),
                                              std::unique_ptr<InfillBase2D>(lines.clone()),
                                              std::unique_ptr<InfillBase2D>(lines.clone())};
    LogCapture capture;
    for (auto& clone : clones)
        for (int island = 0; island < 4; ++island)
            EXPECT_TRUE(clone->getInfill(region, nullptr, 1).empty());
    // The original is asked last, after three clones with four islands each. That makes 13 calls
    // in all, and still only one line may be logged.
    EXPECT_TRUE(lines.getInfill(region, nullptr, 1).empty());
    EXPECT_EQ(capture.text(),
              "ParallelLineInfill::getInfill : line distance 0 is below 1 micrometre, "
              "no infill generated\n");
}
