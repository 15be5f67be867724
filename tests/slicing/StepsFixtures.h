#pragma once

#include <memory>
#include <vector>

#include "slicing/SliceLayer.h"
#include "slicing/Slicer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"

// A detailed job built in code: `instancesPerMesh[i]` instances on mesh i, each with the
// given configuration as its only layer range and an empty slice table. The caller keeps
// the configuration alive for as long as the job.
inline std::unique_ptr<Slicer> makeStepsJob(const std::vector<int>& instancesPerMesh,
                                            SlicerConfiguration* configuration)
{
    auto job = std::make_unique<Slicer>();
    for (int count : instancesPerMesh) {
        auto* mesh = new SlicerProjectMesh();
        for (int i = 0; i < count; ++i) {
            auto* instance = new SlicerProjectInstance();
            if (configuration)
                instance->configurations.push_back(configuration);
            mesh->instances.push_back(instance);
        }
        job->meshes.push_back(mesh);
        job->slices.resize(job->slices.size() + count);
        job->raftSlices.resize(job->raftSlices.size() + count);
    }
    return job;
}

// Appends a slice of thickness `zHeight` on top of instance k's table.
inline SliceLayer* addSlice(CommonSlicer& job, size_t k, double zHeight,
                            SlicerConfiguration* configuration)
{
    SliceLayer* slice = job.makeSlice();
    slice->zHeight = zHeight;
    slice->accZHeight = job.slices[k].empty() ? zHeight : job.slices[k].back()->accZHeight + zHeight;
    slice->configuration = configuration;
    job.slices[k].push_back(slice);
    return slice;
}

// A slice that counts its destruction in destroyed[index].
class CountedSlice : public SliceLayer {
public:
    CountedSlice(std::vector<int>& destroyed, size_t index) : destroyed_(destroyed), index_(index)
    {
    }
    ~CountedSlice() override { ++destroyed_[index_]; }

private:
    std::vector<int>& destroyed_;
    size_t index_;
};

// Instance k's slices from the given tops; zHeight is the gap to the slice below.
inline void addSlicesAt(CommonSlicer& job, size_t k, const std::vector<double>& tops,
                        SlicerConfiguration* configuration)
{
    double below = 0.0;
    for (double top : tops) {
        SliceLayer* slice = job.makeSlice();
        slice->zHeight = top - below;
        slice->accZHeight = top;
        slice->configuration = configuration;
        job.slices[k].push_back(slice);
        below = top;
    }
}

#include <string>

#include "tests/slicing/JobFixtures.h"

using jobfixtures::RecordingProgressBar;
using jobfixtures::RecordingStatusBar;

// A closed square of side `side` micrometres with its lower left corner at (x, y).
inline ClipperLib::Path squarePath(ClipperLib::cInt x, ClipperLib::cInt y, ClipperLib::cInt side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}
