// The quick slicer's form and the slicing side: filling the form from a configuration, infill
// patterns from its trios, the modified and read-only wiring, and the slots that keep linked
// fields (units, detailed speeds, shells, vase, fans) consistent while the user edits.
#include "dialogs/QuickSliceDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>

#include "app/FieldChecks.h"
#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/FanFields.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/ReadOnlySummary.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "geometry/Log.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/infill/InfillFactory.h"
#include "ui_quickSlice.h"
#include "slicing/infill/InfillKind.h"

namespace {

// Six significant digits, so noise from arithmetic disappears (0.1 + 0.2 shows as "0.3"), while a
// large value is rounded and switches to exponent form: 1234567 gives "1.23457e+06".
QString number(double value) { return QString::number(value, 'g', 6); }
// Keeps every digit of a whole number. Callers cast to qint64 explicitly because an int, a
// uint32_t or a size_t converts equally well to double and to qint64, and the call would be
// ambiguous.
QString number(qint64 value) { return QString::number(value); }

// Unchecked: an empty or non-numeric text reads as 0.
double valueOf(const QLineEdit* field) { return field->text().toDouble(); }

// A percent text truncated to a whole overlap; what no overlap can be reads as 0.
uint32_t overlapOf(const QLineEdit* field)
{
    const double value = valueOf(field);
    // Written as a negated test so that NaN, for which every comparison is false, also ends up as
    // 0 along with zero and negative values.
    if (!(value > 0.0))
        return 0;
    // Must come before the cast: converting a double outside the range of uint32_t is undefined
    // behaviour in C++. The cast itself drops the fraction, so 15.9 gives 15.
    if (value >= double(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return uint32_t(value);
}

// new text = value / 60 for state 0 (to mm/s), value * 60 otherwise (to mm/min)
void convertSpeeds(std::initializer_list<QLineEdit*> fields, int state)
{
    // The fields must hold the other unit when this runs, since nothing records which unit a text
    // is in and a second run would divide or multiply again. With state 0, 3600 becomes 60. 1000
    // becomes 16.6667, and the way back gives 1000.002, which the six digits of number() bring
    // back to 1000. An empty field comes out as "0". setText() does not emit textEdited, so the
    // connections of setModifiedCallbacks() stay quiet here.
    for (QLineEdit* field : fields) {
        const double value = valueOf(field);
        field->setText(number(state == 0 ? value / 60.0 : value * 60.0));
    }
}


}  // namespace

// ---- form and configuration ---------------------------------------------------------------

void QuickSliceDialog::SetQuickSliceUIFromConf(Ui_quickSlice* form, SlicerConfiguration* configuration,
                                               InfillFactory* record)
{
    // The slots the writes run (units, restart speed, vase, merge) may mark the dialog:
    // loading is not an edit, so the flags are put back afterwards.
    const bool wasModified = modified;
    const bool entryWasModified = globalEntry.modified;
    const bool windowWasModified = window->isWindowModified();
    const InfillFactory defaults;
    // Without a record the values that the configuration does not supply, such as the infill
    // density and the first layer's settings, come from a default factory. `defaults` has to live
    // as long as `r`, which may refer to it.
    const InfillFactory& r = record != nullptr ? *record : defaults;
    const SlicerConfiguration& c = *configuration;
    const GCodeExtruder& e = c.defaultExtruder;

    form->sliceFrom->setText(number(c.sliceFrom));
    // The box follows from the value: a limit of 0 or less is shown unticked, though its text is
    // still written.
    form->SliceFrom->setChecked(c.sliceFrom > 0.0);
    form->sliceTo->setText(number(c.sliceTo));
    form->SliceTo->setChecked(c.sliceTo > 0.0);

    form->LayerIncrement->setText(number(c.sliceInc));
    // The inset count is not read from a field of its own; it is the number of extrusion widths in
    // the configuration, one per inset.
    form->InsetsCount->setText(number(qint64(c.insetExtrusionWidths.size())));
    form->TopLayers->setText(number(qint64(c.upCount)));
    form->BottomLayers->setText(number(qint64(c.downCount)));

    form->ExtruderNozzleSize->setText(number(e.lineWidth));  // the line width, not the nozzle
    form->FilamentDiameter->setText(number(e.filamentDiameter));
    form->FilamentCost->setText(number(e.filamentCost));
    form->FilamentDensity->setText(number(e.filamentDensity));
    form->FilamentExtruderFlow->setText(number(e.flow));

    form->polygonCleanDistance->setText(number(c.cleanDistance));
    form->PerformPolygonsUnion->setChecked(c.performPolygonsUnion);
    form->InsetsCleanupMinimumLength->setText(number(qint64(c.cleanupMinimumLength)));
    form->InsetsCleanupMinimumArea->setText(number(qint64(c.cleanupMinimumArea)));
    form->offsetMiterLimit->setText(number(c.miterLimit));

    // An unknown kind is only logged, and loading goes on. The number is then used directly as the
    // combo box index, so the entries of the box must stay in the order of the kinds, the same
    // order setInfillConfigurationFromGUI() relies on when it reads the index back.
    if (!infillKindOf(c.infillKind))
        SLOG_WARNING(Infill) << "SetQuickSliceUIFromConf" << "Unknown kind of infill";
    form->InfillType->setCurrentIndex(int(c.infillKind));
    form->InfillDensity->setText(number(r.infillDensity));

    // Each overlap is taken from the pattern object itself. Where the configuration holds no
    // pattern, the field keeps the text it had.
    const std::pair<const InfillBase2D*, QLineEdit*> overlaps[] = {
        {c.infill.get(), form->InfillOverlap},
        {c.topInfill.get(), form->TopInfillOverlap},
        {c.bottomInfill.get(), form->BottomInfillOverlap}};
    for (const auto& o : overlaps) {
        if (o.first != nullptr)
            o.second->setText(number(qint64(o.first->getOverlap())));
    }

    form->VaseMode->setChecked(c.vaseMode);

    // Stored speeds are mm/min; the form shows them in its checked unit.
    const bool mainPerSecond = form->SpeedUnitmms->isChecked();
    // Loading leaves the unit buttons as they are and adapts the numbers instead: a stored 3600 is
    // written as 60 with mm/s checked and as 3600 otherwise. Speeds written without this helper
    // would be off by a factor of 60 in one of the two units.
    auto mainSpeed = [mainPerSecond](int64_t mmPerMin) {
        return mainPerSecond ? number(double(mmPerMin) / 60.0) : number(qint64(mmPerMin));
    };
    form->AllPrintSpeed->setText(mainSpeed(e.writeSpeed));
    form->XYMoveSpeed->setText(mainSpeed(e.moveSpeed));
    form->ZMoveSpeed->setText(mainSpeed(e.zMoveSpeed));
    form->XYAvoidCrossingPerimetersSpeed->setText(mainSpeed(e.avoidCrossingPerimetersMoveSpeed));
    form->RetractionSpeed->setText(mainSpeed(e.retraction.retractionSpeed));
    // Ticked before its speed is written: the box is wired to onUseRetractionRestartSpeed(), and
    // the loaded speed has to be the last text the field receives.
    form->UseRetractionRestartSpeed->setChecked(e.retraction.enableRetractionRestartSpeed);
    form->RetractionRestartSpeed->setText(mainSpeed(e.retraction.retractionRestartSpeed));
    // The inset, infill, top and bottom fields all start from the extruder's one print speed. Only
    // the last inset has a value of its own, which comes from the record and is scaled in place
    // because it is not passed through mainSpeed.
    form->InsetSpeed->setText(mainSpeed(e.writeSpeed));
    form->LastInsetSpeed->setText(number(mainPerSecond ? r.lastInsetSpeed / 60.0 : r.lastInsetSpeed));
    form->InfillSpeed->setText(mainSpeed(e.writeSpeed));
    form->TopSpeed->setText(mainSpeed(e.writeSpeed));
    form->BottomSpeed->setText(mainSpeed(e.writeSpeed));

    // One row ties a switch to its value: the check box with its loaded state, and the text field
    // with its loaded number.
    struct Motion {
        QCheckBox* box;
        bool on;
        QLineEdit* field;
        double value;
    };
    const Motion motions[] = {{form->hasPrintAcceleration, e.hasPrintAcceleration, form->printAcceleration, e.printAcceleration},
                              {form->hasRetractAcceleration, e.hasRetractAcceleration, form->retractAcceleration,
                               e.retractAcceleration},
                              {form->hasTravelAcceleration, e.hasTravelAcceleration, form->travelAcceleration,
                               e.travelAcceleration},
                              {form->hasXJerk, e.hasXJerk, form->XJerk, e.XJerk},
                              {form->hasYJerk, e.hasYJerk, form->YJerk, e.YJerk},
                              {form->hasZJerk, e.hasZJerk, form->ZJerk, e.ZJerk},
                              {form->hasEJerk, e.hasEJerk, form->EJerk, e.EJerk},
                              {form->hasJunctionDeviation, e.hasJunctionDeviation, form->JunctionDeviation,
                               e.JunctionDeviation}};
    // setChecked() signals only a change of state. Unticking all the boxes first means that each
    // one that ends up ticked emits stateChanged, even if it was ticked before the load, so its
    // handlers run for the loaded values too.
    for (const Motion& m : motions)
        m.box->setChecked(false);
    for (const Motion& m : motions) {
        if (m.on)
            m.box->setChecked(true);
    }
    // Written after all the boxes have settled, so that the loaded numbers replace whatever a
    // box's handler may have put into the fields. A value is shown even when its box is off.
    for (const Motion& m : motions)
        m.field->setText(number(m.value));

    form->ExtruderTemperature->setText(number(e.temperature));

    // A configuration without a support object counts as supports off, and the overhang angle then
    // keeps its present text.
    form->SupportGenerateSupports->setChecked(c.support != nullptr && c.support->GenerateSupports);
    if (c.support != nullptr)
        form->overhangsAngle->setText(number(c.support->OverhangAngle));

    form->FirstLayerIncrement->setText(number(r.firstLayerIncrement));
    form->FirstLayerExtruderFlow->setText(number(r.firstLayerExtruderFlow));
    form->FirstLayerPlaterTemperature->setText(number(r.firstLayerPlaterTemperature));
    form->FirstLayerExtruderTemperature->setText(number(r.firstLayerExtruderTemperature));
    form->FirstLayerFanSpeed->setText(number(r.firstLayerFanSpeed));
    // The box is the inverse of oneFirstLayerSpeed. It is settled before the speeds below are
    // written, because onQuickSliceFLDetailedSpeeds() with the box unticked copies the common
    // speed over the five detailed fields and would wipe out loaded values.
    form->FirstLayerDetailedPrintSpeeds->setChecked(false);
    if (!r.oneFirstLayerSpeed)
        form->FirstLayerDetailedPrintSpeeds->setChecked(true);
    // The first layer has unit buttons of its own, independent of those for the main speeds. A
    // stored 1800 is shown as 30 when its mm/s button is checked.
    const double firstScale = form->FSpeedUnitmms->isChecked() ? 1.0 / 60.0 : 1.0;
    const std::pair<QLineEdit*, double> firstSpeeds[] = {
        {form->FirstLayerAllPrintSpeed, r.firstLayerAllPrintSpeed},
        {form->FirstLayerInsetPrintSpeed, r.firstLayerInsetPrintSpeed},
        {form->FirstLayerLastInsetPrintSpeed, r.firstLayerLastInsetPrintSpeed},
        {form->FirstLayerInfillPrintSpeed, r.firstLayerInfillPrintSpeed},
        {form->FirstLayerTopPrintSpeed, r.firstLayerTopPrintSpeed},
        {form->FirstLayerBottomPrintSpeed, r.firstLayerBottomPrintSpeed}};
    for (const auto& f : firstSpeeds)
        f.first->setText(number(f.second * firstScale));

    form->gCodeTool->setText(QString::fromStdString(e.tool));
    form->gCodeToolChange->setPlainText(QString::fromStdString(e.toolChange));
    form->gCodePostToolChange->setPlainText(QString::fromStdString(e.postToolChange));

    form->GCodeVerbose->setChecked(c.verbose);
    form->GCodeXYPrecision->setText(number(qint64(uint32_t(c.XYPrecision))));
    form->GCodeZPrecision->setText(number(qint64(uint32_t(c.ZPrecision))));
    form->GCodeEPrecision->setText(number(qint64(uint32_t(c.EPrecision))));
    form->SliceFromBed->setChecked(c.sliceFromBed);
    form->AvoidBurningPrintSurface->setChecked(c.avoidBurningPrintSurface);

    form->CoolingSpeedOverrides->setChecked(false);
    form->CoolingFanOverrides->setChecked(false);
    // The two cooling speeds below are written unscaled, so the unit is forced to mm/min, and this
    // has to happen before they are written. A switch from mm/s multiplies the texts by 60: a 600
    // already loaded would turn into 36000.
    form->CoolUnitmmmin->setChecked(true);
    form->CoolingMinimumXYMoveSpeed->setText(number(qint64(c.minimumXYMoveSpeed)));
    form->CoolingMinimumPrintSpeed->setText(number(qint64(c.minimumPrintSpeed)));
    form->CoolingThresholdSpeedLayerTime->setText(number(c.thresholdSpeedLayerTime));
    form->CoolingMaximumSpeed->setText(number(qint64(uint32_t(c.maximumSpeed))));
    // Both fields of the fan pair are written here, the percentage being derived from the same
    // speed as the text above.
    form->CoolingMaximumSpeedPercentage->setText(fanPercentageText(double(uint32_t(c.maximumSpeed))));
    form->CoolingThresholdFanLayerTime->setText(number(c.thresholdFanLayerTime));
    // Ticked only now, after having been unticked above, so that the boxes signal a change while
    // the cooling values are already in place.
    if (c.speedOverrides)
        form->CoolingSpeedOverrides->setChecked(true);
    if (c.fanOverrides)
        form->CoolingFanOverrides->setChecked(true);
    form->CoolingFwdSliceSpeedSmoothing->setChecked(c.fwdSliceSpeedSmoothing);
    form->CoolingBwdSliceSpeedSmoothing->setChecked(c.bwdSliceSpeedSmoothing);
    form->CoolingFwdMaxSpeedRatio->setText(number(c.fwdMaxSpeedRatio));
    form->CoolingBwdMaxSpeedRatio->setText(number(c.bwdMaxSpeedRatio));

    // The estimator's limits are shown as stored; no unit button scales them.
    const std::pair<QLineEdit*, double> estimator[] = {
        {form->TEMinimumPlannerSpeed, c.MinimumPlannerSpeed}, {form->TEMinimumFeedRate, c.MinimumFeedRate},
        {form->TEAcceleration, c.Acceleration},               {form->TEMaxXYJerk, c.MaxXYJerk},
        {form->TEMaxZJerk, c.MaxZJerk},                       {form->TEMaxEJerk, c.MaxEJerk},
        {form->TEMaxFeedRateX, c.MaxFeedRateX},               {form->TEMaxFeedRateY, c.MaxFeedRateY},
        {form->TEMaxFeedRateZ, c.MaxFeedRateZ},               {form->TEMaxFeedRateE, c.MaxFeedRateE},
        {form->TEMaxAccelerationX, c.MaxAccelerationX},       {form->TEMaxAccelerationY, c.MaxAccelerationY},
        {form->TEMaxAccelerationZ, c.MaxAccelerationZ},       {form->TEMaxAccelerationE, c.MaxAccelerationE}};
    for (const auto& t : estimator)
        t.first->setText(number(t.second));

    // These three have to stay behind the last write to the form, since a later setChecked() or
    // setPlainText() could mark the dialog again. They are set directly rather than through
    // setModified(), which puts back an earlier "modified" just as well as an earlier
    // "unmodified".
    modified = wasModified;
    globalEntry.modified = entryWasModified;
    window->setWindowModified(windowWasModified);
}

// Builds a pattern from one trio of type, density and overlap fields. `*kind` is written in every
// case, but `*pattern` only for kinds 1 to 8; for 0 and for unknown kinds it keeps what the caller
// put there, so it must be initialised before the call. A pointer already in `*pattern` is
// replaced without being deleted, so whoever owns that object must still hold it. With a null
// `overlap` the pattern keeps the overlap the factory gave it.
void QuickSliceDialog::setInfillConfigurationFromGUI(unsigned* kind, InfillBase2D** pattern, QComboBox* type,
                                                     QLineEdit* density, double extrusionWidthMm, QLineEdit* overlap)
{
    InfillFactory factory;  // its defaults, for this call only
    *kind = unsigned(type->currentIndex());
    // A width of 0.4 mm is passed on as 400.
    const double width = extrusionWidthMm * 1000.0;  // micrometres; the generators truncate
    InfillBase2D* made = nullptr;
    // The case numbers are positions in the type combo box, so a new entry in the box needs a case
    // at the same position here. A box with nothing selected has index -1, which becomes the
    // largest unsigned value and ends in the default branch.
    switch (*kind) {
    case 0:
        SLOG_DEBUG(Infill) << "setInfillConfigurationFromGUI" << " : no infill ";
        return;
    case 1: made = factory.generateParallelLine(width, valueOf(density), 45.0); break;
    case 2: made = factory.generateGridLine(width, valueOf(density)); break;
    case 3: made = factory.generateTriangleLine(width, valueOf(density)); break;
    case 4: made = factory.generateConcentric(width, valueOf(density)); break;
    case 5: made = factory.generateHex(width, valueOf(density)); break;
    case 6: made = factory.generateZigZag(width, valueOf(density), 45.0); break;
    case 7: made = factory.generateStrongHex(width, valueOf(density)); break;
    case 8: made = factory.generateRoundZigZag(width, valueOf(density), 45.0); break;
    default:
        SLOG_WARNING(Infill) << "setInfillConfigurationFromGUI" << "Unknown kind of infill";
        return;
    }
    // "15.5" is a number the checks let through: it gives 15, not 0
    if (overlap != nullptr)
        made->setOverlap(overlapOf(overlap));
    *pattern = made;
}

// ---- wiring -------------------------------------------------------------------------------

void QuickSliceDialog::setModifiedCallbacks()
{
    // To be run once per form: Qt accepts duplicate connections, and a second run would call each
    // slot twice per edit. The SIGNAL and SLOT texts are matched at run time, so a misspelled name
    // compiles and only shows as a warning when the connection is made.
    Ui_quickSlice* ui = globalEntry.ui;
    // textEdited is raised by typing but not by setText(). Loading a configuration, converting
    // units and updating linked fields therefore do not count as edits through these connections.
    // A new line edit has to be added to this list, or typing in it leaves the dialog unmarked.
    for (QLineEdit* field :
         {ui->ExtruderNozzleSize, ui->LayerIncrement, ui->InsetsCount, ui->XYShellThickness, ui->ZTopShellThickness,
          ui->ZBottomShellThickness, ui->TopLayers, ui->TopInfillDensity, ui->TopInfillOverlap,
          ui->BottomInfillDensity, ui->BottomInfillOverlap, ui->BottomLayers, ui->InfillDensity, ui->InfillOverlap,
          ui->FilamentDiameter, ui->FilamentExtruderFlow, ui->FilamentDensity, ui->FilamentCost,
          ui->polygonCleanDistance, ui->sliceFrom, ui->sliceTo, ui->InsetsCleanupMinimumLength,
          ui->InsetsCleanupMinimumArea, ui->offsetMiterLimit, ui->PlaterTemperature, ui->ExtruderTemperature,
          ui->FanSpeed, ui->FanPercentage, ui->StandbyTemperature, ui->AllPrintSpeed, ui->XYMoveSpeed,
          ui->ZMoveSpeed, ui->RetractionSpeed, ui->XYAvoidCrossingPerimetersSpeed, ui->InsetSpeed,
          ui->LastInsetSpeed, ui->InfillSpeed, ui->TopSpeed, ui->BottomSpeed, ui->RetractionRestartSpeed,
          ui->printAcceleration, ui->retractAcceleration, ui->travelAcceleration, ui->XJerk, ui->YJerk, ui->ZJerk,
          ui->EJerk, ui->JunctionDeviation, ui->RetractionDistance, ui->RetractionRestartDistance,
          ui->RetractionLiftZ, ui->RetractionMinimumTravelDistance, ui->RetractionMinimumExtrusionDistance,
          ui->RetractionToolChangeDistance, ui->RetractionToolChangeRestartDistance, ui->FirstLayerIncrement,
          ui->FirstLayerExtruderFlow, ui->FirstLayerPlaterTemperature, ui->FirstLayerExtruderTemperature,
          ui->FirstLayerFanSpeed, ui->FirstLayerFanSpeedPercentage, ui->FirstLayerAllPrintSpeed,
          ui->FirstLayerInsetPrintSpeed, ui->FirstLayerLastInsetPrintSpeed, ui->FirstLayerInfillPrintSpeed,
          ui->FirstLayerTopPrintSpeed, ui->FirstLayerBottomPrintSpeed, ui->overhangsAngle, ui->SupportAirGapLayers,
          ui->SupportBedTopThickness, ui->SupportBedTopOffsetDistance, ui->SupportBedTopEnlargeSmallSurfaceTo,
          ui->SupportBedBottomThickness, ui->SupportBedBottomOffsetDistance,
          ui->SupportBedBottomEnlargeSmallSurfaceTo, ui->SupportBedClearance, ui->SupportBedEnlargeFromLayer,
          ui->coneOverhangsAngle, ui->SupportBedOffsetDistance, ui->SupportBedEnlargeSmallSurfaceTo,
          ui->SupportObjTopAirGap, ui->SupportObjTopThickness, ui->SupportObjTopOffsetDistance,
          ui->SupportObjTopEnlargeSmallSurfaceTo, ui->SupportObjBottomAirGap, ui->SupportObjBottomThickness,
          ui->SupportObjBottomOffsetDistance, ui->SupportObjBottomEnlargeSmallSurfaceTo, ui->SupportObjClearance,
          ui->SupportObjConicBottomHeight, ui->SupportObjConeAngle, ui->SupportObjOffsetDistance,
          ui->SupportObjEnlargeSmallSurfaceTo, ui->SupportOffsetInOutDistance, ui->SupportMinLayerHeightThreshold,
          ui->SupportMaxLayerHeightThreshold, ui->CoolingMinimumXYMoveSpeed, ui->CoolingMinimumPrintSpeed,
          ui->CoolingThresholdSpeedLayerTime, ui->CoolingMaximumSpeed, ui->CoolingMaximumSpeedPercentage,
          ui->CoolingThresholdFanLayerTime, ui->CoolingFwdMaxSpeedRatio, ui->CoolingBwdMaxSpeedRatio, ui->OriginX,
          ui->OriginY, ui->OriginZ, ui->FirmwareRetraction, ui->FirmwareDeRetraction, ui->gCodeTool,
          ui->gCodeOffsetX, ui->gCodeOffsetY, ui->gCodeOffsetZ, ui->GCodeXYPrecision, ui->GCodeEPrecision,
          ui->GCodeZPrecision, ui->sequentialPrintingHeightClearance, ui->sequentialPrintingClearance})
        connect(field, SIGNAL(textEdited(const QString&)), this, SLOT(setModified()));
    // The multi-line editors offer only textChanged, which setPlainText() raises as well. Loading
    // the tool change texts therefore marks the dialog, one reason why SetQuickSliceUIFromConf()
    // puts the flags back.
    connect(ui->gCodeToolChange, SIGNAL(textChanged()), this, SLOT(setModified()));
    connect(ui->gCodePostToolChange, SIGNAL(textChanged()), this, SLOT(setModified()));
    // currentIndexChanged also follows a change made by code, not just a pick by the user.
    for (QComboBox* box : {ui->TopInfillType, ui->BottomInfillType, ui->InfillType, ui->gcodeDialect})
        connect(box, SIGNAL(currentIndexChanged(int)), this, SLOT(setModified()));
    // stateChanged fires for setChecked() too, whenever the state really changes. Boxes whose own
    // slot calls setModified(true), such as the one that merges top and bottom surfaces, need no
    // entry here.
    for (QCheckBox* box :
         {ui->PerformPolygonsUnion, ui->KeepOnlyPolygonShells, ui->SliceFrom, ui->SliceTo, ui->UseAdvancedTopInfill,
          ui->UseAdvancedBottomInfill, ui->UseAdvancedInfill, ui->UseStandbyTemperatureTC,
          ui->BlockUntilStandbyTemperature, ui->DetailedPrintSpeeds, ui->UseRetractionRestartSpeed,
          ui->hasPrintAcceleration, ui->hasRetractAcceleration, ui->hasTravelAcceleration, ui->hasXJerk,
          ui->hasYJerk, ui->hasZJerk, ui->hasEJerk, ui->hasJunctionDeviation, ui->RetractionEnabled,
          ui->FirstLayerDetailedPrintSpeeds, ui->Skirt, ui->Brim, ui->Raft, ui->SupportGenerateSupports,
          ui->SupportGenerateObjectSupports, ui->SupportUserFiltering, ui->SupportUserGeneration,
          ui->SupportGenerateBedSupports, ui->SupportBedConicBase, ui->SupportObjConicBase, ui->SupportDebug,
          ui->CoolingSpeedOverrides, ui->CoolingFanOverrides, ui->CoolingFwdSliceSpeedSmoothing,
          ui->CoolingBwdSliceSpeedSmoothing, ui->UseFirmwareRetraction, ui->SliceFromBed,
          ui->ResetExtruderEachLayer, ui->AvoidBurningPrintSurface, ui->HasIndividualObjects,
          ui->ResetExtruderEachToolChange, ui->GCodeVerbose, ui->UseGPX})
        connect(box, SIGNAL(stateChanged(int)), this, SLOT(setModified()));
    // pressed() comes from the user's press and not from setChecked(), so selecting a mode from
    // code leaves the dialog unmarked. Pressing the mode that is already active does mark it.
    for (QAbstractButton* mode : {static_cast<QAbstractButton*>(ui->continuousPrintingMode),
                                  static_cast<QAbstractButton*>(ui->sequentialFilesPrintingMode),
                                  static_cast<QAbstractButton*>(ui->sequentialPrintingMode)})
        connect(mode, SIGNAL(pressed()), this, SLOT(setModified()));
    // The list gives the addresses of the dialog pointers, and the dialogs themselves must exist
    // by now: connecting from a null sender only logs a warning, and changes made there would then
    // go unnoticed.
    for (TravelConfigurationDialog** travel : globalEntry.travelDialogs())
        connect(*travel, SIGNAL(modified()), this, SLOT(setModified()));
    // The same box is connected to setModified() above. Qt calls slots in the order of connection,
    // so the dialog is marked before this one runs.
    connect(ui->UseRetractionRestartSpeed, SIGNAL(stateChanged(int)), this, SLOT(onUseRetractionRestartSpeed(int)));
}

// Each entry is ordered type, density, overlap. For the plain bed and object infills the
// percentage field takes the density position. The pointers refer to widgets of the form, so the
// returned list is only usable while the form exists.
std::vector<QuickSliceDialog::InfillSummary> QuickSliceDialog::infillSummaries() const
{
    const Ui_quickSlice* ui = globalEntry.ui;
    return {{ui->SupportBedTopInfillType, ui->SupportBedTopInfillDensity, ui->SupportBedTopInfillOverlap},
            {ui->SupportBedBottomInfillType, ui->SupportBedBottomInfillDensity, ui->SupportBedBottomInfillOverlap},
            {ui->SupportBedInfillType, ui->SupportBedInfillPercentage, ui->SupportBedInfillOverlap},
            {ui->SupportObjTopInfillType, ui->SupportObjTopInfillDensity, ui->SupportObjTopInfillOverlap},
            {ui->SupportObjBottomInfillType, ui->SupportObjBottomInfillDensity, ui->SupportObjBottomInfillOverlap},
            {ui->SupportObjInfillType, ui->SupportObjInfillPercentage, ui->SupportObjInfillOverlap},
            {ui->RaftThinInfillType, ui->RaftThinInfillDensity, ui->RaftThinInfillOverlap},
            {ui->RaftThickInfillType, ui->RaftThickInfillDensity, ui->RaftThickInfillOverlap}};
}

void QuickSliceDialog::setReadOnlyCallbacks()
{
    for (const InfillSummary& s : infillSummaries()) {
        // This signal also follows writes by code, so an infill dialog that updates its summary
        // can lead back into setReadOnly(). Qt emits nothing when the index stays the same, which
        // lets such a round come to rest.
        connect(s.type, SIGNAL(currentIndexChanged(int)), this, SLOT(setReadOnly()));
        connect(s.density, SIGNAL(textEdited(const QString&)), this, SLOT(setReadOnly()));
        connect(s.overlap, SIGNAL(textEdited(const QString&)), this, SLOT(setReadOnly()));
        // a pick or a text taken here would be written over by the infill dialog at once:
        // the summaries change through the button beside each
        ReadOnlySummary::apply(s.type, s.density, s.overlap);
    }
}

void QuickSliceDialog::setReadOnly()
{
    // the summaries mirror their infill dialogs: a change in one is replaced at once
    for (const QuickSliceMeshEntry::InfillPlace& p : globalEntry.infillPlaces()) {
        // An entry whose dialog has not been created has nothing to mirror and is skipped. All
        // existing dialogs are refreshed, whichever summary changed, because the sender is not
        // looked at.
        if (*p.infill != nullptr)
            (*p.infill)->onUpdate();
    }
}

void QuickSliceDialog::onQuickSliceUseAdvancedInsets(int state)
{
    Ui_quickSlice* ui = globalEntry.ui;
    // The state is a Qt check state, so a partially checked box (1) would count as on, like a
    // checked one (2).
    const bool on = state != 0;
    // The element type is spelled out because the braces hold pointers to different widget
    // classes, from which no common type can be deduced. Only the enabled state changes; the
    // widths in the table are kept while it is greyed out.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->label_156, ui->InsetsExtrusionWidths,
                                                       ui->InsetsEnableExtrusionOverlaps,
                                                       ui->insetsExtruderConfiguration,
                                                       ui->InsetsUseDefaultExtruderAll, ui->InsetsUseDefaultExtruder})
        w->setEnabled(on);
}

// ---- units and detailed speeds ------------------------------------------------------------

void QuickSliceDialog::onQuickSliceChangeSpeedUnitmmmin(bool v)
{
    // Switching units toggles two buttons, one to true and one to false. Only the button that
    // became checked converts; without the test the other would convert straight back, and 3600
    // would go to 60 and return to 3600.
    if (v)
        onQuickSliceChangeSpeedUnit(2);
}

void QuickSliceDialog::onQuickSliceChangeSpeedUnitmms(bool v)
{
    // State 0 selects the division by 60 in convertSpeeds(); the 2 of the opposite slot is simply
    // a value other than 0.
    if (v)
        onQuickSliceChangeSpeedUnit(0);
}

void QuickSliceDialog::onQuickSliceChangeSpeedUnit(int state)
{
    Ui_quickSlice* ui = globalEntry.ui;
    // Every speed that shares the main unit buttons must be listed here. One left out would keep
    // its old number under the new unit and be read 60 times too large or too small.
    convertSpeeds({ui->AllPrintSpeed, ui->XYMoveSpeed, ui->ZMoveSpeed, ui->InsetSpeed, ui->LastInsetSpeed,
                   ui->InfillSpeed, ui->TopSpeed, ui->BottomSpeed, ui->RetractionSpeed, ui->RetractionRestartSpeed,
                   ui->XYAvoidCrossingPerimetersSpeed},
                  state);
    // Run after the conversion so that, with detailed speeds off, the linked fields take over the
    // converted common speed. It also marks the dialog, so a change of unit counts as an edit.
    onQuickSliceDetailedSpeeds(ui->DetailedPrintSpeeds->checkState());
}

void QuickSliceDialog::onQuickSliceFLChangeSpeedUnitmmmin(bool v)
{
    // The same guard as for the main speeds: only the button that became checked converts.
    if (v)
        onQuickSliceFLChangeSpeedUnit(2);
}

void QuickSliceDialog::onQuickSliceFLChangeSpeedUnitmms(bool v)
{
    if (v)
        onQuickSliceFLChangeSpeedUnit(0);
}

void QuickSliceDialog::onQuickSliceFLChangeSpeedUnit(int state)
{
    Ui_quickSlice* ui = globalEntry.ui;
    // Just the first layer's six speeds. They follow their own buttons, so they can be in mm/s
    // while the main speeds are in mm/min.
    convertSpeeds({ui->FirstLayerAllPrintSpeed, ui->FirstLayerInsetPrintSpeed, ui->FirstLayerLastInsetPrintSpeed,
                   ui->FirstLayerInfillPrintSpeed, ui->FirstLayerTopPrintSpeed, ui->FirstLayerBottomPrintSpeed},
                  state);
    // Brings the detailed fields back in line with the common one and marks the dialog.
    onQuickSliceFLDetailedSpeeds(ui->FirstLayerDetailedPrintSpeeds->checkState());
}

void QuickSliceDialog::onQuickSliceCoolingChangeSpeedUnitmmmin(bool v)
{
    // As with the other unit buttons, the one being unchecked must not trigger a conversion.
    if (v)
        onQuickSliceCoolingChangeSpeedUnit(2);
}

void QuickSliceDialog::onQuickSliceCoolingChangeSpeedUnitmms(bool v)
{
    if (v)
        onQuickSliceCoolingChangeSpeedUnit(0);
}

void QuickSliceDialog::onQuickSliceCoolingChangeSpeedUnit(int state)
{
    Ui_quickSlice* ui = globalEntry.ui;
    // The layer times and the fan speed in the cooling group are not speeds of travel and stay as
    // they are. Going to mm/s turns 600 into 10.
    convertSpeeds({ui->CoolingMinimumXYMoveSpeed, ui->CoolingMinimumPrintSpeed}, state);
}

void QuickSliceDialog::onQuickSliceDetailedSpeeds(int state)
{
    Ui_quickSlice* ui = globalEntry.ui;
    // With the box off the five detailed speeds follow the common one, and values typed into them
    // earlier are lost. With it on they are left alone. The text is copied as it stands, not
    // parsed and formatted again, so a half-typed number looks the same in all the fields.
    if (state == 0) {
        const QString all = ui->AllPrintSpeed->text();
        for (QLineEdit* field : {ui->InsetSpeed, ui->LastInsetSpeed, ui->InfillSpeed, ui->TopSpeed, ui->BottomSpeed})
            field->setText(all);
    }
    // Needed because setText() raises no textEdited: the copies above would not mark the dialog by
    // themselves. It is reached in both states of the box.
    setModified(true);
}

void QuickSliceDialog::onQuickSliceFLDetailedSpeeds(int state)
{
    Ui_quickSlice* ui = globalEntry.ui;
    // The first layer's counterpart of onQuickSliceDetailedSpeeds(), with its own common speed as
    // the source.
    if (state == 0) {
        const QString all = ui->FirstLayerAllPrintSpeed->text();
        for (QLineEdit* field : {ui->FirstLayerInsetPrintSpeed, ui->FirstLayerLastInsetPrintSpeed,
                                 ui->FirstLayerInfillPrintSpeed, ui->FirstLayerTopPrintSpeed,
                                 ui->FirstLayerBottomPrintSpeed})
            field->setText(all);
    }
    setModified(true);
}

void QuickSliceDialog::onQuickSliceEditAllPrintSpeed()
{
    // Passes on the current state of the box rather than the typed text: with detailed speeds off
    // the new common speed spreads at once, with them on only the common field changes.
    onQuickSliceDetailedSpeeds(globalEntry.ui->DetailedPrintSpeeds->checkState());
    setModified(true);
}

void QuickSliceDialog::onQuickSliceEditFLAllPrintSpeed()
{
    // Marking the dialog is left to the slot called here, which does so in either state.
    onQuickSliceFLDetailedSpeeds(globalEntry.ui->FirstLayerDetailedPrintSpeeds->checkState());
}

// ---- shells -------------------------------------------------------------------------------

void QuickSliceDialog::writeXYShellFromCount()
{
    Ui_quickSlice* ui = globalEntry.ui;
    double xy = 0.0;
    // Without advanced insets all shells share one width: 3 insets of 0.4 give 1.2. With them the
    // table decides, each row adding its width (column 0) and taking off its overlap (column 1):
    // widths 0.4 and 0.4 with overlaps 0 and 0.1 give 0.7.
    if (!ui->UseAdvancedInsets->isChecked()) {
        xy = valueOf(ui->InsetsCount) * valueOf(ui->ExtruderNozzleSize);
    } else {
        QTableWidget* table = ui->InsetsExtrusionWidths;
        for (int row = 0; row < table->rowCount(); ++row) {
            // A cell that was never filled has no item, so item() returns null; such a cell counts
            // as 0.
            if (const QTableWidgetItem* width = table->item(row, 0))
                xy += width->text().toDouble();
            if (const QTableWidgetItem* overlap = table->item(row, 1))
                xy -= overlap->text().toDouble();
        }
    }
    ui->XYShellThickness->setText(number(xy));
}

void QuickSliceDialog::writeZShellsFromCounts()
{
    Ui_quickSlice* ui = globalEntry.ui;
    // Five top layers at an increment of 0.2 give a thickness of 1. An empty increment reads as 0
    // and makes both thicknesses 0, which is why onQuickSliceEditUpdateLayersInAmount() checks it
    // before calling this.
    const double layer = valueOf(ui->LayerIncrement);
    ui->ZTopShellThickness->setText(number(valueOf(ui->TopLayers) * layer));
    ui->ZBottomShellThickness->setText(number(valueOf(ui->BottomLayers) * layer));
}

void QuickSliceDialog::onQuickSliceEditUpdateLayersInMM()
{
    // Here the counts lead and the thicknesses follow; onQuickSliceEditUpdateLayersInAmount() goes
    // the other way and ends with the same two writers.
    writeXYShellFromCount();
    writeZShellsFromCounts();
}

void QuickSliceDialog::onQuickSliceEditUpdateLayersInAmount()
{
    Ui_quickSlice* ui = globalEntry.ui;
    const double nozzle = valueOf(ui->ExtruderNozzleSize);
    const double xy = valueOf(ui->XYShellThickness);
    // A size of 0 or less would give counts of "inf" or "nan": that side keeps its values.
    const bool nozzleUsable = nozzle > 0.0;
    // The two messages differ in effect. An unusable size stops the division below, while a
    // thickness under one nozzle width is only reported and then rounded up: 0.3 with a nozzle of
    // 0.4 gives one inset and a thickness of 0.4.
    if (!nozzleUsable)
        QMessageBox::critical(ui->XYShellThickness, tr("XY Shell issue"),
                              tr("The extruder nozzle size must be greater than 0"));
    else if (nozzle > xy)
        QMessageBox::critical(ui->XYShellThickness, tr("XY Shell issue"),
                              tr("The XY Shell thickness cannot be less than the extruder nozzle size"));
    const double layer = valueOf(ui->LayerIncrement);
    // With advanced insets the table's rows are the count, whatever thickness was typed, and the
    // thickness is then rewritten from the table. This needs no nozzle size, so it works even when
    // that size is unusable.
    if (ui->UseAdvancedInsets->isChecked())
        ui->InsetsCount->setText(QString::number(ui->InsetsExtrusionWidths->rowCount()));
    else if (nozzleUsable)
        ui->InsetsCount->setText(number(std::ceil(xy / nozzle)));
    const double top = valueOf(ui->ZTopShellThickness);
    const double bottom = valueOf(ui->ZBottomShellThickness);
    const bool layerUsable = layer > 0.0;
    if (!layerUsable) {
        QMessageBox::critical(ui->ZTopShellThickness, tr("Z Top Shell issue"),
                              tr("The layer increment must be greater than 0"));
    } else {
        // A thickness of 0 is accepted without a message, as it simply means no top layers. One
        // between 0 and the layer increment is reported and then still rounded up to one layer.
        if (layer > top && top * 1000.0 > 0.0)
            QMessageBox::critical(ui->ZTopShellThickness, tr("Z Top Shell issue"),
                                  tr("The Z Top Shell thickness cannot be less than the layer increment"));
        if (layer > bottom && bottom * 1000.0 > 0.0)
            QMessageBox::critical(ui->ZBottomShellThickness, tr("Z Bottom Shell issue"),
                                  tr("The Z Bottom Shell thickness cannot be less than the layer increment"));
        // Rounded up so that the shell is never thinner than asked for: 0.9 at an increment of 0.2
        // is 4.5 layers, so 5 are set and the thickness becomes 1.
        ui->TopLayers->setText(number(std::ceil(top / layer)));
        ui->BottomLayers->setText(number(std::ceil(bottom / layer)));
    }
    // the thicknesses become whole multiples of the counts
    if (nozzleUsable || ui->UseAdvancedInsets->isChecked())
        writeXYShellFromCount();
    // Has to follow the writing of the counts, which it reads back. With an unusable increment it
    // is skipped, since multiplying by 0 would overwrite the typed thicknesses with 0.
    if (layerUsable)
        writeZShellsFromCounts();
}

void QuickSliceDialog::onQuickSliceMergeTopAndBottomSurfaces(int state)
{
    Ui_quickSlice* ui = globalEntry.ui;
    // Unticked means the bottom has settings of its own, so its fields are enabled. Merging only
    // greys them out; their values are neither cleared nor replaced here.
    const bool bottomOwn = state == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{ui->label_122, ui->BottomInfillType, ui->label_124,
                                                       ui->BottomInfillDensity, ui->label_126,
                                                       ui->BottomInfillOverlap, ui->UseAdvancedBottomInfill,
                                                       ui->SetAdvancedBottomInfill})
        w->setEnabled(bottomOwn);
    // This box is not among those connected in setModifiedCallbacks(), so the edit is recorded
    // here.
    setModified(true);
}

void QuickSliceDialog::onQuickSliceVaseMode(int state)
{
    Ui_quickSlice* ui = globalEntry.ui;
    // Vase mode empties the top and the inside. The merge is undone first so that the bottom keeps
    // its own infill instead of sharing the top's density of 0.
    if (state != 0) {
        ui->MergeTopAndBottomSurfaces->setChecked(false);
        ui->TopInfillDensity->setText("0");
        ui->UseAdvancedTopInfill->setChecked(false);
        ui->InfillDensity->setText("0");
    } else {
        // Leaving vase mode sets fixed densities, 100 for the top and 15 for the inside, and
        // merges the surfaces again. The texts from before vase mode are not remembered.
        ui->TopInfillDensity->setText("100");
        ui->MergeTopAndBottomSurfaces->setChecked(true);
        ui->InfillDensity->setText("15");
    }
    // The densities are written with setText(), which raises no textEdited, so the change has to
    // be marked explicitly.
    setModified(true);
}

// ---- fans: a speed of 0 to 255 and its percentage ------------------------------------------------

void QuickSliceDialog::onFanSpeedChange()
{
    // The first argument is the field that is read, the second the one that follows. The two slots
    // of a pair work in opposite directions, so swapping the arguments would overwrite what the
    // user has just typed.
    fanfields::speedToPercentage(globalEntry.ui->FanSpeed, globalEntry.ui->FanPercentage);
}
void QuickSliceDialog::onFanPercentageChange()
{
    fanfields::percentageToSpeed(globalEntry.ui->FanPercentage, globalEntry.ui->FanSpeed);
}

void QuickSliceDialog::onFanCoolingSpeedChange()
{
    // The cooling pair. SetQuickSliceUIFromConf() fills both of its fields itself, so a load does
    // not depend on this slot.
    fanfields::speedToPercentage(globalEntry.ui->CoolingMaximumSpeed, globalEntry.ui->CoolingMaximumSpeedPercentage);
}

void QuickSliceDialog::onFanCoolingPercentageChange()
{
    fanfields::percentageToSpeed(globalEntry.ui->CoolingMaximumSpeedPercentage, globalEntry.ui->CoolingMaximumSpeed);
}

void QuickSliceDialog::onFanFirstLayerSpeedChange()
{
    // The first layer's pair, kept apart from the general fan fields and the cooling ones: a
    // change here reaches neither of them.
    fanfields::speedToPercentage(globalEntry.ui->FirstLayerFanSpeed, globalEntry.ui->FirstLayerFanSpeedPercentage);
}

void QuickSliceDialog::onFanFirstLayerPercentageChange()
{
    fanfields::percentageToSpeed(globalEntry.ui->FirstLayerFanSpeedPercentage, globalEntry.ui->FirstLayerFanSpeed);
}
