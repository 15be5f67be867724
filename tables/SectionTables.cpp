// The travel, skin, G-code, skirt, brim and raft tables.
#include <QMenu>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTabWidget>

#include "tables/ProfileTables.h"
#include "tables/TableFrame.h"
#include "tables/TableMembers.h"

using TableFrame::ColumnValue;
using TableFrame::TableSpec;
using TableMembers::byBundle;
using TableMembers::changeMe;
using TableMembers::key;
using TableMembers::memberSpec;
using TableMembers::named;

namespace {

const TableSpec computationSpec = memberSpec("travelcomputationconf", byBundle, {0, 9});
// the joined infill bases have printer configuration keys of their own
const TableSpec skinSpec = memberSpec("skinconf", "skinconf.FK_printerconf = %1", {0, 9},
                                      {named(6, "infillbaseconf"), named(7, "infillbaseconf")});
const TableSpec gcodeSpec = memberSpec("gcodeconf", byBundle, {0, 5}, {}, true);
const TableSpec skirtSpec = memberSpec("skirtconf", byBundle, {0, 12});
const TableSpec brimSpec = memberSpec("brimconf", byBundle, {0, 9});

// The raft table's columns are found by name: its value columns are not those of the
// other adhesion tables.
TableSpec raftSpec(const QSqlDatabase& database) {
    const QSqlRecord columns = database.record(QStringLiteral("raftconf"));
    TableSpec spec = memberSpec("raftconf", "raftconf.FK_printerconf = %1",
                                {0, columns.indexOf(QStringLiteral("FK_printerconf"))});
    for (const char* link : {"FK_thick_infillbaseconf", "FK_thin_infillbaseconf"}) {
        const int column = columns.indexOf(QString::fromLatin1(link));
        if (column >= 0) spec.relations.push_back(named(column, "infillbaseconf"));
    }
    return spec;
}

// Lengths in mm; the minimum length and area as they were always given.
std::vector<ColumnValue> raftValues(const QSqlDatabase& database, quint64 masterPk) {
    const QSqlRecord columns = database.record(QStringLiteral("raftconf"));
    const std::pair<const char*, QVariant> byName[] = {{"distance", 0.1},
                                                       {"perimeters", 3},
                                                       {"slices", 3},
                                                       {"additionalSlices", 2},
                                                       {"minimumLength", 1600},
                                                       {"minimumArea", 16000},
                                                       {"separation", 0.1},
                                                       {"FK_thick_infillbaseconf", QVariant()},
                                                       {"FK_thin_infillbaseconf", QVariant()},
                                                       {"debug", 0},
                                                       {"FK_printerconf", key(masterPk)}};
    std::vector<ColumnValue> values = changeMe({});
    for (const auto& value : byName) {
        const int column = columns.indexOf(QString::fromLatin1(value.first));
        if (column >= 0) values.push_back({column, value.second});
    }
    return values;
}

}  // namespace

MEMBER_FOLLOWING(TravelComputationTable, computationSpec)
void TravelComputationTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    const auto travels = [this](const char* traceLine, quint64 type, const QString& title) {
        return [this, traceLine, type, title] {
            TableFrame::trace(QString::fromLatin1(traceLine));
            TableFrame::openDetailTabs(this, model, tabs, QString(), title,
                                       [this, type](const QSqlRecord& record) {
                                           return new TravelConfTable(model->database(), record,
                                                                      type, tabs);
                                       });
        };
    };
    TableMembers::showMenu(
        this, menu, pos, computationSpec,
        {{1, QStringLiteral("Change Me")},
         {2, QStringLiteral("Change Me")},
         {3, 0},
         {4, 1},
         {5, 0},
         {6, 1},
         {7, 0},
         {8, 0},
         {9, key(masterPk)}},
        {{QString(), nullptr},
         {tr("Infill Travel Configuration"),
          travels("InfillTravelConf selected", 2, tr("Infill travel conf for %1/%2"))},
         {tr("Perimeter Travel Configuration"),
          travels("PerimeterTravelConf selected", 1, tr("Perimeter travel conf for %1/%2"))},
         {tr("Top/Bottom Travel Configuration"),
          travels("TopBottomTravelConf selected", 3, tr("Top/Bottom travel conf for %1/%2"))}});
}
void TravelComputationTable::travelComputationTableChanged(const QModelIndex&) {
    TableFrame::announceSelected(this, &TravelComputationTable::travelComputationRowChanged);
}

TravelConfTable::TravelConfTable(QSqlDatabase database, const QSqlRecord& master, quint64 type,
                                 QTabWidget* tabs_, QWidget* parent)
    : QTableView(parent),
      tabs(tabs_),
      masterPk(master.value(0).toULongLong()),
      travelConfType(type) {
    TableMembers::build(this, database, parent, spec(), masterPk);
}

TravelConfTable::TravelConfTable(QSqlDatabase database, quint64 type, QTabWidget* tabs_,
                                 QWidget* parent)
    : QTableView(parent), tabs(tabs_), travelConfType(type) {
    TableMembers::build(this, database, parent, spec(), masterPk);
}

void TravelConfTable::updateMasterRecord(const QSqlRecord& record) {
    TableMembers::follow(this, spec(), record);
}

TableSpec TravelConfTable::spec() const {
    TableSpec travels =
        memberSpec("travelconf", "FK_travelcomputation = %1 AND FK_travelconftype = ", {0, 11, 12},
                   {{11, QStringLiteral("travelconftype"), QStringLiteral("Type")}});
    travels.filter += QString::number(travelConfType);
    return travels;
}

void TravelConfTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    // distances in micrometres; removed without a question
    TableMembers::showMenu(this, menu, pos, spec(),
                           changeMe({{3, 1},
                                     {4, 20000},
                                     {5, 0},
                                     {6, 1},
                                     {7, 1},
                                     {8, 1},
                                     {9, 0},
                                     {10, 20000},
                                     {11, key(travelConfType)},
                                     {12, key(masterPk)}}),
                           {}, false);
}

MEMBER_FOLLOWING(SkinConfTable, skinSpec)
void SkinConfTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    TableMembers::showMenu(this, menu, pos, skinSpec,
                           changeMe({{3, 6},
                                     {4, 6},
                                     {5, 15},
                                     {6, QVariant()},
                                     {7, QVariant()},
                                     {8, 0},
                                     {9, key(masterPk)}}));
}

MEMBER_FOLLOWING(GCodeConfTable, gcodeSpec)
void GCodeConfTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    TableMembers::showMenu(
        this, menu, pos, gcodeSpec,
        changeMe({{3, 0}, {4, QStringLiteral("defaultFilename.gcode")}, {5, key(masterPk)}}));
}

MEMBER_WITH_MASTER(SkirtConfTable, skirtSpec)
void SkirtConfTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    // lengths in mm
    TableMembers::showMenu(this, menu, pos, skirtSpec,
                           changeMe({{3, 100.0},
                                     {4, 0.4},
                                     {5, 2},
                                     {6, 10},
                                     {7, 3},
                                     {8, 0},
                                     {9, 1.0},
                                     {10, 1.6},
                                     {11, 0},
                                     {12, key(masterPk)}}));
}

MEMBER_WITH_MASTER(BrimConfTable, brimSpec)
void BrimConfTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    // lengths in mm
    TableMembers::showMenu(
        this, menu, pos, brimSpec,
        changeMe({{3, 100.0}, {4, 0.4}, {5, 2}, {6, 10}, {7, 3}, {8, 0}, {9, key(masterPk)}}));
}

RaftConfTable::RaftConfTable(QSqlDatabase database, const QSqlRecord& master, QTabWidget* tabs_,
                             QWidget* parent)
    : QTableView(parent), tabs(tabs_), masterPk(master.value(0).toULongLong()) {
    TableMembers::build(this, database, parent, raftSpec(database), masterPk);
}

void RaftConfTable::ShowContextMenu(const QPoint& pos) {
    QMenu menu(this);
    const QSqlDatabase database = model->database();
    TableMembers::showMenu(this, menu, pos, raftSpec(database), raftValues(database, masterPk));
}
