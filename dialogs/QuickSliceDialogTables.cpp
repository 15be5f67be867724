// The printer, bundle and profile tables of the "Profile" page and the title they give.
#include "dialogs/QuickSliceDialog.h"


#include <QFormLayout>
#include <QSqlDatabase>
#include <QSqlTableModel>

#include "geometry/Log.h"
#include "store/DAODefaultProfile.h"
#include "store/DAOQuickSlicer.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tables/TableFrame.h"
#include "ui_quickSlice.h"

namespace {

// The model's first row, or an empty record when it has none.
QSqlRecord tablesFirstRecord(QSqlTableModel* model)
{
    // Tests the model before asking for its rows, so a table without a model is treated like an
    // empty one.
    return model != nullptr && model->rowCount() > 0 ? model->record(0) : QSqlRecord();
}

}  // namespace

// Builds three tables that depend on each other: the chosen printer decides the bundles, and the
// chosen bundle decides the profiles. A row change in one table reaches the next through
// updateMasterRecord. At the end the stored default may replace the first rows as the selection.
void QuickSliceDialog::SetCore(bool noDefaultProfile)
{
    Ui_quickSlice* ui = globalEntry.ui;
    // Leaving here creates no tables, which is why the other methods test the table pointers
    // before using them.
    if (db == nullptr || ui == nullptr) {
        SLOG_WARNING(Window) << "SetCore" << " : no database or no form, no profile tables";
        return;
    }
    QWidget* page = ui->tab_6;
    printerTable = new PrinterTable(db, nullptr, page);
    printerTable->followPrinterChanges();
    // Both signals lead to the same slot: clicked covers a plain mouse click, activated covers
    // choosing a row from the keyboard.
    connect(printerTable, SIGNAL(activated(const QModelIndex&)), printerTable,
            SLOT(printerTableChanged(const QModelIndex&)));
    connect(printerTable, SIGNAL(clicked(const QModelIndex&)), printerTable,
            SLOT(printerTableChanged(const QModelIndex&)));
    printerTable->connectBedParametersDialog(viewer);
    printerTable->hostFlags = TableHost::QuickSlicer;
    ui->formLayout_7->setWidget(0, QFormLayout::FieldRole, printerTable);

    // Starts with an empty master record because no printer has been handed down yet; that happens
    // below, once the connections stand.
    printerConfTable = new PrinterConfTable(*db, QSqlRecord(), nullptr, page);
    connect(printerConfTable, SIGNAL(activated(const QModelIndex&)), printerConfTable,
            SLOT(printerConfTableChanged(const QModelIndex&)));
    connect(printerConfTable, SIGNAL(clicked(const QModelIndex&)), printerConfTable,
            SLOT(printerConfTableChanged(const QModelIndex&)));
    connect(printerTable, SIGNAL(printerRowChanged(const QSqlRecord&)), printerConfTable,
            SLOT(updateMasterRecord(const QSqlRecord&)));
    printerConfTable->hostFlags = TableHost::QuickSlicer;
    printerConfTable->viewer = viewer;
    ui->formLayout_7->setWidget(1, QFormLayout::FieldRole, printerConfTable);

    quickProfileTable = new QuickProfileTable(*db, QSqlRecord(), nullptr, page);
    connect(printerConfTable, SIGNAL(printerConfRowChanged(const QSqlRecord&)), quickProfileTable,
            SLOT(updateMasterRecord(const QSqlRecord&)));
    quickProfileTable->viewer = viewer;
    ui->formLayout_7->setWidget(2, QFormLayout::FieldRole, quickProfileTable);

    // The first rows are handed down by hand so that the dependent tables start with a master
    // record before the user clicks anything.
    const QSqlRecord printer = tablesFirstRecord(printerTable->model);
    if (printer.isEmpty())
        SLOG_WARNING(Window) << "SetCore" << " : Empty ";
    else
        printerConfTable->updateMasterRecord(printer);
    // Read after the printer was handed down, since the bundle table's content follows from the
    // printer. Read earlier, it would still reflect the empty master record.
    const QSqlRecord bundle = tablesFirstRecord(printerConfTable->model);
    if (bundle.isEmpty())
        SLOG_WARNING(Window) << "SetCore" << " : Empty ";
    else
        quickProfileTable->updateMasterRecord(bundle);

    if (noDefaultProfile)
        return;
    // the stored default is only read: no write transaction, nothing to lock
    if (DAODefaultProfile::LoadDefaultProfile_PrinterQuickSlice(printerTable, printerConfTable, quickProfileTable, db)
        != 0) {
        // A failed load is only logged, and the dialog opens without a default.
        SLOG_DEBUG(Window) << "SetCore" << " No default profile ";
    }
}

// Keeps the pointer and passes it to the tables that exist. The new database object must therefore
// outlive its use by this dialog. A null pointer changes nothing.
void QuickSliceDialog::SwitchToDB(QSqlDatabase* newDB)
{
    if (newDB == nullptr)
        return;
    db = newDB;
    if (printerTable != nullptr)
        printerTable->SwitchToDB(newDB);
    if (printerConfTable != nullptr)
        printerConfTable->SwitchToDB(newDB);
    if (quickProfileTable != nullptr)
        quickProfileTable->SwitchToDB(newDB);
}

// Deletes the current profile row and then corrects the sets that were copied from it.
void QuickSliceDialog::SaveProfile_Delete()
{
    profileLoaded = false;
    globalEntry.profileStored = false;
    if (quickProfileTable == nullptr)
        return;
    // The key is taken before the deletion, because afterwards the current row is no longer the
    // same one. The value -1 means that no row was current.
    const qulonglong key = quickProfileTable->getCurrentPk();
    quickProfileTable->DeleteEntry(true, true);
    if (key == qulonglong(-1) || db == nullptr)
        return;
    DAOQuickProfileData record;
    bool found = false;
    // The result of the deletion is not returned here, so the row is looked up again by its key.
    // If it is still found, the copied sets keep their stored mark.
    DAOQuickSlicer::LoadProfile_QuickSlice(*db, qlonglong(key), record, found);
    if (found)
        return;
    // the sets copied from the removed profile no longer name a stored one
    for (auto& item : meshEntries)
        if (item.second != nullptr && item.second->profilePk == key)
            item.second->profileStored = false;
}

// The names are added when all three are present, so a partial choice leaves the plain title. A
// full one reads like "Quick Slicer : Brand Printer/Bundle/Profile", with the read-only note
// before the colon.
QString QuickSliceDialog::windowTitleText()
{
    QString text = tr("Quick Slicer");
    if (readOnly)
        text += tr(" - read only mode");
    if (printerTable != nullptr && printerConfTable != nullptr && quickProfileTable != nullptr) {
        const QString printer = printerTable->getCurrentName();
        const QString bundle = printerConfTable->getCurrentName();
        const QString profile = quickProfileTable->getCurrentName();
        if (!printer.isEmpty() && !bundle.isEmpty() && !profile.isEmpty())
            text += QStringLiteral(" : ") + printerTable->getCurrentBrand() + QStringLiteral(" ") + printer
                    + QStringLiteral("/") + bundle + QStringLiteral("/") + profile;
    }
    // Qt replaces [*] with its modified mark, or with nothing when the window is unmodified.
    // Without it setWindowModified has no place to show the mark.
    return text + QStringLiteral("[*]");
}

void QuickSliceDialog::updateWindowTitle()
{
    if (window != nullptr)
        window->setWindowTitle(windowTitleText());
}
