// The views that browse and follow their master, and the filament and extruder tables.
#include "tables/ProfileTables.h"

#include <QMenu>
#include <QSqlTableModel>

#include "tables/TableFrame.h"

using TableFrame::TableSpec;

namespace {

template <class View>
void buildTable(View* view, const QSqlDatabase& database, QWidget* parent, const TableSpec& spec)
{
    view->model = TableFrame::createModel(view, database, parent, spec, view->masterPk);
}

template <class View>
void followMaster(View* view, const TableSpec& spec, const QSqlRecord& master)
{
    view->masterPk = master.value(0).toULongLong();
    TableFrame::refilter(view, view->model, spec, view->masterPk);
}

// The chosen row goes to the detail views; nothing when no row is selected.
template <class View, class Signal>
void passChosenRow(View* view, Signal signal)
{
    if (TableFrame::firstSelectedRow(view) >= 0)
        emit(view->*signal)(TableFrame::selectedRecord(view, view->model));
}

TableSpec detailSpec(const char* table, const char* filter, const char* relatedTable = nullptr)
{
    TableSpec spec{QString::fromLatin1(table), QString::fromLatin1(filter), {}, false, {}};
    if (relatedTable != nullptr)
        spec.relations.push_back({3, QString::fromLatin1(relatedTable), QStringLiteral("Name")});
    return spec;
}

const TableSpec fanTableSpec = detailSpec("fancore", "FK_printercore = %1");
const TableSpec platerTableSpec = detailSpec("platercore", "FK_printercore = %1");
const TableSpec printerSpeedAccelTableSpec = detailSpec("printerspeedaccelcore", "FK_printercore = %1");
const TableSpec chamberTableSpec = detailSpec("chambercore", "FK_printercore = %1");
const TableSpec displayTableSpec = detailSpec("displaycore", "FK_printercore = %1");
const TableSpec soundTableSpec = detailSpec("soundcore", "FK_printercore = %1");
const TableSpec platerConfTableSpec = detailSpec("platerconf", "FK_printerconf = %1", "platercore");
const TableSpec fanConfTableSpec = detailSpec("fanconf", "FK_printerconf = %1", "fancore");
const TableSpec chamberConfTableSpec = detailSpec("chamberconf", "FK_printerconf = %1", "chambercore");
const TableSpec skinConfTableSpec = detailSpec("skinconf", "skinconf.FK_printerconf = %1");
const TableSpec polygonConfTableSpec = detailSpec("polygonconf", "FK_printerconf = %1");
const TableSpec gCodeConfTableSpec = detailSpec("gcodeconf", "FK_printerconf = %1");
const TableSpec insetConfTableSpec = detailSpec("insetconf", "FK_printerconf = %1");
const TableSpec insetExtrusionWidthConfTableSpec = detailSpec("insetextrusionwidthconf", "FK_insetconf = %1");
const TableSpec infillConfTableSpec = detailSpec("infillbaseconf", "FK_printerconf = %1");
const TableSpec linearInfillConfTableSpec = detailSpec("lineinfillconf", "FK_infillbaseconf = %1");
const TableSpec gridInfillConfTableSpec = detailSpec("gridinfillconf", "FK_infillbaseconf = %1");
const TableSpec triangleInfillConfTableSpec = detailSpec("triangleinfillconf", "FK_infillbaseconf = %1");
const TableSpec travelComputationTableSpec = detailSpec("travelcomputationconf", "FK_printerconf = %1");

const TableSpec filamentSpec{QStringLiteral("filamentcore"), QString(), {}, false, {0}};
const TableSpec extruderSpec{QStringLiteral("extrudercore"), QStringLiteral("FK_printercore = %1"), {}, false, {0, 7}};

}  // namespace

FilamentTable::FilamentTable(QSqlDatabase database, QWidget* parent) : QTableView(parent)
{
    TableFrame::connectMenu(this);
    model = TableFrame::createModel(this, database, parent, filamentSpec, 0);
}

void FilamentTable::ShowContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    QAction* add = menu.addAction(tr("Add New Entry"));
    QAction* remove = menu.addAction(tr("Delete Entry"));
    TableFrame::runTracedMenu(
        this, menu, pos,
        {{add, [this] { TableFrame::addEntryTraced(this, model, filamentSpec, TableFrame::changeMeRecord(model)); }},
         {remove, [this] { TableFrame::deleteEntriesTraced(this, model, filamentSpec); }}});
}

ExtruderTable::ExtruderTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs_, QWidget* parent)
    : QTableView(parent), tabs(tabs_), masterPk(master.value(0).toULongLong())
{
    TableFrame::connectMenu(this);
    buildTable(this, database, parent, extruderSpec);
}

ExtruderTable::ExtruderTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent)
    : QTableView(parent), tabs(tabs_)
{
    TableFrame::connectMenu(this);
    buildTable(this, database, parent, extruderSpec);
}

void ExtruderTable::ShowContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    QAction* add = menu.addAction(tr("Add New Entry"));
    QAction* remove = menu.addAction(tr("Delete Entry"));
    TableFrame::runTracedMenu(this, menu, pos,
                              {{add,
                                [this] {
                                    QSqlRecord record = TableFrame::changeMeRecord(model);
                                    record.setValue(7, TableFrame::storedKey(masterPk));
                                    TableFrame::addEntryTraced(this, model, extruderSpec, record);
                                }},
                               {remove, [this] { TableFrame::deleteEntriesTraced(this, model, extruderSpec); }}});
}

void ExtruderTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, extruderSpec, record); }

FanTable::FanTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, fanTableSpec);
}
void FanTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, fanTableSpec, record); }

PlaterTable::PlaterTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, platerTableSpec);
}
void PlaterTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, platerTableSpec, record); }

PrinterSpeedAccelTable::PrinterSpeedAccelTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, printerSpeedAccelTableSpec);
}
void PrinterSpeedAccelTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, printerSpeedAccelTableSpec, record); }

ChamberTable::ChamberTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, chamberTableSpec);
}
void ChamberTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, chamberTableSpec, record); }

DisplayTable::DisplayTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, displayTableSpec);
}
void DisplayTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, displayTableSpec, record); }

SoundTable::SoundTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, soundTableSpec);
}
void SoundTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, soundTableSpec, record); }

PlaterConfTable::PlaterConfTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, platerConfTableSpec);
}
void PlaterConfTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, platerConfTableSpec, record); }

FanConfTable::FanConfTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, fanConfTableSpec);
}
void FanConfTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, fanConfTableSpec, record); }

ChamberConfTable::ChamberConfTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, chamberConfTableSpec);
}
void ChamberConfTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, chamberConfTableSpec, record); }

SkinConfTable::SkinConfTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, skinConfTableSpec);
}
void SkinConfTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, skinConfTableSpec, record); }

PolygonConfTable::PolygonConfTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, polygonConfTableSpec);
}
void PolygonConfTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, polygonConfTableSpec, record); }

GCodeConfTable::GCodeConfTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, gCodeConfTableSpec);
}
void GCodeConfTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, gCodeConfTableSpec, record); }

InsetConfTable::InsetConfTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, insetConfTableSpec);
}
void InsetConfTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, insetConfTableSpec, record); }
void InsetConfTable::insetConfTableChanged(const QModelIndex&) { passChosenRow(this, &InsetConfTable::insetConfRowChanged); }

InsetExtrusionWidthConfTable::InsetExtrusionWidthConfTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, insetExtrusionWidthConfTableSpec);
}
void InsetExtrusionWidthConfTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, insetExtrusionWidthConfTableSpec, record); }

InfillConfTable::InfillConfTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, infillConfTableSpec);
}
void InfillConfTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, infillConfTableSpec, record); }
void InfillConfTable::infillConfTableChanged(const QModelIndex&) { passChosenRow(this, qOverload<const QSqlRecord&>(&InfillConfTable::infillConfTableChanged)); }

LinearInfillConfTable::LinearInfillConfTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, linearInfillConfTableSpec);
}
void LinearInfillConfTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, linearInfillConfTableSpec, record); }

GridInfillConfTable::GridInfillConfTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, gridInfillConfTableSpec);
}
void GridInfillConfTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, gridInfillConfTableSpec, record); }

TriangleInfillConfTable::TriangleInfillConfTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, triangleInfillConfTableSpec);
}
void TriangleInfillConfTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, triangleInfillConfTableSpec, record); }

TravelComputationTable::TravelComputationTable(QSqlDatabase database, QTabWidget* tabs_, QWidget* parent) : QTableView(parent), tabs(tabs_)
{
    buildTable(this, database, parent, travelComputationTableSpec);
}
void TravelComputationTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, travelComputationTableSpec, record); }
void TravelComputationTable::travelComputationTableChanged(const QModelIndex&) { passChosenRow(this, &TravelComputationTable::travelComputationRowChanged); }

TravelConfTable::TravelConfTable(QSqlDatabase database, quint64 type, QTabWidget* tabs_, QWidget* parent)
    : QTableView(parent), tabs(tabs_), travelConfType(type)
{
    buildTable(this, database, parent, spec());
}

void TravelConfTable::updateMasterRecord(const QSqlRecord& record) { followMaster(this, spec(), record); }

TableSpec TravelConfTable::spec() const
{
    TableSpec travels = detailSpec("travelconf", "FK_travelcomputation = %1 AND FK_travelconftype = ");
    travels.filter += QString::number(travelConfType);
    return travels;
}
