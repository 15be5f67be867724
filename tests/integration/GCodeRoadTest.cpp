// End to end: STL files through the whole road to G-code, the way the save action writes
// them, read back by the test reader as a printer would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include <omp.h>

#include "slicing/SliceLayer.h"
#include "slicing/gcode/GCodeExport.h"
#include "slicing/gcode/SequentialFileWriters.h"
#include "support/GCodeReader.h"
#include "support/TestPaths.h"
#include "tests/integration/QuickJobLauncher.h"
#include "support/LogCapture.h"

namespace {

struct RoadCase {
    const char* what;
    const char* file;
    double unitFactor; // micrometres per file unit
    bool yUp;
    PrintMode printMode;
    bool raft;
    bool supports;
    uint32_t extruders;
    // the same sliced job written in each; UltiGCode last, as writing it turns on the
    // firmware retraction of the job's extruders
    std::vector<GCodeDialect> dialects;
};

// the dialects and the print modes by initial, to keep the rows short
constexpr GCodeDialect R = GCodeDialect::RepRap, M = GCodeDialect::Makerbot,
                       U = GCodeDialect::UltiGCode, G = GCodeDialect::Griffin;
constexpr PrintMode Cont = PrintModeContinuousSlices, Part = PrintModePartialSequentialMeshes,
                    Seq = PrintModeSequentialMeshes;

const RoadCase kRoads[] = {
    // a 47 mm bunny keeps the case short; all four dialects from one slicing
    {"bunny", "objects/bunny.bin.stl", 3e5, true, Cont, false, false, 1, {R, M, G, U}},
    {"gear wheel", "objects/gearwheel.bin.stl", 1000.0, false, Cont, false, false, 1, {R, M, G, U}},
    {"cube, partial sequential", "polytopes/cube.bin.stl", 5000.0, false, Part, false, false, 1, {R}},
    {"cube, sequential", "polytopes/cube.bin.stl", 5000.0, false, Seq, false, false, 1, {R}},
    {"cube on a raft", "polytopes/cube.bin.stl", 5000.0, false, Cont, true, false, 1, {R}},
    {"cube with supports", "polytopes/cube.bin.stl", 5000.0, false, Cont, false, true, 1, {R}},
    // two tools in every dialect: one E axis shared by the tools, or Makerbot's two
    {"cube, two tools", "polytopes/cube.bin.stl", 5000.0, false, Cont, false, false, 2, {R, M, G, U}},
    {"gear with supports, two tools", "objects/gearwheel.bin.stl", 1000.0, false, Cont, false, true,
     2, {R, M, G, U}},
};

// Volume enclosed by the facets, in cubic millimetres (micrometre coordinates).
double meshVolume(const MeshModel& m)
{
    double v = 0.0;
    for (const MeshTriangle& t : m.triangles)
        v += (t.x0 * (t.y1 * t.z2 - t.z1 * t.y2) - t.y0 * (t.x1 * t.z2 - t.z1 * t.x2) +
              t.z0 * (t.x1 * t.y2 - t.y1 * t.x2)) / 6.0;
    return std::fabs(v) * 1e-9;
}

double ringLengthMm(const ClipperLib::Path& ring)
{
    double length = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const ClipperLib::IntPoint& a = ring[i];
        const ClipperLib::IntPoint& b = ring[(i + 1) % ring.size()];
        length += std::hypot(double(b.X - a.X), double(b.Y - a.Y));
    }
    return length / 1000.0;
}

// The Griffin header holds the job's estimate and a train for every tool used.
void expectGriffinHeader(const std::string& text, const CommonSlicer& job)
{
    auto value = [&](const std::string& key) {
        const size_t at = text.find("\n;" + key + ":");
        if (at == std::string::npos || at > text.find(";END_OF_HEADER"))
            return std::string();
        const size_t start = at + key.size() + 3;
        return text.substr(start, text.find('\n', start) - start);
    };
    ASSERT_EQ(text.rfind(";START_OF_HEADER\n", 0), 0u);
    const double seconds = job.timePlanner.totalTime();
    ASSERT_FALSE(value("PRINT.TIME").empty());
    EXPECT_NEAR(std::stod(value("PRINT.TIME")), seconds, seconds * 0.01);
    ASSERT_FALSE(job.toolUse.empty());
    for (const auto& entry : job.toolUse) {
        const std::string train = "EXTRUDER_TRAIN." + entry.first.substr(1);
        SCOPED_TRACE(train);
        ASSERT_FALSE(value(train + ".INITIAL_TEMPERATURE").empty());
        EXPECT_DOUBLE_EQ(std::stod(value(train + ".INITIAL_TEMPERATURE")),
                         entry.second.temperature);
        ASSERT_FALSE(value(train + ".MATERIAL.VOLUME_USED").empty());
        EXPECT_NEAR(std::stod(value(train + ".MATERIAL.VOLUME_USED")), entry.second.volumeMm3,
                    1.0);
        EXPECT_GT(entry.second.volumeMm3, 0.0);
        EXPECT_EQ(value(train + ".NOZZLE.DIAMETER"), "0.4");
    }
}

// The settings of every road: the defaults users compare slicers with, one skirt loop.
harness::QuickJobSettings roadSettings(PrintMode printMode, uint32_t extruders)
{
    harness::QuickJobSettings settings;
    settings.printOrder = true;
    settings.firstLayerHeight = 0.2;
    settings.infillDensity = 20.0;
    settings.topBottomLayers = 3;
    settings.skirtLoops = 1;
    settings.printMode = printMode;
    settings.extruders = extruders;
    return settings;
}

// A case's text as a test name.
std::string testName(const char* what)
{
    std::string name = what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

class GCodeRoadTest : public testing::TestWithParam<RoadCase> {};

TEST_P(GCodeRoadTest, EveryFileReadsBackAsThePrinterWouldRunIt)
{
    const RoadCase& c = GetParam();
    const std::string path = stlModel(c.file);
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "missing test mesh " << c.file;
    const auto previous = std::filesystem::current_path();
    const std::filesystem::path dir = scratchDir("GCodeRoad");
    std::filesystem::current_path(dir);

    harness::QuickJobSettings settings = roadSettings(c.printMode, c.extruders);
    settings.raft = c.raft;
    settings.supports = c.supports;
    harness::QuickJobLauncher launcher(settings);
    MeshModel* model = launcher.readMesh(path, c.unitFactor);
    ASSERT_NE(model, nullptr) << launcher.readError;
    const double volume = meshVolume(*model);
    double rotation[16];
    harness::yUpToZUp(rotation);
    // the cube in print modes 1 and 2 comes twice, so there is something to sequence
    const bool twice = c.printMode != 0;
    launcher.addMesh(model, c.file, twice ? std::vector<std::pair<double, double>>{{-20, 0}, {20, 0}}
                                           : std::vector<std::pair<double, double>>{{0, 0}},
                     c.yUp ? rotation : nullptr);
    QuickSlicer& job = launcher.launch();
    if (c.printMode == 1)
        job.clearanceHeight = 5.0;
    job.run(nullptr, nullptr, nullptr, nullptr, nullptr);

    // the inset rings alone are a lower bound of what the file extrudes
    double ringsVolume = 0.0;
    for (const SliceTable& table : job.slices)
        for (const SliceLayer* s : table)
            for (const TravelOrderPath& level : s->islands.insets)
                for (const ClipperLib::Path& ring : level.paths)
                    ringsVolume += ringLengthMm(ring) * settings.extrusionWidthMicrons / 1000.0 *
                                   s->zHeight;

    for (GCodeDialect dialect : c.dialects) {
        SCOPED_TRACE(std::string(c.what) + ", dialect " +
                     std::to_string(gcodeDialectNumber(dialect)));
        for (SlicerProjectMesh* mesh : job.meshes)
            for (SlicerProjectInstance* instance : mesh->instances)
                for (SlicerConfiguration* configuration : instance->configurations)
                    configuration->dialect = dialect;
        const std::string out = (dir / "road.gcode").string();
        captureLog();
        std::string error;
        const bool written = harness::writeAsSaved(job, out, error);
        const std::string log = capturedLog();
        ASSERT_TRUE(written) << error;
        // every ring level has its tool: none is left out of the file
        EXPECT_EQ(log.find("No extruder for level"), std::string::npos) << log.substr(0, 2000);

        std::vector<std::string> files;
        if (c.printMode == 2)
            for (size_t g = 0; g < job.slices.size(); ++g)
                files.push_back((dir / ("road_" + std::to_string(g) + ".gcode")).string());
        else
            files.push_back(out);
        double filamentMm = 0.0;
        std::map<std::string, double> extrudedByTool;
        for (size_t f = 0; f < files.size(); ++f) {
            const gcodereader::Report r = gcodereader::readGCode(
                readFileBytes(files[f]), 1e-4,
                dialect == GCodeDialect::Makerbot ? gcodereader::EAxes::PerTool : gcodereader::EAxes::Shared);
            EXPECT_TRUE(r.ok()) << files[f] << "\n" << r.errorText();
            for (const auto& e : r.filamentMm)
                filamentMm += e.second;
            for (const auto& e : r.extrudedMm)
                extrudedByTool[e.first] += e.second;
            // an UltiGCode file's E counts cubic millimetres of the settings' filament
            const double area = M_PI * settings.filamentDiameter * settings.filamentDiameter / 4.0;
            if (dialect == GCodeDialect::UltiGCode) {
                EXPECT_EQ(r.flavor, "UltiGCode");
                for (const auto& e : r.extrudedMm3) {
                    filamentMm += e.second / area;
                    extrudedByTool[e.first] += e.second / area;
                }
            }
            if (dialect == GCodeDialect::Griffin && c.printMode == PrintModeContinuousSlices)
                expectGriffinHeader(readFileBytes(files[f]), job);
            // Z of every slice block equals the slice's height
            size_t checked = 0;
            for (const gcodereader::SliceBlock& b : r.blocks) {
                // print mode 2 writes one file per instance, in instance order
                const size_t instance = b.instanceNamed ? b.instance : f;
                if (c.printMode == 2)
                    EXPECT_FALSE(b.instanceNamed) << b.line;
                const SliceTable& table = b.raft ? job.raftSlices.at(instance)
                                                 : job.slices.at(instance);
                ASSERT_LT(b.layer, table.size());
                EXPECT_NEAR(b.accZHeight, table[b.layer]->accZHeight, 1e-3);
                if (!std::isnan(b.firstExtrusionZ)) {
                    EXPECT_NEAR(b.firstExtrusionZ, b.accZHeight, 6e-4) << b.layer; // Z has three decimals
                    ++checked;
                }
            }
            EXPECT_GT(checked, 0u);
            for (const gcodereader::Extrusion& e : r.extrusions) {
                EXPECT_GE(e.x, 0.0) << "line " << e.line;
                EXPECT_LE(e.x, settings.bedWidth) << "line " << e.line;
                EXPECT_GE(e.y, 0.0) << "line " << e.line;
                EXPECT_LE(e.y, settings.bedDepth) << "line " << e.line;
            }
            if (c.extruders == 2)
                EXPECT_EQ(r.toolsUsed, (std::set<std::string>{"T0", "T1"}));
        }
        // what each tool lays down is what the statistics counted for it
        EXPECT_EQ(extrudedByTool.size(), job.toolUse.size());
        for (const auto& entry : job.toolUse)
            EXPECT_NEAR(extrudedByTool[entry.first], entry.second.filamentMm,
                        entry.second.filamentMm * 1e-3)
                << entry.first;
        const double radius = settings.filamentDiameter / 2.0;
        const double extruded = filamentMm * M_PI * radius * radius;
        const double meshes = volume * double(twice ? 2 : 1);
        EXPECT_GT(extruded, ringsVolume * 0.95);
        // supports, raft, skirt and towers print outside the mesh
        if (!c.raft && !c.supports && c.extruders == 1)
            EXPECT_LT(extruded, meshes * 1.05);
    }
    std::filesystem::current_path(previous);
}

// The travel stage makes the layer regions on the team's threads ahead of its planner, the
// cooling walks the slices it has planned on a thread of its own, and the steps before it
// split their work over the cores: one thread writes the same bytes.
struct ThreadRoadCase {
    const char* what;
    uint32_t extruders;
    PrintMode printMode;
};

const ThreadRoadCase kThreadRoads[] = {
    {"bunny", 1, Cont},                   // skirt, skins, retractions tested against two layers
    {"bunny, two tools", 2, Cont},        // wipe towers: tower tours take their own region
    {"bunny, partial sequential", 1, Part},  // a stage that makes its regions as it goes
    // the cooling walks each mesh's slices in its own order, behind the planner's
    {"bunny, two tools, sequential meshes", 2, Seq},
};

// `nested`: the job runs inside a parallel region, where no step gets a team of its own.
std::string bunnyFile(const ThreadRoadCase& c, int threads, const std::filesystem::path& dir,
                      bool nested = false)
{
    harness::QuickJobLauncher launcher(roadSettings(c.printMode, c.extruders));
    MeshModel* model = launcher.readMesh(stlModel("objects/bunny.bin.stl"), 3e5);
    if (!model)
        return {};
    double rotation[16];
    harness::yUpToZUp(rotation);
    launcher.addMesh(model, "bunny", {{0, 0}}, rotation);
    const int cores = omp_get_max_threads();
    omp_set_num_threads(threads);
    QuickSlicer& job = launcher.launch();
    const std::string out = (dir / ("threads" + std::to_string(threads) +
                                    (nested ? "-nested" : "") + ".gcode")).string();
    bool written = false;
    const auto slice = [&] {
        job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
        std::string error;
        written = harness::writeAsSaved(job, out, error);
    };
    if (nested) {
        const int levels = omp_get_max_active_levels();
        omp_set_max_active_levels(1);
#pragma omp parallel num_threads(2)
        {
#pragma omp master
            slice();
        }
        omp_set_max_active_levels(levels);
    } else {
        slice();
    }
    omp_set_num_threads(cores);
    if (!written)
        return {};
    if (c.printMode != 2)
        return readFileBytes(out);
    // one file per instance
    std::string all;
    for (const std::string& name : sequentialFileNames(job, out))
        all += readFileBytes(name);
    return all;
}

// The files of two runs of one case in a scratch folder of its own: on `threadsA`, and on
// `threadsB` inside a parallel region when `nestedB`.
std::pair<std::string, std::string> twoBunnyFiles(const ThreadRoadCase& c, const char* folder,
                                                  int threadsA, int threadsB, bool nestedB)
{
    const auto previous = std::filesystem::current_path();
    const std::filesystem::path dir = scratchDir(folder);
    std::filesystem::current_path(dir);
    std::pair<std::string, std::string> files{bunnyFile(c, threadsA, dir),
                                              bunnyFile(c, threadsB, dir, nestedB)};
    std::filesystem::current_path(previous);
    return files;
}

class GCodeRoadThreads : public testing::TestWithParam<ThreadRoadCase> {};

TEST_P(GCodeRoadThreads, OneThreadWritesTheSameFileAsAllCores)
{
    const ThreadRoadCase& c = GetParam();
    if (!std::filesystem::exists(stlModel("objects/bunny.bin.stl")))
        GTEST_SKIP() << "missing test mesh";
    const auto [one, all] =
        twoBunnyFiles(c, "GCodeRoadThreads", 1, std::max(2, omp_get_max_threads()), false);
    ASSERT_GT(one.size(), 100000u);
    // the first differing line, rather than a megabyte dump
    size_t at = 0;
    while (at < one.size() && at < all.size() && one[at] == all[at])
        ++at;
    if (at < one.size() || at < all.size()) {
        const size_t from = one.rfind('\n', at) == std::string::npos ? 0 : one.rfind('\n', at) + 1;
        FAIL() << "files differ from byte " << at << ": \"" << one.substr(from, 80)
               << "\" against \"" << all.substr(from, 80) << "\"";
    }
}

// Inside a parallel region the travel stage gets no threads for its regions: the planner
// makes them all instead of waiting for makers that never start.
TEST(GCodeRoadNested, AJobInsideAParallelRegionWritesTheSameFile)
{
    if (!std::filesystem::exists(stlModel("objects/bunny.bin.stl")))
        GTEST_SKIP() << "missing test mesh";
    const int cores = std::max(4, omp_get_max_threads());
    const auto [alone, nested] =
        twoBunnyFiles(kThreadRoads[0], "GCodeRoadNested", cores, cores, true);
    ASSERT_GT(alone.size(), 100000u);
    EXPECT_TRUE(alone == nested) << "sizes " << alone.size() << " and " << nested.size();
}

INSTANTIATE_TEST_SUITE_P(Roads, GCodeRoadThreads, testing::ValuesIn(kThreadRoads),
                         [](const testing::TestParamInfo<ThreadRoadCase>& info) {
                             return testName(info.param.what);
                         });

INSTANTIATE_TEST_SUITE_P(Roads, GCodeRoadTest, testing::ValuesIn(kRoads),
                         [](const testing::TestParamInfo<RoadCase>& info) {
                             return testName(info.param.what);
                         });

} // namespace
