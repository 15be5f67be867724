#include <gtest/gtest.h>

#include <memory>

#include "slicing/SliceLayer.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/supports/LayerOutline.h"
#include "slicing/supports/RaftGenerator.h"
#include "slicing/supports/SkirtGenerator.h"

namespace {

// Returns its region and counts its calls, clones included.
class CountingPattern : public InfillBase2D {
public:
    explicit CountingPattern(int* calls) : calls_(calls) {}
    ClipperLib::Paths getInfill(const ClipperLib::Paths& region, const SlicerProjectInstance*,
                                int32_t frameScale) override
    {
        ++*calls_;
        lastFrameScale = frameScale;
        return region;
    }
    std::unique_ptr<InfillBase2D> clone() const override
    {
        return std::make_unique<CountingPattern>(*this);
    }
    void setAngle(double) override {}
    int32_t lastFrameScale = 0;

private:
    int* calls_;
};

struct Layers {
    explicit Layers(size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            table.push_back(new SliceLayer());
            table.back()->contours.closedPolygons = {
                {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}};
        }
    }
    ~Layers()
    {
        for (SliceLayer* layer : table)
            delete layer;
    }
    ConcurrentTable<SliceLayer*> table;
};

TEST(GeneratorsTest, WorkingLayerCountIsLowered)
{
    struct Case {
        int32_t slices, additional;
        size_t layers;
        int32_t slicesAfter, n;
    };
    const Case cases[] = {
        {2, 1, 3, 2, 3},    // the skirt step: exactly n layers made, all in the footprint
        {1, 2, 3, 2, 3},    // the skirt form's defaults: still two slices carry it
        {1, 5, 6, 5, 6},    // the brim form's defaults: still five
        {1, 0, 1, 1, 1},    // one layer asked and made: it carries the result
        {0, 1, 1, 0, 1},    // no slice asked: none gets one
        {2, 1, 4, 2, 3},    // the raft step: one layer more keeps `slices`
        {5, 0, 2, 2, 2},    // more asked than there are
        {-1, -1, 0, -1, 0}, // the defaults: nothing to surround
        {0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        Layers layers(c.layers);
        int32_t slices = c.slices;
        EXPECT_EQ(lowerWorkingLayerCount(slices, c.additional, layers.table), c.n) << c.slices;
        EXPECT_EQ(slices, c.slicesAfter) << c.slices;
    }
}

TEST(GeneratorsTest, SkirtLoopsStepOutByLineWidths)
{
    Layers layers(2);
    SkirtGenerator skirt;
    skirt.slices = 1;
    skirt.additionalSlices = 1;
    skirt.distance = 1000;
    skirt.perimeters = 2;
    skirt.run(layers.table);
    EXPECT_EQ(skirt.slices, 1);
    ASSERT_EQ(skirt.output.size(), 1u); // one record holding both loops
    const ClipperLib::Paths& loops = skirt.output[0].paths;
    ASSERT_EQ(loops.size(), 2u);
    // loops at 1200 and 1600 micrometres outside the square
    EXPECT_EQ(ClipperLib::PointInPolygon({-1100, 5000}, loops[0]), 1);
    EXPECT_EQ(ClipperLib::PointInPolygon({-1300, 5000}, loops[0]), 0);
    EXPECT_EQ(ClipperLib::PointInPolygon({-1500, 5000}, loops[1]), 1);
    EXPECT_EQ(ClipperLib::PointInPolygon({-1700, 5000}, loops[1]), 0);
}

TEST(GeneratorsTest, RaftLayersFromTheirPatterns)
{
    int calls = 0;
    CountingPattern thick(&calls);
    Layers layers(2);
    RaftGenerator raft;
    raft.slices = 1;
    raft.additionalSlices = 0;
    raft.distance = 3000;
    raft.thickInfill = &thick; // no thin pattern: the thin set stays empty
    raft.run(layers.table);
    EXPECT_EQ(raft.slices, 1);
    ASSERT_EQ(raft.outline.size(), 1u);
    // grown by half a line and the distance
    EXPECT_EQ(ClipperLib::PointInPolygon({-3100, 5000}, raft.outline[0]), 1);
    EXPECT_EQ(ClipperLib::PointInPolygon({-3300, 5000}, raft.outline[0]), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(thick.lastFrameScale, 1);
    EXPECT_EQ(raft.thickInfillPaths.paths, raft.outline);
    EXPECT_TRUE(raft.thinInfillPaths.paths.empty());
}



} // namespace

namespace {

// Under AddressSanitizer this also shows the record is freed exactly once.
TEST(GeneratorsTest, SharedSkirtGoesWithItsLastSlice)
{
    auto* skirt = new SkirtGenerator();
    skirt->output.resize(2);
    auto* first = new SliceLayer();
    auto* second = new SliceLayer();
    for (SliceLayer* slice : {first, second}) {
        slice->skirt = skirt;
        skirt->attach();
    }
    delete first;
    EXPECT_EQ(skirt->attachedSlices(), 1u);
    EXPECT_TRUE(skirt->output.empty());
    delete second;
}

} // namespace

namespace {


} // namespace
