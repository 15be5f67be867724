#include "slicing/CommonSlicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/supports/SupportSlices.h"

namespace {

// Keeps the outline and the infill; the support sets go.
void outlineRecord(SupportSlices* record)
{
    if (!record)
        return;
    record->computeOutline(400);
    record->support.clear();
}

} // namespace

void CommonSlicer::outlineSupports()
{
    size_t flat = 0;
    for (SlicerProjectMesh* mesh : meshes)
        for (SlicerProjectInstance* instance : mesh->instances) {
            const size_t index = flat++;
            if (instance->configurations.empty() || index >= slices.size())
                continue;
            const SupportConfiguration* support = instance->configurations[0]->support;
            if (!support || !support->GenerateSupports)
                continue;
            for (SliceLayer* slice : slices[index]) {
                if (support->GenerateBedSupports) {
                    outlineRecord(slice->bedSupports);
                    outlineRecord(slice->bedSupports2);
                    outlineRecord(slice->bedSupports3);
                }
                if (support->GenerateObjectSupports) {
                    outlineRecord(slice->objectSupports);
                    outlineRecord(slice->objectSupports2);
                    outlineRecord(slice->objectSupports3);
                }
            }
        }
}
