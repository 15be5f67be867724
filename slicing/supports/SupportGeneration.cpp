#include "slicing/supports/SupportGeneration.h"

#include <iostream>
#include <memory>
#include <string>

#include "slicing/PerfTimer.h"
#include "slicing/SliceLayer.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/supports/SupportSettings.h"
#include "slicing/supports/SupportUtilities.h"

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

} // namespace

void GenerateUserSelection(SupportSettings& settings, SupportSliceTable& slices,
                           MeshInstanceSupport* manualSupports)
{
    if (!manualSupports) {
        reportMissingSelection("GenerateUserSelection");
        return;
    }
    PerfTimer timer("GenerateUserSelection");
    settings.overhangSlices.resize(supportTableSize(slices));
    timer.stop();
    timer.print();
}

void generateAllSupportsV3(SupportSettings& settings, SupportSliceTable&)
{
    allocateSupportSlices(settings, settings.overhangSlices.size());
    timed("generateAllSupportsTopDownPassV3");
    timed("generateAllSupportsBottomUpPassV3");
    timed("generateAirGaps");
    timed("generateTopBottomNEWPass");
    for (SupportSlices& record : settings.allSupportSlices)
        record.support.clear();
    cleanupGenerateAllSupports(settings);
    for (std::vector<SupportSlices*>* tops : {&settings.topBedSupports, &settings.topObjectSupports})
        if (!tops->empty() && tops->front())
            tops->front()->support.clear();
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

void SupportEnlarger::compute(const SupportConicBase&, SupportSettings&, double,
                              SupportSliceTable&)
{
}
