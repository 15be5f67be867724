#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "slicing/CommonSlicer.h"

class SlicingReport;

// The number of layers of a partial sequential band for a height in mm, as the travel
// stage and the writer both use it: all bits set is one band of every layer; a height
// within the first layer gives 1 (one layer per band), with a warning in the log and
// a paragraph in the status report (`report`, or the first slice's report window when null).
uint32_t partialSequentialBandSize(const CommonSlicer& job, double heightMm,
                                   SlicingReport* report);
// The same number without any report: what every reader of a band size (the writer, the
// travel stage, the preview) must agree on. Never 0.
uint32_t partialSequentialBandLayers(const CommonSlicer& job, double heightMm);

// The band of every slice of a table in print mode 1. With a band height h > 0 (mm), band
// b holds the slices whose tops, stacked from the table's first slice, lie in
// (b × h, (b + 1) × h]: an instance of thicker layers gets fewer of them, never a taller
// band. Without a height, band b holds the layers from b × `layerCount` (0 counts as 1,
// all bits set is one band of every layer).
std::vector<uint32_t> partialSequentialBands(const SliceTable& table, double heightMm,
                                             uint32_t layerCount);
// The bands that hold a slice of any of `bands`, lowest first.
std::vector<uint32_t> occupiedBands(const std::vector<std::vector<uint32_t>>& bands);

// The files print mode 2 writes for `fileName`: its name without ".gcode", "_", the
// instance's flat index and ".gcode", one per instance of the job.
std::vector<std::string> sequentialFileNames(const CommonSlicer& job, const std::string& fileName);
