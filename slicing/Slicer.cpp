/*
 * Leaves the whole slicing run to the shared runProjection.
 */
#include "slicing/Slicer.h"

void Slicer::slice(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar)
{
    runProjection(statusBar, progressBar, false);
}

Slicer::~Slicer() = default;
