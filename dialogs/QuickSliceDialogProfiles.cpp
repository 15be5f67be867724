// Loading and saving whole quick profiles: every section of the global set, one checksum.
#include "dialogs/QuickSliceDialog.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QInputDialog>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidget>

#include "app/GCodePPDialog.h"
#include "app/GPXDialog.h"
#include "app/PreferencesDialog.h"
#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "geometry/Log.h"
#include "slicing/infill/InfillFactory.h"
#include "store/DAOCooling.h"
#include "store/DAODefaultProfile.h"
#include "tables/TableFrame.h"
#include "store/DAOGCode.h"
#include "store/DAOInfill.h"
#include "store/DAOInfillModel.h"
#include "store/DAOInset.h"
#include "store/DAOPolygon.h"
#include "store/DAOPrinterMode.h"
#include "store/DAOProfileDigest.h"
#include "store/DAOQuickSlicer.h"
#include "store/DAOSlicerConf.h"
#include "store/DAOSupport.h"
#include "store/DAOTConf.h"
#include "slicing/travel/ExtruderModel.h"
#include "store/forms/DAOBrimForms.h"
#include "store/forms/DAORaftForms.h"
#include "store/forms/DAOSkirtForms.h"
#include "store/forms/LoadedValueChecks.h"
#include "store/forms/WriteTransaction.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "ui_extruderConfiguration.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_quickSlice.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/BedParametersDialog.h"

namespace {

// Loads and saves whole quick profiles, section by section, between the database and the widgets
// of globalEntry, feeding one SHA-1 on the way. LoadProfile handles questions, value checks and
// window state around Profile_Load, which leaves skirt, brim, raft and support to
// LoadProfile_Optional. SaveProfile settles the name and runs SaveProfile_Insert inside a
// transaction; sections are written before the rows that hold their keys. Both directions take the
// sections in the same order, because the digest depends on it, and share the dialog lists below,
// whose positions decide which record belongs to which dialog.
QString profileInsetTitle(int row)
{
    return QStringLiteral("Extruder Configuration: Inset @ ") + QString::number(row) + QStringLiteral("[*]");
}

// Expects a point as decimal separator: "1.5" gives 1.5, while "1,5" is unreadable.
double profileNumber(const QLineEdit* field)
{
    return field->text().toDouble();  // an unreadable text is 0
}

// A missing editor counts as an empty text, so a save works without one.
QString profileEditorText(const Ui_gCodeSimpleEditor* editor)
{
    return editor != nullptr ? editor->textEditGCode->toPlainText() : QString();
}

// The 18 travel dialogs in the order the travel section reads and writes them.
std::vector<TravelConfigurationDialog*> profileTravelDialogs(const QuickSliceMeshEntry& e)
{
    // Callers hand over data() without a length, so the list must keep its length and order;
    // moving a dialog would give it the settings stored for another.
    return {e.insetsTConfDialog,
            e.infillsTConfDialog,
            e.topTConfDialog,
            e.bottomTConfDialog,
            e.bedSupportsInsetsTConfDialog,
            e.bedSupportsInfillsTConfDialog,
            e.objSupportsInsetsTConfDialog,
            e.objSupportsInfillsTConfDialog,
            e.skirtInsetsTConfDialog,
            e.brimInsetsTConfDialog,
            e.raftInsetsTConfDialog,
            e.raftInfillsTConfDialog,
            e.bedTopSupportsInfillsTConfDialog,
            e.objTopSupportsInfillsTConfDialog,
            e.objBottomSupportsInfillsTConfDialog,
            e.bedBottomSupportsInfillsTConfDialog,
            e.raftThinInfillsTConfDialog,
            e.raftThickInfillsTConfDialog};
}

// The nine support and raft extruders in the G-code section's order.
std::vector<ExtruderDialog*> profileSectionExtruders(const QuickSliceMeshEntry& e)
{
    // Entry i belongs to models[i] on load and to x[i] on save. Both sides are written for nine,
    // so an entry more or less has to be matched in Profile_Load and SaveProfile_Insert.
    return {e.supportBedTopExtruderDialog,    e.supportBedPillarsExtruderDialog, e.supportObjTopExtruderDialog,
            e.supportObjBottomExtruderDialog, e.supportObjPillarsExtruderDialog, e.supportBedBottomExtruderDialog,
            e.raftPerimeterExtruderDialog,    e.raftThinExtruderDialog,          e.raftThickExtruderDialog};
}

// The six support infills in the support section's order.
std::vector<InfillDialog*> profileSupportInfills(const QuickSliceMeshEntry& e)
{
    // Passed on as a bare pointer on load and on save, so positions and length must agree in both
    // directions.
    return {e.supportBedTopInfillDialog,    e.supportBedPillarsInfillDialog, e.supportObjTopInfillDialog,
            e.supportObjBottomInfillDialog, e.supportObjPillarsInfillDialog, e.supportBedBottomInfillDialog};
}

// The kind is the combo box's index, so reordering the box's items would change what stored rows
// mean. The extrusion width is the nozzle size, not a field of its own.
DAOInfillBaseConfData profileInfillBase(const char* name, const QComboBox* kind, const QLineEdit* overlap,
                                        double nozzle)
{
    DAOInfillBaseConfData base;
    base.Name = QString::fromLatin1(name);
    base.overlap = profileNumber(overlap);
    base.extrusionWidth = nozzle;
    base.kind = kind->currentIndex();
    return base;
}

}  // namespace

// ---- loading ---------------------------------------------------------------------------

void QuickSliceDialog::LoadProfile(bool forceLoading)
{
    if (quickProfileTable == nullptr || db == nullptr)
        return;
    // Checked even for a forced load, because the key comes from the selected row.
    if (quickProfileTable->currentIndex().row() < 0) {
        QMessageBox::information(quickProfileTable, tr("Load Profile"), tr("Please select a profile to load"),
                                 QMessageBox::Ok);
        return;
    }
    if (!forceLoading
        && QMessageBox::question(quickProfileTable, tr("Load Profile"), tr("Are you sure you want to load this profile ?"),
                                 QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::No)
        return;
    // Both marks go down before the first read, so a load that fails halfway is not taken for a
    // stored profile. The widgets keep what was read up to then.
    profileLoaded = false;
    globalEntry.profileStored = false;
    const qulonglong key = quickProfileTable->getCurrentPk();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.reset();
    // The last argument, true, switches off the checksum question at the end of Profile_Load, so a
    // changed checksum passes without a word here.
    if (Profile_Load(*db, key, hash, true) != 0) {
        QMessageBox::critical(window, tr("DB Issue"), tr("Profile_Load"), QMessageBox::Ok);
        return;
    }
    DAOProfileDigest::logLine("LoadProfile", " Computed SHA1 = ", hash);
    if (!readOnly) {
        // a load reads: the choice is kept where the file takes it, and nothing waits on it
        DAODefaultProfile::KeepChoice(&DAODefaultProfile::SaveDefaultProfile_PrinterQuickSlice,
                                      printerTable, printerConfTable, quickProfileTable, db,
                                      "LoadProfile");
        double volumeX = 0, volumeY = 0, volumeZ = 0, gridX = 0, gridY = 0;
        double positionX = 0, positionY = 0, positionZ = 0;
        int bedShape = 0;
        bool enabledModel = false;
        QString file, material;
        if (printerTable != nullptr)
            printerTable->getCurrentBedProperties(volumeX, volumeY, volumeZ, gridX, gridY, bedShape, enabledModel,
                                                  file, material, positionX, positionY, positionZ);
        // The bed takes its size and model from the selected printer, and onBedParameters runs
        // after both updates so that it works on the new values.
        if (viewer != nullptr && viewer->bedParametersDialog != nullptr) {
            BedParametersDialog* bed = viewer->bedParametersDialog;
            bed->updateProperties(volumeX, volumeY, volumeZ, gridX, gridY, bedShape);
            bed->updateModelProperties(enabledModel, file, material, QString::number(positionX, 'g', 6),
                                       QString::number(positionY, 'g', 6), QString::number(positionZ, 'g', 6));
            bed->onBedParameters();
            if (viewer->preferencesDialog != nullptr)
                viewer->preferencesDialog->setPreferences();
        }
    }
    // The handlers run once more on the finished set, as Profile_Load ends with a second read of
    // the profile row into the same widgets.
    onQuickSliceEditUpdateLayersInMM();
    onFanSpeedChange();
    // a stored value no slice can use is said now, on its page, not first at Slice
    std::vector<LoadedValueChecks::Fault> faults =
        readOnly ? std::vector<LoadedValueChecks::Fault>() : LoadedValueChecks::nonFiniteFields(globalEntry.ui->tabWidget);
    // and the values the job's check would refuse at Slice
    if (!readOnly)
        for (const LoadedValueChecks::Fault& f :
             LoadedValueChecks::outOfRangeFields(globalEntry.ui->tabWidget, rangeFieldsOf(&globalEntry)))
            faults.push_back(f);
    // Non-finite values were collected before the out-of-range ones, so when there are any of them
    // the page brought forward is that of the first. The profile counts as loaded all the same.
    if (!faults.empty()) {
        LoadedValueChecks::bringForward(faults.front());
        QMessageBox::warning(window, tr("Load Profile"),
                             tr("The profile holds values that cannot be sliced:") + QStringLiteral("\n")
                                 + LoadedValueChecks::describe(faults).join(QStringLiteral("\n")) + QStringLiteral("\n")
                                 + tr("Please correct them before slicing."),
                             QMessageBox::Ok);
    } else if (!forceLoading && !readOnly) {
        // Left out for a forced load, such as the one at the first opening, so the dialog comes up
        // without a box when all is well.
        QMessageBox::information(window, tr("Load Profile"), tr("Profile loaded, ready to slice"), QMessageBox::Ok);
    }
    if (viewer != nullptr && viewer->statusBar != nullptr)
        viewer->statusBar->showMessage(tr("QuickSlice profile loaded"));
    updateWindowTitle();
    // Profile_Load cleared these marks already, but the two handlers above ran after it, so they
    // are cleared again at the end.
    window->setWindowModified(false);
    modified = false;
    globalEntry.modified = false;
}

// Gives 0 on success; otherwise the failed step has been shown and its code comes back. Values go
// straight into the widgets, so a failure leaves the earlier sections changed. The digest depends
// on the order of the sections, so a step moved here has to move in SaveProfile_Insert too.
int QuickSliceDialog::Profile_Load(QSqlDatabase& myDB, qulonglong fk, QCryptographicHash& loadSha1,
                                   bool checkSumChange)
{
    QuickSliceMeshEntry& e = globalEntry;
    Ui_quickSlice* ui = e.ui;
    if (ui == nullptr)
        return -1;
    auto failed = [this, &myDB](const char* step, int code) {
        return WriteTransaction::showStepFailure(window, tr("DB Issue"), tr(step), myDB, code);
    };
    auto log = [&loadSha1](const char* label) { DAOProfileDigest::logLine("Profile_Load", label, loadSha1); };
    const qlonglong key = qlonglong(fk);

    // The profile row is read twice, into set A here and set B near the end. A supplies the stored
    // checksum for the comparison, and B is what gets hashed.
    DAOQuickProfileData profileA, profileB;
    DAOQuickFirstLayerData firstLayerA, firstLayerB;
    DAOPrinterModeConfData modeA, modeB;
    int r = DAOQuickSlicer::LoadProfile_QuickSliceToGUI(myDB, key, ui, infillFactory, profileA, firstLayerA, modeA,
                                                        e.startGCodeEditor, e.endGCodeEditor,
                                                        e.startLayerGCodeEditor, e.endLayerGCodeEditor);
    if (r != 0)
        return failed("LoadProfile_QuickSlice", r);

    // The profile row does not name its sections itself: the map gives the slicer configuration,
    // and that row gives the section keys.
    qlonglong slicerConfKey = -1;
    if ((r = DAOQuickSlicer::LoadProfile_Map(myDB, key, slicerConfKey)) != 0)
        return failed("LoadProfile_Map", r);

    qlonglong polygonKey = -1, insetKey = -1, skinKey = -1, travelKey = -1, gcodeKey = -1, coolingKey = -1;
    qlonglong skirtKey = -1, brimKey = -1, raftKey = -1, supportKey = -1;
    bool hasSkirt = false, hasBrim = false, hasRaft = false, hasSupport = false;
    DAOSlicerConfData range;
    if ((r = DAOSlicerConf::LoadProfile_SlicerConf(myDB, slicerConfKey, polygonKey, insetKey, skinKey, travelKey,
                                                   gcodeKey, coolingKey, hasSkirt, skirtKey, hasBrim, brimKey,
                                                   hasRaft, raftKey, hasSupport, supportKey, range))
        != 0)
        return failed("LoadProfile_SlicerConf", r);
    // A limit above 0 ticks the box, anything else clears it: 12.5 shows as ticked with "12.5",
    // and 0 as unticked with "0". The save writes 0 for an unticked box, so the two agree.
    auto showLimit = [](QCheckBox* box, QLineEdit* field, double value) {
        box->setChecked(value > 0);
        field->setText(value > 0 ? QString::number(value, 'g', 6) : QStringLiteral("0"));
    };
    // Shown here but hashed near the end with the rest of the range record, as the save writes
    // that row after the sections.
    showLimit(ui->SliceFrom, ui->sliceFrom, range.sliceFrom);
    showLimit(ui->SliceTo, ui->sliceTo, range.sliceTo);

    if ((r = DAOPolygon::LoadProfile_PolygonQuickSlice(&myDB, polygonKey, ui, &loadSha1)) != 0)
        return failed("LoadProfile_Polygon", r);
    log(" Computed SHA1 Polygon = ");

    if ((r = DAOInset::LoadProfile_InsetQuickSlice(&myDB, insetKey, ui, &loadSha1)) != 0)
        return failed("LoadProfile_Inset", r);
    // the dialogs of rows that stay are reused: the G-code section gives each its stored
    // extruder, and a row without one gets a new dialog there
    const size_t keptInsets = std::min(e.insetExtruderDialogs.size(), size_t(ui->InsetsExtrusionWidths->rowCount()));
    // Has to follow the count above, since it resizes the dialog list: with 3 dialogs and 5 rows,
    // 3 are kept and the dialogs of rows 3 and 4 are new.
    if (ui->UseAdvancedInsets->isChecked())
        rebuildInsetExtruderDialogs();
    log(" Computed SHA1 Inset = ");

    if ((r = DAOInfill::LoadProfile_InfillQuickSlice(&myDB, skinKey, ui, e.advancedInfillDialog,
                                                     e.advancedTopDialog, e.advancedBottomDialog, &loadSha1))
        != 0)
        return failed("LoadProfile_Infill", r);
    log(" Computed SHA1 Infill = ");

    const std::vector<TravelConfigurationDialog*> travel = profileTravelDialogs(e);
    if ((r = DAOTConf::LoadProfile_TravelComputationQuickSlice(&myDB, travelKey, ui, travel.data(), &loadSha1)) != 0)
        return failed("LoadProfile_TravelComputation", r);
    ui->SchedulingTravel->expandAll();
    log(" Computed SHA1 TravelComputation = ");

    ExtruderModel models[9];
    QList<ExtruderModel> insets;
    // Fills the nine section extruders and the list of inset extruders in one read; the models
    // reach the dialogs in the steps below.
    if ((r = DAOGCode::LoadProfile_GCodeQuickSlice(myDB, gcodeKey, ui, insets, &e.gcodePPDialog->ui,
                                                   &e.gpxDialog->ui, models[0], models[1], models[2], models[3],
                                                   models[4], models[5], models[6], models[7], models[8],
                                                   &loadSha1))
        != 0)
        return failed("LoadProfile_GCode", r);
    const std::vector<ExtruderDialog*> extruders = profileSectionExtruders(e);
    for (size_t i = 0; i < extruders.size(); ++i)
        extruders[i]->setModel(models[i]);
    // Both are needed, the ticked box and at least one stored extruder; otherwise the inset
    // dialogs get no model from this profile.
    const bool advancedInsets = ui->UseAdvancedInsets->isChecked() && !insets.isEmpty();
    // Reused dialogs beyond the stored extruders are replaced, so that they do not show the
    // previous profile's values. With 3 kept and 2 stored, row 2 is renewed; with none stored, all
    // 3 are.
    if (ui->UseAdvancedInsets->isChecked())
        for (size_t i = advancedInsets ? size_t(insets.size()) : 0; i < keptInsets; ++i)
            renewInsetExtruderDialog(int(i));
    // Bounded by both lists: stored extruders beyond the table's rows are passed over.
    if (advancedInsets)
        for (int i = 0; i < insets.size() && size_t(i) < e.insetExtruderDialogs.size(); ++i)
            e.insetExtruderDialogs[size_t(i)]->setModel(insets[i]);
    // The models were set above; this step carries them into the dialogs' fields.
    for (ExtruderDialog* d : extruders)
        d->setGUIFromModel();
    if (advancedInsets)
        for (ExtruderDialog* d : e.insetExtruderDialogs)
            d->setGUIFromModel();
    setExtruderDialogFromDefaultExtruder(e.defaultExtruderDialog);
    log(" Computed SHA1 GCode = ");

    if ((r = DAOCooling::LoadProfile_Cooling(&myDB, coolingKey, ui, nullptr, &loadSha1)) != 0)
        return failed("LoadProfile_Cooling", r);
    onFanFirstLayerSpeedChange();
    log(" Computed SHA1 Cooling = ");

    // A key of -1 turns into all bits set here and back into -1 inside the callee, so a missing
    // section survives the two casts.
    if ((r = LoadProfile_Optional(myDB, hasSkirt, qulonglong(skirtKey), hasBrim, qulonglong(brimKey), hasRaft,
                                  qulonglong(raftKey), hasSupport, qulonglong(supportKey), loadSha1))
        != 0)
        return failed("LoadProfile_Optional", r);
    log(" Computed SHA1 Optional = ");

    // the profile row stands over what the sections wrote into the same widgets
    if ((r = DAOQuickSlicer::LoadProfile_QuickSliceToGUI(myDB, key, ui, infillFactory, profileB, firstLayerB, modeB,
                                                         e.startGCodeEditor, e.endGCodeEditor,
                                                         e.startLayerGCodeEditor, e.endLayerGCodeEditor))
        != 0)
        return failed("LoadProfile_QuickSlice", r);

    // These four records are hashed after all the sections. SHA-1 depends on the order of its
    // input, so swapping two of them would make an unchanged profile look changed.
    DAOSlicerConf::Sha1_SlicerConf(range, &loadSha1);
    log(" Computed SHA1 SlicerConf = ");
    DAOQuickSlicer::Sha1_QuickConf(profileB, &loadSha1);
    log(" Computed SHA1 QuickSlice = ");
    DAOQuickSlicer::Sha1_FirstLayer(firstLayerB, &loadSha1);
    log(" Computed SHA1 QuickSlicerFirstLayer = ");
    DAOPrinterMode::Sha1_PrinterModeConf(modeB, &loadSha1);
    log(" Computed SHA1 QuickConf = ");

    const QString computed = DAOProfileDigest::hexText(loadSha1);
    // One chain where each part guards the next: the question comes just when the caller allows it
    // and the checksums differ, the update runs on Yes, and a failed update ends the load. On No
    // the stored checksum stays and the load still succeeds.
    if (!checkSumChange && DAOProfileDigest::differs(profileA.sha1, loadSha1)
        && QMessageBox::question(window, tr("Checksum change"),
                                 tr("The checksum of the profile changed, do you want to update it ?"),
                                 QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes
        && (r = DAOQuickSlicer::UpdateProfile_QuickConf(myDB, key, &loadSha1)) != 0)
        return failed("UpdateProfile_QuickSlice", r);

    // Reached when all sections have been read, so these members do not describe a half-loaded
    // profile.
    profileLoaded = true;
    loadedProfilePk = fk;
    loadedProfileSha1 = computed;
    modified = false;
    e.profileStored = true;
    e.profilePk = fk;
    e.modified = false;
    window->setWindowModified(false);
    return 0;
}

// Brings the list to one dialog per row of the widths table and ties each to its row and cell.
// Dialogs of rows that remain are kept, with their settings; Profile_Load renews those that turn
// out to have no stored extruder.
void QuickSliceDialog::rebuildInsetExtruderDialogs()
{
    QTableWidget* table = globalEntry.ui->InsetsExtrusionWidths;
    std::vector<ExtruderDialog*>& dialogs = globalEntry.insetExtruderDialogs;
    const int rows = table->rowCount();
    // the replaced dialogs go: a reload must not leave its predecessors with the viewer
    for (size_t i = size_t(rows); i < dialogs.size(); ++i)
        delete dialogs[i];
    // The surplus dialogs were deleted first, as shrinking the list just drops the pointers.
    // Growing adds nulls, which the loop turns into dialogs.
    dialogs.resize(size_t(rows), nullptr);
    for (int i = 0; i < rows; ++i) {
        if (dialogs[size_t(i)] == nullptr)
            renewInsetExtruderDialog(i);
        ExtruderDialog* dialog = dialogs[size_t(i)];
        QTableWidgetItem* cell = table->item(i, 0);
        // A row without a cell gets one reading "0", owned by the table, so the dialog has a cell
        // to point at.
        if (cell == nullptr) {
            cell = new QTableWidgetItem(QStringLiteral("0"));
            table->setItem(i, 0, cell);
        }
        // Renewed for kept dialogs too: a reload may have replaced the table's cells, and an old
        // widthCell would then point at freed memory.
        dialog->setWindowTitle(profileInsetTitle(i));
        dialog->widthCell = cell;
        dialog->quickSliceForm = globalEntry.ui;
        dialog->row = i;
        table->setCurrentItem(cell);
    }
}

// Replaces the dialog of one row, or fills an empty slot. A row outside the list is ignored, so
// the list must have been sized before.
void QuickSliceDialog::renewInsetExtruderDialog(int row)
{
    std::vector<ExtruderDialog*>& dialogs = globalEntry.insetExtruderDialogs;
    if (row < 0 || size_t(row) >= dialogs.size())
        return;
    auto* dialog = new ExtruderDialog(viewer);
    dialog->setWindowTitle(profileInsetTitle(row));
    // The dialog is connected to itself, so the connection ends with it and nothing has to be
    // undone when it is replaced.
    connect(dialog, SIGNAL(accepted()), dialog, SLOT(updateExtrusionWidth()), Qt::UniqueConnection);
    ExtruderDialog* old = dialogs[size_t(row)];
    // The new dialog takes over the cell before the old one is deleted. In an empty slot there is
    // none to take over, and rebuildInsetExtruderDialogs sets it right after.
    if (old != nullptr) {
        dialog->widthCell = old->widthCell;
        delete old;
    }
    dialog->quickSliceForm = globalEntry.ui;
    dialog->row = row;
    dialogs[size_t(row)] = dialog;
}

// Reads the four sections in the order in which SaveProfile_InsertOptional writes them. The
// support flag is unnamed and has no effect: that section is read in any case, just as its key is
// stored in any case.
int QuickSliceDialog::LoadProfile_Optional(QSqlDatabase& myDB, bool hasSkirt, qulonglong fk_skirtconf, bool hasBrim,
                                           qulonglong fk_brimconf, bool hasRaft, qulonglong fk_raftconf, bool,
                                           qulonglong fk_supportconf, QCryptographicHash& loadSha1)
{
    QuickSliceMeshEntry& e = globalEntry;
    Ui_quickSlice* ui = e.ui;
    if (ui == nullptr)
        return -1;
    auto failed = [this, &myDB](const char* step, int code) {
        return WriteTransaction::showStepFailure(window, tr("DB Issue"), tr(step), myDB, code);
    };
    int r = DAOSkirt::LoadProfile_Skirt(&myDB, hasSkirt, qlonglong(fk_skirtconf), ui, nullptr, &e.skirtDialog->ui,
                                        &loadSha1);
    if (r != 0)
        return failed("LoadProfile_Skirt", r);
    r = DAOBrim::LoadProfile_Brim(&myDB, hasBrim, qlonglong(fk_brimconf), ui, nullptr, &e.brimDialog->ui, &loadSha1);
    if (r != 0)
        return failed("LoadProfile_Brim", r);
    // Filled by the raft read and held back until the dialogs are linked and updated below.
    DAOInfillModel thin, thick;
    r = DAORaft::LoadProfile_Raft(&myDB, hasRaft, qlonglong(fk_raftconf), ui, nullptr, &e.raftDialog->ui, thin, thick,
                                  &loadSha1);
    if (r != 0)
        return failed("LoadProfile_Raft", r);
    // Links each infill dialog with its extruder dialog, which got its model from the G-code
    // section before this method was called.
    QuickSliceMeshEntry::link(e.raftThinInfillDialog, e.raftThinExtruderDialog);
    QuickSliceMeshEntry::link(e.raftThickInfillDialog, e.raftThickExtruderDialog);
    e.raftThinInfillDialog->onUpdate();
    e.raftThickInfillDialog->onUpdate();
    // Set after onUpdate, so the stored values stand over whatever the update wrote.
    e.raftThinInfillDialog->setModel(thin);
    e.raftThickInfillDialog->setModel(thick);

    const std::vector<InfillDialog*> supports = profileSupportInfills(e);
    r = DAOSupport::LoadProfile_SupportQuickSlice(&myDB, qlonglong(fk_supportconf), ui, supports.data(), &loadSha1);
    if (r != 0)
        return failed("LoadProfile_Support", r);
    // Unlike the raft, the support infills were filled by the read itself, so they are linked and
    // updated afterwards with no model to set.
    QuickSliceMeshEntry::link(e.supportBedTopInfillDialog, e.supportBedTopExtruderDialog);
    QuickSliceMeshEntry::link(e.supportBedPillarsInfillDialog, e.supportBedPillarsExtruderDialog);
    QuickSliceMeshEntry::link(e.supportObjTopInfillDialog, e.supportObjTopExtruderDialog);
    QuickSliceMeshEntry::link(e.supportObjBottomInfillDialog, e.supportObjBottomExtruderDialog);
    QuickSliceMeshEntry::link(e.supportObjPillarsInfillDialog, e.supportObjPillarsExtruderDialog);
    QuickSliceMeshEntry::link(e.supportBedBottomInfillDialog, e.supportBedBottomExtruderDialog);
    for (InfillDialog* d : {e.supportBedTopInfillDialog, e.supportBedBottomInfillDialog,
                            e.supportBedPillarsInfillDialog, e.supportObjTopInfillDialog,
                            e.supportObjBottomInfillDialog, e.supportObjPillarsInfillDialog})
        d->onUpdate();
    return 0;
}

// ---- saving ----------------------------------------------------------------------------

void QuickSliceDialog::SaveProfile()
{
    if (quickProfileTable == nullptr || db == nullptr)
        return;
    // All bits set stands for no bundle, whether the table is missing or has no usable row.
    auto printerConfKey = [this]() {
        return printerConfTable != nullptr ? qulonglong(printerConfTable->getCurrentPk()) : qulonglong(-1);
    };
    // a profile belongs to a bundle: stored without one it would be listed under none
    if (printerConfKey() == qulonglong(-1)) {
        SLOG_WARNING(Store) << "SaveProfile" << " : no bundle selected, nothing saved";
        QMessageBox::critical(window, tr("Save Profile"),
                              tr("Please select a printer configuration to save the profile in."), QMessageBox::Ok);
        return;
    }
    // the save's transaction kept after a save that gave 0 (a refused commit says why), else
    // taken back with the box of the save
    const auto kept = [](WriteTransaction& write, int saved) {
        // A save that went well still counts as kept only if the commit does, so callers set their
        // members after this answer and not after the insert.
        if (saved == 0)
            return write.commit();
        write.rollback();
        SLOG_ERROR(Store) << "SaveProfile" << " : SaveProfile_Insert failed, nothing kept";
        write.showFailure();  // the cause of the refused statement
        return false;
    };
    qulonglong fkPrinterConf = qulonglong(-1);
    // Stays true when no row is selected or the user answers No, both of which store a new profile
    // under a name asked for below. Yes overwrites and skips that; Cancel leaves at once.
    bool askName = true;
    if (quickProfileTable->currentIndex().row() >= 0) {
        QMessageBox question(QMessageBox::NoIcon, QString(), tr("Do you want to overwrite the selected profile ?"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, quickProfileTable);
        question.setDefaultButton(QMessageBox::Yes);
        const int answer = question.exec();
        if (answer == QMessageBox::Cancel || (answer != QMessageBox::Yes && answer != QMessageBox::No))
            return;
        fkPrinterConf = printerConfKey();
        if (answer == QMessageBox::Yes) {
            // nothing is removed unless the whole save can be written
            WriteTransaction write(*db, window, tr("Save Profile"), tr("Cannot save the profile"));
            if (!write.started())
                return;
            // Name, description and key come from the selected row, so they are read before
            // DeleteEntry takes it away.
            const QString name = quickProfileTable->getCurrentName();
            const QString description = quickProfileTable->getCurrentDescription();
            const qulonglong oldKey = quickProfileTable->getCurrentPk();
            // The stored row is about to go, so the marks are down before it does and stay down if
            // the save fails.
            profileLoaded = false;
            globalEntry.profileStored = false;
            quickProfileTable->DeleteEntry(true, true);
            QCryptographicHash hash(QCryptographicHash::Sha1);
            hash.reset();
            qulonglong newKey = 0;
            // An overwrite is a delete and an insert, so the profile comes back under a new key
            // although name and description are the old ones.
            int r = SaveProfile_Insert(*db, name, description, fkPrinterConf, newKey, hash);
            // what named the replaced row names the new one
            if (r == 0 && oldKey != qulonglong(-1)
                && (r = DAOQuickSlicer::RepointProfile(*db, qlonglong(oldKey), qlonglong(newKey))) != 0)
                QMessageBox::critical(window, tr("DB Issue"), tr("RepointProfile"), QMessageBox::Ok);
            // a save or a commit that fails keeps nothing: the old profile stays where it was
            if (!kept(write, r)) {
                // The rollback has brought the deleted row back, and the table has to be read
                // again to show it.
                quickProfileTable->updateModel();
                return;
            }
            profileLoaded = true;
            loadedProfilePk = newKey;
            loadedProfileSha1 = DAOProfileDigest::hexText(hash);
            // Per-mesh entries remember their profile by key. If profile 7 was rewritten as 12,
            // entries holding 7 now hold 12; otherwise
            // buildMapTreeWidgetItemToQuickSliceConfiguration would hand out a key that is gone.
            if (oldKey != qulonglong(-1))
                for (auto& item : meshEntries)
                    if (item.second != nullptr && item.second->profilePk == oldKey)
                        item.second->profilePk = newKey;
            askName = false;
            if (viewer != nullptr && viewer->statusBar != nullptr)
                viewer->statusBar->showMessage(tr("Profile saved"));
        }
    } else {
        fkPrinterConf = printerConfKey();
    }

    if (askName) {
        bool ok = false;
        const QString name = QInputDialog::getText(quickProfileTable, tr("Please set the name of the Profile"),
                                                   tr("Name"), QLineEdit::Normal, QString(), &ok);
        // a cancelled name writes nothing and leaves the modified mark as it was
        if (!ok || name.isEmpty()) return;
        // Names are checked within the chosen bundle and before the transaction starts, so a taken
        // name costs no rollback.
        if (TableFrame::refuseTakenName(
                window, *db, tr("Save Profile"), QStringLiteral("quickslicerprofile"),
                QStringLiteral("FK_PRINTERCONF"), qlonglong(fkPrinterConf), name))
            return;
        {
            WriteTransaction write(*db, window, tr("Save Profile"), tr("Cannot save the profile"));
            if (!write.started())
                return;
            QCryptographicHash hash(QCryptographicHash::Sha1);
            hash.reset();
            qulonglong newKey = 0;
            // The block ends the transaction object's life before the table is read again below. A
            // profile saved under a new name starts with an empty description.
            if (!kept(write, SaveProfile_Insert(*db, name, QString(), fkPrinterConf, newKey, hash)))
                return;
            profileLoaded = true;
            loadedProfilePk = newKey;
            loadedProfileSha1 = DAOProfileDigest::hexText(hash);
            globalEntry.profileStored = true;
            globalEntry.profilePk = newKey;
            if (viewer != nullptr && viewer->statusBar != nullptr)
                viewer->statusBar->showMessage(tr("Profile saved"));
            DAOProfileDigest::logLine("SaveProfile", " Saved SHA1 = ", hash);
        }
    }

    quickProfileTable->updateModel();
    // The saved row has a new key after an overwrite as well, so it is selected by that key. The
    // default choice is stored next from the same tables and needs the right row selected.
    quickProfileTable->selectRecord(qlonglong(loadedProfilePk));
    // The profile is already committed at this point: a failure here is shown, but the save stands
    // and the marks below are cleared.
    if (DAODefaultProfile::SaveDefaultProfile_PrinterQuickSlice(printerTable, printerConfTable, quickProfileTable, db)
        != 0)
        QMessageBox::critical(window, tr("DB Issue"), tr("SaveDefaultProfile_Printer"), QMessageBox::Ok);
    window->setWindowModified(false);
    modified = false;
    globalEntry.modified = false;
    updateWindowTitle();
}

// Writes all sections and then the rows that refer to them, and gives 0 or the code of the failed
// step. It starts no transaction itself, so the caller must hold one or a failure would leave
// stray rows. The new key is handed out at the very end and is untouched on failure.
int QuickSliceDialog::SaveProfile_Insert(QSqlDatabase& myDB, QString name, QString description,
                                         qulonglong fk_printerconf, qulonglong& pk_quickconf, QCryptographicHash& sha1)
{
    QuickSliceMeshEntry& e = globalEntry;
    Ui_quickSlice* ui = e.ui;
    if (ui == nullptr)
        return -1;
    auto failed = [this, &myDB](const char* step, int code) {
        return WriteTransaction::showStepFailure(window, tr("DB Issue"), tr(step), myDB, code);
    };
    auto log = [&sha1](const char* label) { DAOProfileDigest::logLine("SaveProfile_Insert", label, sha1); };
    const qlonglong printerConf = qlonglong(fk_printerconf);

    qlonglong polygonKey = -1;
    int r = DAOPolygon::SaveProfile_InsertPolygonQuickSlice(&myDB, printerConf, ui, polygonKey, &sha1);
    if (r != 0)
        return failed("SaveProfile_InsertPolygon", r);
    log(" Computed SHA1 Polygon = ");

    qlonglong insetKey = -1;
    if ((r = DAOInset::SaveProfile_InsertInsetQuickSlice(&myDB, printerConf, ui, insetKey, &sha1)) != 0)
        return failed("SaveProfile_InsertInset", r);
    log(" Computed SHA1 Inset = ");

    // infill bases, then one pattern row each, then the templates and the skin row
    const double nozzle = profileNumber(ui->ExtruderNozzleSize);
    // Merged surfaces share one base, which makes two bases in all, infill and shared; otherwise
    // there are three: infill, top and bottom. The shared base takes its values from the top's
    // fields.
    const bool merged = ui->MergeTopAndBottomSurfaces->isChecked();
    const DAOInfillBaseConfData infillBase =
        profileInfillBase("QuickSlice_Infill", ui->InfillType, ui->InfillOverlap, nozzle);
    const DAOInfillBaseConfData sharedBase =
        profileInfillBase("QuickSlice_TopBottom", ui->TopInfillType, ui->TopInfillOverlap, nozzle);
    const DAOInfillBaseConfData topBase =
        profileInfillBase("QuickSlice_Top", ui->TopInfillType, ui->TopInfillOverlap, nozzle);
    const DAOInfillBaseConfData bottomBase =
        profileInfillBase("QuickSlice_Bottom", ui->BottomInfillType, ui->BottomInfillOverlap, nozzle);
    // A base not written keeps -1, so the code below must pick its key by the same merged flag.
    qlonglong infillKey = -1, sharedKey = -1, topKey = -1, bottomKey = -1;
    // The base enters the digest after its row was written; the pattern and template writers are
    // given the digest to feed themselves.
    auto writeBase = [&](const DAOInfillBaseConfData& base, qlonglong& key) {
        const int status = DAOInfill::SaveProfile_InsertInfillBaseHelper(&myDB, base, printerConf, key);
        if (status == 0)
            DAOInfill::Sha1_InfillBase(base, &sha1);
        return status;
    };
    // Each write depends on the one before having given 0, so the first failure skips the rest and
    // its code is what gets reported.
    r = writeBase(infillBase, infillKey);
    if (r == 0 && merged)
        r = writeBase(sharedBase, sharedKey);
    if (r == 0 && !merged)
        r = writeBase(topBase, topKey);
    if (r == 0 && !merged)
        r = writeBase(bottomBase, bottomKey);
    if (r != 0)
        return failed("SaveProfile_InsertInfillBaseHelper", r);

    auto writePattern = [&](const QComboBox* kind, qlonglong base, const QLineEdit* density) {
        return DAOInfill::SaveProfile_SimpleInfill(&myDB, uint32_t(kind->currentIndex()), base, nozzle,
                                                   profileNumber(density), &sha1);
    };
    // The patterns go top, bottom, infill although the bases went infill first. As each call takes
    // part in the digest, this order belongs to the stored checksum.
    if (merged) {
        r = writePattern(ui->TopInfillType, sharedKey, ui->TopInfillDensity);
    } else {
        r = writePattern(ui->TopInfillType, topKey, ui->TopInfillDensity);
        if (r == 0)
            r = writePattern(ui->BottomInfillType, bottomKey, ui->BottomInfillDensity);
    }
    if (r == 0)
        r = writePattern(ui->InfillType, infillKey, ui->InfillDensity);
    if (r != 0)
        return failed("SaveProfile_SimpleInfill", r);

    const double layerHeight = profileNumber(ui->LayerIncrement);
    // A partially checked box counts as on.
    const int firmwareRetraction = ui->UseFirmwareRetraction->checkState() != Qt::Unchecked ? 1 : 0;
    auto writeTemplates = [&](qlonglong base, AdvancedInfillDialog* dialog) {
        return DAOInfill::SaveProfile_InsertAdvancedInfillQuickSlice(&myDB, printerConf, base, dialog, layerHeight,
                                                                     firmwareRetraction, ui, &sha1);
    };
    if (ui->UseAdvancedInfill->isChecked())
        r = writeTemplates(infillKey, e.advancedInfillDialog);
    // With merged surfaces the top templates hang on the shared base, as no top base was written.
    if (r == 0 && ui->UseAdvancedTopInfill->isChecked())
        r = writeTemplates(merged ? sharedKey : topKey, e.advancedTopDialog);
    // merged surfaces have no bottom base: the load reads no bottom templates then
    if (r == 0 && !merged && ui->UseAdvancedBottomInfill->isChecked())
        r = writeTemplates(bottomKey, e.advancedBottomDialog);
    if (r != 0)
        return failed("SaveProfile_InsertAdvancedInfill", r);

    qlonglong skinKey = -1;
    // The skin row ties the bases together, so it comes after them; the merged form carries two
    // base keys and the other three.
    if (merged) {
        if ((r = DAOInfill::SaveProfile_InfillQuickSliceTopBottom(&myDB, printerConf, infillKey, sharedKey, ui, skinKey,
                                                                  &sha1))
            != 0)
            return failed("SaveProfile_Infill", r);
    } else if ((r = DAOInfill::SaveProfile_InfillQuickSliceTopAndBottom(&myDB, printerConf, infillKey, topKey,
                                                                         bottomKey, ui, skinKey, &sha1))
               != 0) {
        return failed("SaveProfile_dInfill", r);
    }
    log(" Saved SHA1 Infill = ");

    const std::vector<TravelConfigurationDialog*> travel = profileTravelDialogs(e);
    qlonglong travelKey = -1;
    if ((r = DAOTConf::SaveProfile_TravelComputationQuickSlice(&myDB, printerConf, QStringLiteral("QuickSlice"),
                                                               QString(), 0, ui, travel.data(), &travelKey, &sha1))
        != 0)
        return failed("SaveProfile_TravelComputation", r);
    log(" Saved SHA1 TravelComputation = ");

    // Written first because the G-code row needs its key. It is not given the digest, so a change
    // to these values alone does not alter the checksum through this call.
    qlonglong timeEvalKey = -1;
    if ((r = DAOGCode::SaveProfile_TimeEvalQuickSlice(myDB, ui, timeEvalKey)) != 0)
        return failed("SaveProfile_TimeEval", r);

    // Taken in row order whether or not UseAdvancedInsets is ticked. The load hands extruders back
    // by position, so the order is what ties one to its row.
    QList<ExtruderModel> insets;
    for (const ExtruderDialog* d : e.insetExtruderDialogs)
        if (d != nullptr)
            insets.append(d->getModel());
    const std::vector<ExtruderDialog*> x = profileSectionExtruders(e);
    qlonglong gcodeKey = -1;
    if ((r = DAOGCode::SaveProfile_GCodeQuickSlice(myDB, printerConf, timeEvalKey, ui, insets, &e.skirtDialog->ui,
                                                   &e.brimDialog->ui, &e.gcodePPDialog->ui, &e.gpxDialog->ui, x[0],
                                                   x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], gcodeKey, &sha1))
        != 0)
        return failed("SaveProfile_GCode", r);
    log(" Saved SHA1 GCode = ");

    qlonglong coolingKey = -1;
    if ((r = DAOCooling::SaveProfile_InsertCooling(&myDB, printerConf, ui, nullptr, coolingKey, &sha1)) != 0)
        return failed("SaveProfile_InsertCooling", r);
    log(" Saved SHA1 Cooling = ");

    // All bits set means not written; the slicer configuration row below tests for that.
    qulonglong skirtKey = qulonglong(-1), brimKey = qulonglong(-1), raftKey = qulonglong(-1),
               supportKey = qulonglong(-1);
    if ((r = SaveProfile_InsertOptional(myDB, fk_printerconf, skirtKey, brimKey, raftKey, supportKey, sha1)) != 0)
        return failed("SaveProfile_InsertOptional", r);
    log(" Saved SHA1 Optional = ");

    DAOSlicerConfData range;
    range.Name = QStringLiteral("QuickSlice");
    // An unticked box is stored as 0, whatever its field says. A ticked one holding 0 is stored
    // alike and comes back unticked.
    range.sliceFrom = ui->SliceFrom->isChecked() ? profileNumber(ui->sliceFrom) : 0.0;
    range.sliceTo = ui->SliceTo->isChecked() ? profileNumber(ui->sliceTo) : 0.0;
    range.sliceInc = layerHeight;
    // an optional section not written keeps its column empty
    const qlonglong skirt = qlonglong(skirtKey), brim = qlonglong(brimKey), raft = qlonglong(raftKey),
                    support = qlonglong(supportKey);
    // A null pointer stands for a section without a row. Skirt, brim and raft can be passed so,
    // while the support key is always passed by address.
    const qlonglong* none = nullptr;
    qlonglong slicerConfKey = -1;
    if ((r = DAOSlicerConf::SaveProfile_SlicerConf(
             myDB, printerConf, range, polygonKey, insetKey, skinKey, travelKey, gcodeKey, coolingKey,
             skirtKey != qulonglong(-1) ? &skirt : none, brimKey != qulonglong(-1) ? &brim : none,
             raftKey != qulonglong(-1) ? &raft : none, &support, slicerConfKey, &sha1))
        != 0)
        return failed("SaveProfile_SlicerConf", r);
    log(" Saved SHA1 SlicerConf = ");

    // the profile row keeps the texts of the four editors the user sees
    InfillFactory own;
    // Before a plate has been opened there is no record, so a local one with its initial values
    // stands in. With a record, the four texts below are written into the live one and stay there
    // after the save.
    InfillFactory* settings = infillFactory != nullptr ? infillFactory : &own;
    settings->gcodePrefix = profileEditorText(e.startGCodeEditor).toStdString();
    settings->gcodeSuffix = profileEditorText(e.endGCodeEditor).toStdString();
    settings->layerStartGCode = profileEditorText(e.startLayerGCodeEditor).toStdString();
    settings->layerEndGCode = profileEditorText(e.endLayerGCodeEditor).toStdString();
    qlonglong profileKey = -1;
    if ((r = DAOQuickSlicer::SaveProfile_QuickConf(myDB, name, description, printerConf, ui, settings, profileKey,
                                                   &sha1))
        != 0)
        return failed("SaveProfile_QuickConf", r);
    log(" Saved SHA1 QuickConf = ");

    // The link row needs both keys, so it comes last; LoadProfile_Map finds the sections through
    // it.
    qlonglong linkKey = -1;
    if ((r = DAOQuickSlicer::SaveProfile_Map(myDB, slicerConfKey, profileKey, linkKey)) != 0)
        return failed("SaveProfile_Map", r);
    pk_quickconf = qulonglong(profileKey);
    return 0;
}

// Writes skirt, brim, raft and support in the order the load reads them. The out keys are set one
// at a time, so after a failure the later ones are as the caller left them.
int QuickSliceDialog::SaveProfile_InsertOptional(QSqlDatabase& myDB, qulonglong fk_printerconf, qulonglong& pk_skirt,
                                                 qulonglong& pk_brim, qulonglong& pk_raft, qulonglong& pk_support,
                                                 QCryptographicHash& sha1)
{
    QuickSliceMeshEntry& e = globalEntry;
    Ui_quickSlice* ui = e.ui;
    if (ui == nullptr)
        return -1;
    auto failed = [this, &myDB](const char* step, int code) {
        return WriteTransaction::showStepFailure(window, tr("DB Issue"), tr(step), myDB, code);
    };
    const qlonglong printerConf = qlonglong(fk_printerconf);
    // The writers hand a new key back only when they wrote a row; a section not written
    // leaves its key at all bits set.
    auto take = [](qlonglong*& written, qulonglong& key) {
        // Takes over the number the writer allocated, frees it and nulls the pointer, so the next
        // writer starts from null and an old key cannot pass for a new one.
        key = written != nullptr ? qulonglong(*written) : qulonglong(-1);
        delete written;
        written = nullptr;
    };
    qlonglong* written = nullptr;
    int r = DAOSkirt::SaveProfile_InsertSkirt(&myDB, printerConf, profileNumber(e.skirtDialog->ui.ExtrusionWidth),
                                              ui->Skirt, &e.skirtDialog->ui, &written, &sha1);
    // Runs before the result is tested, so a key handed back by a failing writer is freed too.
    take(written, pk_skirt);
    if (r != 0)
        return failed("SaveProfile_InsertSkirt", r);
    r = DAOBrim::SaveProfile_InsertBrim(&myDB, printerConf, profileNumber(e.brimDialog->ui.ExtrusionWidth), ui->Brim,
                                        &e.brimDialog->ui, &written, &sha1);
    take(written, pk_brim);
    if (r != 0)
        return failed("SaveProfile_InsertBrim", r);
    // Both models come from the dialogs, whether or not the raft box is ticked; the box goes to
    // the writer along with them.
    DAOInfillModel thin = e.raftThinInfillDialog->getModel();
    DAOInfillModel thick = e.raftThickInfillDialog->getModel();
    r = DAORaft::SaveProfile_InsertRaft(&myDB, printerConf, ui->Raft, &e.raftDialog->ui, thin, thick, &written, &sha1);
    take(written, pk_raft);
    if (r != 0)
        return failed("SaveProfile_InsertRaft", r);
    const std::vector<InfillDialog*> supports = profileSupportInfills(e);
    // Returned by value and not through a pointer, so -1 remains if the writer sets nothing, and
    // the cast below turns that into all bits set.
    qlonglong support = -1;
    r = DAOSupport::SaveSupportConfQuickSlice(&myDB, printerConf, ui, supports.data(), support, &sha1);
    pk_support = qulonglong(support);
    if (r != 0)
        return failed("SaveProfile_Support", r);
    return 0;
}

