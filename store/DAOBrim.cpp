/*
 * Stores, loads, hashes and compares the brim section of a profile, one brimconf row. The insert,
 * the select and the checksum all go through the values in the same order, from the name to the
 * debug flag, and a new value has to be added to each of them at the same place. Equals loads both
 * sides through LoadProfile_Brim and compares the results field by field. Row handling common to
 * such sections comes from the sectionvalues helpers.
 */
#include "store/DAOBrim.h"

#include "store/DAOChecksum.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "store/DAOSectionValues.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

int DAOBrim::SaveProfile_InsertBrimValues(QSqlDatabase* db, qlonglong fkPrinterConf, double distance,
                                          double extrusionWidth, double perimeters, double slices,
                                          double additionalSlices, bool debug, qlonglong** outKey,
                                          QCryptographicHash* sha1)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO brimconf(Name, Description, distance, extrusionWidth, perimeters, slices, "
                             "additionalSlices, debug, FK_printerconf) VALUES (:Name, :Description, :distance, "
                             ":extrusionWidth, :perimeters, :slices, :additionalSlices, :debug, :FK_printerconf)"));
    sectionvalues::Binder b{q, sha1};
    b.text(":Name", QStringLiteral("QuickSlice"));
    b.text(":Description", QString());
    b.real(":distance", distance);
    b.real(":extrusionWidth", extrusionWidth);
    b.count(":perimeters", perimeters);
    b.count(":slices", slices);
    b.count(":additionalSlices", additionalSlices);
    b.integer(":debug", debug ? 1 : 0);
    // The key bypasses the binder that holds the hash, and Sha1_Brim takes no key either.
    q.bindValue(QStringLiteral(":FK_printerconf"), DAOKey::bind(fkPrinterConf));
    return sectionvalues::insert(q, "SaveProfile_InsertBrim", outKey);
}

QString DAOBrim::selectStatement()
{
    return QStringLiteral("SELECT Name, Description, distance, extrusionWidth, perimeters, slices, additionalSlices, "
                          "debug FROM brimconf WHERE PK = :pk");
}

// The seven targets in the braces stand in the order of the selected columns 0 to 6, and the
// lambda reads debug from column 7. A column added before debug would shift that index.
int DAOBrim::LoadProfile_Brim(QSqlDatabase* db, bool enabled, qlonglong key, QString* name, QString* description,
                              double* distance, double* extrusionWidth, int* perimeters, int* slices,
                              int* additionalSlices, bool* debug, bool* found)
{
    return sectionvalues::loadRingRow(db, enabled, key, selectStatement(),
                                      {name, description, distance, extrusionWidth, perimeters, slices, additionalSlices},
                                      found, [debug](const QSqlQuery& q, bool&) { *debug = q.value(7).toInt() != 0; });
}

// Values enter the hash without separators, so their order is part of the digest: swapping two
// lines would change it for profiles already stored.
void DAOBrim::Sha1_Brim(const QString& name, const QString& description, double distance, double extrusionWidth,
                        int perimeters, int slices, int additionalSlices, bool debug, QCryptographicHash* sha1)
{
    DAOChecksum::addText(sha1, name);
    DAOChecksum::addText(sha1, description);
    DAOChecksum::addDouble(sha1, distance);
    DAOChecksum::addDouble(sha1, extrusionWidth);
    DAOChecksum::addInt(sha1, perimeters);
    DAOChecksum::addInt(sha1, slices);
    DAOChecksum::addInt(sha1, additionalSlices);
    DAOChecksum::addFlag(sha1, debug);
}

// `differs` must have room for six flags. They are written only when both sides have a brim: with
// a brim on one side the result is false, with none it is true, and the array stays untouched both
// times. Name and description are loaded but not compared.
bool DAOBrim::Equals(QSqlDatabase* db1, QSqlDatabase* db2, bool has1, bool has2, qlonglong key1, qlonglong key2,
                     bool* differs)
{
    struct V {
        QString name, description;
        double distance = 0, width = 0;
        int perimeters = 0, slices = 0, additionalSlices = 0;
        bool debug = false;
    } a, b;
    // A failed load is logged and does not stop the comparison, which then uses whatever V holds,
    // starting from its defaults.
    auto read = [](QSqlDatabase* db, bool has, qlonglong key, V& v) {
        if (LoadProfile_Brim(db, has, key, &v.name, &v.description, &v.distance, &v.width, &v.perimeters, &v.slices,
                             &v.additionalSlices, &v.debug) != 0)
            DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" : Error LoadProfile_Brim "), LogLevel::Error);
    };
    read(db1, has1, key1, a);
    read(db2, has2, key2, b);
    if (has1 != has2)
        return false;
    if (!has1)
        return true;
    using sectionvalues::differ;
    differs[0] = differ(a.distance, b.distance);
    differs[1] = differ(a.width, b.width);
    differs[2] = a.perimeters != b.perimeters;
    differs[3] = a.slices != b.slices;
    differs[4] = a.additionalSlices != b.additionalSlices;
    differs[5] = a.debug != b.debug;
    // The 6 must grow with the flags above, or a difference in a new one would not make the result
    // false.
    return sectionvalues::noneSet(differs, 6);
}
