#include <iostream>
#include <memory>
#include <vector>

#include "geometry/IndexModel.h"
#include "geometry/MeshModel.h"
#include "geometry/OptimizedMesh.h"
#include "slicing/CommonSlicer.h"
#include "slicing/PerfTimer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"

namespace {

// Part `k` of one instance, placed and merged. Runs on one thread per part; reads the
// indexed model and the instance only.
OptimizedMesh* optimizePart(const IndexModel& index, uint32_t k,
                            const SlicerProjectInstance& instance, bool& done)
{
    std::unique_ptr<MeshModel> part(index.extractPart({k}));
    auto* optimized = new OptimizedMesh();
    optimized->mergeTolerance = instance.mergeTolerance;
    optimized->debugOutput = instance.debug;
    std::unique_ptr<MeshModel> placed(optimized->transformedCopy(part.get(), instance.placement, done));
    optimized->mergeVertices(placed.get());
    return optimized;
}

void resizeTables(std::vector<SliceTable>& tables, size_t count)
{
    for (size_t i = count; i < tables.size(); ++i)
        for (SliceLayer*& slice : tables[i]) {
            delete slice;
            slice = nullptr;
        }
    tables.resize(count);
}

} // namespace

void CommonSlicer::runModelOptimization(SlicingStatusBar* statusBar,
                                        SlicingProgressBar* progressBar)
{
    PerfTimer timer("Model optimization");
    showProgress(statusBar, "Model Optimization", false);

    size_t instanceCount = 0;
    for (SlicerProjectMesh* mesh : meshes) {
        for (SlicerProjectInstance* instance : mesh->instances) {
            ++instanceCount;
            instance->releaseParts();
            if (!mesh->mesh) {
                std::cout << "runModelOptimization" << " Mesh " << mesh->name
                          << " has no MeshModel, no parts." << std::endl;
                instance->parts.clear();
                continue;
            }
            const IndexModel index(mesh->mesh);
            const uint32_t partCount = index.partCount;
            instance->parts.assign(partCount, nullptr);
            // one completion flag per part: the parts are placed on different threads
            std::unique_ptr<bool[]> done(new bool[partCount]());
            std::vector<OptimizedMesh*>& parts = instance->parts;
            const int64_t n = partCount;
#pragma omp parallel for schedule(static)
            for (int64_t k = 0; k < n; ++k)
                parts[k] = optimizePart(index, static_cast<uint32_t>(k), *instance, done[k]);

            // Every part of a debug instance goes to the same file and the last one
            // stays; written here, after the region, so no two threads share the file.
            if (instance->debug && partCount > 0 && parts[partCount - 1])
                parts[partCount - 1]->writeDebugSTL("optim_tbb.stl");
        }
    }
    resizeTables(slices, instanceCount);
    resizeTables(raftSlices, instanceCount);

    stepTimings.push_back(timer.stop());
    showProgress(statusBar, "Model Optimization", true);
    setProgress(progressBar, 1);
}
