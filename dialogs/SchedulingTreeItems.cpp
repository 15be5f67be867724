/*
 * Turns slicer dialog widgets into plain structs for building the print order. One path walks the
 * scheduling tree recursively and keeps its nesting; the other gathers the quick form's fields
 * together with the models of its sub-dialogs. Numbers are parsed by the sectionreaders helpers
 * and are neither checked nor converted to another unit here. Sub-dialogs may be absent and then
 * yield default values, whereas the tree and the quick form must exist.
 */
#include "dialogs/SchedulingTreeItems.h"

#include <QCheckBox>
#include <QDialog>
#include <QTextEdit>
#include <QTreeWidget>

#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/QuickSliceMeshEntry.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SectionReaders.h"
#include "ui_quickSlice.h"

using namespace sectionreaders;

namespace {

// Copies one item and, by recursion, everything below it; children are appended in row order, so
// the result has the same shape and order as the tree.
SchedulingTreeItem plainItem(QTreeWidgetItem* item, int level) {
    // Levels count from 0 at the top, so this opens levels 0 and 1; an item at level 2 is copied
    // but its expansion is left alone.
    if (level < 2) item->setExpanded(true);
    SchedulingTreeItem plain;
    plain.name = item->text(0).toStdString();
    plain.insetsOrder = item->text(1).toStdString();
    for (int i = 0; i < item->childCount(); ++i)
        plain.children.push_back(plainItem(item->child(i), level + 1));
    return plain;
}

// Stands in a default-constructed model for a missing dialog, so callers need no null test of
// their own.
ExtruderModel modelOf(const ExtruderDialog* dialog) {
    return dialog != nullptr ? dialog->getModel() : ExtruderModel();
}

// The switch and the entries are independent: a dialog whose box is off still delivers its
// extruders, and the reader has to look at `switchedOn` before using them.
AdvancedInfillEntries advancedEntries(const AdvancedInfillDialog* dialog, const QCheckBox* box) {
    AdvancedInfillEntries entries;
    // Without a dialog this is false even when the box is ticked, since there are no entries to
    // apply.
    entries.switchedOn = dialog != nullptr && box != nullptr && on(box);
    if (dialog == nullptr) return entries;
    // Taken from the same count that bounds the loop below, so `infillCount` equals the number of
    // extruders pushed.
    entries.infillCount = size_t(dialog->entryCount());
    for (int i = 0; i < dialog->entryCount(); ++i)
        entries.extruders.push_back(dialog->entryExtruder(i));
    return entries;
}

}  // namespace

// Starts the recursion at level 0 for each top-level row; an empty tree gives an empty vector.
std::vector<SchedulingTreeItem> schedulingTreeItems(QTreeWidget* tree) {
    std::vector<SchedulingTreeItem> items;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        items.push_back(plainItem(tree->topLevelItem(i), 0));
    return items;
}

// Reads each widget on its own, including values whose switch is off: `printAcceleration` is
// filled whether or not `hasPrintAcceleration` is set, so users of the struct must test the
// switch.
QuickExtruderFields quickExtruderFields(const Ui_quickSlice* u) {
    QuickExtruderFields f;
    // Whole numbers are parsed strictly: "3" gives 3, while "3.0" gives 0.
    f.insetsCount = whole(u->InsetsCount);
    f.detailedPrintSpeeds = on(u->DetailedPrintSpeeds);
    // Only the chosen unit is recorded. The speeds below keep the typed number, so whoever uses
    // them has to apply this flag: 50 stays 50 under either setting.
    f.speedUnitMmPerSecond = checked(u->SpeedUnitmms);
    f.insetSpeed = decimal(u->InsetSpeed);
    f.lastInsetSpeed = decimal(u->LastInsetSpeed);
    f.infillSpeed = decimal(u->InfillSpeed);
    f.topSpeed = decimal(u->TopSpeed);
    f.bottomSpeed = decimal(u->BottomSpeed);
    f.allPrintSpeed = decimal(u->AllPrintSpeed);
    f.xyMoveSpeed = decimal(u->XYMoveSpeed);
    f.zMoveSpeed = decimal(u->ZMoveSpeed);
    f.xyAvoidCrossingPerimetersSpeed = decimal(u->XYAvoidCrossingPerimetersSpeed);
    f.nozzleSize = decimal(u->ExtruderNozzleSize);
    f.filamentDiameter = decimal(u->FilamentDiameter);
    f.flow = decimal(u->FilamentExtruderFlow);
    f.filamentCost = decimal(u->FilamentCost);
    f.filamentDensity = decimal(u->FilamentDensity);
    f.temperature = decimal(u->ExtruderTemperature);
    f.standbyTemperature = decimal(u->StandbyTemperature);
    f.useStandbyTemperatureOnTC = on(u->UseStandbyTemperatureTC);
    f.blockUntilStandbyTemperature = on(u->BlockUntilStandbyTemperature);
    f.retractionEnabled = on(u->RetractionEnabled);
    f.retractionSpeed = decimal(u->RetractionSpeed);
    f.useRetractionRestartSpeed = on(u->UseRetractionRestartSpeed);
    f.retractionRestartSpeed = decimal(u->RetractionRestartSpeed);
    f.retractionDistance = decimal(u->RetractionDistance);
    f.retractionRestartDistance = decimal(u->RetractionRestartDistance);
    f.liftZ = decimal(u->RetractionLiftZ);
    f.minimumTravelDistance = decimal(u->RetractionMinimumTravelDistance);
    f.minimumExtrusionDistance = decimal(u->RetractionMinimumExtrusionDistance);
    f.toolchangeDistance = decimal(u->RetractionToolChangeDistance);
    f.toolchangeRestartDistance = decimal(u->RetractionToolChangeRestartDistance);
    // The multi-line editors give plain text, with their line breaks kept in the string.
    f.toolChange = u->gCodeToolChange->toPlainText().toStdString();
    f.postToolChange = u->gCodePostToolChange->toPlainText().toStdString();
    f.tool = u->gCodeTool->text().toStdString();
    f.offsetX = decimal(u->gCodeOffsetX);
    f.offsetY = decimal(u->gCodeOffsetY);
    f.offsetZ = decimal(u->gCodeOffsetZ);
    f.useFirmwareRetraction = on(u->UseFirmwareRetraction);
    f.firmwareRetraction = u->FirmwareRetraction->text().toStdString();
    f.firmwareDeRetraction = u->FirmwareDeRetraction->text().toStdString();
    f.hasPrintAcceleration = on(u->hasPrintAcceleration);
    f.printAcceleration = decimal(u->printAcceleration);
    f.hasRetractAcceleration = on(u->hasRetractAcceleration);
    f.retractAcceleration = decimal(u->retractAcceleration);
    f.hasTravelAcceleration = on(u->hasTravelAcceleration);
    f.travelAcceleration = decimal(u->travelAcceleration);
    f.hasXJerk = on(u->hasXJerk);
    f.XJerk = decimal(u->XJerk);
    f.hasYJerk = on(u->hasYJerk);
    f.YJerk = decimal(u->YJerk);
    f.hasZJerk = on(u->hasZJerk);
    f.ZJerk = decimal(u->ZJerk);
    f.hasEJerk = on(u->hasEJerk);
    f.EJerk = decimal(u->EJerk);
    f.hasJunctionDeviation = on(u->hasJunctionDeviation);
    f.JunctionDeviation = decimal(u->JunctionDeviation);
    f.hasFan = on(u->CoolingFanOverrides);
    // A whole number like the inset count, so a typed "50.5" reads 0.
    f.fanSpeed = whole(u->FanSpeed);
    return f;
}

QuickSchedulingSources quickSchedulingSources(QuickSliceMeshEntry& entry) {
    QuickSchedulingSources s;
    const Ui_quickSlice* u = entry.ui;
    s.form = quickExtruderFields(u);
    // One model per dialog in list order, with a default one for a null dialog rather than a gap,
    // so the model at position 2 belongs to the third dialog even if the second is null.
    for (const ExtruderDialog* dialog : entry.insetExtruderDialogs)
        s.insetExtruders.push_back(modelOf(dialog));
    s.supportBedPillars = modelOf(entry.supportBedPillarsExtruderDialog);
    s.supportObjectPillars = modelOf(entry.supportObjPillarsExtruderDialog);
    s.supportBedTop = modelOf(entry.supportBedTopExtruderDialog);
    s.supportBedBottom = modelOf(entry.supportBedBottomExtruderDialog);
    s.supportObjectTop = modelOf(entry.supportObjTopExtruderDialog);
    s.supportObjectBottom = modelOf(entry.supportObjBottomExtruderDialog);
    s.raftPerimeter = modelOf(entry.raftPerimeterExtruderDialog);
    s.raftThin = modelOf(entry.raftThinExtruderDialog);
    s.raftThick = modelOf(entry.raftThickExtruderDialog);
    // Each dialog is paired with its own switch on the form; mixing up a pair would turn on the
    // entries of another infill.
    s.advancedInfill = advancedEntries(entry.advancedInfillDialog, u->UseAdvancedInfill);
    s.advancedTop = advancedEntries(entry.advancedTopDialog, u->UseAdvancedTopInfill);
    s.advancedBottom = advancedEntries(entry.advancedBottomDialog, u->UseAdvancedBottomInfill);
    // Without a raft dialog both heights keep the defaults of the struct. They are passed on as
    // typed, with no conversion to micrometres.
    if (entry.raftDialog != nullptr) {
        s.raft.thick = decimal(entry.raftDialog->ui.ThickSliceLayerHeight);
        s.raft.thin = decimal(entry.raftDialog->ui.ThinSliceLayerHeight);
    }
    return s;
}
