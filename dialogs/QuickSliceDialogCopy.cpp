// One configuration set of the quick slicer copied into another.
#include "dialogs/QuickSliceDialog.h"

#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>

#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/FormCopy.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "ui_quickSlice.h"
#include "viewer/OgreViewer.h"

namespace {

// A speed unit pair set as the source has it, without its conversion slots: the texts
// copied already are in the source's unit.
void copyUnitPair(QAbstractButton* fromA, QAbstractButton* fromB, QAbstractButton* toA, QAbstractButton* toB)
{
    // Blocked so that setting the unit does not convert the texts. With 60 copied from a source in
    // mm/s and the target still on mm/min, a conversion slot would divide by 60 and leave 1. Both
    // buttons need it, since in an exclusive pair checking one also changes the other.
    const QSignalBlocker blockA(toA);
    const QSignalBlocker blockB(toB);
    copyField(fromA, toA);
    copyField(fromB, toB);
}

// The advanced insets: switch, overlaps flag, width rows and each row's extruder.
void copyAdvancedInsets(QuickSliceMeshEntry* from, QuickSliceMeshEntry* to)
{
    // The names f and t follow the convention of the whole copy: f is the form read, t the form
    // written.
    Ui_quickSlice* f = from->ui;
    Ui_quickSlice* t = to->ui;
    {
        // setItem makes the table emit its change signals. Handlers would see rows whose extruder
        // dialogs are not matched yet, so the table stays silent until its cells are complete; the
        // block ends with this scope, before the dialogs are handled.
        const QSignalBlocker block(t->InsetsExtrusionWidths);
        QTableWidget* source = f->InsetsExtrusionWidths;
        QTableWidget* target = t->InsetsExtrusionWidths;
        // The row count comes first, because setItem ignores a cell outside the table. Rows the
        // source lacks are dropped here together with their items.
        target->setRowCount(source->rowCount());
        for (int row = 0; row < source->rowCount(); ++row) {
            for (int column = 0; column < source->columnCount(); ++column) {
                const QTableWidgetItem* cell = source->item(row, column);
                // The target gets items of its own, since an item can belong to one table only. A
                // cell without an item is passed on as null, which removes the item the target had
                // there. Replaced items are deleted by the table, so the cell pointers held by the
                // target's dialogs must be set again below.
                target->setItem(row, column, cell != nullptr ? new QTableWidgetItem(cell->text()) : nullptr);
            }
        }
    }
    // New row dialogs get the same parent widget as the target's default extruder dialog, and none
    // if that dialog is not there.
    QWidget* parent = to->defaultExtruderDialog != nullptr ? to->defaultExtruderDialog->parentWidget() : nullptr;
    std::vector<ExtruderDialog*>& targets = to->insetExtruderDialogs;
    // Surplus dialogs go from the back, so the remaining ones keep their index. With 5 target
    // dialogs and 3 in the source, numbers 4 and 3 are deleted and 0 to 2 are used again.
    while (targets.size() > from->insetExtruderDialogs.size()) {
        delete targets.back();
        targets.pop_back();
    }
    for (size_t i = 0; i < from->insetExtruderDialogs.size(); ++i) {
        // Dialogs are added one at a time at the end, so i can reach the size but not pass it. The
        // title is copied for a new dialog only; one that is used again keeps the title it has.
        if (i == targets.size()) {
            auto* extruder = new ExtruderDialog(parent);
            extruder->setWindowTitle(from->insetExtruderDialogs[i]->windowTitle());
            targets.push_back(extruder);
        }
        // The links point into the target set: its row, its own cell and its own form. Taken from
        // the source, they would let an edit in the copy write into the other set's table. The
        // cell is looked up after the table was filled, because the earlier items are gone by
        // then.
        targets[i]->row = int(i);
        targets[i]->widthCell = t->InsetsExtrusionWidths->item(int(i), 0);
        targets[i]->quickSliceForm = t;
        copyExtruderDialog(from->insetExtruderDialogs[i], targets[i]);
    }
    copyField(f->InsetsEnableExtrusionOverlaps, t->InsetsEnableExtrusionOverlaps);
    copyField(f->UseAdvancedInsets, t->UseAdvancedInsets);
}

}  // namespace

// Needs locals named f and t in the function that uses it. The field name is pasted after both, so
// source and target cannot be mismatched, and the overload of copyField is chosen by the widget's
// type.
#define COPY(name) copyField(f->name, t->name)

// Copies in one direction and leaves the source set as it is. Plain fields go through COPY, while
// dialogs, editors, the inset table and the travel tree have copy functions of their own. A field
// added to the form has to be added here too, or the target keeps its former value for it.
void QuickSliceDialog::copyMeshEntry(QuickSliceMeshEntry* from, QuickSliceMeshEntry* to)
{
    Ui_quickSlice* f = from->ui;
    Ui_quickSlice* t = to->ui;

    COPY(ExtruderNozzleSize); COPY(LayerIncrement); COPY(InsetsCount); COPY(XYShellThickness);
    COPY(ZTopShellThickness); COPY(ZBottomShellThickness); COPY(VaseMode); COPY(MergeTopAndBottomSurfaces);
    COPY(TopLayers); COPY(TopInfillType); COPY(TopInfillDensity); COPY(TopInfillOverlap); COPY(BottomLayers);
    COPY(BottomInfillType); COPY(BottomInfillDensity); COPY(BottomInfillOverlap); COPY(UseAdvancedTopInfill);
    COPY(UseAdvancedBottomInfill); COPY(InfillType); COPY(InfillDensity); COPY(UseAdvancedInfill);
    COPY(InfillOverlap);
    // Done by a separate function because the inset rows also own a list of extruder dialogs,
    // whose length has to follow the source.
    copyAdvancedInsets(from, to);

    // Pairs an advanced infill dialog with the check box that belongs to it. Both are pointers to
    // members and not to objects, so one table row can be applied to the source and to the target
    // set alike.
    struct Advanced {
        AdvancedInfillDialog* QuickSliceMeshEntry::*dialog;
        QCheckBox* Ui_quickSlice::*box;
    };
    const Advanced advanced[] = {{&QuickSliceMeshEntry::advancedInfillDialog, &Ui_quickSlice::UseAdvancedInfill},
                                 {&QuickSliceMeshEntry::advancedTopDialog, &Ui_quickSlice::UseAdvancedTopInfill},
                                 {&QuickSliceMeshEntry::advancedBottomDialog, &Ui_quickSlice::UseAdvancedBottomInfill}};
    for (const Advanced& a : advanced) {
        AdvancedInfillDialog* source = from->*a.dialog;
        // The source may not have made this dialog yet. There is nothing to copy then, and a
        // dialog the target already has stays unchanged.
        if (source == nullptr)
            continue;
        // A reference to the target's member, so a dialog created below is stored in the set
        // itself and not in a local pointer.
        AdvancedInfillDialog*& target = to->*a.dialog;
        if (target == nullptr)
            target = new AdvancedInfillDialog(viewer);
        copyAdvancedInfillDialog(source, target);
        // The dialog is tied to the check box of its own form. This is set on each copy, for a new
        // dialog as well as for one that existed.
        target->advancedInfillCheckBox = t->*a.box;
    }

    COPY(FilamentDiameter); COPY(FilamentExtruderFlow); COPY(FilamentDensity); COPY(FilamentCost);
    COPY(polygonCleanDistance); COPY(PerformPolygonsUnion); COPY(KeepOnlyPolygonShells);
    COPY(InsetsCleanupMinimumLength); COPY(InsetsCleanupMinimumArea); COPY(offsetMiterLimit); COPY(sliceFrom);
    COPY(sliceTo); COPY(SliceFrom); COPY(SliceTo);

    COPY(PlaterTemperature); COPY(ExtruderTemperature); COPY(FanSpeed); COPY(FanPercentage);
    COPY(UseStandbyTemperatureTC); COPY(BlockUntilStandbyTemperature); COPY(StandbyTemperature);

    COPY(AllPrintSpeed); COPY(XYMoveSpeed); COPY(ZMoveSpeed); COPY(XYAvoidCrossingPerimetersSpeed);
    COPY(RetractionSpeed); COPY(RetractionRestartSpeed); COPY(UseRetractionRestartSpeed); COPY(DetailedPrintSpeeds);
    COPY(InsetSpeed); COPY(LastInsetSpeed); COPY(InfillSpeed); COPY(TopSpeed); COPY(BottomSpeed);
    // The unit follows the speed texts above, which were copied as they stand. The order of the
    // two buttons does not matter as long as it is the same for source and target; the first
    // layer's pair below is passed the other way round.
    copyUnitPair(f->SpeedUnitmmmin, f->SpeedUnitmms, t->SpeedUnitmmmin, t->SpeedUnitmms);

    COPY(hasPrintAcceleration); COPY(hasRetractAcceleration); COPY(hasTravelAcceleration); COPY(hasXJerk);
    COPY(hasYJerk); COPY(hasZJerk); COPY(hasEJerk); COPY(hasJunctionDeviation); COPY(printAcceleration);
    COPY(retractAcceleration); COPY(travelAcceleration); COPY(XJerk); COPY(YJerk); COPY(ZJerk); COPY(EJerk);
    COPY(JunctionDeviation);

    COPY(RetractionEnabled); COPY(RetractionDistance); COPY(RetractionRestartDistance); COPY(RetractionLiftZ);
    COPY(RetractionMinimumTravelDistance); COPY(RetractionMinimumExtrusionDistance);
    COPY(RetractionToolChangeDistance); COPY(RetractionToolChangeRestartDistance);

    COPY(FirstLayerIncrement); COPY(FirstLayerExtruderFlow); COPY(FirstLayerPlaterTemperature);
    COPY(FirstLayerExtruderTemperature); COPY(FirstLayerFanSpeed); COPY(FirstLayerFanSpeedPercentage);
    COPY(FirstLayerAllPrintSpeed); COPY(FirstLayerDetailedPrintSpeeds); COPY(FirstLayerInsetPrintSpeed);
    COPY(FirstLayerLastInsetPrintSpeed); COPY(FirstLayerInfillPrintSpeed); COPY(FirstLayerTopPrintSpeed);
    COPY(FirstLayerBottomPrintSpeed);
    // The first layer has its own unit, independent of the one for the main speeds: one can show
    // mm/s while the other shows mm/min.
    copyUnitPair(f->FSpeedUnitmms, f->FSpeedUnitmmmin, t->FSpeedUnitmms, t->FSpeedUnitmmmin);

    COPY(Skirt); COPY(Raft); COPY(Brim);
    // These settings live in dialogs beside the form, so each is copied with the function for its
    // own dialog type.
    copySkirtDialog(from->skirtDialog, to->skirtDialog);
    copyBrimDialog(from->brimDialog, to->brimDialog);
    copyRaftDialog(from->raftDialog, to->raftDialog);

    COPY(RaftThinInfillType); COPY(RaftThinInfillDensity); COPY(RaftThinInfillOverlap); COPY(RaftThickInfillType);
    COPY(RaftThickInfillDensity); COPY(RaftThickInfillOverlap);

    // The code editors are members of the set and not of its form, so COPY cannot reach them.
    copyTextEdit(from->startGCodeEditor, to->startGCodeEditor);
    copyTextEdit(from->endGCodeEditor, to->endGCodeEditor);
    copyTextEdit(from->startLayerGCodeEditor, to->startLayerGCodeEditor);
    copyTextEdit(from->endLayerGCodeEditor, to->endLayerGCodeEditor);
    // the editor buttons show the record's texts and a slice reads the hidden editors:
    // into the global set, both take the copied texts
    if (to == &globalEntry)
        takeGCodeTextsFromEditors(infillFactory);

    COPY(UseFirmwareRetraction); COPY(FirmwareRetraction); COPY(FirmwareDeRetraction); COPY(OriginX); COPY(OriginY);
    COPY(OriginZ); COPY(gCodeTool); COPY(gCodeToolChange); COPY(gCodePostToolChange); COPY(gcodeDialect);
    COPY(ResetExtruderEachLayer); COPY(ResetExtruderEachToolChange); COPY(HasIndividualObjects); COPY(gCodeOffsetX);
    COPY(gCodeOffsetY); COPY(gCodeOffsetZ); COPY(SliceFromBed); COPY(AvoidBurningPrintSurface); COPY(UseGPX);
    copyGPXDialog(from->gpxDialog, to->gpxDialog);
    copyGCodePPDialog(from->gcodePPDialog, to->gcodePPDialog);
    COPY(GCodeXYPrecision); COPY(GCodeZPrecision); COPY(GCodeEPrecision); COPY(GCodeVerbose);

    // The tree is emptied first, so that the target's former entries do not stay beside the copied
    // ones.
    t->SchedulingTravel->clear();
    copyTreeWidget(f->SchedulingTravel, t->SchedulingTravel);
    COPY(continuousPrintingMode); COPY(sequentialPrintingMode); COPY(sequentialPrintingHeightClearance);
    COPY(sequentialPrintingClearance); COPY(sequentialFilesPrintingMode);
    // Whether a branch is open belongs to the view and not to the item, so freshly inserted
    // branches would show up closed. This comes after the copy, because it acts on the items
    // present at the time.
    t->SchedulingTravel->expandAll();

    // travel dialogs: the four supports' surfaces come before the adhesion phases here
    TravelConfigurationDialog* QuickSliceMeshEntry::* const travel[] = {
        &QuickSliceMeshEntry::insetsTConfDialog,
        &QuickSliceMeshEntry::infillsTConfDialog,
        &QuickSliceMeshEntry::topTConfDialog,
        &QuickSliceMeshEntry::bottomTConfDialog,
        &QuickSliceMeshEntry::bedSupportsInsetsTConfDialog,
        &QuickSliceMeshEntry::bedSupportsInfillsTConfDialog,
        &QuickSliceMeshEntry::objSupportsInsetsTConfDialog,
        &QuickSliceMeshEntry::objSupportsInfillsTConfDialog,
        &QuickSliceMeshEntry::bedTopSupportsInfillsTConfDialog,
        &QuickSliceMeshEntry::objTopSupportsInfillsTConfDialog,
        &QuickSliceMeshEntry::objBottomSupportsInfillsTConfDialog,
        &QuickSliceMeshEntry::bedBottomSupportsInfillsTConfDialog,
        &QuickSliceMeshEntry::skirtInsetsTConfDialog,
        &QuickSliceMeshEntry::brimInsetsTConfDialog,
        &QuickSliceMeshEntry::raftInsetsTConfDialog,
        &QuickSliceMeshEntry::raftInfillsTConfDialog,
        &QuickSliceMeshEntry::raftThinInfillsTConfDialog,
        &QuickSliceMeshEntry::raftThickInfillsTConfDialog};
    // One member pointer picks the same dialog in both sets. A travel dialog that is not listed
    // above is not copied, so a new one needs its entry in the array.
    for (auto member : travel)
        copyTravelConfigurationDialog(from->*member, to->*member);

    COPY(CoolingSpeedOverrides); COPY(CoolingMinimumXYMoveSpeed); COPY(CoolingMinimumPrintSpeed);
    COPY(CoolingThresholdSpeedLayerTime); COPY(CoolingFanOverrides); COPY(CoolingMaximumSpeed);
    COPY(CoolingMaximumSpeedPercentage); COPY(CoolingThresholdFanLayerTime);
    // Set after the cooling speeds, whose texts are in the source's unit. This is the third unit
    // pair, and it too can differ from the others.
    copyUnitPair(f->CoolUnitmmmin, f->CoolUnitmms, t->CoolUnitmmmin, t->CoolUnitmms);
    COPY(CoolingFwdSliceSpeedSmoothing); COPY(CoolingBwdSliceSpeedSmoothing); COPY(CoolingFwdMaxSpeedRatio);
    COPY(CoolingBwdMaxSpeedRatio);

    COPY(TEMinimumPlannerSpeed); COPY(TEMinimumFeedRate); COPY(TEAcceleration); COPY(TEMaxXYJerk); COPY(TEMaxZJerk);
    COPY(TEMaxEJerk); COPY(TEMaxFeedRateX); COPY(TEMaxFeedRateY); COPY(TEMaxFeedRateZ); COPY(TEMaxFeedRateE);
    COPY(TEMaxAccelerationX); COPY(TEMaxAccelerationY); COPY(TEMaxAccelerationZ); COPY(TEMaxAccelerationE);

    COPY(SupportGenerateSupports); COPY(overhangsAngle); COPY(SupportGenerateBedSupports);
    COPY(SupportGenerateObjectSupports); COPY(SupportUserFiltering); COPY(SupportUserGeneration);
    COPY(SupportAirGapLayers);
    COPY(SupportBedTopThickness); COPY(SupportBedTopInfillDensity); COPY(SupportBedTopInfillType);
    COPY(SupportBedTopInfillOverlap); COPY(SupportBedTopOffsetDistance); COPY(SupportBedTopEnlargeSmallSurfaceTo);
    COPY(SupportBedBottomThickness); COPY(SupportBedBottomInfillDensity); COPY(SupportBedBottomInfillType);
    COPY(SupportBedBottomInfillOverlap); COPY(SupportBedBottomOffsetDistance);
    COPY(SupportBedBottomEnlargeSmallSurfaceTo);
    COPY(SupportBedClearance); COPY(SupportBedInfillType); COPY(SupportBedInfillPercentage);
    COPY(SupportBedInfillOverlap); COPY(SupportBedConicBase); COPY(SupportBedEnlargeFromLayer);
    COPY(coneOverhangsAngle); COPY(SupportBedOffsetDistance); COPY(SupportBedEnlargeSmallSurfaceTo);
    COPY(SupportObjTopAirGap); COPY(SupportObjTopThickness); COPY(SupportObjTopInfillType);
    COPY(SupportObjTopInfillDensity); COPY(SupportObjTopInfillOverlap); COPY(SupportObjTopOffsetDistance);
    COPY(SupportObjTopEnlargeSmallSurfaceTo);
    COPY(SupportObjBottomAirGap); COPY(SupportObjBottomThickness); COPY(SupportObjBottomInfillType);
    COPY(SupportObjBottomInfillDensity); COPY(SupportObjBottomInfillOverlap); COPY(SupportObjBottomOffsetDistance);
    COPY(SupportObjBottomEnlargeSmallSurfaceTo);
    COPY(SupportObjClearance); COPY(SupportObjInfillType); COPY(SupportObjInfillPercentage);
    COPY(SupportObjInfillOverlap); COPY(SupportObjConicBase); COPY(SupportObjConicBottomHeight);
    COPY(SupportObjConeAngle); COPY(SupportObjOffsetDistance); COPY(SupportObjEnlargeSmallSurfaceTo);
    COPY(SupportDebug); COPY(SupportMinLayerHeightThreshold); COPY(SupportMaxLayerHeightThreshold);
    COPY(SupportOffsetInOutDistance);

    // The infill dialogs of the supports and the raft. The advanced infill dialogs are a different
    // type and were handled earlier, where they could also be created on demand.
    InfillDialog* QuickSliceMeshEntry::* const infills[] = {
        &QuickSliceMeshEntry::supportBedTopInfillDialog,   &QuickSliceMeshEntry::supportBedPillarsInfillDialog,
        &QuickSliceMeshEntry::supportBedBottomInfillDialog, &QuickSliceMeshEntry::supportObjTopInfillDialog,
        &QuickSliceMeshEntry::supportObjBottomInfillDialog, &QuickSliceMeshEntry::supportObjPillarsInfillDialog,
        &QuickSliceMeshEntry::raftThinInfillDialog,         &QuickSliceMeshEntry::raftThickInfillDialog};
    for (auto member : infills)
        copyInfillDialog(from->*member, to->*member);
    // The extruder dialogs with a fixed member each, the default extruder among them. The inset
    // extruders are missing here on purpose of their number: they form a list and were copied with
    // their table rows.
    ExtruderDialog* QuickSliceMeshEntry::* const extruders[] = {
        &QuickSliceMeshEntry::supportBedTopExtruderDialog,     &QuickSliceMeshEntry::supportBedBottomExtruderDialog,
        &QuickSliceMeshEntry::supportBedPillarsExtruderDialog, &QuickSliceMeshEntry::supportObjTopExtruderDialog,
        &QuickSliceMeshEntry::supportObjBottomExtruderDialog,  &QuickSliceMeshEntry::supportObjPillarsExtruderDialog,
        &QuickSliceMeshEntry::raftThinExtruderDialog,          &QuickSliceMeshEntry::raftThickExtruderDialog,
        &QuickSliceMeshEntry::raftPerimeterExtruderDialog,     &QuickSliceMeshEntry::defaultExtruderDialog};
    for (auto member : extruders)
        copyExtruderDialog(from->*member, to->*member);

    // The profile marks come last, so whatever the field copies above may have set in them is
    // overwritten with the source's state.
    to->profileStored = from->profileStored;
    to->profilePk = from->profilePk;
    // Copied and not simply set: the copy of an unchanged set counts as unchanged, and the copy of
    // an edited one as edited.
    to->modified = from->modified;
}

#undef COPY
