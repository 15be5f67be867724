/*
 * Starts an instance at the identity placement and frees its part meshes.
 */
#include "slicing/SlicerProjectInstance.h"

#include "geometry/OptimizedMesh.h"

SlicerProjectInstance::SlicerProjectInstance()
{
    // Indexes 0, 5, 10 and 15 are the diagonal.
    for (int i = 0; i < 16; ++i) transform[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

SlicerProjectInstance::~SlicerProjectInstance() { releaseParts(); }

void SlicerProjectInstance::releaseParts()
{
    for (OptimizedMesh*& part : parts) {
        delete part;
        part = nullptr;
    }
}
