#include <omp.h>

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

// One part of one instance, placed and merged. Reads the part mesh and the instance only;
// the triangles are placed as the merge reads them, so no placed copy is made. The last
// instance of a mesh frees the part mesh once it is merged.
OptimizedMesh* optimizePart(std::unique_ptr<MeshModel>& part, const SlicerProjectInstance& instance,
                            bool lastInstance, bool& done)
{
    auto* optimized = new OptimizedMesh();
    optimized->mergeTolerance = instance.mergeTolerance;
    optimized->debugOutput = instance.debug;
    optimized->mergePlaced(part.get(), instance.placement, done);
    optimized->releaseNodeFaces();  // the faces are linked; no later step reads it
    if (lastInstance)
        part.reset();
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
        for (SlicerProjectInstance* instance : mesh->instances)
            instance->releaseParts();
        if (!mesh->mesh) {
            for (SlicerProjectInstance* instance : mesh->instances) {
                ++instanceCount;
                std::cout << "runModelOptimization" << " Mesh " << mesh->name
                          << " has no MeshModel, no parts." << std::endl;
                instance->parts.clear();
            }
            continue;
        }
        if (mesh->instances.empty())
            continue;
        // The indexed model and the part meshes depend on the mesh alone: built once and
        // shared by its instances. The indexed model goes as soon as the parts are out.
        std::vector<std::unique_ptr<MeshModel>> partMeshes;
        {
            IndexModel index(mesh->mesh);
            // what the extraction does not read goes first
            index.releaseVertexFaces();
            decltype(index.faceNormals)().swap(index.faceNormals);
            decltype(index.vertexNormals)().swap(index.vertexNormals);
            partMeshes = index.extractParts();
        }
        const uint32_t partCount = static_cast<uint32_t>(partMeshes.size());
        for (SlicerProjectInstance* instance : mesh->instances) {
            ++instanceCount;
            const bool last = instance == mesh->instances.back();
            instance->parts.assign(partCount, nullptr);
            // one completion flag per part: the parts are placed on different threads
            std::unique_ptr<bool[]> done(new bool[partCount]());
            std::vector<OptimizedMesh*>& parts = instance->parts;
            const int64_t n = partCount;
            if (n < 2 * int64_t(omp_get_max_threads())) {
                // few parts: one after the other, each using every core inside
                for (int64_t k = 0; k < n; ++k)
                    parts[k] = optimizePart(partMeshes[k], *instance, last, done[k]);
            } else {
                // parts differ in size: dynamic, so no thread waits on one with the big ones
#pragma omp parallel for schedule(dynamic, 1)
                for (int64_t k = 0; k < n; ++k)
                    parts[k] = optimizePart(partMeshes[k], *instance, last, done[k]);
            }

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
