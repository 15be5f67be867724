#pragma once
// What the member views share beyond the frame: construction with the two kept menu
// entries, following the master, and the traced menu with the member's new-row values.

#include <functional>
#include <vector>

#include <QAction>
#include <QMenu>
#include <QSqlRecord>
#include <QSqlTableModel>

#include "tables/TableFrame.h"

namespace TableMembers {

using TableFrame::ColumnValue;
using TableFrame::TableSpec;

inline TableSpec memberSpec(const char* table, const char* filter, std::vector<int> hidden,
                            std::vector<TableFrame::Relation> relations = {},
                            bool relational = false) {
    return TableSpec{QString::fromLatin1(table), QString::fromLatin1(filter), std::move(relations),
                     relational, std::move(hidden)};
}

// The master filters of the printer parts and of the sections of a printer configuration.
constexpr const char* byPrinter = "FK_printercore = %1";
constexpr const char* byBundle = "FK_printerconf = %1";

// A link to `table`'s rows, shown by their Name.
inline TableFrame::Relation named(int column, const char* table) {
    return {column, QString::fromLatin1(table), QStringLiteral("Name")};
}

// The master key as new rows store it.
inline QVariant key(quint64 masterPk) { return TableFrame::storedKey(masterPk); }

// The model over `spec` (Qt parent `parent`), the context menu, and Add New Entry and
// Delete Entry made once as children of the view.
template <class View>
void build(View* view, const QSqlDatabase& database, QWidget* parent, const TableSpec& spec,
           quint64 masterPk) {
    TableFrame::connectMenu(view);
    view->model = static_cast<decltype(view->model)>(
        TableFrame::createModel(view, database, parent, spec, masterPk));
    view->addEntryAction = new QAction(View::tr("Add New Entry"), view);
    view->deleteEntryAction = new QAction(View::tr("Delete Entry"), view);
}

template <class View>
void follow(View* view, const TableSpec& spec, const QSqlRecord& master) {
    view->masterPk = master.value(0).toULongLong();
    TableFrame::refilter(view, view->model, spec, view->masterPk);
}

// A menu entry after the kept two; an empty text stands for a separator.
struct Extra {
    QString text;
    std::function<void()> run;
};

// Runs `menu` with Add New Entry (a row of `values`, not selected afterwards), Delete Entry
// (a question per row unless `ask` is false) and the extras, with the full trace set.
template <class View>
void showMenu(View* view, QMenu& menu, const QPoint& pos, const TableSpec& spec,
              const std::vector<ColumnValue>& values, const std::vector<Extra>& extras = {},
              bool ask = true) {
    menu.addAction(view->addEntryAction);
    menu.addAction(view->deleteEntryAction);
    std::vector<TableFrame::MenuEntry> entries{
        {view->addEntryAction,
         [&] {
             TableFrame::addEntryTraced(view, view->model, spec,
                                        TableFrame::newRecord(view->model, values));
         }},
        {view->deleteEntryAction, [&] {
             TableFrame::trace(QStringLiteral("DeleteEntry selected"));
             TableFrame::deleteEntries(view, view->model, spec, true, ask);
         }}};
    for (const Extra& extra : extras) {
        if (extra.text.isEmpty())
            menu.addSeparator();
        else
            entries.push_back({menu.addAction(extra.text), extra.run});
    }
    TableFrame::runTracedMenu(view, menu, pos, entries);
}

// "ChangeMe" in columns 1 and 2, as most new rows start, then `more`.
inline std::vector<ColumnValue> changeMe(const std::vector<ColumnValue>& more) {
    std::vector<ColumnValue> values{{1, QStringLiteral("ChangeMe")},
                                    {2, QStringLiteral("ChangeMe")}};
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

}  // namespace TableMembers

// The constructor with master of a member over `spec`.
#define MEMBER_WITH_MASTER(Class, spec)                                              \
    Class::Class(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs_, \
                 QWidget* parent)                                                    \
        : QTableView(parent), tabs(tabs_), masterPk(master.value(0).toULongLong()) { \
        TableMembers::build(this, database, parent, spec, masterPk);                 \
    }
// Both constructors and updateMasterRecord.
#define MEMBER_FOLLOWING(Class, spec)                                       \
    MEMBER_WITH_MASTER(Class, spec)                                         \
    Class::Class(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) \
        : QTableView(parent), tabs(tabs_) {                                 \
        TableMembers::build(this, database, parent, spec, masterPk);        \
    }                                                                       \
    void Class::updateMasterRecord(const QSqlRecord& record) {              \
        TableMembers::follow(this, spec, record);                           \
    }
