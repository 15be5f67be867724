// The headless launcher against the quick slicer itself: the settings the launcher fills into
// the core's records, typed into the quick form and its sub-dialogs instead, must give the
// same configurations field by field and the same G-code byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillPatternFields.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/QuickSliceMeshEntry.h"
#include "dialogs/QuickSliceTestTools.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "slicing/AdvancedInfillConfiguration.h"
#include "slicing/gcode/GCodeExport.h"
#include "store/DAOTConf.h"
#include "support/GuiTestEnv.h"
#include "support/TestPaths.h"
#include "tests/integration/QuickJobLauncher.h"
#include "ui_dialogBrim.h"
#include "ui_dialogRaft.h"
#include "ui_dialogSkirt.h"
#include "ui_extruderConfiguration.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_quickSlice.h"
#include "support/LogCapture.h"

namespace quickjobagreement {

// ---- typing -----------------------------------------------------------------------------

QString number(double v) { return QString::number(v, 'g', 17); }
// Seventeen significant digits carry a double through text without loss, so the form can parse
// back exactly the value typed. With fewer, 0.30000000000000004 would come back as 0.3 and the
// exact comparisons further down would report it. Integers pass through here too, converted to
// double first.
void put(QLineEdit* field, double v) { field->setText(number(v)); }
// Qt refuses to uncheck the checked button of an exclusive group, so `false` has no effect on such
// a button until its partner is switched on. The toggled signal goes out only when the state
// changes; clicked is not emitted.
void put(QAbstractButton* box, bool on) { box->setChecked(on); }
// The record's number is used directly as the list position, so the entries of a combo must stand
// in the order of the numbers they represent. An index equal to the current one emits no
// currentIndexChanged.
void put(QComboBox* combo, uint32_t index) { combo->setCurrentIndex(int(index)); }

// Speeds typed in the unit the form shows: mm/s when `perSecond`.
struct SpeedTyper {
    // Must match the unit switches set in the form: the same speed of 1800 mm/min is typed as 30
    // when this is true and as 1800 when it is false.
    bool perSecond;
    void operator()(QLineEdit* field, double mmPerMin) const
    {
        put(field, perSecond ? mmPerMin / 60.0 : mmPerMin);
    }
};

// Copies a travel record field by field into the model the travel dialogs show. A field left out
// here would keep the model's own default, and the form's job could then part from the launcher's
// without the form being at fault. The casts to int drop a fraction if the source has one.
DAOTConfData travelModel(const TravelConf& t)
{
    DAOTConfData m;
    m.useLocalMoveMatrix = t.useLocalMoveMatrix;
    m.bucketSize = int(t.bucketSize);
    m.useChebyshevDistance = t.useChebyshevDistance;
    m.useFollowDirection = t.useFollowDirection;
    m.followDirectionWeight = int(t.followDirectionWeight);
    m.minimizeRetraction = t.minimizeRetraction;
    m.enableCutExtrusionBeforeMove = t.enableCutExtrusionBeforeMove;
    m.cutExtrusionBeforeMoveDistance = int(t.cutExtrusionBeforeMoveDistance);
    m.enableWipeBeforeRetraction = t.enableWipeBeforeRetraction;
    m.wipeBeforeRetractionDistance = int(t.wipeBeforeRetractionDistance);
    m.enableWipeAfterRetraction = t.enableWipeAfterRetraction;
    m.wipeAfterRetractionDistance = int(t.wipeAfterRetractionDistance);
    m.retractBetweenLayers = t.retractBetweenLayers;
    m.forceRetractionBetweenSeqIslands = t.forceRetractionBetweenSeqIslands;
    m.forceRetractionAboveDistance = t.forceRetractionAboveDistance;
    m.maxNonRetractionMoveDistance = int(t.maxNonRetractionMoveDistance);
    m.nonStationaryRetraction = t.nonStationaryRetraction;
    m.nonStationaryDeRetraction = t.nonStationaryDeRetraction;
    m.enableWipeBeforeDeRetraction = t.enableWipeBeforeDeRetraction;
    m.wipeBeforeDeRetractionDistance = int(t.wipeBeforeDeRetractionDistance);
    m.useGridMoveMatrix = t.useGridMoveMatrix;
    m.gridGranularity = int(t.gridGranularity);
    m.gridNeighbourLevels = int(t.gridNeighbourLevels);
    m.avoidCrossingPerimeters = t.avoidCrossingPerimeters;
    m.additionalOffset = t.additionalOffset;
    m.additionalOffsetDistance = int(t.additionalOffsetDistance);
    m.acpShortestOne = t.acpShortestOne;
    m.acpFollowPerimetersDirection = t.acpFollowPerimetersDirection;
    m.avoidCrossingPerimetersSecondStage = t.avoidCrossingPerimetersSecondStage;
    m.hasHelicoidalLayerChange = t.hasHelicoidalLayerChange;
    m.helicoidalDistance = t.helicoidalDistance;
    m.hasHelicoidalOffset = t.hasHelicoidalOffset;
    m.helicoidalOffset = t.helicoidalOffset;
    m.hasHelicoidalOverrideSpeed = t.hasHelicoidalOverrideSpeed;
    m.helicoidalXYSpeed = int(t.helicoidalXYSpeed);
    m.helicoidalMode = int(t.helicoidalMode);
    return m;
}

// An extruder dialog showing `x`, then accepted as a user's OK does.
void typeExtruder(ExtruderDialog* dialog, const GCodeExtruder& x)
{
    // A null dialog ends this helper only: the failure is recorded and the caller goes on with its
    // next dialog.
    ASSERT_NE(dialog, nullptr);
    dialog->SetFromExtruderConfiguration(x);
    // The click runs the slots wired to the button, which setting the fields alone would not do.
    // button() returns null when the box has no OK button, so the dialog's form has to keep one.
    dialog->form()->buttonBox->button(QDialogButtonBox::Ok)->click();
}

// Shows a prototype's kind and pattern in an infill dialog. Unlike typeExtruder it presses no OK.
void typePattern(InfillDialog* dialog, const PatternPrototype& p)
{
    // Both checks come before the clone, which would dereference a null pattern. As in
    // typeExtruder, a failure leaves only this helper.
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(p.pattern, nullptr);
    // The copy is destroyed on return, so the dialog must have taken over its values by then and
    // may not hold on to the pointer.
    const std::unique_ptr<InfillBase2D> shown(p.clone());  // the dialog only reads it
    dialog->SetFromSlicerConfiguration(int(p.kind), shown.get());
}

// The quick slicer's global entry typed as a user would for `settings`. The launcher's profile
// (what the settings leave open) is typed from the records it filled, section by section,
// with the job settings and the extruder as written in the form.
void typeSettings(QuickSliceDialog& dialog, const harness::QuickJobLauncher& launcher,
                  bool perSecond)
{
    // Values come from three places: `s` for what a job states itself, `e` for the records of the
    // mesh entry and `job` for the values shared by the whole print. All three are references into
    // the launcher, read after launch() in the test.
    const harness::QuickJobSettings& s = launcher.settings;
    const QuickEntryRecords& e = launcher.entry;
    const InfillFactory& job = launcher.factory;
    QuickSliceMeshEntry& entry = dialog.globalEntry;
    Ui_quickSlice* f = entry.ui;
    // Built once from the same flag that sets the unit switches below, so the numbers and the unit
    // cannot disagree.
    const SpeedTyper speed{perSecond};
    // The one tool of the job, used for the raft and support extruder dialogs and again for the
    // form's own extruder fields. Whatever is not set here, such as the speeds, the flow and the
    // retraction, keeps the defaults of GCodeExtruder.
    const GCodeExtruder tool = [&] {
        GCodeExtruder x;
        x.tool = x.toolChange = x.Name = "T0";
        x.temperature = s.nozzleTemperature;
        x.filamentDiameter = s.filamentDiameter;
        // One width serves as both line width and nozzle size. Settings hold it in microns and the
        // extruder in millimetres: 450 becomes 0.45. The form's ExtruderNozzleSize field gets the
        // same quotient further down.
        x.lineWidth = x.nozzleSize = s.extrusionWidthMicrons / 1000.0;
        x.layerThickness = s.layerHeight;
        return x;
    }();

    // Only the global entry is typed although the test's plate carries two meshes, and the test
    // expects a configuration on every instance of both.
    put(f->applyCfgAllMeshes, true);
    // 0 chooses continuous, 1 sequential, and every other number the sequential-files button. Only
    // the chosen button is switched on, which relies on the three excluding one another.
    put(s.printMode == 0   ? f->continuousPrintingMode
        : s.printMode == 1 ? f->sequentialPrintingMode
                           : f->sequentialFilesPrintingMode,
        true);
    put(f->sequentialPrintingHeightClearance, job.heightClearance);
    put(f->sequentialPrintingClearance, job.clearance);
    // setPlainText keeps characters such as < literal, where setText would guess between plain and
    // rich text. The four texts are compared on the finished jobs, so they must come back
    // unchanged.
    entry.startGCodeEditor->textEditGCode->setPlainText(QString::fromStdString(job.gcodePrefix));
    entry.endGCodeEditor->textEditGCode->setPlainText(QString::fromStdString(job.gcodeSuffix));
    entry.startLayerGCodeEditor->textEditGCode->setPlainText(QString::fromStdString(job.layerStartGCode));
    entry.endLayerGCodeEditor->textEditGCode->setPlainText(QString::fromStdString(job.layerEndGCode));

    // job values; the unit switches first, as they convert the texts they find
    put(f->SpeedUnitmms, perSecond);
    // Both buttons of each unit pair are put, so the result is the same whichever was checked
    // before. Switching after the speeds were typed would convert them a second time: 30, typed
    // for 1800 mm/min, would become 0.5.
    put(f->SpeedUnitmmmin, !perSecond);
    // The first layer has its own unit switch, separate from the one for the other speeds, and so
    // do the cooling speeds further down. All three follow the same flag.
    put(f->FSpeedUnitmms, perSecond);
    put(f->FSpeedUnitmmmin, !perSecond);
    put(f->OriginX, job.originX);
    put(f->OriginY, job.originY);
    put(f->OriginZ, job.originZ);
    speed(f->LastInsetSpeed, job.lastInsetSpeed);
    put(f->FirstLayerIncrement, s.firstLayerHeight);
    put(f->FirstLayerExtruderFlow, job.firstLayerExtruderFlow);
    put(f->FirstLayerPlaterTemperature, job.firstLayerPlaterTemperature);
    put(f->FirstLayerExtruderTemperature, job.firstLayerExtruderTemperature);
    put(f->FirstLayerFanSpeed, job.firstLayerFanSpeed);
    // The box has the opposite sense of the record: it is ticked when the first layer does not use
    // one speed for everything.
    put(f->FirstLayerDetailedPrintSpeeds, !job.oneFirstLayerSpeed);
    // The common speed and the detailed speeds are all typed whichever mode is on, because the
    // test compares the stored numbers as well as the mode.
    speed(f->FirstLayerAllPrintSpeed, job.firstLayerAllPrintSpeed);
    speed(f->FirstLayerInsetPrintSpeed, job.firstLayerInsetPrintSpeed);
    speed(f->FirstLayerLastInsetPrintSpeed, job.firstLayerLastInsetPrintSpeed);
    speed(f->FirstLayerInfillPrintSpeed, job.firstLayerInfillPrintSpeed);
    speed(f->FirstLayerTopPrintSpeed, job.firstLayerTopPrintSpeed);
    speed(f->FirstLayerBottomPrintSpeed, job.firstLayerBottomPrintSpeed);

    // layers and shells
    put(f->SliceFrom, e.sliceFromOn);
    // Two pairs of fields differ only in the case of their first letter: SliceFrom and SliceTo
    // take the on/off flags, sliceFrom and sliceTo the values. Mixing them up would still compile,
    // as bool and number convert into each other.
    put(f->sliceFrom, e.sliceFrom);
    put(f->SliceTo, e.sliceToOn);
    put(f->sliceTo, e.sliceTo);
    put(f->LayerIncrement, s.layerHeight);
    put(f->PerformPolygonsUnion, e.performPolygonsUnion);
    put(f->polygonCleanDistance, e.cleanDistance);
    put(f->KeepOnlyPolygonShells, e.keepShellOnly);
    put(f->ExtruderNozzleSize, s.extrusionWidthMicrons / 1000.0);
    put(f->InsetsCount, s.insetCount);
    put(f->UseAdvancedInsets, false);
    put(f->InsetsCleanupMinimumLength, e.cleanupMinimumLength);
    put(f->InsetsCleanupMinimumArea, e.cleanupMinimumArea);
    put(f->offsetMiterLimit, e.miterLimit);
    // A single setting drives both the bottom and the top count, so 3 means three solid layers on
    // each side.
    put(f->BottomLayers, s.topBottomLayers);
    put(f->TopLayers, s.topBottomLayers);
    put(f->VaseMode, e.vaseMode);

    // infill: the generator's overlap of 15 typed
    put(f->MergeTopAndBottomSurfaces, false);
    put(f->InfillType, uint32_t(s.infillKind));
    put(f->InfillDensity, s.infillDensity);
    put(f->InfillOverlap, 15);
    // Kinds for top and bottom come from the mesh entry but their densities from the job-wide
    // record, while the main infill takes both from the settings.
    put(f->TopInfillType, e.top.kind);
    put(f->TopInfillDensity, job.topDensity);
    put(f->TopInfillOverlap, 15);
    put(f->BottomInfillType, e.bottom.kind);
    put(f->BottomInfillDensity, job.bottomDensity);
    put(f->BottomInfillOverlap, 15);
    put(f->UseAdvancedInfill, false);
    put(f->UseAdvancedTopInfill, false);
    put(f->UseAdvancedBottomInfill, false);

    // skirt, brim and raft dialogs
    put(f->Skirt, e.skirt.has_value());
    // Without a skirt record the box is cleared and the dialog stays as it was. The record holds
    // lengths in microns and the dialog shows millimetres, so a distance of 3000 is typed as 3.
    // The brim below works the same way.
    if (e.skirt) {
        Ui_dialogSkirt& d = entry.skirtDialog->ui;
        put(d.Debug, e.skirt->debug);
        put(d.ExtrusionWidth, e.skirt->extrusionWidth / 1000.0);
        put(d.Perimeters, e.skirt->perimeters);
        put(d.Slices, e.skirt->slices);
        put(d.AdditionalSlices, e.skirt->additionalSlices);
        put(d.Distance, e.skirt->distance / 1000.0);
        put(d.Simplification, e.skirt->simplification);
        put(d.SimplificationDistance, e.skirt->simplificationDistance / 1000.0);
        // Of the skirt's values the counts and flags go in as they are; the four lengths, this one
        // included, are divided by 1000.
        put(d.PolygonMinimumLength, double(e.skirt->minimumLength) / 1000.0);
    }
    put(f->Brim, e.brim.has_value());
    if (e.brim) {
        Ui_dialogBrim& d = entry.brimDialog->ui;
        put(d.Debug, e.brim->debug);
        put(d.ExtrusionWidth, e.brim->extrusionWidth / 1000.0);
        put(d.Perimeters, e.brim->perimeters);
        put(d.Slices, e.brim->slices);
        put(d.AdditionalSlices, e.brim->additionalSlices);
        put(d.Distance, e.brim->distance / 1000.0);
    }
    put(f->Raft, e.raft.has_value());
    if (e.raft) {
        // The raft's values and its two pattern prototypes sit in one optional record, so both are
        // typed only inside this branch. The extruder dialogs after it are filled in every case.
        const RaftConfiguration& r = e.raft->values;
        Ui_dialogRaft& d = entry.raftDialog->ui;
        put(d.Debug, r.debug);
        put(d.Perimeters, r.perimeters);
        put(d.Slices, r.slices);
        put(d.AdditionalSlices, r.additionalSlices);
        put(d.ThinSlices, r.thinSlices);
        put(d.ThickSlices, r.thickSlices);
        put(d.ThickSliceLayerHeight, r.thickSliceHeight);
        put(d.ThinSliceLayerHeight, r.thinSliceHeight);
        // Distance is the only raft value converted from microns. Layer heights, separation,
        // minimum length and minimum area are typed as the record holds them, unlike the skirt's
        // minimum length, which is divided by 1000.
        put(d.Distance, r.distance / 1000.0);
        put(d.PerimeterMinimumLength, r.minimumLength);
        put(d.PerimeterMinimumArea, r.minimumArea);
        put(d.Separation, r.separation);
        typePattern(entry.raftThinInfillDialog, e.raft->thin);
        typePattern(entry.raftThickInfillDialog, e.raft->thick);
    }
    // the print order reads the raft's extruders with or without a raft
    for (ExtruderDialog* x : {entry.raftPerimeterExtruderDialog, entry.raftThinExtruderDialog,
                              entry.raftThickExtruderDialog})
        typeExtruder(x, tool);

    // supports
    const SupportConfiguration& p = e.support.values;
    // The support values are typed even when supports are off, because switching them off must not
    // leave other numbers in the form than the launcher has in its records.
    put(f->SupportGenerateSupports, p.GenerateSupports);
    put(f->overhangsAngle, p.OverhangAngle);
    put(f->SupportGenerateBedSupports, p.GenerateBedSupports);
    put(f->SupportGenerateObjectSupports, p.GenerateObjectSupports);
    put(f->SupportUserFiltering, p.FilterAccordingToUserSelection);
    put(f->SupportUserGeneration, p.GenerateBasedOnUserSelection);
    put(f->SupportDebug, p.Debug);
    // This offset is divided down to millimetres; the offsets of the single layers and pillars
    // below are typed without conversion.
    put(f->SupportOffsetInOutDistance, p.OffsetInOut / 1000.0);
    put(f->SupportMinLayerHeightThreshold, double(p.minLayerHeightThreshold));
    put(f->SupportMaxLayerHeightThreshold, double(p.maxLayerHeightThreshold));
    // Types the fields that the four support layers have in common. The kind goes into the combo
    // here and, when supports are on, again through typePattern together with the pattern itself.
    const auto layer = [](const SupportLayerSettings& l, QLineEdit* airGap, QLineEdit* thickness,
                          QLineEdit* offset, QLineEdit* enlarge, QComboBox* kind) {
        // The bottom layer on the bed has no air gap field, so its call passes null and the
        // record's AirGap is not typed.
        if (airGap != nullptr)
            put(airGap, l.AirGap);
        put(thickness, l.Thickness);
        put(offset, l.OffsetDistance);
        put(enlarge, l.EnlargeSmallSurfaceTo);
        put(kind, l.infillKind);
    };
    layer(p.bedTop, f->SupportAirGapLayers, f->SupportBedTopThickness, f->SupportBedTopOffsetDistance,
          f->SupportBedTopEnlargeSmallSurfaceTo, f->SupportBedTopInfillType);
    layer(p.bedBottom, nullptr, f->SupportBedBottomThickness, f->SupportBedBottomOffsetDistance,
          f->SupportBedBottomEnlargeSmallSurfaceTo, f->SupportBedBottomInfillType);
    layer(p.objectTop, f->SupportObjTopAirGap, f->SupportObjTopThickness,
          f->SupportObjTopOffsetDistance, f->SupportObjTopEnlargeSmallSurfaceTo,
          f->SupportObjTopInfillType);
    layer(p.objectBottom, f->SupportObjBottomAirGap, f->SupportObjBottomThickness,
          f->SupportObjBottomOffsetDistance, f->SupportObjBottomEnlargeSmallSurfaceTo,
          f->SupportObjBottomInfillType);
    // Pillars have a clearance where the layers have an air gap and thickness, hence a second
    // helper instead of more null fields.
    const auto pillars = [](const SupportPillarSettings& l, QLineEdit* clearance, QLineEdit* offset,
                            QLineEdit* enlarge, QComboBox* kind) {
        put(clearance, l.Clearance);
        put(offset, l.OffsetDistance);
        put(enlarge, l.EnlargeSmallSurfaceTo);
        put(kind, l.infillKind);
    };
    pillars(p.bedPillars, f->SupportBedClearance, f->SupportBedOffsetDistance,
            f->SupportBedEnlargeSmallSurfaceTo, f->SupportBedInfillType);
    pillars(p.objectPillars, f->SupportObjClearance, f->SupportObjOffsetDistance,
            f->SupportObjEnlargeSmallSurfaceTo, f->SupportObjInfillType);
    // The names of the cone fields do not match between bed and object: the bed cone's height goes
    // into SupportBedEnlargeFromLayer and its angle into coneOverhangsAngle, next to
    // SupportObjConicBottomHeight and SupportObjConeAngle for the object.
    put(f->SupportBedConicBase, p.bedConicBottom.Enabled);
    put(f->SupportBedEnlargeFromLayer, p.bedConicBottom.Height);
    put(f->coneOverhangsAngle, p.bedConicBottom.ConeAngle);
    put(f->SupportObjConicBase, p.objectConicBottom.Enabled);
    put(f->SupportObjConicBottomHeight, p.objectConicBottom.Height);
    put(f->SupportObjConeAngle, p.objectConicBottom.ConeAngle);
    // typePattern fails on a prototype without a pattern, so the six patterns are asked for only
    // when supports are generated.
    if (p.GenerateSupports) {
        typePattern(entry.supportBedPillarsInfillDialog, e.support.bedPillars);
        typePattern(entry.supportObjPillarsInfillDialog, e.support.objectPillars);
        typePattern(entry.supportBedTopInfillDialog, e.support.bedTop);
        typePattern(entry.supportObjTopInfillDialog, e.support.objectTop);
        typePattern(entry.supportBedBottomInfillDialog, e.support.bedBottom);
        typePattern(entry.supportObjBottomInfillDialog, e.support.objectBottom);
    }
    for (ExtruderDialog* x :
         {entry.supportBedPillarsExtruderDialog, entry.supportObjPillarsExtruderDialog,
          entry.supportBedTopExtruderDialog, entry.supportBedBottomExtruderDialog,
          entry.supportObjTopExtruderDialog, entry.supportObjBottomExtruderDialog})
        typeExtruder(x, tool);

    // travel, G-code, cooling and time estimation
    const SlicerConfiguration& c = e.sections.values;
    // travelDialogs() yields the addresses of the entry's dialog pointers, hence the double
    // dereference. Every dialog gets the first travel record, while the comparison later walks all
    // of travelConfs and the record at each node of the print order; that agrees only as long as
    // the launcher fills them alike.
    for (TravelConfigurationDialog** d : entry.travelDialogs()) {
        (*d)->setModel(travelModel(c.travelConfs[0]));
        (*d)->setGUIFromModel();
    }
    put(f->PlaterTemperature, s.bedTemperature);
    put(f->SliceFromBed, c.sliceFromBed);
    put(f->AvoidBurningPrintSurface, c.avoidBurningPrintSurface);
    // The combo needs a position, so the dialect's enum value is turned into its number first.
    put(f->gcodeDialect, gcodeDialectNumber(s.dialect));
    put(f->ResetExtruderEachLayer, c.resetExtruderLayer);
    put(f->ResetExtruderEachToolChange, c.resetExtruderToolChange);
    put(f->HasIndividualObjects, c.hasIndividualObjects);
    put(f->GCodeXYPrecision, c.XYPrecision);
    put(f->GCodeZPrecision, c.ZPrecision);
    put(f->GCodeEPrecision, c.EPrecision);
    put(f->GCodeVerbose, c.verbose);
    // Switched before the two minimum speeds for the same reason as the other units. Only those
    // two go through `speed`; the remaining cooling values are typed without a conversion.
    put(f->CoolUnitmms, perSecond);
    put(f->CoolUnitmmmin, !perSecond);
    speed(f->CoolingMinimumXYMoveSpeed, double(c.minimumXYMoveSpeed));
    speed(f->CoolingMinimumPrintSpeed, double(c.minimumPrintSpeed));
    put(f->CoolingThresholdSpeedLayerTime, c.thresholdSpeedLayerTime);
    put(f->CoolingSpeedOverrides, c.speedOverrides);
    put(f->CoolingMaximumSpeed, c.maximumSpeed);
    put(f->CoolingThresholdFanLayerTime, c.thresholdFanLayerTime);
    put(f->CoolingFanOverrides, c.fanOverrides);
    put(f->CoolingFwdSliceSpeedSmoothing, c.fwdSliceSpeedSmoothing);
    put(f->CoolingFwdMaxSpeedRatio, c.fwdMaxSpeedRatio);
    put(f->CoolingBwdSliceSpeedSmoothing, c.bwdSliceSpeedSmoothing);
    put(f->CoolingBwdMaxSpeedRatio, c.bwdMaxSpeedRatio);
    // The planner's limits are typed as the record holds them, whichever speed unit the case uses.
    put(f->TEMinimumPlannerSpeed, c.MinimumPlannerSpeed);
    put(f->TEMinimumFeedRate, c.MinimumFeedRate);
    put(f->TEAcceleration, c.Acceleration);
    put(f->TEMaxXYJerk, c.MaxXYJerk);
    put(f->TEMaxZJerk, c.MaxZJerk);
    put(f->TEMaxEJerk, c.MaxEJerk);
    put(f->TEMaxFeedRateX, c.MaxFeedRateX);
    put(f->TEMaxFeedRateY, c.MaxFeedRateY);
    put(f->TEMaxFeedRateZ, c.MaxFeedRateZ);
    put(f->TEMaxFeedRateE, c.MaxFeedRateE);
    put(f->TEMaxAccelerationX, c.MaxAccelerationX);
    put(f->TEMaxAccelerationY, c.MaxAccelerationY);
    put(f->TEMaxAccelerationZ, c.MaxAccelerationZ);
    put(f->TEMaxAccelerationE, c.MaxAccelerationE);

    // the extruder of the form: one print speed for all
    put(f->DetailedPrintSpeeds, false);
    // With detailed speeds off the five fields still all get the write speed, so no earlier
    // profile value is left in any of them. 1800 mm/min would read 30 in each when the unit is
    // mm/s.
    speed(f->AllPrintSpeed, double(tool.writeSpeed));
    speed(f->InsetSpeed, double(tool.writeSpeed));
    speed(f->InfillSpeed, double(tool.writeSpeed));
    speed(f->TopSpeed, double(tool.writeSpeed));
    speed(f->BottomSpeed, double(tool.writeSpeed));
    speed(f->XYMoveSpeed, double(tool.moveSpeed));
    speed(f->ZMoveSpeed, double(tool.zMoveSpeed));
    speed(f->XYAvoidCrossingPerimetersSpeed, double(tool.avoidCrossingPerimetersMoveSpeed));
    put(f->FilamentDiameter, tool.filamentDiameter);
    put(f->FilamentExtruderFlow, tool.flow);
    put(f->FilamentCost, tool.filamentCost);
    put(f->FilamentDensity, tool.filamentDensity);
    put(f->ExtruderTemperature, tool.temperature);
    put(f->StandbyTemperature, tool.standbyTemperature);
    put(f->UseStandbyTemperatureTC, tool.useStandbyTemperatureOnTC);
    put(f->BlockUntilStandbyTemperature, tool.blockUntilStandbyTemperature);
    // The retraction is the extruder's default one, since the tool built above sets nothing in it.
    // Its two speeds follow the form's unit, its distances do not.
    const GCodeExtruderRetraction& r = tool.retraction;
    put(f->RetractionEnabled, r.enabled);
    speed(f->RetractionSpeed, double(r.retractionSpeed));
    put(f->UseRetractionRestartSpeed, r.enableRetractionRestartSpeed);
    speed(f->RetractionRestartSpeed, double(r.retractionRestartSpeed));
    put(f->RetractionDistance, r.retractionDistance);
    put(f->RetractionRestartDistance, r.retractionRestartDistance);
    put(f->RetractionLiftZ, r.liftZ);
    put(f->RetractionMinimumTravelDistance, r.minimumTravelDistance);
    put(f->RetractionMinimumExtrusionDistance, r.minimumExtrusionDistance);
    put(f->RetractionToolChangeDistance, r.toolchangeDistance);
    put(f->RetractionToolChangeRestartDistance, r.toolchangeRestartDistance);
    f->gCodeToolChange->setPlainText(QString::fromStdString(tool.toolChange));
    f->gCodePostToolChange->setPlainText(QString::fromStdString(tool.postToolChange));
    f->gCodeTool->setText(QString::fromStdString(tool.tool));
    put(f->gCodeOffsetX, tool.offsetX);
    put(f->gCodeOffsetY, tool.offsetY);
    put(f->gCodeOffsetZ, tool.offsetZ);
    put(f->UseFirmwareRetraction, tool.useFirmwareRetraction);
    f->FirmwareRetraction->setText(QString::fromStdString(tool.firmwareRetraction));
    f->FirmwareDeRetraction->setText(QString::fromStdString(tool.firmwareDeRetraction));
    // The tool sets none of these overrides, so each switch is turned off and, in the next loop,
    // each value zeroed, whatever profile the dialog came up with. The casts to the common base
    // give the braced list a single element type, which the loop needs.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(f->hasPrintAcceleration),
                               static_cast<QAbstractButton*>(f->hasRetractAcceleration),
                               static_cast<QAbstractButton*>(f->hasTravelAcceleration),
                               static_cast<QAbstractButton*>(f->hasXJerk),
                               static_cast<QAbstractButton*>(f->hasYJerk),
                               static_cast<QAbstractButton*>(f->hasZJerk),
                               static_cast<QAbstractButton*>(f->hasEJerk),
                               static_cast<QAbstractButton*>(f->hasJunctionDeviation)})
        put(b, false);
    for (QLineEdit* v : {f->printAcceleration, f->retractAcceleration, f->travelAcceleration,
                         f->XJerk, f->YJerk, f->ZJerk, f->EJerk, f->JunctionDeviation})
        put(v, 0.0);
    put(f->FanSpeed, tool.fanSpeed);

    // the print order: every phase at the top level, as the launcher lists them
    f->SchedulingTravel->clear();
    // clear() deletes the rows the form came with. Each new row is appended to the tree given to
    // its constructor, which then owns it, so the order of the records becomes the order of the
    // rows.
    for (const SchedulingTreeItem& item : e.scheduling.items) {
        auto* row = new QTreeWidgetItem(f->SchedulingTravel);
        row->setText(0, QString::fromStdString(item.name));
        row->setText(1, QString::fromStdString(item.insetsOrder));
    }
}

// ---- comparing --------------------------------------------------------------------------

// The names of the fields that differ, with the path to them.
class Differences {
public:
    // Equality is exact, for doubles too, with no tolerance: a value that changes in its last bit
    // on the way through the form is listed. That is why numbers are typed with 17 digits.
    template <typename T>
    void same(const std::string& name, const T& a, const T& b)
    {
        if (!(a == b))
            list.push_back(name);
    }
    // Compares two patterns by the list of numbers patternFields gives for each. Two nulls agree,
    // and a null against a pattern is reported and ends the check, as there are no fields to set
    // side by side.
    void pattern(const std::string& name, const InfillBase2D* a, const InfillBase2D* b)
    {
        if ((a == nullptr) != (b == nullptr)) {
            list.push_back(name + " (null on one side)");
            return;
        }
        if (a != nullptr && infilltest::patternFields(a) != infilltest::patternFields(b)) {
            std::string fields = name + ": launcher";
            // Both lists are written out, launcher first. std::to_string prints six decimals, so
            // 0.1 and 0.1000000001 look the same in the message although the comparison itself
            // tells them apart.
            for (double v : infilltest::patternFields(a))
                fields += " " + std::to_string(v);
            fields += ", form";
            for (double v : infilltest::patternFields(b))
                fields += " " + std::to_string(v);
            list.push_back(fields);
        }
        // The two jobs must each own their pattern. One object behind both pointers would make
        // every field agree trivially, so identical addresses count as a difference.
        if (a != nullptr && a == b)
            list.push_back(name + " (shared)");
    }
    // Two nulls agree. `diff` is there because Equals asks for it; the message shows the full
    // dumps of both sides instead.
    void extruder(const std::string& name, const GCodeExtruder* a, const GCodeExtruder* b)
    {
        if ((a == nullptr) != (b == nullptr)) {
            list.push_back(name + " (null on one side)");
            return;
        }
        GCodeExtruderDiff diff;
        if (a != nullptr && !a->Equals(*b, diff))
            list.push_back(name + "\n  launcher: " + a->dump() + "\n  form: " + b->dump());
    }
    // A difference in length is noted once, then the common part is compared: with 2 and 3
    // extruders the list gets a count entry, and [0] and [1] are still checked while [2] is not.
    void extruders(const std::string& name, const ExtruderList* a, const ExtruderList* b)
    {
        if ((a == nullptr) != (b == nullptr)) {
            list.push_back(name + " (null on one side)");
            return;
        }
        if (a == nullptr)
            return;
        same(name + " count", a->size(), b->size());
        for (size_t i = 0; i < std::min(a->size(), b->size()); ++i)
            extruder(name + "[" + std::to_string(i) + "]", (*a)[i], (*b)[i]);
    }
    // Only the path is recorded, not which of the travel fields differ.
    void travel(const std::string& name, const TravelConf& a, const TravelConf& b)
    {
        TravelConfDiff diff;
        if (!Equals(a, b, diff))
            list.push_back(name);
    }
    // Walks both print order trees together, building a path such as Main/<child>/<grandchild>
    // from the launcher's names. Two missing nodes agree, and one missing node is reported without
    // going deeper.
    void node(const std::string& path, const TravelOrderConfiguration* a,
              const TravelOrderConfiguration* b)
    {
        if ((a == nullptr) != (b == nullptr)) {
            list.push_back(path + " (null on one side)");
            return;
        }
        if (a == nullptr)
            return;
        same(path + ".Name", a->Name, b->Name);
        same(path + ".Type", a->Type, b->Type);
        same(path + ".subtype", a->subtype, b->subtype);
        same(path + ".OutsideToInsidePerimeters", a->OutsideToInsidePerimeters,
             b->OutsideToInsidePerimeters);
        same(path + ".Debug", a->Debug, b->Debug);
        travel(path + ".Configuration", a->Configuration, b->Configuration);
        extruder(path + ".infillExtruder", a->extruders.infillExtruder, b->extruders.infillExtruder);
        extruders(path + ".perimetersExtruder", a->extruders.perimetersExtruder,
                  b->extruders.perimetersExtruder);
        extruders(path + ".advancedInfillExtruder", a->extruders.advancedInfillExtruder,
                  b->extruders.advancedInfillExtruder);
        // Compares presence only: two non-null island extruders agree whatever they contain.
        same(path + ".islandExtruders", a->islandExtruders == nullptr, b->islandExtruders == nullptr);
        same(path + ".children", a->children.size(), b->children.size());
        // Children are paired by position, so two swapped phases show up as Name differences in
        // both. The child's name is read before the call can test for null, so the launcher's tree
        // may hold no null children.
        for (size_t i = 0; i < std::min(a->children.size(), b->children.size()); ++i)
            node(path + "/" + a->children[i]->Name, a->children[i], b->children[i]);
    }

    // An empty result means no difference was found, which is what the test compares against.
    std::string text() const
    {
        std::string out;
        for (const std::string& d : list)
            out += "  " + d + "\n";
        return out;
    }
    std::vector<std::string> list;
};

// Expects locals named exactly `d`, `a` and `b` where it is used, and takes the reported name from
// the field itself, so name and comparison cannot drift apart. It is undefined again after the
// last comparison.
#define SAME(field) d.same(#field, a.field, b.field)

// Adds to the caller's list instead of returning its own. Called only when both configurations
// have supports; a one-sided support is reported by the caller.
void compareSupport(Differences& d, const SupportConfiguration& a, const SupportConfiguration& b)
{
    SAME(GenerateSupports);
    SAME(OverhangAngle);
    SAME(GenerateBedSupports);
    SAME(GenerateObjectSupports);
    SAME(FilterAccordingToUserSelection);
    SAME(GenerateBasedOnUserSelection);
    SAME(Debug);
    SAME(OffsetInOut);
    SAME(minLayerHeightThreshold);
    SAME(maxLayerHeightThreshold);
    SAME(supportGrid);
    // The parameters `a` and `b` hide the outer configurations, so the comparisons inside are
    // written out with the layer's name as prefix and do not use SAME.
    const auto layer = [&d](const std::string& name, const SupportLayerSettings& a,
                            const SupportLayerSettings& b) {
        d.same(name + ".AirGap", a.AirGap, b.AirGap);
        d.same(name + ".Thickness", a.Thickness, b.Thickness);
        d.same(name + ".OffsetDistance", a.OffsetDistance, b.OffsetDistance);
        d.same(name + ".EnlargeSmallSurfaceTo", a.EnlargeSmallSurfaceTo, b.EnlargeSmallSurfaceTo);
        d.same(name + ".infillKind", a.infillKind, b.infillKind);
        d.pattern(name + ".infill", a.infill.get(), b.infill.get());
    };
    layer("support.bedTop", a.bedTop, b.bedTop);
    layer("support.bedBottom", a.bedBottom, b.bedBottom);
    layer("support.objectTop", a.objectTop, b.objectTop);
    layer("support.objectBottom", a.objectBottom, b.objectBottom);
    const auto pillars = [&d](const std::string& name, const SupportPillarSettings& a,
                              const SupportPillarSettings& b) {
        d.same(name + ".Clearance", a.Clearance, b.Clearance);
        d.same(name + ".OffsetDistance", a.OffsetDistance, b.OffsetDistance);
        d.same(name + ".EnlargeSmallSurfaceTo", a.EnlargeSmallSurfaceTo, b.EnlargeSmallSurfaceTo);
        d.same(name + ".infillKind", a.infillKind, b.infillKind);
        d.pattern(name + ".infill", a.infill.get(), b.infill.get());
    };
    pillars("support.bedPillars", a.bedPillars, b.bedPillars);
    pillars("support.objectPillars", a.objectPillars, b.objectPillars);
    // The cones go in as pointers so that no copies are made. Each name decays to const char*,
    // which lets names of different length share one tuple type and also requires the std::string
    // before a suffix is added.
    for (auto [name, x, y] : {std::tuple{"support.bedConicBottom", &a.bedConicBottom, &b.bedConicBottom},
                              std::tuple{"support.objectConicBottom", &a.objectConicBottom,
                                         &b.objectConicBottom}}) {
        d.same(std::string(name) + ".Enabled", x->Enabled, y->Enabled);
        d.same(std::string(name) + ".Height", x->Height, y->Height);
        d.same(std::string(name) + ".ConeAngle", x->ConeAngle, y->ConeAngle);
    }
}

// Every field of two assembled configurations; `a` the launcher's, `b` the form's.
std::string compareConfigurations(const SlicerConfiguration& a, const SlicerConfiguration& b)
{
    Differences d;
    // Fields are grouped as in the configuration's sections and every one is checked, so a single
    // run lists all the differences rather than stopping at the first. A field added to
    // SlicerConfiguration is compared only once it is listed here.
    SAME(sliceFrom);
    SAME(sliceTo);
    SAME(sliceInc);
    SAME(polygonDebug);
    SAME(cleanDistance);
    SAME(performPolygonsUnion);
    SAME(keepShellOnly);
    SAME(insetDebug);
    SAME(insetExtrusionWidths);
    SAME(cleanupMinimumLength);
    SAME(cleanupMinimumArea);
    SAME(miterLimit);
    SAME(advancedInset);
    SAME(insetExtrusionOverlaps);
    SAME(skinDebug);
    SAME(downCount);
    SAME(upCount);
    SAME(infillKind);
    SAME(topInfillKind);
    SAME(bottomInfillKind);
    SAME(topBottomInfillKind);
    // Patterns sit behind smart pointers, where == would compare addresses, so the objects
    // themselves are handed over.
    d.pattern("infill", a.infill.get(), b.infill.get());
    d.pattern("topInfill", a.topInfill.get(), b.topInfill.get());
    d.pattern("bottomInfill", a.bottomInfill.get(), b.bottomInfill.get());
    d.pattern("topBottomInfill", a.topBottomInfill.get(), b.topBottomInfill.get());
    // The advanced infills are checked for presence alone. typeSettings leaves their switches off,
    // so both sides are expected to be null.
    for (auto [name, x, y] :
         {std::tuple{"advancedInfill", a.advancedInfill, b.advancedInfill},
          std::tuple{"advancedTopInfill", a.advancedTopInfill, b.advancedTopInfill},
          std::tuple{"advancedBottomInfill", a.advancedBottomInfill, b.advancedBottomInfill},
          std::tuple{"advancedTopBottomInfill", a.advancedTopBottomInfill, b.advancedTopBottomInfill}})
        d.same(name, x == nullptr, y == nullptr);
    SAME(vaseMode);

    // Comparing the null tests reports a skirt on one side only; its fields are then compared just
    // when both exist. Brim, raft and supports follow the same steps.
    d.same("skirt", a.skirt == nullptr, b.skirt == nullptr);
    if (a.skirt && b.skirt) {
        const SkirtConfiguration &x = *a.skirt, &y = *b.skirt;
        // The fields have different types, so each is compared in place and only the result goes
        // into the list. Passing it on against `true` records the name when the result is false.
        // The first entry names the pair type and the others convert to it.
        for (auto [name, same] : {std::pair{"skirt.debug", x.debug == y.debug},
                                  {"skirt.distance", x.distance == y.distance},
                                  {"skirt.extrusionWidth", x.extrusionWidth == y.extrusionWidth},
                                  {"skirt.perimeters", x.perimeters == y.perimeters},
                                  {"skirt.slices", x.slices == y.slices},
                                  {"skirt.additionalSlices", x.additionalSlices == y.additionalSlices},
                                  {"skirt.simplification", x.simplification == y.simplification},
                                  {"skirt.simplificationDistance",
                                   x.simplificationDistance == y.simplificationDistance},
                                  {"skirt.minimumLength", x.minimumLength == y.minimumLength}})
            d.same(name, same, true);
    }
    d.same("brim", a.brim == nullptr, b.brim == nullptr);
    if (a.brim && b.brim) {
        const BrimConfiguration &x = *a.brim, &y = *b.brim;
        for (auto [name, same] : {std::pair{"brim.debug", x.debug == y.debug},
                                  {"brim.distance", x.distance == y.distance},
                                  {"brim.extrusionWidth", x.extrusionWidth == y.extrusionWidth},
                                  {"brim.perimeters", x.perimeters == y.perimeters},
                                  {"brim.slices", x.slices == y.slices},
                                  {"brim.additionalSlices", x.additionalSlices == y.additionalSlices}})
            d.same(name, same, true);
    }
    d.same("raft", a.raft == nullptr, b.raft == nullptr);
    if (a.raft && b.raft) {
        // extrusionWidth is compared here although typeSettings types no such field into the raft
        // dialog, so the form's side has to arrive at it from other values.
        const RaftConfiguration &x = *a.raft, &y = *b.raft;
        for (auto [name, same] :
             {std::pair{"raft.debug", x.debug == y.debug},
              {"raft.distance", x.distance == y.distance},
              {"raft.extrusionWidth", x.extrusionWidth == y.extrusionWidth},
              {"raft.perimeters", x.perimeters == y.perimeters},
              {"raft.slices", x.slices == y.slices},
              {"raft.additionalSlices", x.additionalSlices == y.additionalSlices},
              {"raft.minimumLength", x.minimumLength == y.minimumLength},
              {"raft.minimumArea", x.minimumArea == y.minimumArea},
              {"raft.separation", x.separation == y.separation},
              {"raft.thickSliceHeight", x.thickSliceHeight == y.thickSliceHeight},
              {"raft.thinSliceHeight", x.thinSliceHeight == y.thinSliceHeight},
              {"raft.thickSlices", x.thickSlices == y.thickSlices},
              {"raft.thinSlices", x.thinSlices == y.thinSlices},
              {"raft.thickInfillKind", x.thickInfillKind == y.thickInfillKind},
              {"raft.thinInfillKind", x.thinInfillKind == y.thinInfillKind}})
            d.same(name, same, true);
        // The patterns need the deeper comparison and the check for sharing, so they stay out of
        // the list of plain results above.
        d.pattern("raft.thickInfill", x.thickInfill.get(), y.thickInfill.get());
        d.pattern("raft.thinInfill", x.thinInfill.get(), y.thinInfill.get());
    }
    d.same("support", a.support == nullptr, b.support == nullptr);
    if (a.support && b.support)
        compareSupport(d, *a.support, *b.support);
    d.same("wipeTowers", a.wipeTowers == nullptr, b.wipeTowers == nullptr);

    SAME(travelDebug);
    // The path starts at Main whatever the roots are called; their real names are compared as the
    // first field of the node.
    d.node("Main", a.schedulingRoot.get(), b.schedulingRoot.get());
    // The launcher's length bounds the loop and also indexes the form's list, so both must have
    // the same number of travel records.
    for (size_t i = 0; i < a.travelConfs.size(); ++i)
        d.travel("travelConfs[" + std::to_string(i) + "]", a.travelConfs[i], b.travelConfs[i]);

    SAME(coolingDebug);
    SAME(speedOverrides);
    SAME(minimumXYMoveSpeed);
    SAME(minimumPrintSpeed);
    SAME(thresholdSpeedLayerTime);
    SAME(fanOverrides);
    SAME(maximumSpeed);
    SAME(thresholdFanLayerTime);
    SAME(fwdSliceSpeedSmoothing);
    SAME(fwdMaxSpeedRatio);
    SAME(bwdSliceSpeedSmoothing);
    SAME(bwdMaxSpeedRatio);

    SAME(gcodeDebug);
    SAME(verbose);
    SAME(XYPrecision);
    SAME(EPrecision);
    SAME(ZPrecision);
    SAME(filename);
    // The extruder is a member, not a pointer, so its address is passed and the null branches of
    // the helper do not come into play.
    d.extruder("defaultExtruder", &a.defaultExtruder, &b.defaultExtruder);
    SAME(homeOffsetX);
    SAME(homeOffsetY);
    SAME(homeOffsetZ);
    // An unset temperature or fan speed turns into the word null, which keeps it apart from a
    // value that is set to 0.
    d.same("platerTemperature", a.platerTemperature ? std::to_string(*a.platerTemperature) : "null",
           b.platerTemperature ? std::to_string(*b.platerTemperature) : "null");
    d.same("fanSpeed", a.fanSpeed ? std::to_string(*a.fanSpeed) : "null",
           b.fanSpeed ? std::to_string(*b.fanSpeed) : "null");
    SAME(layerStart);
    SAME(layerEnd);

    SAME(MinimumPlannerSpeed);
    SAME(MinimumFeedRate);
    SAME(Acceleration);
    SAME(MaxXYJerk);
    SAME(MaxZJerk);
    SAME(MaxEJerk);
    SAME(MaxFeedRateX);
    SAME(MaxFeedRateY);
    SAME(MaxFeedRateZ);
    SAME(MaxFeedRateE);
    SAME(MaxAccelerationX);
    SAME(MaxAccelerationY);
    SAME(MaxAccelerationZ);
    SAME(MaxAccelerationE);
    SAME(sliceFromBed);
    SAME(avoidBurningPrintSurface);
    SAME(dialect);
    SAME(resetExtruderLayer);
    SAME(resetExtruderToolChange);
    SAME(hasIndividualObjects);
    // Returned as text, so the test can expect an empty string and a failure prints the whole
    // list.
    return d.text();
}

#undef SAME

// Binary mode keeps line endings as written, which a byte for byte comparison needs. A file that
// cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Slices the job and writes its G-code as the save action does; the file's bytes.
std::string sliceAndWrite(QuickSlicer& job, const std::filesystem::path& file)
{
    // Slicing comes first, since the writer saves what the run left in the job.
    job.run(nullptr, nullptr, nullptr, nullptr, nullptr);
    std::string error;
    const bool written = harness::writeAsSaved(job, file.string(), error);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed write is recorded
    // and the file is read all the same.
    EXPECT_TRUE(written) << error;
    return readFile(file.string());
}

// The first line where two texts part, for a readable failure.
std::string firstDifference(const std::string& a, const std::string& b)
{
    std::istringstream x(a), y(b);
    std::string lx, ly;
    for (int line = 1;; ++line) {
        const bool gx = bool(std::getline(x, lx));
        const bool gy = bool(std::getline(y, ly));
        // Reached when all lines were equal. getline strips the line break, so texts that differ
        // just in a final one also end here; the test compares the full strings and uses this only
        // for its message.
        if (!gx && !gy)
            return "";
        // A text that has ended counts as a difference even against an empty line, which is why
        // the read results are tested along with the lines.
        if (!gx || !gy || lx != ly)
            return "line " + std::to_string(line) + ": launcher \"" + (gx ? lx : "<end>") +
                   "\", form \"" + (gy ? ly : "<end>") + "\"";
    }
}

struct AgreementCase {
    // Serves as the printed parameter and, with its punctuation replaced, as the test's name, so
    // it must be unique among the cases even after that replacement.
    const char* what;
    // Changes only what the case is about; it is applied on top of baseSettings().
    std::function<void(harness::QuickJobSettings&)> set;
    bool mmPerSecond;  // the form's speeds typed in mm/s
};

// Googletest finds this by the type's namespace, so it has to stay in the same one as
// AgreementCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const AgreementCase& c, std::ostream* out) { *out << c.what; }

// Common ground of all cases. A case that changes the layer height, such as the 0.25 one, still
// prints its first layer at 0.2.
harness::QuickJobSettings baseSettings()
{
    harness::QuickJobSettings s;
    s.printOrder = true;  // the one-tool road the quick form has
    s.firstLayerHeight = 0.2;
    s.topBottomLayers = 3;
    return s;
}

// Together the cases reach both speed units and each optional part: skirt, brim and raft in one,
// supports in another. The first two differ only in the unit, so a conversion that loses precision
// fails the second alone.
const AgreementCase kCases[] = {
    // the defaults, speeds in mm/min
    {"plain", [](harness::QuickJobSettings&) {}, false},
    // the same speeds typed in mm/s
    {"speeds in mm per second", [](harness::QuickJobSettings&) {}, true},
    // shells and a different pattern, layer and width
    {"three insets, honeycomb 40 %",
     [](harness::QuickJobSettings& s) {
         s.insetCount = 3;
         s.infillKind = InfillKindHex;
         s.infillDensity = 40.0;
         s.layerHeight = 0.25;
         // In microns; the form sees it as 0.45, both as nozzle size and as the tool's line width.
         s.extrusionWidthMicrons = 450.0;
         s.topBottomLayers = 4;
     },
     false},
    {"skirt, brim and raft",
     [](harness::QuickJobSettings& s) {
         s.skirtLoops = 2;
         s.brimMm = 2.0;
         s.raft = true;
         // The only case that sets the dialect, which also takes the dialect combo and its
         // numbering through the comparison.
         s.dialect = GCodeDialect::Griffin;
     },
     true},
    {"supports, grid infill",
     [](harness::QuickJobSettings& s) {
         // The tilted cube on the plate is there for this case; both temperatures are changed too,
         // so they have to travel through the form.
         s.supports = true;
         s.infillKind = InfillKindGridLine;
         s.infillDensity = 15.0;
         s.nozzleTemperature = 200.0;
         s.bedTemperature = 70.0;
     },
     false},
};

class QuickJobAgreementTest : public testing::TestWithParam<AgreementCase> {
protected:
    // Qt needs the application object before the first widget is made, and one is enough for all
    // cases.
    static void SetUpTestSuite() { ensureGuiApp(); }
};

TEST_P(QuickJobAgreementTest, TheFormAndTheLauncherGiveTheSameJob)
{
    const AgreementCase& c = GetParam();
    harness::QuickJobSettings settings = baseSettings();
    c.set(settings);
    // a cube, and an overhanging bar for the supports, each twice
    const std::string cube = stlModel("polytopes/cube.bin.stl");
    // Run once per side, so each project gets its own meshes and neither job can see changes made
    // by the other. An assertion in here leaves only the lambda.
    const auto plate = [&](harness::QuickJobLauncher& l) {
        MeshModel* model = l.readMesh(cube, 2000.0);
        ASSERT_NE(model, nullptr) << l.readError;
        // A turn of 30 degrees about the y axis: 0.866 is its cosine and 0.5 its sine. It lifts
        // part of the cube's underside off the bed at an angle.
        double tilted[16] = {0.8660254037844387, 0, 0.5, 0, 0, 1, 0, 0, -0.5, 0, 0.8660254037844387, 0,
                             0, 0, 0, 1};
        // Both entries use the same model, the second with the matrix above. Two positions each
        // make four instances in two meshes, which the loops at the end go through.
        l.addMesh(model, "cube", {{-15, 0}, {15, 0}});
        l.addMesh(model, "tilted cube", {{0, 25}, {0, -25}}, tilted);
    };

    harness::QuickJobLauncher launcher(settings);
    plate(launcher);
    // This side is built before the form is touched, because typeSettings reads the launcher's
    // entry and factory.
    QuickSlicer& byLauncher = launcher.launch();

    // the same plate for the form, through the dialog's own Slice side
    harness::QuickJobLauncher formSide(settings);
    // The second launcher only holds the project, the factory and the job. Its launch() is not
    // called, as the dialog fills what a launch would.
    plate(formSide);
    // Declared before the dialog and so destroyed after it, which keeps it in place for any box
    // raised while the dialog is being taken down.
    ModalAnswerer answerer;
    std::unique_ptr<QuickSliceDialog> dialog = makeQuickSliceDialog();
    // typed values mark the profile modified; its question must not wait when the dialog goes
    const struct Unmodified {
        // Declared after the dialog, so its destructor runs first, also when an assertion leaves
        // the test early.
        QuickSliceDialog* d;
        ~Unmodified() { d->setModified(false); }
    } unmodified{dialog.get()};
    typeSettings(*dialog, launcher, c.mmPerSecond);
    // Starts as true, so a conversion that returns without setting it counts as failed.
    bool error = true;
    captureLog();
    // Turns the typed form into the project and factory of `formSide`. The log is captured around
    // it so that the assertion below can show why it failed.
    dialog->SetSlicerProjectFromQuickSliceDialog(dialog->globalEntry, formSide.project,
                                                 formSide.factory, error);
    const std::string log = capturedLog();
    // No question or warning is expected for these settings, so each box that came up is a failure
    // of its own, reported before the error flag is checked.
    for (const ModalAnswerer::Box& box : answerer.boxes)
        ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
    ASSERT_FALSE(error) << log;
    // Taken after the conversion, since the job is filled from these values next.
    formSide.jobValues = dialog->jobValues;
    formSide.job = std::make_unique<QuickSlicer>();
    // The settings give the bed in millimetres and the outline is in microns: a width of 200
    // becomes 200000. The outline runs from the origin around the four corners.
    const ClipperLib::cInt w = ClipperLib::cInt(settings.bedWidth * 1000.0);
    const ClipperLib::cInt h = ClipperLib::cInt(settings.bedDepth * 1000.0);
    FillQuickJob(*formSide.job, formSide.project, formSide.jobValues, {{{0, 0}, {w, 0}, {w, h}, {0, h}}},
                 settings.bedMaxZ);
    QuickSlicer& byForm = *formSide.job;

    // the job values
    const FirstLayerSettings &la = *byLauncher.firstLayer, &lb = *byForm.firstLayer;
    EXPECT_EQ(byLauncher.gcodePrefix, byForm.gcodePrefix);
    EXPECT_EQ(byLauncher.gcodeSuffix, byForm.gcodeSuffix);
    EXPECT_EQ(byLauncher.layerStartGCode, byForm.layerStartGCode);
    EXPECT_EQ(byLauncher.layerEndGCode, byForm.layerEndGCode);
    EXPECT_EQ(byLauncher.printMode, byForm.printMode);
    // EXPECT_DOUBLE_EQ allows a few units in the last place. Speeds typed in mm/s are divided by
    // 60 and multiplied back, which may not restore the last bit.
    for (auto [name, x, y] : {std::tuple{"layerIncrement", la.layerIncrement, lb.layerIncrement},
                              {"extruderFlow", la.extruderFlow, lb.extruderFlow},
                              {"bedTemperature", la.bedTemperature, lb.bedTemperature},
                              {"extruderTemperature", la.extruderTemperature, lb.extruderTemperature},
                              {"fanSpeed", la.fanSpeed, lb.fanSpeed},
                              {"allPrintSpeed", la.allPrintSpeed, lb.allPrintSpeed},
                              {"insetPrintSpeed", la.insetPrintSpeed, lb.insetPrintSpeed},
                              {"infillPrintSpeed", la.infillPrintSpeed, lb.infillPrintSpeed},
                              {"lastInset", launcher.jobValues.form.lastInsetPrintSpeed,
                               formSide.jobValues.form.lastInsetPrintSpeed}})
        EXPECT_DOUBLE_EQ(x, y) << name;
    EXPECT_EQ(la.enableAllPrintSpeed, lb.enableAllPrintSpeed);

    // one configuration per instance on both sides, field by field
    ASSERT_EQ(byLauncher.meshes.size(), byForm.meshes.size());
    // The counts are asserted before each level is indexed, so a missing mesh or instance ends the
    // test instead of reading past the end.
    for (size_t m = 0; m < byLauncher.meshes.size(); ++m) {
        ASSERT_EQ(byLauncher.meshes[m]->instances.size(), byForm.meshes[m]->instances.size());
        for (size_t i = 0; i < byLauncher.meshes[m]->instances.size(); ++i) {
            const SlicerProjectInstance& a = *byLauncher.meshes[m]->instances[i];
            const SlicerProjectInstance& b = *byForm.meshes[m]->instances[i];
            // Only index 0 is compared, so a second configuration on either side would go unseen
            // without these two checks.
            ASSERT_EQ(a.configurations.size(), 1u);
            ASSERT_EQ(b.configurations.size(), 1u);
            const std::string differences =
                compareConfigurations(*a.configurations[0], *b.configurations[0]);
            // An expectation, not an assertion: all instances are compared and the files are still
            // written, so one run shows every difference.
            EXPECT_EQ(differences, "") << "mesh " << m << ", instance " << i;
        }
    }

    // and the same file
    const std::filesystem::path dir = scratchDir("QuickJobAgreement");
    // Both jobs run only after their configurations were compared, so nothing that slicing changes
    // can enter into that comparison.
    const std::string fromLauncher = sliceAndWrite(byLauncher, dir / "launcher.gcode");
    const std::string fromForm = sliceAndWrite(byForm, dir / "form.gcode");
    // Guards the next check: two missing or empty files would be equal as well, since readFile
    // returns an empty string for both.
    EXPECT_GT(fromLauncher.size(), 1000u);
    // Compared as a bool so that a failure prints the first differing line and not two whole
    // G-code files.
    EXPECT_TRUE(fromLauncher == fromForm) << firstDifference(fromLauncher, fromForm);
}

INSTANTIATE_TEST_SUITE_P(Settings, QuickJobAgreementTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AgreementCase>& info) {
                             // Copied because the name is edited in place; `what` itself stays
                             // readable for messages.
                             std::string name = info.param.what;
                             // Test names may hold only letters, digits and underscores: "three
                             // insets, honeycomb 40 %" becomes "three_insets__honeycomb_40__". The
                             // cast is needed because std::isalnum is undefined for negative char
                             // values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

}  // namespace quickjobagreement
