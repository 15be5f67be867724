/*
 * Keeps printers and the named configurations that belong to them, with a configuration row
 * referring to its printer by key. A printer gets in either from a filled data object or from the
 * record selected in a view, which is converted first and then takes the same insert. The lookups
 * by name hand back lists of keys, and the loads by key then fetch the fields. Since a load that
 * finds no row still returns 0, callers that need to know must prepare the outputs beforehand and
 * look at them afterwards.
 */
#include "store/DAOPrinterCore.h"

#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// Shared by the loads of both classes, which write this line without a statement report. The name
// is the bare method name, so the line "Load Error " can come from either class.
void loaderError(const char* name)
{
    DAOLog::line(QLatin1String(name) + QStringLiteral(" Error "), LogLevel::Error);
}

} // namespace

// Index 0 is the key and is skipped, so each index here is one higher than in Load, whose SELECT
// leaves the key out: volumeX is 4 here and 3 there. A new column has to be placed in both lists.
// An index beyond the end of the record gives an invalid value, which reads as an empty text, 0 or
// false.
DAOPrinterCoreData DAOPrinterCoreData::fromRecord(const QSqlRecord& r)
{
    DAOPrinterCoreData d;
    d.Brand = r.value(1).toString();
    d.Name = r.value(2).toString();
    d.Description = r.value(3).toString();
    d.volumeX = r.value(4).toDouble();
    d.volumeY = r.value(5).toDouble();
    d.volumeZ = r.value(6).toDouble();
    d.maxExtruderTemp = r.value(7).toDouble();
    d.heatedBed = r.value(8).toBool();
    d.maxBedTemp = r.value(9).toDouble();
    d.heatedChamber = r.value(10).toBool();
    d.maxChamberTemp = r.value(11).toDouble();
    d.minLayerHeight = r.value(12).toDouble();
    d.minLayerInc = r.value(13).toDouble();
    d.homeDirectionX = r.value(14).toInt();
    d.homeDirectionY = r.value(15).toInt();
    d.homeDirectionZ = r.value(16).toInt();
    d.offsetX = r.value(17).toDouble();
    d.offsetY = r.value(18).toDouble();
    d.offsetZ = r.value(19).toDouble();
    d.gridX = r.value(20).toDouble();
    d.gridY = r.value(21).toDouble();
    d.bedShapeType = r.value(22).toInt();
    d.enableMesh = r.value(23).toBool();
    d.meshFile = r.value(24).toString();
    d.meshMaterial = r.value(25).toString();
    d.meshPositionX = r.value(26).toDouble();
    d.meshPositionY = r.value(27).toDouble();
    d.meshPositionZ = r.value(28).toDouble();
    return d;
}

// The key is not part of the data object, so each call makes a new row, even for a brand and name
// already present, unless the table itself forbids it. outKey is set only on success.
int DAOPrinterCore::Save_Insert(QSqlDatabase* db, const DAOPrinterCoreData& d, qlonglong& outKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral(
        "INSERT INTO PrinterCore(Brand, Name, Description, volumeX, volumeY, volumeZ, maxExtruderTemp, "
        "heatedBed, maxBedTemp, heatedChamber, maxChamberTemp, minLayerHeight, minLayerInc, "
        "homeDirectionX, homeDirectionY, homeDirectionZ, offsetX, offsetY, offsetZ, gridX, gridY, "
        "bedShapeType, enableMesh, meshFile, meshMaterial, meshPositionX, meshPositionY, meshPositionZ) "
        "VALUES (:Brand, :Name, :Description, :volumeX, :volumeY, :volumeZ, :maxExtruderTemp, "
        ":heatedBed, :maxBedTemp, :heatedChamber, :maxChamberTemp, :minLayerHeight, :minLayerInc, "
        ":homeDirectionX, :homeDirectionY, :homeDirectionZ, :offsetX, :offsetY, :offsetZ, :gridX, :gridY, "
        ":bedShapeType, :enableMesh, :meshFile, :meshMaterial, :meshPositionX, :meshPositionY, "
        ":meshPositionZ)"));
    // Values are matched to the statement by placeholder name, so the order of these calls is
    // free, but a spelling must agree with the VALUES list to the letter.
    q.bindValue(QStringLiteral(":Brand"), d.Brand);
    q.bindValue(QStringLiteral(":Name"), d.Name);
    q.bindValue(QStringLiteral(":Description"), d.Description);
    q.bindValue(QStringLiteral(":volumeX"), d.volumeX);
    q.bindValue(QStringLiteral(":volumeY"), d.volumeY);
    q.bindValue(QStringLiteral(":volumeZ"), d.volumeZ);
    q.bindValue(QStringLiteral(":maxExtruderTemp"), d.maxExtruderTemp);
    q.bindValue(QStringLiteral(":heatedBed"), d.heatedBed);
    q.bindValue(QStringLiteral(":maxBedTemp"), d.maxBedTemp);
    q.bindValue(QStringLiteral(":heatedChamber"), d.heatedChamber);
    q.bindValue(QStringLiteral(":maxChamberTemp"), d.maxChamberTemp);
    q.bindValue(QStringLiteral(":minLayerHeight"), d.minLayerHeight);
    q.bindValue(QStringLiteral(":minLayerInc"), d.minLayerInc);
    q.bindValue(QStringLiteral(":homeDirectionX"), d.homeDirectionX);
    q.bindValue(QStringLiteral(":homeDirectionY"), d.homeDirectionY);
    q.bindValue(QStringLiteral(":homeDirectionZ"), d.homeDirectionZ);
    q.bindValue(QStringLiteral(":offsetX"), d.offsetX);
    q.bindValue(QStringLiteral(":offsetY"), d.offsetY);
    q.bindValue(QStringLiteral(":offsetZ"), d.offsetZ);
    q.bindValue(QStringLiteral(":gridX"), d.gridX);
    q.bindValue(QStringLiteral(":gridY"), d.gridY);
    q.bindValue(QStringLiteral(":bedShapeType"), d.bedShapeType);
    q.bindValue(QStringLiteral(":enableMesh"), d.enableMesh);
    q.bindValue(QStringLiteral(":meshFile"), d.meshFile);
    q.bindValue(QStringLiteral(":meshMaterial"), d.meshMaterial);
    q.bindValue(QStringLiteral(":meshPositionX"), d.meshPositionX);
    q.bindValue(QStringLiteral(":meshPositionY"), d.meshPositionY);
    q.bindValue(QStringLiteral(":meshPositionZ"), d.meshPositionZ);
    // The report of the failed statement comes first and the tag line after it; the load functions
    // write the tag line alone.
    if (!q.exec()) {
        DAOLog::statementReport(q);
        DAOLog::line(QStringLiteral("Save_Insert") + QStringLiteral("Error"), LogLevel::Error);
        return -1;
    }
    outKey = q.lastInsertId().toLongLong();
    return 0;
}

int DAOPrinterCore::Save_InsertFromRecord(QSqlDatabase* db, PrinterRecordSource* view, qlonglong& outKey)
{
    // A null view is treated like a view with nothing selected: both give a record without fields.
    const QSqlRecord record = view ? view->getSelectedRecord() : QSqlRecord();
    // isEmpty asks whether the record has fields, not whether they hold values, so a selected row
    // full of nulls passes and is inserted.
    if (record.isEmpty()) {
        // nothing selected: a printer of empty texts would be copied otherwise
        DAOLog::line(QStringLiteral("Save_InsertFromRecord") + QStringLiteral("Error"), LogLevel::Error);
        return -1;
    }
    // The key of the source record is dropped by the conversion, and outKey receives the one given
    // by db. A failure in the insert is logged there, under its own tag.
    return Save_Insert(db, DAOPrinterCoreData::fromRecord(record), outKey);
}

// Without a matching row the result is 0 and d keeps what it held, so pass in a fresh object if
// stale values would do harm.
int DAOPrinterCore::Load(QSqlDatabase* db, qlonglong key, DAOPrinterCoreData& d)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral(
        "SELECT Brand, Name, Description, volumeX, volumeY, volumeZ, maxExtruderTemp, heatedBed, "
        "maxBedTemp, heatedChamber, maxChamberTemp, minLayerHeight, minLayerInc, homeDirectionX, "
        "homeDirectionY, homeDirectionZ, offsetX, offsetY, offsetZ, gridX, gridY, bedShapeType, "
        "enableMesh, meshFile, meshMaterial, meshPositionX, meshPositionY, meshPositionZ FROM PRINTERCORE "
        "WHERE PK = :Pk"));
    q.bindValue(QStringLiteral(":Pk"), DAOKey::bind(key));
    if (!q.exec()) {
        loaderError("Load");
        return -1;
    }
    // These indexes follow the SELECT list above and start at 0 with Brand, because the key is not
    // selected.
    while (q.next()) {
        d.Brand = q.value(0).toString();
        d.Name = q.value(1).toString();
        d.Description = q.value(2).toString();
        d.volumeX = q.value(3).toDouble();
        d.volumeY = q.value(4).toDouble();
        d.volumeZ = q.value(5).toDouble();
        d.maxExtruderTemp = q.value(6).toDouble();
        // Flags are read as numbers, so any value other than 0 is true and a null is false.
        d.heatedBed = q.value(7).toInt() != 0;
        d.maxBedTemp = q.value(8).toDouble();
        d.heatedChamber = q.value(9).toInt() != 0;
        d.maxChamberTemp = q.value(10).toDouble();
        d.minLayerHeight = q.value(11).toDouble();
        d.minLayerInc = q.value(12).toDouble();
        d.homeDirectionX = q.value(13).toInt();
        d.homeDirectionY = q.value(14).toInt();
        d.homeDirectionZ = q.value(15).toInt();
        d.offsetX = q.value(16).toDouble();
        d.offsetY = q.value(17).toDouble();
        d.offsetZ = q.value(18).toDouble();
        d.gridX = q.value(19).toDouble();
        d.gridY = q.value(20).toDouble();
        d.bedShapeType = q.value(21).toInt();
        d.enableMesh = q.value(22).toInt() != 0;
        d.meshFile = q.value(23).toString();
        d.meshMaterial = q.value(24).toString();
        d.meshPositionX = q.value(25).toDouble();
        d.meshPositionY = q.value(26).toDouble();
        d.meshPositionZ = q.value(27).toDouble();
    }
    return 0;
}

// Brand and name need not be unique, which is why a list is returned. An empty list with result 0
// means that no such printer exists; -1 means that the statement failed.
int DAOPrinterCore::LoadByBrandAndName(QSqlDatabase* db, const QString& brand, const QString& name,
                                       QVector<qlonglong>& keys)
{
    // Done before the statement runs, so the list is empty after a failure as well.
    keys.clear();
    QSqlQuery q(*db);
    // Descending keys put the most recently assigned one first, as long as keys grow with each
    // insert; a caller that wants a single match can take the first entry.
    q.prepare(QStringLiteral(
        "SELECT PK FROM PRINTERCORE WHERE Brand = :Brand AND Name = :Name ORDER BY PK DESC"));
    q.bindValue(QStringLiteral(":Brand"), brand);
    q.bindValue(QStringLiteral(":Name"), name);
    if (!q.exec()) {
        loaderError("LoadByBrandAndName");
        return -1;
    }
    while (q.next())
        keys.append(q.value(0).toLongLong());
    return 0;
}

// printerCoreKey is the key of the owning printer, so the printer has to be inserted first and its
// outKey passed on here.
int DAOPrinterConf::Save_Insert(QSqlDatabase* db, const QString& name, const QString& description,
                                qlonglong printerCoreKey, qlonglong& outKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO PrinterConf(Name, Description, fk_printercore) "
                             "VALUES (:Name, :Description, :fk_printercore)"));
    q.bindValue(QStringLiteral(":Name"), name);
    q.bindValue(QStringLiteral(":Description"), description);
    q.bindValue(QStringLiteral(":fk_printercore"), DAOKey::bind(printerCoreKey));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        DAOLog::line(QStringLiteral("Save_Insert") + QStringLiteral("Error"), LogLevel::Error);
        return -1;
    }
    outKey = q.lastInsertId().toLongLong();
    return 0;
}

// Goes from a configuration up to its printer. The printer's fields then take a further call to
// DAOPrinterCore::Load with the key found.
int DAOPrinterConf::LoadParentPrinterCore(QSqlDatabase* db, qlonglong key, qlonglong& printerCoreKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT FK_PRINTERCORE FROM PRINTERCONF WHERE PK = :Pk"));
    q.bindValue(QStringLiteral(":Pk"), DAOKey::bind(key));
    if (!q.exec()) {
        loaderError("LoadParentPrinterCore");
        return -1;
    }
    // If the configuration does not exist the loop never runs and printerCoreKey keeps the
    // caller's value, with result 0. A null reference in an existing row reads as 0.
    while (q.next())
        printerCoreKey = q.value(0).toLongLong();
    return 0;
}

// Reads the two texts only; the printer the configuration belongs to comes from
// LoadParentPrinterCore.
int DAOPrinterConf::Load(QSqlDatabase* db, qlonglong key, QString& name, QString& description)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT Name, Description FROM PRINTERCONF WHERE PK = :Pk"));
    q.bindValue(QStringLiteral(":Pk"), DAOKey::bind(key));
    if (!q.exec()) {
        loaderError("Load");
        return -1;
    }
    // Both outputs are written together or not at all: without a row they keep their old texts.
    while (q.next()) {
        name = q.value(0).toString();
        description = q.value(1).toString();
    }
    return 0;
}

// The same name may occur under several printers, so the search is limited to one of them.
int DAOPrinterConf::LoadByName(QSqlDatabase* db, const QString& name, qlonglong printerCoreKey,
                               QVector<qlonglong>& keys)
{
    // Old entries go first, so neither a failure nor an empty result can leave keys from an
    // earlier search.
    keys.clear();
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT PK FROM PRINTERCONF WHERE  Name = :Name AND FK_PRINTERCORE = "
                             ":fk_printercore ORDER BY PK DESC"));
    q.bindValue(QStringLiteral(":Name"), name);
    // The placeholder is lower case as in this statement. Qt matches placeholder names exactly,
    // while SQL ignores the case of the plain column names.
    q.bindValue(QStringLiteral(":fk_printercore"), DAOKey::bind(printerCoreKey));
    if (!q.exec()) {
        loaderError("LoadByName");
        return -1;
    }
    while (q.next())
        keys.append(q.value(0).toLongLong());
    return 0;
}
