/*
 * Forwards the slice call to runProjection with its last argument true.
 */
#include "slicing/QuickSlicer.h"

void QuickSlicer::slice(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar)
{
    runProjection(statusBar, progressBar, true);
}

QuickSlicer::~QuickSlicer() = default;
