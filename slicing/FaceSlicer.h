#pragma once

#include <cstdint>
#include <vector>

#include "slicing/ConcurrentTable.h"

#include "slicing/CommonSlicer.h"

class Line2D;
class OptimizedMesh;
struct OptimizedFace;
class SliceLayer;
class SlicerProjectInstance;

// Cuts the faces of one part of one instance by the planes of that instance's slices.
// Built from the instance's slice table, whose records must exist and whose segment
// tables must already be sized to the instance's part count. The slice tops are read once,
// so a table must not change while a FaceSlicer built on it is in use.
class FaceSlicer {
public:
    FaceSlicer(const SliceTable& slices, uint32_t partIndex);

    // The candidate slices of a face spanning [low, high] micrometres: first is the first
    // slice whose top is at least low, last the last one whose top is at most high. Without
    // slices the range is empty (first 1, last 0); first > last always means none.
    void findSliceRange(int64_t low, int64_t high, uint32_t& first, uint32_t& last) const;

    // Cuts every face of `part` (parallel over faces, static split): appends one Line2D per
    // crossing to the slice's segment table of this part, sets each face's `segments` to
    // its range of the part's `segmentIndex` (made anew) and its `firstSlice` (all ones when
    // no slice cuts it). The segments live in one block for all slices of the part, each
    // slice holding a share (the last to let go frees it); each table lists them in face
    // order.
    void sliceFaces(OptimizedMesh& part) const;

    size_t sliceCount() const { return _tops.size(); }

private:
    // Calls segment(slice, from, to) for every segment the face gives, in slice order.
    template <class Emit>
    void cutFace(const OptimizedFace& face, Emit&& segment) const;

    std::vector<double> _tops;     // accZHeight x 1000 per slice, whole micrometres
    std::vector<int32_t> _planes;  // the same: the cutting heights
    std::vector<ConcurrentTable<Line2D*>*> _tables;  // this part's table per slice
    std::vector<SliceLayer*> _slices;
};

// The quick slicer's first-layer range: fills an open lower or upper end of the instance's
// first configuration from its parts' extent and, when the job has a first-layer block,
// puts a copy of that configuration in front with the first layer's height. The job owns
// the copy (ownConfigurations); instances of one job that share their first configuration
// share its copy too.
void QuickSlice_Slice(CommonSlicer& job, uint32_t instanceIndex, SlicerProjectInstance* instance);
