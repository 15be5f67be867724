#include "slicing/CommonSlicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/supports/SupportSlices.h"

namespace {

// The support sets one kind of record held on the slice before, with the outline made
// from them: columns standing on the bed give the same sets slice after slice, whose
// outline is then the one kept (the same union and offset of the same paths).
struct KeptOutline {
    std::vector<ClipperLib::Paths> sets;
    ClipperLib::Paths outline;
    bool valid = false;
};

bool sameSets(const KeptOutline& kept, const std::vector<TravelOrderPath>& support)
{
    if (!kept.valid || kept.sets.size() != support.size())
        return false;
    for (size_t i = 0; i < support.size(); ++i)
        if (kept.sets[i] != support[i].paths)
            return false;
    return true;
}

// Keeps the outline and the infill; the support sets go.
void outlineRecord(SupportSlices* record, KeptOutline& kept)
{
    if (!record)
        return;
    if (record->support.empty()) {
        record->computeOutline(400); // keeps the outline it has
    } else if (sameSets(kept, record->support)) {
        record->outline = kept.outline;
    } else {
        kept.valid = false;
        record->computeOutline(400);
        kept.sets.clear();
        for (const TravelOrderPath& set : record->support)
            kept.sets.push_back(set.paths);
        kept.outline = record->outline;
        kept.valid = true;
    }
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
            const SupportConfiguration* support = instance->configurations[0]->support.get();
            if (!support || !support->GenerateSupports)
                continue;
            KeptOutline kept[6]; // per kind of record, from the slice below
            for (SliceLayer* slice : slices[index]) {
                if (support->GenerateBedSupports) {
                    outlineRecord(slice->bedSupports, kept[0]);
                    outlineRecord(slice->bedSupports2, kept[1]);
                    outlineRecord(slice->bedSupports3, kept[2]);
                }
                if (support->GenerateObjectSupports) {
                    outlineRecord(slice->objectSupports, kept[3]);
                    outlineRecord(slice->objectSupports2, kept[4]);
                    outlineRecord(slice->objectSupports3, kept[5]);
                }
            }
        }
}
