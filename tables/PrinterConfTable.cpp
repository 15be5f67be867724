// The bundle table and the slicer configurations it opens as detail tabs.
#include <algorithm>
#include <utility>
#include <vector>

#include <QItemSelectionModel>
#include <QMenu>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTabWidget>

#include "dialogs/ProfileExchange.h"
#include "tables/PrinterCascade.h"
#include "tables/ProfileTables.h"
#include "tables/TableFrame.h"

using TableFrame::TableSpec;

namespace {

// The filter's %1 takes the key of the master printer, the same key that the add action stores in
// column 3. The last list hides columns 0 and 3, the bundle's own key and that printer key.
const TableSpec bundleSpec{
    QStringLiteral("printerconf"), QStringLiteral("FK_printercore = %1"), {}, false, {0, 3}};

// Columns 6 to 13 become relations to the section tables, each naming the related row's Name
// column. Column 0, the key, and column 14, where the add action stores the bundle key, are
// hidden.
TableSpec slicerConfSpec() {
    TableSpec spec{QStringLiteral("slicerconf"), QString(), {}, true, {0, 14}};
    const char* sections[] = {
        "polygonconf",           "insetconf", "skinconf", "skirtconf", "brimconf", "raftconf",
        "travelcomputationconf", "gcodeconf"};
    // The position in the array alone picks the column: polygonconf gets 6, insetconf 7 and so on
    // to gcodeconf at 13. The names must stay in the order of the table's columns.
    int column = 6;
    for (const char* section : sections)
        spec.relations.push_back({column++, QString::fromLatin1(section), QStringLiteral("Name")});
    return spec;
}

// Deletes the selected bundles as the printers are deleted (PrinterCascade): each with what
// belongs only to it, listed first, and none that a project uses. The number deleted.
int deleteBundles(QTableView* view, QSqlTableModel* model) {
    // Keys and names are copied out before the first deletion, so the loop below depends neither
    // on row numbers nor on the selection.
    std::vector<std::pair<qlonglong, QString>> chosen;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
        const QSqlRecord record = model->record(index.row());
        const qlonglong key = record.value(0).toLongLong();
        // The selection holds one index per selected cell, so a row can come up several times; its
        // key is taken once. A row with a null key is skipped, as it would otherwise read as key
        // 0.
        if (record.value(0).isNull() ||
            std::any_of(chosen.begin(), chosen.end(),
                        [key](const auto& c) { return c.first == key; }))
            continue;
        chosen.emplace_back(key, record.value(1).toString());
    }
    QSqlDatabase db = model->database();
    int removed = 0;
    // Each bundle gets its own question and its own transaction, so a refusal or a No for one
    // leaves the others to be asked.
    for (const auto& [key, name] : chosen)
        if (PrinterCascade::confirmAndRemove(view, db, PrinterCascade::Owner::Bundle, key, name))
            ++removed;
    // The rows were deleted past the model, which has to read the table again to drop them. The
    // reload resets the view, so the columns are hidden once more.
    if (!chosen.empty()) {
        if (!model->select())
            TableFrame::trace(QStringLiteral("deleteBundles ") + model->lastError().text());
        TableFrame::hideColumns(view, bundleSpec);
    }
    return removed;
}

}  // namespace

PrinterConfTable::PrinterConfTable(QSqlDatabase database, const QSqlRecord& master,
                                   QTabWidget* tabs_, QWidget* parent)
    : QTableView(parent), tabs(tabs_), masterPk(master.value(0).toULongLong()) {
    TableFrame::connectMenu(this);
    model = TableFrame::createModel(this, database, parent, bundleSpec, masterPk);
}

PrinterConfTable::PrinterConfTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent)
    : QTableView(parent), tabs(tabs_) {
    TableFrame::connectMenu(this);
    model = TableFrame::createModel(this, database, parent, bundleSpec, masterPk);
}

void PrinterConfTable::SwitchToDB(QSqlDatabase* database) {
    TableFrame::switchDatabase(this, database, bundleSpec, masterPk);
}

// An empty record has no column 0 and so gives key 0, which replaces the printer listed before.
void PrinterConfTable::updateMasterRecord(const QSqlRecord& record) {
    masterPk = record.value(0).toULongLong();
    TableFrame::refilter(this, model, bundleSpec, masterPk);
    // the refilter lost the choice: the profiles of the bundle chosen before go from the lists
    announceChoice();
}

// Sends the selected bundle or, with none selected, an empty record, so that listeners drop the
// rows of the bundle before.
void PrinterConfTable::announceChoice() {
    if (TableFrame::firstSelectedRow(this) >= 0)
        TableFrame::announceSelected(this, &PrinterConfTable::printerConfRowChanged);
    else
        emit printerConfRowChanged(QSqlRecord());
}

// The index is ignored: the record sent is taken from the selection.
void PrinterConfTable::printerConfTableChanged(const QModelIndex&) {
    TableFrame::announceSelected(this, &PrinterConfTable::printerConfRowChanged);
}

void PrinterConfTable::selectRecord(qlonglong pk) {
    TableFrame::selectAndAnnounce(this, pk, &PrinterConfTable::printerConfRowChanged);
}

QSqlRecord PrinterConfTable::getSelectedRecord() { return TableFrame::selectedRecord(this, model); }

std::vector<QSqlRecord> PrinterConfTable::getAllRecords() { return TableFrame::allRecords(model); }

// No selection gives the largest 64-bit value, 18446744073709551615. The type is unsigned, so
// callers must compare with quint64(-1); a test for less than 0 never holds.
quint64 PrinterConfTable::getCurrentPk() {
    const int row = TableFrame::firstSelectedRow(this);
    return row < 0 ? quint64(-1) : model->record(row).value(0).toULongLong();
}

QString PrinterConfTable::getCurrentName() {
    const int row = TableFrame::firstSelectedRow(this);
    return row < 0 ? QString() : model->record(row).value(1).toString();
}

void PrinterConfTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    // The actions belong to the menu even when they are not added to it, so they are freed with it
    // and can still be compared with the chosen one.
    QAction* add = new QAction(tr("Add New Entry"), &menu);
    QAction* remove = new QAction(tr("Delete Entry"), &menu);
    QAction* slicing = new QAction(tr("Slicing Profiles"), &menu);
    QAction* exportAll = new QAction(tr("Export All Profiles"), &menu);
    if ((hostFlags & TableHost::ReadOnly) == 0) {
        menu.addAction(add);
        menu.addAction(remove);
    }
    if (viewer != nullptr) menu.addAction(exportAll);
    if (tabs != nullptr) {
        menu.addSeparator();
        menu.addAction(slicing);
    }
    QAction* chosen = TableFrame::runMenu(this, menu, pos);
    if (chosen == nullptr) {
        TableFrame::trace(QStringLiteral("Nothing selected, bye !"));
    } else if (chosen == add) {
        QSqlRecord record = TableFrame::changeMeRecord(model);
        // The new row must carry the master's key, or the filter on FK_printercore would leave it
        // out of this list.
        record.setValue(3, TableFrame::storedKey(masterPk));
        // chosen as a click would choose it, so its sections follow the new bundle
        if (TableFrame::addEntry(this, model, bundleSpec, record, true))
            TableFrame::announceSelected(this, &PrinterConfTable::printerConfRowChanged);
    } else if (chosen == remove) {
        // Deleting may have taken the chosen bundle away, so the detail lists are told what is
        // selected now.
        if (deleteBundles(this, model) > 0) announceChoice();
    } else if (chosen == slicing) {
        openSlicingProfiles();
    } else if (chosen == exportAll) {
        TableFrame::exportAllProfiles(this, viewer, hostFlags,
                                      &ProfileExchange::ExportDBQuickSlicerProfileFullBundle,
                                      "ExportDBQuickSlicerProfileFullBundle",
                                      &ProfileExchange::ExportDBSlicerProfileFullBundle,
                                      "ExportDBSlicerProfileFullBundle", tr("Not Supported yet"));
    } else {
        TableFrame::trace(QStringLiteral("Error"));
    }
}

// The lambda builds one SlicerConfTable per record it is given, on this table's database and with
// the same tab widget.
void PrinterConfTable::openSlicingProfiles() {
    TableFrame::openDetailTabs(this, model, tabs, QStringLiteral("Slicing Profiles  "),
                               tr("Slicer conf for %1/%2"), [this](const QSqlRecord& record) {
                                   return new SlicerConfTable(model->database(), record, tabs);
                               });
}

// The master is a bundle record: its column 0 becomes the key that new configurations are stored
// under.
SlicerConfTable::SlicerConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs_,
                                 QWidget* parent)
    : QTableView(parent), tabs(tabs_), masterPk(master.value(0).toULongLong()) {
    TableFrame::connectMenu(this);
    model = TableFrame::createModel(this, database, parent, slicerConfSpec(), masterPk);
}

void SlicerConfTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    QAction* add = menu.addAction(tr("Add New Entry"));
    QAction* remove = menu.addAction(tr("Delete Entry"));
    menu.addSeparator();
    menu.addAction(tr("Import"));
    menu.addSeparator();
    // Only actions paired with a handler in the list below do anything.
    menu.addAction(tr("Show Slicing Profiles"));
    // "Import" and "Show Slicing Profiles" have no handler yet: they trace "Error"
    TableFrame::runTracedMenu(
        this, menu, pos,
        {{add,
          [this] {
              QSqlRecord record = TableFrame::changeMeRecord(model);
              // Clears the eight section links (6 to 13) and columns 3 to 5, so a new
              // configuration starts without any section, whatever changeMeRecord put there.
              for (int column = 3; column <= 13; ++column) record.setNull(column);
              record.setValue(14, TableFrame::storedKey(masterPk));
              TableFrame::addEntryTraced(this, model, slicerConfSpec(), record);
          }},
         {remove, [this] { TableFrame::deleteEntriesTraced(this, model, slicerConfSpec()); }}});
}
