// End to end: STL files through a quick job's whole run, checked as a user would check
// the sliced result. Each job runs once per test program and is shared by the checks.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "slicing/SliceInfillData.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicingReport.h"
#include "slicing/SlicingStatusBar.h"
#include "support/TestPaths.h"
#include "tests/integration/QuickJobLauncher.h"
#include "tests/integration/SliceChecks.h"
#include "support/LogCapture.h"

using namespace slicechecks;

namespace {

constexpr const char* kContoursDone = "Slicing progress: Polygons extraction [DONE]";
constexpr const char* kInfillsDone = "Slicing progress: Infills [DONE]";

// The infill regions of one slice, as the infill step left them (the job frees them after).
struct SliceRegions {
    ClipperLib::Paths infill, top, bottom;
};

// The status bar of the run. When the polygons extraction reports it is done, it keeps a
// copy of every slice's contours: the run empties them again after the travel step.
class ContourProbe : public SlicingStatusBar {
public:
    explicit ContourProbe(const CommonSlicer& slicer) : job(slicer) {}

    void showMessage(const std::string& text) override
    {
        messages.push_back(text);
        if (text == kInfillsDone)
            keepRegions();
        if (text != kContoursDone)
            return;
        contours.clear();
        openIssue.clear();
        for (const SliceTable& table : job.slices) {
            contours.emplace_back();
            openIssue.emplace_back();
            for (const SliceLayer* slice : table) {
                contours.back().push_back(slice->contours.closedPolygons);
                openIssue.back().push_back(slice->contours.openPolygonIssue);
            }
        }
    }

    void keepRegions()
    {
        regions.clear();
        for (const SliceTable& table : job.slices) {
            regions.emplace_back();
            for (const SliceLayer* slice : table) {
                const SliceInfillData* d = slice->infillData;
                regions.back().push_back(d ? SliceRegions{d->infillRegion, d->topRegion,
                                                          d->bottomRegion}
                                           : SliceRegions());
            }
        }
    }

    const CommonSlicer& job;
    std::vector<std::string> messages;
    std::vector<std::vector<ClipperLib::Paths>> contours; // [instance][slice]
    std::vector<std::vector<SliceRegions>> regions;       // [instance][slice]
    std::vector<std::vector<bool>> openIssue;
};

struct Report : SlicingReport {
    std::string html;
    std::string criticalHtml() const override { return html; }
    void setCriticalHtml(const std::string& text) override { html = text; }
};

struct JobCase {
    const char* name;
    const char* file;      // in the stl-models corpus
    double unitFactor;     // file units to micrometres
    bool yUp;              // stand the model up: its +y becomes +z
    std::vector<std::pair<double, double>> offsetsMm; // one per instance, from the bed centre
    size_t layerCount;     // 0: not checked exactly
    double layerAreaMm2;   // cross-section of every layer; 0: not checked
    bool thinFeatures;     // some slices may legitimately have no room for an inset
    double openBelowMm;    // the surface has holes below this height: chains stay open
};

// Layer 0.3 mm, then 0.2 mm; two insets of 0.4 mm; 25 % lines; print mode 0.
const JobCase kJobs[] = {
    // 10 mm cube (the corpus cube spans -1..1): first layer 0.3, then 0.5 ... 9.9
    {"Cube", "polytopes/cube.bin.stl", 5000.0, false, {{0, 0}}, 49, 100.0, false, 0.0},
    // two instances side by side in print mode 0: same layers, no overlap
    {"TwoCubes", "polytopes/cube.bin.stl", 5000.0, false, {{-15, 0}, {15, 0}}, 49, 100.0,
     false, 0.0},
    // 46 mm tall bunny, ~69,000 facets, with thin ears; its base has holes up to 7.9 mm
    {"Bunny", "objects/bunny.bin.stl", 3e5, true, {{0, 0}}, 0, 0.0, true, 8.0},
    // 8 mm gear wheel of 41.7 mm diameter with a bore: first layer 0.3, then 0.5 ... 7.9
    {"GearWheel", "objects/gearwheel.bin.stl", 1000.0, false, {{0, 0}}, 39, 0.0, false, 0.0},
};

// One run of one case, shared by the checks of that case.
struct JobRun {
    std::unique_ptr<harness::QuickJobLauncher> launcher;
    QuickSlicer* job = nullptr;
    std::unique_ptr<ContourProbe> probe;
    Report report;
    std::string log;
    std::vector<double> placedZMin, placedZMax; // per instance, micrometres
    std::vector<std::unique_ptr<MeshModel>> placed; // per instance, as the job places it
};

void PrintTo(const JobCase& c, std::ostream* os) { *os << c.name; }

std::map<std::string, std::unique_ptr<JobRun>>& runs()
{
    static std::map<std::string, std::unique_ptr<JobRun>> cache;
    return cache;
}

// `copies` copies of the model side by side in x, 10 % of its width apart, in one mesh.
void tileInX(MeshModel& m, int copies)
{
    const std::vector<MeshTriangle> one = m.triangles;
    const double step = (m.box.xMax - m.box.xMin) * 1.1;
    for (int c = 1; c < copies; ++c)
        for (MeshTriangle t : one) {
            t.x0 += step * c;
            t.x1 += step * c;
            t.x2 += step * c;
            m.triangles.push_back(t);
            m.box.extendTriangle(t.x0, t.x1, t.x2, t.y0, t.y1, t.y2, t.z0, t.z1, t.z2);
        }
}

std::unique_ptr<JobRun> runJob(const JobCase& c, int copies = 1)
{
    auto r = std::make_unique<JobRun>();
    r->launcher = std::make_unique<harness::QuickJobLauncher>();
    MeshModel* model = r->launcher->readMesh(stlModel(c.file), c.unitFactor);
    if (!model)
        return r;
    if (copies > 1)
        tileInX(*model, copies);
    double rotation[16];
    harness::yUpToZUp(rotation);
    r->launcher->addMesh(model, c.name, c.offsetsMm, c.yUp ? rotation : nullptr);
    for (const SlicerProjectInstance* instance : r->launcher->project.meshes[0]->instances) {
        r->placed.emplace_back(model->transformedCopy(instance->transform));
        r->placedZMin.push_back(r->placed.back()->box.zMin);
        r->placedZMax.push_back(r->placed.back()->box.zMax);
    }
    r->job = &r->launcher->launch();
    r->probe = std::make_unique<ContourProbe>(*r->job);
    captureLog();
    r->job->run(r->probe.get(), nullptr, nullptr, nullptr, &r->report);
    r->log = capturedLog();
    return r;
}

class SlicingJobTest : public testing::TestWithParam<JobCase> {
public:
    // Runs in a scratch folder so that "bench_stats.csv" lands there.
    static void SetUpTestSuite()
    {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(scratchDir("SlicingJobTest"));
    }
    static void TearDownTestSuite()
    {
        runs().clear();
        std::filesystem::current_path(previous);
    }

protected:
    void SetUp() override
    {
        const JobCase& c = GetParam();
        std::unique_ptr<JobRun>& slot = runs()[c.name];
        if (!slot)
            slot = runJob(c);
        run = slot.get();
        ASSERT_NE(run->job, nullptr) << "cannot read " << c.file;
        job = run->job;
    }

    // Slices whose top lies below the top of the instance's mesh must cut it.
    bool cutsMesh(size_t instance, const SliceLayer* slice) const
    {
        return slice->accZHeight * 1000.0 < run->placedZMax[instance] - 1.0;
    }

    static std::filesystem::path previous;
    JobRun* run = nullptr;
    QuickSlicer* job = nullptr;
};

std::filesystem::path SlicingJobTest::previous;

} // namespace

TEST_P(SlicingJobTest, ModelStandsOnTheBedInsideItsOutline)
{
    const JobCase& c = GetParam();
    ASSERT_EQ(job->getNumberOfMeshInstances(), c.offsetsMm.size());
    for (size_t i = 0; i < run->placedZMin.size(); ++i) {
        EXPECT_NEAR(run->placedZMin[i], 0.0, 1.0) << "instance " << i;
        EXPECT_LE(run->placedZMax[i], job->bedMaxZ * 1000.0);
    }
    ASSERT_EQ(run->launcher->sha1s.size(), 1u);
    EXPECT_EQ(run->launcher->sha1s[0].size(), 40u);
}

TEST_P(SlicingJobTest, LayersStackFromTheFirstLayerToTheMeshTop)
{
    const JobCase& c = GetParam();
    const harness::QuickJobSettings& s = run->launcher->settings;
    ASSERT_EQ(job->slices.size(), c.offsetsMm.size());
    for (size_t n = 0; n < job->slices.size(); ++n) {
        const SliceTable& table = job->slices[n];
        ASSERT_FALSE(table.empty());
        if (c.layerCount) {
            EXPECT_EQ(table.size(), c.layerCount);
        }
        EXPECT_DOUBLE_EQ(table[0]->zHeight, s.firstLayerHeight);
        EXPECT_NEAR(table[0]->accZHeight, s.firstLayerHeight, 1e-9);
        for (size_t j = 1; j < table.size(); ++j) {
            ASSERT_DOUBLE_EQ(table[j]->zHeight, s.layerHeight) << "slice " << j;
            ASSERT_NEAR(table[j]->accZHeight, table[j - 1]->accZHeight + s.layerHeight, 1e-6)
                << "slice " << j;
            EXPECT_EQ(table[j]->insertedByMerger, 0) << "slice " << j;
        }
        // the last layer reaches the top of the mesh to within one layer, not beyond it
        const double top = table.back()->accZHeight;
        const double meshTop = run->placedZMax[n] / 1000.0;
        EXPECT_GT(top, meshTop - s.layerHeight - 1e-6);
        EXPECT_LE(top, meshTop + s.layerHeight + 1e-6);
    }
}

TEST_P(SlicingJobTest, ContoursAreClosedOnEveryLayer)
{
    const JobCase& c = GetParam();
    const ContourProbe& probe = *run->probe;
    ASSERT_EQ(probe.contours.size(), job->slices.size()) << "no contour snapshot taken";
    for (size_t n = 0; n < job->slices.size(); ++n) {
        for (size_t j = 0; j < job->slices[n].size(); ++j) {
            const SliceLayer* slice = job->slices[n][j];
            const ClipperLib::Paths& contours = probe.contours[n][j];
            if (!cutsMesh(n, slice))
                continue;
            ASSERT_FALSE(contours.empty()) << "instance " << n << " slice " << j;
            const bool holed = slice->accZHeight < c.openBelowMm;
            if (!holed) {
                EXPECT_FALSE(probe.openIssue[n][j]) << "open chains left, slice " << j;
            }
            for (const ClipperLib::Path& p : contours) {
                EXPECT_GE(p.size(), 3u) << "slice " << j;
                EXPECT_GT(std::fabs(ClipperLib::Area(p)), 0.0) << "slice " << j;
            }
            // outer contours and holes neither overlap nor cross
            const double net = netArea(contours);
            ASSERT_GT(net, 0.0) << "slice " << j;
            EXPECT_NEAR(unionArea(contours), net, 1e-6 * net + 1e3) << "slice " << j;
            if (c.layerAreaMm2 > 0) {
                EXPECT_NEAR(net / 1e6, c.layerAreaMm2, 0.01) << "slice " << j;
            }
            // the mesh's own cross-section at the slice plane; the 10 um point cleaning may
            // cut a curved outline by a few micrometres on average
            if (!holed) {
                const double plane = double(int32_t(slice->accZHeight * 1000.0));
                const double expected = std::fabs(crossSectionArea(*run->placed[n], plane));
                double perimeter = 0.0;
                for (ClipperLib::Path loop : contours) {
                    loop.push_back(loop.front());
                    perimeter += polylineLength(loop);
                }
                EXPECT_NEAR(net, expected, 5.0 * perimeter + 1e4) << "slice " << j;
            }
        }
    }
}

TEST_P(SlicingJobTest, InsetRingsLieInsideTheContours)
{
    const JobCase& c = GetParam();
    const ContourProbe& probe = *run->probe;
    const harness::QuickJobSettings& s = run->launcher->settings;
    size_t issues = 0;
    size_t cutSlices = 0;
    for (size_t n = 0; n < job->slices.size(); ++n)
        for (size_t j = 0; j < job->slices[n].size(); ++j) {
            const SliceLayer* slice = job->slices[n][j];
            if (!cutsMesh(n, slice))
                continue;
            ++cutSlices;
            const SliceIslands& islands = slice->islands;
            if (islands.insetIssue) {
                ++issues;
                continue;
            }
            ASSERT_FALSE(islands.insets.empty()) << "instance " << n << " slice " << j;
            ASSERT_LE(islands.insets.size(), s.insetCount);
            ASSERT_FALSE(islands.insets[0].paths.empty()) << "slice " << j;
            const ClipperLib::Paths& contours = probe.contours[n][j];
            const double contourArea = netArea(contours);
            ClipperLib::Paths outer = contours;
            for (size_t k = 0; k < islands.insets.size(); ++k) {
                if (islands.insets[k].paths.empty())
                    continue;
                // travel planning turns every ring counter-clockwise; even-odd gives the
                // holes back their own orientation
                ClipperLib::Paths ring;
                ClipperLib::SimplifyPolygons(islands.insets[k].paths, ring, ClipperLib::pftEvenOdd);
                // each ring lies half a width further in than the one outside it
                EXPECT_LE(areaOutside(ring, outer), 1e-6 * contourArea + 1e3)
                    << "slice " << j << " ring " << k;
                EXPECT_LT(netArea(ring), netArea(outer)) << "slice " << j << " ring " << k;
                outer = ring;
            }
            if (c.layerAreaMm2 > 0) {
                // a 10 mm square: rings 0.2 and 0.6 mm inside the contour
                ASSERT_EQ(islands.insets.size(), 2u);
                EXPECT_NEAR(netArea(islands.insets[0].paths) / 1e6, 9.6 * 9.6, 0.01);
                EXPECT_NEAR(netArea(islands.insets[1].paths) / 1e6, 8.8 * 8.8, 0.01);
            }
        }
    if (c.thinFeatures) {
        EXPECT_LT(issues, cutSlices / 20 + 1) << "too many slices without an inset";
    } else {
        EXPECT_EQ(issues, 0u);
    }
    EXPECT_EQ(run->report.html.find("Mesh to Mesh"), std::string::npos) << run->report.html;
}

TEST_P(SlicingJobTest, InfillFillsTheInsideOfEveryLayer)
{
    const JobCase& c = GetParam();
    const ContourProbe& probe = *run->probe;
    const double width = run->launcher->settings.extrusionWidthMicrons;
    for (size_t n = 0; n < job->slices.size(); ++n) {
        const SliceTable& table = job->slices[n];
        for (size_t j = 0; j < table.size(); ++j) {
            const SliceLayer* slice = table[j];
            ASSERT_NE(slice->infillData, nullptr) << "instance " << n << " slice " << j;
            if (!cutsMesh(n, slice) || slice->islands.insetIssue || slice->islands.insets.empty())
                continue;
            const SliceInfillData& d = *slice->infillData;
            ClipperLib::Paths all;
            for (const TravelOrderPath* set : {&d.infillPaths, &d.topBottomPaths, &d.topPaths,
                                               &d.bottomPaths}) {
                const ClipperLib::Paths paths = set->allPaths();
                all.insert(all.end(), paths.begin(), paths.end());
            }
            // every region wide enough for a line of its pattern gets lines
            struct Kind {
                const char* name;
                const InfillBase2D* pattern;
                const ClipperLib::Paths* region;
                const TravelOrderPath* paths;
            };
            ASSERT_LT(n, probe.regions.size());
            ASSERT_LT(j, probe.regions[n].size());
            const SliceRegions& r = probe.regions[n][j];
            const Kind kinds[] = {
                {"infill", d.infillPattern, &r.infill, &d.infillPaths},
                {"top", d.topPattern, &r.top, &d.topPaths},
                {"bottom", d.bottomPattern, &r.bottom, &d.bottomPaths},
            };
            for (const Kind& k : kinds) {
                if (k.pattern && netArea(offset(*k.region, -width)) > 1e6) {
                    EXPECT_FALSE(k.paths->empty())
                        << "no " << k.name << " paths, instance " << n << " slice " << j;
                }
            }
            // a slice with room inside its rings is filled with something
            const ClipperLib::Paths& inner = slice->islands.insets.back().paths;
            if (netArea(offset(inner, -3 * width)) > 2e6) {
                ASSERT_FALSE(all.empty()) << "no infill, instance " << n << " slice " << j;
            }
            const ClipperLib::Paths& contours = probe.contours[n][j];
            // nothing is printed outside the part; line ends may reach half a width out
            const double length = polylineLength(all);
            EXPECT_LE(lengthOutside(all, offset(contours, width / 2)), 1e-3 * length + 10.0)
                << "slice " << j;
            EXPECT_LE(lengthOutside(all, contours), 0.02 * length + width) << "slice " << j;
        }
        if (c.layerAreaMm2 <= 0)
            continue;
        // cube: solid bottom and top skins, sparse lines in between
        const SliceInfillData& bottom = *table.front()->infillData;
        const SliceInfillData& top = *table.back()->infillData;
        const SliceInfillData& middle = *table[table.size() / 2]->infillData;
        EXPECT_FALSE(bottom.bottomPaths.allPaths().empty() && bottom.topBottomPaths.allPaths().empty());
        EXPECT_FALSE(top.topPaths.allPaths().empty() && top.topBottomPaths.allPaths().empty());
        EXPECT_TRUE(middle.topPaths.allPaths().empty() && middle.bottomPaths.allPaths().empty() &&
                    middle.topBottomPaths.allPaths().empty());
        ASSERT_FALSE(middle.infillPaths.allPaths().empty());
        // 25 % lines inside the 8.8 mm inner ring: about a quarter of the solid length
        const double solidLength = 8.8e3 * 8.8e3 / width;
        const double ratio = polylineLength(middle.infillPaths.allPaths()) / solidLength;
        EXPECT_GT(ratio, 0.18);
        EXPECT_LT(ratio, 0.32);
        const double skinRatio = polylineLength(bottom.bottomPaths.allPaths()) / solidLength;
        EXPECT_GT(skinRatio, 0.8);
    }
}

TEST_P(SlicingJobTest, StepTimingsFollowTheRunOrder)
{
    const std::vector<StepTiming>& t = job->stepTimings;
    ASSERT_GE(t.size(), 6u);
    const std::vector<std::string> first = {"Model optimization", "Projection", "Polygon",
                                            "Insets", "Infills"};
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(t[i].name, first[i]);
    EXPECT_EQ(t.back().name, "Complete");
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        EXPECT_LE(t[i].start, t[i].end) << t[i].name;
        // steps run one after the other
        if (i + 2 < t.size()) {
            EXPECT_LE(t[i].end, t[i + 1].start) << t[i].name << " then " << t[i + 1].name;
        }
        EXPECT_LE(t.back().start, t[i].start) << t[i].name;
        EXPECT_GE(t.back().end, t[i].end) << t[i].name;
    }
    // every step that shows a text shows it as running, then as done
    const std::vector<std::string>& m = run->probe->messages;
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back(), "Slicing Complete");
    std::vector<std::string> steps;
    for (size_t i = 0; i + 1 < m.size(); i += 2) {
        const std::string name = m[i].substr(0, m[i].size() - std::string(" [RUNNING]").size());
        ASSERT_EQ(m[i], name + " [RUNNING]");
        ASSERT_EQ(m[i + 1], name + " [DONE]");
        steps.push_back(name.substr(std::string("Slicing progress: ").size()));
    }
    const std::vector<std::string> expected = {"Model Optimization", "Projection",
                                               "Polygons extraction", "Insets", "Infills",
                                               "Supports", "Skirt", "Brim", "Raft"};
    ASSERT_GE(steps.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + expected.size()), expected);
    EXPECT_EQ(steps.back(), "Cooling");
}

TEST_P(SlicingJobTest, WorkingDataIsReleasedAfterTheRun)
{
    for (const SlicerProjectMesh* mesh : job->meshes)
        for (const SlicerProjectInstance* instance : mesh->instances) {
            EXPECT_FALSE(instance->parts.empty());
            for (const OptimizedMesh* part : instance->parts)
                EXPECT_EQ(part, nullptr);
        }
    for (const SliceTable& table : job->slices)
        for (const SliceLayer* slice : table) {
            EXPECT_TRUE(slice->segmentTables.empty());
            EXPECT_TRUE(slice->contours.closedPolygons.empty());
            EXPECT_TRUE(slice->contours.openPolygons.empty());
        }
}

INSTANTIATE_TEST_SUITE_P(Jobs, SlicingJobTest, testing::ValuesIn(kJobs),
                         [](const testing::TestParamInfo<JobCase>& info) {
                             return std::string(info.param.name);
                         });

// Two instances of one mesh in print mode 0: each has its own slices at the same heights,
// its contours where it was placed, and the merger has nothing to insert.
TEST(SlicingJobTwoInstances, InstancesAreSlicedApartAtTheSameHeights)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(scratchDir("SlicingJobTwoInstances"));
    {
        const JobCase& c = kJobs[1];
        std::unique_ptr<JobRun> r = runJob(c);
        ASSERT_NE(r->job, nullptr);
        CommonSlicer& job = *r->job;
        ASSERT_EQ(job.slices.size(), 2u);
        ASSERT_EQ(job.slices[0].size(), job.slices[1].size());
        for (size_t j = 0; j < job.slices[0].size(); ++j) {
            EXPECT_EQ(job.slices[0][j]->accZHeight, job.slices[1][j]->accZHeight);
            EXPECT_EQ(job.slices[0][j]->insertedByMerger, 0);
            EXPECT_EQ(job.slices[1][j]->insertedByMerger, 0);
        }
        // contour centres 30 mm apart in x, around the bed centre
        for (size_t n = 0; n < 2; ++n) {
            const ClipperLib::Paths& contours = r->probe->contours[n][10];
            ASSERT_EQ(contours.size(), 1u);
            double sx = 0;
            for (const ClipperLib::IntPoint& p : contours[0])
                sx += double(p.X);
            const double cx = sx / double(contours[0].size()) / 1000.0;
            EXPECT_NEAR(cx, 100.0 + c.offsetsMm[n].first, 0.01) << "instance " << n;
        }
    }
    std::filesystem::current_path(previous);
}

// The parallel steps split slices and faces over threads; one thread must give exactly
// the same layers, rings and infill as all of them.
struct ThreadCase {
    const char* name;
    const JobCase& job;
    int copies; // tiled side by side in one mesh
};

const ThreadCase kThreadCases[] = {
    {"GearWheel", kJobs[3], 1}, // holes, teeth and many segments
    {"Bunny", kJobs[2], 1},     // open chains at the base, thin ears
    {"ThreeGearWheels", kJobs[3], 3},
};

class SlicingJobThreads : public testing::TestWithParam<ThreadCase> {};

TEST_P(SlicingJobThreads, OneThreadGivesTheSameResultAsAllCores)
{
    const ThreadCase& c = GetParam();
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(scratchDir("SlicingJobThreads"));
    const int cores = omp_get_max_threads();
    omp_set_num_threads(1);
    std::unique_ptr<JobRun> one = runJob(c.job, c.copies);
    omp_set_num_threads(cores);
    std::unique_ptr<JobRun> all = runJob(c.job, c.copies);
    std::filesystem::current_path(previous);
    ASSERT_NE(one->job, nullptr);
    ASSERT_NE(all->job, nullptr);

    const SliceTable& a = one->job->slices[0];
    const SliceTable& b = all->job->slices[0];
    ASSERT_EQ(a.size(), b.size());
    size_t contours = 0;
    for (size_t j = 0; j < a.size(); ++j) {
        SCOPED_TRACE("slice " + std::to_string(j));
        ASSERT_EQ(one->probe->contours[0][j], all->probe->contours[0][j]);
        contours += one->probe->contours[0][j].size();
        ASSERT_EQ(a[j]->islands.insets.size(), b[j]->islands.insets.size());
        for (size_t k = 0; k < a[j]->islands.insets.size(); ++k)
            EXPECT_EQ(a[j]->islands.insets[k].paths, b[j]->islands.insets[k].paths) << "ring " << k;
        ASSERT_NE(a[j]->infillData, nullptr);
        ASSERT_NE(b[j]->infillData, nullptr);
        EXPECT_EQ(a[j]->infillData->infillPaths.allPaths(), b[j]->infillData->infillPaths.allPaths());
        EXPECT_EQ(a[j]->infillData->topPaths.allPaths(), b[j]->infillData->topPaths.allPaths());
        EXPECT_EQ(a[j]->infillData->bottomPaths.allPaths(), b[j]->infillData->bottomPaths.allPaths());
    }
    EXPECT_GE(2 * contours, a.size() * c.copies) << "the copies are all sliced";
}

INSTANTIATE_TEST_SUITE_P(Jobs, SlicingJobThreads, testing::ValuesIn(kThreadCases),
                         [](const testing::TestParamInfo<ThreadCase>& info) {
                             return std::string(info.param.name);
                         });

// A file with a facet of a non-finite coordinate gives no mesh, and the launcher
// says why; so does a file that cannot be opened.
TEST(QuickJobLauncherTest, FileWithoutUsableFacetFailsWithItsReason)
{
    const std::string dir = scratchDir("QuickJobLauncherTest");
    const std::string nan = dir + "/nan.stl";
    writeFileBytes(nan, "solid s" + std::string(90, ' ') +
                            "\nouter loop\nvertex nan 0 0\nvertex 0 0 0\nvertex 0 0 1\nendloop\n"
                            "outer loop\nvertex 0 0 0\nvertex inf 0 0\nvertex 0 0 1\nendloop\n");
    harness::QuickJobLauncher launcher;
    captureLog();
    EXPECT_EQ(launcher.readMesh(nan, 1000.0), nullptr);
    const std::string log = capturedLog();
    EXPECT_EQ(launcher.readError, "facet 1 has a point that is not a finite number");
    EXPECT_NE(log.find("MeshFacetAppender::finishFile File " + nan +
                       " : facet 1 has a point that is not a finite number. File refused."),
              std::string::npos)
        << log;
    EXPECT_EQ(launcher.readMesh(dir + "/missing.stl", 1000.0), nullptr);
    EXPECT_EQ(launcher.readError, "cannot be opened");
    EXPECT_TRUE(launcher.models.empty());
}
