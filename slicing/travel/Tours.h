#pragma once

#include <clipper.hpp>

#include "slicing/travel/TravelComputation.h"
#include "slicing/travel/TravelTSP.h"

class ExtruderSelection;
class TravelOrderItem;
class TravelOrderPath;
struct TravelConf;

// The tour entries of the print-phase items: each copies the start position to the end
// position and tours what is not done yet.
void computeInsetItem(TravelOrderItem& item, const ClipperLib::IntPoint& start,
                      ClipperLib::IntPoint& end, TravelComputation& c, TravelOrderItem& phase);
void computeInfillItem(TravelOrderItem& item, const ClipperLib::IntPoint& start,
                       ClipperLib::IntPoint& end, TravelComputation& c, TravelOrderItem& phase);
void computeMergePathsItem(TravelOrderItem& item, const ClipperLib::IntPoint& start,
                           ClipperLib::IntPoint& end, TravelComputation& c,
                           TravelOrderItem& phase);

// Closed loops level by level, each from the vertex nearest the tool; appends one record
// per toured level to `tours` (whose records never move) and sets the level's bit in
// `levelDone`. Stops early when the tool schedule defers the item. With `viewGroups` the
// records read the levels' paths where they are (the levels must outlive them unchanged),
// else each keeps a copy.
void perimeterTour(TravelOrderItem& item, const ClipperLib::IntPoint& start,
                   ClipperLib::IntPoint& end, TravelComputation& c,
                   std::vector<TravelOrderPath>* levels, TourList& tours,
                   const TravelConf& conf, bool outsideToInside, bool debug,
                   TravelOrderItem& phase, ExtruderSelection* selection, TravelBits& levelDone,
                   bool viewGroups);
// Open paths with the follow-direction preference into `record`; sets `done`. `viewGroup`
// as `viewGroups` above, for `group`.
void infillTour(TravelOrderItem& item, const ClipperLib::IntPoint& start,
                ClipperLib::IntPoint& end, TravelComputation& c, TravelOrderPath* group,
                TravelTSP& record, const TravelConf& conf, bool debug, TravelOrderItem& phase,
                ExtruderSelection* selection, bool& done, bool viewGroup);

// Retraction flags, extrusion cut, combed travels and wipes of a finished record, with
// `region` as the island region.
void finishTour(TravelTSP& record, const TravelConf& conf, TravelComputation& c,
                const ClipperLib::Paths* region);
