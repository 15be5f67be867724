// Moving the detailed slicer's form into a layer range of a configuration set.
#include "dialogs/SliceDialog.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QSignalBlocker>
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
#include "dialogs/FormWidgets.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/SliceDialogRangeValues.h"
#include "dialogs/SplitSliceIntervalDialog.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "geometry/Log.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_slice.h"
#include "slicing/infill/InfillKind.h"

using namespace slicerangevalues;

namespace {

double numberOf(const QLineEdit* line) { return line->text().toDouble(); }

// Accepts whole decimal numbers only: "3" gives 3, while "2.5" and empty text give 0.
int integerOf(const QLineEdit* line)
{
    bool ok = false;
    const int value = line->text().toInt(&ok, 10);
    return ok ? value : 0;
}

// A partially checked box counts as on.
int onOf(const QCheckBox* box) { return box->checkState() != Qt::Unchecked ? 1 : 0; }

// A switch copied as checked or unchecked only.
void copySwitch(const QCheckBox* from, QCheckBox* to)
{
    to->setCheckState(from->checkState() != Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

// Reads the whole shown form into slot i of the per-range arrays and into that range's own form.
// The profile key and the modified mark come from the form too, so the form must have been loaded
// for range i beforehand; otherwise the range takes over those of the range shown last.
void SliceMeshEntry::storeLayerRangeFromUI(QWidget* window, SliceRangeForm& form, int i)
{
    Q_UNUSED(window);
    const size_t k = size_t(i);
    // Only rangeForms is measured. The other per-range arrays are indexed with k unchecked, so
    // they must be kept at the same length. A range without a form is left untouched.
    if (i < 0 || k >= rangeForms.size() || rangeForms[k] == nullptr) {
        return;
    }
    // u is the form on screen and r the range's own form, which receives the widget values; the
    // rest goes into records, models and the range's sub-dialogs.
    Ui_slice& u = form.ui;
    Ui_slice& r = *rangeForms[k];
    // the pattern the form's type box shows, confirmed in the infill dialog or not
    const auto infill = [&](Infill f) {
        InfillDialog* dialog = form.infillDialogs[f];
        dialog->setModel(dialog->formModel());
        // The models are indexed by feature first and by range second, as are the extruder and
        // travel ones.
        infillModels[f][k] = dialog->getModel();
    };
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
    // The miter limit is stored twice, as a number in this record and as a widget value in step
    // 16. A load takes the number.
    inset.miterLimit = numberOf(u.offsetMiterLimit);
    // Copies the exact state, a partial check included, unlike copySwitch().
    r.InsetsMergeThinWalls->setCheckState(u.InsetsMergeThinWalls->checkState());
    // 4
    inset.widths.clear();
    // The list is rebuilt from the table after being cleared, so a row deleted in the form does
    // not survive in the record.
    QTableWidget* table = u.InsetsExtrusionWidths;
    for (int row = 0; row < table->rowCount(); ++row) {
        DAOInsetEWConfData entry;
        // The order is simply the row index. A load goes by the position in the list, so both must
        // agree.
        entry.order = row;
        const QTableWidgetItem* width = table->item(row, 0);
        const QTableWidgetItem* overlap = table->item(row, 1);
        // A cell never filled has no item and counts as 0.0.
        entry.extrusionWidth = width != nullptr ? width->data(Qt::DisplayRole).toString().toDouble() : 0.0;
        entry.extrusionOverlap = overlap != nullptr ? overlap->data(Qt::DisplayRole).toString().toDouble() : 0.0;
        inset.widths.append(entry);
    }
    // 5
    insetsExtruders[k].clear();
    // An empty dialog slot still yields a model, with default settings, so that entry n of the
    // list keeps belonging to inset n.
    for (size_t n = 0; n < form.insetExtruderDialogs.size(); ++n) {
        ExtruderModel model;
        if (form.insetExtruderDialogs[n] != nullptr)
            model.copyMainAndRetraction(form.insetExtruderDialogs[n]->getModel());
        model.insetNumber = int(n);
        // The links point into the range's own form, not the one on screen, which goes on to show
        // other ranges. widthCell is null if the range's table has no item there. The model owns
        // neither.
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
    // Editors 0 to 3 are layer start, layer end, print start and print end; loadLayerRangeToUI()
    // relies on the same numbering.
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
    // An empty tree is filled in the shown form first and copied afterwards, so the form and the
    // range end up with the same default.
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
    // Dialogs 0, 1 and 2 belong to the general, top and bottom infill; the load walks its array in
    // this order.
    advancedTopInfillModels[k] = form.advancedInfillDialogs[1]->getModel();
    advancedBottomInfillModels[k] = form.advancedInfillDialogs[2]->getModel();
    copySwitch(u.UseAdvancedInfill, r.UseAdvancedInfill);
    copySwitch(u.UseAdvancedTopInfill, r.UseAdvancedTopInfill);
    copySwitch(u.UseAdvancedBottomInfill, r.UseAdvancedBottomInfill);
}

namespace {

// Six significant digits, trailing zeros dropped: 0.2 gives "0.2" and 0.1234567 gives "0.123457".
// A number that passes through the form on a load and a store is therefore rounded to that.
QString g6(double value) { return QString::number(value, 'g', 6); }

// Every group of values but the print mode, in the order of a store.
void copyRangeValues(const Ui_slice& from, Ui_slice& to, bool printMode)
{
    copyValues(kInfillValues, from, to);
    copyValues(kTopBottomValues, from, to);
    copyValues(kTemperatureValues, from, to);
    copyField(from.Skirt, to.Skirt);
    copyValues(kRaftValues, from, to);
    copyField(from.Brim, to.Brim);
    copyValues(kSupportGeneralValues, from, to);
    copyValues(kSupportBedTopValues, from, to);
    copyValues(kSupportBedBottomValues, from, to);
    copyValues(kSupportBedPillarValues, from, to);
    copyValues(kSupportBedPillarTailValues, from, to);
    copyValues(kSupportObjTopValues, from, to);
    copyValues(kSupportObjBottomValues, from, to);
    copyValues(kSupportObjPillarValues, from, to);
    copyValues(kSupportObjPillarTailValues, from, to);
    copyValues(kSupportTailValues, from, to);
    copyValues(kGCodeHeadValues, from, to);
    copyValues(kGCodeGeneralValues, from, to);
    copyValues(kGCodePrecisionValues, from, to);
    copyValues(kCoolingValues, from, to);
    copyField(from.TravelDebug, to.TravelDebug);
    // A load passes false and a range copy true. Since a store always writes the print mode, a
    // range loaded and then stored takes on the mode the form shows at that moment.
    if (printMode)
        copyValues(kPrintModeValues, from, to);
    copyValues(kTimeEvaluationValues, from, to);
}

}  // namespace

// The range is written with the form's signals and the adhesion, GPX and post-processing
// dialogs' modified() held back: no slot writes over a loaded value, no range is marked.
void SliceMeshEntry::loadLayerRangeToUI(int i, SliceDialog* dialog)
{
    // The reverse of storeLayerRangeFromUI(). It replaces everything the form holds for the
    // previous range without storing it, so a caller that wants to keep those edits stores them
    // first.
    const size_t k = size_t(i);
    if (dialog == nullptr || dialog->form.window == nullptr || i < 0 || k >= rangeForms.size()
        || rangeForms[k] == nullptr)
        return;
    SliceRangeForm& form = dialog->form;
    Ui_slice& u = form.ui;
    const Ui_slice& r = *rangeForms[k];
    QTableWidget* table = u.InsetsExtrusionWidths;
    {
        // The blockers live until the end of this block, past the last write to the form. Anything
        // moved below the closing brace would set off the connected slots again.
        std::vector<QWidget*> widgets;
        collectFormWidgets(form.window, widgets);
        std::vector<QSignalBlocker> blocked;
        // The 6 are the window and the five sub-dialogs added below: 200 widgets reserve 206
        // places, so the vector does not have to grow while it fills.
        blocked.reserve(widgets.size() + 6);
        blocked.emplace_back(form.window);
        for (QWidget* w : widgets)
            blocked.emplace_back(w);
        for (QObject* d : std::initializer_list<QObject*>{form.skirtDialog, form.brimDialog, form.raftDialog,
                                                           form.gpxDialog, form.gcodePPDialog})
            blocked.emplace_back(d);

        // A set other than the dialog's global one has no row in the layers table to refer to, so
        // -1 marks that no range of the table is shown.
        form.shownRange = this == &dialog->globalEntry ? i : -1;
        form.boundsEdited = false;
        // 1
        form.rangeProfileLoaded = profileLoaded[k];
        // Kept in the form so that the next store can write them back to the range.
        form.rangeProfilePk = profilePk[k];
        form.modified = modified[k];
        // 2
        u.layerHeight->setText(g6(slicerConfs[k].sliceInc));
        u.layerStart->setText(g6(slicerConfs[k].sliceFrom));
        u.layerEnd->setText(g6(slicerConfs[k].sliceTo));
        // 3
        const DAOInsetConfData& inset = insetConfs[k];
        u.InsetsCount->setText(QString::number(inset.count));
        u.InsetsCleanupMinimumLength->setText(QString::number(inset.cleanupMinimumLength));
        u.InsetsCleanupMinimumArea->setText(QString::number(inset.cleanupMinimumArea));
        u.offsetMiterLimit->setText(g6(inset.miterLimit));
        // 4
        table->clearContents();
        // The row count follows the stored widths, so rows left from a longer list disappear. The
        // table takes ownership of the items set below.
        table->setRowCount(inset.widths.size());
        table->setColumnCount(2);
        double shell = 0.0;
        for (int row = 0; row < inset.widths.size(); ++row) {
            const DAOInsetEWConfData& entry = inset.widths[row];
            table->setItem(row, 0, new QTableWidgetItem(g6(entry.extrusionWidth)));
            table->setItem(row, 1, new QTableWidgetItem(g6(entry.extrusionOverlap)));
            // Each inset adds its width less its overlap. Two rows of 0.5 with an overlap of 0.1
            // give 0.4 + 0.4 = 0.8 as shell thickness. The sum is for display; a store does not
            // read it back.
            shell += entry.extrusionWidth - entry.extrusionOverlap;
        }
        u.InsetsXYShellThickness->setText(g6(shell));
        // 5
        u.InsetsDebug->setCheckState(inset.debug >= 1 ? Qt::Checked : Qt::Unchecked);
        u.InsetsMergeThinWalls->setCheckState(r.InsetsMergeThinWalls->checkState());
        // 6: the dropped dialogs go once control is back in the event loop
        for (ExtruderDialog* old : form.insetExtruderDialogs) {
            if (old != nullptr)
                old->deleteLater();
        }
        // Emptied at once, so that no pointer to a dialog awaiting deletion stays in the list and
        // slot n is again inset n.
        form.insetExtruderDialogs.clear();
        for (size_t n = 0; n < insetsExtruders[k].size(); ++n) {
            ExtruderDialog* d = dialog->createInsetExtruderDialog(form.window, int(n), false);
            // The model goes in before the widgets are filled from it. The other dialogs below
            // follow the same two steps, because setGUIFromModel() shows whatever model the dialog
            // holds by then.
            d->setModel(insetsExtruders[k][n]);
            d->setGUIFromModel();
            form.insetExtruderDialogs.push_back(d);
        }
        // 7 to 12: values, then each feature's infill model, extruder model and link
        copyRangeValues(r, u, false);
        // Features that have both an infill and an extruder. The names of a pair do not always
        // match: SupportBedPillarsI goes with SupportBedE. Skirt, brim and raft perimeter have no
        // infill and follow in a loop of their own.
        const std::pair<Infill, Extruder> features[] = {
            {InfillI, InfillE}, {TopI, TopE}, {BottomI, BottomE}, {RaftThinI, RaftThinE}, {RaftThickI, RaftThickE},
            {SupportBedTopI, SupportBedTopE}, {SupportBedBottomI, SupportBedBottomE},
            {SupportBedPillarsI, SupportBedE}, {SupportObjTopI, SupportObjTopE},
            {SupportObjBottomI, SupportObjBottomE}, {SupportObjPillarsI, SupportObjE}};
        // The range's values must be in the form by now, since the density test below looks at the
        // text they left.
        for (const auto& [f, e] : features) {
            form.infillDialogs[f]->setModel(infillModels[f][k]);
            form.infillDialogs[f]->setGUIFromModel();
            // a range read from the database has no density text of its own: the pattern's
            InfillDialog* infill = form.infillDialogs[f];
            // Only an empty density is filled in, and only if a pattern is chosen; text the range
            // brought along stays. Some infill dialogs have no such line edit, hence the null
            // test.
            if (infillModels[f][k].base.kind != InfillKindNone && infill->optionalLineEdit != nullptr
                && infill->optionalLineEdit->text().isEmpty())
                infill->optionalLineEdit->setText(infill->getCurrentPercentage());
            form.extruderDialogs[e]->setModel(extruders[e][k]);
            form.extruderDialogs[e]->setGUIFromModel();
            // Ties the infill dialog to the extruder dialog of the same feature, which already
            // shows this range's model.
            form.infillDialogs[f]->setExtruderDialog(form.extruderDialogs[e]);
        }
        for (Extruder e : {SkirtE, RaftPerimeterE, BrimE}) {
            form.extruderDialogs[e]->setModel(extruders[e][k]);
            form.extruderDialogs[e]->setGUIFromModel();
        }
        // The stored dialog is the source here and the shown one the target, the opposite of a
        // store.
        copySkirtDialog(skirtDialogs[k], form.skirtDialog);
        copyRaftDialog(raftDialogs[k], form.raftDialog);
        copyBrimDialog(brimDialogs[k], form.brimDialog);
        // 13
        copyTextEdit(startLayerGCodeEditors[k], &form.gcodeEditors[0]);
        copyTextEdit(endLayerGCodeEditors[k], &form.gcodeEditors[1]);
        copyTextEdit(startGCodeEditors[k], &form.gcodeEditors[2]);
        copyTextEdit(endGCodeEditors[k], &form.gcodeEditors[3]);
        copyGPXDialog(gpxDialogs[k], form.gpxDialog);
        copyGCodePPDialog(gcodePPDialogs[k], form.gcodePPDialog);
        // 14
        for (size_t t = 0; t < tConfs.size(); ++t) {
            form.travelDialogs[t]->setModel(tConfs[t][k]);
            form.travelDialogs[t]->setGUIFromModel();
        }
        // 15
        u.SchedulingTravel->clear();
        // The default tree is built in the range's own form, so a load can change the range: its
        // scheduling is no longer empty afterwards.
        if (r.SchedulingTravel->topLevelItemCount() == 0)
            SliceDialog::buildDefaultSchedulingTree(r.SchedulingTravel);
        copyTreeWidget(r.SchedulingTravel, u.SchedulingTravel);
        // 17
        const DAOPolygonConfData& polygon = polygonConfs[k];
        // The polygon settings come from the record alone; a store puts them there and not into
        // the range's form.
        u.polygonCleanDistance->setText(g6(polygon.cleanDistance));
        u.DebugPolygons->setCheckState(polygon.debug > 0 ? Qt::Checked : Qt::Unchecked);
        u.PerformPolygonsUnion->setCheckState(polygon.performPolygonsUnion > 0 ? Qt::Checked : Qt::Unchecked);
        u.KeepOnlyPolygonShells->setCheckState(polygon.keepShellOnly != 0 ? Qt::Checked : Qt::Unchecked);
        // 18: the inset record's miter limit (step 3) is the stored one; the range's own form
        // is filled only by a store, so after a load it holds the form's default
        copyField(u.offsetMiterLimit, r.offsetMiterLimit);
        // 19
        const AdvancedInfillModel* advanced[3] = {&advancedInfillModels[k], &advancedTopInfillModels[k],
                                                  &advancedBottomInfillModels[k]};
        for (size_t a = 0; a < 3; ++a) {
            form.advancedInfillDialogs[a]->setModel(*advanced[a]);
            form.advancedInfillDialogs[a]->setGUIFromModel();
        }
        copySwitch(r.UseAdvancedInfill, u.UseAdvancedInfill);
        copySwitch(r.UseAdvancedTopInfill, u.UseAdvancedTopInfill);
        copySwitch(r.UseAdvancedBottomInfill, u.UseAdvancedBottomInfill);
    }
    // what the merge slot would have set: the bottom rows follow the loaded merge box
    const bool bottomEnabled = u.MergeTopAndBottomSurfaces->checkState() == Qt::Unchecked;
    // A merge box in any state but unchecked, partial included, greys out the bottom widgets.
    // Their values are still loaded and a later store still writes them.
    for (QWidget* w : std::initializer_list<QWidget*>{u.label_15, u.BottomInfillType, u.label_37, u.BottomDensity,
                                                      u.label_56, u.bottomInfillConfiguration,
                                                      u.bottomExtruderConfiguration, u.BottomInfillOverlap,
                                                      u.SetAdvancedBottomInfill, u.UseAdvancedBottomInfill})
        w->setEnabled(bottomEnabled);
}

// Records and flags as whole copies, the range form's values and sub-dialogs through the
// copy helpers; the copied inset models have no links.
void SliceMeshEntry::copyLayerRange(QWidget* window, SliceMeshEntry* source, int j, SliceRangeForm& form)
{
    Q_UNUSED(window);
    Q_UNUSED(form);
    const size_t k = size_t(j);
    // Both sets need a range with its own form at the same index j; otherwise nothing is copied.
    // source has to be a different set: copied onto itself, the range would lose its inset models
    // and its scheduling tree to the clear() calls below.
    if (source == nullptr || j < 0 || k >= rangeForms.size() || k >= source->rangeForms.size()
        || rangeForms[k] == nullptr || source->rangeForms[k] == nullptr)
        return;
    const Ui_slice& s = *source->rangeForms[k];
    Ui_slice& d = *rangeForms[k];
    // 1 to 5
    profileLoaded[k] = source->profileLoaded[k];
    profilePk[k] = source->profilePk[k];
    modified[k] = source->modified[k];
    slicerConfs[k] = source->slicerConfs[k];
    // The thin-wall box is in none of the value tables, so it needs this line of its own, as in a
    // store and a load.
    d.InsetsMergeThinWalls->setCheckState(s.InsetsMergeThinWalls->checkState());
    insetConfs[k] = source->insetConfs[k];
    insetsExtruders[k].clear();
    for (const ExtruderModel& model : source->insetsExtruders[k]) {
        // A stored model points into its own range's form through sliceForm and widthCell.
        // Starting from a fresh model keeps pointers into the source set out of this one; the next
        // store of the range sets them anew.
        ExtruderModel copy;
        copy.copyMainAndRetraction(model);
        insetsExtruders[k].push_back(copy);
    }
    // 6, 7
    copyRangeValues(s, d, true);
    // Runs over all features, so a feature added to the arrays is copied without a change here,
    // whereas a load needs it in its feature list.
    for (size_t f = 0; f < infillModels.size(); ++f)
        infillModels[f][k] = source->infillModels[f][k];
    for (size_t e = 0; e < extruders.size(); ++e)
        extruders[e][k].copyMainAndRetraction(source->extruders[e][k]);
    // 8
    copySkirtDialog(source->skirtDialogs[k], skirtDialogs[k]);
    copyBrimDialog(source->brimDialogs[k], brimDialogs[k]);
    copyRaftDialog(source->raftDialogs[k], raftDialogs[k]);
    copyGPXDialog(source->gpxDialogs[k], gpxDialogs[k]);
    copyGCodePPDialog(source->gcodePPDialogs[k], gcodePPDialogs[k]);
    copyTextEdit(source->startLayerGCodeEditors[k], startLayerGCodeEditors[k]);
    copyTextEdit(source->endLayerGCodeEditors[k], endLayerGCodeEditors[k]);
    copyTextEdit(source->startGCodeEditors[k], startGCodeEditors[k]);
    copyTextEdit(source->endGCodeEditors[k], endGCodeEditors[k]);
    // 9, 10
    for (size_t t = 0; t < tConfs.size(); ++t)
        tConfs[t][k] = source->tConfs[t][k];
    // The old tree goes first, then an empty source gets the default tree in its own form. The
    // copy can thus alter the source set, but only in that case.
    d.SchedulingTravel->clear();
    if (s.SchedulingTravel->topLevelItemCount() == 0)
        SliceDialog::buildDefaultSchedulingTree(s.SchedulingTravel);
    copyTreeWidget(s.SchedulingTravel, d.SchedulingTravel);
    // 11, 12
    polygonConfs[k] = source->polygonConfs[k];
    // The inset record copied above carries the limit as a number; this line brings the widget
    // text in the range's form along with it.
    copyField(s.offsetMiterLimit, d.offsetMiterLimit);
    advancedInfillModels[k] = source->advancedInfillModels[k];
    advancedTopInfillModels[k] = source->advancedTopInfillModels[k];
    advancedBottomInfillModels[k] = source->advancedBottomInfillModels[k];
    copySwitch(s.UseAdvancedInfill, d.UseAdvancedInfill);
    copySwitch(s.UseAdvancedTopInfill, d.UseAdvancedTopInfill);
    copySwitch(s.UseAdvancedBottomInfill, d.UseAdvancedBottomInfill);
}

namespace {
// Goes through the displayed text, so a number and a string in the cell read alike. A missing cell
// or text that is no number gives 0.0.
double cellValue(QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->data(Qt::DisplayRole).toString().toDouble() : 0.0;
}

// The sign is tested before the cast, because a negative row turned into size_t would become a
// huge index. A row can exist in the table without a range behind it.
bool allocated(const SliceMeshEntry& set, int row)
{
    return row >= 0 && size_t(row) < set.rangeForms.size() && set.rangeForms[size_t(row)] != nullptr;
}
}  // namespace

// Shows the range of the selected table row. The layers table has the last word on height, start
// and end: if the cell says 0.25 and the range's record 0.2, the form shows 0.25 until a store
// brings the record into line.
void SliceDialog::onEditSlice()
{
    if (form.window == nullptr)
        return;
    QTableWidget* table = form.ui.layerWidget;
    if (table->currentItem() == nullptr)
        return;
    const int row = table->currentItem()->row();
    if (!allocated(globalEntry, row)) {
        SLOG_WARNING(Window) << "onEditSlice" << " : no range for row " << row;
        return;
    }
    // Columns 0, 1 and 2 are layer height, start and end. They are read before the load, so
    // nothing it sets off can change them.
    const double height = cellValue(table, row, 0);
    const double start = cellValue(table, row, 1);
    const double end = cellValue(table, row, 2);
    globalEntry.loadLayerRangeToUI(row, this);
    // Must follow the load, which writes the record's own numbers into these three lines. The
    // load's blockers are gone by now, so slots connected to these lines do run.
    form.ui.layerHeight->setText(g6(height));
    form.ui.layerStart->setText(g6(start));
    form.ui.layerEnd->setText(g6(end));
    table->setCurrentCell(row, 0);
    // The load kept the form's signals back, so the displays these two update have to be refreshed
    // by direct calls.
    onSliceEditUpdateLayersInMM();
    onFanSpeedChange();
    // the loaded range's flag and mark; the other ranges keep theirs
    form.window->setWindowModified(form.modified);
}

// Passes every range through the shown form, loading and storing it again, so that numbers typed
// into the layers table reach the ranges' records. Edits in the form not yet stored are
// overwritten by the first load, so the caller stores the shown range beforehand.
void SliceDialog::storeAllLayerRanges()
{
    if (form.window == nullptr)
        return;
    QTableWidget* table = form.ui.layerWidget;
    for (int r = 0; r < table->rowCount(); ++r) {
        // A row without a range is logged and skipped; the rows after it are still stored.
        if (!allocated(globalEntry, r)) {
            SLOG_WARNING(Window) << "storeAllLayerRanges" << " : no range for row " << r;
            continue;
        }
        const double height = cellValue(table, r, 0);
        const double start = cellValue(table, r, 1);
        const double end = cellValue(table, r, 2);
        globalEntry.loadLayerRangeToUI(r, this);
        form.ui.layerHeight->setText(g6(height));
        form.ui.layerStart->setText(g6(start));
        form.ui.layerEnd->setText(g6(end));
        // Stores only after the table's three numbers are in the form, or the record would get its
        // old bounds back. The print mode written is the form's, the same for each range unless a
        // slot changes it on the way.
        globalEntry.storeLayerRangeFromUI(form.window, form, r);
        // Moves the selection along with the form, so after the loop both stand at the last row
        // that has a range.
        table->setCurrentCell(r, 0);
        onSliceEditUpdateLayersInMM();
        onFanSpeedChange();
    }
    // the layers table itself, quietly unless it is wrong; a row without its count (the
    // form's first Base row, a hand-over's rows) is not wrong
    deriveLayerCounts();
    // The split dialog may not exist yet. The check covers the table as a whole and so waits until
    // the rows have been stored and their counts derived.
    if (splitDialog != nullptr)
        splitDialog->checkSplitIntervals(*table, false);
}
