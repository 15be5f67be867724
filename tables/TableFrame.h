#pragma once

#include <functional>
#include <vector>

#include <QSqlRecord>
#include <QString>
#include <QWidget>
#include <QtGlobal>

class OgreViewer;
class ProfileExchange;
class QMenu;
class QPoint;
class QAction;
class QSqlDatabase;
class QSqlTableModel;
class QTabWidget;
class QTableView;

// Where a table view is used (`hostFlags`): the settings tabs, a slicer dialog, and the
// read-only bit that the profile import dialogs add.
namespace TableHost {
enum : qint32 {
    SettingsTab = 0,
    QuickSlicer = 1,
    DetailedSlicer = 2,
    ReadOnly = 4,
    AdaptiveSlicer = 8
};
}

// The frame every profile table view shares. The views keep their own fields (model,
// master key, ...); these functions work on them. Rows are identified by column 0, the
// table's PK. GUI thread only.
namespace TableFrame {

struct Relation {
    int column;
    QString table;  // looked up by its "PK"
    QString shown;  // the column shown instead of the key
};

// What a view tells the frame about its table.
struct TableSpec {
    QString table;
    QString filter;  // "%1" stands for the master key; empty: every row
    std::vector<Relation> relations;
    bool relational = false;  // a relational model (and delegate), with or without relations
    std::vector<int> hidden;  // columns hidden in the view
    bool strategyBeforeRelations = false;  // the edit strategy set before the relations
};

// The master key as it goes into a filter: unsigned, so "no master" (all bits set) matches
// no stored key, -1 included.
QString filterFor(const TableSpec& spec, quint64 masterPk);

// A new model on `database` (Qt parent `parent`, the view itself when null) over the
// spec's table and filter, selected, set on the view with the columns hidden. The old
// selection model of the view is deleted.
QSqlTableModel* createModel(QTableView* view, const QSqlDatabase& database, QWidget* parent,
                            const TableSpec& spec, quint64 masterPk);

// The view's context menu requests go to its ShowContextMenu.
template <class View>
void connectMenu(View* view) {
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, view, &View::ShowContextMenu);
}

// New filter for the master key, select, columns hidden again.
void refilter(QTableView* view, QSqlTableModel* model, const TableSpec& spec, quint64 masterPk);
void hideColumns(QTableView* view, const TableSpec& spec);

// SQLite gives no result size: the model holds 256 rows until fetchMore. Everything that
// counts rows or looks a key up reads them all first.
void fetchAll(QSqlTableModel* model);

// The row of the first selected index, -1 when nothing is selected.
int firstSelectedRow(const QTableView* view);
// Its record, empty when nothing is selected.
QSqlRecord selectedRecord(const QTableView* view, const QSqlTableModel* model);
// The row whose column 0 equals `key` (all rows fetched), -1 when none does.
int rowOfKey(QSqlTableModel* model, qlonglong key);
// Selects that row; returns it, or -1 with the selection unchanged.
int selectKey(QTableView* view, QSqlTableModel* model, qlonglong key);
// One record per row of the current filter, in row order.
std::vector<QSqlRecord> allRecords(QSqlTableModel* model);

// The model's empty record with "ChangeMe" in columns 1 and 2, as most new rows start.
QSqlRecord changeMeRecord(const QSqlTableModel* model);

// A column of a new row and its value; an invalid QVariant stores null.
struct ColumnValue {
    int column;
    QVariant value;
};
// The model's empty record with `values` set; the other columns are left to the table's
// defaults (null where it has none).
QSqlRecord newRecord(const QSqlTableModel* model, const std::vector<ColumnValue>& values);

// The master key as Add New Entry stores it: signed, so "no master" is -1, an integer.
QVariant storedKey(quint64 masterPk);

// Add New Entry with the filled `record` (from model->record()): inserted and submitted
// under OnManualSubmit; a refusal shows "SQL Error" with the model's error and the pending
// row is dropped. `selectNew`: the last row is selected and scrolled to afterwards.
// Returns whether the row was written.
bool addEntry(QTableView* view, QSqlTableModel* model, const TableSpec& spec,
              const QSqlRecord& record, bool selectNew);

// Delete Entry: one question per distinct selected row, in selection order; each
// confirmed record is removed by its key, at most once, then the model is selected again
// (a refused removal leaves its row, with no message).
// `traceRows` writes "Remove row " and the row before each question; `ask` false removes
// every selected row without a question. Returns the count of removed records.
int deleteEntries(QTableView* view, QSqlTableModel* model, const TableSpec& spec, bool traceRows,
                  bool ask = true);

// "Export All Profiles": quick (1) and detailed (2) slicer dialogs call their export (of
// ProfileExchange::instance()) and
// show "DB Issue" naming it when it fails; the adaptive one (8) shows `notSupportedTitle`
// with "TODO " and the detailed name; any other value does nothing.
using ExportCall = int (ProfileExchange::*)(OgreViewer* viewer);
void exportAllProfiles(QWidget* view, OgreViewer* viewer, qint32 hostFlags, ExportCall quick,
                       const char* quickName, ExportCall detailed, const char* detailedName,
                       const QString& notSupportedTitle);

// Runs the menu at the view's viewport position `pos`; the chosen action or null.
QAction* runMenu(QTableView* view, QMenu& menu, const QPoint& pos);

// A menu entry and what it does.
struct MenuEntry {
    QAction* action;
    std::function<void()> run;
};
// Runs the menu with the full trace set: "Nothing selected, bye !" when nothing is
// chosen, "Error" for an action without an entry, "Selected" after every chosen action.
void runTracedMenu(QTableView* view, QMenu& menu, const QPoint& pos,
                   const std::vector<MenuEntry>& entries);

// Add New Entry and Delete Entry of the members with the full trace set.
void addEntryTraced(QTableView* view, QSqlTableModel* model, const TableSpec& spec,
                    const QSqlRecord& record);
void deleteEntriesTraced(QTableView* view, QSqlTableModel* model, const TableSpec& spec);

// Detail tabs: for each selected index, in selection order (cells of one row each count),
// "`tracePrefix`<row>" is traced unless the prefix is empty, `make` builds the detail view
// of the row's record, and it becomes the current tab of `tabs`, titled with `title`'s %1
// and %2 filled with the record's Name and Description. Without `tabs` nothing happens.
void openDetailTabs(QTableView* view, QSqlTableModel* model, QTabWidget* tabs,
                    const QString& tracePrefix, const QString& title,
                    const std::function<QWidget*(const QSqlRecord&)>& make);

// One trace line, logged at debug level.
void trace(const QString& line);

// The record of the chosen row goes out through `signal`; nothing when no row is selected.
template <class View, class Signal>
void announceSelected(View* view, Signal signal) {
    if (firstSelectedRow(view) >= 0) emit(view->*signal)(selectedRecord(view, view->model));
}

// Selects the shown row of `key` and announces it once; no such row changes nothing.
template <class View, class Signal>
void selectAndAnnounce(View* view, qlonglong key, Signal signal) {
    const int row = selectKey(view, view->model, key);
    if (row >= 0) emit(view->*signal)(view->model->record(row));
}

// Rebinds the view to another database (a new model, Qt parent the view's parent, the
// old one deleted); null does nothing.
template <class View>
void switchDatabase(View* view, QSqlDatabase* database, const TableSpec& spec, quint64 masterPk) {
    if (database == nullptr) return;
    delete view->model;
    view->model = createModel(view, *database, view->parentWidget(), spec, masterPk);
}

// A profile save's name check: when `table` holds a row named `name` under the bundle
// `bundle` (its column `bundleColumn`), one box under `title` says so and asks for another
// name, and true is returned: the save writes nothing. A name that cannot be checked is
// taken as free (the save's own write says why it fails).
bool refuseTakenName(QWidget* parent, QSqlDatabase& db, const QString& title, const QString& table,
                     const QString& bundleColumn, qlonglong bundle, const QString& name);

}  // namespace TableFrame
