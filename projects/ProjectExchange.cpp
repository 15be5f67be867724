// Project export into another database file and project import from other files.
#include "projects/ProjectDialog.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTreeWidget>

#include "app/PreferencesDialog.h"
#include "app/SlicerMain.h"
#include "dialogs/ImportedCommands.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "geometry/Log.h"
#include "geometry/PerfTimer.h"
#include "projects/ImportDBVersionDialogs.h"
#include "projects/OtherDatabase.h"
#include "slicing/infill/InfillFactory.h"
#include "store/DAODetailedSlicer.h"
#include "store/DAOPrinterCore.h"
#include "store/DAOQuickSlicer.h"
#include "store/DbVersionCheck.h"
#include "store/DbVersionDialogs.h"
#include "ui_Preferences.h"
#include "viewer/OgreViewer.h"

namespace {

// Copies a project with its quick and detailed slice profiles from one database to another, out of
// the open viewer into a chosen file or from chosen files into the main database. Both ways go
// through matchPrinterAndProfile, which finds or inserts the printer, then its configuration, then
// looks for an equal profile by checksum; writeProfileCopy stores the profile when none is found.
// The project row comes last, because it needs the target keys of its profiles. The writes run
// inside a transaction on the target that exportProject or importProject opens and ends, so the
// helpers just return non-zero to have the work rolled back.
constexpr int kKeyColumn = 3;

// The texts of one way (export or import) and one profile kind. A null search text means
// a failed search counts as no match without a message.
struct CopyTexts {
    const char* parentConf;
    const char* parentCore;
    const char* confLoad;
    const char* printerLoad;
    const char* printerSearch;
    const char* printerInsert;
    const char* confSearch;
    // When true, a failed configuration search ends the copy; when false it counts as no match and
    // a new configuration is inserted. A failed printer search has no such switch and goes on in
    // both cases.
    bool confSearchStops;
    const char* confInsert;
    const char* list;
    // Goes to the debug log, not to the user.
    const char* reuseLine;
};

// Here a failed printer search is silent and leads to an insert, while a failed configuration
// search is shown and ends the export.
const CopyTexts kExportQuick{"DB issue daoQu.LoadParentPrinterConf", "DB issue daoPc.LoadParentPrinterCore",
                             "DB issue daoPc.Load", "DB issue daoPC.Load", nullptr, "DB issue daoPC.Save_Insert",
                             "DB issue daoPc.LoadByName", true, "DB issue daoPc.Save_Insert",
                             "DB issue daoQu.LoadAll", " Existing quickslice profile found in exportDB"};
// The reverse of the quick export: a failed printer search is shown, a failed configuration search
// is silent, and neither ends the copy.
const CopyTexts kExportDetailed{"DB issue daoSl.LoadParentPrinterConf", "DB issue daoPc.LoadParentPrinterCore",
                                "DB issue daoPc.Load", "DB issue daoPC.Load", "DB issue daoPC.LoadByBrandAndName",
                                "DB issue daoPC.Save_Insert", nullptr, false, "DB issue daoPc.Save_Insert",
                                "DB issue daoDS.LoadAll", " Existing detailedslice profile found in exportDB"};
// Both searches report a failure and then go on as if nothing had matched.
const CopyTexts kImportQuick{"DB issue LoadParentPrinterConf", "DB issue LoadParentPrinterCore",
                             "DB issue daoPc.Load", "DB issue daoPC.Load", "DB issue daoPC.LoadByBrandAndName",
                             "DB issue daoPC.Save_Insert", "DB issue daoPc.LoadByName", false,
                             "DB issue daoPc.Save_Insert", "DB issue daoQu.LoadAll",
                             " Existing quickslice profile found in existing DB"};
const CopyTexts kImportDetailed{"DB issue daoSl.LoadParentPrinterConf", "DB issue daoPc.LoadParentPrinterCore",
                                "DB issue daoPc.Load", "DB issue daoPC.Load", "DB issue daoPC.LoadByBrandAndName",
                                "DB issue daoPC.Save_Insert", "DB issue daoPc.LoadByName", false,
                                "DB issue daoPc.Save_Insert", "DB issue daoDS.LoadAll",
                                " Existing detailedslice profile found in exportDB"};

// The working values of one profile copied between two databases.
struct ProfileCopy {
    // The source keys are valid only in the source database and the target keys only in the target
    // one. The two databases number their rows independently, so a key must not cross over.
    qlonglong sourceConf = 0;
    qlonglong sourcePrinter = 0;
    QString confName;
    QString confDescription;
    DAOPrinterCoreData printer;
    qlonglong targetPrinter = 0;
    qlonglong targetConf = 0;
    bool printerFound = false;
    bool confFound = false;
    // Stays 0 until an equal profile is reused or writeProfileCopy has stored a new one; the
    // project is linked to this key.
    qlonglong targetProfile = 0;
    // True means targetProfile already names a row of the target, so the caller skips writing the
    // profile.
    bool reused = false;
};

using Report = std::function<void(const QString&)>;

// The profile's configuration and printer read from source; printer and configuration
// found or inserted in target; a profile of target with the same stored checksum reused.
// 0, or -1 after the step's message.
int matchPrinterAndProfile(const CopyTexts& texts, bool quick, QSqlDatabase* source, QSqlDatabase* target,
                           qlonglong profileKey, const QString& sourceSha1, ProfileCopy& c, const Report& report,
                           const std::function<int()>& readRecord)
{
    // Profiles hang below a configuration and configurations below a printer, so the source is
    // climbed upwards from the profile key, and the target is then filled downwards from the
    // printer.
    const int parent = quick ? DAOQuickSlicer::LoadParentPrinterConf(*source, profileKey, c.sourceConf)
                             : DAODetailedSlicer::LoadParentPrinterConf(source, profileKey, c.sourceConf);
    if (parent != 0) {
        report(QString::fromUtf8(texts.parentConf));
        return -1;
    }
    // Runs before the target is touched and shows its own message. The import uses it to fill the
    // string that sourceSha1 refers to, so it has to stay ahead of the checksum comparison below.
    if (readRecord && readRecord() != 0)
        return -1;
    if (DAOPrinterConf::LoadParentPrinterCore(source, c.sourceConf, c.sourcePrinter) != 0) {
        report(QString::fromUtf8(texts.parentCore));
        return -1;
    }
    if (DAOPrinterConf::Load(source, c.sourceConf, c.confName, c.confDescription) != 0) {
        report(QString::fromUtf8(texts.confLoad));
        return -1;
    }
    if (DAOPrinterCore::Load(source, c.sourcePrinter, c.printer) != 0) {
        report(QString::fromUtf8(texts.printerLoad));
        return -1;
    }

    QVector<qlonglong> keys;
    // A printer counts as the same when brand and name agree; its other values are not compared.
    // With several matches the first key is taken.
    if (DAOPrinterCore::LoadByBrandAndName(target, c.printer.Brand, c.printer.Name, keys) != 0) {
        if (texts.printerSearch != nullptr)
            report(QString::fromUtf8(texts.printerSearch));
        // Drops whatever a failed search may have left, so that the code below sees no match and
        // inserts.
        keys.clear();
    }
    if (!keys.isEmpty()) {
        c.targetPrinter = keys.first();
        c.printerFound = true;
    } else if (DAOPrinterCore::Save_Insert(target, c.printer, c.targetPrinter) != 0) {
        report(QString::fromUtf8(texts.printerInsert));
        return -1;
    }

    keys.clear();
    // The search is limited to the target printer found or inserted above, so a configuration of
    // the same name under another printer does not match. This is why the printer has to be
    // settled first.
    if (DAOPrinterConf::LoadByName(target, c.confName, c.targetPrinter, keys) != 0) {
        if (texts.confSearch != nullptr)
            report(QString::fromUtf8(texts.confSearch));
        if (texts.confSearchStops)
            return -1;
        keys.clear();
    }
    if (!keys.isEmpty()) {
        c.targetConf = keys.first();
        c.confFound = true;
    } else if (DAOPrinterConf::Save_Insert(target, c.confName, c.confDescription, c.targetPrinter, c.targetConf)
               != 0) {
        report(QString::fromUtf8(texts.confInsert));
        return -1;
    }

    // A configuration or printer inserted just now has no profiles yet, so there is nothing to
    // compare and the caller has to write the profile.
    if (!(c.printerFound && c.confFound))
        return 0;
    QList<qlonglong> profileKeys;
    QStringList checksums;
    std::unique_ptr<PerfTimer> timer;
    if (quick)
        timer = std::make_unique<PerfTimer>("Stat Equal");
    const int listed = quick ? DAOQuickSlicer::LoadAll(*target, c.targetConf, profileKeys, checksums)
                             : DAODetailedSlicer::LoadAll(target, c.targetConf, profileKeys, checksums);
    // Unlike the printer search, a failed listing ends the copy: going on could store a second
    // copy of a profile that is already there.
    if (listed != 0) {
        report(QString::fromUtf8(texts.list));
        return -1;
    }
    // a profile without a stored checksum is never taken for another one
    for (int i = 0; !sourceSha1.isEmpty() && i < profileKeys.size() && i < checksums.size(); ++i)
        if (checksums[i] == sourceSha1) {
            // The first equal checksum wins. With stored checksums "a", "b", "b" and a source of
            // "b", the key at index 1 is reused and the loop ends.
            c.targetProfile = profileKeys[i];
            c.reused = true;
            SLOG_DEBUG(Store) << texts.reuseLine;
            break;
        }
    if (timer) {
        timer->stop();
        timer->print();
    }
    return 0;
}

// A hidden detailed dialog goes with its window (which it does not own) and asks nothing.
struct HiddenDetailedDelete {
    // Deleter for the unique_ptr that holds the import's hidden detailed dialog. The modified flag
    // is cleared first, since loading a profile may have set it and nobody sees this dialog to
    // answer a question.
    void operator()(SliceDialog* dialog) const
    {
        dialog->setModified(false);
        // The pointer is taken while the dialog, and with it its form, still exists. QPointer
        // turns null if the window is destroyed along with the dialog, and deleting null does
        // nothing, so the window is not deleted twice.
        QPointer<QDialog> window = dialog->form.window;
        delete dialog;
        delete window.data();
    }
};

// Runs one of the tree dialogs; true when accepted.
bool runTreeDialog(QDialog* dialog) { return dialog->exec() == QDialog::Accepted; }

}  // namespace

// Stores the profile through the slice dialog that holds it, since the dialog's own save writes
// its current contents. For an export that dialog already has the profile loaded; for an import
// the profile is first loaded from the file. On success newKey is a key of the target database; on
// failure it is left alone and a message has been shown.
int ProjectDialog::writeProfileCopy(const ProfileCopyRequest& request, qlonglong& newKey)
{
    // A set profileWriter takes over completely, for both profile kinds and both directions; the
    // dialogs in the request are then not used and may be null.
    if (profileWriter)
        return profileWriter(request, newKey);
    const QString title = request.fromFile ? tr("Import project") : tr("Export project");
    if (!request.quick)
        return writeDetailedProfileCopy(request, newKey);
    if (request.quickDialog == nullptr) {
        QMessageBox::critical(this, title, tr("DB issue SaveProfile_Insert"), QMessageBox::Ok);
        return -1;
    }
    QuickSliceDialog* quick = request.quickDialog;
    // An export must not load here: the dialog belongs to the user's tab and its current contents
    // are what goes out.
    if (request.fromFile) {
        QCryptographicHash loadHash(QCryptographicHash::Sha1);
        loadHash.reset();
        if (quick->Profile_Load(*request.source, qulonglong(request.sourceKey), loadHash, false) != 0) {
            QMessageBox::critical(this, title, tr("DB issue cannot Load QuickSlice Profile"), QMessageBox::Ok);
            return -1;
        }
        // commands run after every slice: the user decides before the copy is stored
        ImportedCommands::askAndApply(this, quick->globalEntry);
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.reset();
    qulonglong key = 0;
    const int r = quick->SaveProfile_Insert(*request.target, request.name, request.description,
                                            qulonglong(request.targetConfKey), key, hash);
    // no key means nothing was written: never link a profile that is not there
    if (r != 0 || key == 0) {
        QMessageBox::critical(this, title,
                              request.fromFile ? tr("DB issue qd.SaveProfile_Insert") : tr("DB issue SaveProfile_Insert"),
                              QMessageBox::Ok);
        return -1;
    }
    newKey = qlonglong(key);
    return 0;
}

// Detailed counterpart of the quick save, with the same steps. The difference is that the save
// takes a record, which has to be built from the dialog's form first.
int ProjectDialog::writeDetailedProfileCopy(const ProfileCopyRequest& request, qlonglong& newKey)
{
    const QString title = request.fromFile ? tr("Import project") : tr("Export project");
    SliceDialog* detailed = request.detailedDialog;
    if (detailed == nullptr) {
        QMessageBox::critical(this, title, tr("DB issue SaveProfile_Insert"), QMessageBox::Ok);
        return -1;
    }
    if (request.fromFile) {
        QCryptographicHash loadHash(QCryptographicHash::Sha1);
        loadHash.reset();
        if (detailed->LoadProfile(*request.source, qulonglong(request.sourceKey), loadHash) != 0) {
            QMessageBox::critical(this, title, tr("DB issue cannot Load Detailed Slice Profile"), QMessageBox::Ok);
            return -1;
        }
        detailed->storeAllLayerRanges();  // as the dialog's own load leaves its ranges
        ImportedCommands::askAndApply(this, detailed->globalEntry);
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.reset();
    // Built after the load above, because the form supplies the values; name and description come
    // from the request instead.
    DAODetailedProfileData record = detailed->profileRecordFromForm(request.name, request.description);
    qulonglong key = 0;
    const int r = detailed->SaveProfile_Insert(*request.target, record, qulonglong(request.targetConfKey), key, hash);
    // A key of 0 is treated as a failure even when the save returned 0, as in the quick save, so a
    // project is not linked to a row that was not written.
    if (r != 0 || key == 0) {
        QMessageBox::critical(this, title,
                              request.fromFile ? tr("DB issue sd.SaveProfile_Insert") : tr("DB issue SaveProfile_Insert"),
                              QMessageBox::Ok);
        return -1;
    }
    newKey = qlonglong(key);
    return 0;
}

// --- export -------------------------------------------------------------------------------

void ProjectDialog::exportProject()
{
    // The target file is prepared and opened first, then the profiles are copied, then the user
    // chooses parent and name, and the project is saved last. Cancelling one of the later dialogs
    // therefore also has to undo the profiles already written, which the rollback does.
    const QString title = tr("Export project");
    QString fileName;
    {
        // any name: a new file is made from the template
        QFileDialog chooser(this, title, QString(), tr("DB (*.db)"));
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.setFileMode(QFileDialog::AnyFile);
        // Open mode together with AnyFile accepts a name that does not exist yet, and takes an
        // existing file without asking to overwrite it, which fits because the project is added to
        // that file.
        chooser.setAcceptMode(QFileDialog::AcceptOpen);
        if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty())
            fileName = chooser.selectedFiles().first();
    }
    if (fileName.isEmpty())
        return;
    // Both are needed: the project is taken from the current viewer, and its profiles are read
    // from the main database.
    OgreViewer* viewer = mainWindow != nullptr ? mainWindow->currentViewer() : nullptr;
    if (viewer == nullptr || db == nullptr) {
        QMessageBox::warning(this, title, tr("Please select a tab containing the project you want to export"));
        return;
    }
    // an edited profile would go out under the stored profile's checksum: save it first or leave it out
    if (!keepModifiedProfilesOut(viewer, title))
        return;
    QuickSliceDialog* quick = viewer->quickSliceDialog;
    SliceDialog* detailed = viewer->sliceDialog;

    // Has to be read before prepareExportFile, which makes a missing file; afterwards the file
    // would exist in both cases. The answer decides below whether the user is offered a parent
    // project.
    const bool existed = QFileInfo::exists(fileName);
    if (prepareExportFile(this, title, fileName, templateDatabaseName(preferences)) != 1)
        return;

    OtherDatabase connection(QStringLiteral("Export project"));
    QSqlDatabase& target = connection.db();
    if (!connection.open(this, title, fileName))
        return;
    const auto report = [&](const QString& text) { QMessageBox::critical(this, title, text, QMessageBox::Ok); };
    if (!target.transaction()) {
        report(tr("DB issue transaction"));
        return;
    }

    // the viewer's records of stored instances name the main file's rows: keep them
    const projectbrowser::ViewerRecords viewerBefore(viewer);
    // For each exit between here and the commit: undoes the rows written to the target and gives
    // the viewer its earlier records back. A plain return would leave the viewer changed by a save
    // that did not happen.
    const auto fail = [&] {
        target.rollback();
        viewerBefore.restore();
    };

    // A project can go out with no profile, one, or both. A kind without a loaded profile is
    // skipped, its target key stays 0, and the flag tells the save not to use that key.
    const bool quickUsed = quick != nullptr && quick->profileLoaded;
    const bool detailedUsed = detailed != nullptr && detailed->currentPkValid;
    ProfileCopy quickCopy, detailedCopy;
    // Pass 0 handles the quick profile and pass 1 the detailed one.
    for (int kind = 0; kind < 2; ++kind) {
        const bool isQuick = kind == 0;
        if (!(isQuick ? quickUsed : detailedUsed))
            continue;
        ProfileCopy& c = isQuick ? quickCopy : detailedCopy;
        const qlonglong profileKey = isQuick ? qlonglong(quick->loadedProfilePk) : qlonglong(detailed->currentPk);
        // The quick dialog keeps the checksum of its loaded profile; the detailed one is read from
        // the main database. If that read fails the checksum is empty, nothing matches, and the
        // profile is written as a new one.
        QString sha1;
        if (isQuick)
            sha1 = quick->loadedProfileSha1;
        else if (DAODetailedSlicer::LoadSha1(db, profileKey, sha1) != 0)
            sha1.clear();
        if (matchPrinterAndProfile(isQuick ? kExportQuick : kExportDetailed, isQuick, db, &target, profileKey, sha1,
                                   c, report, {})
            != 0) {
            fail();
            return;
        }
        if (c.reused)
            continue;
        // the loaded profile's own name and description, not the table's selected row
        ProfileCopyRequest request;
        request.quick = isQuick;
        request.source = db;
        request.sourceKey = profileKey;
        request.target = &target;
        request.targetConfKey = c.targetConf;
        request.quickDialog = quick;
        request.detailedDialog = detailed;
        if (isQuick) {
            // A failed read does not stop the export: the profile is then written with an empty
            // name and description.
            DAOQuickProfileData record;
            bool found = false;
            if (DAOQuickSlicer::LoadProfile_QuickSlice(*db, profileKey, record, found) == 0 && found) {
                request.name = record.name;
                request.description = record.description;
            }
        } else {
            DAODetailedProfileData record;
            if (DAODetailedSlicer::LoadProfile_DetailedSlice(db, profileKey, record) == 0) {
                request.name = record.Name;
                request.description = record.Description;
            }
        }
        if (writeProfileCopy(request, c.targetProfile) != 0) {
            fail();
            return;
        }
    }

    QTreeWidgetItem* parentItem = nullptr;
    // A file just made from the template is not searched for a parent: the tree is skipped and the
    // project is saved with an empty parent key.
    if (existed) {
        exportTreeWidget->clear();
        if (DAOProject::updateProjectList(exportTreeWidget, &target) != 0) {
            report(tr("DB issue dao.updateProjectList"));
            fail();
            return;
        }
        if (!runTreeDialog(exportProjectDialog)) {
            fail();
            return;
        }
        // Accepting the dialog without a selected item gives null, and the project is again saved
        // with an empty parent key.
        parentItem = projectbrowser::chosenItem(exportTreeWidget);
    }
    bool ok = false;
    QString name = QInputDialog::getText(this, tr("Export Project"), tr("Name:"), QLineEdit::Normal,
                                         QStringLiteral("ChangeMe"), &ok);
    if (!ok) {
        fail();
        return;
    }
    // An emptied field falls back to the default name; only Cancel ends the export.
    if (name.isEmpty())
        name = QStringLiteral("ChangeMe");
    const QString parentKey = parentItem != nullptr ? parentItem->text(kKeyColumn) : QString();

    // The save takes these maps by reference, so they have to be variables even though the export
    // puts nothing in them. The statistics are passed empty as well.
    std::map<QTreeWidgetItem*, qulonglong*> noQuickMap, noDetailedMap;
    qulonglong projectKey = 0;
    QString date;
    if (saveProject_slicerproject(&target, name, QString(), parentKey, quickUsed, qulonglong(quickCopy.targetProfile),
                                  {}, {}, noQuickMap, detailedUsed, qulonglong(detailedCopy.targetProfile), {}, {},
                                  noDetailedMap, projectKey, date)
        != 0) {
        fail();
        return;
    }
    if (!target.commit()) {
        report(tr("DB issue commit"));
        fail();
        return;
    }
    // Needed after a successful export too: the save has worked with keys of the exported file,
    // while the viewer's records must go on naming rows of the main database.
    viewerBefore.restore();
    target.close();
    QMessageBox::information(this, title, tr("Project successfully exported"), QMessageBox::Ok);
}

// --- import -------------------------------------------------------------------------------

void ProjectDialog::importProject()
{
    // One transaction on the main database spans all the chosen files. A failure or a cancelled
    // parent or name dialog in the third file therefore also takes back the projects of the first
    // two, whereas a file or project that is merely left out is noted and the import goes on.
    const QString title = tr("Import project");
    if (db == nullptr)
        return;
    if (!db->transaction()) {
        QMessageBox::critical(this, title, tr("DB issue transaction"), QMessageBox::Ok);
        return;
    }
    QStringList files;
    {
        QFileDialog chooser(this, tr("Import projects"), QString(), tr("DB (*.db)"));
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.setFileMode(QFileDialog::ExistingFiles);
        if (chooser.exec() == QDialog::Accepted)
            files = chooser.selectedFiles();
    }
    if (files.isEmpty()) {
        // The transaction is already open while the file chooser is shown, so leaving without a
        // file has to end it.
        db->rollback();
        return;
    }
    const auto report = [&](const QString& text) { QMessageBox::critical(this, title, text, QMessageBox::Ok); };
    int imported = 0;
    QStringList notImported;
    for (const QString& fileName : files) {
        if (!QFileInfo::exists(fileName)) {
            QMessageBox::warning(this, tr("Import Project"), tr("DB File not found, skipping"));
            notImported << tr("%1: file not found").arg(fileName);
            continue;
        }
        // Declared outside the block so that the upgraded copy can be removed after the connection
        // to it has gone out of scope; some platforms refuse to delete a file that is still open.
        QString copyName;
        bool stop = false;
        {
            OtherDatabase connection(QStringLiteral("Import project"));
            QSqlDatabase& file = connection.db();
            // Name and options have to be set before open(), since Qt applies them only when the
            // connection is opened.
            file.setDatabaseName(fileName);
            // only read: nothing of the chosen file changes
            file.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (!file.open()) {
                report(tr("Problem opening the DB file: %1").arg(fileName));
                report(file.lastError().databaseText() + QLatin1Char(' ') + file.lastError().driverText());
                notImported << tr("%1: the DB file cannot be opened").arg(fileName);
                continue;
            }
            // an older file is read through an upgraded copy; the chosen file stays as it is
            ImportDBVersionDialogs versionDialogs(this, title, false);
            const DbVersionCheckResult version = DbVersionCheck::openForImport(&file, &versionDialogs);
            copyName = version.backupName;
            if (!version.isCurrent()) {
                // A newer version gets its own text with the version number; the remaining
                // outcomes that are not current are listed as unreadable. In both cases the next
                // file is still tried.
                if (version.outcome == DbVersionCheckResult::Newer) {
                    SLOG_WARNING(Store) << "importProject" << " : skipping a file of a newer version "
                                        << version.version.toStdString();
                    notImported << tr("%1: the DB is of a newer version (%2) than this product reads")
                                       .arg(fileName, version.version);
                } else {
                    notImported << tr("%1: the DB version cannot be read").arg(fileName);
                }
            } else {
                stop = importProjectsOfFile(&file, title, imported, notImported) != 0;
            }
        }
        if (!copyName.isEmpty())
            QFile::remove(copyName);
        // The helper has already shown its message, or the user cancelled, so the import ends here
        // without another one.
        if (stop) {
            db->rollback();
            return;
        }
    }
    if (!db->commit()) {
        report(tr("DB issue commit"));
        db->rollback();
        return;
    }
    // The plain success message needs at least one stored project and nothing left out. With 2
    // projects stored and 1 left out, the warning below shows "Projects imported: 2." followed by
    // the line for the missing one.
    if (notImported.isEmpty() && imported > 0) {
        QMessageBox::information(this, title,
                                 imported == 1 ? tr("Project successfully imported") : tr("Projects successfully imported"),
                                 QMessageBox::Ok);
        return;
    }
    const QString head = imported == 0 ? tr("No project imported.") : tr("Projects imported: %1.").arg(imported);
    QMessageBox::warning(this, title,
                         notImported.isEmpty() ? head : head + tr("\nNot imported:\n") + notImported.join(QLatin1Char('\n')),
                         QMessageBox::Ok);
}

// Returns 0 when the file is done, also when projects were left out or none was chosen, and -1
// when the whole import has to be rolled back. The hidden dialogs live as long as this call and
// serve all the chosen projects of the file.
int ProjectDialog::importProjectsOfFile(QSqlDatabase* file, const QString& title, int& imported,
                                        QStringList& notImported)
{
    const Report report = [&](const QString& text) { QMessageBox::critical(this, title, text, QMessageBox::Ok); };
    // the hidden quick dialog that loads a profile of the file and saves it into db
    std::unique_ptr<QuickSliceDialog> hiddenQuick;
    std::unique_ptr<SliceDialog, HiddenDetailedDelete> hiddenDetailed;
    // With a profileWriter set, neither hidden dialog is made and the requests carry null for
    // both.
    if (!profileWriter) {
        hiddenQuick = std::make_unique<QuickSliceDialog>(this);
        hiddenQuick->viewer = nullptr;
        hiddenQuick->db = file;
        hiddenQuick->readOnly = true;
        hiddenQuick->createWindow(this);
        hiddenQuick->createDialogs();
        hiddenQuick->SetCore(false);
        // The factory in place is deleted before its pointer is overwritten, as nothing here would
        // be left to free it.
        delete hiddenQuick->infillFactory;
        hiddenQuick->infillFactory = new InfillFactory();
        hiddenQuick->onQuickSliceEditUpdateLayersInMM();
    }

    importTreeWidget->clear();
    if (DAOProject::updateProjectList(importTreeWidget, file) != 0)
        report(tr("DB issue"));
    // Cancelling here skips just this file, unlike cancelling the parent or name dialog further
    // down, which ends the whole import.
    if (!runTreeDialog(importProjectDialog) || importTreeWidget->selectedItems().isEmpty()) {
        notImported << tr("%1: no project chosen").arg(file->databaseName());
        return 0;
    }
    // The items belong to importTreeWidget, which must not be cleared while this loop runs; the
    // choice of a parent uses exportTreeWidget for that reason.
    for (QTreeWidgetItem* item : importTreeWidget->selectedItems()) {
        const qulonglong sourceProject = item->text(kKeyColumn).toULongLong();
        // read before anything is copied: a project whose mesh link names a missing row stays out
        DAOProject::Meshes meshes;
        if (DAOProject::LoadProject_Meshes(file, sourceProject, &meshes) != 0) {
            report(tr("DB issue daoPC.LoadProject_Meshes"));
            return -1;
        }
        // A key of 0 marks a mesh whose row was not found. The project is left out before anything
        // of it is written, so the others can still be imported without a rollback.
        if (std::any_of(meshes.cbegin(), meshes.cend(), [](const DAOProject::Mesh& m) { return m.key == 0; })) {
            notImported << tr("%1: a mesh of the project is missing from its DB file").arg(item->text(0));
            continue;
        }
        DAOProject::Cameras cameras;
        if (DAOProject::LoadProject_Cameras(file, sourceProject, &cameras) != 0) {
            report(tr("DB issue daoPC.LoadProject_Cameras"));
            return -1;
        }
        bool hasQuick = false, hasDetailed = false;
        qlonglong quickKey = 0, detailedKey = 0;
        if (DAOProject::LoadProject_Profiles(file, sourceProject, &hasQuick, &quickKey, &hasDetailed, &detailedKey)
            != 0) {
            report(tr("DB issue, LoadProject_Profiles"));
            return -1;
        }
        // Index 0 is the quick profile and index 1 the detailed one, in both arrays. An entry that
        // is not used keeps the target key 0 and empty statistics.
        ProfileCopy copies[2];
        QVector<DAOStats::StatEntry> stats[2];
        for (int kind = 0; kind < 2; ++kind) {
            const bool isQuick = kind == 0;
            if (!(isQuick ? hasQuick : hasDetailed))
                continue;
            const qlonglong profileKey = isQuick ? quickKey : detailedKey;
            ProfileCopy& c = copies[kind];
            QString name, description, sha1;
            // Fills name, description and checksum for the current kind. A quick profile that is
            // not found counts as a failure here, since the project in the file refers to it.
            const auto readRecord = [&]() -> int {
                if (isQuick) {
                    DAOQuickProfileData record;
                    bool found = false;
                    if (DAOQuickSlicer::LoadProfile_QuickSlice(*file, profileKey, record, found) != 0 || !found) {
                        report(tr("DB issue LoadProfile_QuickSlice"));
                        return -1;
                    }
                    name = record.name;
                    description = record.description;
                    sha1 = record.sha1;
                    return 0;
                }
                DAODetailedProfileData record;
                if (DAODetailedSlicer::LoadProfile_DetailedSlice(file, profileKey, record) != 0) {
                    report(tr("DB issue daoSl.LoadProfile_DetailedSlice"));
                    return -1;
                }
                name = record.Name;
                description = record.Description;
                if (DAODetailedSlicer::LoadSha1(file, profileKey, sha1) != 0) {
                    report(tr("DB issue daoSl.LoadSha1"));
                    return -1;
                }
                return 0;
            };
            // the checksum is read with the record, before the search that compares it
            QString sourceSha1;
            // matchPrinterAndProfile holds sourceSha1 by reference, so setting it in this callback
            // is enough for the comparison that follows to see the value. Passing a copy would
            // leave the checksum empty and no profile would ever be reused.
            const auto readAndKeep = [&]() -> int {
                const int r = readRecord();
                sourceSha1 = sha1;
                return r;
            };
            if (matchPrinterAndProfile(isQuick ? kImportQuick : kImportDetailed, isQuick, file, db, profileKey,
                                       sourceSha1, c, report, readAndKeep)
                != 0)
                return -1;
            // The statistics are left empty for a reused profile, so those stored with the file's
            // profile are not passed on to the save.
            if (c.reused)
                continue;
            if (isQuick ? DAOStats::LoadStats_QuickSliceEntries(file, qulonglong(profileKey), stats[kind])
                        : DAOStats::LoadStats_DetailedSliceEntries(file, qulonglong(profileKey), stats[kind])) {
                report(isQuick ? tr("DB issue daoStats.LoadStats_QuickSlice")
                               : tr("DB issue daoStats.LoadStats_DetailedSlice"));
                return -1;
            }
            ProfileCopyRequest request;
            request.quick = isQuick;
            request.fromFile = true;
            request.source = file;
            request.sourceKey = profileKey;
            request.target = db;
            request.name = name;
            request.description = description;
            request.targetConfKey = c.targetConf;
            request.quickDialog = hiddenQuick.get();
            // Made when the first detailed profile has to be copied and kept for later projects of
            // the same file, so a file without one does not pay for the dialog.
            if (!isQuick && !profileWriter && hiddenDetailed == nullptr) {
                // the hidden detailed dialog that loads the file's profile and saves it into db
                hiddenDetailed.reset(new SliceDialog(this));
                hiddenDetailed->database = file;
                hiddenDetailed->createWindow(this);
                hiddenDetailed->createDialogs();
            }
            request.detailedDialog = hiddenDetailed.get();
            if (writeProfileCopy(request, c.targetProfile) != 0)
                return -1;
        }

        // Filled again for each project. The rows written so far are visible on the same
        // connection before the commit, so a project imported a moment ago can be chosen as the
        // parent of the next one.
        exportTreeWidget->clear();
        if (DAOProject::updateProjectList(exportTreeWidget, db) != 0)
            report(tr("DB issue dao.updateProjectList"));
        if (!runTreeDialog(exportProjectDialog))
            return -1;
        bool ok = false;
        QString name = QInputDialog::getText(this, tr("Import Project"), tr("Name:"), QLineEdit::Normal,
                                             QStringLiteral("ChangeMe"), &ok);
        // Cancelling returns -1 because the profiles of this project may already be written; the
        // rollback removes them together with the projects stored before.
        if (!ok)
            return -1;
        if (name.isEmpty())
            name = QStringLiteral("ChangeMe");
        // Read after the name dialog from the tree the user accepted; no selection means an empty
        // parent key.
        QTreeWidgetItem* parentItem = projectbrowser::chosenItem(exportTreeWidget);
        const QString parentKey = parentItem != nullptr ? parentItem->text(kKeyColumn) : QString();
        qulonglong projectKey = 0;
        QString date;
        // a half-stored project is never committed
        if (saveProject_slicerproject2(db, name, QString(), parentKey, hasQuick, qulonglong(copies[0].targetProfile),
                                       stats[0], {}, hasDetailed, qulonglong(copies[1].targetProfile), stats[1], {},
                                       meshes, cameras, projectKey, date)
            != 0)
            return -1;
        // Counted after the project is completely stored. If a later project fails, the rollback
        // undoes this one too and the count is not shown.
        ++imported;
    }
    return 0;
}
