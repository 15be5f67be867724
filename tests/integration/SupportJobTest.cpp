// Quick jobs with supports on, checked slice by slice right after the supports step.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "slicing/SliceLayer.h"
#include "slicing/SlicingStatusBar.h"
#include "slicing/gcode/GCodeExport.h"
#include "slicing/supports/SupportSlices.h"
#include "support/LiveAllocations.h"
#include "support/TestPaths.h"
#include "tests/integration/QuickJobLauncher.h"
#include "tests/integration/SliceChecks.h"
#include "tests/slicing/JobFixtures.h"

namespace {

using slicechecks::addBox;

// Keeps every slice's outline and support regions when the supports step is done (the
// outline step empties them later).
class SupportProbe : public SlicingStatusBar {
public:
    explicit SupportProbe(const CommonSlicer& slicer) : job(slicer) {}
    void showMessage(const std::string& text) override
    {
        // The run reports progress as text, so the whole string has to match, and a message from
        // any other step is ignored.
        if (text != "Slicing progress: Supports [DONE]")
            return;
        // Starting from empty keeps one entry per slice even if the same message arrives again.
        slices.clear();
        // The slices of all instances go into one flat list, in instance order. For a job with a
        // single instance, entry k is therefore slice k of job.slices[0], which supportVolume
        // relies on.
        for (const SliceTable& table : job.slices)
            for (const SliceLayer* slice : table) {
                Seen seen;
                seen.outline = slice->contours.closedPolygons;
                seen.airGap = slice->airGap != 0;
                // A record without a region still adds an empty Paths, so each slice has six
                // entries in this fixed order and two runs can be compared entry by entry.
                for (const SupportSlices* record :
                     {slice->bedSupports, slice->bedSupports2, slice->bedSupports3,
                      slice->objectSupports, slice->objectSupports2, slice->objectSupports3})
                    seen.regions.push_back(hasRegion(record) ? regionOf(*record)
                                                             : ClipperLib::Paths());
                slices.push_back(std::move(seen));
            }
    }
    // Holds copies rather than pointers into the slice, so the checks can read it after the run
    // has finished.
    struct Seen {
        ClipperLib::Paths outline;
        bool airGap = false;
        std::vector<ClipperLib::Paths> regions;
    };
    // Only a reference, so the job has to outlive the probe's use of it.
    const CommonSlicer& job;
    std::vector<Seen> slices;
};

// Area of the region (even-odd) inside `mask` (non-zero).
double overlapArea(const ClipperLib::Paths& region, const ClipperLib::Paths& mask)
{
    // The even-odd rule makes a hole in the region count as empty whichever way its path turns.
    // Coordinates are in micrometres, so the area is in square micrometres.
    ClipperLib::Clipper clipper;
    clipper.AddPaths(region, ClipperLib::ptSubject, true);
    clipper.AddPaths(mask, ClipperLib::ptClip, true);
    ClipperLib::Paths inside;
    clipper.Execute(ClipperLib::ctIntersection, inside, ClipperLib::pftEvenOdd,
                    ClipperLib::pftNonZero);
    return std::fabs(slicechecks::netArea(inside));
}


// One parameter set for a whole job. A null file selects the built shelf, which is already in
// micrometres, so its unitFactor is not read.
struct Case {
    const char* name;
    const char* file; // corpus file, or null for the built shelf
    double unitFactor;
    bool yUp;
    double airGap; // mm, top and bottom gaps
    // Checked in both directions: true demands at least one support region, false demands none at
    // all.
    bool needsSupport;
};

// When the mesh cannot be read, ran stays false and probe stays null, so ran has to be checked
// first. Members are destroyed in reverse order, so the probe goes before the launcher.
struct SupportRun {
    std::unique_ptr<harness::QuickJobLauncher> launcher;
    std::unique_ptr<SupportProbe> probe;
    bool ran = false;
};

// Builds the settings and the mesh, launches the job and runs it with the given number of threads.
// An unreadable corpus file returns early, which the test turns into a skip.
std::unique_ptr<SupportRun> run(const Case& c, int threads)
{
    auto r = std::make_unique<SupportRun>();
    harness::QuickJobSettings settings;
    settings.supports = true;
    settings.infillDensity = 15.0;
    for (SupportLayerSettings* block :
         {&settings.supportSection.bedTop, &settings.supportSection.objectTop,
          &settings.supportSection.objectBottom})
        block->AirGap = c.airGap;
    r->launcher = std::make_unique<harness::QuickJobLauncher>(settings);
    MeshModel* model = nullptr;
    if (c.file) {
        model = r->launcher->readMesh(stlModel(c.file), c.unitFactor);
        if (!model)
            return r;
    } else {
        // a block and, 5 mm above it, a wider shelf that starts in the air
        auto shelf = std::make_unique<MeshModel>();
        addBox(*shelf, 0, 0, 0, 20000, 20000, 5000);
        // The shelf reaches y = 40 mm but the block only 20 mm, so half of it hangs over the block
        // and half over the bed.
        addBox(*shelf, 0, 0, 10000, 20000, 40000, 12000);
        model = shelf.get();
        // Moving the unique_ptr hands over ownership without moving the mesh, so model still
        // points at it.
        r->launcher->models.push_back(std::move(shelf));
    }
    double rotation[16];
    harness::yUpToZUp(rotation);
    r->launcher->addMesh(model, c.name, {{0, 0}}, c.yUp ? rotation : nullptr);
    QuickSlicer& job = r->launcher->launch();
    r->probe = std::make_unique<SupportProbe>(job);
    // The OpenMP thread count outlasts this function, so it is put back for whatever runs next.
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);
    job.run(r->probe.get(), nullptr, nullptr, nullptr, nullptr);
    omp_set_num_threads(before);
    r->ran = true;
    return r;
}

class SupportJobTest : public testing::TestWithParam<Case> {};

TEST_P(SupportJobTest, SupportsKeepClearOfTheModelAndIgnoreTheThreadCount)
{
    const Case& c = GetParam();
    const std::unique_ptr<SupportRun> all = run(c, omp_get_num_procs());
    if (!all->ran)
        GTEST_SKIP() << "missing test mesh " << c.file;
    // Refers into the first run's probe, so that run has to stay alive until the comparison at the
    // end.
    const auto& slices = all->probe->slices;
    ASSERT_FALSE(slices.empty());
    // withSupport counts regions, so one slice can add up to six, while thin counts slices.
    size_t withSupport = 0, thin = 0;
    for (size_t k = 0; k < slices.size(); ++k) {
        const auto& seen = slices[k];
        thin += seen.airGap;
        // clearance 0.4 mm less 2 micrometres of rounding
        const ClipperLib::Paths keepOut = slicechecks::offset(seen.outline, 400.0 - 2.0);
        for (const ClipperLib::Paths& region : seen.regions) {
            if (region.empty())
                continue;
            ++withSupport;
            // The limit only absorbs rounding. A region 390 micrometres from the outline along 1
            // mm would overlap the 398 micrometre band by 8 x 1000 = 8000 square micrometres and
            // fail.
            EXPECT_LT(overlapArea(region, keepOut), 1.0)
                << c.name << " slice " << k;
        }
    }
    EXPECT_EQ(withSupport > 0, c.needsSupport) << c.name;
    // Only the shelf's gap of 0.1 mm enters here; the 0.2 mm cases fail the strict comparison.
    if (c.airGap > 0.0 && c.airGap < 0.2) {
        EXPECT_GT(thin, 0u) << c.name;
    }

    const std::unique_ptr<SupportRun> one = run(c, 1);
    // Equal sizes are required before the loop indexes both lists with the same k.
    ASSERT_EQ(one->probe->slices.size(), slices.size());
    for (size_t k = 0; k < slices.size(); ++k) {
        // Paths compare point by point and in order, so a result that merely covers the same area
        // in another order fails too.
        EXPECT_EQ(one->probe->slices[k].outline, slices[k].outline) << c.name << " slice " << k;
        EXPECT_EQ(one->probe->slices[k].regions, slices[k].regions) << c.name << " slice " << k;
    }
}

const Case kCases[] = {
    {"Bunny", "objects/bunny.bin.stl", 3e5, true, 0.2, true},
    {"GearWheel", "objects/gearwheel.bin.stl", 1000.0, false, 0.2, false}, // no overhang
    {"ShelfWithThinGap", nullptr, 1.0, false, 0.1, true},
};

INSTANTIATE_TEST_SUITE_P(Supports, SupportJobTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace

namespace {

// A wedge 5 mm deep whose right side leans out 65 degrees from the vertical over 20 mm:
// a 0.2 mm layer overhangs the one below by 429 micrometres, beyond the 346 that 60
// degrees allow. Tall, so that where the last slice ends (0.1 mm apart with the two first
// layers) is small beside the whole.
void addWedge(MeshModel& m)
{
    const double h = 20000.0, lean = h * std::tan(65.0 * M_PI / 180.0), depth = 5000.0;
    const double a[3] = {0, 0, 0}, b[3] = {10000, 0, 0}, c[3] = {10000 + lean, 0, h},
                 d[3] = {0, 0, h};
    const double a2[3] = {0, depth, 0}, b2[3] = {10000, depth, 0},
                 c2[3] = {10000 + lean, depth, h}, d2[3] = {0, depth, h};
    // Each face lists its corners counter-clockwise as seen from outside, so the normals point
    // outwards; for a, a2, b2, b it points down. Neighbouring faces reuse the same corner values,
    // so their edges meet exactly.
    const double* faces[6][4] = {{a, b, c, d},    {a2, d2, c2, b2}, {a, a2, b2, b},
                                 {d, c, c2, d2},  {a, d, d2, a2},   {b, b2, c2, c}};
    for (const auto& f : faces) {
        const double quad[4][3] = {{f[0][0], f[0][1], f[0][2]}, {f[1][0], f[1][1], f[1][2]},
                                   {f[2][0], f[2][1], f[2][2]}, {f[3][0], f[3][1], f[3][2]}};
        jobfixtures::addQuad(m, quad);
    }
}

// Support volume in cubic millimetres once the supports step is done.
double supportVolume(double firstLayer)
{
    harness::QuickJobSettings settings;
    settings.supports = true;
    settings.firstLayerHeight = firstLayer;
    harness::QuickJobLauncher launcher(settings);
    auto wedge = std::make_unique<MeshModel>();
    addWedge(*wedge);
    MeshModel* model = wedge.get();
    launcher.models.push_back(std::move(wedge));
    launcher.addMesh(model, "Wedge", {{0, 0}});
    QuickSlicer& job = launcher.launch();
    SupportProbe probe(job);
    job.run(&probe, nullptr, nullptr, nullptr, nullptr);
    double volume = 0.0;
    const SliceTable& slices = job.slices.at(0);
    // Areas are in square micrometres and zHeight in millimetres, so 1e-6 gives cubic millimetres:
    // a 10 x 5 mm region is 5e7, or 50 mm2, and 10 mm3 at 0.2 mm. Each slice uses its own height,
    // so a thicker first layer is weighted correctly.
    for (size_t k = 0; k < probe.slices.size() && k < slices.size(); ++k)
        for (const ClipperLib::Paths& region : probe.slices[k].regions)
            volume += std::fabs(slicechecks::netArea(region)) * 1e-6 * slices[k]->zHeight;
    return volume;
}

TEST(SupportJobTest, OverhangsFollowTheLayerHeightPrintedNotTheFirstLayer)
{
    const double even = supportVolume(0.2);
    const double thickFirst = supportVolume(0.3);
    // most of the 20 x 42.9 mm triangle under the lean, 5 mm deep
    EXPECT_GT(even, 1500.0);
    // The full triangle holds 20 x 42.9 / 2 x 5 = about 2144 mm3. Were the limit taken from the
    // 0.3 mm first layer, 60 degrees would allow 520 micrometres, more than the 429 of each step,
    // and the support would vanish instead of staying within 2 %.
    EXPECT_NEAR(thickFirst, even, 0.02 * even);
}

// A job with supports and a first layer of its own height, run, written and destroyed,
// leaves nothing behind.
TEST(SupportJobTest, AJobWithSupportsAndAFirstLayerIsFreedWhole)
{
    ASSERT_TRUE(liveallocations::available());
    const struct {
        const char* name;
        void (*build)(MeshModel&);
    } models[] = {
        {"cube", [](MeshModel& m) { addBox(m, 0, 0, 0, 10000, 10000, 10000); }},
        {"wedge", addWedge},
    };
    for (const auto& c : models) {
        SCOPED_TRACE(c.name);
        const std::string out = testing::TempDir() + "freed-" + c.name + ".gcode";
        size_t supported = 0;
        // The launcher, job, probe and export data are all created inside the lambda and destroyed
        // when it returns. The path string is built outside, so it does not count as left behind.
        const int64_t left = liveallocations::leastLeftBehind(
            [&] {
                harness::QuickJobSettings settings;
                settings.supports = true;
                settings.firstLayerHeight = 0.3;
                harness::QuickJobLauncher launcher(settings);
                auto mesh = std::make_unique<MeshModel>();
                c.build(*mesh);
                MeshModel* model = mesh.get();
                launcher.models.push_back(std::move(mesh));
                launcher.addMesh(model, c.name, {{0, 0}});
                QuickSlicer& job = launcher.launch();
                SupportProbe probe(job);
                job.run(&probe, nullptr, nullptr, nullptr, nullptr);
                job.runGCodeSetup(nullptr);
                PrintModeRecord mode;
                std::string error;
                EXPECT_TRUE(GCode(job, out, mode, job.gcodePrefix, job.gcodeSuffix, error)) << error;
                // Reset on every call, so the count describes one run even when the lambda is
                // called repeatedly.
                supported = 0;
                for (const SupportProbe::Seen& seen : probe.slices)
                    for (const ClipperLib::Paths& region : seen.regions)
                        supported += !region.empty();
            },
            3);
        EXPECT_EQ(left, 0);
        // The cube has upright walls and no overhang, so only the wedge has to prove that support
        // regions existed.
        if (std::string(c.name) == "wedge")
            EXPECT_GT(supported, 0u);  // the supports step made regions to free
    }
}

} // namespace
