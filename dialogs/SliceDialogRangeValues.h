/*
 * Turns widget-by-widget copying between two slicer forms into tables of function pointers, one
 * pointer per listed member of Ui_slice. copyMember() is instantiated for each member a table
 * names, and copyValues() runs a table from front to back. The tables hold neither widgets nor
 * state, so the same ones serve a store into a range, a load back into the shown form and a copy
 * between two ranges. A widget missing from the tables moves only if the calling code copies it
 * itself, as it does with Skirt, Brim and TravelDebug.
 */
#pragma once

// The widget values a layer range keeps of the detailed slicer form, each copied to the
// widget of the same member of another form, grouped in the order a range is stored.
#include <cstddef>

#include "dialogs/FormCopy.h"
#include "ui_slice.h"

namespace slicerangevalues {

using Copier = void (*)(const Ui_slice&, Ui_slice&);

// The member is a template argument, not a run-time one, so every instantiation is a plain
// function of type Copier although the widgets differ in type. That is what lets a check box and a
// line edit stand side by side in one array.
template <auto Member>
void copyMember(const Ui_slice& from, Ui_slice& to)
{
    // copyField() is resolved here from the widget type of the member, so a member whose type it
    // does not accept fails to compile. The const on the source form covers its pointers, not the
    // widgets they point to.
    copyField(from.*Member, to.*Member);
}

// N is deduced from the array, so a table can grow or shrink without a length to keep in step. An
// array that has decayed to a pointer does not compile here.
template <std::size_t N>
void copyValues(const Copier (&values)[N], const Ui_slice& from, Ui_slice& to)
{
    for (Copier copy : values)
        copy(from, to);
}

// SLICE_VALUE(TopLayers) becomes &copyMember<&Ui_slice::TopLayers>, so a widget renamed in the
// form breaks the build instead of silently dropping out of the copy. The macro ends with this
// header; a new table has to stand above the #undef.
#define SLICE_VALUE(member) &copyMember<&Ui_slice::member>

inline const Copier kInfillValues[] = {SLICE_VALUE(InfillInfillType), SLICE_VALUE(InfillDensity),
                                       SLICE_VALUE(InfillInfillOverlap), SLICE_VALUE(InfillDebug),
                                       SLICE_VALUE(VaseMode)};
// Top and bottom share one table, so a store copies the values of both before it takes the infill
// and extruder models of either.
inline const Copier kTopBottomValues[] = {
    SLICE_VALUE(MergeTopAndBottomSurfaces), SLICE_VALUE(TopLayers), SLICE_VALUE(ZTopShell),
    SLICE_VALUE(TopInfillType), SLICE_VALUE(TopInfillOverlap), SLICE_VALUE(BottomLayers),
    SLICE_VALUE(ZBottomShell), SLICE_VALUE(BottomInfillType), SLICE_VALUE(BottomInfillOverlap)};
inline const Copier kTemperatureValues[] = {SLICE_VALUE(PlaterTemperature), SLICE_VALUE(FanSpeed),
                                            SLICE_VALUE(FanPercentage)};
inline const Copier kRaftValues[] = {SLICE_VALUE(Raft), SLICE_VALUE(RaftThinInfillType),
                                     SLICE_VALUE(RaftThinInfillOverlap), SLICE_VALUE(RaftThickInfillType),
                                     SLICE_VALUE(RaftThickInfillOverlap)};
inline const Copier kSupportGeneralValues[] = {
    SLICE_VALUE(SupportGenerateSupports),        SLICE_VALUE(overhangsAngle),
    SLICE_VALUE(SupportGenerateBedSupports),     SLICE_VALUE(SupportGenerateObjectSupports),
    SLICE_VALUE(SupportUserFiltering),           SLICE_VALUE(SupportUserGeneration),
    SLICE_VALUE(SupportMinLayerHeightThreshold), SLICE_VALUE(SupportMaxLayerHeightThreshold)};
inline const Copier kSupportBedTopValues[] = {
    SLICE_VALUE(SupportAirGapLayers),        SLICE_VALUE(SupportBedTopThickness),
    SLICE_VALUE(SupportBedTopOffsetDistance), SLICE_VALUE(SupportBedTopEnlargeSmallSurfaceTo),
    SLICE_VALUE(SupportBedTopInfillType),    SLICE_VALUE(SupportBedTopInfillDensity)};
inline const Copier kSupportBedBottomValues[] = {
    SLICE_VALUE(SupportBedBottomThickness), SLICE_VALUE(SupportBedBottomOffsetDistance),
    SLICE_VALUE(SupportBedBottomEnlargeSmallSurfaceTo), SLICE_VALUE(SupportBedBottomInfillType),
    SLICE_VALUE(SupportBedBottomInfillDensity)};
inline const Copier kSupportBedPillarValues[] = {
    SLICE_VALUE(SupportBedClearance), SLICE_VALUE(SupportBedOffsetDistance),
    SLICE_VALUE(SupportBedEnlargeSmallSurfaceTo), SLICE_VALUE(SupportBedInfillType),
    SLICE_VALUE(SupportBedInfillPercentage)};
// Separate from the pillar values above because a store takes the pillars' infill and extruder
// models between the two tables.
inline const Copier kSupportBedPillarTailValues[] = {SLICE_VALUE(SupportBedConicBase),
                                                     SLICE_VALUE(SupportBedEnlargeFromLayer),
                                                     SLICE_VALUE(coneOverhangsAngle)};
inline const Copier kSupportObjTopValues[] = {
    SLICE_VALUE(SupportObjTopAirGap),        SLICE_VALUE(SupportObjTopThickness),
    SLICE_VALUE(SupportObjTopOffsetDistance), SLICE_VALUE(SupportObjTopEnlargeSmallSurfaceTo),
    SLICE_VALUE(SupportObjTopInfillType),    SLICE_VALUE(SupportObjTopInfillDensity)};
inline const Copier kSupportObjBottomValues[] = {
    SLICE_VALUE(SupportObjBottomAirGap),        SLICE_VALUE(SupportObjBottomThickness),
    SLICE_VALUE(SupportObjBottomOffsetDistance), SLICE_VALUE(SupportObjBottomEnlargeSmallSurfaceTo),
    SLICE_VALUE(SupportObjBottomInfillType),    SLICE_VALUE(SupportObjBottomInfillDensity)};
inline const Copier kSupportObjPillarValues[] = {
    SLICE_VALUE(SupportObjInfillType), SLICE_VALUE(SupportObjClearance), SLICE_VALUE(SupportObjOffsetDistance),
    SLICE_VALUE(SupportObjEnlargeSmallSurfaceTo), SLICE_VALUE(SupportObjInfillPercentage)};
inline const Copier kSupportObjPillarTailValues[] = {SLICE_VALUE(SupportObjConicBase),
                                                     SLICE_VALUE(SupportObjConicBottomHeight),
                                                     SLICE_VALUE(SupportObjConeAngle)};
inline const Copier kSupportTailValues[] = {SLICE_VALUE(SupportDebug), SLICE_VALUE(SupportOffsetInOutDistance)};
// A store moves the four G-code texts between this table and the general one.
inline const Copier kGCodeHeadValues[] = {SLICE_VALUE(OriginX), SLICE_VALUE(OriginY), SLICE_VALUE(OriginZ),
                                          SLICE_VALUE(GCodeDebug)};
inline const Copier kGCodeGeneralValues[] = {
    SLICE_VALUE(SliceFromBed),         SLICE_VALUE(AvoidBurningPrintSurface), SLICE_VALUE(UseFirmwareRetraction),
    SLICE_VALUE(FirmwareRetraction),   SLICE_VALUE(FirmwareDeRetraction),     SLICE_VALUE(gcodeDialect),
    SLICE_VALUE(ResetExtruderEachLayer), SLICE_VALUE(ResetExtruderEachToolChange),
    SLICE_VALUE(HasIndividualObjects), SLICE_VALUE(UseGPX)};
// Kept apart from the general values because the GPX and post-processing dialogs are stored in
// between.
inline const Copier kGCodePrecisionValues[] = {SLICE_VALUE(GCodeXYPrecision), SLICE_VALUE(GCodeZPrecision),
                                               SLICE_VALUE(GCodeEPrecision), SLICE_VALUE(GCodeVerbose)};
inline const Copier kCoolingValues[] = {
    SLICE_VALUE(CoolUnitmms),                  SLICE_VALUE(CoolUnitmmmin),
    SLICE_VALUE(CoolingSpeedOverrides),        SLICE_VALUE(CoolingMinimumXYMoveSpeed),
    SLICE_VALUE(CoolingMinimumPrintSpeed),     SLICE_VALUE(CoolingThresholdSpeedLayerTime),
    SLICE_VALUE(CoolingFanOverrides),          SLICE_VALUE(CoolingMaximumSpeed),
    SLICE_VALUE(CoolingMaximumSpeedPercentage), SLICE_VALUE(CoolingThresholdFanLayerTime),
    SLICE_VALUE(CoolingFwdSliceSpeedSmoothing), SLICE_VALUE(CoolingFwdMaxSpeedRatio),
    SLICE_VALUE(CoolingBwdSliceSpeedSmoothing), SLICE_VALUE(CoolingBwdMaxSpeedRatio)};
// The one table a load leaves out: a store and a range-to-range copy write the print mode, but
// showing another range leaves the form's mode as it is.
inline const Copier kPrintModeValues[] = {
    SLICE_VALUE(continuousPrintingMode), SLICE_VALUE(sequentialPrintingMode),
    SLICE_VALUE(sequentialFilesPrintingMode), SLICE_VALUE(sequentialPrintingHeightClearance),
    SLICE_VALUE(sequentialPrintingClearance)};
inline const Copier kTimeEvaluationValues[] = {
    SLICE_VALUE(TEMinimumPlannerSpeed), SLICE_VALUE(TEMinimumFeedRate), SLICE_VALUE(TEAcceleration),
    SLICE_VALUE(TEMaxXYJerk),           SLICE_VALUE(TEMaxZJerk),        SLICE_VALUE(TEMaxEJerk),
    SLICE_VALUE(TEMaxFeedRateX),        SLICE_VALUE(TEMaxFeedRateY),    SLICE_VALUE(TEMaxFeedRateZ),
    SLICE_VALUE(TEMaxFeedRateE),        SLICE_VALUE(TEMaxAccelerationX), SLICE_VALUE(TEMaxAccelerationY),
    SLICE_VALUE(TEMaxAccelerationZ),    SLICE_VALUE(TEMaxAccelerationE)};

#undef SLICE_VALUE

}  // namespace slicerangevalues
