// A quick job whose supports are clipped to the pillars the user kept.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "slicing/SliceLayer.h"
#include "slicing/SlicingStatusBar.h"
#include "slicing/supports/FaceSupports.h"
#include "slicing/supports/SupportSlices.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"
#include "tests/integration/QuickJobLauncher.h"
#include "tests/integration/SliceChecks.h"

namespace {

// Keeps every slice's height range and support regions when the supports step is done.
class SelectionProbe : public SlicingStatusBar {
public:
    // The slicer is kept by reference and its slices are read during the run, so it must outlive
    // the probe.
    explicit SelectionProbe(const CommonSlicer& slicer) : job(slicer) {}
    void showMessage(const std::string& text) override
    {
        // The match is on the whole text, so progress messages of other steps leave the snapshot
        // untouched.
        if (text != "Slicing progress: Supports [DONE]")
            return;
        // If the message comes again, the new snapshot replaces the old one instead of adding
        // every slice twice.
        slices.clear();
        for (const SliceTable& table : job.slices)
            for (const SliceLayer* slice : table) {
                Seen seen;
                // Millimetres become whole micrometres, fractions cut off: accZHeight 0.4 with
                // zHeight 0.2 gives 400 to 600.
                seen.zFrom = int64_t(slice->accZHeight * 1000.0);
                seen.zTo = int64_t(double(seen.zFrom) + slice->zHeight * 1000.0);
                // The six records are pooled, since the mask is the same for all of them. The
                // regions are stored by value, so the checks after the run don't depend on what
                // later steps do to the slices.
                for (const SupportSlices* record :
                     {slice->bedSupports, slice->bedSupports2, slice->bedSupports3,
                      slice->objectSupports, slice->objectSupports2, slice->objectSupports3})
                    if (hasRegion(record))
                        seen.regions.push_back(regionOf(*record));
                slices.push_back(std::move(seen));
            }
    }
    struct Seen {
        int64_t zFrom = 0, zTo = 0; // micrometres
        std::vector<ClipperLib::Paths> regions;
    };
    const CommonSlicer& job;
    std::vector<Seen> slices;
};

// The squares of the enabled pillars reaching [zFrom, zTo], united.
ClipperLib::Paths enabledSquares(const FaceSupports& g, int64_t zFrom, int64_t zTo)
{
    // Both ends of the height test are inclusive: a pillar from 0 to 400 still counts for a slice
    // from 400 to 600. Several pillars of one cell add the same square again, which the non-zero
    // union merges into one.
    ClipperLib::Clipper clipper;
    for (const auto& row : g.grid)
        for (const SupportGridCell& cell : row)
            for (const SupportPillar& p : cell.pillars)
                if (p.enabled && p.startZ <= zTo && p.endZ >= zFrom) {
                    // All squares wind the same way, so overlapping ones add up under the non-zero
                    // rule and cannot cancel out.
                    const ClipperLib::Path square = {{cell.xMin, cell.yMin},
                                                     {cell.xMax, cell.yMin},
                                                     {cell.xMax, cell.yMax},
                                                     {cell.xMin, cell.yMax}};
                    clipper.AddPath(square, ClipperLib::ptSubject, true);
                }
    ClipperLib::Paths out;
    clipper.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

// Gives the area of region minus mask in square micrometres, 0 when the region lies wholly inside.
// Even-odd filling keeps holes in the region open whichever way their contours wind.
double areaOutside(const ClipperLib::Paths& region, const ClipperLib::Paths& mask)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(region, ClipperLib::ptSubject, true);
    clipper.AddPaths(mask, ClipperLib::ptClip, true);
    ClipperLib::Paths outside;
    clipper.Execute(ClipperLib::ctDifference, outside, ClipperLib::pftEvenOdd,
                    ClipperLib::pftNonZero);
    return std::fabs(slicechecks::netArea(outside));
}

TEST(UserSelectionJob, SupportsStayInsideTheEnabledPillars)
{
    harness::QuickJobSettings settings;
    settings.supports = true;
    settings.infillDensity = 15.0;
    settings.supportSection.FilterAccordingToUserSelection = true;
    harness::QuickJobLauncher launcher(settings);
    MeshModel* model = launcher.readMesh(stlModel("objects/bunny.bin.stl"), 3e5);
    if (!model)
        GTEST_SKIP() << "missing test mesh objects/bunny.bin.stl";
    double rotation[16];
    harness::yUpToZUp(rotation);
    SlicerProjectMesh* mesh = launcher.addMesh(model, "Bunny", {{0, 0}}, rotation);

    // the support dialog's generator on the placed mesh, every third pillar switched off
    std::unique_ptr<MeshModel> placed(model->transformedCopy(mesh->instances[0]->transform));
    // The grid is given a raw pointer to the placed mesh; declared after it, the grid is destroyed
    // first.
    FaceSupports grid;
    grid.init(4000, 4000, 45.0, 0, 4000, 4000, 1000000);
    grid.setModel(placed.get());
    grid.computeBasicModel();
    grid.buildGridCells();
    grid.computeSupportSurfaces();
    grid.prepareSurfaces();
    grid.generateSurfacesPillars();
    grid.computeSurfacesPillars();
    grid.applyZHeightFilters();
    size_t count = 0, enabled = 0;
    for (auto& row : grid.grid)
        for (SupportGridCell& cell : row)
            for (SupportPillar& p : cell.pillars) {
                // Switches off pillars 0, 3, 6 and so on, after the last generator step. Of 7
                // pillars at most 4 stay enabled; those the filters had already disabled add
                // nothing to the sum.
                if (count++ % 3 == 0)
                    p.enabled = 0;
                enabled += p.enabled;
            }
    ASSERT_GT(enabled, 5u);
    ASSERT_TRUE(grid.hasSupportSurfaces());
    // The job and the mask below use this same grid, so both see the same switched-off pillars. It
    // is set before launch() and must live until the run ends.
    launcher.settings.supportSection.supportGrid = &grid;

    QuickSlicer& job = launcher.launch();
    SelectionProbe probe(job);
    LogCapture capture;
    job.run(&probe, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(capture.contains("manualSupports is NULL"));
    // Without a snapshot the loop below would pass having checked nothing.
    ASSERT_FALSE(probe.slices.empty());
    size_t withSupport = 0;
    for (size_t k = 0; k < probe.slices.size(); ++k) {
        const auto& seen = probe.slices[k];
        // the closing of the squares may leave 5 micrometres at their corners
        const ClipperLib::Paths mask =
            slicechecks::offset(enabledSquares(grid, seen.zFrom, seen.zTo), 5.0);
        for (const ClipperLib::Paths& region : seen.regions) {
            if (region.empty())
                continue;
            ++withSupport;
            EXPECT_LT(areaOutside(region, mask), 1.0) << "slice " << k;
        }
    }
    // Empty regions are skipped above, so this proves that at least one real support region was
    // compared.
    EXPECT_GT(withSupport, 0u);
}

} // namespace
