// End to end: a cube sliced with the top and bottom layer counts a user types gets that
// many solid layers at its top and at its bottom.
#include <gtest/gtest.h>

#include <memory>

#include "slicing/SliceInfillData.h"
#include "slicing/SliceLayer.h"
#include "tests/integration/QuickJobLauncher.h"
#include "tests/integration/SliceChecks.h"

namespace {

TEST(SkinLayersJob, TopAndBottomLayersAsTyped)
{
    for (const uint32_t layers : {1u, 2u, 4u, 6u}) {
        SCOPED_TRACE(layers);
        harness::QuickJobSettings settings;
        settings.printOrder = true;
        settings.firstLayerHeight = 0.2;
        settings.topBottomLayers = layers;
        harness::QuickJobLauncher launcher(settings);
        auto mesh = std::make_unique<MeshModel>();
        slicechecks::addBox(*mesh, 0, 0, 0, 10000, 10000, 4000); // 20 layers
        MeshModel* model = mesh.get();
        launcher.models.push_back(std::move(mesh));
        launcher.addMesh(model, "Box", {{0, 0}});
        QuickSlicer& job = launcher.launch();
        job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_EQ(job.slices.size(), 1u);
        uint32_t top = 0, bottom = 0, sparse = 0;
        for (const SliceLayer* slice : job.slices[0]) {
            ASSERT_NE(slice, nullptr);
            ASSERT_NE(slice->infillData, nullptr);
            const SliceInfillData& d = *slice->infillData;
            top += d.topPaths.pathCount() > 0;
            bottom += d.bottomPaths.pathCount() > 0;
            sparse += d.infillPaths.pathCount() > 0;
        }
        EXPECT_EQ(top, layers);
        EXPECT_EQ(bottom, layers);
        EXPECT_EQ(sparse, job.slices[0].size() - 2 * layers);
    }
}

} // namespace
