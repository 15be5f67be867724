#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

class QSqlDatabase;
class QSqlRecord;

// One PrinterCore row without its key (columns 1 to 28). No defaults: texts start empty,
// every other field is set by Load, by the record conversion or by the caller.
class DAOPrinterCoreData
{
public:
    QString Brand;
    QString Name;
    QString Description;
    double volumeX = 0, volumeY = 0, volumeZ = 0; // mm
    double maxExtruderTemp = 0;                   // degrees Celsius
    bool heatedBed = false;
    double maxBedTemp = 0;
    bool heatedChamber = false;
    double maxChamberTemp = 0;
    double minLayerHeight = 0, minLayerInc = 0; // mm
    int homeDirectionX = 0, homeDirectionY = 0, homeDirectionZ = 0;
    double offsetX = 0, offsetY = 0, offsetZ = 0; // mm
    double gridX = 0, gridY = 0;                  // mm
    int bedShapeType = 0;                         // 0 rectangle, 1 circle, 2 hexagon
    bool enableMesh = false;
    QString meshFile;
    QString meshMaterial;
    double meshPositionX = 0, meshPositionY = 0, meshPositionZ = 0;

    // Columns 1 to 28 of a printercore record (PK first), by index.
    static DAOPrinterCoreData fromRecord(const QSqlRecord& record);
};

// The printer view as the printer store sees it: the record of the selected row, or an
// empty record when nothing is selected.
class PrinterRecordSource
{
public:
    virtual ~PrinterRecordSource() = default;
    virtual QSqlRecord getSelectedRecord() = 0;
};

// Printers (PrinterCore). 0 on success, -1 when a statement fails; a lookup without a
// row is a success that leaves the outputs alone.
class DAOPrinterCore
{
public:
    static int Save_Insert(QSqlDatabase* db, const DAOPrinterCoreData& record, qlonglong& outKey);
    // Copies the printer selected in a view (of another file) into db. Nothing selected:
    // nothing is inserted, -1 after the tag line.
    static int Save_InsertFromRecord(QSqlDatabase* db, PrinterRecordSource* view, qlonglong& outKey);
    static int Load(QSqlDatabase* db, qlonglong key, DAOPrinterCoreData& record);
    // Every key of that brand and name, newest first; the list is emptied first.
    static int LoadByBrandAndName(QSqlDatabase* db, const QString& brand, const QString& name,
                                  QVector<qlonglong>& keys);
};

// Printer configurations (PrinterConf); no record type.
class DAOPrinterConf
{
public:
    static int Save_Insert(QSqlDatabase* db, const QString& name, const QString& description,
                           qlonglong printerCoreKey, qlonglong& outKey);
    static int LoadParentPrinterCore(QSqlDatabase* db, qlonglong key, qlonglong& printerCoreKey);
    static int Load(QSqlDatabase* db, qlonglong key, QString& name, QString& description);
    // Every key of that name under the printer, newest first; the list is emptied first.
    static int LoadByName(QSqlDatabase* db, const QString& name, qlonglong printerCoreKey,
                          QVector<qlonglong>& keys);
};
