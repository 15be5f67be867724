#pragma once

#include <memory>

#include <clipper.hpp>

class ClosedPathWithOffset;
class TravelOrderItem;
class TravelTSP;
struct TravelConf;

// The climb to this layer along the innermost contour of the previous layer's last tour.
// `move` stays untouched when no move is made.
void performHelicoidalLayerChange(const TravelOrderItem& item,
                                  std::unique_ptr<ClosedPathWithOffset>& move,
                                  const ClipperLib::IntPoint& position, const TravelTSP* lastTour,
                                  const TravelConf& conf);
