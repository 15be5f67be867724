#pragma once

// The difference records of the profile comparisons. Every flag is true where the two
// sides differ. Records are values: the parts that own trees or keys share them between
// copies.
#include "store/DAOCooling.h"
#include "store/DAOGCode.h"
#include "store/DAOInfill.h"
#include "store/DAOInset.h"
#include "store/DAOPrinterMode.h"
#include "store/DAOTConf.h"

#include <memory>
#include <vector>

class DAOSlicerConfDiff
{
public:
    bool dName = false;
    bool dDescription = false;
    bool dSliceFrom = false;
    bool dSliceTo = false;
    bool dSliceInc = false;
    bool polygon[4] = {false, false, false, false};
    bool inset[6] = {false, false, false, false, false, false};
    DAOInsetEWDiff insetWidths;
    DAOSkinDiff skin;
    // The skin's four base keys of each side and the base differences (slots as DAOSkinKeys).
    struct SkinParts {
        DAOSkinKeys srcKeys;
        DAOSkinKeys tgtKeys;
        DAOSkinBaseDiffs bases;
    };
    std::shared_ptr<SkinParts> skinParts = std::make_shared<SkinParts>();
    DAOAdvancedInfillDiff advancedInfill[4]; // infill, top-and-bottom, top, bottom
    TConfDiff travel;
    std::shared_ptr<TOrderDiff> travelOrder = std::make_shared<TOrderDiff>();
    DAOGCodeDiff gcode;
    DAOCoolingDiff cooling;
    bool skirt[9] = {};
    bool brim[6] = {};
    bool raft[12] = {};
    bool hasSupport = false; // the support part exists only when both sides have a section
    char support[10] = {};
};

class DAOQuickFirstLayerDiff
{
public:
    bool dLayerIncrement = false;
    bool dExtruderFlow = false;
    bool dBedTemperature = false;
    bool dExtruderTemperature = false;
    bool dFanSpeed = false;
    bool dAllPrintSpeed = false;
    bool dLastInsetPrintSpeed = false;
    bool dEnableAllPrintSpeed = false;
    bool dInsetPrintSpeed = false;
    bool dInfillPrintSpeed = false;
    bool dTopPrintSpeed = false;
    bool dBottomPrintSpeed = false; // also set when only one side has a bottom speed
};

class DAOQuickProfileDiff
{
public:
    bool dName = false;
    bool dDescription = false;
    bool dNozzleDiameter = false;
    bool dAllPrintSpeed = false;
    bool dLastInsetPrintSpeed = false;
    bool dInfillPercentage = false;
    bool dTopInfillPercentage = false;
    bool dBottomInfillPercentage = false;
    bool dInfillType = false;
    bool dGcodePrefix = false;
    bool dGcodeSuffix = false;
    bool dLayerStartGCode = false;
    bool dLayerEndGCode = false;
    bool dHomeOffsetX = false;
    bool dHomeOffsetY = false;
    bool dHomeOffsetZ = false;
    bool dEnableAllPrintSpeed = false;
    bool dSha1 = false;
    DAOQuickFirstLayerDiff firstLayer;
    DAOSlicerConfDiff slicerConf;
    DAOPrinterModeDiff printerMode;
};
