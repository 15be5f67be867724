#pragma once

#include <array>
#include <cstdint>

// Travel settings of one print phase. Lengths in micrometres. Plain value record,
// compared field by field with `Equals`.
struct TravelConf {
    TravelConf() { reset(); }
    // Every field back to its default.
    void reset();

    bool useLocalMoveMatrix;         // tours search the bucket of the tool position
    uint32_t bucketSize;             // edge of a bucket
    bool useGridMoveMatrix;          // tours search rings of grid cells
    uint32_t gridGranularity;        // edge of a grid cell
    uint32_t gridNeighbourLevels;    // rings searched
    bool useChebyshevDistance;       // max(|dx|, |dy|) instead of the Euclidean length
    bool useFollowDirection;         // open paths prefer to go on straight ahead
    uint32_t followDirectionWeight;  // stored only: the tours use fixed weights
    bool minimizeRetraction;         // only travels that leave the region retract
    bool enableCutExtrusionBeforeMove;
    int64_t cutExtrusionBeforeMoveDistance;
    bool enableWipeBeforeRetraction;
    int64_t wipeBeforeRetractionDistance;
    bool enableWipeAfterRetraction;
    int64_t wipeAfterRetractionDistance;
    bool retractBetweenLayers;
    bool forceRetractionBetweenSeqIslands;
    bool forceRetractionAboveDistance;
    int64_t maxNonRetractionMoveDistance;
    bool nonStationaryRetraction;
    bool nonStationaryDeRetraction;
    bool enableWipeBeforeDeRetraction;
    int64_t wipeBeforeDeRetractionDistance;
    bool avoidCrossingPerimeters;      // travels inside an island are combed
    bool additionalOffset;             // combing keeps away from the perimeters
    uint32_t additionalOffsetDistance; // by this much
    bool acpShortestOne;
    bool acpFollowPerimetersDirection;
    bool avoidCrossingPerimetersSecondStage; // passed on, no effect
    bool hasHelicoidalLayerChange;
    double helicoidalDistance; // climb length along the contour
    bool hasHelicoidalOffset;
    double helicoidalOffset; // inward offset of the contour
    bool hasHelicoidalOverrideSpeed;
    double helicoidalXYSpeed;
    uint32_t helicoidalMode; // 1 or 2: offset computation of the move; other values none
};

// One flag per field, true where two records agree, in the stored column order
// (with `wipeBeforeDeRetractionDistance` before `enableWipeBeforeDeRetraction`).
struct TravelConfDiff {
    static constexpr int kFieldCount = 36;
    std::array<bool, kFieldCount> flags{};

    bool useLocalMoveMatrix() const { return flags[0]; }
    bool wipeBeforeDeRetractionDistance() const { return flags[18]; }
    bool enableWipeBeforeDeRetraction() const { return flags[19]; }
};

// Compares every field (doubles with ==, so a NaN differs from everything), fills `diff`
// and returns true when all 36 agree.
bool Equals(const TravelConf& a, const TravelConf& b, TravelConfDiff& diff);
