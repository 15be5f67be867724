// Moving the detailed slicer's form into a layer range of a configuration set.
#include "dialogs/SliceDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "app/GCodePPDialog.h"
#include "app/GPXDialog.h"
#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/FormCopy.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/SliceDialogRangeValues.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_slice.h"

using namespace slicerangevalues;

namespace {

double numberOf(const QLineEdit* line) { return line->text().toDouble(); }

int integerOf(const QLineEdit* line)
{
    bool ok = false;
    const int value = line->text().toInt(&ok, 10);
    return ok ? value : 0;
}

int onOf(const QCheckBox* box) { return box->checkState() != Qt::Unchecked ? 1 : 0; }

// A switch copied as checked or unchecked only.
void copySwitch(const QCheckBox* from, QCheckBox* to)
{
    to->setCheckState(from->checkState() != Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

void SliceMeshEntry::storeLayerRangeFromUI(QWidget* window, SliceRangeForm& form, int i)
{
    Q_UNUSED(window);
    const size_t k = size_t(i);
    if (i < 0 || k >= rangeForms.size() || rangeForms[k] == nullptr) {
        return;
    }
    Ui_slice& u = form.ui;
    Ui_slice& r = *rangeForms[k];
    const auto infill = [&](Infill f) { infillModels[f][k] = form.infillDialogs[f]->getModel(); };
    // the whole model, retraction included: a retraction edit must not be lost
    const auto extruder = [&](Extruder e) { extruders[e][k].copyMainAndRetraction(form.extruderDialogs[e]->getModel()); };

    // 1
    profileLoaded[k] = form.rangeProfileLoaded;
    profilePk[k] = form.rangeProfilePk;
    modified[k] = form.modified;
    // 2
    slicerConfs[k].sliceFrom = numberOf(u.layerStart);
    slicerConfs[k].sliceTo = numberOf(u.layerEnd);
    slicerConfs[k].sliceInc = numberOf(u.layerHeight);
    // 3
    DAOInsetConfData& inset = insetConfs[k];
    inset.Name = QStringLiteral("DetailedSlice");
    inset.Description = QString();
    inset.count = integerOf(u.InsetsCount);
    inset.cleanupMinimumArea = integerOf(u.InsetsCleanupMinimumArea);
    inset.cleanupMinimumLength = integerOf(u.InsetsCleanupMinimumLength);
    inset.debug = onOf(u.InsetsDebug);
    inset.miterLimit = numberOf(u.offsetMiterLimit);
    r.InsetsMergeThinWalls->setCheckState(u.InsetsMergeThinWalls->checkState());
    // 4
    inset.widths.clear();
    QTableWidget* table = u.InsetsExtrusionWidths;
    for (int row = 0; row < table->rowCount(); ++row) {
        DAOInsetEWConfData entry;
        entry.order = row;
        const QTableWidgetItem* width = table->item(row, 0);
        const QTableWidgetItem* overlap = table->item(row, 1);
        entry.extrusionWidth = width != nullptr ? width->data(Qt::DisplayRole).toString().toDouble() : 0.0;
        entry.extrusionOverlap = overlap != nullptr ? overlap->data(Qt::DisplayRole).toString().toDouble() : 0.0;
        inset.widths.append(entry);
    }
    // 5
    insetsExtruders[k].clear();
    for (size_t n = 0; n < form.insetExtruderDialogs.size(); ++n) {
        ExtruderModel model;
        if (form.insetExtruderDialogs[n] != nullptr)
            model.copyMainAndRetraction(form.insetExtruderDialogs[n]->getModel());
        model.insetNumber = int(n);
        model.sliceForm = &r;
        model.widthCell = r.InsetsExtrusionWidths->item(int(n), 0);
        insetsExtruders[k].push_back(model);
    }
    // 6, 7
    copyValues(kInfillValues, u, r);
    infill(InfillI);
    extruder(InfillE);
    copyValues(kTopBottomValues, u, r);
    infill(TopI);
    extruder(TopE);
    infill(BottomI);
    extruder(BottomE);
    // 8
    copyValues(kTemperatureValues, u, r);
    // 9
    copyField(u.Skirt, r.Skirt);
    extruder(SkirtE);
    copySkirtDialog(form.skirtDialog, skirtDialogs[k]);
    copyValues(kRaftValues, u, r);
    infill(RaftThinI);
    infill(RaftThickI);
    extruder(RaftThinE);
    extruder(RaftThickE);
    extruder(RaftPerimeterE);
    copyRaftDialog(form.raftDialog, raftDialogs[k]);
    copyField(u.Brim, r.Brim);
    extruder(BrimE);
    copyBrimDialog(form.brimDialog, brimDialogs[k]);
    // 10
    copyValues(kSupportGeneralValues, u, r);
    copyValues(kSupportBedTopValues, u, r);
    infill(SupportBedTopI);
    extruder(SupportBedTopE);
    copyValues(kSupportBedBottomValues, u, r);
    infill(SupportBedBottomI);
    extruder(SupportBedBottomE);
    copyValues(kSupportBedPillarValues, u, r);
    infill(SupportBedPillarsI);
    extruder(SupportBedE);
    copyValues(kSupportBedPillarTailValues, u, r);
    copyValues(kSupportObjTopValues, u, r);
    infill(SupportObjTopI);
    extruder(SupportObjTopE);
    copyValues(kSupportObjBottomValues, u, r);
    infill(SupportObjBottomI);
    extruder(SupportObjBottomE);
    copyValues(kSupportObjPillarValues, u, r);
    infill(SupportObjPillarsI);
    extruder(SupportObjE);
    copyValues(kSupportObjPillarTailValues, u, r);
    copyValues(kSupportTailValues, u, r);
    // 11
    copyValues(kGCodeHeadValues, u, r);
    copyTextEdit(&form.gcodeEditors[0], startLayerGCodeEditors[k]);
    copyTextEdit(&form.gcodeEditors[1], endLayerGCodeEditors[k]);
    copyTextEdit(&form.gcodeEditors[2], startGCodeEditors[k]);
    copyTextEdit(&form.gcodeEditors[3], endGCodeEditors[k]);
    copyValues(kGCodeGeneralValues, u, r);
    copyGPXDialog(form.gpxDialog, gpxDialogs[k]);
    copyGCodePPDialog(form.gcodePPDialog, gcodePPDialogs[k]);
    copyValues(kGCodePrecisionValues, u, r);
    // 12
    copyValues(kCoolingValues, u, r);
    copyField(u.TravelDebug, r.TravelDebug);
    for (size_t t = 0; t < tConfs.size(); ++t)
        tConfs[t][k] = form.travelDialogs[t]->getModel();
    // 13
    copyValues(kPrintModeValues, u, r);
    // 14
    r.SchedulingTravel->clear();
    if (u.SchedulingTravel->topLevelItemCount() == 0)
        SliceDialog::buildDefaultSchedulingTree(u.SchedulingTravel);
    copyTreeWidget(u.SchedulingTravel, r.SchedulingTravel);
    // 15
    copyValues(kTimeEvaluationValues, u, r);
    // 16
    DAOPolygonConfData& polygon = polygonConfs[k];
    polygon.Name = QString();
    polygon.Description = QString();
    polygon.cleanDistance = u.polygonCleanDistance->text().isEmpty() ? 0.0 : numberOf(u.polygonCleanDistance);
    polygon.debug = onOf(u.DebugPolygons);
    polygon.performPolygonsUnion = onOf(u.PerformPolygonsUnion);
    polygon.keepShellOnly = onOf(u.KeepOnlyPolygonShells);
    copyField(u.offsetMiterLimit, r.offsetMiterLimit);
    // 17
    advancedInfillModels[k] = form.advancedInfillDialogs[0]->getModel();
    advancedTopInfillModels[k] = form.advancedInfillDialogs[1]->getModel();
    advancedBottomInfillModels[k] = form.advancedInfillDialogs[2]->getModel();
    copySwitch(u.UseAdvancedInfill, r.UseAdvancedInfill);
    copySwitch(u.UseAdvancedTopInfill, r.UseAdvancedTopInfill);
    copySwitch(u.UseAdvancedBottomInfill, r.UseAdvancedBottomInfill);
}
