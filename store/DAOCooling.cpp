/*
 * Loads, hashes and compares the cooling settings of a profile, one coolingconf row, and converts
 * speeds typed as text into the stored integers. The select fixes the column order,
 * LoadProfile_Cooling reads by position from it, and Sha1_Cooling takes the values in the same
 * order. Equals loads both rows into a Values each and sets one flag per setting, with a looser
 * test for the two speed ratios than for the thresholds.
 */
#include "store/DAOCooling.h"
#include "store/DAOFinite.h"

#include "store/DAOChecksum.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "store/DAONumbers.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {

// Holds one loaded row for Equals. The defaults matter when a row is missing, since the loader
// then writes nothing.
struct Values {
    QString name, description;
    bool speedOverrides = false;
    int minimumXYMoveSpeed = 0, minimumPrintSpeed = 0;
    double thresholdSpeedLayerTime = 0.0;
    bool fanOverrides = false;
    int maximumSpeed = 0;
    double thresholdFanLayerTime = 0.0;
    bool debug = false, fwdSliceSpeedSmoothing = false;
    double fwdMaxSpeedRatio = 0.0;
    bool bwdSliceSpeedSmoothing = false;
    double bwdMaxSpeedRatio = 0.0;
};

int loadValues(QSqlDatabase* db, qlonglong key, Values& v, bool& found)
{
    return DAOCooling::LoadProfile_Cooling(db, key, &v.name, &v.description, &v.speedOverrides,
                                           &v.minimumXYMoveSpeed, &v.minimumPrintSpeed, &v.thresholdSpeedLayerTime,
                                           &v.fanOverrides, &v.maximumSpeed, &v.thresholdFanLayerTime, &v.debug,
                                           &v.fwdSliceSpeedSmoothing, &v.fwdMaxSpeedRatio, &v.bwdSliceSpeedSmoothing,
                                           &v.bwdMaxSpeedRatio, &found);
}

// Exact comparison without tolerance. A NaN counts as different from everything, even from another
// NaN.
bool doublesDiffer(double a, double b)
{
    return std::isnan(a) || std::isnan(b) || a != b;
}

// Thousandths, cut off toward zero rather than rounded: 1.2341 and 1.2349 both give 1234, while
// 1.9999 gives 1999 and 2.0 gives 2000. The value must be finite and its thousandfold must fit a
// qint64, as the cast is undefined otherwise.
qint64 milli(double v)
{
    return static_cast<qint64>(std::trunc(v * 1000.0));
}

} // namespace

QString DAOCooling::selectStatement()
{
    return QStringLiteral("SELECT Name, Description, speedOverrides, minimumXYMoveSpeed, minimumPrintSpeed, "
                          "thresholdSpeedLayerTime, fanOverrides, maximumSpeed, thresholdFanLayerTime, debug, "
                          "fwdSliceSpeedSmoothing, fwdMaxSpeedRatio, bwdSliceSpeedSmoothing, bwdMaxSpeedRatio "
                          "FROM coolingconf WHERE PK = :pk");
}

int DAOCooling::storedSpeed(const QString& text, bool perSecond)
{
    const double value = text.toDouble();
    return daonumbers::rounded<int>(perSecond ? value * 60.0 : value);
}

// A key without a row is no error: the result is 0, and `found` and the other outputs keep their
// values. Callers therefore set `found` to false beforehand, as Equals does. No pointer may be
// null, since a row found writes through each of them.
int DAOCooling::LoadProfile_Cooling(QSqlDatabase* db, qlonglong key, QString* name, QString* description,
                                    bool* speedOverrides, int* minimumXYMoveSpeed, int* minimumPrintSpeed,
                                    double* thresholdSpeedLayerTime, bool* fanOverrides, int* maximumSpeed,
                                    double* thresholdFanLayerTime, bool* debug, bool* fwdSliceSpeedSmoothing,
                                    double* fwdMaxSpeedRatio, bool* bwdSliceSpeedSmoothing, double* bwdMaxSpeedRatio,
                                    bool* found)
{
    QSqlQuery q(*db);
    q.prepare(selectStatement());
    q.bindValue(QStringLiteral(":pk"), DAOKey::bind(key));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        *found = false;
        return -1;
    }
    while (q.next()) {
        *name = q.value(0).toString();
        *description = q.value(1).toString();
        *speedOverrides = q.value(2).toInt() != 0;
        *minimumXYMoveSpeed = q.value(3).toInt();
        *minimumPrintSpeed = q.value(4).toInt();
        *thresholdSpeedLayerTime = DAOFinite::number(q.value(5));
        *fanOverrides = q.value(6).toInt() != 0;
        *maximumSpeed = q.value(7).toInt();
        *thresholdFanLayerTime = DAOFinite::number(q.value(8));
        *debug = q.value(9).toInt() != 0;
        *fwdSliceSpeedSmoothing = q.value(10).toInt() != 0;
        *fwdMaxSpeedRatio = DAOFinite::number(q.value(11));
        *bwdSliceSpeedSmoothing = q.value(12).toInt() != 0;
        *bwdMaxSpeedRatio = DAOFinite::number(q.value(13));
        *found = true;
    }
    return 0;
}

// The order is part of the digest, including debug in the middle between the fan threshold and the
// smoothing settings. Doubles enter with six significant digits, so this can tell ratios apart
// that Equals treats as the same.
void DAOCooling::Sha1_Cooling(const QString& name, const QString& description, bool speedOverrides,
                              int minimumXYMoveSpeed, int minimumPrintSpeed, double thresholdSpeedLayerTime,
                              bool fanOverrides, int maximumSpeed, double thresholdFanLayerTime, bool debug,
                              bool fwdSliceSpeedSmoothing, double fwdMaxSpeedRatio, bool bwdSliceSpeedSmoothing,
                              double bwdMaxSpeedRatio, QCryptographicHash* sha1)
{
    DAOChecksum::addText(sha1, name);
    DAOChecksum::addText(sha1, description);
    DAOChecksum::addFlag(sha1, speedOverrides);
    DAOChecksum::addInt(sha1, minimumXYMoveSpeed);
    DAOChecksum::addInt(sha1, minimumPrintSpeed);
    DAOChecksum::addDouble(sha1, thresholdSpeedLayerTime);
    DAOChecksum::addFlag(sha1, fanOverrides);
    DAOChecksum::addInt(sha1, maximumSpeed);
    DAOChecksum::addDouble(sha1, thresholdFanLayerTime);
    DAOChecksum::addFlag(sha1, debug);
    DAOChecksum::addFlag(sha1, fwdSliceSpeedSmoothing);
    DAOChecksum::addDouble(sha1, fwdMaxSpeedRatio);
    DAOChecksum::addFlag(sha1, bwdSliceSpeedSmoothing);
    DAOChecksum::addDouble(sha1, bwdMaxSpeedRatio);
}

// Returns 1 for equal and 0 for different, unlike the loader, where 0 means success. A row on one
// side only gives 0, no row on either side gives 1, and `d` is left untouched in both cases. Name
// and description are not compared.
int DAOCooling::Equals(QSqlDatabase* db1, QSqlDatabase* db2, qlonglong key1, qlonglong key2, DAOCoolingDiff& d)
{
    Values a, b;
    bool foundA = false, foundB = false;
    if (loadValues(db1, key1, a, foundA) != 0)
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" : Error LoadProfile_Cooling"), LogLevel::Error);
    if (loadValues(db2, key2, b, foundB) != 0)
        DAOLog::line(QStringLiteral("Equals") + QStringLiteral(" : Error LoadProfile_Cooling"), LogLevel::Error);
    // A failed load leaves its flag false, so from here on it is treated like a missing row.
    if (foundA != foundB)
        return 0;
    if (!foundA)
        return 1;
    d.speedOverrides = a.speedOverrides != b.speedOverrides;
    d.minimumXYMoveSpeed = a.minimumXYMoveSpeed != b.minimumXYMoveSpeed;
    d.minimumPrintSpeed = a.minimumPrintSpeed != b.minimumPrintSpeed;
    d.thresholdSpeedLayerTime = doublesDiffer(a.thresholdSpeedLayerTime, b.thresholdSpeedLayerTime);
    d.fanOverrides = a.fanOverrides != b.fanOverrides;
    d.maximumSpeed = a.maximumSpeed != b.maximumSpeed;
    d.thresholdFanLayerTime = doublesDiffer(a.thresholdFanLayerTime, b.thresholdFanLayerTime);
    d.fwdSliceSpeedSmoothing = a.fwdSliceSpeedSmoothing != b.fwdSliceSpeedSmoothing;
    // Ratios are compared in whole thousandths, so 1.2341 against 1.2349 raises no flag.
    d.fwdMaxSpeedRatio = milli(a.fwdMaxSpeedRatio) != milli(b.fwdMaxSpeedRatio);
    d.bwdSliceSpeedSmoothing = a.bwdSliceSpeedSmoothing != b.bwdSliceSpeedSmoothing;
    d.bwdMaxSpeedRatio = milli(a.bwdMaxSpeedRatio) != milli(b.bwdMaxSpeedRatio);
    d.debug = a.debug != b.debug;
    // Lists the flags by hand. One added to the diff but not here would be set in `d` while the
    // result still said equal.
    const bool flags[] = {d.speedOverrides, d.minimumXYMoveSpeed, d.minimumPrintSpeed, d.thresholdSpeedLayerTime,
                          d.fanOverrides, d.maximumSpeed, d.thresholdFanLayerTime, d.fwdSliceSpeedSmoothing,
                          d.fwdMaxSpeedRatio, d.bwdSliceSpeedSmoothing, d.bwdMaxSpeedRatio, d.debug};
    for (bool f : flags) {
        if (f)
            return 0;
    }
    return 1;
}
