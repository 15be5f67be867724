#pragma once

#include <array>
#include <cstdint>

// Travel settings of one print phase. Lengths in micrometres. Plain value record,
// compared field by field with `Equals`.
struct TravelConf {
    TravelConf() { reset(); }
    // Every field back to its default.
    void reset();

    // The flags first, then the numbers, so that the record packs without gaps.
    bool useLocalMoveMatrix;         // tours search the bucket of the tool position
    bool useGridMoveMatrix;          // tours search rings of grid cells
    bool useChebyshevDistance;       // max(|dx|, |dy|) instead of the Euclidean length
    bool useFollowDirection;         // open paths prefer to go on straight ahead
    bool minimizeRetraction;         // only travels that leave the region retract
    bool enableCutExtrusionBeforeMove;
    bool enableWipeBeforeRetraction;
    bool enableWipeAfterRetraction;
    bool retractBetweenLayers;
    bool forceRetractionBetweenSeqIslands;
    bool forceRetractionAboveDistance;
    bool nonStationaryRetraction;
    bool nonStationaryDeRetraction;
    bool enableWipeBeforeDeRetraction;
    bool avoidCrossingPerimeters;      // travels inside an island are combed
    bool additionalOffset;             // combing keeps away from the perimeters
    bool acpShortestOne;
    bool acpFollowPerimetersDirection;
    bool avoidCrossingPerimetersSecondStage; // passed on, no effect
    bool hasHelicoidalLayerChange;
    bool hasHelicoidalOffset;
    bool hasHelicoidalOverrideSpeed;
    uint32_t bucketSize;             // edge of a bucket
    uint32_t gridGranularity;        // edge of a grid cell
    uint32_t gridNeighbourLevels;    // rings searched
    uint32_t followDirectionWeight;  // stored only: the tours use fixed weights
    uint32_t additionalOffsetDistance; // combing's distance from the perimeters
    uint32_t helicoidalMode; // 1 or 2: offset computation of the move; other values none
    int64_t cutExtrusionBeforeMoveDistance;
    int64_t wipeBeforeRetractionDistance;
    int64_t wipeAfterRetractionDistance;
    int64_t maxNonRetractionMoveDistance;
    int64_t wipeBeforeDeRetractionDistance;
    double helicoidalDistance; // climb length along the contour
    double helicoidalOffset;   // inward offset of the contour
    double helicoidalXYSpeed;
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
