// The filament and extruder tables, the printer part and part choice tables, and the inset,
// infill and polygon tables.
#include "tables/ProfileTables.h"

#include <QMenu>
#include <QMessageBox>
#include <QSqlTableModel>

#include "tables/TableFrame.h"
#include "tables/TableMembers.h"

using TableFrame::ColumnValue;
using TableFrame::TableSpec;
using TableMembers::byBundle;
using TableMembers::changeMe;

namespace {

// A template, because the view classes share no base that holds `model` and `masterPk`; any class
// with both members will do. `masterPk` must have its value before the call, since it is the key
// that goes into the filter of the spec. The ExtruderTable constructors see to that through the
// initializer list or the member's default.
template <class View>
void buildTable(View* view, const QSqlDatabase& database, QWidget* parent, const TableSpec& spec) {
    view->model = TableFrame::createModel(view, database, parent, spec, view->masterPk);
}

using TableMembers::byPrinter;
using TableMembers::key;
using TableMembers::memberSpec;
using TableMembers::named;

// The three pattern tables hang on a row of infillbaseconf, not on a printer configuration; %1
// takes the key of that row.
const char* const byInfillBase = "FK_infillbaseconf = %1";

// The numbers in braces are the columns the view hides: the row's own key and the column that
// refers to the master. The second number comes back in the menu of the same class, where a new
// row gets key(masterPk): 16 here and {16, key(masterPk)} in PlaterTable. The two must stay the
// same, or new rows carry the master key in another column and the filter misses them.
const TableSpec platerSpec = memberSpec("platercore", byPrinter, {0, 16});
const TableSpec fanSpec = memberSpec("fancore", byPrinter, {0, 4});
const TableSpec chamberSpec = memberSpec("chambercore", byPrinter, {0, 4});
const TableSpec displaySpec = memberSpec("displaycore", byPrinter, {0, 3});
const TableSpec soundSpec = memberSpec("soundcore", byPrinter, {0, 3});
const TableSpec speedAccelSpec = memberSpec("printerspeedaccelcore", byPrinter, {0, 5});
const TableSpec retractionSpec = memberSpec("retractioncore", byPrinter, {0, 9});
// the joined tables have printer keys of their own
const TableSpec filamentExtruderSpec =
    memberSpec("filamentextruderconfcore", "filamentextruderconfcore.FK_printercore = %1", {0},
               {named(8, "filamentcore"), named(9, "extrudercore"), named(10, "retractioncore")});
// Two tables meet here: the filter goes by printer configuration (column 2, hidden), while column
// 3 holds the key of a platercore row and shows its name. The fan and chamber choices have the
// same layout.
const TableSpec platerConfSpec =
    memberSpec("platerconf", byBundle, {0, 2}, {named(3, "platercore")});
const TableSpec fanConfSpec = memberSpec("fanconf", byBundle, {0, 2}, {named(3, "fancore")});
const TableSpec chamberConfSpec =
    memberSpec("chamberconf", byBundle, {0, 2}, {named(3, "chambercore")});

// relational models without relations: their delegate edits like a plain one
const TableSpec insetSpec = memberSpec("insetconf", byBundle, {0, 7}, {}, true);
// The master is one row of insetconf, so this table is filled from a row of InsetConfTable and not
// from a printer configuration.
const TableSpec insetWidthSpec =
    memberSpec("insetextrusionwidthconf", "FK_insetconf = %1", {0, 3}, {}, true);
// Column 7 stores a key of infilltype but shows that table's Type column, so the column is written
// out here instead of using named().
const TableSpec infillSpec =
    memberSpec("infillbaseconf", byBundle, {0, 8}, {{7, "infilltype", "Type"}});
const TableSpec lineInfillSpec = memberSpec("lineinfillconf", byInfillBase, {0, 2});
// infillbaseconf appears in two roles: column 4 is the base these settings belong to and drives
// the filter, while columns 1 and 2 pick other rows of the same table as sub-infills. The triangle
// spec does the same with three sub-infills and its base in column 5.
const TableSpec gridInfillSpec =
    memberSpec("gridinfillconf", byInfillBase, {0, 4},
               {named(1, "infillbaseconf"), named(2, "infillbaseconf")});
const TableSpec triangleInfillSpec = memberSpec(
    "triangleinfillconf", byInfillBase, {0, 5},
    {named(1, "infillbaseconf"), named(2, "infillbaseconf"), named(3, "infillbaseconf")});
const TableSpec polygonSpec = memberSpec("polygonconf", byBundle, {0, 5});

// Written as a plain TableSpec, whose order differs from that of memberSpec: the relations and the
// relational flag come before the hidden columns, which are last here and third there. The filter
// is empty because filaments belong to no printer.
const TableSpec filamentSpec{QStringLiteral("filamentcore"), QString(), {}, false, {0}};
const TableSpec extruderSpec{
    QStringLiteral("extrudercore"), QStringLiteral("FK_printercore = %1"), {}, false, {0, 7}};

}  // namespace

// The master key 0 has no effect: the filter text of filamentSpec is empty, so there is no %1 for
// it to fill.
FilamentTable::FilamentTable(QSqlDatabase database, QWidget* parent) : QTableView(parent) {
    TableFrame::connectMenu(this);
    model = TableFrame::createModel(this, database, parent, filamentSpec, 0);
}

// The menu and its actions live on the stack, so the chosen handler has to run before
// runTracedMenu returns. The handlers go with their actions in pairs, and a new entry needs a line
// in both places.
void FilamentTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    QAction* add = menu.addAction(tr("Add New Entry"));
    QAction* remove = menu.addAction(tr("Delete Entry"));
    TableFrame::runTracedMenu(
        this, menu, pos,
        {{add,
          [this] {
              // The record carries no master key, unlike those of the other tables here, since a
              // filament row refers to no printer.
              TableFrame::addEntryTraced(this, model, filamentSpec,
                                         TableFrame::changeMeRecord(model));
          }},
         {remove, [this] { TableFrame::deleteEntriesTraced(this, model, filamentSpec); }}});
}

// The key is taken from column 0 of the master in the initializer list, because buildTable in the
// body already filters by it.
ExtruderTable::ExtruderTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs_,
                             QWidget* parent)
    : QTableView(parent), tabs(tabs_), masterPk(master.value(0).toULongLong()) {
    TableFrame::connectMenu(this);
    buildTable(this, database, parent, extruderSpec);
}

// Without a master, `masterPk` keeps its default of all bits set, and the table stays without rows
// until updateMasterRecord brings a printer.
ExtruderTable::ExtruderTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent)
    : QTableView(parent), tabs(tabs_) {
    TableFrame::connectMenu(this);
    buildTable(this, database, parent, extruderSpec);
}

void ExtruderTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    QAction* add = menu.addAction(tr("Add New Entry"));
    QAction* remove = menu.addAction(tr("Delete Entry"));
    TableFrame::runTracedMenu(
        this, menu, pos,
        {{add,
          [this] {
              // a row is one tool of one printer: without a printer it would belong to none
              if (masterPk == quint64(-1)) {
                  // The test compares with the member's initial value, quint64(-1) =
                  // 18446744073709551615, which means that no master has come yet. Leaving here
                  // keeps a row with that number as its printer key from being written.
                  QMessageBox::information(
                      this, tr("Extruders"),
                      tr("Click the printer the extruder is for in the printers table first: "
                         "each row here is one tool of that printer."));
                  return;
              }
              // The printer's rows are its tools T0, T1, ...; a new one starts as the last
              // one is, or as a common nozzle of 0.4 mm for 1.75 mm filament. A printer
              // without rows has its one tool T0: the first extruder added is its second,
              // so T0 is listed with it.
              const auto addTool = [this](int tool) {
                  // `tool` is both the number in the name and the row the new record will follow,
                  // so the last tool is in row tool - 1. For tool 0 there is no such row; the
                  // model's blank record stands in, whose fields are all null, and every column
                  // takes its fallback.
                  const QSqlRecord last = tool > 0 ? model->record(tool - 1) : model->record();
                  // Works column by column: if the last tool has a nozzle size but a null in
                  // column 4, the new one copies the size and still gets 1.75.
                  const auto lastOr = [&](int column, const QVariant& fallback) {
                      return last.isNull(column) ? fallback : last.value(column);
                  };
                  // With T0 and T1 listed, `tool` is 2: the row is named T2 and takes columns 3 to
                  // 6 from row 1. Columns 5 and 6 have no default and stay null when the last tool
                  // has none.
                  QSqlRecord record =
                      TableFrame::newRecord(model, {{1, QStringLiteral("T%1").arg(tool)},
                                                    {2, tr("Tool T%1 of the printer").arg(tool)},
                                                    {3, lastOr(3, 0.4)},
                                                    {4, lastOr(4, 1.75)},
                                                    {5, lastOr(5, QVariant())},
                                                    {6, lastOr(6, QVariant())},
                                                    {7, TableFrame::storedKey(masterPk)}});
                  TableFrame::addEntryTraced(this, model, extruderSpec, record);
              };
              // The row count is read again after the first call. For an empty table, addTool(0)
              // writes T0, the count becomes 1, and addTool(1) writes T1 as a copy of T0's values.
              // With rows present only the second call runs.
              if (model->rowCount() == 0) addTool(0);
              addTool(model->rowCount());
          }},
         {remove, [this] { TableFrame::deleteEntriesTraced(this, model, extruderSpec); }}});
}

// Uses the spec the constructors built the table with, so the new master's key goes into the same
// filter.
void ExtruderTable::updateMasterRecord(const QSqlRecord& record) {
    TableMembers::follow(this, extruderSpec, record);
}

// MEMBER_FOLLOWING stands for the members that can change their master: it provides both
// constructors and updateMasterRecord. MEMBER_WITH_MASTER, further down, is for classes that
// declare only the constructor with a master. Either way ShowContextMenu is defined separately,
// with the same spec.
MEMBER_FOLLOWING(PlaterTable, platerSpec)
void PlaterTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    // The list maps column numbers to the values a new row starts with. Lists that pass through
    // changeMe leave out columns 1 and 2; those that do not, as in PrinterSpeedAccelTable, give
    // column 1 themselves. Columns 10, 14 and 15 get no value here.
    TableMembers::showMenu(this, menu, pos, platerSpec,
                           changeMe({{3, 200.0},
                                     {4, 200.0},
                                     {5, 200.0},
                                     {6, 0.0},
                                     {7, 0.0},
                                     {8, 0.0},
                                     {9, 0},
                                     {11, 0},
                                     {12, 0},
                                     {13, 0},
                                     {16, key(masterPk)}}));
}
void PlaterTable::selectRecord(qlonglong pk) { TableFrame::selectKey(this, model, pk); }

MEMBER_FOLLOWING(FanTable, fanSpec)
void FanTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    // The text in column 3 is stored in the row as it stands and shows in the grid until the user
    // replaces it.
    TableMembers::showMenu(this, menu, pos, fanSpec,
                           changeMe({{3, QStringLiteral("TODO Choice")}, {4, key(masterPk)}}));
}

MEMBER_FOLLOWING(ChamberTable, chamberSpec)
void ChamberTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu;  // without parent, unlike the others
    TableMembers::showMenu(this, menu, pos, chamberSpec, changeMe({{3, 0.0}, {4, key(masterPk)}}));
}

MEMBER_FOLLOWING(DisplayTable, displaySpec)
void DisplayTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    TableMembers::showMenu(this, menu, pos, displaySpec, changeMe({{3, key(masterPk)}}));
}

MEMBER_FOLLOWING(SoundTable, soundSpec)
void SoundTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    TableMembers::showMenu(this, menu, pos, soundSpec, changeMe({{3, key(masterPk)}}));
}

MEMBER_FOLLOWING(PrinterSpeedAccelTable, speedAccelSpec)
void PrinterSpeedAccelTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    TableMembers::showMenu(this, menu, pos, speedAccelSpec,
                           {{1, QStringLiteral("Default")},
                            {2, QStringLiteral("ChangeMe")},
                            {3, 40},
                            {4, 1000},
                            {5, key(masterPk)}});
}

MEMBER_WITH_MASTER(RetractionTable, retractionSpec)
void RetractionTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    TableMembers::showMenu(this, menu, pos, retractionSpec, changeMe({{9, key(masterPk)}}));
}

MEMBER_WITH_MASTER(FilamentExtruderTable, filamentExtruderSpec)
void FilamentExtruderTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    // Columns 8 to 10, the filament, extruder and retraction, are left out: no combination is
    // chosen in advance.
    TableMembers::showMenu(this, menu, pos, filamentExtruderSpec,
                           {{1, QStringLiteral("Change Me")},
                            {4, 100.0},
                            {5, 0.4},
                            {6, 210.0},
                            {7, 150.0},
                            {11, key(masterPk)}});
}

// A part choice starts with 0.0 and no part.
#define PART_CHOICE_MENU(Class, spec)                                            \
    void Class::ShowContextMenu(const QPoint& pos) {                             \
        QMenu menu(this);                                                        \
        TableMembers::showMenu(this, menu, pos, spec,                            \
                               {{1, 0.0}, {2, key(masterPk)}, {3, QVariant()}}); \
    }

// Both macros must name the same spec: the first builds the table from it, the second adds and
// deletes rows through it.
MEMBER_FOLLOWING(PlaterConfTable, platerConfSpec)
PART_CHOICE_MENU(PlaterConfTable, platerConfSpec)

MEMBER_FOLLOWING(FanConfTable, fanConfSpec)
PART_CHOICE_MENU(FanConfTable, fanConfSpec)

MEMBER_FOLLOWING(ChamberConfTable, chamberConfSpec)
PART_CHOICE_MENU(ChamberConfTable, chamberConfSpec)

MEMBER_FOLLOWING(InsetConfTable, insetSpec)
void InsetConfTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    // Made before the menu is shown but run only when its entry is chosen, so the selection and
    // `tabs` are read at that moment.
    const auto widths = [this] {
        TableFrame::openDetailTabs(
            this, model, tabs, QStringLiteral("Inset Extrusion width conf  "),
            tr("Inset extrusion width for %1/%2"), [this](const QSqlRecord& record) {
                // No parent is given, so the new view is the parent of its own model and the model
                // goes when the view is deleted.
                return new InsetExtrusionWidthConfTable(model->database(), record, tabs);
            });
    };
    // micrometres in 4 and square micrometres in 5
    TableMembers::showMenu(this, menu, pos, insetSpec,
                           changeMe({{3, 2}, {4, 400}, {5, 2400}, {6, 0}, {7, key(masterPk)}}),
                           {{QString(), nullptr}, {tr("Extrusion Widths Settings"), widths}});
}
// The index is ignored; the record announced is that of the selection.
void InsetConfTable::insetConfTableChanged(const QModelIndex&) {
    TableFrame::announceSelected(this, &InsetConfTable::insetConfRowChanged);
}

// Widths are in millimetres here, 0.4 for a new row, while InsetConfTable keeps its width in
// micrometres, 400 for the same size.
MEMBER_FOLLOWING(InsetExtrusionWidthConfTable, insetWidthSpec)
void InsetExtrusionWidthConfTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    // every new width has order 0 until the user orders them
    TableMembers::showMenu(this, menu, pos, insetWidthSpec, {{1, 0}, {2, 0.4}, {3, key(masterPk)}});
}

MEMBER_FOLLOWING(InfillConfTable, infillSpec)
void InfillConfTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    // the pattern settings of each selected base, whatever its kind
    const auto open = [this](const char* tracePrefix, const QString& title, auto make) {
        // The returned handler outlives the call of `open`, so it holds the title and the factory
        // by value; a reference to these parameters would dangle. The trace prefix may stay a
        // pointer because string literals are passed.
        return [this, tracePrefix, title, make] {
            TableFrame::openDetailTabs(this, model, tabs, QString::fromLatin1(tracePrefix), title,
                                       [this, make](const QSqlRecord& record) -> QWidget* {
                                           // The stated return type QWidget* lets one lambda serve
                                           // three different view classes.
                                           return make(model->database(), record, tabs, nullptr);
                                       });
        };
    };
    // The three factories differ only in the class they create. Passing the QSqlDatabase by value
    // copies a handle, so the new view works on the same connection as this one.
    const auto line = [](QSqlDatabase db, const QSqlRecord& r, QTabWidget* t, QWidget* p) {
        return new LinearInfillConfTable(db, r, t, p);
    };
    const auto grid = [](QSqlDatabase db, const QSqlRecord& r, QTabWidget* t, QWidget* p) {
        return new GridInfillConfTable(db, r, t, p);
    };
    const auto triangle = [](QSqlDatabase db, const QSqlRecord& r, QTabWidget* t, QWidget* p) {
        return new TriangleInfillConfTable(db, r, t, p);
    };
    // overlap in percent, width in millimetres, kind 1
    TableMembers::showMenu(
        this, menu, pos, infillSpec,
        changeMe({{3, 15}, {4, 0}, {5, 0.0}, {6, 0.4}, {7, 1}, {8, key(masterPk)}}),
        {{QString(), nullptr},
         {tr("Set Linear Settings"),
          open("Linear Infill conf  ", tr("Linear Infill for %1/%2"), line)},
         {tr("Set Grid Settings"), open("Grid Infill conf  ", tr("Grid Infill for %1/%2"), grid)},
         {tr("Set Triangle Settings"),
          open("Triangle Infill conf  ", tr("Triangle Infill for %1/%2"), triangle)},
         // no views of the concentric and hexagon settings: traced as unknown
         {tr("Set Concentric Settings"), nullptr},
         {tr("Set Hex Settings"), nullptr}});
}
// Signal and slot have the same name, and qOverload picks the signal, the one that takes a record.
// Without it the member pointer would be ambiguous and would not compile.
void InfillConfTable::infillConfTableChanged(const QModelIndex&) {
    TableFrame::announceSelected(
        this, qOverload<const QSqlRecord&>(&InfillConfTable::infillConfTableChanged));
}

// Distances in millimetres.
MEMBER_FOLLOWING(LinearInfillConfTable, lineInfillSpec)
void LinearInfillConfTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    TableMembers::showMenu(this, menu, pos, lineInfillSpec, {{1, 4.0}, {2, key(masterPk)}});
}

MEMBER_FOLLOWING(GridInfillConfTable, gridInfillSpec)
void GridInfillConfTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    // Both sub-infills start as the infillbaseconf row with key 1, whatever configuration that row
    // belongs to; the user then picks others by name. Column 4 is the base the settings were
    // opened for.
    TableMembers::showMenu(this, menu, pos, gridInfillSpec,
                           {{1, 1}, {2, 1}, {3, 4.0}, {4, key(masterPk)}});
}

MEMBER_FOLLOWING(TriangleInfillConfTable, triangleInfillSpec)
void TriangleInfillConfTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    // One sub-infill more than the grid, so the distance and the base key move on by one column,
    // to 4 and 5.
    TableMembers::showMenu(this, menu, pos, triangleInfillSpec,
                           {{1, 1}, {2, 1}, {3, 1}, {4, 4.0}, {5, key(masterPk)}});
}

// The master is a printer configuration again, not an infill base as in the three tables above.
MEMBER_FOLLOWING(PolygonConfTable, polygonSpec)
void PolygonConfTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    TableMembers::showMenu(this, menu, pos, polygonSpec,
                           changeMe({{3, 0}, {4, 10.0}, {5, key(masterPk)}}));
}
