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

void supportsNoOpStep1(SupportSettings&) {}

void supportsNoOpStep2(SupportSettings&) {}
