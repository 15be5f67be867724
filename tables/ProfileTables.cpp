// The views that browse and follow their master, and the filament and extruder tables.
#include "tables/ProfileTables.h"

#include <QMenu>
#include <QSqlTableModel>

#include "tables/TableFrame.h"

using TableFrame::TableSpec;

namespace {

template <class View>
void buildTable(View* view, const QSqlDatabase& database, QWidget* parent, const TableSpec& spec) {
    view->model = TableFrame::createModel(view, database, parent, spec, view->masterPk);
}

template <class View>
void followMaster(View* view, const TableSpec& spec, const QSqlRecord& master) {
    view->masterPk = master.value(0).toULongLong();
    TableFrame::refilter(view, view->model, spec, view->masterPk);
}

TableSpec detailSpec(const char* table, const char* filter, const char* relatedTable = nullptr) {
    TableSpec spec{QString::fromLatin1(table), QString::fromLatin1(filter), {}, false, {}};
    if (relatedTable != nullptr)
        spec.relations.push_back({3, QString::fromLatin1(relatedTable), QStringLiteral("Name")});
    return spec;
}

const TableSpec fanTableSpec = detailSpec("fancore", "FK_printercore = %1");
const TableSpec platerTableSpec = detailSpec("platercore", "FK_printercore = %1");
const TableSpec printerSpeedAccelTableSpec =
    detailSpec("printerspeedaccelcore", "FK_printercore = %1");
const TableSpec chamberTableSpec = detailSpec("chambercore", "FK_printercore = %1");
const TableSpec displayTableSpec = detailSpec("displaycore", "FK_printercore = %1");
const TableSpec soundTableSpec = detailSpec("soundcore", "FK_printercore = %1");
const TableSpec platerConfTableSpec = detailSpec("platerconf", "FK_printerconf = %1", "platercore");
const TableSpec fanConfTableSpec = detailSpec("fanconf", "FK_printerconf = %1", "fancore");
const TableSpec chamberConfTableSpec =
    detailSpec("chamberconf", "FK_printerconf = %1", "chambercore");
const TableSpec skinConfTableSpec = detailSpec("skinconf", "skinconf.FK_printerconf = %1");
const TableSpec polygonConfTableSpec = detailSpec("polygonconf", "FK_printerconf = %1");
const TableSpec gCodeConfTableSpec = detailSpec("gcodeconf", "FK_printerconf = %1");
const TableSpec insetConfTableSpec = detailSpec("insetconf", "FK_printerconf = %1");
const TableSpec insetExtrusionWidthConfTableSpec =
    detailSpec("insetextrusionwidthconf", "FK_insetconf = %1");
const TableSpec infillConfTableSpec = detailSpec("infillbaseconf", "FK_printerconf = %1");
const TableSpec linearInfillConfTableSpec = detailSpec("lineinfillconf", "FK_infillbaseconf = %1");
const TableSpec gridInfillConfTableSpec = detailSpec("gridinfillconf", "FK_infillbaseconf = %1");
const TableSpec triangleInfillConfTableSpec =
    detailSpec("triangleinfillconf", "FK_infillbaseconf = %1");
const TableSpec travelComputationTableSpec =
    detailSpec("travelcomputationconf", "FK_printerconf = %1");

const TableSpec filamentSpec{QStringLiteral("filamentcore"), QString(), {}, false, {0}};
const TableSpec extruderSpec{
    QStringLiteral("extrudercore"), QStringLiteral("FK_printercore = %1"), {}, false, {0, 7}};

}  // namespace

// The constructor and updateMasterRecord of a view that browses and follows its master.
#define FOLLOWING_TABLE(Class, spec)                                        \
    Class::Class(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) \
        : QTableView(parent), tabs(tabs_) {                                 \
        buildTable(this, database, parent, spec);                           \
    }                                                                       \
    void Class::updateMasterRecord(const QSqlRecord& record) { followMaster(this, spec, record); }

FilamentTable::FilamentTable(QSqlDatabase database, QWidget* parent) : QTableView(parent) {
    TableFrame::connectMenu(this);
    model = TableFrame::createModel(this, database, parent, filamentSpec, 0);
}

void FilamentTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    QAction* add = menu.addAction(tr("Add New Entry"));
    QAction* remove = menu.addAction(tr("Delete Entry"));
    TableFrame::runTracedMenu(
        this, menu, pos,
        {{add,
          [this] {
              TableFrame::addEntryTraced(this, model, filamentSpec,
                                         TableFrame::changeMeRecord(model));
          }},
         {remove, [this] { TableFrame::deleteEntriesTraced(this, model, filamentSpec); }}});
}

ExtruderTable::ExtruderTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs_,
                             QWidget* parent)
    : QTableView(parent), tabs(tabs_), masterPk(master.value(0).toULongLong()) {
    TableFrame::connectMenu(this);
    buildTable(this, database, parent, extruderSpec);
}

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
              QSqlRecord record = TableFrame::changeMeRecord(model);
              record.setValue(7, TableFrame::storedKey(masterPk));
              TableFrame::addEntryTraced(this, model, extruderSpec, record);
          }},
         {remove, [this] { TableFrame::deleteEntriesTraced(this, model, extruderSpec); }}});
}

void ExtruderTable::updateMasterRecord(const QSqlRecord& record) {
    followMaster(this, extruderSpec, record);
}

FOLLOWING_TABLE(FanTable, fanTableSpec)

FOLLOWING_TABLE(PlaterTable, platerTableSpec)

FOLLOWING_TABLE(PrinterSpeedAccelTable, printerSpeedAccelTableSpec)

FOLLOWING_TABLE(ChamberTable, chamberTableSpec)

FOLLOWING_TABLE(DisplayTable, displayTableSpec)

FOLLOWING_TABLE(SoundTable, soundTableSpec)

FOLLOWING_TABLE(PlaterConfTable, platerConfTableSpec)

FOLLOWING_TABLE(FanConfTable, fanConfTableSpec)

FOLLOWING_TABLE(ChamberConfTable, chamberConfTableSpec)

FOLLOWING_TABLE(SkinConfTable, skinConfTableSpec)

FOLLOWING_TABLE(PolygonConfTable, polygonConfTableSpec)

FOLLOWING_TABLE(GCodeConfTable, gCodeConfTableSpec)

FOLLOWING_TABLE(InsetConfTable, insetConfTableSpec)
void InsetConfTable::insetConfTableChanged(const QModelIndex&) {
    TableFrame::announceSelected(this, &InsetConfTable::insetConfRowChanged);
}

FOLLOWING_TABLE(InsetExtrusionWidthConfTable, insetExtrusionWidthConfTableSpec)

FOLLOWING_TABLE(InfillConfTable, infillConfTableSpec)
void InfillConfTable::infillConfTableChanged(const QModelIndex&) {
    TableFrame::announceSelected(
        this, qOverload<const QSqlRecord&>(&InfillConfTable::infillConfTableChanged));
}

FOLLOWING_TABLE(LinearInfillConfTable, linearInfillConfTableSpec)

FOLLOWING_TABLE(GridInfillConfTable, gridInfillConfTableSpec)

FOLLOWING_TABLE(TriangleInfillConfTable, triangleInfillConfTableSpec)

FOLLOWING_TABLE(TravelComputationTable, travelComputationTableSpec)
void TravelComputationTable::travelComputationTableChanged(const QModelIndex&) {
    TableFrame::announceSelected(this, &TravelComputationTable::travelComputationRowChanged);
}

TravelConfTable::TravelConfTable(QSqlDatabase database, quint64 type, QTabWidget* tabs_,
                                 QWidget* parent)
    : QTableView(parent), tabs(tabs_), travelConfType(type) {
    buildTable(this, database, parent, spec());
}

void TravelConfTable::updateMasterRecord(const QSqlRecord& record) {
    followMaster(this, spec(), record);
}

TableSpec TravelConfTable::spec() const {
    TableSpec travels =
        detailSpec("travelconf", "FK_travelcomputation = %1 AND FK_travelconftype = ");
    travels.filter += QString::number(travelConfType);
    return travels;
}
