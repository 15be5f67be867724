// Travel planning over real slices: every slice of a sliced model (supports, skirt and
// brim on) planned in two passes, with one item per print phase or with the part's
// insets and infills under a Sequential Island.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "slicing/BrimConfiguration.h"
#include "slicing/JobSteps.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicingReport.h"
#include "slicing/SlicingStatusBar.h"
#include "slicing/gcode/GCodeExport.h"
#include "slicing/supports/SupportSlices.h"
#include "slicing/travel/TravelTSP.h"
#include "support/GCodeReader.h"
#include "support/TestPaths.h"
#include "tests/integration/QuickJobLauncher.h"
#include "tests/slicing/JobFixtures.h"

namespace {

struct PlanCase {
    const char* name;
    const char* file;
    double unitFactor;
    bool islands;
    bool combs;  // has travels across holes or gaps, which combing replaces
    bool yUp = false;
};

// Keeps every slice's outline when the travels begin (the run releases them at its end).
class OutlineProbe : public SlicingStatusBar {
public:
    explicit OutlineProbe(const CommonSlicer& slicer) : job(slicer) {}
    void showMessage(const std::string& text) override
    {
        if (text != "Slicing progress: Travels [RUNNING]" || !outlines.empty())
            return;
        for (const SliceTable& table : job.slices)
            for (const SliceLayer* slice : table)
                outlines.push_back(slice->contours.closedPolygons);
    }
    const CommonSlicer& job;
    std::vector<ClipperLib::Paths> outlines; // per slice of the first instance
};

// Inside or on one of the paths.
bool onOrInside(const ClipperLib::Paths& paths, const ClipperLib::IntPoint& p)
{
    for (const ClipperLib::Path& path : paths)
        if (ClipperLib::PointInPolygon(p, path) != 0)
            return true;
    return false;
}

// Tours whose points hold `path` as one run, in its direction or reversed (the tours
// turn every ring counter-clockwise).
size_t toursHolding(const std::vector<const TravelTSP*>& tours, const ClipperLib::Path& path)
{
    const ClipperLib::Path back(path.rbegin(), path.rend());
    size_t holding = 0;
    for (const TravelTSP* t : tours) {
        const ClipperLib::Path p = t->points.flat();
        for (size_t k = 0; k + path.size() < p.size() + 1; ++k)
            if (std::equal(path.begin(), path.end(), p.begin() + long(k)) ||
                std::equal(back.begin(), back.end(), p.begin() + long(k))) {
                ++holding;
                break;
            }
    }
    return holding;
}

class TravelPlanningJob : public testing::TestWithParam<PlanCase> {};

TEST_P(TravelPlanningJob, TwoPassesOverEverySlice)
{
    const PlanCase& c = GetParam();
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(scratchDir(std::string("TravelPlanningJob_") + c.name));
    SkirtConfiguration skirt;
    skirt.slices = 1;
    skirt.additionalSlices = 1;
    skirt.perimeters = 2;
    BrimConfiguration brim;
    brim.slices = 1;
    brim.additionalSlices = 0;
    brim.perimeters = 2;
    {
        harness::QuickJobSettings settings;
        settings.supports = true;
        settings.printMode = PrintModeSequentialMeshes;  // the slices in slice order
        settings.layerHeight = 0.4;
        settings.sequentialIslands = c.islands;
        harness::QuickJobLauncher launcher(settings);
        MeshModel* model = launcher.readMesh(stlModel(c.file), c.unitFactor);
        ASSERT_NE(model, nullptr);
        double rotation[16];
        harness::yUpToZUp(rotation);
        launcher.addMesh(model, c.name, {{0, 0}}, c.yUp ? rotation : nullptr);
        QuickSlicer& job = launcher.launch();
        launcher.setSection(&SlicerConfiguration::skirt, static_cast<const SkirtConfiguration*>(&skirt));
        launcher.setSection(&SlicerConfiguration::brim, static_cast<const BrimConfiguration*>(&brim));
        for (SlicerProjectMesh* mesh : job.meshes)
            for (SlicerProjectInstance* instance : mesh->instances)
                for (SlicerConfiguration* conf : instance->configurations) {
                    // combing as a profile stores it: per print phase
                    for (TravelConf& phase : conf->travelConfs) {
                        phase.avoidCrossingPerimeters = true;
                        phase.acpShortestOne = true;
                    }
                }
        OutlineProbe probe(job);
        job.run(&probe, nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(job.slices.size(), 1u);
        ASSERT_EQ(probe.outlines.size(), job.slices[0].size());
        SliceTable& slices = job.slices[0];
        ASSERT_GT(slices.size(), 5u);

        // first pass: points gathered, nothing ordered yet
        ComputeTravelComputation(job, nullptr, nullptr, TravelStartValues(), 1);
        size_t tours = 0;
        for (SliceLayer* s : slices)
            for (const TravelTSP* t : s->travelOrder.allTours()) {
                EXPECT_TRUE(t->order.empty());
                tours += !t->points.empty();
            }
        EXPECT_GT(tours, slices.size());

        ComputeTravelComputation(job, nullptr, nullptr, TravelStartValues(), 0);
        ClipperLib::IntPoint tool(0, 0);
        size_t islandItems = 0, combedPoints = 0;
        for (size_t k = 0; k < slices.size(); ++k) {
            SCOPED_TRACE(k);
            const TravelOrder& order = slices[k]->travelOrder;
            for (const TravelOrderItem* item : order.children)
                islandItems += item->node.type == TravelOrderItemSequentialIsland;
            const std::vector<TravelTSP*> all = order.allTours();
            bool first = true, startsAtTool = false;
            const SliceLayer& slice = *slices[k];
            const ClipperLib::Paths outer =
                slice.islands.insets.empty() ? ClipperLib::Paths() : slice.islands.insets[0].paths;
            std::vector<const TravelTSP*> walked;
            for (const TravelTSP* t : all) {
                if (t->points.size() < 2)
                    continue;
                ASSERT_FALSE(t->order.empty());
                walked.push_back(t);
                // the walk starts at the tool and reaches every vertex of its group
                EXPECT_EQ(size_t(t->order.front()), t->points.size() - 1);
                std::set<int32_t> seen(t->order.begin(), t->order.end());
                EXPECT_EQ(seen.size(), t->points.size());
                if (first && !c.islands) {
                    // each slice starts where the slice before ended
                    EXPECT_EQ(t->points.back(), tool);
                }
                // an island item's tours come in island order, not print order: one of
                // them starts at the tool
                startsAtTool = startsAtTool || t->points.back() == tool;
                first = false;
                // detours stay inside the part's outline and its outer inset ring
                if (t->combedTravels)
                    for (const auto& detour : *t->combedTravels)
                        if (detour)
                            for (const ClipperLib::IntPoint& p : *detour) {
                                ++combedPoints;
                                EXPECT_TRUE(onOrInside(probe.outlines[k], p));
                                EXPECT_TRUE(onOrInside(outer, p));
                            }
            }
            if (!walked.empty())
                EXPECT_TRUE(startsAtTool);
            // every inset ring of the slice is toured exactly once
            for (const TravelOrderPath& level : slice.islands.insets)
                for (const ClipperLib::Path& ring : level.paths)
                    if (ring.size() >= 2) {
                        EXPECT_EQ(toursHolding(walked, ring), 1u);
                    }
            tool = order.currentPosition;
        }
        EXPECT_EQ(islandItems, c.islands ? slices.size() : 0u);
        if (c.combs) {
            EXPECT_GT(combedPoints, 0u); // combing came on from the per-phase settings
        }
    }
    std::filesystem::current_path(previous);
}

INSTANTIATE_TEST_SUITE_P(
    Models, TravelPlanningJob,
    testing::Values(PlanCase{"Cube", "polytopes/cube.bin.stl", 5000.0, false, false},
                    PlanCase{"CubeIslands", "polytopes/cube.bin.stl", 5000.0, true, false},
                    PlanCase{"GearWheel", "objects/gearwheel.bin.stl", 1000.0, false, true},
                    PlanCase{"GearWheelIslands", "objects/gearwheel.bin.stl", 1000.0, true, true},
                    PlanCase{"Bunny", "objects/bunny.bin.stl", 3e5, false, true, true},
                    PlanCase{"BunnyIslands", "objects/bunny.bin.stl", 3e5, true, true, true}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

// --- Retractions where the nozzle crosses air, read back from the G-code ---

// A prism over a closed polygon (mm, counter-clockwise) from z0 to z1 mm: only its walls,
// which are all that slicing between the caps meets.
void addWalls(MeshModel& m, const std::vector<std::pair<double, double>>& polygon, double z0,
              double z1)
{
    for (size_t i = 0; i < polygon.size(); ++i) {
        const auto& a = polygon[i];
        const auto& b = polygon[(i + 1) % polygon.size()];
        const double quad[4][3] = {{a.first * 1000, a.second * 1000, z0 * 1000},
                                   {b.first * 1000, b.second * 1000, z0 * 1000},
                                   {b.first * 1000, b.second * 1000, z1 * 1000},
                                   {a.first * 1000, a.second * 1000, z1 * 1000}};
        jobfixtures::addQuad(m, quad);
    }
}

// Every node and tool of the job's print-order trees: `conf` on the travel settings, and
// retractions decided by the flags alone (no minimum travel or extrusion before one).
void adjustTrees(QuickSlicer& job, const std::function<void(TravelConf&)>& conf)
{
    std::set<TravelOrderConfiguration*> seen;
    std::function<void(TravelOrderConfiguration*)> walk = [&](TravelOrderConfiguration* node) {
        if (!node || !seen.insert(node).second)
            return;
        conf(node->Configuration);
        std::vector<GCodeExtruder*> tools = {node->extruders.infillExtruder};
        for (ExtruderList* list :
             {node->extruders.perimetersExtruder, node->extruders.advancedInfillExtruder})
            if (list)
                tools.insert(tools.end(), list->begin(), list->end());
        for (GCodeExtruder* tool : tools)
            if (tool) {
                tool->retraction.minimumTravelDistance = 0.0;
                tool->retraction.minimumExtrusionDistance = 0.0;
            }
        for (TravelOrderConfiguration* child : node->children)
            walk(child);
    };
    for (SlicerProjectMesh* mesh : job.meshes)
        for (SlicerProjectInstance* instance : mesh->instances)
            for (SlicerConfiguration* c : instance->configurations) walk(c->schedulingRoot.get());
}

struct RetractionJob {
    explicit RetractionJob(harness::QuickJobSettings s) : launcher(prepare(s)) {}
    static harness::QuickJobSettings prepare(harness::QuickJobSettings s)
    {
        s.printOrder = true;
        s.firstLayerHeight = 0.2;
        s.layerHeight = 0.2;
        return s;
    }
    MeshModel* mesh()
    {
        launcher.models.push_back(std::make_unique<MeshModel>());
        return launcher.models.back().get();
    }
    // Slices, plans and writes the job; the file read back as a printer would.
    gcodereader::Report run(const std::string& name, const std::function<void(TravelConf&)>& conf,
                            SkirtConfiguration* skirt = nullptr)
    {
        QuickSlicer& job = launcher.launch();
        launcher.setSection(&SlicerConfiguration::skirt, static_cast<const SkirtConfiguration*>(skirt));
        adjustTrees(job, conf);
        const std::filesystem::path dir = scratchDir("RetractionJob");
        const std::string out = (dir / (name + ".gcode")).string();
        job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
        job.runGCodeSetup(nullptr);
        PrintModeRecord mode;
        std::string error;
        const bool written = GCode(job, out, mode, job.gcodePrefix, job.gcodeSuffix, error);
        EXPECT_TRUE(written) << error;
        gcodereader::Report r = gcodereader::readGCode(readFileBytes(out));
        EXPECT_TRUE(r.ok()) << r.errorText();
        return r;
    }
    harness::QuickJobLauncher launcher;
};

void keep(TravelConf&) {}

TEST(RetractionJob, TravelsBetweenTwoCubesRetractAndTravelsInsideOneDoNot)
{
    // two 10 mm cubes one layer high, 20 mm apart, each in its own skirt loop
    SkirtConfiguration skirt;
    skirt.slices = 1;
    skirt.additionalSlices = 1;
    skirt.perimeters = 1;
    harness::QuickJobSettings settings;
    RetractionJob run(settings);
    MeshModel* cube = run.mesh();
    jobfixtures::addBox(*cube, 0, 0, 0, 10000, 10000, 200);
    run.launcher.addMesh(cube, "Cube", {{-15, 0}, {15, 0}});
    const gcodereader::Report r = run.run("cubes", keep, &skirt);
    // the cubes stand on x 80..90 and 110..120 mm
    auto inCube = [](double x, double y) {
        return y > 95.0 && y < 105.0 && ((x > 80.0 && x < 90.0) || (x > 110.0 && x < 120.0));
    };
    size_t across = 0, inside = 0;
    for (const gcodereader::Travel& t : r.travels) {
        if ((t.x0 < 100.0) != (t.x1 < 100.0)) {
            ++across;
            EXPECT_TRUE(t.retracted) << "line " << t.line;
        } else if (inCube(t.x0, t.y0) && inCube(t.x1, t.y1)) {
            ++inside;
            EXPECT_FALSE(t.retracted) << "line " << t.line;
        }
    }
    EXPECT_GE(across, 2u); // skirt to skirt, cube to cube
    EXPECT_GT(inside, 10u);
}

TEST(RetractionJob, SupportedOverhangRetractsAcrossEveryGap)
{
    // a T: an 8 mm stem 6 mm tall under a 40 mm bar; supports under the bar on both sides
    harness::QuickJobSettings settings;
    settings.supports = true;
    RetractionJob run(settings);
    MeshModel* tee = run.mesh();
    jobfixtures::addBox(*tee, 16000, 0, 0, 24000, 8000, 6000);
    jobfixtures::addBox(*tee, 0, 0, 6000, 40000, 8000, 8000);
    run.launcher.addMesh(tee, "Tee", {{0, 0}});
    const gcodereader::Report r = run.run("tee", keep);
    const QuickSlicer& job = *run.launcher.job;
    ASSERT_EQ(job.slices.size(), 1u);
    const SliceTable& slices = job.slices[0];

    // the stem stands on x 96..104 mm; its outline and the supports 0.4 mm beside it
    auto zone = [](double x) { return x < 95.8 ? 0 : (x > 104.2 ? 2 : 1); };
    std::map<unsigned, size_t> retractionsPerLayer;
    for (size_t b = 0; b < r.blocks.size(); ++b) {
        const int end = b + 1 < r.blocks.size() ? r.blocks[b + 1].line : 1 << 30;
        for (int line : r.retractionLines)
            retractionsPerLayer[r.blocks[b].layer] += line > r.blocks[b].line && line < end;
    }
    size_t supported = 0, gaps = 0;
    for (size_t b = 0; b < r.blocks.size(); ++b) {
        const gcodereader::SliceBlock& block = r.blocks[b];
        if (block.raft || block.accZHeight > 5.9 || block.layer >= slices.size())
            continue;
        // support islands of the layer
        ClipperLib::Clipper united;
        const SliceLayer& s = *slices[block.layer];
        for (const SupportSlices* k : {s.bedSupports, s.bedSupports2, s.bedSupports3,
                                       s.objectSupports, s.objectSupports2, s.objectSupports3})
            if (k)
                united.AddPaths(k->outline, ClipperLib::ptSubject, true);
        ClipperLib::Paths islands;
        united.Execute(ClipperLib::ctUnion, islands, ClipperLib::pftNonZero,
                       ClipperLib::pftNonZero);
        size_t count = 0;
        for (const ClipperLib::Path& p : islands)
            count += ClipperLib::Orientation(p);
        if (count == 0)
            continue;
        ++supported;
        EXPECT_GE(retractionsPerLayer[block.layer], count + 1) << "layer " << block.layer;
        const int end = b + 1 < r.blocks.size() ? r.blocks[b + 1].line : 1 << 30;
        for (const gcodereader::Travel& t : r.travels) {
            if (t.line <= block.line || t.line >= end)
                continue;
            if (t.y0 < 95.0 || t.y0 > 105.0 || t.y1 < 95.0 || t.y1 > 105.0 || t.x0 < 79.0 ||
                t.x0 > 121.0 || t.x1 < 79.0 || t.x1 > 121.0)
                continue; // the skirt
            if (zone(t.x0) != zone(t.x1)) {
                ++gaps;
                EXPECT_TRUE(t.retracted) << "layer " << block.layer << " line " << t.line;
            } else if (zone(t.x0) == 1) {
                EXPECT_FALSE(t.retracted) << "inside the stem: line " << t.line;
            }
        }
    }
    EXPECT_GT(supported, 20u);
    EXPECT_GT(gaps, supported);
}

// A C of 20 mm with 4 mm arms, its opening towards +x, two layers.
const std::vector<std::pair<double, double>> kC = {{0, 0},   {20, 0},  {20, 4}, {4, 4},
                                                   {4, 16},  {20, 16}, {20, 20}, {0, 20}};

struct CRun {
    CRun(const std::string& name, const std::function<void(TravelConf&)>& conf)
    {
        RetractionJob run{harness::QuickJobSettings()};
        MeshModel* c = run.mesh();
        addWalls(*c, kC, 0.0, 0.4);
        run.launcher.addMesh(c, "C", {{0, 0}});
        report = run.run(name, conf);
    }
    // placed with its box centred on the bed: the opening is x 94..110, y 94..106 mm
    static bool inOpening(double x, double y) { return x > 94.05 && y > 94.05 && y < 105.95; }
    static bool inC(double x, double y)
    {
        return x > 89.95 && x < 110.05 && y > 89.95 && y < 110.05 && !inOpening(x, y);
    }
    // travels from one point of the C to another (not the first one onto the bed)
    std::vector<gcodereader::Travel> travelsInC() const
    {
        std::vector<gcodereader::Travel> out;
        for (const gcodereader::Travel& t : report.travels)
            if (inC(t.x0, t.y0) && inC(t.x1, t.y1))
                out.push_back(t);
        return out;
    }
    static bool crossesOpening(const gcodereader::Travel& t)
    {
        const double length = std::hypot(t.x1 - t.x0, t.y1 - t.y0);
        const int steps = int(length / 0.05) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double f = double(i) / steps;
            if (inOpening(t.x0 + f * (t.x1 - t.x0), t.y0 + f * (t.y1 - t.y0)))
                return true;
        }
        return false;
    }
    gcodereader::Report report;
};

TEST(RetractionJob, CombedTravelsStayInsideAndDoNotRetract)
{
    // straight: every travel across the opening retracts, none that stays in the C
    const CRun straight("straight", keep);
    size_t crossing = 0;
    for (const gcodereader::Travel& t : straight.travelsInC()) {
        const bool crosses = CRun::crossesOpening(t);
        crossing += crosses;
        EXPECT_EQ(t.retracted, crosses) << "line " << t.line;
    }
    EXPECT_GT(crossing, 0u);

    // combed: around the opening, without retraction
    const CRun combed("combed", [](TravelConf& c) {
        c.avoidCrossingPerimeters = true;
        c.acpShortestOne = true;
    });
    size_t travels = 0;
    for (const gcodereader::Travel& t : combed.travelsInC()) {
        EXPECT_FALSE(CRun::crossesOpening(t)) << "line " << t.line;
        EXPECT_FALSE(t.retracted) << "line " << t.line;
        ++travels;
    }
    EXPECT_GT(travels, crossing);
}

TEST(RetractionJob, WithoutMinimizeRetractionEveryTravelRetracts)
{
    const CRun always("always", [](TravelConf& c) { c.minimizeRetraction = false; });
    ASSERT_FALSE(always.report.travels.empty());
    for (const gcodereader::Travel& t : always.report.travels)
        EXPECT_TRUE(t.retracted) << "line " << t.line;
}

} // namespace
