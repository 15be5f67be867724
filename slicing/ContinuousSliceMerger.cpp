/*
 * Walks the instances' slice tables side by side, lowest height first, and rebuilds each one with
 * an empty slice at the levels it skips. Heights are compared through levelKey, so nearly equal
 * ones count as one level. An object serves one run: cursors_ stay at the table ends, and a second
 * run() would swap empty tables into the job.
 */
#include "slicing/ContinuousSliceMerger.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "slicing/CommonSlicer.h"
#include "slicing/JobSteps.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerProjectMesh.h"

ContinuousSliceMerger::ContinuousSliceMerger(CommonSlicer& job) : job_(job)
{
    for (const SlicerProjectMesh* mesh : job_.meshes)
        cursors_.resize(cursors_.size() + mesh->instances.size(), 0);
}

int64_t ContinuousSliceMerger::levelKey(double height)
{
    // 0.19996 mm gives 2000 / 10 and 0.20004 mm gives 2001 / 10, both key 200.
    return static_cast<int64_t>(std::ceil(height * 10000.0)) / 10;
}

void ContinuousSliceMerger::run()
{
    // Each merged table is built once by appending, instead of one full copy per
    // inserted slice; cursors_ walk the original tables.
    const size_t count = std::min(cursors_.size(), job_.slices.size());
    std::vector<SliceTable> merged(count);
    for (size_t k = 0; k < count; ++k)
        merged[k].reserve(job_.slices[k].size());

    for (;;) {
        double m = std::numeric_limits<double>::max();
        bool anyLeft = false;
        for (size_t k = 0; k < count; ++k) {
            if (cursors_[k] >= job_.slices[k].size())
                continue;
            anyLeft = true;
            m = std::min(m, job_.slices[k][cursors_[k]]->accZHeight);
        }
        if (!anyLeft)
            break;
        const int64_t level = levelKey(m);

        for (size_t k = 0; k < count; ++k) {
            const SliceTable& original = job_.slices[k];
            // An instance past its last slice gets no insertions, so its table ends at its own
            // top.
            if (cursors_[k] >= original.size())
                continue;
            SliceLayer* atCursor = original[cursors_[k]];
            if (levelKey(atCursor->accZHeight) > level) {
                SliceLayer* inserted = job_.makeSlice();
                inserted->accZHeight = m;
                // With own slices at 0.2 and 0.4 and another instance's at 0.3, the slice inserted
                // at 0.3 gets 0.3 - 0.2 = 0.1.
                inserted->zHeight = merged[k].empty() ? m : m - merged[k].back()->accZHeight;
                inserted->insertedByMerger = 1;
                merged[k].push_back(inserted);
            } else {
                merged[k].push_back(atCursor);
                // The table that supplied m takes this branch in every round, so the loop ends.
                ++cursors_[k];
            }
        }
    }

    for (size_t k = 0; k < count; ++k)
        if (merged[k].size() != job_.slices[k].size())
            job_.slices[k].swap(merged[k]);
}

void runContinuousSliceMerger(CommonSlicer& job)
{
    ContinuousSliceMerger merger(job);
    merger.run();
}
