#pragma once

#include <cstdint>
#include <memory>

#include "slicing/infill/InfillKind.h"

class InfillBase2D;
class FaceSupports;

// Top or bottom support block (values in the form's units).
struct SupportLayerSettings {
    double AirGap = 0.0;
    double Thickness = 0.0;
    double OffsetDistance = 0.0;
    double EnlargeSmallSurfaceTo = 0.0;
    InfillKind infillKind = InfillKindNone;
    std::shared_ptr<InfillBase2D> infill;
};

struct SupportPillarSettings {
    double Clearance = 0.0;
    double OffsetDistance = 0.0;
    double EnlargeSmallSurfaceTo = 0.0;
    InfillKind infillKind = InfillKindNone;
    std::shared_ptr<InfillBase2D> infill;
};

struct SupportConicBottom {
    bool Enabled = false;
    double Height = 10.0;   // mm
    double ConeAngle = 5.0; // degrees
};

// The support section of one layer range, in field order.
class SupportConfiguration {
public:
    bool GenerateSupports = false;
    double OverhangAngle = 0.0; // degrees
    bool GenerateBedSupports = false;
    bool GenerateObjectSupports = false;
    bool FilterAccordingToUserSelection = false;
    bool GenerateBasedOnUserSelection = false;
    bool Debug = false;
    int32_t OffsetInOut = 0; // micrometres
    SupportLayerSettings bedTop;
    SupportLayerSettings bedBottom;  // AirGap stays 0: the forms have no field for it
    SupportLayerSettings objectTop;
    SupportLayerSettings objectBottom;
    SupportPillarSettings bedPillars;
    SupportPillarSettings objectPillars;
    SupportConicBottom bedConicBottom;
    SupportConicBottom objectConicBottom;
    int64_t minLayerHeightThreshold = 0;
    int64_t maxLayerHeightThreshold = 0;
    FaceSupports* supportGrid = nullptr;  // the instance's pillar grid; not owned, may be null
};
