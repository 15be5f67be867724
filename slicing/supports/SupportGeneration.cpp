#include "slicing/supports/SupportGeneration.h"

#include <iostream>
#include <memory>
#include <string>

#include "slicing/PerfTimer.h"
#include "slicing/SliceLayer.h"
#include "slicing/SupportRecord.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/supports/SupportSettings.h"

// The passes below keep the settings' per-slice lists in shape for the steps; the
// overhang, air-gap and overlap geometry is added by the support generator proper.

namespace {

void timed(const std::string& name)
{
    PerfTimer timer(name);
    timer.stop();
    timer.print();
}

void reportMissingSelection(const char* function)
{
    std::cout << function << " manualSupports is NULL " << std::endl;
}

SupportRecord* recordOf(const SupportKindSettings& kind, size_t s)
{
    auto* record = new SupportRecord();
    if (s < kind.areas.size())
        record->polygonSets.insert(record->polygonSets.end(), kind.areas[s].begin(),
                                   kind.areas[s].end());
    if (s < kind.infills.size())
        record->polygonSets.insert(record->polygonSets.end(), kind.infills[s].begin(),
                                   kind.infills[s].end());
    return record;
}

void replace(SupportRecord*& slot, SupportRecord* record)
{
    delete slot;
    slot = record;
}

} // namespace

void detectOverhangs(SupportSettings& settings, SupportSliceTable& slices)
{
    PerfTimer timer("detectOverhangs");
    settings.sizePerSlice(slices.size());
    timer.stop();
    timer.print();
}

void GenerateUserSelection(SupportSettings& settings, SupportSliceTable& slices,
                           MeshInstanceSupport* manualSupports)
{
    if (!manualSupports) {
        reportMissingSelection("GenerateUserSelection");
        return;
    }
    PerfTimer timer("GenerateUserSelection");
    settings.sizePerSlice(slices.size());
    timer.stop();
    timer.print();
}

void generateAllSupportsV3(SupportSettings& settings, SupportSliceTable& slices)
{
    // keeps the lists aligned with the table, which the air-gap pass may lengthen
    settings.sizePerSlice(slices.size());
    timed("generateAllSupportsTopDownPassV3");
    timed("generateAllSupportsBottomUpPassV3");
    timed("generateAirGaps");
    timed("generateTopBottomNEWPass");
}

void FilterSupports(SupportSettings& settings, SupportSliceTable&,
                    MeshInstanceSupport* manualSupports)
{
    if (!settings.generateBedSupports && !settings.generateObjectSupports)
        return;
    if (!manualSupports)
        reportMissingSelection("FilterSupports");
}

void cleanupCustomObjects(SupportSettings&, SupportSliceTable&,
                          MeshInstanceSupport* manualSupports)
{
    if (!manualSupports)
        reportMissingSelection("cleanupCustomObjects");
}

void subtractSupportOverlaps(SupportSettings&, SupportSliceTable&) {}

void supportsNoOpStep1(SupportSettings&) {}

void supportsNoOpStep2(SupportSettings&) {}

void subtractAndOffsetSupports(SupportSettings&, SupportSliceTable&) {}

void generateInfills(SupportSettings& settings)
{
    struct Kind {
        SupportKindSettings* kind;
        const char* name;
        bool enabled;
    };
    const bool bed = settings.generateBedSupports;
    const bool object = settings.generateObjectSupports;
    const Kind kinds[] = {
        {&settings.bottomObjectSupports, "bottomObjectSupports", object},
        {&settings.bottomBedSupports, "bottomBedSupports", bed},
        {&settings.pillarBedSupports, "pillarBedSupports", bed},
        {&settings.pillarObjectSupports, "pillarObjectSupports", object},
        {&settings.topBedSupports, "topBedSupports", bed},
        {&settings.topObjectSupports, "topObjectSupports", object},
    };
    for (const Kind& k : kinds) {
        if (!k.enabled)
            continue;
        std::cout << "generateInfills" << k.name << std::endl;
        if (!k.kind->infill)
            continue;
        std::unique_ptr<InfillBase2D> pattern(k.kind->infill->clone());
        k.kind->infills.resize(k.kind->areas.size());
        for (size_t s = 0; s < k.kind->areas.size(); ++s) {
            k.kind->infills[s].clear();
            for (const TravelOrderPath& area : k.kind->areas[s]) {
                TravelOrderPath paths;
                paths.paths = pattern->getInfill(area.paths, nullptr, 2);
                k.kind->infills[s].push_back(paths);
            }
        }
    }
}

void storeSupportSlices(SupportSettings& settings, SupportSliceTable& slices)
{
    if (!settings.generateSupports)
        return;
    for (size_t s = 0; s < slices.size(); ++s) {
        SliceLayer* slice = slices[s];
        if (settings.generateBedSupports) {
            replace(slice->bedSupports, recordOf(settings.pillarBedSupports, s));
            replace(slice->bedSupports2, recordOf(settings.bottomBedSupports, s));
            replace(slice->bedSupports3, recordOf(settings.topBedSupports, s));
        }
        if (settings.generateObjectSupports) {
            replace(slice->objectSupports, recordOf(settings.pillarObjectSupports, s));
            replace(slice->objectSupports2, recordOf(settings.bottomObjectSupports, s));
            replace(slice->objectSupports3, recordOf(settings.topObjectSupports, s));
        }
    }
}
