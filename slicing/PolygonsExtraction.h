#pragma once

#include <cstdint>

class CommonSlicer;
class SlicerProjectInstance;

// Assembles the contours of every slice of one instance, part by part, merges them into the
// slice's contours (united and reduced to shells when its polygon settings ask) and frees
// the slice's segments. Slices without a configuration use the default polygon settings.
void extractPolygons(CommonSlicer& job, uint32_t instanceIndex, SlicerProjectInstance* instance);
