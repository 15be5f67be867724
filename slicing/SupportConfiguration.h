#pragma once

#include <cstdint>

class InfillBase2D;
class FaceSupports;

// Top or bottom support block (values in the form's units).
struct SupportLayerBlock {
    double AirGap = 0.0;
    double Thickness = 0.0;
    double OffsetDistance = 0.0;
    double EnlargeSmallSurfaceTo = 0.0;
    uint32_t InfillKind = 1;
    InfillBase2D* infill = nullptr; // shared, not owned
};

struct SupportPillarBlock {
    double Clearance = 0.0;
    double OffsetDistance = 0.0;
    double EnlargeSmallSurfaceTo = 0.0;
    uint32_t InfillKind = 1;
    InfillBase2D* infill = nullptr; // shared, not owned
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
    double OverhangAngle = 60.0; // degrees
    bool GenerateBedSupports = false;
    bool GenerateObjectSupports = false;
    bool FilterAccordingToUserSelection = false;
    bool GenerateBasedOnUserSelection = false;
    bool Debug = false;
    int32_t OffsetInOut = 4000; // micrometres
    SupportLayerBlock bedTop;
    SupportLayerBlock bedBottom; // AirGap stays 0: the forms have no field for it
    SupportLayerBlock objectTop;
    SupportLayerBlock objectBottom;
    SupportPillarBlock bedPillars;
    SupportPillarBlock objectPillars;
    SupportConicBottom bedConicBottom;
    SupportConicBottom objectConicBottom;
    int64_t minLayerHeightThreshold = 50;
    int64_t maxLayerHeightThreshold = 300;
    FaceSupports* manualSupports = nullptr; // the instance's pillar grid; not owned, may be null
};
