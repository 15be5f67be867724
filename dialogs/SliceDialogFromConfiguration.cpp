// The detailed slicer's form shown from one slicing configuration: the detailed assembly
// run backwards for every value a form holds.
#include "dialogs/SliceDialog.h"

#include <array>
#include <initializer_list>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextEdit>

#include "app/FieldChecks.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/FormWidgets.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "geometry/Log.h"
#include "slicing/BrimConfiguration.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/travel/TravelConf.h"
#include "ui_TravelConfiguration.h"
#include "ui_dialogBrim.h"
#include "ui_dialogRaft.h"
#include "ui_dialogSkirt.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_slice.h"

namespace slicedialogfromconfiguration {
namespace {

// Six significant digits without trailing zeros: 0.4 gives "0.4", while 1234567 gives
// "1.23457e+06". A value with more digits is therefore rounded in the form, and reading the field
// back yields the rounded number.
QString g6(double value) { return QString::number(value, 'g', 6); }

// Micrometres as the millimetres the form's readers multiply back by 1000.
QString millimetres(double micrometres) { return g6(micrometres / 1000.0); }

// Prints every digit, where g6 would round past the sixth; the 64-bit parameter lets the narrower
// integer fields share this one helper.
QString whole(qint64 value) { return QString::number(value); }

// Sets one of the two definite states and never the partial one, so a later comparison with
// Qt::Unchecked is a plain yes or no.
void setFlag(QCheckBox* box, bool on) { box->setCheckState(on ? Qt::Checked : Qt::Unchecked); }

// A fan value (0 to 255) as the percentage the form shows beside it.
QString fanPercentage(int32_t value) { return fanPercentageText(double(value)); }

// The signals of the form window and of its own widgets, held back while the result lives.
std::vector<QSignalBlocker> holdFormSignals(QWidget* window)
{
    // Blocked signals are dropped, not queued: nothing is replayed when the blockers go. Whatever
    // a slot would have derived from a new value must therefore be written by the caller itself.
    std::vector<QWidget*> widgets;
    collectFormWidgets(window, widgets);
    std::vector<QSignalBlocker> held;
    held.reserve(widgets.size() + 1);
    // The window is added by hand, besides the widgets collected from it, because signals the
    // dialog emits itself must stay silent too; this is the extra place in the reserve above.
    held.emplace_back(window);
    for (QWidget* w : widgets)
        held.emplace_back(w);
    // Ownership of the blockers passes to the caller. Ignoring the result would destroy them at
    // once and leave the form's signals live again, so it has to be kept in a named variable.
    return held;
}

// The `travelConfs` slot shown by each travel dialog, in the dialogs' order; the
// "Top/Bottom" slot (2) has no dialog: "Top" shows slot 3.
constexpr std::array<size_t, 18> kSlotOfTravelDialog = {0,  1,  3,  4,  5,  6, 7,  8,  13,
                                                        14, 15, 16, 17, 18, 9, 10, 11, 12};

}  // namespace
}  // namespace slicedialogfromconfiguration

// Shows an infill kind by using its number as the index into the combo box, so the order of the
// combo's entries has to match the numbering of the kinds. A missing combo is ignored silently; an
// unknown kind is logged and the current selection stays.
void SliceDialog::SetInfillType(uint32_t kind, QComboBox* combo)
{
    if (combo == nullptr)
        return;
    // The kind is unsigned, so one upper bound covers every bad value. The test comes before the
    // cast to int, since a huge number could turn negative there, and a negative index would clear
    // the selection.
    if (kind > InfillKindRoundZigZag) {
        SLOG_WARNING(Infill) << "SetInfillType" << " : not such kind of infill type ";
        return;
    }
    combo->setCurrentIndex(int(kind));
}

// Passes kind and pattern on together to an infill dialog, and does nothing when that dialog does
// not exist, so callers need no test of their own. They hand in a raw pointer taken with get(),
// and the configuration goes on owning the pattern.
void SliceDialog::SetInfillDialogFromSlicerConfiguration(InfillDialog* infillDialog, uint32_t kind,
                                                         InfillBase2D* pattern)
{
    if (infillDialog != nullptr)
        infillDialog->SetFromSlicerConfiguration(int(kind), pattern);
}

// Fills one travel dialog from one travel record. Distances are divided by 1000 on the way, so
// 2500 appears as "2.5"; the bucket size and the direction weight are plain whole numbers and are
// shown as stored. A null form is ignored.
void SliceDialog::SetTravelGUIFromTravelConf(Ui_TravelConfiguration* f, const TravelConf& t)
{
    using namespace slicedialogfromconfiguration;
    if (f == nullptr)
        return;
    // a box's change would mark the dialog modified and switch its fields on or off
    QWidget* const dialog = f->UseLocalMoveMatrix->window();
    // The lambda runs at once and returns one blocker for each check box under the dialog, nested
    // ones included. Text fields are not in this list, so a change of their text is still
    // signalled while the dialog is filled.
    const std::vector<QSignalBlocker> boxesHeld = [dialog] {
        std::vector<QSignalBlocker> held;
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            held.emplace_back(box);
        return held;
    }();
    // Holds what the dialog itself would emit. Both this blocker and those of the boxes last to
    // the end of the function, so they cover every assignment below.
    const QSignalBlocker dialogHeld(dialog);

    setFlag(f->MinimizeRetractions, t.minimizeRetraction);
    setFlag(f->UseLocalMoveMatrix, t.useLocalMoveMatrix);
    // No scaling here: dividing this number by 1000 like the distances would show a different
    // value from the one stored.
    f->BucketSize->setText(whole(t.bucketSize));
    setFlag(f->UseChebyshevDistance, t.useChebyshevDistance);
    setFlag(f->UseFollowDirection, t.useFollowDirection);
    f->FollowDirectionWeight->setText(whole(t.followDirectionWeight));
    setFlag(f->CutExtrusionBeforeMove, t.enableCutExtrusionBeforeMove);
    f->CutExtrusionBeforeMoveDistance->setText(millimetres(double(t.cutExtrusionBeforeMoveDistance)));
    setFlag(f->RetractBetweenLayers, t.retractBetweenLayers);
    setFlag(f->ForceRetractionBetweenSeqIslands, t.forceRetractionBetweenSeqIslands);
    setFlag(f->ForceRetractionsAboveDistance, t.forceRetractionAboveDistance);
    f->MaximumNonRetractionMoveDistance->setText(millimetres(double(t.maxNonRetractionMoveDistance)));
    setFlag(f->NonStationaryRetraction, t.nonStationaryRetraction);
    setFlag(f->WipeBeforeRetraction, t.enableWipeBeforeRetraction);
    f->WipeBeforeRetractionDistance->setText(millimetres(double(t.wipeBeforeRetractionDistance)));
    setFlag(f->NonStationaryDeRetraction, t.nonStationaryDeRetraction);
    setFlag(f->WipeBeforeDeRetraction, t.enableWipeBeforeDeRetraction);
    f->WipeBeforeDeRetractionDistance->setText(millimetres(double(t.wipeBeforeDeRetractionDistance)));
    setFlag(f->WipeAfterRetraction, t.enableWipeAfterRetraction);
    f->WipeAfterRetractionDistance->setText(millimetres(double(t.wipeAfterRetractionDistance)));
    setFlag(f->AvoidCrossingPerimeters, t.avoidCrossingPerimeters);
    setFlag(f->ACPAdditionalOffset, t.additionalOffset);
    f->ACPAdditionalOffsetDistance->setText(millimetres(double(t.additionalOffsetDistance)));
    setFlag(f->ACPShortestOne, t.acpShortestOne);
    setFlag(f->ACPFollowPerimetersDirection, t.acpFollowPerimetersDirection);
    setFlag(f->AvoidCrossingPerimetersSecondStage, t.avoidCrossingPerimetersSecondStage);
}

// Writes a whole configuration into the main form and into those sub-dialogs that already exist.
// Because the form's signals are held throughout, values that normally follow from others, such as
// the inset count, the fan percentage and the enabled state of the bottom rows, are written here
// explicitly. A new dependent field needs the same treatment.
void SliceDialog::SetGUIFromSlicerConfiguration(const SlicerConfiguration& c)
{
    if (form.window == nullptr) {
        SLOG_ERROR(Window) << "SetGUIFromSlicerConfiguration" << " : no window, createWindow first";
        return;
    }
    using namespace slicedialogfromconfiguration;
    Ui_slice& u = form.ui;
    using E = SliceMeshEntry;
    // The feature's enum value is the index of its dialog. The result may be null, which
    // SetInfillDialogFromSlicerConfiguration accepts.
    const auto infillDialog = [this](E::Infill feature) { return form.infillDialogs[size_t(feature)]; };
    // the layer editors exist once createDialogs has run
    QTextEdit* const layerStartEditor =
        form.gcodeEditorDialogs[0] != nullptr ? form.gcodeEditors[0].textEditGCode : nullptr;
    // Null stands for an editor not created yet; the blocker below and the later text assignment
    // both allow for it.
    QTextEdit* const layerEndEditor =
        form.gcodeEditorDialogs[1] != nullptr ? form.gcodeEditors[1].textEditGCode : nullptr;

    // every edit slot and modified() held back: the form shows a configuration, no user edited it
    const std::vector<QSignalBlocker> formHeld = holdFormSignals(form.window);
    // A QSignalBlocker made from a null pointer does nothing, so the sub-dialogs and editors need
    // no test before being held.
    const QSignalBlocker skirtHeld(form.skirtDialog);
    const QSignalBlocker brimHeld(form.brimDialog);
    const QSignalBlocker raftHeld(form.raftDialog);
    const QSignalBlocker layerStartHeld(layerStartEditor);
    const QSignalBlocker layerEndHeld(layerEndEditor);

    // polygons and insets
    u.polygonCleanDistance->setText(g6(c.cleanDistance));
    setFlag(u.DebugPolygons, c.polygonDebug);
    setFlag(u.PerformPolygonsUnion, c.performPolygonsUnion);
    u.offsetMiterLimit->setText(g6(c.miterLimit));
    setFlag(u.KeepOnlyPolygonShells, c.keepShellOnly);
    // The count is taken from the widths, the same list that sets the table's row count below, so
    // the two agree without the cell-changed slot running.
    u.InsetsCount->setText(whole(qint64(c.insetExtrusionWidths.size())));
    // The cleanup length and area go out exactly as stored, without the division by 1000 that the
    // widths in the table get.
    u.InsetsCleanupMinimumLength->setText(whole(c.cleanupMinimumLength));
    u.InsetsCleanupMinimumArea->setText(whole(c.cleanupMinimumArea));
    u.offsetMiterLimit->setText(g6(c.miterLimit));
    QTableWidget* insets = u.InsetsExtrusionWidths;
    // Deletes the old cells but keeps the header. Without it, a row that gets no overlap below
    // would keep the overlap of the configuration shown before.
    insets->clearContents();
    insets->setRowCount(int(c.insetExtrusionWidths.size()));
    insets->setColumnCount(2);
    // One row for each inset, in list order. A stored width of 400 becomes the cell text "0.4".
    // The table takes ownership of each new item.
    for (size_t row = 0; row < c.insetExtrusionWidths.size(); ++row) {
        // the table holds millimetres
        insets->setItem(int(row), 0, new QTableWidgetItem(millimetres(c.insetExtrusionWidths[row])));
        // The overlap list may be shorter than the width list. A row beyond its end gets no
        // overlap item at all, and cellNumber in the inset code counts such an empty cell as 0.
        if (row < c.insetExtrusionOverlaps.size())
            insets->setItem(int(row), 1, new QTableWidgetItem(millimetres(c.insetExtrusionOverlaps[row])));
    }
    setFlag(u.InsetsDebug, c.insetDebug);

    // infill and the top and bottom surfaces
    SetInfillType(c.infillKind, u.InfillInfillType);
    setFlag(u.InfillDebug, c.skinDebug);
    setFlag(u.VaseMode, c.vaseMode);
    SetInfillDialogFromSlicerConfiguration(infillDialog(E::InfillI), c.infillKind, c.infill.get());
    u.TopLayers->setText(whole(c.upCount));
    u.BottomLayers->setText(whole(c.downCount));
    // Cleared before the two surface calls, because each of them can only switch the box on.
    // Clearing it afterwards would lose the result.
    setFlag(u.MergeTopAndBottomSurfaces, false);
    // Shows the top or the bottom surface. A null pattern means that the surface has none of its
    // own and uses the shared top and bottom pattern; one such surface is enough to check the
    // merge box.
    const auto surface = [&](uint32_t kind, InfillBase2D* pattern, QComboBox* type, E::Infill feature) {
        if (pattern == nullptr) {
            // Kind and pattern are replaced as a pair, so that the combo and the dialog never
            // receive the number of one pattern with the data of another.
            kind = c.topBottomInfillKind;
            pattern = c.topBottomInfill.get();
            setFlag(u.MergeTopAndBottomSurfaces, true);
        }
        SetInfillType(kind, type);
        SetInfillDialogFromSlicerConfiguration(infillDialog(feature), kind, pattern);
    };
    surface(c.topInfillKind, c.topInfill.get(), u.TopInfillType, E::TopI);
    // The bottom combo and dialog are filled even when the surfaces are merged, and then show the
    // shared pattern; the rows are only disabled at the end.
    surface(c.bottomInfillKind, c.bottomInfill.get(), u.BottomInfillType, E::BottomI);

    // adhesion: an absent section is switched off and its dialog left as it is
    setFlag(u.Skirt, c.skirt != nullptr);
    // The box on the main form was set above whether or not the dialog exists; this test guards
    // only the fields inside the dialog.
    if (c.skirt != nullptr && form.skirtDialog != nullptr) {
        const SkirtConfiguration& s = *c.skirt;
        Ui_dialogSkirt& d = form.skirtDialog->ui;
        d.Distance->setText(millimetres(s.distance));
        d.Perimeters->setText(whole(s.perimeters));
        d.Slices->setText(whole(s.slices));
        d.AdditionalSlices->setText(whole(s.additionalSlices));
        setFlag(d.Simplification, s.simplification);
        d.SimplificationDistance->setText(millimetres(s.simplificationDistance));
        // Divided by 1000 like the other skirt lengths, whereas the raft's minimum length is
        // written as stored. Do not copy the line from one section to the other.
        d.PolygonMinimumLength->setText(millimetres(double(s.minimumLength)));
        setFlag(d.Debug, s.debug);
        d.ExtrusionWidth->setText(millimetres(s.extrusionWidth));
    }
    setFlag(u.Raft, c.raft != nullptr);
    if (c.raft != nullptr) {
        const RaftConfiguration& r = *c.raft;
        if (form.raftDialog != nullptr) {
            Ui_dialogRaft& d = form.raftDialog->ui;
            setFlag(d.Debug, r.debug);
            d.Distance->setText(millimetres(r.distance));
            d.Perimeters->setText(whole(r.perimeters));
            d.Slices->setText(whole(r.slices));
            d.AdditionalSlices->setText(whole(r.additionalSlices));
            d.PerimeterMinimumLength->setText(whole(r.minimumLength));  // read back as typed
            d.PerimeterMinimumArea->setText(g6(r.minimumArea));
            // The separation and both layer heights are shown in their stored unit, although the
            // raft's Distance a few lines above is converted from micrometres.
            d.Separation->setText(g6(r.separation));
            d.ThickSliceLayerHeight->setText(g6(r.thickSliceHeight));
            d.ThinSliceLayerHeight->setText(g6(r.thinSliceHeight));
            d.ThickSlices->setText(whole(r.thickSlices));
            d.ThinSlices->setText(whole(r.thinSlices));
        }
        // These combos belong to the main form, so they are set outside the test for the raft
        // dialog and show the raft's kinds even before that dialog exists.
        SetInfillType(r.thickInfillKind, u.RaftThickInfillType);
        SetInfillType(r.thinInfillKind, u.RaftThinInfillType);
        SetInfillDialogFromSlicerConfiguration(infillDialog(E::RaftThickI), r.thickInfillKind, r.thickInfill.get());
        SetInfillDialogFromSlicerConfiguration(infillDialog(E::RaftThinI), r.thinInfillKind, r.thinInfill.get());
    }
    setFlag(u.Brim, c.brim != nullptr);
    if (c.brim != nullptr && form.brimDialog != nullptr) {
        const BrimConfiguration& b = *c.brim;
        Ui_dialogBrim& d = form.brimDialog->ui;
        d.Distance->setText(millimetres(b.distance));
        d.Perimeters->setText(whole(b.perimeters));
        d.Slices->setText(whole(b.slices));
        d.AdditionalSlices->setText(whole(b.additionalSlices));
        setFlag(d.Debug, b.debug);
        d.ExtrusionWidth->setText(millimetres(b.extrusionWidth));
    }

    // supports: without a record the form would still generate them
    if (c.support == nullptr) {
        // Nothing but this box changes; the remaining support fields keep what they showed before,
        // as no record supplies values for them.
        setFlag(u.SupportGenerateSupports, false);
    } else {
        const SupportConfiguration& s = *c.support;
        setFlag(u.SupportDebug, s.Debug);
        setFlag(u.SupportGenerateSupports, s.GenerateSupports);
        setFlag(u.SupportGenerateBedSupports, s.GenerateBedSupports);
        setFlag(u.SupportGenerateObjectSupports, s.GenerateObjectSupports);
        setFlag(u.SupportUserFiltering, s.FilterAccordingToUserSelection);
        setFlag(u.SupportUserGeneration, s.GenerateBasedOnUserSelection);
        // The one support distance that is divided by 1000. All other support numbers below go
        // through g6 unscaled.
        u.SupportOffsetInOutDistance->setText(millimetres(s.OffsetInOut));
        u.SupportAirGapLayers->setText(g6(s.bedTop.AirGap));
        u.SupportBedTopThickness->setText(g6(s.bedTop.Thickness));
        u.SupportBedTopOffsetDistance->setText(g6(s.bedTop.OffsetDistance));
        u.SupportBedTopEnlargeSmallSurfaceTo->setText(g6(s.bedTop.EnlargeSmallSurfaceTo));
        u.SupportBedBottomThickness->setText(g6(s.bedBottom.Thickness));
        u.SupportBedBottomOffsetDistance->setText(g6(s.bedBottom.OffsetDistance));
        u.SupportBedBottomEnlargeSmallSurfaceTo->setText(g6(s.bedBottom.EnlargeSmallSurfaceTo));
        u.SupportBedClearance->setText(g6(s.bedPillars.Clearance));
        u.SupportBedOffsetDistance->setText(g6(s.bedPillars.OffsetDistance));
        u.SupportBedEnlargeSmallSurfaceTo->setText(g6(s.bedPillars.EnlargeSmallSurfaceTo));
        setFlag(u.SupportBedConicBase, s.bedConicBottom.Enabled);
        // Despite its name, this field takes the Height of the conic base, and coneOverhangsAngle
        // takes its angle. The object supports show the same pair in SupportObjConicBottomHeight
        // and SupportObjConeAngle.
        u.SupportBedEnlargeFromLayer->setText(g6(s.bedConicBottom.Height));
        u.coneOverhangsAngle->setText(g6(s.bedConicBottom.ConeAngle));
        u.SupportObjTopAirGap->setText(g6(s.objectTop.AirGap));
        u.SupportObjTopThickness->setText(g6(s.objectTop.Thickness));
        u.SupportObjTopOffsetDistance->setText(g6(s.objectTop.OffsetDistance));
        u.SupportObjTopEnlargeSmallSurfaceTo->setText(g6(s.objectTop.EnlargeSmallSurfaceTo));
        u.SupportObjBottomAirGap->setText(g6(s.objectBottom.AirGap));
        u.SupportObjBottomThickness->setText(g6(s.objectBottom.Thickness));
        u.SupportObjBottomOffsetDistance->setText(g6(s.objectBottom.OffsetDistance));
        u.SupportObjBottomEnlargeSmallSurfaceTo->setText(g6(s.objectBottom.EnlargeSmallSurfaceTo));
        u.SupportObjClearance->setText(g6(s.objectPillars.Clearance));
        u.SupportObjOffsetDistance->setText(g6(s.objectPillars.OffsetDistance));
        u.SupportObjEnlargeSmallSurfaceTo->setText(g6(s.objectPillars.EnlargeSmallSurfaceTo));
        setFlag(u.SupportObjConicBase, s.objectConicBottom.Enabled);
        u.SupportObjConicBottomHeight->setText(g6(s.objectConicBottom.Height));
        u.SupportObjConeAngle->setText(g6(s.objectConicBottom.ConeAngle));
        // Each row ties the kind and pattern of one support part to the combo and dialog that show
        // them. The pointers are borrowed from the record for the loop below. A row that mixes two
        // parts would compile and show one part's infill under another.
        const struct {
            uint32_t kind;
            InfillBase2D* pattern;
            QComboBox* type;
            E::Infill feature;
        } kinds[] = {{s.bedTop.infillKind, s.bedTop.infill.get(), u.SupportBedTopInfillType, E::SupportBedTopI},
                     {s.bedBottom.infillKind, s.bedBottom.infill.get(), u.SupportBedBottomInfillType, E::SupportBedBottomI},
                     {s.bedPillars.infillKind, s.bedPillars.infill.get(), u.SupportBedInfillType, E::SupportBedPillarsI},
                     {s.objectTop.infillKind, s.objectTop.infill.get(), u.SupportObjTopInfillType, E::SupportObjTopI},
                     {s.objectBottom.infillKind, s.objectBottom.infill.get(), u.SupportObjBottomInfillType,
                      E::SupportObjBottomI},
                     {s.objectPillars.infillKind, s.objectPillars.infill.get(), u.SupportObjInfillType,
                      E::SupportObjPillarsI}};
        // Unlike the top and bottom surfaces, a support part without a pattern has no shared one
        // to fall back on: its null pointer is passed on together with its own kind.
        for (const auto& k : kinds) {
            SetInfillType(k.kind, k.type);
            SetInfillDialogFromSlicerConfiguration(infillDialog(k.feature), k.kind, k.pattern);
        }
    }

    // G-code
    setFlag(u.GCodeDebug, c.gcodeDebug);
    u.OriginX->setText(g6(c.homeOffsetX));
    u.OriginY->setText(g6(c.homeOffsetY));
    u.OriginZ->setText(g6(c.homeOffsetZ));
    // An unset temperature gives an empty field, not "0", so that it stays distinct from a
    // temperature of zero. The fan speed follows the same rule.
    u.PlaterTemperature->setText(c.platerTemperature ? g6(*c.platerTemperature) : QString());
    u.FanSpeed->setText(c.fanSpeed ? whole(*c.fanSpeed) : QString());
    // Both fan fields are derived from the same optional value, so they are filled together or
    // left empty together.
    u.FanPercentage->setText(c.fanSpeed ? fanPercentage(*c.fanSpeed) : QString());
    // Set as plain text, so characters such as < in the G-code are shown literally and not
    // interpreted as markup.
    if (layerStartEditor != nullptr)
        layerStartEditor->setPlainText(QString::fromStdString(c.layerStart));
    if (layerEndEditor != nullptr)
        layerEndEditor->setPlainText(QString::fromStdString(c.layerEnd));
    setFlag(u.SliceFromBed, c.sliceFromBed);
    setFlag(u.AvoidBurningPrintSurface, c.avoidBurningPrintSurface);
    // The dialect's number serves as the combo index, so the entries must stay in the order of
    // those numbers.
    u.gcodeDialect->setCurrentIndex(int(gcodeDialectNumber(c.dialect)));
    setFlag(u.ResetExtruderEachLayer, c.resetExtruderLayer);
    setFlag(u.ResetExtruderEachToolChange, c.resetExtruderToolChange);
    setFlag(u.HasIndividualObjects, c.hasIndividualObjects);
    setFlag(u.GCodeVerbose, c.verbose);
    u.GCodeXYPrecision->setText(whole(c.XYPrecision));
    u.GCodeZPrecision->setText(whole(c.ZPrecision));
    u.GCodeEPrecision->setText(whole(c.EPrecision));

    // travel
    setFlag(u.TravelDebug, c.travelDebug);
    // Dialog order and slot order differ, so the table translates: dialog 2 shows slot 3, dialog 8
    // shows slot 13 and dialog 14 shows slot 9. The lookup is not range-checked; there may be no
    // more dialogs than the table's 18 entries, and slots up to 18 must exist.
    for (size_t k = 0; k < form.travelDialogs.size(); ++k)
        if (form.travelDialogs[k] != nullptr)
            SetTravelGUIFromTravelConf(&form.travelDialogs[k]->form(), c.travelConfs[kSlotOfTravelDialog[k]]);

    // cooling, speeds in mm/min: the unit switch moves with its slot held back, so nothing
    // is converted
    setFlag(u.CoolingSpeedOverrides, false);
    // The override and smoothing boxes start cleared and are checked further down where the
    // configuration asks for it, so no state from an earlier configuration remains.
    setFlag(u.CoolingFanOverrides, false);
    // The new unit is checked before the other is unchecked, since Qt refuses to uncheck the
    // checked button of an exclusive group. With the order reversed, that first call could have no
    // effect.
    u.CoolUnitmmmin->setChecked(true);
    u.CoolUnitmms->setChecked(false);
    setFlag(u.CoolingFwdSliceSpeedSmoothing, false);
    setFlag(u.CoolingBwdSliceSpeedSmoothing, false);
    u.CoolingMinimumXYMoveSpeed->setText(whole(c.minimumXYMoveSpeed));
    u.CoolingMinimumPrintSpeed->setText(whole(c.minimumPrintSpeed));
    u.CoolingThresholdSpeedLayerTime->setText(g6(c.thresholdSpeedLayerTime));
    u.CoolingMaximumSpeed->setText(whole(c.maximumSpeed));
    // Here maximumSpeed is a fan value, not a speed in mm/min: the same number goes to the field
    // above as it is and to this one as a percentage.
    u.CoolingMaximumSpeedPercentage->setText(fanPercentage(c.maximumSpeed));
    u.CoolingThresholdFanLayerTime->setText(g6(c.thresholdFanLayerTime));
    if (c.speedOverrides)
        setFlag(u.CoolingSpeedOverrides, true);
    if (c.fanOverrides)
        setFlag(u.CoolingFanOverrides, true);
    if (c.fwdSliceSpeedSmoothing)
        setFlag(u.CoolingFwdSliceSpeedSmoothing, true);
    if (c.bwdSliceSpeedSmoothing)
        setFlag(u.CoolingBwdSliceSpeedSmoothing, true);
    u.CoolingFwdMaxSpeedRatio->setText(g6(c.fwdMaxSpeedRatio));
    u.CoolingBwdMaxSpeedRatio->setText(g6(c.bwdMaxSpeedRatio));

    // print-time estimation
    const std::pair<QLineEdit*, double> estimation[] = {
        {u.TEMinimumPlannerSpeed, c.MinimumPlannerSpeed}, {u.TEMinimumFeedRate, c.MinimumFeedRate},
        {u.TEAcceleration, c.Acceleration},               {u.TEMaxXYJerk, c.MaxXYJerk},
        {u.TEMaxZJerk, c.MaxZJerk},                       {u.TEMaxEJerk, c.MaxEJerk},
        {u.TEMaxFeedRateX, c.MaxFeedRateX},               {u.TEMaxFeedRateY, c.MaxFeedRateY},
        {u.TEMaxFeedRateZ, c.MaxFeedRateZ},               {u.TEMaxFeedRateE, c.MaxFeedRateE},
        {u.TEMaxAccelerationX, c.MaxAccelerationX},       {u.TEMaxAccelerationY, c.MaxAccelerationY},
        {u.TEMaxAccelerationZ, c.MaxAccelerationZ},       {u.TEMaxAccelerationE, c.MaxAccelerationE}};
    // The estimation values are shown in their stored units, rounded to six significant digits
    // like the other decimals.
    for (const auto& [field, value] : estimation)
        field->setText(g6(value));

    // what the held merge slot would have set: the bottom rows follow the merge box
    const bool bottomEnabled = u.MergeTopAndBottomSurfaces->checkState() == Qt::Unchecked;
    // The merge box has its final state only after both surface calls, so it is read this late.
    // Merged surfaces disable the bottom rows, separate ones enable them again, and a form reused
    // for another configuration is right in both directions.
    for (QWidget* w : std::initializer_list<QWidget*>{u.label_15, u.BottomInfillType, u.label_37, u.BottomDensity,
                                                      u.label_56, u.bottomInfillConfiguration,
                                                      u.bottomExtruderConfiguration, u.BottomInfillOverlap,
                                                      u.SetAdvancedBottomInfill, u.UseAdvancedBottomInfill})
        w->setEnabled(bottomEnabled);
}
