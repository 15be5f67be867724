#include "slicing/FaceSlicer.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "geometry/Log.h"
#include "geometry/OptimizedMesh.h"
#include "geometry/ParallelThresholds.h"
#include "slicing/gcode/FirstLayerSettings.h"
#include "slicing/Line2D.h"
#include "geometry/PerfTimer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"

namespace {

constexpr uint32_t kNoSlice = 0xFFFFFFFFu;
constexpr uint32_t kProgressEvery = 100000;
// runs of faces of a part cut on one thread: what the team's threads can take once started
constexpr int64_t kSmallPartRuns = 32;

// The point where edge v-w crosses the plane at height h (integer arithmetic, truncating).
ClipperLib::IntPoint crossing(const OptimizedNode* v, const OptimizedNode* w, int64_t h) {
    const int64_t dz = w->z - v->z;
    return {(w->x - v->x) * (h - v->z) / dz + v->x, (w->y - v->y) * (h - v->z) / dz + v->y};
}

}  // namespace

FaceSlicer::FaceSlicer(const SliceTable& slices, uint32_t partIndex) {
    _tops.reserve(slices.size());
    _planes.reserve(slices.size());
    _tables.reserve(slices.size());
    _slices.reserve(slices.size());
    for (SliceLayer* slice : slices) {
        // Rounded, not truncated: a top summed up from increments is off by a few ulps
        // (0.2 fifty times is 9.999999999999996), and a truncated plane would cut 1 um below
        // a flat top or miss the faces that end at it.
        const int64_t top = std::llround(slice->accZHeight * 1000.0);
        _tops.push_back(static_cast<double>(top));
        _planes.push_back(static_cast<int32_t>(top));
        _tables.push_back(partIndex < slice->segmentTables.size()
                              ? slice->segmentTables[partIndex]
                              : nullptr);
        _slices.push_back(slice);
    }
}

void FaceSlicer::findSliceRange(int64_t low, int64_t high, uint32_t& first,
                                uint32_t& last) const {
    const int64_t m = static_cast<int64_t>(_tops.size());
    if (m == 0) {  // the unsigned m - 1 would name slice 4294967295
        first = 1;
        last = 0;
        return;
    }
    const double lowTop = static_cast<double>(low);
    const double highTop = static_cast<double>(high);
    int64_t found = m - 1;
    for (int64_t lo = 0, hi = m - 1; lo <= hi;) {
        const int64_t mid = (lo + hi) / 2;
        const double t = _tops[static_cast<size_t>(mid)];
        if (t == lowTop) {
            found = mid;
            break;
        }
        if (t > lowTop) {
            found = mid;
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    first = static_cast<uint32_t>(found);
    found = 0;
    for (int64_t lo = 0, hi = m - 1; lo <= hi;) {
        const int64_t mid = (lo + hi) / 2;
        const double t = _tops[static_cast<size_t>(mid)];
        if (t == highTop) {
            found = mid;
            break;
        }
        if (t < highTop) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    last = static_cast<uint32_t>(found);
}

template <class Emit>
void FaceSlicer::cutFace(const OptimizedFace& face, Emit&& segment) const {
    const OptimizedNode* nodes[3] = {face.a, face.b, face.c};
    const int64_t low = std::min({nodes[0]->z, nodes[1]->z, nodes[2]->z});
    const int64_t high = std::max({nodes[0]->z, nodes[1]->z, nodes[2]->z});
    uint32_t first = 0, last = 0;
    findSliceRange(low, high, first, last);
    for (uint32_t j = first; j <= last && first <= last; ++j) {
        const int64_t h = _planes[j];
        bool up[3];
        int upCount = 0;
        for (int k = 0; k < 3; ++k) upCount += (up[k] = nodes[k]->z >= h) ? 1 : 0;
        if (upCount == 0 || upCount == 3) continue;
        // v: the node alone on its side
        int v = 0;
        for (int k = 0; k < 3; ++k)
            if (up[k] == (upCount == 1)) v = k;
        if (upCount == 1 && nodes[v]->z == h) continue;  // only touches the plane
        if (!_tables[j]) continue;
        const OptimizedNode* V = nodes[v];
        const OptimizedNode* N = nodes[(v + 1) % 3];
        const OptimizedNode* P = nodes[(v + 2) % 3];
        if (upCount == 2)  // v alone below
            segment(j, crossing(V, P, h), crossing(V, N, h));
        else
            segment(j, crossing(V, N, h), crossing(V, P, h));
    }
}

void FaceSlicer::sliceFaces(OptimizedMesh& part) const {
    // Two passes over the same split of the faces into runs: the first counts each run's
    // segments per slice, then every slice gets one block for them, and the second cuts
    // again and writes each segment into its place. A slice's table thus lists its
    // segments in face order whatever the split and the number of threads, and no segment
    // is allocated by itself.
    const int64_t count = static_cast<int64_t>(part.faces.size());
    const size_t sliceCount = _slices.size();
    std::vector<uint32_t> counts;  // [run * sliceCount + slice], then write positions
    std::vector<size_t> runFirst;  // each run's first place in the part's segment index
    SegmentBlock block;  // the segments of all slices
    std::vector<size_t> sliceFirst(sliceCount, 0);  // each slice's first place in the block
    std::vector<Line2D*> blockStarts(sliceCount, nullptr);
    Line2D** blocks = blockStarts.data();
    int64_t runs = 1;
    const auto runBegin = [&](int64_t r) { return count * r / runs; };

    const auto countRun = [&](int64_t r) {
        uint32_t* mine = counts.data() + size_t(r) * sliceCount;
        size_t mineTotal = 0;
        for (int64_t i = runBegin(r); i < runBegin(r + 1); ++i)
            cutFace(*part.faces[size_t(i)], [mine, &mineTotal](uint32_t j, const ClipperLib::IntPoint&,
                                                               const ClipperLib::IntPoint&) {
                ++mine[j];
                ++mineTotal;
            });
        runFirst[size_t(r) + 1] = mineTotal;
    };

    const auto placeRuns = [&] {
        for (size_t u = 1; u < runFirst.size(); ++u) runFirst[u] += runFirst[u - 1];
        RawTable<Line2D*>(runFirst.back()).swap(part.segmentIndex);
        // each slice's segments one after the other in one block
        size_t first = 0;
        for (size_t j = 0; j < sliceCount; ++j) {
            sliceFirst[j] = first;
            for (int64_t u = 0; u < runs; ++u) first += counts[size_t(u) * sliceCount + j];
        }
        if (first > 0) block = newSegmentBlock(first);
        // Each slice's table room on this one thread (the tables' allocator keeps
        // memory per thread); the block stays untouched until the cutting threads write
        // their segments into it.
        for (size_t j = 0; j < sliceCount; ++j) {
            uint32_t total = 0;
            for (int64_t u = 0; u < runs; ++u) {
                uint32_t& c = counts[size_t(u) * sliceCount + j];
                const uint32_t n = c;
                c = total;  // becomes the run's first position in the slice's run
                total += n;
            }
            if (total == 0) continue;
            SegmentTable* table = _tables[j];
            const size_t base = table->size();
            for (int64_t u = 0; u < runs; ++u) counts[size_t(u) * sliceCount + j] += uint32_t(base);
            blocks[j] = block.get() + sliceFirst[j] - base;  // indexed by table position
            _slices[j]->segmentBlocks.push_back(block);
            table->grow_by(total);
        }
    };

    const auto cutRun = [&](int64_t r) {
        uint32_t* mine = counts.data() + size_t(r) * sliceCount;
        Line2D** next = part.segmentIndex.data() + runFirst[size_t(r)];
        for (int64_t i = runBegin(r); i < runBegin(r + 1); ++i) {
            OptimizedFace* face = part.faces[size_t(i)];
            face->firstSlice = kNoSlice;
            const uint32_t faceIndex = static_cast<uint32_t>(i);
            Line2D** const faceFirst = next;
            cutFace(*face, [&](uint32_t j, const ClipperLib::IntPoint& from,
                               const ClipperLib::IntPoint& to) {
                const uint32_t at = mine[j]++;
                Line2D* line = new (blocks[j] + at) Line2D(from.X, from.Y, to.X, to.Y, faceIndex);
                line->inArena = 1;
                (*_tables[j])[at] = line;
                *next++ = line;
                if (face->firstSlice == kNoSlice) face->firstSlice = j;
            });
            face->segments.view(faceFirst, static_cast<uint32_t>(next - faceFirst));
        }
    };

    // the progress lines of the cutting, logged once the runs are done (they may run on the
    // team): one per kProgressEvery faces, in face order
    const auto logProgress = [count] {
        for (int64_t i = 0; i < count; i += kProgressEvery)
            SLOG_DEBUG(Slicing) << "Face " << i << " over " << count;
    };

    if (count >= kParallelFacetsFrom) {
        // one run per thread
#pragma omp parallel
        {
            const int64_t t = omp_get_thread_num();
#pragma omp single
            {
                runs = omp_get_num_threads();
                counts.assign(size_t(runs) * sliceCount, 0);
                runFirst.assign(size_t(runs) + 1, 0);
            }
            countRun(t);
#pragma omp barrier
#pragma omp single
            placeRuns();
            cutRun(t);
        }
        logProgress();
        return;
    }

    // Below kParallelFacetsFrom facets the cutting stays on this thread. When the part
    // gives enough segments for the contours to be joined on the team, the team is started
    // here, beside the second pass: its threads start while this one writes the segments,
    // taking the runs left, instead of at the start of the joining.
    runs = std::min<int64_t>(std::max<int64_t>(count, 1), kSmallPartRuns);
    counts.assign(size_t(runs) * sliceCount, 0);
    runFirst.assign(size_t(runs) + 1, 0);
    for (int64_t r = 0; r < runs; ++r) countRun(r);
    placeRuns();
    const bool startTeam = int64_t(runFirst.back()) >= kParallelSegmentsFrom &&
                           omp_get_max_threads() >= 2 && !omp_in_parallel();
#pragma omp parallel for schedule(dynamic, 1) if (startTeam)
    for (int64_t r = 0; r < runs; ++r) cutRun(r);
    logProgress();
}

void QuickSlice_Slice(CommonSlicer& job, uint32_t, SlicerProjectInstance* instance) {
    if (!instance || instance->configurations.empty()) return;
    double lo = 1e9;
    double hi = -1e10;
    for (const OptimizedMesh* part : instance->parts) {
        if (!part) continue;
        lo = std::min(lo, part->box.zMin);
        hi = std::max(hi, part->box.zMax);
    }
    lo = static_cast<double>(static_cast<int64_t>(lo));
    hi = static_cast<double>(static_cast<int64_t>(hi));
    SlicerConfiguration* c0 = instance->configurations.front();
    auto shared = job.quickFirstLayers_.find(c0);
    if (shared != job.quickFirstLayers_.end()) {
        // An earlier instance of this job set this configuration up already; raising it
        // again would lift this instance's first layer off the bed.
        SLOG_DEBUG(Slicing) << "QuickSlice_Slice" << " first Layer shared with an earlier instance";
        instance->configurations.front() = shared->second;
        instance->configurations.push_back(c0);
        return;
    }
    if (c0->sliceFrom < 0) c0->sliceFrom = lo / 1000.0;
    if (c0->sliceTo <= 0) c0->sliceTo = hi / 1000.0;
    if (!job.firstLayer) return;

    auto* f = new SlicerConfiguration(*c0);  // values copied, pointer-held settings shared
    job.ownConfigurations.push_back(f);
    job.quickFirstLayers_[c0] = f;
    f->sliceFrom = c0->sliceFrom;
    f->sliceInc = job.firstLayer->layerIncrement;
    f->sliceTo = c0->sliceFrom + job.firstLayer->layerIncrement;
    SLOG_DEBUG(Slicing) << "QuickSlice_Slice" << " first Layer ";
    SLOG_DEBUG(Slicing) << "sliceFrom = " << f->sliceFrom << " sliceTo = " << f->sliceTo
                        << " sliceInc = " << f->sliceInc;
    c0->sliceFrom = f->sliceTo;
    instance->configurations.front() = f;
    instance->configurations.push_back(c0);
}

void CommonSlicer::runProjection(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar,
                                 bool quick) {
    PerfTimer timer("Projection");
    showProgress(statusBar, "Projection", false);
    uint32_t flat = 0;
    for (SlicerProjectMesh* mesh : meshes)
        for (SlicerProjectInstance* instance : mesh->instances) Slice(flat++, instance, quick);
    stepTimings.push_back(timer.stop());
    showProgress(statusBar, "Projection", true);
    setProgress(progressBar, 2);
}

void CommonSlicer::Slice(uint32_t instanceIndex, SlicerProjectInstance* instance, bool quick) {
    if (!instance) return;
    if (quick) QuickSlice_Slice(*this, instanceIndex, instance);
    double lowest = 0.0;
    double highest = 0.0;
    AllocateSlices(instanceIndex, instance, lowest, highest);
    SLOG_DEBUG(Slicing) << "Slice" << " MeshMinZ = " << lowest << " MeshMaxZ = " << highest;
    if (instanceIndex >= slices.size()) return;  // AllocateSlices said so

    SliceTable& table = slices[instanceIndex];
    const size_t partCount = instance->parts.size();
    for (SliceLayer* slice : table) {
        std::vector<SegmentTable*>& tables = slice->segmentTables;
        for (size_t k = partCount; k < tables.size(); ++k) {
            for (Line2D* line : *tables[k]) releaseLine(line);
            delete tables[k];
        }
        const size_t old = std::min(tables.size(), partCount);
        tables.resize(partCount);
        for (size_t k = old; k < partCount; ++k) tables[k] = new SegmentTable;
    }
    for (size_t k = 0; k < partCount; ++k) {
        OptimizedMesh* part = instance->parts[k];
        if (!part) continue;
        FaceSlicer(table, static_cast<uint32_t>(k)).sliceFaces(*part);
        SLOG_DEBUG(Slicing) << "Number of faces " << part->faces.size();
    }
    SLOG_DEBUG(Slicing) << "Number of layers " << table.size();
}
