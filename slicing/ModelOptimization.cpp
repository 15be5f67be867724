#include <omp.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "geometry/IndexModel.h"
#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "geometry/OptimizedMesh.h"
#include "geometry/ParallelFrom.h"
#include "geometry/ParallelThresholds.h"
#include "slicing/CommonSlicer.h"
#include "geometry/PerfTimer.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"

namespace {

// One part of one instance, placed and merged straight from the indexed model: `count`
// faces from `faceIds` on. Reads the indexed model and the instance only.
// Without `link` the faces are linked later, by linkPart.
// `readDone` is called once the part has read the index and `faceIds` for the last time.
OptimizedMesh* optimizePart(const IndexModel& index, const uint32_t* faceIds, size_t count,
                            const SlicerProjectInstance& instance, bool& done, bool link,
                            const std::function<void()>& readDone)
{
    auto* optimized = new OptimizedMesh();
    optimized->mergeTolerance = instance.mergeTolerance;
    optimized->debugOutput = instance.optimisationDebug;
    optimized->mergeIndexed(index, faceIds, count, instance.transform, done, link, readDone);
    if (link)
        optimized->releaseNodeFaces();  // the faces are linked; no later step reads it
    return optimized;
}

void linkPart(OptimizedMesh* part)
{
    part->linkFaces();
    part->releaseNodeFaces();
}

// Calls `body` for parts 0 .. n - 1: one after the other when a part is large enough to
// use every core inside, else side by side; `total` is the faces of all parts.
template <class Body>
void forEachPart(int64_t n, size_t largest, size_t total, const Body& body)
{
    // A part below kParallelFrom faces is handled on one thread anyway.
    if (n < 2 * int64_t(omp_get_max_threads()) && int64_t(largest) >= kParallelFrom) {
        for (int64_t k = 0; k < n; ++k)
            body(k);
    } else {
        // parts differ in size: dynamic, so no thread waits on one with the big ones; one
        // part, or below kParallelFacetsFrom faces, the fork costs more than the work
#pragma omp parallel for schedule(dynamic, 1) if (n > 1 && int64_t(total) >= kParallelFacetsFrom)
        for (int64_t k = 0; k < n; ++k)
            body(k);
    }
}

// The faces of each part, part p + 1 at partStart[p] .. partStart[p + 1] - 1 of the
// result, ascending within one part: the order extractPart gives them. Faces of no part
// are left out.
std::vector<uint32_t> facesByPart(const IndexModel& index, std::vector<size_t>& partStart)
{
    const uint32_t partCount = index.partCount;
    partStart.assign(size_t(partCount) + 1, 0);
    for (const IndexedFace& f : index.faces)
        if (f.part != 0 && f.part <= partCount)
            ++partStart[f.part];
    for (uint32_t p = 0; p < partCount; ++p)
        partStart[p + 1] += partStart[p];
    std::vector<size_t> next(partStart.begin(), partStart.end() - 1);
    std::vector<uint32_t> ids(partStart[partCount]);
    for (size_t f = 0; f < index.faces.size(); ++f) {
        const uint32_t part = index.faces[f].part;
        if (part != 0 && part <= partCount)
            ids[next[part - 1]++] = static_cast<uint32_t>(f);
    }
    return ids;
}

// Whether a record after `mesh` in `meshes` holds the same mesh.
bool meshReadLater(const std::vector<SlicerProjectMesh*>& meshes, const SlicerProjectMesh* mesh)
{
    const auto at = std::find(meshes.begin(), meshes.end(), mesh);
    return at != meshes.end() &&
           std::any_of(at + 1, meshes.end(),
                       [mesh](const SlicerProjectMesh* m) { return m && m->mesh == mesh->mesh; });
}

// The slices of the tables beyond `count` are freed here, not with the job.
void resizeTables(CommonSlicer& job, std::vector<SliceTable>& tables, size_t count)
{
    for (size_t i = count; i < tables.size(); ++i)
        job.releaseSlices(tables[i]);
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
                SLOG_WARNING(Slicing) << "runModelOptimization" << " Mesh " << mesh->name
                                      << " has no MeshModel, no parts.";
                instance->parts.clear();
            }
            continue;
        }
        if (mesh->instances.empty())
            continue;
        // The indexed model depends on the mesh alone: built once and shared by its
        // instances, whose parts are merged straight from it. It goes as soon as the last
        // instance's parts have all read it, before their face tables are made.
        auto index = std::make_unique<IndexModel>(mesh->mesh, IndexModel::Contents::PartsOnly);
        // the index holds all the merge reads of the mesh; a later record of the same
        // mesh still reads it
        if (mesh->releaseTriangles && !meshReadLater(meshes, mesh))
            mesh->mesh->releaseTriangles();
        // what the merge does not read goes first
        index->releaseVertexFaces();
        std::vector<size_t> partStart;
        std::vector<uint32_t> faceIds = facesByPart(*index, partStart);
        const size_t total = faceIds.size();
        const uint32_t partCount = index->partCount;
        size_t largest = 0;
        for (uint32_t k = 0; k < partCount; ++k)
            largest = std::max(largest, partStart[k + 1] - partStart[k]);
        for (SlicerProjectInstance* instance : mesh->instances) {
            ++instanceCount;
            const bool last = instance == mesh->instances.back();
            instance->parts.assign(partCount, nullptr);
            // one completion flag per part: the parts are placed on different threads
            std::unique_ptr<bool[]> done(new bool[partCount]());
            std::vector<OptimizedMesh*>& parts = instance->parts;
            // the last part to be done reading frees the index (parts may run side by side)
            std::atomic<uint32_t> reading{partCount};
            std::function<void()> readDone;
            if (last)
                readDone = [&] {
                    if (reading.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                        index.reset();
                        std::vector<uint32_t>().swap(faceIds);
                    }
                };
            const IndexModel& from = *index;
            const uint32_t* ids = faceIds.data();
            std::vector<LogHold> lines(partCount); // the merges', sent in part order
            forEachPart(partCount, largest, total, [&](int64_t k) {
                const LogHold::Scope held(lines[size_t(k)]);
                parts[k] = optimizePart(from, ids + partStart[k], partStart[k + 1] - partStart[k],
                                        *instance, done[k], !last, readDone);
            });
            releaseAll(lines);
            if (last) {
                index.reset();
                forEachPart(partCount, largest, total, [&](int64_t k) { linkPart(parts[k]); });
            }

            // Every part of a debug instance goes to the same file and the last one
            // stays; written here, after the region, so no two threads share the file.
            if (instance->optimisationDebug && partCount > 0 && parts[partCount - 1])
                parts[partCount - 1]->writeDebugSTL("optim_tbb.stl");
        }
    }
    resizeTables(*this, slices, instanceCount);
    resizeTables(*this, raftSlices, instanceCount);

    stepTimings.push_back(timer.stop());
    showProgress(statusBar, "Model Optimization", true);
    setProgress(progressBar, 1);
}
