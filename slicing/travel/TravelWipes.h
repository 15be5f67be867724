#pragma once

#include <cstdint>
#include <memory>

#include "slicing/travel/TravelTSP.h"

struct TravelConf;

// Extrusion cuts and wipes around the travels of a finished tour (its order, step kinds
// and retraction flags are final). Every rebuild frees what the field held before.
// Distances in micrometres.

// Flags every step within `cutExtrusionBeforeMoveDistance` before a travel (reaching
// back into `previous` through travels that do not retract) and marks the cut point.
// Switched off, the tour keeps no cut list (null).
void computeCutExtrusionBeforeMove(const TravelConf& conf, TravelTSP& tour, TravelTSP* previous);

// One record per set retraction flag: the wipe along the path just printed.
// `previousRecords` (the before-retraction wipes, for the after-retraction wipe) may be
// null.
void computeWipeRetractions(int64_t distance, std::unique_ptr<WipeList>& field, TravelTSP& tour,
                            const TravelTSP* previous, const WipeList* previousRecords);
// One record per set retraction flag: the wipe along the path about to be printed.
void computeWipeDeRetractions(int64_t distance, std::unique_ptr<WipeList>& field,
                              TravelTSP& tour);

// The workers, one step each.
void computeWipeRetractionsInset(uint32_t step, int64_t distance, const TravelTSP& tour,
                                 const WipeList* previousRecords, WipeRecord& record);
void computeWipeRetractionsInfill(uint32_t step, int64_t distance, const TravelTSP& tour,
                                  WipeRecord& record);
void computeWipeRetractionsPreviousHelper(int64_t distance, const TravelTSP& tour,
                                          const TravelTSP* previous,
                                          const WipeList* previousRecords, WipeRecord& record);
void computeWipeDeRetractionsInset(uint32_t step, int64_t distance, const TravelTSP& tour,
                                   WipeRecord& record);
void computeWipeDeRetractionsInfill(uint32_t step, int64_t distance, const TravelTSP& tour,
                                    WipeRecord& record);
