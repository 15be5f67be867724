#pragma once

// A quick configuration set written into one layer range of a detailed configuration set.
// Stateless; GUI thread. The quick set is only read; the range's bounds, layer height and
// name, the other ranges and the detailed dialog's visible form are left alone. Speeds go
// into the models in mm/min; numbers are read with a decimal point whatever the locale, and
// a text that is not a number reads 0.
#include <cstdint>
#include <optional>

#include "slicing/infill/InfillKind.h"

class DAOInfillModel;
class ExtruderModel;
class QLineEdit;
class QuickSliceMeshEntry;
class SliceMeshEntry;

// Whether range `rangeIndex` of `destination` holds every per-range member the conversion
// writes (false for a null destination).
bool sliceRangeAllocated(SliceMeshEntry* destination, int32_t rangeIndex);

// Overwrites range `rangeIndex` (range 0 when absent) of `destination` with the settings of
// `source`. With `firstLayer` the quick first-layer speeds, flow and temperature replace the
// ordinary ones in the range's extruder models. Nothing without a source, its form or a
// destination; a range that is not allocated is logged and left alone.
void SetSliceRangeFromQuickSliceEntry(QuickSliceMeshEntry* source, SliceMeshEntry* destination,
                                      std::optional<int32_t> rangeIndex, bool firstLayer);

// Fills the extruder, filament, retraction, speed, acceleration, temperature and tool
// fields of `model` from the quick form; the other fields keep their values. `featureSpeed`
// (may be null) is the feature's own print speed, used while detailed print speeds are on;
// `firstLayerFeatureSpeed` (may be null) its first-layer speed.
void SetExtruderModelFromQuickSliceEntry(QuickSliceMeshEntry* source, ExtruderModel& model,
                                         const QLineEdit* featureSpeed, bool firstLayer,
                                         const QLineEdit* firstLayerFeatureSpeed);

// With `firstLayer`: the first-layer print speed (the feature's while detailed first-layer
// speeds are on and it is given), flow and extruder temperature into `model`.
void SetFirstLayerExtruderModelFromQuickSliceEntry(QuickSliceMeshEntry* source, ExtruderModel& model,
                                                   bool firstLayer, const QLineEdit* firstLayerFeatureSpeed);

// The pattern of `kind` at the quick nozzle width, `density` (percent) and `overlap`
// (percent, cut to whole) stored into `model`. Kind 0 stores "no infill"; a kind above 8 is
// reported on the error stream and leaves the model as it was.
void buildInfillFromQuickSlicer(QuickSliceMeshEntry* source, uint32_t kind, double density, double overlap,
                                DAOInfillModel& model);
