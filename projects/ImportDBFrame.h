#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class OgreViewer;
class QDialog;
class QPushButton;
class PrinterConfTable;
class PrinterTable;
class QAbstractItemView;
class QSqlRecord;

// What the imports of profiles from another database file share: the connection named
// after the kind, the version check (an older file is read through an upgraded copy beside
// it), the chooser's buttons and the release. The chooser is the kind's read-only slicer
// dialog; its window's title-bar close counts as Cancel. An import deletes itself after
// its release or a failed opening; only one import of a kind is open at a time (a second
// one raises the first one's chooser). GUI thread only.
class ImportDBFrame : public QObject {
    Q_OBJECT
public:
    ~ImportDBFrame() override;

    QSqlDatabase importDb;
    QPushButton* importFromBundleButton = nullptr;  // owned by the chooser's window
    QPushButton* importFromPrinterButton = nullptr;
    bool usesTemporaryCopy = false;
    QString temporaryCopyFileName;

    // The chooser's window, null before it is built and after the release.
    virtual QDialog* chooserWindow() const = 0;

public slots:
    // The buttons: the operation with (false, false, true); 0 closes the chooser (a kind
    // may keep it open after a single import).
    virtual void accept();
    void acceptBundle();
    void acceptPrinter();
    void reject();
    virtual int importSingleProfileFromDB(bool createPrinter, bool createBundle, bool noDuplicate) = 0;
    virtual int importBundleProfilesFromDB(bool createPrinter, bool createBundle, bool noDuplicate) = 0;
    virtual int importPrinterProfilesFromDB(bool createPrinter, bool createBundle, bool noDuplicate) = 0;
    // Connection closed, chooser deleted, connection removed, copy deleted, then the object.
    void releaseDB();

protected:
    // One run of an import operation: its target bundle, the duplicate list read once, the
    // one transaction that covers every insert, and the counts.
    struct Run {
        qulonglong targetConf = 0;
        bool noDuplicate = true;
        QList<qlonglong> duplicateKeys;
        QStringList duplicateSha1s;
        bool transactionOpen = false;
        bool modifiedAsked = false;
        qulonglong lastKey = 0;
        QString lastSha1;
        int imported = 0;
        int duplicates = 0;
        int loadErrors = 0;

        // The key of the first listed profile with this stored checksum, or -1.
        qlonglong duplicateOf(const QString& sha1) const;
        // "Imported profiles :n\nDuplicates :n\nLoad Errors :n\n".
        QString summary() const;
    };

    ImportDBFrame(const QString& connectionName, OgreViewer* viewer);

    // The other file is only read: the chooser's tables take no edits, and the printer and
    // bundle tables offer no entry that writes (the profile table's flag is the kind's own).
    // Null tables are skipped.
    static void makeTablesReadOnly(PrinterTable* printers, PrinterConfTable* bundles, QAbstractItemView* profiles);
    // A critical "Import issue" box on the chooser's window.
    void importIssue(const char* text) const;
    // A single import's chooser selection: the printer and the bundle when they are to be
    // created, and the profile. False after the box naming the first one missing.
    bool selectionComplete(const QSqlRecord& printer, const QSqlRecord& bundle, const QSqlRecord& profile,
                           bool createPrinter, bool createBundle) const;
    // A bundle run's chooser selection: the printer and the bundle when they are to be
    // created. False after the box naming the first one missing.
    bool bundleSelectionComplete(const QSqlRecord& printer, const QSqlRecord& bundle, bool createPrinter,
                                 bool createBundle) const;
    // The chooser's profile rows in turn: a row whose stored checksum the run lists is a
    // duplicate before its load, one with an empty checksum after it; a failed `load` is
    // counted and skipped, the others go to `transfer`. -1 after a failed transfer.
    int importProfileRows(Run& run, const std::vector<QSqlRecord>& rows, const std::function<int(qulonglong)>& load,
                          const std::function<int(const QSqlRecord&)>& transfer) const;
    // The start of a single run: the chooser's selection complete (`selectionComplete`),
    // profile `key` loaded (a "Profile_Load" box when not), then the target's duplicates
    // read. `noRun` after a failure, else the key of the target's profile with the
    // selected profile's checksum, or -1.
    static constexpr qlonglong noRun = -2;
    qlonglong startSingleRun(Run& run, const QSqlRecord& printer, const QSqlRecord& bundle, const QSqlRecord& profile,
                             bool createPrinter, bool createBundle, qulonglong key,
                             const std::function<int(qulonglong)>& load,
                             const std::function<int(Run&)>& readDuplicates) const;
    // A single run whose profile the target already holds: the box saying so, then the
    // target's profile table refreshed with that profile selected.
    template <class ProfileTable>
    void selectExistingProfile(ProfileTable* targetTable, qlonglong key) const
    {
        tellExistingProfile();
        targetTable->updateModel();
        targetTable->selectRecord(key);
    }
    void tellExistingProfile() const;
    // Before the first transfer of a run: a modified target is offered to be saved; Yes
    // shows `targetWindow` and the run stops (false).
    bool targetMayBeReplaced(Run& run, bool targetModified, QDialog* targetWindow) const;
    // The run's transaction on `db` committed (when one was begun); false after the box of a
    // failed commit.
    bool commitRun(Run& run, QSqlDatabase* db) const;
    // A printer run: the printer checked (a box and -1 when it is to be created and none is
    // selected), then, when it has bundles, the target's duplicates read (`readDuplicates`)
    // and every bundle in turn handed to `importBundle`. 1 when the printer has no bundle
    // (nothing read), -1 when a step fails, 0 after the last bundle.
    int importEveryBundle(Run& run, bool createPrinter, PrinterTable* printers, PrinterConfTable* bundles,
                          const std::function<int(Run&)>& readDuplicates,
                          const std::function<int(const QSqlRecord&, Run&)>& importBundle) const;

    // An open import of this kind, whose chooser is raised; null when there is none.
    ImportDBFrame* raiseOpenImport();
    // Opens the file read-only and checks its version; false after the opening's boxes, with
    // no connection and no copy left.
    bool openFile(const QString& fileName);
    // For a chooser whose own load writes into the file it reads: the open file is read
    // through a private copy in the temporary folder (removed at the release), so the file
    // itself stays as it was. False after a box when no copy can be made; then nothing is
    // left open.
    bool readThroughCopy();
    // The chooser's buttons and title ("[*]" after the file name), its close as Cancel; the
    // import is from now on the open one of its kind.
    void dressChooser(QDialog* window, const QString& titleStart, const QString& fileName);
    // The same without the title, for a chooser whose import button is `importName` and
    // whose added buttons go into the layout `layoutName`.
    void dressButtons(QDialog* window, const char* importName, const char* layoutName);
    virtual void deleteChooser() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

    OgreViewer* viewer;
    QString connectionName;

private:
    void removeConnection();
    void closeAfter(int result);
    bool released_ = false;
};
