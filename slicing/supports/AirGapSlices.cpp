/*
 * Creates the extra slices that an air gap needs when it ends inside an existing slice. Each of
 * the two Create functions turns a height in whole micrometres into a thickness and a position in
 * millimetres, checks it against the allowed layer heights, and builds the slice through
 * newAirGapSlice with settings derived from a neighbour. A layer that is too thin or too thick is
 * dealt with by switching between a merged height and a separate one, and smallLayer tells the
 * caller which was chosen. Heights that still miss the limits are logged and used all the same.
 */
#include "geometry/Log.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/supports/AirGaps.h"
#include "slicing/supports/SupportUtilities.h"
#include "slicing/travel/TravelOrderConfiguration.h"

namespace {

// Thresholds are whole micrometres, heights doubles: a height a rounding error above a
// threshold (0.1 + 0.2 mm) still counts as on it.
constexpr double kThresholdTolerance = 1e-6; // micrometres

bool above(double microns, int64_t threshold)
{
    return microns > double(threshold) + kThresholdTolerance;
}

bool below(double microns, int64_t threshold)
{
    return microns < double(threshold) - kThresholdTolerance;
}

// The caller inserts the slice into its table, whose holder frees it: a job takes over
// the air-gap slices of its tables once the support passes are done.
SliceLayer* newAirGapSlice(const SliceLayer* neighbour, double zHeight, double accZHeight)
{
    auto* slice = new SliceLayer();
    slice->airGap = 1;
    slice->zHeight = zHeight;
    slice->accZHeight = accZHeight;
    // The settings are built for this slice alone, because its height differs from the
    // neighbour's. Without a neighbour the slice has default settings and no contours.
    slice->configuration = airGapConfiguration(neighbour ? neighbour->configuration : nullptr,
                                               zHeight);
    if (neighbour)
        slice->contours.closedPolygons = neighbour->contours.closedPolygons;
    return slice;
}

void writeResult(const char* name, bool smallLayer, double zHeight, double accZHeight)
{
    SLOG_DEBUG(Supports) << name << "smallLayer = " << smallLayer << " zHeight = " << zHeight
                         << " accZHeight = " << accZHeight;
}

} // namespace

// Returns a new configuration that nothing in this function keeps, so the receiver has to hold on
// to it. The fields are copied one by one: a field that is not listed keeps its default value in
// air-gap slices, so a new setting that they should share needs a line here.
SlicerConfiguration* airGapConfiguration(const SlicerConfiguration* neighbour, double zHeight)
{
    auto* c = new SlicerConfiguration();
    if (!neighbour)
        return c;
    c->sliceFrom = neighbour->sliceFrom;
    c->sliceTo = neighbour->sliceTo;
    c->sliceInc = neighbour->sliceInc;
    // A separate copy, so that later changes to the support settings of one slice do not reach the
    // other.
    if (neighbour->support)
        c->support = std::make_shared<SupportConfiguration>(*neighbour->support);
    if (neighbour->schedulingRoot) {
        // The tree must be cloned before the thickness is written into it; writing into a shared
        // tree would change the neighbour's layer thickness as well.
        c->schedulingRoot.reset(neighbour->schedulingRoot->clone());
        setLayerThicknessInTree(c->schedulingRoot.get(), zHeight);
    }
    c->travelConfs = neighbour->travelConfs;
    c->coolingDebug = neighbour->coolingDebug;
    c->speedOverrides = neighbour->speedOverrides;
    c->minimumXYMoveSpeed = neighbour->minimumXYMoveSpeed;
    c->minimumPrintSpeed = neighbour->minimumPrintSpeed;
    c->thresholdSpeedLayerTime = neighbour->thresholdSpeedLayerTime;
    c->fanOverrides = neighbour->fanOverrides;
    c->maximumSpeed = neighbour->maximumSpeed;
    c->thresholdFanLayerTime = neighbour->thresholdFanLayerTime;
    c->fwdSliceSpeedSmoothing = neighbour->fwdSliceSpeedSmoothing;
    c->fwdMaxSpeedRatio = neighbour->fwdMaxSpeedRatio;
    c->bwdSliceSpeedSmoothing = neighbour->bwdSliceSpeedSmoothing;
    c->bwdMaxSpeedRatio = neighbour->bwdMaxSpeedRatio;
    c->verbose = neighbour->verbose;
    c->XYPrecision = neighbour->XYPrecision;
    c->EPrecision = neighbour->EPrecision;
    c->ZPrecision = neighbour->ZPrecision;
    c->layerStart = neighbour->layerStart;
    c->layerEnd = neighbour->layerEnd;
    c->MinimumPlannerSpeed = neighbour->MinimumPlannerSpeed;
    c->MinimumFeedRate = neighbour->MinimumFeedRate;
    c->Acceleration = neighbour->Acceleration;
    c->MaxXYJerk = neighbour->MaxXYJerk;
    c->MaxZJerk = neighbour->MaxZJerk;
    c->MaxEJerk = neighbour->MaxEJerk;
    c->MaxFeedRateX = neighbour->MaxFeedRateX;
    c->MaxFeedRateY = neighbour->MaxFeedRateY;
    c->MaxFeedRateZ = neighbour->MaxFeedRateZ;
    c->MaxFeedRateE = neighbour->MaxFeedRateE;
    c->MaxAccelerationX = neighbour->MaxAccelerationX;
    c->MaxAccelerationY = neighbour->MaxAccelerationY;
    c->MaxAccelerationZ = neighbour->MaxAccelerationZ;
    c->MaxAccelerationE = neighbour->MaxAccelerationE;
    c->sliceFromBed = neighbour->sliceFromBed;
    c->avoidBurningPrintSurface = neighbour->avoidBurningPrintSurface;
    c->dialect = neighbour->dialect;
    c->resetExtruderLayer = neighbour->resetExtruderLayer;
    c->resetExtruderToolChange = neighbour->resetExtruderToolChange;
    c->hasIndividualObjects = neighbour->hasIndividualObjects;
    c->platerTemperature = neighbour->platerTemperature;
    c->fanSpeed = neighbour->fanSpeed;
    return c;
}

// N is the slice below the new one. smallLayer comes back true when the new slice keeps its own
// height L, and false when its thickness also takes in that of N.
void generateAirGapHelper_NewSlice_Create(int64_t L, int64_t minLayerHeightThreshold,
                                          int64_t maxLayerHeightThreshold, const SliceLayer* N,
                                          SliceLayer*& S, bool& smallLayer)
{
    const char* name = "generateAirGapHelper_NewSlice_Create";
    const double h = double(L) / 1000.0;
    const double belowZ = N ? N->zHeight : 0.0;
    // The top of the new slice is N's top plus L in both cases, since merging extends the
    // thickness downwards and leaves the position alone.
    const double accZHeight = (N ? N->accZHeight : 0.0) + h;
    double zHeight = h;
    smallLayer = true;
    if (L >= minLayerHeightThreshold) {
        // Being too thick is only reported here; the slice is still created with the full height.
        if (above(h * 1000.0, maxLayerHeightThreshold)) {
            SLOG_WARNING(Supports)
                << name << " ERROR : Height is above the maxLayerHeightThreshold ";
            SLOG_WARNING(Supports)
                << name << " ERROR : Height is above the maxLayerHeightThreshold  = "
                << maxLayerHeightThreshold << " t->zHeight = " << h * 1000.0;
        }
    } else {
        // With limits 100 and 300, L = 50 and N 0.2 mm thick, the merged thickness is 0.25 mm and
        // smallLayer becomes false. With N 0.3 mm thick, 0.35 mm would exceed the limit, so the
        // slice stays 0.05 mm thick and smallLayer stays true.
        const double merged = belowZ + h;
        if (above(merged * 1000.0, maxLayerHeightThreshold)) {
            SLOG_WARNING(Supports)
                << name << " ERROR : Height is above the maxLayerHeightThreshold ";
            SLOG_WARNING(Supports)
                << name << " ERROR : Height is below the minLayerHeightThreshold "
                << minLayerHeightThreshold << " t->zHeight = " << h * 1000.0;
        } else {
            zHeight = merged;
            smallLayer = false;
            if (below(merged * 1000.0, minLayerHeightThreshold)) {
                SLOG_WARNING(Supports)
                    << name << " ERROR : Height is below the minLayerHeightThreshold ";
                SLOG_WARNING(Supports)
                    << name << " ERROR : Height is below the minLayerHeightThreshold "
                    << minLayerHeightThreshold << " t->zHeight = " << merged * 1000.0;
            }
        }
    }
    writeResult(name, smallLayer, zHeight, accZHeight);
    S = newAirGapSlice(N, zHeight, accZHeight);
}

// A is the slice that holds the insert position before the insertion and B the one below it. The
// merged height is tried first, and the separate one is used only when the merged height is too
// large.
void generateBottomAirGapHelper_NewSlice_Create(const SliceLayer* A, const SliceLayer* B,
                                                int64_t L, int64_t minLayerHeightThreshold,
                                                int64_t maxLayerHeightThreshold, SliceLayer*& S,
                                                bool& smallLayer)
{
    const char* name = "generateBottomAirGapHelper_NewSlice_Create";
    const double h = double(L) / 1000.0;
    const double aZ = A ? A->zHeight : 0.0;
    // The part of A beyond L is added to A's full thickness: with A at 0.2 mm and L = 150 this
    // gives 0.05 + 0.2 = 0.25 mm, placed at A's own position.
    double zHeight = (aZ - h) + aZ;
    double accZHeight = A ? A->accZHeight : 0.0;
    smallLayer = false;
    if (above(zHeight * 1000.0, maxLayerHeightThreshold)) {
        SLOG_WARNING(Supports) << name << " ERROR : Height is above the maxLayerHeightThreshold "
                               << zHeight;
        // With a maximum of 200 the 0.25 mm above is rejected. Thickness and position then both
        // come from B: a B of 0.2 mm leaves 0.2 - 0.15 = 0.05 mm. The checks that follow choose
        // the log text and do not alter the height.
        zHeight = (B ? B->zHeight : 0.0) - h;
        accZHeight = B ? B->accZHeight : 0.0;
        smallLayer = true;
        const double t = zHeight * 1000.0;
        if (above(t, maxLayerHeightThreshold))
            SLOG_WARNING(Supports)
                << name << " ERROR : Height is above the maxLayerHeightThreshold  = "
                << maxLayerHeightThreshold << " t->zHeight = " << t;
        else if (below(t, minLayerHeightThreshold))
            SLOG_WARNING(Supports)
                << name << " ERROR : Height is below the minLayerHeightThreshold "
                << minLayerHeightThreshold << " t->zHeight = " << t;
        else
            SLOG_WARNING(Supports) << name << " LAST ERROR FIXED  ";
    } else if (below(zHeight * 1000.0, minLayerHeightThreshold)) {
        // A merged height below the minimum is reported but kept, and smallLayer stays false.
        SLOG_WARNING(Supports) << name << " ERROR : Height is below the minLayerHeightThreshold "
                               << zHeight;
        SLOG_WARNING(Supports) << name << " ERROR : Height is below the minLayerHeightThreshold "
                               << minLayerHeightThreshold << " t->zHeight = " << zHeight * 1000.0;
    }
    writeResult(name, smallLayer, zHeight, accZHeight);
    // Contours and settings come from B even when the height was worked out from A.
    S = newAirGapSlice(B, zHeight, accZHeight);
}
