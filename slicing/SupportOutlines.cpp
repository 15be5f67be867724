#include "slicing/CommonSlicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/SupportRecord.h"

namespace {

void outlineRecord(SupportRecord* record)
{
    if (!record)
        return;
    record->computeOutline(400);
    record->polygonSets.clear();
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
