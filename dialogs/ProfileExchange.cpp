/*
 * Copies slicer profiles, with the printer and bundle definitions above them, from the main
 * database into a database file the user picks, and starts the imports from such files. The
 * exports share three routines, for one profile, a bundle or a printer, and a Road supplies what
 * differs between quick and detailed profiles. A profile passes through its dialog: it is loaded
 * there from the main database and saved from there into the target. Printer, bundle and profiles
 * are written in that order, as each needs the key of the one above, within one transaction that
 * finishExport commits or a failure rolls back.
 */
#include "dialogs/ProfileExchange.h"

#include <vector>

#include <QApplication>
#include <QCryptographicHash>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlRecord>
#include <QTextEdit>

#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "geometry/Log.h"
#include "projects/ImportDBAdaptiveSlicer.h"
#include "projects/ImportDBQuickSlicer.h"
#include "projects/ImportDBSlicer.h"
#include "projects/OtherDatabase.h"
#include "store/DAODetailedSlicer.h"
#include "store/DAOPrinterCore.h"
#include "store/DAOProfileDigest.h"
#include "store/DAOQuickSlicer.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "ui_gCodeSimpleEditor.h"
#include "viewer/OgreViewer.h"

namespace {

// Set by setInstance and returned by instance() while not null. It is not owned and is not deleted
// here.
ProfileExchange* exchangeReplacement = nullptr;

QString translated(const char* text) { return QCoreApplication::translate("ProfileExchange", text); }

// The application-wide wait cursor of a bulk export, restored once.
class WaitCursor {
public:
    // Covers the returns that do not restore the cursor themselves.
    ~WaitCursor() { restore(); }
    void show()
    {
        // Qt stacks override cursors while shown_ records just one, so show must not be called
        // twice without a restore between.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        shown_ = true;
    }
    void restore()
    {
        // Does nothing when the cursor was not shown or is already restored. That lets the failure
        // paths, finishExport and the destructor all call it, and lets exportSingle pass a cursor
        // it never showed.
        if (shown_)
            QApplication::restoreOverrideCursor();
        shown_ = false;
    }

private:
    bool shown_ = false;
};

// Counts of a bulk export.
struct ExportCounts {
    // A profile already in the target counts as exported but not as created. Of five profiles, one
    // failing to load and one already there, the counts are 5 profiles, 4 exported, 1 failure and
    // 3 created.
    int profiles = 0;
    int exported = 0;
    int failures = 0;
    int created = 0;
};

// The target's profiles of one configuration: key and stored checksum, side by side.
struct TargetProfiles {
    QList<qlonglong> keys;
    QStringList sha1s;

    // A listed profile with this checksum; `setAside` takes the match off the list.
    bool match(const QString& sha1, bool setAside)
    {
        // With setAside each stored profile answers for one source profile: two identical source
        // profiles against one stored copy give one match, and the second is written. Without it
        // both match and neither is written.
        for (int i = 0; i < sha1s.size(); ++i)
            if (sha1s[i] == sha1) {
                if (setAside) {
                    sha1s.removeAt(i);
                    // Removes the key at the same position to keep the two lists in step; the test
                    // covers a key list shorter than the checksum list.
                    if (i < keys.size())
                        keys.removeAt(i);
                }
                return true;
            }
        return false;
    }
};

bool detailedModified(const SliceDialog* dialog)
{
    // Edits are tracked in two places, the form's own flag and the flags of globalEntry; one of
    // them set is enough.
    if (dialog->form.modified)
        return true;
    for (bool m : dialog->globalEntry.modified)
        if (m)
            return true;
    return false;
}

}  // namespace

// What sets the quick and the detailed exports apart: the owning dialog, its tables, its
// load and save, and the texts of the kind.
struct ProfileExchange::Road {
    ProfileExchange* exchange;
    bool quick;
    QString title;
    QWidget* parent;
    // The dialog pointer of the chosen kind is the one that gets set; the other stays null.
    QuickSliceDialog* quickDialog = nullptr;
    SliceDialog* detailedDialog = nullptr;
    QSqlDatabase* main = nullptr;
    PrinterTable* printers = nullptr;
    PrinterConfTable* confs = nullptr;

    // Collects the pointers for the chosen kind. Without a viewer or the matching dialog they stay
    // null, which usable() reports. The dialog's own database serves when the viewer has none.
    Road(ProfileExchange* owner, OgreViewer* viewer, bool isQuick, const char* operationTitle)
        : exchange(owner), quick(isQuick), title(translated(operationTitle)), parent(viewer)
    {
        if (viewer == nullptr)
            return;
        main = viewer->database;
        if (quick && viewer->quickSliceDialog != nullptr) {
            quickDialog = viewer->quickSliceDialog;
            printers = quickDialog->printerTable;
            confs = quickDialog->printerConfTable;
            if (main == nullptr)
                main = quickDialog->db;
        } else if (!quick && viewer->sliceDialog != nullptr) {
            detailedDialog = viewer->sliceDialog;
            printers = detailedDialog->printerTable;
            confs = detailedDialog->printerConfTable;
            if (main == nullptr)
                main = detailedDialog->database;
        }
    }

    // Callers check this first, because the methods below use the dialog pointer without testing
    // it.
    bool usable() const { return main != nullptr && (quick ? quickDialog != nullptr : detailedDialog != nullptr); }

    // Takes the untranslated text and translates it here, while the box title must arrive
    // translated.
    void fail(const QString& boxTitle, const char* text) const
    {
        QMessageBox::critical(parent, boxTitle, translated(text), QMessageBox::Ok);
    }

    // Returns what the dialog's profile table shows now, which depends on the configuration
    // selected there; exportPrinter changes that selection before each call. Without a table the
    // list is empty and nothing is exported.
    std::vector<QSqlRecord> profileRows() const
    {
        if (quick)
            return quickDialog->quickProfileTable != nullptr ? quickDialog->quickProfileTable->getAllRecords()
                                                             : std::vector<QSqlRecord>();
        return detailedDialog->detailedProfileTable != nullptr ? detailedDialog->detailedProfileTable->getAllRecords()
                                                               : std::vector<QSqlRecord>();
    }

    int list(QSqlDatabase* target, qlonglong conf, TargetProfiles& out) const
    {
        return quick ? DAOQuickSlicer::LoadAll(*target, conf, out.keys, out.sha1s)
                     : DAODetailedSlicer::LoadAll(target, conf, out.keys, out.sha1s);
    }

    const char* listFailure() const { return quick ? "DB issue daoQu.LoadAll" : "DB issue daoDS.LoadAll"; }

    // The row selected in the dialog's profile table; empty when none is.
    QSqlRecord selectedProfile() const
    {
        if (quick)
            return quickDialog->quickProfileTable != nullptr ? quickDialog->quickProfileTable->getSelectedRecord()
                                                             : QSqlRecord();
        return detailedDialog->detailedProfileTable != nullptr ? detailedDialog->detailedProfileTable->getSelectedRecord()
                                                               : QSqlRecord();
    }

    // The profile loaded before an export loaded another, loaded again without a question
    // (nothing was loaded: the dialog says so again).
    void putBack(bool wasLoaded, qlonglong key) const
    {
        // The load calls need a hash to fill, but its value is not used here.
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.reset();
        if (quick) {
            // Cleared before loading, so a load that fails leaves the dialog with no profile
            // rather than with the key of the exported one.
            quickDialog->profileLoaded = false;
            if (wasLoaded && quickDialog->Profile_Load(*main, qulonglong(key), hash, true) == 0)
                quickDialog->setModified(false);
            return;
        }
        detailedDialog->currentPkValid = false;
        if (!wasLoaded)
            return;
        // The name is read from the database by key; if that fails, the load is still tried with
        // an empty name.
        QString name;
        DAODetailedProfileData record;
        if (DAODetailedSlicer::LoadProfile_DetailedSlice(main, key, record) == 0)
            name = record.Name;
        exchange->loadDetailedProfile(detailedDialog, *main, qulonglong(key), name, hash);
    }

    // The profile of a table row into the dialog; a load that fails leaves none loaded.
    int load(const QSqlRecord& row, QCryptographicHash& hash) const
    {
        // Column 0 of a profile row is its key and column 1 its name. The load fills hash, from
        // which the callers derive the checksum they compare with the target's.
        const qulonglong key = row.value(0).toULongLong();
        if (!quick)
            return exchange->loadDetailedProfile(detailedDialog, *main, key, row.value(1).toString(), hash);
        quickDialog->profileLoaded = false;
        quickDialog->globalEntry.profileStored = false;
        return quickDialog->Profile_Load(*main, key, hash, false);
    }

    // The detailed record of a profile named `name`: texts given, offsets from the form.
    DAODetailedProfileData detailedRecord(const QString& name, const QString& description, const QString& prefix,
                                          const QString& suffix) const
    {
        DAODetailedProfileData record = detailedDialog->profileRecordFromForm(name, description);
        record.gcodePrefix = prefix;
        record.gcodeSuffix = suffix;
        return record;
    }

    // Writes what the dialog now holds into the target, so load must have run before, or the
    // profile must already be loaded. The new key comes back in key, and 0 means success.
    int save(QSqlDatabase& target, const QSqlRecord* row, const QString& name, const QString& description,
             qlonglong conf, qulonglong& key) const
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.reset();
        if (quick)
            return quickDialog->SaveProfile_Insert(target, name, description, qulonglong(conf), key, hash);
        QString prefix, suffix;
        if (row != nullptr) {
            // A detailed row carries the G-code prefix in column 6 and the suffix in column 7.
            // exportRows passes the row; exportSingle passes null and the texts come from the
            // form's editors instead.
            prefix = row->value(6).toString();
            suffix = row->value(7).toString();
        } else {
            const SliceRangeForm& form = detailedDialog->form;
            // A missing editor leaves its text empty.
            if (form.gcodeEditors[2].textEditGCode != nullptr)
                prefix = form.gcodeEditors[2].textEditGCode->toPlainText();
            if (form.gcodeEditors[3].textEditGCode != nullptr)
                suffix = form.gcodeEditors[3].textEditGCode->toPlainText();
        }
        return exchange->saveDetailedProfile(detailedDialog, target, detailedRecord(name, description, prefix, suffix),
                                             qulonglong(conf), key, hash);
    }
};

// ---- the detailed dialog's load and save ---------------------------------------------------

int ProfileExchange::loadDetailedProfile(SliceDialog* dialog, QSqlDatabase& source, qulonglong key,
                                         const QString& name, QCryptographicHash& hash)
{
    // Returns -1 without a dialog, otherwise the result of the dialog's load, where 0 means
    // success and hash belongs to the loaded profile.
    if (dialog == nullptr)
        return -1;
    const int r = dialog->loadStoredProfile(source, key, name, hash);
    if (r != 0)
        dialog->storeAllLayerRanges();
    return r;
}

int ProfileExchange::saveDetailedProfile(SliceDialog* dialog, QSqlDatabase& target, const DAODetailedProfileData& profile,
                                         qulonglong printerConfKey, qulonglong& profileKey, QCryptographicHash& hash)
{
    if (dialog == nullptr)
        return -1;
    DAODetailedProfileData written = profile;  // the save writes its keys into the record
    return dialog->SaveProfile_Insert(target, written, printerConfKey, profileKey, hash);
}

QString ProfileExchange::loadedDetailedChecksum(SliceDialog* dialog)
{
    // An empty result, as given without a dialog, makes exportSingle skip its search for an
    // identical profile.
    return dialog != nullptr ? dialog->loadedProfileSha1 : QString();
}

// ---- printer definitions -------------------------------------------------------------------

int ProfileExchange::exportPrinterCore(const DAOPrinterCoreData& record, QSqlDatabase* target, bool& existed,
                                       qlonglong& key, bool insertIfMissing)
{
    // Finds a printer by brand and name or inserts it. On a match the first key is used and the
    // target's definition stays as it is, even if its other fields differ. When none is found and
    // insertIfMissing is false, the result is 0 with existed false and key unchanged.
    existed = false;
    QVector<qlonglong> keys;
    if (DAOPrinterCore::LoadByBrandAndName(target, record.Brand, record.Name, keys) != 0)
        return -1;
    if (!keys.isEmpty()) {
        key = keys.first();
        existed = true;
        return 0;
    }
    if (insertIfMissing && DAOPrinterCore::Save_Insert(target, record, key) != 0)
        return -1;
    return 0;
}

// Works like exportPrinterCore, but looks only under the given printer, so a bundle of the same
// name under another printer is no match.
int ProfileExchange::exportPrinterConf(qlonglong printerCoreKey, const QString& name, const QString& description,
                                       QSqlDatabase* target, bool& existed, qlonglong& key, bool insertIfMissing)
{
    existed = false;
    QVector<qlonglong> keys;
    if (DAOPrinterConf::LoadByName(target, name, printerCoreKey, keys) != 0)
        return -1;
    if (!keys.isEmpty()) {
        key = keys.first();
        existed = true;
        return 0;
    }
    if (insertIfMissing && DAOPrinterConf::Save_Insert(target, name, description, printerCoreKey, key) != 0)
        return -1;
    return 0;
}

// ---- the exports ---------------------------------------------------------------------------

namespace {

// Step 2 of every export: the target's name; empty when the user chose none. An existing
// file is added to, never replaced: no overwrite question.
QString askTargetFile(QWidget* parent, const QString& title)
{
    return QFileDialog::getSaveFileName(parent, title, QString(), translated("DB (*.db)"), nullptr,
                                        QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
}

// Asks for the export file, makes it from the template when new and opens `connection` on
// it: 1 when open, 0 when the user gave no file or declined, -1 after a failure's box.
int openExportTarget(OgreViewer* viewer, const QString& title, OtherDatabase& connection)
{
    const QString fileName = askTargetFile(viewer, title);
    if (fileName.isEmpty())
        return 0;
    // Just 1 means the file is ready; other results go straight back to the export, which returns
    // them in turn.
    const int prepared = prepareExportFile(viewer, title, fileName, templateDatabaseName(viewer->preferencesDialog));
    if (prepared != 1)
        return prepared;
    return connection.open(viewer, title, fileName) ? 1 : -1;
}

// The profiles of `rows` loaded into the road's dialog one by one and written into `target`
// under `conf`, those already there (by checksum) only counted. 0, or the failing save's code.
template <class Road>
int exportRows(const Road& road, const std::vector<QSqlRecord>& rows, QSqlDatabase& target, qlonglong conf,
               TargetProfiles& present, bool setAside, const char* operation, ExportCounts& counts)
{
    // A profile that cannot be loaded is counted and skipped, while a failing save ends the whole
    // run, so the caller rolls back what earlier rows wrote.
    for (const QSqlRecord& row : rows) {
        ++counts.profiles;
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.reset();
        if (road.load(row, hash) != 0) {
            SLOG_WARNING(Store) << operation << " Problem with Profile_Load skipping ";
            ++counts.failures;
            continue;
        }
        // Loading filled hash, so its text can be compared with the checksums stored in the
        // target. For a bundle just created the list is empty and each loaded profile is saved.
        if (present.match(DAOProfileDigest::hexText(hash), setAside)) {
            SLOG_DEBUG(Store) << (road.quick ? " Existing quickslice profile found in exportDB"
                                     : " Existing slice profile found in exportDB");
            ++counts.exported;
            continue;
        }
        // Receives the new profile's key, which is not needed further.
        qulonglong key = 0;
        const int r = road.save(target, &row, row.value(1).toString(), row.value(2).toString(), conf, key);
        if (r != 0)
            return r;
        ++counts.exported;
        ++counts.created;
    }
    return 0;
}

// The line break goes in front, because the summary already begins with a sentence.
void appendLine(QString& summary, const QString& line) { summary += QLatin1Char('\n') + line; }

void appendProfileCounts(QString& summary, const ExportCounts& counts)
{
    appendLine(summary, QStringLiteral("Total profiles:") + QString::number(counts.profiles));
    appendLine(summary, QStringLiteral("Exported successfully:") + QString::number(counts.exported));
    appendLine(summary, QStringLiteral("Exported failures:") + QString::number(counts.failures));
    appendLine(summary, QStringLiteral("Created:") + QString::number(counts.created));
}

// Commit, connection and cursor gone, then the final box. A failed commit is a failure.
int finishExport(QWidget* parent, const QString& title, OtherDatabase& connection, WaitCursor& cursor,
                 const QString& text)
{
    // Takes the success text and shows it after the commit, so the user is not told of an export
    // that was not stored. The cursor is restored before either box opens. Returns 0, or -1 when
    // the commit fails.
    if (!connection.db().commit()) {
        connection.db().rollback();
        cursor.restore();
        QMessageBox::critical(parent, title, translated("DB issue commit"), QMessageBox::Ok);
        return -1;
    }
    connection.db().close();
    cursor.restore();
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
    return 0;
}

}  // namespace

// Exports the selected profile, or the loaded one when no row is selected. If the two differ, the
// selected one is loaded for the export and the former one put back at the end. Returns 0 also
// when the user gives up or the profile is already in the target, and -1 on failure.
int ProfileExchange::exportSingle(OgreViewer* viewer, bool quick)
{
    const Road road(this, viewer, quick, quick ? "Export QuickSlicer Profile" : "Export Slicer Profile");
    if (!road.usable())
        return 0;
    const QString& title = road.title;
    // the row the user clicked (the context menu's press selects it) is what is exported; a
    // caller without a selected row exports the loaded profile
    const bool loaded = quick ? road.quickDialog->profileLoaded : road.detailedDialog->currentPkValid;
    // Has a meaning only while loaded is true; the tests below check loaded before comparing keys.
    const qlonglong loadedKey =
        quick ? qlonglong(road.quickDialog->loadedProfilePk) : qlonglong(road.detailedDialog->currentPk);
    const QSqlRecord selected = road.selectedProfile();
    if (selected.isEmpty() && !loaded) {
        QMessageBox::warning(viewer, title, translated("Please load a profile to export"));
        return 0;
    }
    const qlonglong profileKey = selected.isEmpty() ? loadedKey : selected.value(0).toLongLong();
    // The quick dialog tracks edits in two flags, its own and that of globalEntry; the detailed
    // one is asked through detailedModified.
    const bool modified = quick ? (road.quickDialog->modified || road.quickDialog->globalEntry.modified)
                                : detailedModified(road.detailedDialog);
    QString loadedSha1;
    // Another row than the loaded one is loaded into the dialog for the export and the loaded
    // one put back afterwards; edits not saved would be lost that way, and an edited loaded
    // profile would be exported under its name: both are refused before any file is made.
    if (modified) {
        QMessageBox::warning(viewer, title, translated("Please save the profile before exporting it"));
        return 0;
    }
    // the dialog is left as it was, on every road out of the export
    struct PutBack {
        // Stays null until the selected profile has been loaded, and while it is null the
        // destructor does nothing.
        const Road* road = nullptr;
        bool loaded = false;
        qlonglong key = -1;
        ~PutBack()
        {
            if (road != nullptr)
                road->putBack(loaded, key);
        }
    } restore;
    // Entered only with a selected row: without one, the profile is known to be loaded and
    // profileKey equals loadedKey.
    if (!loaded || loadedKey != profileKey) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.reset();
        if (road.load(selected, hash) != 0) {
            // restore is not armed yet, so the former profile is put back by hand.
            road.putBack(loaded, loadedKey);
            return -1;  // the load showed its own box
        }
        loadedSha1 = DAOProfileDigest::hexText(hash);
        // From here each return reloads the former profile. restore is declared after road and
        // before connection, so it runs while road still exists and after connection has been
        // destroyed.
        restore.road = &road;
        restore.loaded = loaded;
        restore.key = loadedKey;
    } else {
        // The profile is already in the dialog without edits, so the checksum kept from its load
        // still fits.
        loadedSha1 = quick ? road.quickDialog->loadedProfileSha1 : loadedDetailedChecksum(road.detailedDialog);
    }

    OtherDatabase connection(title);
    const int opened = openExportTarget(viewer, title, connection);
    if (opened != 1)
        return opened;
    QSqlDatabase& target = connection.db();
    // finishExport wants a cursor; this one is not shown, so restoring it has no effect.
    WaitCursor noCursor;
    // Shared exit for errors once the target is open. A null text means the failing step has
    // already shown its own box.
    const auto failure = [&](const char* text) {
        if (text != nullptr)
            road.fail(title, text);
        target.rollback();
        return -1;
    };
    if (!target.transaction())
        return failure("DB issue transaction");

    QSqlDatabase* main = road.main;
    qlonglong conf = 0, core = 0;
    // Climbs from the profile to its configuration and from there to the printer, all in the main
    // database; both definitions are needed to recreate the parents in the target.
    const int parent = quick ? DAOQuickSlicer::LoadParentPrinterConf(*main, profileKey, conf)
                             : DAODetailedSlicer::LoadParentPrinterConf(main, profileKey, conf);
    if (parent != 0)
        return failure(quick ? "DB issue daoQu.LoadParentPrinterConf" : "DB issue daoSl.LoadParentPrinterConf");
    if (DAOPrinterConf::LoadParentPrinterCore(main, conf, core) != 0)
        return failure("DB issue daoPc.LoadParentPrinterCore");
    QString confName, confDescription;
    if (DAOPrinterConf::Load(main, conf, confName, confDescription) != 0)
        return failure("DB issue daoPc.Load");
    DAOPrinterCoreData printer;
    if (DAOPrinterCore::Load(main, core, printer) != 0)
        return failure("DB issue daoPC.Load");
    // the exported profile's own row names the copy
    QString name, description;
    if (quick) {
        DAOQuickProfileData record;
        bool found = false;
        // For quick profiles a missing row is reported through found, so the return code alone is
        // not enough.
        if (DAOQuickSlicer::LoadProfile_QuickSlice(*main, profileKey, record, found) != 0 || !found)
            return failure("DB issue LoadProfile_QuickSlice");
        name = record.name;
        description = record.description;
    } else {
        DAODetailedProfileData record;
        if (DAODetailedSlicer::LoadProfile_DetailedSlice(main, profileKey, record) != 0)
            return failure("DB issue daoSl.LoadProfile_DetailedSlice");
        name = record.Name;
        description = record.Description;
    }

    bool coreExisted = false, confExisted = false;
    qlonglong targetCore = 0, targetConf = 0;
    // The printer comes first because its key in the target is the parent under which the bundle
    // is looked up or inserted.
    if (exportPrinterCore(printer, &target, coreExisted, targetCore, true) != 0)
        return failure("DB issue ExistDBPrinterBrandAndName");
    if (exportPrinterConf(targetCore, confName, confDescription, &target, confExisted, targetConf, true) != 0)
        return failure("DB issue ExistDBBundle");
    // A printer or bundle inserted just now has no profiles, so the search for a duplicate is
    // needed only when both were already there.
    if (coreExisted && confExisted) {
        TargetProfiles present;
        if (road.list(&target, targetConf, present) != 0)
            return failure(road.listFailure());
        if (!loadedSha1.isEmpty() && present.match(loadedSha1, false)) {
            SLOG_DEBUG(Store) << (quick ? " Existing quickslice profile found in exportDB"
                                : " Existing detailedslice profile found in exportDB");
            // Both parents existed, so nothing has been written; finishExport still ends the
            // transaction and closes the file, and the export counts as a success.
            return finishExport(viewer, title, connection, noCursor,
                                translated("Profile already found in the target database"));
        }
    }
    qulonglong newKey = 0;
    // Without a row, a detailed profile takes its G-code prefix and suffix from the form, which
    // holds the exported profile at this point.
    if (road.save(target, nullptr, name, description, targetConf, newKey) != 0)
        return failure(nullptr);  // the save showed its own boxes
    return finishExport(viewer, title, connection, noCursor, translated("Profile successfully exported"));
}

// Exports the selected bundle with the profiles listed for it. Profiles already in the target are
// counted and not written again.
int ProfileExchange::exportBundle(OgreViewer* viewer, bool quick)
{
    const Road road(this, viewer, quick,
                    quick ? "Export Bundle QuickSlicer Profiles" : "Export Bundle Slicer Profiles");
    if (!road.usable() || road.confs == nullptr)
        return 0;
    const QString& title = road.title;
    // the failure boxes of this export carry the title in the singular
    const QString failTitle =
        translated(quick ? "Export Bundle QuickSlicer Profile" : "Export Bundle Slicer Profile");
    // Of this row, column 1 is the bundle's name, column 2 its description and column 3 the key of
    // its printer in the main database.
    const QSqlRecord bundle = road.confs->getSelectedRecord();
    if (bundle.isEmpty()) {
        QMessageBox::warning(viewer, title, translated("Please select a bundle to export"));
        return 0;
    }
    OtherDatabase connection(title);
    const int opened = openExportTarget(viewer, title, connection);
    if (opened != 1)
        return opened;
    QString summary = translated("All Profiles attached to the bundle are successfully exported");
    QSqlDatabase& target = connection.db();
    WaitCursor cursor;
    // Shown only now, after the file dialog and its questions are done.
    cursor.show();
    const auto failure = [&](const char* text) {
        // Restored before the box, so the user does not face an error under a wait cursor.
        cursor.restore();
        if (text != nullptr)
            road.fail(failTitle, text);
        target.rollback();
        return -1;
    };
    if (!target.transaction())
        return failure("DB issue transaction");

    DAOPrinterCoreData printer;
    if (DAOPrinterCore::Load(road.main, bundle.value(3).toLongLong(), printer) != 0)
        return failure("DB issue daoPC.Load");
    bool coreExisted = false, confExisted = false;
    qlonglong targetCore = 0, targetConf = 0;
    if (exportPrinterCore(printer, &target, coreExisted, targetCore, true) != 0)
        return failure("DB issue ExistDBPrinterBrandAndName");
    if (exportPrinterConf(targetCore, bundle.value(1).toString(), bundle.value(2).toString(), &target, confExisted,
                          targetConf, true)
        != 0)
        return failure("DB issue ExistDBBundle");
    // Stays empty when the printer or the bundle was just created, and then no profile matches.
    TargetProfiles present;
    if (coreExisted && confExisted && road.list(&target, targetConf, present) != 0)
        return failure(road.listFailure());

    ExportCounts counts;
    // Called with setAside false, so several source profiles of one checksum can match the same
    // stored one. A failing save has shown its own box, hence the null text.
    if (exportRows(road, road.profileRows(), target, targetConf, present, false,
                   quick ? "ExportDBQuickSlicerProfileFullBundle" : "ExportDBSlicerProfileFullBundle", counts)
        != 0)
        return failure(nullptr);
    appendLine(summary, coreExisted ? QStringLiteral("Printer definition reused")
                                    : QStringLiteral("Printer definition created"));
    appendLine(summary, confExisted ? QStringLiteral("Bundle definition reused")
                                    : QStringLiteral("Bundle definition created"));
    appendProfileCounts(summary, counts);
    return finishExport(viewer, title, connection, cursor, summary);
}

// Exports the selected printer with all its listed bundles and their profiles in a single
// transaction: a failing save in the third bundle also undoes the first two.
int ProfileExchange::exportPrinter(OgreViewer* viewer, bool quick)
{
    const Road road(this, viewer, quick,
                    quick ? "Export Printer QuickSlicer Profiles" : "Export Printer Slicer Profiles");
    if (!road.usable() || road.printers == nullptr || road.confs == nullptr)
        return 0;
    const QString& title = road.title;
    const QSqlRecord printerRow = road.printers->getSelectedRecord();
    if (printerRow.isEmpty()) {
        QMessageBox::warning(viewer, title, translated("Please select a printer to export"));
        return 0;
    }
    OtherDatabase connection(title);
    const int opened = openExportTarget(viewer, title, connection);
    if (opened != 1)
        return opened;
    QString summary = translated("All Profiles attached to the printer are successfully exported");
    QSqlDatabase& target = connection.db();
    WaitCursor cursor;
    cursor.show();
    const auto failure = [&](const char* text) {
        cursor.restore();
        if (text != nullptr)
            road.fail(title, text);
        target.rollback();
        return -1;
    };
    if (!target.transaction())
        return failure("DB issue transaction");

    DAOPrinterCoreData printer;
    if (DAOPrinterCore::Load(road.main, printerRow.value(0).toLongLong(), printer) != 0)
        return failure("DB issue daoPC.Load");
    bool coreExisted = false;
    qlonglong targetCore = 0;
    if (exportPrinterCore(printer, &target, coreExisted, targetCore, true) != 0)
        return failure("DB issue ExistDBPrinterBrandAndName");
    appendLine(summary, coreExisted ? QStringLiteral("Printer definition reused")
                                    : QStringLiteral("Printer definition created"));

    // Copied out before the loop, which changes the selection in this same table.
    const std::vector<QSqlRecord> bundles = road.confs->getAllRecords();
    int reusedBundles = 0, createdBundles = 0;
    ExportCounts counts;
    // The existence flag, the target key and the list of stored profiles start afresh for each
    // bundle, while counts runs on over all of them.
    for (const QSqlRecord& bundle : bundles) {
        bool confExisted = false;
        qlonglong targetConf = 0;
        if (exportPrinterConf(targetCore, bundle.value(1).toString(), bundle.value(2).toString(), &target,
                              confExisted, targetConf, true)
            != 0)
            return failure("DB issue ExistDBBundle");
        // Both names are variables of the same type, so the conditional yields the variable itself
        // and the increment reaches the chosen counter.
        ++(confExisted ? reusedBundles : createdBundles);
        TargetProfiles present;
        if (coreExisted && confExisted && road.list(&target, targetConf, present) != 0)
            return failure(road.listFailure());
        // the profile table follows the selected configuration
        road.confs->selectRecord(bundle.value(0).toLongLong());
        // Called with setAside true: a stored profile is used up by its first match, so a second
        // identical source profile in the bundle is written as a new one. profileRows must be read
        // after selectRecord, or it would return the previous bundle's profiles.
        if (exportRows(road, road.profileRows(), target, targetConf, present, true,
                       quick ? "ExportDBQuickSlicerProfileFullPrinter" : "ExportDBSlicerProfileFullPrinter", counts)
            != 0)
            return failure(nullptr);
    }
    // Bundles come first, then the profile totals over all bundles; each group has its own Created
    // line.
    appendLine(summary, QStringLiteral("Total bundles:") + QString::number(bundles.size()));
    appendLine(summary, QStringLiteral("Reused successfully:") + QString::number(reusedBundles));
    appendLine(summary, QStringLiteral("Created:") + QString::number(createdBundles));
    appendProfileCounts(summary, counts);
    return finishExport(viewer, title, connection, cursor, summary);
}

// The six entry points differ only in the routine called and in the flag, true for quick and false
// for detailed profiles.
int ProfileExchange::ExportDBQuickSlicerProfile(OgreViewer* viewer) { return exportSingle(viewer, true); }
int ProfileExchange::ExportDBSlicerProfile(OgreViewer* viewer) { return exportSingle(viewer, false); }
int ProfileExchange::ExportDBQuickSlicerProfileFullBundle(OgreViewer* viewer) { return exportBundle(viewer, true); }
int ProfileExchange::ExportDBSlicerProfileFullBundle(OgreViewer* viewer) { return exportBundle(viewer, false); }
int ProfileExchange::ExportDBQuickSlicerProfileFullPrinter(OgreViewer* viewer) { return exportPrinter(viewer, true); }
int ProfileExchange::ExportDBSlicerProfileFullPrinter(OgreViewer* viewer) { return exportPrinter(viewer, false); }

// ---- the import pickers --------------------------------------------------------------------

namespace {

QString askSourceFile(OgreViewer* viewer, const char* caption)
{
    // Returns an empty string when the user cancels, and the callers then start no import.
    return QFileDialog::getOpenFileName(viewer, translated(caption), QString(), translated("DB (*.db)"), nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

}  // namespace

// The import objects run their own dialogs and delete themselves: no pointer is kept.
int ProfileExchange::ImportDBQuickSlicerProfile(OgreViewer* viewer)
{
    const QString file = askSourceFile(viewer, "Import QuickSlicer Profile - Please choose a DB");
    if (!file.isEmpty())
        new ImportDBQuickSlicer(file, viewer);
    // The result is 0 whether a file was chosen or not, so it tells nothing about the import.
    return 0;
}

int ProfileExchange::ImportDBSlicerProfile(OgreViewer* viewer)
{
    const QString file = askSourceFile(viewer, "Import Slicer Profile - Please choose a DB");
    if (!file.isEmpty())
        new ImportDBSlicer(file, viewer);
    return 0;
}

int ProfileExchange::ImportDBAdaptiveSlicerProfile(OgreViewer* viewer)
{
    const QString file = askSourceFile(viewer, "Import Adaptive Slicer Profile - Please choose a DB");
    if (!file.isEmpty())
        new ImportDBAdaptiveSlicer(file, viewer);
    return 0;
}

ProfileExchange& ProfileExchange::instance()
{
    // Built on the first call and kept until the program ends. The replacement is looked up at
    // each call, so setInstance takes effect for later calls at once.
    static ProfileExchange own;
    return exchangeReplacement != nullptr ? *exchangeReplacement : own;
}

// Null brings back the built-in object. The caller keeps ownership, so the replacement must live
// as long as it is set.
void ProfileExchange::setInstance(ProfileExchange* exchange) { exchangeReplacement = exchange; }
