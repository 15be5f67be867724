#include "projects/ImportDBSlicer.h"

#include <vector>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTextEdit>

#include "dialogs/ImportedCommands.h"
#include "dialogs/SliceDialog.h"
#include "store/DAODetailedSlicer.h"
#include "store/DAOProfileDigest.h"
#include "store/DAOLog.h"
#include "store/DAOSchema.h"
#include "store/forms/WriteTransaction.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tables/TableFrame.h"
#include "viewer/OgreViewer.h"

namespace {

// The target's form holds the last profile a committed run stored: its profile now.
void markStored(int imported, qulonglong key, SliceDialog* to)
{
    if (imported == 0)
        return;
    to->currentPkValid = true;
    to->currentPk = key;
    to->setModified(false);
}

// The save writes one range per row of the layer table: the target's table gets the
// chooser's rows with the ranges, its edit slots left out.
void copyLayerTable(const QTableWidget* from, QTableWidget* to)
{
    if (from == nullptr || to == nullptr)
        return;
    const QSignalBlocker block(to);
    to->setRowCount(from->rowCount());
    for (int row = 0; row < from->rowCount(); ++row)
        for (int column = 0; column < from->columnCount() && column < to->columnCount(); ++column) {
            const QTableWidgetItem* item = from->item(row, column);
            to->setItem(row, column, item != nullptr ? item->clone() : nullptr);
        }
    for (int row = 0; row < from->rowCount(); ++row)
        if (const QTableWidgetItem* header = from->verticalHeaderItem(row))
            to->setVerticalHeaderItem(row, header->clone());
}

bool anyModified(const SliceDialog* dialog)
{
    if (dialog->form.modified)
        return true;
    for (bool m : dialog->globalEntry.modified)
        if (m)
            return true;
    return false;
}

// The record of a source row: its texts and home offsets.
DAODetailedProfileData recordOf(const QSqlRecord& row)
{
    DAODetailedProfileData record;
    record.Name = row.value(QStringLiteral("Name")).toString();
    record.Description = row.value(QStringLiteral("Description")).toString();
    record.gcodePrefix = row.value(QStringLiteral("gcodePrefix")).toString();
    record.gcodeSuffix = row.value(QStringLiteral("gcodeSuffix")).toString();
    record.homeOffsetX = row.value(QStringLiteral("homeOffsetX")).toDouble();
    record.homeOffsetY = row.value(QStringLiteral("homeOffsetY")).toDouble();
    record.homeOffsetZ = row.value(QStringLiteral("homeOffsetZ")).toDouble();
    return record;
}

}  // namespace

ImportDBSlicer::ImportDBSlicer(const QString& fileName, OgreViewer* plateViewer) : ImportDBSlicer(plateViewer)
{
    start(fileName);
}

ImportDBSlicer::ImportDBSlicer(OgreViewer* plateViewer)
    : ImportDBFrame(QStringLiteral("Import Slicer Profile"), plateViewer)
{
}

void ImportDBSlicer::start(const QString& fileName)
{
    // the detailed dialog's own load stores the printer's default profile in the file it
    // reads: it reads a copy
    if (raiseOpenImport() != nullptr || !openFile(fileName) || !readThroughCopy()) {
        deleteLater();
        return;
    }
    chooser = new SliceDialog(viewer, Qt::WindowFlags());
    chooser->database = &importDb;
    chooser->viewer = viewer;
    chooser->createWindow(viewer);
    chooser->createDialogs();
    chooser->setCore(true);
    chooser->readOnly = true;
    QDialog* window = chooser->form.window;
    dressChooser(window, tr("Detailed Slicer - read only mode: "), fileName);
    makeTablesReadOnly(chooser->printerTable, chooser->printerConfTable, chooser->detailedProfileTable);
    if (chooser->detailedProfileTable != nullptr)
        chooser->detailedProfileTable->hostFlags |= 2;
    // nothing is selected yet: the first showing has no profile to load
    chooser->defaultProfileShown = true;
    chooser->showSliceDialog();
}

ImportDBSlicer::~ImportDBSlicer() { deleteChooser(); }

QDialog* ImportDBSlicer::chooserWindow() const { return chooser != nullptr ? chooser->form.window : nullptr; }

void ImportDBSlicer::deleteChooser()
{
    if (chooser == nullptr)
        return;
    chooser->setModified(false);  // its own form: nothing to save
    // the window lives on the viewer, with the tables' models: it goes with the chooser
    QPointer<QDialog> window = chooser->form.window;
    delete chooser;
    chooser = nullptr;
    delete window.data();
}

SliceDialog* ImportDBSlicer::target() const { return viewer != nullptr ? viewer->sliceDialog.get() : nullptr; }

int ImportDBSlicer::loadProfile(SliceDialog* from, QSqlDatabase& source, qulonglong key, QCryptographicHash& hash)
{
    return from != nullptr ? from->LoadProfile(source, key, hash) : -1;
}

int ImportDBSlicer::saveProfile(SliceDialog* to, QSqlDatabase& target, const DAODetailedProfileData& profile,
                                qulonglong printerConfKey, qulonglong& profileKey, QCryptographicHash& hash)
{
    if (to == nullptr)
        return -1;
    DAODetailedProfileData written = profile;  // the save writes its keys into the record
    return to->SaveProfile_Insert(target, written, printerConfKey, profileKey, hash);
}

int ImportDBSlicer::load(qulonglong key)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.reset();
    const int r = loadProfile(chooser, importDb, key, hash);
    if (r != 0)
        return r;
    chooser->updateWindowTitle();
    chooser->storeAllLayerRanges();
    return 0;
}

int ImportDBSlicer::transfer(Run& run, const DAODetailedProfileData& profile)
{
    SliceDialog* to = target();
    QWidget* parent = chooserWindow();
    if (!targetMayBeReplaced(run, anyModified(to), to->form.window))
        return -1;
    // every range's commands, decided on before anything is stored
    ImportedCommands::askAndApply(parent, chooser->globalEntry);

    if (!run.transactionOpen) {
        // a write that cannot start its transaction does not write
        QString cause;
        const DAOSchema::WriteStart start = DAOSchema::beginWrite(*to->database, &cause);
        if (start == DAOSchema::WriteStart::Failed) {
            WriteTransaction::showFailure(parent, tr("Import Profile"), tr("Cannot import the profile"), cause);
            return -1;
        }
        run.transactionOpen = start == DAOSchema::WriteStart::Own;
    }
    to->globalEntry.clear();
    to->copyMeshEntry(&chooser->globalEntry, &to->globalEntry);
    copyLayerTable(chooser->form.ui.layerWidget, to->form.ui.layerWidget);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.reset();
    qulonglong key = 0;
    if (saveProfile(to, *to->database, profile, run.targetConf, key, hash) != 0 || key == 0) {
        to->database->rollback();
        run.transactionOpen = false;
        QMessageBox::critical(parent, tr("DB Issue"), tr("SaveProfile_Insert"), QMessageBox::Ok);
        return -1;
    }
    run.lastKey = key;
    run.lastSha1 = DAOProfileDigest::hexText(hash);
    ++run.imported;
    return 0;
}

int ImportDBSlicer::readDuplicates(Run& run)
{
    SliceDialog* to = target();
    if (to->printerConfTable == nullptr || to->printerConfTable->getSelectedRecord().isEmpty()) {
        importIssue("Please select the bundle where the profile must be imported");
        return -1;
    }
    run.targetConf = to->printerConfTable->getCurrentPk();
    // read before the write begins: a file another program holds is told at once
    const DAOSchema::ShortLockWait shortWait(*to->database);
    if (run.noDuplicate
        && DAODetailedSlicer::LoadAll(to->database, qlonglong(run.targetConf), run.duplicateKeys, run.duplicateSha1s)
               != 0) {
        WriteTransaction::showFailure(chooserWindow(), tr("Import Profile"), tr("Cannot read the profiles of the target bundle"),
                                     DAOSchema::failureCause(DAOLog::lastFailure()));
        return -1;
    }
    return 0;
}

int ImportDBSlicer::importSingleProfileFromDB(bool createPrinter, bool createBundle, bool noDuplicate)
{
    SliceDialog* to = target();
    if (chooser == nullptr || to == nullptr || to->database == nullptr)
        return -1;
    QWidget* parent = chooserWindow();
    const QSqlRecord printer = chooser->printerTable->getSelectedRecord();
    const QSqlRecord bundle = chooser->printerConfTable->getSelectedRecord();
    const QSqlRecord profile = chooser->detailedProfileTable->getSelectedRecord();
    Run run;
    run.noDuplicate = noDuplicate;
    const qlonglong duplicate = startSingleRun(
        run, printer, bundle, profile, createPrinter, createBundle, chooser->detailedProfileTable->getCurrentPk(),
        [this](qulonglong key) { return load(key); }, [this](Run& r) { return readDuplicates(r); });
    if (duplicate == noRun)
        return -1;
    if (duplicate >= 0) {
        selectExistingProfile(to->detailedProfileTable, duplicate);
        return 0;
    }
    DAODetailedProfileData record = recordOf(profile);
    record.Name = chooser->detailedProfileTable->getCurrentName();
    record.Description = chooser->detailedProfileTable->getCurrentDescription();
    const SliceRangeForm& form = chooser->form;
    if (form.gcodeEditors[2].textEditGCode != nullptr)
        record.gcodePrefix = form.gcodeEditors[2].textEditGCode->toPlainText();
    if (form.gcodeEditors[3].textEditGCode != nullptr)
        record.gcodeSuffix = form.gcodeEditors[3].textEditGCode->toPlainText();
    if (transfer(run, record) != 0 || !commitRun(run, to->database))
        return -1;
    markStored(run.imported, run.lastKey, to);
    QMessageBox::information(parent, tr("Import Profile"), tr("Profile imported successfully"), QMessageBox::Ok);
    to->detailedProfileTable->updateModel();
    to->detailedProfileTable->selectRecord(qlonglong(run.lastKey));
    return 0;
}

int ImportDBSlicer::importRows(Run& run)
{
    return importProfileRows(run, chooser->detailedProfileTable->getAllRecords(),
                             [this](qulonglong key) { return load(key); },
                             [this, &run](const QSqlRecord& row) { return transfer(run, recordOf(row)); });
}

int ImportDBSlicer::importBundleProfilesFromDB(bool createPrinter, bool createBundle, bool noDuplicate)
{
    SliceDialog* to = target();
    if (chooser == nullptr || to == nullptr || to->database == nullptr)
        return -1;
    if (!bundleSelectionComplete(chooser->printerTable->getSelectedRecord(),
                                 chooser->printerConfTable->getSelectedRecord(), createPrinter, createBundle))
        return -1;
    if (chooser->detailedProfileTable->getAllRecords().empty())
        return 0;
    Run run;
    run.noDuplicate = noDuplicate;
    if (readDuplicates(run) != 0 || importRows(run) != 0)
        return -1;
    to->detailedProfileTable->updateModel();
    to->detailedProfileTable->selectRecord(-1);  // a bundle run leaves no profile selected
    if (!commitRun(run, to->database))
        return -1;
    markStored(run.imported, run.lastKey, to);
    QMessageBox::information(chooserWindow(), tr("Import Profiles from Bundle"), run.summary(), QMessageBox::Ok);
    return 0;
}

int ImportDBSlicer::importPrinterProfilesFromDB(bool createPrinter, bool, bool noDuplicate)
{
    SliceDialog* to = target();
    if (chooser == nullptr || to == nullptr || to->database == nullptr)
        return -1;
    Run run;
    run.noDuplicate = noDuplicate;
    const int gathered = importEveryBundle(
        run, createPrinter, chooser->printerTable, chooser->printerConfTable,
        [this](Run& r) { return readDuplicates(r); },
        [this](const QSqlRecord& bundle, Run& r) {
            chooser->detailedProfileTable->updateMasterRecord(bundle);
            return importRows(r);
        });
    if (gathered != 0)
        return gathered > 0 ? 0 : -1;
    to->detailedProfileTable->updateModel();
    if (run.imported > 0)
        to->detailedProfileTable->selectRecord(qlonglong(run.lastKey));
    if (!commitRun(run, to->database))
        return -1;
    markStored(run.imported, run.lastKey, to);
    QMessageBox::information(chooserWindow(), tr("Import Profiles from Printer"), run.summary(), QMessageBox::Ok);
    return 0;
}
