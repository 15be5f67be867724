#pragma once

#include <cstdint>

class CommonSlicer;
class SlicingReport;

// The number of layers of a partial sequential band for a height in mm, as the travel
// stage and the writer both use it: all bits set is one band of every layer; a height
// within the first layer gives 1 (one layer per band), with a line on standard output and
// a paragraph in the status report (`report`, or the first slice's report window when null).
uint32_t partialSequentialBandSize(const CommonSlicer& job, double heightMm,
                                   SlicingReport* report);
