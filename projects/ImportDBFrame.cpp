/*
 * Takes an import from a second SQLite file through its life: opening, chooser, run and release,
 * while the derived kind supplies the operations that store profiles. A derived constructor calls
 * raiseOpenImport first, then openFile, builds its chooser and hands the window to dressChooser or
 * dressButtons, which wires the buttons and registers the import in openImports. A button slot
 * runs one operation and gives its result to closeAfter, where zero hides the chooser and queues
 * releaseDB. The run helpers share one Run passed by reference, so the duplicate list, the
 * transaction state and the counts carry over from one profile to the next.
 */
#include "projects/ImportDBFrame.h"

#include <initializer_list>
#include <map>

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryFile>

#include "projects/ImportDBVersionDialogs.h"
#include "tables/ProfileTables.h"
#include "tables/TableFrame.h"
#include "store/DbVersionCheck.h"
#include "viewer/OgreViewer.h"

namespace {

// The open import of each connection name.
std::map<QString, QPointer<ImportDBFrame>>& openImports()
{
    // Built on first use and shared by the imports of different kinds, which their connection
    // names keep apart. A QPointer turns null when its object dies, so a leftover entry can be
    // told from a live import.
    static std::map<QString, QPointer<ImportDBFrame>> imports;
    return imports;
}

}  // namespace

ImportDBFrame::ImportDBFrame(const QString& name, OgreViewer* plateViewer)
    : QObject(nullptr), viewer(plateViewer), connectionName(name)
{
}

// An import that was turned away because another one is open has the same connection name.
// Comparing the entry with this object keeps its destruction from unregistering the import that is
// still running.
ImportDBFrame::~ImportDBFrame()
{
    auto& imports = openImports();
    const auto found = imports.find(connectionName);
    if (found != imports.end() && (found->second == this || found->second.isNull()))
        imports.erase(found);
}

// Null tells the caller to go on with its own opening; a returned import means the caller must
// stop before it touches the shared connection name.
ImportDBFrame* ImportDBFrame::raiseOpenImport()
{
    auto& imports = openImports();
    const auto found = imports.find(connectionName);
    if (found == imports.end() || found->second.isNull() || found->second == this)
        return nullptr;
    ImportDBFrame* open = found->second;
    QDialog* window = open->chooserWindow();
    if (window == nullptr) {
        // its chooser went with its viewer: that import ends here
        open->releaseDB();
        // The iterator is still valid here: releaseDB leaves the map alone and only schedules the
        // object's deletion. When that object is destroyed later, its destructor finds either no
        // entry or one for a newer import, which it keeps.
        imports.erase(found);
        return nullptr;
    }
    window->show();
    window->raise();
    window->activateWindow();
    return open;
}

bool ImportDBFrame::openFile(const QString& fileName)
{
    usesTemporaryCopy = false;
    temporaryCopyFileName.clear();
    // Qt replaces an existing connection when one is added under the same name. Calling this while
    // another import of the kind is open would pull the database from under its chooser, hence
    // raiseOpenImport comes first.
    importDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    importDb.setDatabaseName(fileName);
    // the other file is only read: nothing of an import may write into it (an older file
    // is upgraded in a copy beside it)
    importDb.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!importDb.open()) {
        QMessageBox::critical(viewer, connectionName, tr("Problem opening the DB file"), QMessageBox::Ok);
        QMessageBox::critical(viewer, connectionName,
                              importDb.lastError().databaseText() + QLatin1Char(' ')
                                  + importDb.lastError().driverText(),
                              QMessageBox::Ok);
        // Comes after the boxes, because removeConnection resets the handle from which lastError
        // is read.
        removeConnection();
        return false;
    }
    ImportDBVersionDialogs dialogs(viewer, connectionName, true);
    const DbVersionCheckResult version = DbVersionCheck::openForImport(&importDb, &dialogs);
    if (!version.canImport()) {
        // nothing is imported from a copy that could not be used: it goes too
        removeConnection();
        if (!version.backupName.isEmpty())
            QFile::remove(version.backupName);
        return false;
    }
    // Recording the name makes releaseDB responsible for deleting the copy. Without a copy the
    // flag stays false, and releaseDB deletes no file, so the file the user picked remains.
    if (!version.backupName.isEmpty()) {
        usesTemporaryCopy = true;
        temporaryCopyFileName = version.backupName;
    }
    return true;
}

bool ImportDBFrame::readThroughCopy()
{
    if (usesTemporaryCopy)
        return true;  // an upgraded copy is ours already
    QTemporaryFile copy(QDir::temp().filePath(QStringLiteral("quintrel3d-import-XXXXXX.db")));
    // The copy must outlive this local object, which would otherwise delete it on return. From
    // here on each path has to deal with the file: the failure branch removes it, the success path
    // leaves it to releaseDB.
    copy.setAutoRemove(false);
    QFile source(importDb.databaseName());
    bool copied = copy.open() && source.open(QIODevice::ReadOnly);
    // Copies in blocks of 1 << 20 = 1048576 bytes, so a large database is not held in memory
    // whole. A file of 2621440 bytes goes over as two full blocks and one of 524288. An empty
    // block before the end means a read error, a short write means for instance a full disk; both
    // end the loop with copied false.
    while (copied && !source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        copied = !block.isEmpty() && copy.write(block) == block.size();
    }
    // Flushed explicitly because the result of close is not available: data still buffered could
    // fail to reach the disk unnoticed.
    copied = copied && copy.flush();
    copy.close();
    if (copied) {
        // Name and options take effect at the next open, so the connection is closed first.
        // Clearing the options drops the read-only mode set by openFile, which lets the chooser
        // write into the copy.
        importDb.close();
        importDb.setDatabaseName(copy.fileName());
        importDb.setConnectOptions(QString());
        copied = importDb.open();
    }
    if (!copied) {
        QMessageBox::critical(viewer, connectionName, tr("Problem opening the DB file"), QMessageBox::Ok);
        // Also closes the original file when the copying failed before the switch. The connection
        // goes before the copy is removed, since some platforms refuse to delete an open file.
        removeConnection();
        if (!copy.fileName().isEmpty())
            QFile::remove(copy.fileName());
        return false;
    }
    usesTemporaryCopy = true;
    temporaryCopyFileName = copy.fileName();
    return true;
}

int ImportDBFrame::importEveryBundle(Run& run, bool createPrinter, PrinterTable* printers, PrinterConfTable* bundles,
                                     const std::function<int(Run&)>& readDuplicates,
                                     const std::function<int(const QSqlRecord&, Run&)>& importBundle) const
{
    if (createPrinter && printers->getSelectedRecord().isEmpty()) {
        importIssue("Please select the printer to be imported");
        return -1;
    }
    const std::vector<QSqlRecord> all = bundles->getAllRecords();
    if (all.empty())
        return 1;
    // Read once for the whole printer and before the first bundle, so the list describes the
    // target as it was before this run inserted anything.
    if (readDuplicates(run) != 0)
        return -1;
    for (const QSqlRecord& bundle : all)
        if (importBundle(bundle, run) != 0)
            return -1;
    return 0;
}

void ImportDBFrame::dressChooser(QDialog* window, const QString& titleStart, const QString& fileName)
{
    window->setWindowTitle(titleStart + fileName + QStringLiteral("[*]"));
    dressButtons(window, "pushButtonSlice", "verticalLayout_3");
}

// Expects a window that is already built, as the buttons and the layout are looked up by object
// name. A button that is not found is skipped, and without the layout the two added buttons still
// belong to the window but are not placed in it.
void ImportDBFrame::dressButtons(QDialog* window, const char* importName, const char* layoutName)
{
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("SaveProfile"));
    auto* import = window->findChild<QPushButton*>(QString::fromLatin1(importName));
    // Drops the dialog's own handlers first. Otherwise pressing the button now labelled Cancel
    // would still run what the slicer dialog had connected to it.
    if (cancel != nullptr)
        cancel->disconnect();
    if (import != nullptr)
        import->disconnect();
    if (cancel != nullptr) {
        cancel->setText(tr("Cancel"));
        cancel->setToolTip(tr("Cancel"));
        cancel->setIcon(QIcon());
    }
    if (import != nullptr) {
        import->setText(tr("Import"));
        import->setToolTip(tr("Import selected profile"));
        import->setIcon(QIcon());
    }
    importFromBundleButton = new QPushButton(tr("Import from Bundle"), window);
    importFromBundleButton->setObjectName(QStringLiteral("importFromBundleButton"));
    importFromPrinterButton = new QPushButton(tr("Import from Printer"), window);
    importFromPrinterButton->setObjectName(QStringLiteral("importFromPrinterButton"));
    if (auto* box = window->findChild<QBoxLayout*>(QString::fromLatin1(layoutName))) {
        box->addWidget(importFromBundleButton);
        box->addWidget(importFromPrinterButton);
    }
    if (cancel != nullptr)
        connect(cancel, SIGNAL(released()), this, SLOT(reject()));
    if (import != nullptr)
        connect(import, SIGNAL(released()), this, SLOT(accept()));
    connect(importFromBundleButton, SIGNAL(released()), this, SLOT(acceptBundle()));
    connect(importFromPrinterButton, SIGNAL(released()), this, SLOT(acceptPrinter()));
    window->installEventFilter(this);
    // Registration is the last step, so an import whose opening failed is not found by
    // raiseOpenImport.
    openImports()[connectionName] = this;
}

bool ImportDBFrame::eventFilter(QObject* watched, QEvent* event)
{
    // a title-bar close is Cancel; the window itself goes after its event
    if (event->type() == QEvent::Close && watched == chooserWindow() && !released_) {
        event->accept();
        reject();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The chooser goes after the signal that pressed its button has returned.
void ImportDBFrame::closeAfter(int result)
{
    if (result != 0)
        return;
    if (QDialog* window = chooserWindow())
        window->hide();
    // Queued by name, which requires releaseDB to stay a slot. A direct call would delete the
    // button whose signal is still being delivered.
    QMetaObject::invokeMethod(this, "releaseDB", Qt::QueuedConnection);
}

void ImportDBFrame::accept() { closeAfter(importSingleProfileFromDB(false, false, true)); }
void ImportDBFrame::acceptBundle() { closeAfter(importBundleProfilesFromDB(false, false, true)); }
void ImportDBFrame::acceptPrinter() { closeAfter(importPrinterProfilesFromDB(false, false, true)); }
void ImportDBFrame::reject() { closeAfter(0); }

void ImportDBFrame::removeConnection()
{
    if (importDb.isOpen())
        importDb.close();
    // the handle goes first, or Qt keeps the connection in use
    importDb = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
}

void ImportDBFrame::releaseDB()
{
    // A second call, for example from raiseOpenImport after a queued release has run, must not
    // tear down twice. The flag is set before the chooser is deleted, so eventFilter already sees
    // the release.
    if (released_)
        return;
    released_ = true;
    if (importDb.isOpen())
        importDb.close();
    // The chooser works on this connection, so it is deleted before the handle is reset and the
    // connection removed. Its window owns the two added buttons, whose pointers are therefore
    // cleared right after.
    deleteChooser();
    importFromBundleButton = nullptr;
    importFromPrinterButton = nullptr;
    removeConnection();
    if (usesTemporaryCopy)
        QFile::remove(temporaryCopyFileName);  // a failure is not reported
    deleteLater();
}

// ---- what the import operations share ------------------------------------------------------

qlonglong ImportDBFrame::Run::duplicateOf(const QString& sha1) const
{
    if (!noDuplicate)
        return -1;
    for (int i = 0; i < duplicateSha1s.size() && i < duplicateKeys.size(); ++i)
        if (duplicateSha1s[i] == sha1)
            return duplicateKeys[i];
    return -1;
}

QString ImportDBFrame::Run::summary() const
{
    return QStringLiteral("Imported profiles :%1\nDuplicates :%2\nLoad Errors :%3\n")
        .arg(imported)
        .arg(duplicates)
        .arg(loadErrors);
}

void ImportDBFrame::importIssue(const char* text) const
{
    QMessageBox::critical(chooserWindow(), tr("Import issue"), tr(text), QMessageBox::Ok);
}

void ImportDBFrame::makeTablesReadOnly(PrinterTable* printers, PrinterConfTable* bundles,
                                       QAbstractItemView* profiles)
{
    // Passing null is allowed, as a kind may lack one of the tables. The flags below are added
    // with |= to keep those already set.
    for (QAbstractItemView* table : std::initializer_list<QAbstractItemView*>{printers, bundles, profiles})
        if (table != nullptr)
            table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (printers != nullptr)
        printers->hostFlags |= TableHost::ReadOnly;
    if (bundles != nullptr)
        bundles->hostFlags |= TableHost::ReadOnly;
}

// The flags decide what is required: with both false, as the button slots pass them, empty records
// are accepted and no box appears.
bool ImportDBFrame::bundleSelectionComplete(const QSqlRecord& printer, const QSqlRecord& bundle, bool createPrinter,
                                            bool createBundle) const
{
    if (createPrinter && printer.isEmpty()) {
        importIssue("Please select the printer to be imported");
        return false;
    }
    if (createBundle && bundle.isEmpty()) {
        importIssue("Please select the bundle to be imported");
        return false;
    }
    return true;
}

// Skipped rows do not stop the run, a failed transfer does. With three rows, one a duplicate, one
// that fails to load and one good, duplicates and loadErrors become 1 and transfer is called once.
// Imported profiles are not counted here; that is left to transfer.
int ImportDBFrame::importProfileRows(Run& run, const std::vector<QSqlRecord>& rows,
                                     const std::function<int(qulonglong)>& load,
                                     const std::function<int(const QSqlRecord&)>& transfer) const
{
    for (const QSqlRecord& row : rows) {
        if (row.isEmpty())
            continue;
        const QString sha1 = row.value(QStringLiteral("sha1")).toString();
        // a stored checksum is tested before the load, an empty one after it (as the load leaves it)
        if (!sha1.isEmpty() && run.duplicateOf(sha1) >= 0) {
            ++run.duplicates;
            continue;
        }
        if (load(row.value(0).toULongLong()) != 0) {
            ++run.loadErrors;
            continue;
        }
        if (sha1.isEmpty() && run.duplicateOf(sha1) >= 0) {
            ++run.duplicates;
            continue;
        }
        if (transfer(row) != 0)
            return -1;
    }
    return 0;
}

// Callers must tell three results apart: -2 (noRun) stops, -1 means the loaded profile can be
// transferred, and 0 or more is the key of a profile to select instead. The checks run from the
// selection to the target, so an incomplete selection costs no load.
qlonglong ImportDBFrame::startSingleRun(Run& run, const QSqlRecord& printer, const QSqlRecord& bundle,
                                        const QSqlRecord& profile, bool createPrinter, bool createBundle,
                                        qulonglong key, const std::function<int(qulonglong)>& load,
                                        const std::function<int(Run&)>& readDuplicates) const
{
    if (!selectionComplete(printer, bundle, profile, createPrinter, createBundle))
        return noRun;
    if (load(key) != 0) {
        QMessageBox::critical(chooserWindow(), tr("DB Issue"), tr("Profile_Load"), QMessageBox::Ok);
        return noRun;
    }
    if (readDuplicates(run) != 0)
        return noRun;
    return run.duplicateOf(profile.value(QStringLiteral("sha1")).toString());
}

void ImportDBFrame::tellExistingProfile() const
{
    QMessageBox::information(chooserWindow(), tr("Import Profile"), tr("Existing profile found in the db and selected"),
                             QMessageBox::Ok);
}

bool ImportDBFrame::selectionComplete(const QSqlRecord& printer, const QSqlRecord& bundle,
                                      const QSqlRecord& profile, bool createPrinter, bool createBundle) const
{
    if (!bundleSelectionComplete(printer, bundle, createPrinter, createBundle))
        return false;
    if (profile.isEmpty()) {
        importIssue("Please select the profile to be imported");
        return false;
    }
    return true;
}

// Asks at most once per run, because after the first transfer the target's form holds imported
// values and its state no longer speaks for the user's edits. Answering No lets the import
// overwrite those edits; an unmodified target gives no question.
bool ImportDBFrame::targetMayBeReplaced(Run& run, bool targetModified, QDialog* targetWindow) const
{
    if (run.modifiedAsked)
        return true;
    run.modifiedAsked = true;
    if (!targetModified
        || QMessageBox::question(chooserWindow(), tr("Import Profile"), tr("Do you want to save the modified profile ?"),
                                 QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return true;
    if (targetWindow != nullptr) {
        targetWindow->show();
        targetWindow->raise();
        targetWindow->activateWindow();
    }
    return false;
}

bool ImportDBFrame::commitRun(Run& run, QSqlDatabase* db) const
{
    // Nothing to commit is a success: either no profile was transferred, or the write runs in a
    // transaction this run did not begin and so must not end.
    if (!run.transactionOpen)
        return true;
    // Cleared before the attempt, since the transaction is over either way: committed, or rolled
    // back below.
    run.transactionOpen = false;
    if (db->commit())
        return true;
    db->rollback();
    QMessageBox::critical(chooserWindow(), tr("DB Issue"), tr("commit"), QMessageBox::Ok);
    return false;
}
