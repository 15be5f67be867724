#pragma once

#include <array>
#include <cstdint>

#include <clipper.hpp>

#include "slicing/TravelOrderItem.h"

// The print-order tree of one slice. The order itself is the root item.
class TravelOrder : public TravelOrderItem {
public:
    static constexpr int kPhaseCount = 19;

    TravelOrder();

    // Back to the constructed state: empty tree, per-phase settings at their defaults,
    // order state zeroed.
    void reset();

    std::array<TravelConf, kPhaseCount> phaseConfs;
    ClipperLib::IntPoint currentPosition;
    uint32_t slice = 0;
};
