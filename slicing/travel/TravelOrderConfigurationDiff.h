#pragma once

#include "slicing/travel/TravelConf.h"

// The comparison of two print-order nodes. dName, dDebug, dType and
// dOutsideToInsidePerimeters mean "differs"; dConfiguration and dData mean "equal".
struct TravelOrderConfigurationDiff {
    bool dName = false;
    bool dDebug = false;
    bool dData = false;
    bool dConfiguration = false;
    TravelConfDiff configuration; // the 36 field flags of the travel settings
    bool dType = false;
    bool dOutsideToInsidePerimeters = false;
};
