#pragma once

#include "tables/ProfileTableView.h"

// The table views of the settings tabs, one per database table. A master view passes the
// record of its first selected row on through its row signal; detail views are filled by
// updateMasterRecord.
class PrinterTable : public ProfileTableView {
    Q_OBJECT
public:
    PrinterTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
public slots:
    void printerTableChanged(const QModelIndex& index);
signals:
    void printerRowChanged(const QSqlRecord& record);
};

class ExtruderTable : public ProfileTableView {
    Q_OBJECT
public:
    ExtruderTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
};

class FanTable : public ProfileTableView {
    Q_OBJECT
public:
    FanTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
};

class PlaterTable : public ProfileTableView {
    Q_OBJECT
public:
    PlaterTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
};

class PrinterSpeedAccelTable : public ProfileTableView {
    Q_OBJECT
public:
    PrinterSpeedAccelTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
};

class ChamberTable : public ProfileTableView {
    Q_OBJECT
public:
    ChamberTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
};

class DisplayTable : public ProfileTableView {
    Q_OBJECT
public:
    DisplayTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
};

class SoundTable : public ProfileTableView {
    Q_OBJECT
public:
    SoundTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
};

class PrinterConfTable : public ProfileTableView {
    Q_OBJECT
public:
    PrinterConfTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
public slots:
    void printerConfTableChanged(const QModelIndex& index);
signals:
    void printerConfRowChanged(const QSqlRecord& record);
};

class PlaterConfTable : public ProfileTableView {
    Q_OBJECT
public:
    PlaterConfTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
};

class FanConfTable : public ProfileTableView {
    Q_OBJECT
public:
    FanConfTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
};

class ChamberConfTable : public ProfileTableView {
    Q_OBJECT
public:
    ChamberConfTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
};

class SkinConfTable : public ProfileTableView {
    Q_OBJECT
public:
    SkinConfTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
};

class PolygonConfTable : public ProfileTableView {
    Q_OBJECT
public:
    PolygonConfTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
};

class GCodeConfTable : public ProfileTableView {
    Q_OBJECT
public:
    GCodeConfTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
};

class InsetConfTable : public ProfileTableView {
    Q_OBJECT
public:
    InsetConfTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
public slots:
    void insetConfTableChanged(const QModelIndex& index);
signals:
    void insetConfRowChanged(const QSqlRecord& record);
};

class InsetExtrusionWidthConfTable : public ProfileTableView {
    Q_OBJECT
public:
    InsetExtrusionWidthConfTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
};

class InfillConfTable : public ProfileTableView {
    Q_OBJECT
public:
    InfillConfTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
public slots:
    void infillConfTableChanged(const QModelIndex& index);
signals:
    void infillConfTableChanged(const QSqlRecord& record);
};

class LinearInfillConfTable : public ProfileTableView {
    Q_OBJECT
public:
    LinearInfillConfTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
};

class GridInfillConfTable : public ProfileTableView {
    Q_OBJECT
public:
    GridInfillConfTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
};

class TriangleInfillConfTable : public ProfileTableView {
    Q_OBJECT
public:
    TriangleInfillConfTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
};

class TravelComputationTable : public ProfileTableView {
    Q_OBJECT
public:
    TravelComputationTable(QSqlDatabase* database, QTabWidget* mainTabs, QWidget* parent = nullptr);
public slots:
    void travelComputationTableChanged(const QModelIndex& index);
signals:
    void travelComputationRowChanged(const QSqlRecord& record);
};

class TravelConfTable : public ProfileTableView {
    Q_OBJECT
public:
    // `travelConfType`: 1 perimeter, 2 infill, 3 top/bottom.
    TravelConfTable(QSqlDatabase* database, int travelConfType, QTabWidget* mainTabs, QWidget* parent = nullptr);
    int travelConfType = 0;

protected:
    QString filterFor(qlonglong masterKey) const override;
};

// The filaments, unfiltered.
class FilamentTable : public ProfileTableView {
    Q_OBJECT
public:
    FilamentTable(QSqlDatabase* database, QWidget* parent = nullptr);
};
