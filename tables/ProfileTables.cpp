#include "tables/ProfileTables.h"

PrinterTable::PrinterTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("printercore"), QStringLiteral(""), tabs, parent)
{
}

void PrinterTable::printerTableChanged(const QModelIndex&) { emit printerRowChanged(selectedRecord()); }

ExtruderTable::ExtruderTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("extrudercore"), QStringLiteral("FK_printercore = %1"), tabs, parent)
{
}

FanTable::FanTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("fancore"), QStringLiteral("FK_printercore = %1"), tabs, parent)
{
}

PlaterTable::PlaterTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("platercore"), QStringLiteral("FK_printercore = %1"), tabs, parent)
{
}

PrinterSpeedAccelTable::PrinterSpeedAccelTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("printerspeedaccelcore"), QStringLiteral("FK_printercore = %1"), tabs, parent)
{
}

ChamberTable::ChamberTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("chambercore"), QStringLiteral("FK_printercore = %1"), tabs, parent)
{
}

DisplayTable::DisplayTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("displaycore"), QStringLiteral("FK_printercore = %1"), tabs, parent)
{
}

SoundTable::SoundTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("soundcore"), QStringLiteral("FK_printercore = %1"), tabs, parent)
{
}

PrinterConfTable::PrinterConfTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("printerconf"), QStringLiteral("FK_printercore = %1"), tabs, parent)
{
}

void PrinterConfTable::printerConfTableChanged(const QModelIndex&) { emit printerConfRowChanged(selectedRecord()); }

PlaterConfTable::PlaterConfTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("platerconf"), QStringLiteral("FK_printerconf = %1"), tabs, parent, QStringLiteral("platercore"))
{
}

FanConfTable::FanConfTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("fanconf"), QStringLiteral("FK_printerconf = %1"), tabs, parent, QStringLiteral("fancore"))
{
}

ChamberConfTable::ChamberConfTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("chamberconf"), QStringLiteral("FK_printerconf = %1"), tabs, parent, QStringLiteral("chambercore"))
{
}

SkinConfTable::SkinConfTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("skinconf"), QStringLiteral("skinconf.FK_printerconf = %1"), tabs, parent)
{
}

PolygonConfTable::PolygonConfTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("polygonconf"), QStringLiteral("FK_printerconf = %1"), tabs, parent)
{
}

GCodeConfTable::GCodeConfTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("gcodeconf"), QStringLiteral("FK_printerconf = %1"), tabs, parent)
{
}

InsetConfTable::InsetConfTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("insetconf"), QStringLiteral("FK_printerconf = %1"), tabs, parent)
{
}

void InsetConfTable::insetConfTableChanged(const QModelIndex&) { emit insetConfRowChanged(selectedRecord()); }

InsetExtrusionWidthConfTable::InsetExtrusionWidthConfTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("insetextrusionwidthconf"), QStringLiteral("FK_insetconf = %1"), tabs, parent)
{
}

InfillConfTable::InfillConfTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("infillbaseconf"), QStringLiteral("FK_printerconf = %1"), tabs, parent)
{
}

void InfillConfTable::infillConfTableChanged(const QModelIndex&) { emit infillConfTableChanged(selectedRecord()); }

LinearInfillConfTable::LinearInfillConfTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("lineinfillconf"), QStringLiteral("FK_infillbaseconf = %1"), tabs, parent)
{
}

GridInfillConfTable::GridInfillConfTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("gridinfillconf"), QStringLiteral("FK_infillbaseconf = %1"), tabs, parent)
{
}

TriangleInfillConfTable::TriangleInfillConfTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("triangleinfillconf"), QStringLiteral("FK_infillbaseconf = %1"), tabs, parent)
{
}

TravelComputationTable::TravelComputationTable(QSqlDatabase* database, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("travelcomputationconf"), QStringLiteral("FK_printerconf = %1"), tabs, parent)
{
}

void TravelComputationTable::travelComputationTableChanged(const QModelIndex&) { emit travelComputationRowChanged(selectedRecord()); }

TravelConfTable::TravelConfTable(QSqlDatabase* database, int type, QTabWidget* tabs, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("travelconf"),
                       QStringLiteral("FK_travelcomputation = %1 AND FK_travelconftype = %2"), tabs, parent),
      travelConfType(type)
{
}

QString TravelConfTable::filterFor(qlonglong masterKey) const { return filterText_.arg(masterKey).arg(travelConfType); }

FilamentTable::FilamentTable(QSqlDatabase* database, QWidget* parent)
    : ProfileTableView(database, QStringLiteral("filamentcore"), QString(), nullptr, parent)
{
}
