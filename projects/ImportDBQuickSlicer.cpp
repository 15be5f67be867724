/*
 * Imports quick slicer profiles by loading them into a read-only QuickSliceDialog on the other
 * database and storing them through the viewer's own dialog, the target. An operation first reads
 * the target bundle's duplicates, then loads a profile into the chooser and lets transfer copy its
 * settings into the target's form and insert them from there. The inserts of a run share one
 * transaction, opened by the first transfer and ended by commitRun. The target's form is marked as
 * holding the last stored profile only once that commit has succeeded.
 */
#include "projects/ImportDBQuickSlicer.h"

#include <vector>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlRecord>

#include "dialogs/ImportedCommands.h"
#include "dialogs/QuickSliceDialog.h"
#include "slicing/infill/InfillFactory.h"
#include "store/DAOProfileDigest.h"
#include "store/DAOLog.h"
#include "store/DAOSchema.h"
#include "store/forms/WriteTransaction.h"
#include "store/DAOQuickSlicer.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tables/TableFrame.h"
#include "ui_quickSlice.h"
#include "viewer/OgreViewer.h"

// When an open import was raised or the file cannot be used, the object schedules its own deletion
// and leaves chooser null, so creators must not keep it. The order of the condition matters:
// openFile would take over the connection name of the import already open.
ImportDBQuickSlicer::ImportDBQuickSlicer(const QString& fileName, OgreViewer* plateViewer)
    : ImportDBFrame(QStringLiteral("Import QuickSlicer Profile"), plateViewer)
{
    if (raiseOpenImport() != nullptr || !openFile(fileName)) {
        deleteLater();
        return;
    }
    chooser = new QuickSliceDialog(viewer, Qt::WindowFlags());
    // The chooser gets the address of this object's member, not a connection of its own, so it
    // must be gone before this object is destroyed.
    chooser->db = &importDb;
    chooser->viewer = viewer;
    chooser->createWindow(viewer);
    chooser->createDialogs();
    chooser->SetCore(true);
    chooser->readOnly = true;
    // the chooser's loads fill its job settings too: the transfer copies them
    if (chooser->infillFactory == nullptr)
        chooser->infillFactory = new InfillFactory;
    QDialog* window = chooser->window;
    // Needs the window made by createWindow, because the buttons are searched for inside it. It
    // also registers this import as the open one.
    dressChooser(window, tr("Quick Slicer - read only mode: "), fileName);
    makeTablesReadOnly(chooser->printerTable, chooser->printerConfTable, chooser->quickProfileTable);
    if (chooser->quickProfileTable != nullptr)
        chooser->quickProfileTable->hostFlags |= 2;
    chooser->showQuickSliceDialog(true);
    // an empty plate shows no quick dialog: the chooser is shown all the same
    if (!window->isVisible()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

// The base destructor cannot reach deleteChooser, since the derived part is gone by then, so the
// call is made here. After a normal release it finds chooser null and does nothing.
ImportDBQuickSlicer::~ImportDBQuickSlicer() { deleteChooser(); }

QDialog* ImportDBQuickSlicer::chooserWindow() const { return chooser != nullptr ? chooser->window : nullptr; }

// Resetting the pointer makes a repeated call harmless and lets chooserWindow return null, which
// raiseOpenImport takes as the sign of an ended import.
void ImportDBQuickSlicer::deleteChooser()
{
    if (chooser == nullptr)
        return;
    chooser->setModified(false);  // its own form: nothing to save
    delete chooser;
    chooser = nullptr;
}

// The viewer keeps ownership of the dialog. It is asked for anew on each use instead of being
// stored, and the import operations test for null before they go on.
QuickSliceDialog* ImportDBQuickSlicer::target() const
{
    return viewer != nullptr ? viewer->quickSliceDialog.get() : nullptr;
}

// Leaves the profile in the chooser's form, where transfer picks it up; the next load replaces it.
// Zero means success, which is what importProfileRows and startSingleRun test for.
int ImportDBQuickSlicer::load(qulonglong key)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.reset();
    // the other file is only read: a changed stored checksum is left as it is, unasked
    return chooser->Profile_Load(importDb, key, hash, true);
}

// The loaded profile into the target bundle through the target dialog; -1 after its boxes.
int ImportDBQuickSlicer::transfer(Run& run, const QString& name, const QString& description)
{
    QuickSliceDialog* to = target();
    QWidget* parent = chooser->window;
    if (!targetMayBeReplaced(run, to->modified || to->globalEntry.modified, to->window))
        return -1;
    // commands run after every slice: the user decides before anything is stored
    ImportedCommands::askAndApply(parent, chooser->globalEntry);

    // The first transfer opens the transaction and later ones find it open, so a bundle or printer
    // run is stored as a whole or not at all.
    if (!run.transactionOpen) {
        // a write that cannot start its transaction does not write
        QString cause;
        const DAOSchema::WriteStart start = DAOSchema::beginWrite(*to->db, &cause);
        if (start == DAOSchema::WriteStart::Failed) {
            WriteTransaction::showFailure(parent, tr("Import Profile"), tr("Cannot import the profile"), cause);
            return -1;
        }
        // True only for a transaction begun here. In the other successful case commitRun has
        // nothing to end.
        run.transactionOpen = start == DAOSchema::WriteStart::Own;
    }
    // The insert below is made by the target dialog, so the loaded values must be in its form
    // first. This overwrites what the form held, which is why targetMayBeReplaced was asked above.
    to->copyMeshEntry(&chooser->globalEntry, &to->globalEntry);
    // The values are copied one by one and the target keeps its own factory, as the chooser is
    // deleted after the import. A new infill setting that imports should carry over has to be
    // added to this list.
    if (chooser->infillFactory != nullptr && to->infillFactory != nullptr) {
        const InfillFactory& from = *chooser->infillFactory;
        InfillFactory& into = *to->infillFactory;
        into.gcodePrefix = from.gcodePrefix;
        into.gcodeSuffix = from.gcodeSuffix;
        into.layerStartGCode = from.layerStartGCode;
        into.layerEndGCode = from.layerEndGCode;
        into.enableAllPrintSpeed = from.enableAllPrintSpeed;
        into.lastInsetSpeed = from.lastInsetSpeed;
        into.infillDensity = from.infillDensity;
        into.topDensity = from.topDensity;
        into.bottomDensity = from.bottomDensity;
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.reset();
    qulonglong key = 0;
    // A key still 0 counts as a failure too, since later steps use it to select and mark the
    // profile. The rollback takes back the run's earlier inserts as well: if the third profile
    // fails, the first two are gone from the target.
    if (to->SaveProfile_Insert(*to->db, name, description, run.targetConf, key, hash) != 0 || key == 0) {
        to->db->rollback();
        run.transactionOpen = false;
        QMessageBox::critical(parent, tr("DB Issue"), tr("SaveProfile_Insert"), QMessageBox::Ok);
        return -1;
    }
    run.lastKey = key;
    run.lastSha1 = DAOProfileDigest::hexText(hash);
    ++run.imported;
    return 0;
}

namespace {

// The target's form holds the last profile a committed run stored: its loaded profile now.
template <class Run>
void markLoaded(const Run& run, QuickSliceDialog* to)
{
    if (run.imported == 0)
        return;
    to->profileLoaded = true;
    to->loadedProfilePk = run.lastKey;
    to->loadedProfileSha1 = run.lastSha1;
    to->setModified(false);
}

}  // namespace

// The destination is the bundle selected in the target dialog, not the one in the chooser. With
// noDuplicate off the lists stay empty and nothing is read, but the bundle selection is still
// required.
int ImportDBQuickSlicer::readDuplicates(Run& run)
{
    QuickSliceDialog* to = target();
    if (to->printerConfTable == nullptr || to->printerConfTable->getSelectedRecord().isEmpty()) {
        importIssue("Please select the bundle where the profile must be imported");
        return -1;
    }
    run.targetConf = to->printerConfTable->getCurrentPk();
    // read before the write begins: a file another program holds is told at once
    const DAOSchema::ShortLockWait shortWait(*to->db);
    if (run.noDuplicate
        && DAOQuickSlicer::LoadAll(*to->db, qlonglong(run.targetConf), run.duplicateKeys, run.duplicateSha1s) != 0) {
        WriteTransaction::showFailure(chooser->window, tr("Import Profile"), tr("Cannot read the profiles of the target bundle"),
                                     DAOSchema::failureCause(DAOLog::lastFailure()));
        return -1;
    }
    return 0;
}

// The two create flags decide which chooser selections are required. Zero is also returned for a
// profile the target already has, so closeAfter treats finding it as a completed import.
int ImportDBQuickSlicer::importSingleProfileFromDB(bool createPrinter, bool createBundle, bool noDuplicate)
{
    QuickSliceDialog* to = target();
    if (chooser == nullptr || to == nullptr || to->db == nullptr)
        return -1;
    QWidget* parent = chooser->window;
    const QSqlRecord printer = chooser->printerTable->getSelectedRecord();
    const QSqlRecord bundle = chooser->printerConfTable->getSelectedRecord();
    const QSqlRecord profile = chooser->quickProfileTable->getSelectedRecord();
    Run run;
    run.noDuplicate = noDuplicate;
    // Leaves the selected profile loaded in the chooser, so the transfer below needs no second
    // load.
    const qlonglong duplicate = startSingleRun(
        run, printer, bundle, profile, createPrinter, createBundle, chooser->quickProfileTable->getCurrentPk(),
        [this](qulonglong key) { return load(key); }, [this](Run& r) { return readDuplicates(r); });
    if (duplicate == noRun)
        return -1;
    if (duplicate >= 0) {
        selectExistingProfile(to->quickProfileTable, duplicate);
        return 0;
    }
    if (transfer(run, chooser->quickProfileTable->getCurrentName(), chooser->quickProfileTable->getCurrentDescription())
        != 0)
        return -1;
    // Success is reported and the table refreshed after the commit, so the user is not told of a
    // profile that was not stored.
    if (!commitRun(run, to->db))
        return -1;
    markLoaded(run, to);
    QMessageBox::information(parent, tr("Import Profile"), tr("Profile imported successfully"), QMessageBox::Ok);
    to->quickProfileTable->updateModel();
    to->quickProfileTable->selectRecord(qlonglong(run.lastKey));
    return 0;
}

// Every profile the chooser's profile table shows; -1 after a failed transfer.
int ImportDBQuickSlicer::importRows(Run& run)
{
    // Column 0 holds the key that importProfileRows loads; columns 1 and 2 are passed on as name
    // and description. The rows are those listed at the moment of the call, so a printer run must
    // switch the table to the bundle first.
    return importProfileRows(run, chooser->quickProfileTable->getAllRecords(),
                             [this](qulonglong key) { return load(key); },
                             [this, &run](const QSqlRecord& row) {
                                 return transfer(run, row.value(1).toString(), row.value(2).toString());
                             });
}

// A bundle or printer run's end: the target's table shows the last stored profile, the
// transaction is committed and the summary shown under `title`.
int ImportDBQuickSlicer::finishRun(Run& run, const QString& title)
{
    QuickSliceDialog* to = target();
    to->quickProfileTable->updateModel();
    if (run.imported > 0)
        to->quickProfileTable->selectRecord(qlonglong(run.lastKey));
    if (!commitRun(run, to->db))
        return -1;
    markLoaded(run, to);
    QMessageBox::information(chooser->window, title, run.summary(), QMessageBox::Ok);
    return 0;
}

int ImportDBQuickSlicer::importBundleProfilesFromDB(bool createPrinter, bool createBundle, bool noDuplicate)
{
    QuickSliceDialog* to = target();
    if (chooser == nullptr || to == nullptr || to->db == nullptr)
        return -1;
    if (!bundleSelectionComplete(chooser->printerTable->getSelectedRecord(),
                                 chooser->printerConfTable->getSelectedRecord(), createPrinter, createBundle))
        return -1;
    // A bundle without profiles is a success with no summary; the chooser closes and the target is
    // not asked for a bundle.
    if (chooser->quickProfileTable->getAllRecords().empty())
        return 0;
    Run run;
    run.noDuplicate = noDuplicate;
    if (readDuplicates(run) != 0)
        return -1;
    if (importRows(run) != 0)
        return -1;
    return finishRun(run, tr("Import Profiles from Bundle"));
}

// Profiles from the printer's different bundles end up in the one target bundle, because
// targetConf is set once before the first bundle.
int ImportDBQuickSlicer::importPrinterProfilesFromDB(bool createPrinter, bool, bool noDuplicate)
{
    QuickSliceDialog* to = target();
    if (chooser == nullptr || to == nullptr || to->db == nullptr)
        return -1;
    Run run;
    run.noDuplicate = noDuplicate;
    const int gathered = importEveryBundle(
        run, createPrinter, chooser->printerTable, chooser->printerConfTable,
        [this](Run& r) { return readDuplicates(r); },
        [this](const QSqlRecord& bundle, Run& r) {
            // Makes the profile table list this bundle's profiles, which importRows then reads.
            // Without it each pass would import the same rows again.
            chooser->quickProfileTable->updateMasterRecord(bundle);
            return importRows(r);
        });
    // A printer without bundles gives 1, which becomes 0 and closes the chooser without a summary;
    // -1 is passed on and keeps it open.
    if (gathered != 0)
        return gathered > 0 ? 0 : -1;
    return finishRun(run, tr("Import Profiles from Printer"));
}
