#pragma once

#include <array>
#include <cstdint>

#include <clipper.hpp>

#include "slicing/travel/TravelConf.h"
#include "slicing/travel/TravelOrderItem.h"
#include "slicing/travel/PrintPhase.h"

// The combing settings of one print phase's stored travel settings: all that the phase
// hands on to the items printing it.
struct PhaseCombing {
    PhaseCombing() : PhaseCombing(TravelConf()) {}
    explicit PhaseCombing(const TravelConf& conf)
        : avoidCrossingPerimeters(conf.avoidCrossingPerimeters),
          additionalOffset(conf.additionalOffset), acpShortestOne(conf.acpShortestOne),
          acpFollowPerimetersDirection(conf.acpFollowPerimetersDirection),
          avoidCrossingPerimetersSecondStage(conf.avoidCrossingPerimetersSecondStage),
          additionalOffsetDistance(conf.additionalOffsetDistance)
    {
    }

    bool avoidCrossingPerimeters;
    bool additionalOffset;
    bool acpShortestOne;
    bool acpFollowPerimetersDirection;
    bool avoidCrossingPerimetersSecondStage;
    uint32_t additionalOffsetDistance;
};

// The print-order tree of one slice; the order itself is the root item. Its own
// `layerIndex` and `slice` are not the root item's fields of the same names.
class TravelOrder : public TravelOrderItem {
public:
    static constexpr int kPhaseCount = kPrintPhaseCount;

    TravelOrder();

    // Back to the constructed state: empty tree, per-phase settings at their defaults,
    // order state zeroed.
    void reset();

    TravelOrderItem& root() { return *this; }
    const TravelOrderItem& root() const { return *this; }

    std::array<PhaseCombing, kPhaseCount> phaseCombing; // per print phase, table order
    ClipperLib::IntPoint currentPosition;           // tool position after the slice
    int32_t layerIndex = -1;
    SliceLayer* slice = nullptr;
};
