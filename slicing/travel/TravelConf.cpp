/*
 * Gives the travel settings their default values and compares two sets of them field by field. The
 * comparison reports one flag per setting as well as an overall result, so a caller can see which
 * settings differ. A new setting needs a default in `reset`, an entry in the comparison and room
 * in the flag array.
 */
#include "slicing/travel/TravelConf.h"

// Overwrites the settings without regard to their old values, so it has to run before a caller
// applies its own.
void TravelConf::reset()
{
    useLocalMoveMatrix = true;
    bucketSize = 20000;
    useGridMoveMatrix = false;
    gridGranularity = 10000;
    gridNeighbourLevels = 2;
    useChebyshevDistance = false;
    useFollowDirection = true;
    followDirectionWeight = 1;
    minimizeRetraction = true;
    enableCutExtrusionBeforeMove = false;
    // Distances get a value even while their switch is off: turning on
    // enableCutExtrusionBeforeMove alone cuts with 2000.
    cutExtrusionBeforeMoveDistance = 2000;
    enableWipeBeforeRetraction = false;
    wipeBeforeRetractionDistance = 5000;
    enableWipeAfterRetraction = false;
    wipeAfterRetractionDistance = 5000;
    retractBetweenLayers = false;
    forceRetractionBetweenSeqIslands = false;
    forceRetractionAboveDistance = false;
    maxNonRetractionMoveDistance = 40000;
    nonStationaryRetraction = false;
    nonStationaryDeRetraction = false;
    enableWipeBeforeDeRetraction = false;
    wipeBeforeDeRetractionDistance = 5000;
    avoidCrossingPerimeters = false;
    additionalOffset = false;
    additionalOffsetDistance = 400;
    acpShortestOne = false;
    acpFollowPerimetersDirection = false;
    avoidCrossingPerimetersSecondStage = false;
    hasHelicoidalLayerChange = false;
    // The helicoidal values start at zero, unlike the distances above, so switching the feature on
    // does not by itself supply a distance.
    helicoidalDistance = 0.0;
    hasHelicoidalOffset = false;
    helicoidalOffset = 0.0;
    hasHelicoidalOverrideSpeed = false;
    helicoidalXYSpeed = 0.0;
    helicoidalMode = 0;
}

// Values count even when their switch is off: two sets with the wipe disabled but distances of
// 5000 and 4000 are unequal. Fractional values are compared exactly, without tolerance.
bool Equals(const TravelConf& a, const TravelConf& b, TravelConfDiff& diff)
{
    // A flag's position identifies its setting, and the sequence differs from that in `reset`, so
    // entries must not be reordered without the readers of `diff`. The array has kFieldCount
    // places: one entry too many does not compile, while one too few leaves a false flag and makes
    // the result always false.
    const std::array<bool, TravelConfDiff::kFieldCount> flags{
        a.useLocalMoveMatrix == b.useLocalMoveMatrix,
        a.bucketSize == b.bucketSize,
        a.useChebyshevDistance == b.useChebyshevDistance,
        a.useFollowDirection == b.useFollowDirection,
        a.followDirectionWeight == b.followDirectionWeight,
        a.minimizeRetraction == b.minimizeRetraction,
        a.enableCutExtrusionBeforeMove == b.enableCutExtrusionBeforeMove,
        a.cutExtrusionBeforeMoveDistance == b.cutExtrusionBeforeMoveDistance,
        a.enableWipeBeforeRetraction == b.enableWipeBeforeRetraction,
        a.wipeBeforeRetractionDistance == b.wipeBeforeRetractionDistance,
        a.enableWipeAfterRetraction == b.enableWipeAfterRetraction,
        a.wipeAfterRetractionDistance == b.wipeAfterRetractionDistance,
        a.retractBetweenLayers == b.retractBetweenLayers,
        a.forceRetractionBetweenSeqIslands == b.forceRetractionBetweenSeqIslands,
        a.forceRetractionAboveDistance == b.forceRetractionAboveDistance,
        a.maxNonRetractionMoveDistance == b.maxNonRetractionMoveDistance,
        a.nonStationaryRetraction == b.nonStationaryRetraction,
        a.nonStationaryDeRetraction == b.nonStationaryDeRetraction,
        a.wipeBeforeDeRetractionDistance == b.wipeBeforeDeRetractionDistance,
        a.enableWipeBeforeDeRetraction == b.enableWipeBeforeDeRetraction,
        a.useGridMoveMatrix == b.useGridMoveMatrix,
        a.gridGranularity == b.gridGranularity,
        a.gridNeighbourLevels == b.gridNeighbourLevels,
        a.avoidCrossingPerimeters == b.avoidCrossingPerimeters,
        a.additionalOffset == b.additionalOffset,
        a.additionalOffsetDistance == b.additionalOffsetDistance,
        a.acpShortestOne == b.acpShortestOne,
        a.acpFollowPerimetersDirection == b.acpFollowPerimetersDirection,
        a.avoidCrossingPerimetersSecondStage == b.avoidCrossingPerimetersSecondStage,
        a.hasHelicoidalLayerChange == b.hasHelicoidalLayerChange,
        a.helicoidalDistance == b.helicoidalDistance,
        a.hasHelicoidalOffset == b.hasHelicoidalOffset,
        a.helicoidalOffset == b.helicoidalOffset,
        a.hasHelicoidalOverrideSpeed == b.hasHelicoidalOverrideSpeed,
        a.helicoidalXYSpeed == b.helicoidalXYSpeed,
        a.helicoidalMode == b.helicoidalMode,
    };
    // Stored before the result is worked out, so `diff` is complete for equal and unequal settings
    // alike.
    diff.flags = flags;
    for (bool same : flags)
        if (!same)
            return false;
    return true;
}
