#pragma once

#include <vector>

#include <clipper.hpp>

class CommonSlicer;
class SliceLayer;

// Non-zero union of everything a slice prints: its inset rings, the six support kinds,
// the skirt and brim loops, the raft record's rings and infill, and the wipe towers'
// footprints, insets and infill. Micrometres.
void unionSlicePolygons(const CommonSlicer& job, const SliceLayer& slice, ClipperLib::Paths& out);

// Per instance, the millimetres its slices move when they are brought down to the bed or
// onto the raft top: non-zero only when the first slice is a real one whose range asks
// for it. With `log`, logs the raft-top and offset lines of the move (debug).
std::vector<double> sliceFromBedShifts(const CommonSlicer& job, bool log);
