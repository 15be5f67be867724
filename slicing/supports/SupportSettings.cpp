#include "slicing/supports/SupportSettings.h"

#include <cmath>
#include <iostream>

#include "slicing/SupportConfiguration.h"

namespace {

void copyKind(SupportKindSettings& kind, const SupportLayerBlock& block, bool withAirGap)
{
    if (withAirGap)
        kind.airGap = block.AirGap;
    kind.thickness = block.Thickness;
    kind.offsetDistance = block.OffsetDistance;
    kind.enlargeSmallSurfaceTo = block.EnlargeSmallSurfaceTo;
    kind.infill = block.infill;
}

void copyKind(SupportKindSettings& kind, const SupportPillarBlock& block)
{
    kind.clearance = block.Clearance;
    kind.offsetDistance = block.OffsetDistance;
    kind.enlargeSmallSurfaceTo = block.EnlargeSmallSurfaceTo;
    kind.infill = block.infill;
}

} // namespace

void SupportSettings::fillFrom(const SupportConfiguration& support, double sliceInc, double scale,
                               SlicerProjectInstance* processed)
{
    generateSupports = true;
    generateBedSupports = support.GenerateBedSupports;
    generateObjectSupports = support.GenerateObjectSupports;
    filterAccordingToUserSelection = support.FilterAccordingToUserSelection;
    generateBasedOnUserSelection = support.GenerateBasedOnUserSelection;
    debug = support.Debug;
    overhangAngle = support.OverhangAngle;
    overhangDistance = sliceInc * scale * std::tan(support.OverhangAngle * M_PI / 180.0);
    offsetInOut = static_cast<double>(support.OffsetInOut);
    minLayerHeightThreshold = support.minLayerHeightThreshold;
    maxLayerHeightThreshold = support.maxLayerHeightThreshold;
    enlarger.enabled = support.bedConicBottom.Enabled;
    enlarger.height = support.bedConicBottom.Height;
    enlarger.coneAngle = support.bedConicBottom.ConeAngle;
    instance = processed;
    copyKind(topBedSupports, support.bedTop, true);
    copyKind(bottomBedSupports, support.bedBottom, false);
    copyKind(topObjectSupports, support.objectTop, true);
    copyKind(bottomObjectSupports, support.objectBottom, true);
    copyKind(pillarBedSupports, support.bedPillars);
    copyKind(pillarObjectSupports, support.objectPillars);
}

void SupportSettings::sizePerSlice(size_t sliceCount)
{
    for (SupportKindSettings* kind : {&topBedSupports, &topObjectSupports, &bottomBedSupports,
                                      &bottomObjectSupports, &pillarBedSupports,
                                      &pillarObjectSupports}) {
        kind->areas.resize(sliceCount);
        kind->infills.resize(sliceCount);
    }
}

void SupportEnlarger::compute(SupportEnlarger& enlarger, SupportSettings&, double)
{
    if (!enlarger.enabled)
        return;
    if (enlarger.enlargeFromIndex < 0) {
        std::cout << "compute" << " Broken invariant : enlargeFromIndex < 0 " << std::endl;
        return;
    }
}
