#pragma once

#include <memory>
#include <vector>

#include <clipper.hpp>

#include "slicing/travel/IslandTree.h"
#include "slicing/travel/PathBoxIndex.h"

class TravelOrderItem;
class TravelOrderPath;
class TravelTSP;
struct TravelConf;

// By type: the grouping preparations; then the slice is handed down and the done flags
// sized. One call on the root prepares the whole tree.
void prepare(TravelOrderItem& item);
void prepareMergePaths(TravelOrderItem& item);
void prepareSequentialLayer(TravelOrderItem& item);
void prepareSequentialIsland(TravelOrderItem& item);

// Retraction flags of a tour: a travel retracts when it crosses an edge of the region
// (the boundary, united with `extra` when that is not empty), or always without
// `minimizeRetraction`. Empties `extra`. `kept` (may be null) keeps the boundary's edge index
// for the next call: a slice's tours are tested against one region.
// `united`, when given, is retractionRegion(boundary, extra), made beforehand.
void computeRetractions(const ClipperLib::Paths& boundary, const TravelConf& conf,
                        TravelTSP& tour, ClipperLib::Paths& extra,
                        KeptPathEdges* kept = nullptr,
                        const ClipperLib::Paths* united = nullptr);
// The region the retraction test takes: `boundary` united with `extra` (non-zero rule).
ClipperLib::Paths retractionRegion(const ClipperLib::Paths& boundary,
                                   const ClipperLib::Paths& extra);
// Detours for the retracting travels of a tour, along the innermost inset level.
void combTour(const ClipperLib::Paths& fallback, const std::vector<TravelOrderPath>* insetLevels,
              const TravelConf& conf, TravelTSP& tour, std::unique_ptr<IslandCache>& cache);
