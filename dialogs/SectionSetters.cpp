/*
 * Copies the widgets of the slicer forms and dialogs, or stored travel records, into configuration
 * structs. The quick and the detailed form are different Ui classes with equally named widgets, so
 * their common sections go through templates, and thin public functions pick the form type. Text
 * is parsed by the sectionreaders helpers, which give 0 for a text that is no number, so bad input
 * is not rejected here. Units are settled field by field: some lengths become micrometres, others
 * stay as typed, and some speeds are converted to a per-minute value.
 */
#include "dialogs/SectionSetters.h"


#include <QDialog>

#include "dialogs/QuickSliceMeshEntry.h"
#include "dialogs/SectionReaders.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "geometry/Log.h"
#include "slicing/BrimConfiguration.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/infill/InfillFactory.h"
#include "store/DAOTConf.h"
#include "ui_dialogBrim.h"
#include "ui_dialogRaft.h"
#include "ui_dialogSkirt.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

using namespace sectionreaders;

namespace {

// The `travelConfs` slot of each travel phase, in the quick entry's dialog order; "Top" also
// fills slot 2 ("Top/Bottom").
constexpr std::array<int, 18> kTravelSlotOfPhase = {0,  1,  3,  4,  5,  6, 7,  8,  13,
                                                    14, 15, 16, 17, 18, 9, 10, 11, 12};
// Position of Top in the table above, where it maps to slot 3.
constexpr int kTopPhase = 2;
// The one slot from 0 to 18 that the table does not contain, which is why it needs a call of its
// own.
constexpr int kTopBottomSlot = 2;

// Calls `readPhase` once for each of the 18 phases and once more for Top. The 18 table slots are
// distinct and together with slot 2 cover 0 to 18, so each is written exactly once. Phase 8, for
// example, goes to slot 13 and phase 14 to slot 9. The callback gets the slot to fill and the
// phase number, which it uses as the position of its source.
template <typename Read>
void fillTravelSlots(SlicerConfiguration& configuration, Read readPhase) {
    for (size_t phase = 0; phase < kTravelSlotOfPhase.size(); ++phase)
        readPhase(configuration.travelConfs[kTravelSlotOfPhase[phase]], phase);
    // Reads the Top source a second time, so slots 2 and 3 end up with the same settings.
    readPhase(configuration.travelConfs[kTopBottomSlot], kTopPhase);
}

// One support block, mm as typed; the kind from its combo, the pattern left to the assembly.
// `airGap` null: the block has no such field and keeps its value.
void readLayer(SupportLayerSettings& l, const QLineEdit* airGap, const QLineEdit* thickness,
               const QLineEdit* offsetDistance, const QLineEdit* enlargeSmallSurfaceTo,
               const QComboBox* kind) {
    if (airGap != nullptr) l.AirGap = decimal(airGap);
    l.Thickness = decimal(thickness);
    l.OffsetDistance = decimal(offsetDistance);
    l.EnlargeSmallSurfaceTo = decimal(enlargeSmallSurfaceTo);
    // The row number becomes the enum value directly, so the rows of the combo must stay in the
    // order of InfillKind.
    l.infillKind = static_cast<InfillKind>(index(kind));
    // Drops a pattern left from an earlier read, which need not fit the kind just set.
    l.infill = nullptr;
}

// The pillar counterpart of readLayer: a clearance takes the place of air gap and thickness, and
// the kind and pattern are handled the same way.
void readPillars(SupportPillarSettings& p, const QLineEdit* clearance,
                 const QLineEdit* offsetDistance, const QLineEdit* enlargeSmallSurfaceTo,
                 const QComboBox* kind) {
    p.Clearance = decimal(clearance);
    p.OffsetDistance = decimal(offsetDistance);
    p.EnlargeSmallSurfaceTo = decimal(enlargeSmallSurfaceTo);
    p.infillKind = static_cast<InfillKind>(index(kind));
    p.infill = nullptr;
}

// Height and angle are stored even when the cone is off, so `Enabled` has to be tested before they
// are used.
void readConic(SupportConicBottom& c, const QCheckBox* enabled, const QLineEdit* height,
               const QLineEdit* angle) {
    c.Enabled = on(enabled);
    c.Height = decimal(height);
    c.ConeAngle = decimal(angle);
}

// Works for any form class that has these widget names. Renaming a widget in just one of the two
// forms therefore stops the build here instead of silently dropping a setting.
template <typename Form>
void setSupportFromForm(SupportConfiguration* support, const Form* form) {
    // A null configuration means there is nothing to fill; the form itself is expected to exist.
    if (support == nullptr) return;
    SupportConfiguration& s = *support;
    s.GenerateSupports = on(form->SupportGenerateSupports);
    s.OverhangAngle = decimal(form->overhangsAngle);
    s.GenerateBedSupports = on(form->SupportGenerateBedSupports);
    s.GenerateObjectSupports = on(form->SupportGenerateObjectSupports);
    s.FilterAccordingToUserSelection = on(form->SupportUserFiltering);
    s.GenerateBasedOnUserSelection = on(form->SupportUserGeneration);
    s.Debug = on(form->SupportDebug);
    // This distance is converted, 0.25 becoming 250, while the lengths in the blocks below stay in
    // the typed unit. Code that combines them has to convert first.
    s.OffsetInOut = micrometres<int32_t>(form->SupportOffsetInOutDistance);
    // The thresholds are counts: 2.9 is cut to 2, unlike `whole`, which would read that text as 0.
    s.minLayerHeightThreshold = count<int64_t>(form->SupportMinLayerHeightThreshold);
    s.maxLayerHeightThreshold = count<int64_t>(form->SupportMaxLayerHeightThreshold);

    readLayer(s.bedTop, form->SupportAirGapLayers, form->SupportBedTopThickness,
              form->SupportBedTopOffsetDistance, form->SupportBedTopEnlargeSmallSurfaceTo,
              form->SupportBedTopInfillType);
    // The bed bottom has no air gap field, and readLayer leaves the value alone when given null.
    // Setting it here keeps an old value from surviving in a reused configuration.
    s.bedBottom.AirGap = 0.0;
    readLayer(s.bedBottom, nullptr, form->SupportBedBottomThickness,
              form->SupportBedBottomOffsetDistance, form->SupportBedBottomEnlargeSmallSurfaceTo,
              form->SupportBedBottomInfillType);
    readPillars(s.bedPillars, form->SupportBedClearance, form->SupportBedOffsetDistance,
                form->SupportBedEnlargeSmallSurfaceTo, form->SupportBedInfillType);
    // The height of the bed cone comes from the widget called SupportBedEnlargeFromLayer; the
    // object cone below has a widget named for its height.
    readConic(s.bedConicBottom, form->SupportBedConicBase, form->SupportBedEnlargeFromLayer,
              form->coneOverhangsAngle);
    readLayer(s.objectTop, form->SupportObjTopAirGap, form->SupportObjTopThickness,
              form->SupportObjTopOffsetDistance, form->SupportObjTopEnlargeSmallSurfaceTo,
              form->SupportObjTopInfillType);
    readLayer(s.objectBottom, form->SupportObjBottomAirGap, form->SupportObjBottomThickness,
              form->SupportObjBottomOffsetDistance, form->SupportObjBottomEnlargeSmallSurfaceTo,
              form->SupportObjBottomInfillType);
    readPillars(s.objectPillars, form->SupportObjClearance, form->SupportObjOffsetDistance,
                form->SupportObjEnlargeSmallSurfaceTo, form->SupportObjInfillType);
    readConic(s.objectConicBottom, form->SupportObjConicBase, form->SupportObjConicBottomHeight,
              form->SupportObjConeAngle);
}

// Shared by both forms. The switches and the values they govern are stored independently, so a
// threshold is filled in even when its override is off.
template <typename Form>
void setCoolingFromForm(SlicerConfiguration& c, const Form* form) {
    // No widget is read for this flag, so a reused configuration is reset to false.
    c.coolingDebug = false;
    // With CoolUnitmms checked a typed speed is per second and is multiplied by 60: 10 is stored
    // as 600. Otherwise 10 stays 10. The factor applies to the two minimum speeds that follow.
    const int64_t perMinute = checked(form->CoolUnitmms) ? 60 : 1;
    // Widened to 64 bits before multiplying, because 100000000 times 60 no longer fits in 32 bits.
    // As the field is read as a whole number, "12.5" gives 0.
    c.minimumXYMoveSpeed = int64_t{whole(form->CoolingMinimumXYMoveSpeed)} * perMinute;
    c.minimumPrintSpeed = int64_t{whole(form->CoolingMinimumPrintSpeed)} * perMinute;
    c.thresholdSpeedLayerTime = decimal(form->CoolingThresholdSpeedLayerTime);
    c.speedOverrides = on(form->CoolingSpeedOverrides);
    c.maximumSpeed = whole(form->CoolingMaximumSpeed);
    c.thresholdFanLayerTime = decimal(form->CoolingThresholdFanLayerTime);
    c.fanOverrides = on(form->CoolingFanOverrides);
    c.fwdSliceSpeedSmoothing = on(form->CoolingFwdSliceSpeedSmoothing);
    c.fwdMaxSpeedRatio = decimal(form->CoolingFwdMaxSpeedRatio);
    c.bwdSliceSpeedSmoothing = on(form->CoolingBwdSliceSpeedSmoothing);
    c.bwdMaxSpeedRatio = decimal(form->CoolingBwdMaxSpeedRatio);
}

// Every limit is stored as the decimal typed, without a unit factor, so the fields must be filled
// in the unit the estimation expects.
template <typename Form>
void setTimeEstimationFromForm(SlicerConfiguration& c, const Form* form) {
    c.MinimumPlannerSpeed = decimal(form->TEMinimumPlannerSpeed);
    c.MinimumFeedRate = decimal(form->TEMinimumFeedRate);
    c.Acceleration = decimal(form->TEAcceleration);
    c.MaxXYJerk = decimal(form->TEMaxXYJerk);
    c.MaxZJerk = decimal(form->TEMaxZJerk);
    c.MaxEJerk = decimal(form->TEMaxEJerk);
    c.MaxFeedRateX = decimal(form->TEMaxFeedRateX);
    c.MaxFeedRateY = decimal(form->TEMaxFeedRateY);
    c.MaxFeedRateZ = decimal(form->TEMaxFeedRateZ);
    c.MaxFeedRateE = decimal(form->TEMaxFeedRateE);
    c.MaxAccelerationX = decimal(form->TEMaxAccelerationX);
    c.MaxAccelerationY = decimal(form->TEMaxAccelerationY);
    c.MaxAccelerationZ = decimal(form->TEMaxAccelerationZ);
    c.MaxAccelerationE = decimal(form->TEMaxAccelerationE);
}

// The G-code fields around the layer texts; `setLayerTexts` fills those in their place.
template <typename Form, typename LayerTexts>
void setGCodeFromForm(SlicerConfiguration& c, const Form* form, LayerTexts setLayerTexts) {
    c.platerTemperature = decimal(form->PlaterTemperature);
    // Runs while the remaining fields are still to be read. The callback takes no arguments and
    // writes through the configuration its caller captured, which must be the same object as `c`.
    setLayerTexts();
    c.fanSpeed = whole(form->FanSpeed);
    c.homeOffsetX = decimal(form->OriginX);
    c.homeOffsetY = decimal(form->OriginY);
    c.homeOffsetZ = decimal(form->OriginZ);
    c.sliceFromBed = on(form->SliceFromBed);
    c.avoidBurningPrintSurface = on(form->AvoidBurningPrintSurface);
    // The combo row is the dialect number, so row order matters here too. A refused number is only
    // logged, and the fields after it are still read.
    if (!gcodeDialectFromNumber(index(form->gcodeDialect), c.dialect))
        SLOG_WARNING(Window) << "SetGCodeConfiguration"
                             << ": Error gcodeDialect no such kind of dialect ";
    c.resetExtruderLayer = on(form->ResetExtruderEachLayer);
    c.resetExtruderToolChange = on(form->ResetExtruderEachToolChange);
    c.hasIndividualObjects = on(form->HasIndividualObjects);
    // The precisions are whole numbers; a decimal text such as "3.5" reads 0.
    c.XYPrecision = whole(form->GCodeXYPrecision);
    c.ZPrecision = whole(form->GCodeZPrecision);
    c.EPrecision = whole(form->GCodeEPrecision);
    c.verbose = on(form->GCodeVerbose);
}

}  // namespace

// Fills an existing struct and does nothing when it is null, as when no skirt is configured.
// Lengths are converted to micrometres and clamped to the type of their field, while perimeters
// and slices are truncated counts.
void SetSkirtConfiguration(SkirtConfiguration* skirt, const Ui_dialogSkirt* form) {
    if (skirt == nullptr) return;
    skirt->debug = on(form->Debug);
    skirt->extrusionWidth = micrometres<int32_t>(form->ExtrusionWidth);
    skirt->perimeters = count<int32_t>(form->Perimeters);
    skirt->slices = count<int32_t>(form->Slices);
    skirt->additionalSlices = count<int32_t>(form->AdditionalSlices);
    skirt->distance = micrometres<int32_t>(form->Distance);
    skirt->simplification = on(form->Simplification);
    // The target is a double, so the fraction survives: 0.0625 gives 62.5, where an integer field
    // would hold 62.
    skirt->simplificationDistance = micrometresReal(form->SimplificationDistance);
    // Uses the 64-bit form of the conversion, so long outlines are not clamped at the 32-bit
    // limit.
    skirt->minimumLength = micrometres<int64_t>(form->PolygonMinimumLength);
}

// Same null rule and units as the skirt: width and distance in micrometres, the rest as counts.
void SetBrimConfiguration(BrimConfiguration* brim, const Ui_dialogBrim* form) {
    if (brim == nullptr) return;
    brim->debug = on(form->Debug);
    brim->extrusionWidth = micrometres<int32_t>(form->ExtrusionWidth);
    brim->perimeters = count<int32_t>(form->Perimeters);
    brim->slices = count<int32_t>(form->Slices);
    brim->additionalSlices = count<int32_t>(form->AdditionalSlices);
    brim->distance = micrometres<int32_t>(form->Distance);
}

// Units are mixed within this struct. The distance is converted to micrometres, but the two slice
// heights, the minimum area and the separation keep the typed decimal, so do not scale them all
// alike.
void SetRaftConfiguration(RaftConfiguration* raft, const Ui_dialogRaft* form) {
    if (raft == nullptr) return;
    raft->debug = on(form->Debug);
    raft->perimeters = count<int32_t>(form->Perimeters);
    raft->slices = count<int32_t>(form->Slices);
    raft->additionalSlices = count<int32_t>(form->AdditionalSlices);
    raft->thinSlices = count<int32_t>(form->ThinSlices);
    raft->thickSlices = count<int32_t>(form->ThickSlices);
    raft->thickSliceHeight = decimal(form->ThickSliceLayerHeight);
    raft->thinSliceHeight = decimal(form->ThinSliceLayerHeight);
    raft->distance = micrometres<int32_t>(form->Distance);
    raft->minimumLength = count<int32_t>(form->PerimeterMinimumLength);
    raft->minimumArea = decimal(form->PerimeterMinimumArea);
    raft->separation = decimal(form->Separation);
}

// Fixes the form type for the shared template, which stays private to this translation unit; a
// null `support` is ignored there.
void SetSupportConfigurationQuickSlice(SupportConfiguration* support, const Ui_quickSlice* form) {
    setSupportFromForm(support, form);
}

void SetSupportConfigurationDetailedSlice(SupportConfiguration* support, const Ui_slice* form) {
    setSupportFromForm(support, form);
}

// Reads one travel dialog into one slot, overwriting every field it names. Distances and values
// are stored regardless of their switches, so a disabled wipe still carries its distance.
// SetTravelConfFromModel fills the same fields from a record, so a field added to one has to be
// added to the other.
void SetTravelConf(TravelConf& t, const Ui_TravelConfiguration* form) {
    t.useLocalMoveMatrix = on(form->UseLocalMoveMatrix);
    // Read as a whole number, so a decimal text gives 0 instead of being truncated.
    t.bucketSize = static_cast<uint32_t>(whole(form->BucketSize));
    t.useChebyshevDistance = on(form->UseChebyshevDistance);
    t.useFollowDirection = on(form->UseFollowDirection);
    t.followDirectionWeight = static_cast<uint32_t>(whole(form->FollowDirectionWeight));
    t.minimizeRetraction = on(form->MinimizeRetractions);
    t.enableCutExtrusionBeforeMove = on(form->CutExtrusionBeforeMove);
    // From millimetres to micrometres, as for the other distances here: 1.5 becomes 1500.
    t.cutExtrusionBeforeMoveDistance = micrometres<int64_t>(form->CutExtrusionBeforeMoveDistance);
    t.enableWipeBeforeRetraction = on(form->WipeBeforeRetraction);
    t.wipeBeforeRetractionDistance = micrometres<int64_t>(form->WipeBeforeRetractionDistance);
    t.enableWipeAfterRetraction = on(form->WipeAfterRetraction);
    t.wipeAfterRetractionDistance = micrometres<int64_t>(form->WipeAfterRetractionDistance);
    t.retractBetweenLayers = on(form->RetractBetweenLayers);
    t.forceRetractionBetweenSeqIslands = on(form->ForceRetractionBetweenSeqIslands);
    t.forceRetractionAboveDistance = on(form->ForceRetractionsAboveDistance);
    t.maxNonRetractionMoveDistance = micrometres<int64_t>(form->MaximumNonRetractionMoveDistance);
    t.nonStationaryRetraction = on(form->NonStationaryRetraction);
    t.nonStationaryDeRetraction = on(form->NonStationaryDeRetraction);
    t.enableWipeBeforeDeRetraction = on(form->WipeBeforeDeRetraction);
    t.wipeBeforeDeRetractionDistance = micrometres<int64_t>(form->WipeBeforeDeRetractionDistance);
    t.useGridMoveMatrix = on(form->UseGridMoveMatrix);
    t.gridGranularity = static_cast<uint32_t>(whole(form->GridGranularity));
    t.gridNeighbourLevels = static_cast<uint32_t>(whole(form->GridNeighbourLevels));
    t.avoidCrossingPerimeters = on(form->AvoidCrossingPerimeters);
    t.additionalOffset = on(form->ACPAdditionalOffset);
    // An unsigned target: the conversion clamps to its range, so a negative distance becomes 0.
    t.additionalOffsetDistance = micrometres<uint32_t>(form->ACPAdditionalOffsetDistance);
    t.acpShortestOne = on(form->ACPShortestOne);
    t.acpFollowPerimetersDirection = on(form->ACPFollowPerimetersDirection);
    t.avoidCrossingPerimetersSecondStage = on(form->AvoidCrossingPerimetersSecondStage);
    t.hasHelicoidalLayerChange = on(form->helicoidalLayerChange);
    // Kept as a double, so parts of a micrometre are not cut off as in the integer distances
    // above.
    t.helicoidalDistance = micrometresReal(form->helicoidalXYDistance);
    t.hasHelicoidalOffset = on(form->helicoidalAdditionalOffset);
    t.helicoidalOffset = micrometresReal(form->helicoidalOffset);
    t.hasHelicoidalOverrideSpeed = on(form->helicoidalOverrideXYSpeed);
    const double speed = decimal(form->helicoidalXYSpeed);
    // Stored per minute in either case. A typed 50 becomes 3000 unless the per-minute unit is
    // checked, when it stays 50.
    t.helicoidalXYSpeed = checked(form->helicoidalUnitMmMin) ? speed : speed * 60.0;
    // The mode is the row of the combo, so reordering the rows changes the meaning of the stored
    // number.
    t.helicoidalMode = static_cast<uint32_t>(index(form->helicoidalMode));
}

// Copies a stored record field by field with no unit factor. The record must therefore already
// hold what SetTravelConf computes from a form: distances in micrometres and the helicoidal speed
// per minute. A typed 1.5 mm has to arrive here as 1500.
void SetTravelConfFromModel(TravelConf& t, const DAOTConfData& m) {
    t.useLocalMoveMatrix = m.useLocalMoveMatrix;
    // The casts only change the type to the unsigned one of the target; nothing is clamped or
    // scaled.
    t.bucketSize = static_cast<uint32_t>(m.bucketSize);
    t.useChebyshevDistance = m.useChebyshevDistance;
    t.useFollowDirection = m.useFollowDirection;
    t.followDirectionWeight = static_cast<uint32_t>(m.followDirectionWeight);
    t.minimizeRetraction = m.minimizeRetraction;
    t.enableCutExtrusionBeforeMove = m.enableCutExtrusionBeforeMove;
    t.cutExtrusionBeforeMoveDistance = m.cutExtrusionBeforeMoveDistance;
    t.enableWipeBeforeRetraction = m.enableWipeBeforeRetraction;
    t.wipeBeforeRetractionDistance = m.wipeBeforeRetractionDistance;
    t.enableWipeAfterRetraction = m.enableWipeAfterRetraction;
    t.wipeAfterRetractionDistance = m.wipeAfterRetractionDistance;
    t.retractBetweenLayers = m.retractBetweenLayers;
    t.forceRetractionBetweenSeqIslands = m.forceRetractionBetweenSeqIslands;
    t.forceRetractionAboveDistance = m.forceRetractionAboveDistance;
    t.maxNonRetractionMoveDistance = m.maxNonRetractionMoveDistance;
    t.nonStationaryRetraction = m.nonStationaryRetraction;
    t.nonStationaryDeRetraction = m.nonStationaryDeRetraction;
    t.enableWipeBeforeDeRetraction = m.enableWipeBeforeDeRetraction;
    t.wipeBeforeDeRetractionDistance = m.wipeBeforeDeRetractionDistance;
    t.useGridMoveMatrix = m.useGridMoveMatrix;
    t.gridGranularity = static_cast<uint32_t>(m.gridGranularity);
    t.gridNeighbourLevels = static_cast<uint32_t>(m.gridNeighbourLevels);
    t.avoidCrossingPerimeters = m.avoidCrossingPerimeters;
    t.additionalOffset = m.additionalOffset;
    t.additionalOffsetDistance = static_cast<uint32_t>(m.additionalOffsetDistance);
    t.acpShortestOne = m.acpShortestOne;
    t.acpFollowPerimetersDirection = m.acpFollowPerimetersDirection;
    t.avoidCrossingPerimetersSecondStage = m.avoidCrossingPerimetersSecondStage;
    t.hasHelicoidalLayerChange = m.hasHelicoidalLayerChange;
    t.helicoidalDistance = m.helicoidalDistance;
    t.hasHelicoidalOffset = m.hasHelicoidalOffset;
    t.helicoidalOffset = m.helicoidalOffset;
    t.hasHelicoidalOverrideSpeed = m.hasHelicoidalOverrideSpeed;
    t.helicoidalXYSpeed = m.helicoidalXYSpeed;
    t.helicoidalMode = static_cast<uint32_t>(m.helicoidalMode);
}

// Fills all travel slots from the entry's dialogs. Changes the user has not stored anywhere else
// are included, because the widgets are read directly.
void SetTravelConfigurationsQuickSlice(SlicerConfiguration& configuration,
                                       QuickSliceMeshEntry& entry) {
    // The list holds addresses of the entry's dialog pointers, hence the double dereference below.
    // It must have at least 18 elements in phase order, and each must lead to an existing dialog.
    const std::vector<TravelConfigurationDialog**> dialogs = entry.travelDialogs();
    fillTravelSlots(configuration, [&](TravelConf& slot, size_t phase) {
        SetTravelConf(slot, &(*dialogs[phase])->form());
    });
}

// The record counterpart of the quick version. The array type fixes the number of records at 18,
// but their order is up to the caller and must be the phase order of the slot table.
void SetTravelConfigurationsDetailedSlice(SlicerConfiguration& configuration,
                                          const std::array<const DAOTConfData*, 18>& records) {
    fillTravelSlots(configuration, [&](TravelConf& slot, size_t phase) {
        // Each pointer is dereferenced without a test, so none may be null. Record 2 is read
        // twice, for slots 3 and 2.
        SetTravelConfFromModel(slot, *records[phase]);
    });
}

// Only selects the quick form; the detailed variant runs the same code, so the speed conversion is
// identical for both.
void SetCoolingConfigurationQuickSlice(SlicerConfiguration& configuration,
                                       const Ui_quickSlice* form) {
    setCoolingFromForm(configuration, form);
}

void SetCoolingConfigurationDetailedSlice(SlicerConfiguration& configuration,
                                          const Ui_slice* form) {
    setCoolingFromForm(configuration, form);
}

// Both time-estimation functions lead to the same template, so a limit added there needs its
// widget in both forms.
void SetTimeEstimationConfigurationQuickSlice(SlicerConfiguration& configuration,
                                              const Ui_quickSlice* form) {
    setTimeEstimationFromForm(configuration, form);
}

void SetTimeEstimationConfigurationDetailedSlice(SlicerConfiguration& configuration,
                                                 const Ui_slice* form) {
    setTimeEstimationFromForm(configuration, form);
}

// Here the layer texts come from the job settings rather than from form widgets, while the other
// G-code fields are read from the form.
void SetGCodeConfigurationQuickSlice(SlicerConfiguration& configuration,
                                     const InfillFactory* jobSettings, const Ui_quickSlice* form) {
    setGCodeFromForm(configuration, form, [&] {
        // Leaves the lambda alone, not the whole function: without job settings the layer texts
        // keep their previous values and the remaining fields are still read.
        if (jobSettings == nullptr) return;
        configuration.layerStart = jobSettings->layerStartGCode;
        configuration.layerEnd = jobSettings->layerEndGCode;
    });
}

// Takes the layer texts from two editor forms. Unlike the job settings of the quick variant,
// neither editor may be null, as both are dereferenced at once.
void SetGCodeConfigurationDetailedSlice(SlicerConfiguration& configuration, const Ui_slice* form,
                                        const Ui_gCodeSimpleEditor* layerStartEditor,
                                        const Ui_gCodeSimpleEditor* layerEndEditor) {
    // The lambda captures by reference and is called before setGCodeFromForm returns, so the
    // editors and the configuration are still alive when it runs.
    setGCodeFromForm(configuration, form, [&] {
        // An empty editor stores an empty string, replacing any earlier layer text.
        configuration.layerStart = layerStartEditor->textEditGCode->toPlainText().toStdString();
        configuration.layerEnd = layerEndEditor->textEditGCode->toPlainText().toStdString();
    });
}
