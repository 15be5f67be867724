#include <gtest/gtest.h>

#include <memory>

#include "slicing/SliceLayer.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/SupportRecord.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/supports/LayerOutline.h"
#include "slicing/supports/RaftGenerator.h"
#include "slicing/supports/SkirtGenerator.h"
#include "slicing/supports/SupportGeneration.h"
#include "slicing/supports/SupportSettings.h"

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
    InfillBase2D* clone() const override { return new CountingPattern(*this); }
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
    tbb::concurrent_vector<SliceLayer*> table;
};

TEST(GeneratorsTest, WorkingLayerCountIsLowered)
{
    struct Case {
        int32_t slices, additional;
        size_t layers;
        int32_t slicesAfter, n;
    };
    const Case cases[] = {
        {2, 1, 3, 2, 2},    // the skirt step: exactly n layers made
        {2, 1, 4, 2, 3},    // the raft step: one layer more keeps `slices`
        {5, 0, 2, 1, 1},    // more asked than there are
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
    ASSERT_EQ(skirt.output.size(), 2u);
    // loops at 1200 and 1600 micrometres outside the square
    EXPECT_EQ(ClipperLib::PointInPolygon({-1100, 5000}, skirt.output[0].paths[0]), 1);
    EXPECT_EQ(ClipperLib::PointInPolygon({-1300, 5000}, skirt.output[0].paths[0]), 0);
    EXPECT_EQ(ClipperLib::PointInPolygon({-1500, 5000}, skirt.output[1].paths[0]), 1);
    EXPECT_EQ(ClipperLib::PointInPolygon({-1700, 5000}, skirt.output[1].paths[0]), 0);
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
    EXPECT_EQ(ClipperLib::PointInPolygon({-2900, 5000}, raft.outline[0]), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(thick.lastFrameScale, 1);
    EXPECT_EQ(raft.thick.paths, raft.outline);
    EXPECT_TRUE(raft.thin.paths.empty());
}

TEST(GeneratorsTest, SupportInfillsOfEnabledKindsFromClones)
{
    int calls = 0;
    CountingPattern pattern(&calls);
    SupportSettings settings;
    settings.generateSupports = true;
    settings.generateObjectSupports = true;
    settings.sizePerSlice(2);
    settings.topObjectSupports.infill = &pattern;
    settings.topBedSupports.infill = &pattern; // bed kinds are off
    TravelOrderPath area;
    area.paths = {{{0, 0}, {1000, 0}, {1000, 1000}}};
    settings.topObjectSupports.areas[1].push_back(area);
    settings.topBedSupports.areas[1].push_back(area);

    testing::internal::CaptureStdout();
    generateInfills(settings);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "generateInfillsbottomObjectSupports\n"
              "generateInfillspillarObjectSupports\n"
              "generateInfillstopObjectSupports\n");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pattern.lastFrameScale, 0); // only the clone ran
    ASSERT_EQ(settings.topObjectSupports.infills[1].size(), 1u);
    EXPECT_EQ(settings.topObjectSupports.infills[1][0].paths, area.paths);
    EXPECT_TRUE(settings.topBedSupports.infills[1].empty());

    Layers slices(2);
    storeSupportSlices(settings, slices.table);
    ASSERT_NE(slices.table[1]->objectSupports3, nullptr);
    EXPECT_EQ(slices.table[1]->objectSupports3->polygonSets.size(), 2u); // area and infill
    EXPECT_EQ(slices.table[1]->bedSupports, nullptr);
}

TEST(GeneratorsTest, EnlargerReportsANegativeStart)
{
    SupportSettings settings;
    settings.enlarger.enabled = true;
    settings.enlarger.enlargeFromIndex = -1;
    testing::internal::CaptureStdout();
    SupportEnlarger::compute(settings.enlarger, settings, 1000.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "compute Broken invariant : enlargeFromIndex < 0 \n");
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

TEST(GeneratorsTest, SupportSettingsFromTheSection)
{
    int calls = 0;
    CountingPattern top(&calls);
    SupportConfiguration support;
    support.OverhangAngle = 45.0;
    support.GenerateObjectSupports = true;
    support.OffsetInOut = 2500;
    support.bedTop = {0.3, 0.8, 1.5, 2e6, 2, &top};
    support.bedBottom = {9.0, 0.6, 1.1, 3e6, 2, nullptr}; // its air gap is not read
    support.objectPillars = {0.7, 1.2, 4e6, 3, nullptr};
    support.bedConicBottom = {true, 12.0, 7.0};
    support.objectConicBottom = {false, 99.0, 99.0};
    SlicerProjectInstance* instance = reinterpret_cast<SlicerProjectInstance*>(0x10);

    SupportSettings settings;
    settings.fillFrom(support, 0.2, 1000.0, instance);

    EXPECT_TRUE(settings.generateSupports);
    EXPECT_FALSE(settings.generateBedSupports);
    EXPECT_TRUE(settings.generateObjectSupports);
    EXPECT_NEAR(settings.overhangDistance, 200.0, 1e-9); // 0.2 mm x 1000 x tan 45
    EXPECT_DOUBLE_EQ(settings.offsetInOut, 2500.0);
    EXPECT_DOUBLE_EQ(settings.topBedSupports.airGap, 0.3);
    EXPECT_DOUBLE_EQ(settings.topBedSupports.thickness, 0.8);
    EXPECT_EQ(settings.topBedSupports.infill, &top);
    EXPECT_DOUBLE_EQ(settings.bottomBedSupports.airGap, 0.2);
    EXPECT_DOUBLE_EQ(settings.bottomBedSupports.enlargeSmallSurfaceTo, 3e6);
    EXPECT_DOUBLE_EQ(settings.pillarObjectSupports.clearance, 0.7);
    EXPECT_DOUBLE_EQ(settings.pillarObjectSupports.offsetDistance, 1.2);
    EXPECT_TRUE(settings.enlarger.enabled);
    EXPECT_DOUBLE_EQ(settings.enlarger.height, 12.0);
    EXPECT_DOUBLE_EQ(settings.enlarger.coneAngle, 7.0);
    EXPECT_EQ(settings.instance, instance);
    EXPECT_EQ(calls, 0);
}

} // namespace
