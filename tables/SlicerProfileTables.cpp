// The quick and detailed profile tables and the statistics stored for their profiles.
#include "tables/SlicerProfileTables.h"

#include <memory>

#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSqlTableModel>
#include <QTableWidget>

#include "app/StatDialog.h"
#include "dialogs/ProfileExchange.h"
#include "slicing/QuickSlicer.h"
#include "slicing/Slicer.h"
#include "store/DAODate.h"
#include "store/DAOStats.h"
#include "store/DAOStatsSlicer.h"
#include "tables/TableFrame.h"

using TableFrame::TableSpec;

namespace {

// The read-only value of these two tables (the printer tables use another).
constexpr qint32 kProfileReadOnly = 2;

TableSpec profileSpec(const char* table, std::vector<int> hidden) {
    return TableSpec{QString::fromLatin1(table), QStringLiteral("FK_PRINTERCONF = %1"), {}, false,
                     std::move(hidden)};
}

TableSpec quickSpec(const QTabWidget* tabs) {
    std::vector<int> hidden{0, 14};
    if (tabs == nullptr) {
        for (int column = 3; column <= 13; ++column) hidden.push_back(column);
        for (int column = 15; column <= 18; ++column) hidden.push_back(column);
    }
    return profileSpec("quickslicerprofile", std::move(hidden));
}

// The home offsets (8 to 10) are hidden by the constructor with master only.
TableSpec detailedSpec(bool homeOffsetsHidden) {
    std::vector<int> hidden{0, 3, 6, 7};
    if (homeOffsetsHidden) hidden.insert(hidden.end(), {8, 9, 10});
    return profileSpec("detailedslicerprofile", std::move(hidden));
}

template <class View>
QString translated(const View* view, const char* text) {
    return QCoreApplication::translate(view->metaObject()->className(), text);
}

template <class View>
void build(View* view, const QSqlRecord* master, QTabWidget* tabs, QWidget* parent,
           const TableSpec& spec) {
    view->masterPk = master != nullptr ? master->value(0).toULongLong() : quint64(-1);
    view->tabs = tabs;
    view->model = TableFrame::createModel(view, view->database, parent, spec, view->masterPk);
    TableFrame::connectMenu(view);
}

template <class View>
QVariant selectedColumn(View* view, int column) {
    const int row = TableFrame::firstSelectedRow(view);
    return row < 0 ? QVariant() : view->model->record(row).value(column);
}

template <class View>
void deleteEntry(View* view, const TableSpec& spec, bool single, bool force) {
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return;
    if (single) {
        for (const QModelIndex& index : selected)
            if (index.row() != selected.first().row()) {
                QMessageBox::critical(view, translated(view, "DeleteEntry"),
                                      translated(view, "Only a single selected entry is expected"),
                                      QMessageBox::Ok);
                return;
            }
    }
    TableFrame::deleteEntries(view, view->model, spec, false, !force);
}

using ExchangeCall = int (ProfileExchange::*)(OgreViewer*);

template <class View>
void exchange(View* view, ExchangeCall call, const char* name) {
    if ((ProfileExchange::instance().*call)(view->viewer) != 0)
        QMessageBox::critical(view, translated(view, "DB Issue"), QString::fromLatin1(name),
                              QMessageBox::Ok);
}

// What sets the quick and the detailed statistics roads apart.
struct StatisticsRoad {
    int (*loadLinks)(QSqlDatabase*, qulonglong, QVector<DAOStats::StatLink>&);
    const char* linksTitle;
    const char* linksText;
    int (*fillSelector)(const QVector<DAOStats::StatLink>&, QTableWidget*);
    const char* entryTitle;
    const char* entryText;
    // The never-run job that holds the per-slice statistics for the window.
    std::shared_ptr<CommonSlicer> (*holder)(const QVector<DAOStats::StatSlice>& slices);
};

template <class Job>
std::shared_ptr<CommonSlicer> holderOf(const QVector<DAOStats::StatSlice>& slices) {
    auto job = std::make_shared<Job>();
    SetSlicerFromStatSliceEntry(slices, job.get());
    return job;
}

const StatisticsRoad quickRoad{&DAOStats::LoadStats_QuickSlice,
                               "DB Issue",
                               "LoadStats_QuickSlice",
                               &DAOStats::SetStatSelectorFromEntry,
                               "DB Issue",
                               "LoadStats_Entry",
                               &holderOf<QuickSlicer>};
const StatisticsRoad detailedRoad{&DAOStats::LoadStats_DetailedSlice,
                                  "Show Statistics",
                                  "DB issue dao.LoadStats_DetailedSlice",
                                  &DAOStats::SetStatSelectorFromEntry_Detailed,
                                  "Show",
                                  "DB issue dao.LoadStats_Entry",
                                  &holderOf<Slicer>};

// The selector of the stored runs of the selected profile, run modally.
template <class View>
void showStatistics(View* view, const StatisticsRoad& road) {
    view->statisticsDialog = new QDialog(view);
    view->statisticsForm.setupUi(view->statisticsDialog);
    const quint64 key = view->getCurrentPk();
    QVector<DAOStats::StatLink> links;
    if (road.loadLinks(&view->database, key, links) != 0)
        QMessageBox::critical(view, translated(view, road.linksTitle),
                              translated(view, road.linksText), QMessageBox::Ok);
    QTableWidget* list = view->statisticsForm.tableWidget;
    road.fillSelector(links, list);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list, &QWidget::customContextMenuRequested, view,
                     &View::ShowStatisticsContextMenu);
    view->statisticsDialog->exec();
    delete view->statisticsDialog;
}

// "Show" in the selector's menu: the chosen run in the statistics window, run modally.
template <class View>
void showStoredRun(View* view, const QPoint& pos, const StatisticsRoad& road) {
    QDialog* selector = view->statisticsDialog;
    if (selector == nullptr) return;  // no selector was ever opened
    QTableWidget* list = view->statisticsForm.tableWidget;
    QMenu menu(selector);
    auto* show = new QAction(translated(view, "Show"), selector);
    menu.addAction(show);
    QAction* chosen = menu.exec(list->viewport()->mapToGlobal(pos));
    if (chosen == nullptr) {
        TableFrame::trace(QStringLiteral("Nothing selected, bye !"));
        return;
    }
    if (chosen != show) {
        TableFrame::trace(QStringLiteral("Error"));
        return;
    }
    TableFrame::trace(QStringLiteral("Show selected"));
    // an empty list or no current row names no run
    const int row = list->currentRow();
    const QTableWidgetItem* item = row < 0 ? nullptr : list->item(row, 1);
    if (item == nullptr) return;
    const qlonglong key = item->data(Qt::DisplayRole).toString().toLongLong();

    StatDialog window(view);
    DAOStats::StatEntry entry;
    if (DAOStats::LoadStats_Entry(&view->database, qulonglong(key), entry) != 0)
        QMessageBox::critical(view, translated(view, road.entryTitle),
                              translated(view, road.entryText), QMessageBox::Ok);
    DAOStats::SetStatDialogFromStatEntry(entry, StatWindowWidgets::of(window));
    window.result = road.holder(entry.slices);
    window.exec();
}

// The profile tables' menu: Add New Entry (when given) and Delete Entry unless read-only,
// the exchange entries, Show Statistics.
template <class View>
void runProfileMenu(View* view, const QPoint& pos, const std::function<void()>& add,
                    ExchangeCall exportCall, const char* exportName, ExchangeCall importCall,
                    const char* importName, const StatisticsRoad& road) {
    QMenu menu(view);
    QAction* addAction = add ? menu.addAction(translated(view, "Add New Entry")) : nullptr;
    QAction* deleteAction = menu.addAction(translated(view, "Delete Entry"));
    QAction* statisticsAction = menu.addAction(translated(view, "Show Statistics"));
    QAction* exportAction = menu.addAction(translated(view, "Export Selected Profile"));
    QAction* importAction = menu.addAction(translated(view, "Import Profiles"));
    for (QAction* action : menu.actions()) menu.removeAction(action);

    const bool readOnly = (view->hostFlags & kProfileReadOnly) != 0;
    if (!readOnly) {
        if (addAction != nullptr) menu.addAction(addAction);
        menu.addAction(deleteAction);
        menu.addSeparator();
    }
    menu.addAction(exportAction);
    if (!readOnly) {
        menu.addAction(importAction);
        menu.addSeparator();
    }
    menu.addAction(statisticsAction);
    if (view->tabs != nullptr) menu.addSeparator();

    std::vector<TableFrame::MenuEntry> entries{
        {deleteAction, [view] { view->DeleteEntry(false, false); }},
        {statisticsAction, [view, &road] { showStatistics(view, road); }},
        {exportAction, [view, exportCall, exportName] { exchange(view, exportCall, exportName); }},
        {importAction, [view, importCall, importName] { exchange(view, importCall, importName); }},
    };
    if (addAction != nullptr) entries.push_back({addAction, add});
    TableFrame::runTracedMenu(view, menu, pos, entries);
}

}  // namespace

// --- QuickProfileTable ---

QuickProfileTable::QuickProfileTable(QSqlDatabase database, const QSqlRecord& master,
                                     QTabWidget* tabs, QWidget* parent)
    : QTableView(parent), database(database) {
    build(this, &master, tabs, parent, quickSpec(tabs));
    setAutoScroll(true);
}

QuickProfileTable::QuickProfileTable(QSqlDatabase database, QTabWidget* tabs, QWidget* parent)
    : QTableView(parent), database(database) {
    build(this, nullptr, tabs, parent, quickSpec(tabs));
    setAutoScroll(true);
}

QuickProfileTable::~QuickProfileTable() = default;

void QuickProfileTable::SwitchToDB(QSqlDatabase* other) {
    if (other == nullptr) return;
    database = *other;
    TableFrame::switchDatabase(this, &database, quickSpec(tabs), masterPk);
}

quint64 QuickProfileTable::getCurrentPk() {
    const QVariant key = selectedColumn(this, 0);
    return key.isValid() ? key.toULongLong() : quint64(-1);
}

QString QuickProfileTable::getCurrentName() { return selectedColumn(this, 1).toString(); }

QString QuickProfileTable::getCurrentDescription() { return selectedColumn(this, 2).toString(); }

void QuickProfileTable::ShowContextMenu(const QPoint& pos) {
    runProfileMenu(this, pos, {}, &ProfileExchange::ExportDBQuickSlicerProfile,
                   "ExportDBQuickSlicerProfile", &ProfileExchange::ImportDBQuickSlicerProfile,
                   "ImportDBQuickSlicerProfile", quickRoad);
}

void QuickProfileTable::updateMasterRecord(const QSqlRecord& record) {
    masterPk = record.value(0).toULongLong();
    updateModel();
}

void QuickProfileTable::updateModel() {
    TableFrame::refilter(this, model, quickSpec(tabs), masterPk);
}

void QuickProfileTable::quickProfileTableChanged(const QModelIndex&) {
    TableFrame::announceSelected(this, &QuickProfileTable::quickProfileRowChanged);
}

void QuickProfileTable::selectRecord(qlonglong pk) {
    TableFrame::selectAndAnnounce(this, pk, &QuickProfileTable::quickProfileRowChanged);
}

QSqlRecord QuickProfileTable::getSelectedRecord() {
    return TableFrame::selectedRecord(this, model);
}

std::vector<QSqlRecord> QuickProfileTable::getAllRecords() {
    return TableFrame::allRecords(model);
}

void QuickProfileTable::ShowStatisticsContextMenu(const QPoint& pos) {
    showStoredRun(this, pos, quickRoad);
}

void QuickProfileTable::DeleteEntry(bool single, bool force) {
    deleteEntry(this, quickSpec(tabs), single, force);
}

// --- DetailedProfileTable ---

DetailedProfileTable::DetailedProfileTable(QSqlDatabase database, const QSqlRecord& master,
                                           QTabWidget* tabs, QWidget* parent)
    : QTableView(parent), database(database) {
    build(this, &master, tabs, parent, detailedSpec(true));
}

DetailedProfileTable::DetailedProfileTable(QSqlDatabase database, QTabWidget* tabs,
                                           QWidget* parent)
    : QTableView(parent), database(database) {
    build(this, nullptr, tabs, parent, detailedSpec(false));
}

DetailedProfileTable::~DetailedProfileTable() = default;

quint64 DetailedProfileTable::getCurrentPk() {
    const QVariant key = selectedColumn(this, 0);
    if (key.isValid()) return key.toULongLong();
    TableFrame::trace(QStringLiteral("getCurrentPk error "));
    return quint64(-1);
}

QString DetailedProfileTable::getCurrentName() {
    const QVariant name = selectedColumn(this, 1);
    if (name.isValid()) return name.toString();
    TableFrame::trace(QStringLiteral("getCurrentName error "));
    return QStringLiteral("Error");
}

QString DetailedProfileTable::getCurrentDescription() {
    const QVariant description = selectedColumn(this, 2);
    if (description.isValid()) return description.toString();
    TableFrame::trace(QStringLiteral("getCurrentDescription error "));
    return QStringLiteral("Error");
}

void DetailedProfileTable::ShowContextMenu(const QPoint& pos) {
    runProfileMenu(this, pos, [this] { addNewEntry(); }, &ProfileExchange::ExportDBSlicerProfile,
                   "ExportDBSlicerProfile", &ProfileExchange::ImportDBSlicerProfile,
                   "ImportDBSlicerProfile", detailedRoad);
}

void DetailedProfileTable::addNewEntry() {
    QSqlRecord record = TableFrame::changeMeRecord(model);
    record.setValue(3, TableFrame::storedKey(masterPk));
    // the stored text form, which the profile store reads back
    record.setValue(4, DAODate::nowStored());
    TableFrame::addEntryTraced(this, model, detailedSpec(false), record);
}

void DetailedProfileTable::updateMasterRecord(const QSqlRecord& record) {
    masterPk = record.value(0).toULongLong();
    updateModel();
}

void DetailedProfileTable::updateModel() {
    TableFrame::refilter(this, model, detailedSpec(false), masterPk);
}

void DetailedProfileTable::detailedProfileTableChanged(const QModelIndex&) {
    TableFrame::announceSelected(this, &DetailedProfileTable::detailedProfileRowChanged);
}

void DetailedProfileTable::selectRecord(qlonglong pk) {
    TableFrame::selectAndAnnounce(this, pk, &DetailedProfileTable::detailedProfileRowChanged);
}

std::vector<QSqlRecord> DetailedProfileTable::getAllRecords() {
    return TableFrame::allRecords(model);
}

QSqlRecord DetailedProfileTable::getSelectedRecord() {
    return TableFrame::selectedRecord(this, model);
}

void DetailedProfileTable::ShowStatisticsContextMenu(const QPoint& pos) {
    showStoredRun(this, pos, detailedRoad);
}

void DetailedProfileTable::DeleteEntry(bool single, bool force) {
    deleteEntry(this, detailedSpec(false), single, force);
}
