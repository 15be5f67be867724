#pragma once

// Helpers shared by the skirt, brim and raft stores: binding a value and adding its
// checksum text right after, and the comparison of stored doubles.
#include "store/DAOChecksum.h"
#include "store/DAOFinite.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "store/DAONumbers.h"

#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <functional>

namespace sectionvalues {

// A count typed with a fraction is the nearest whole number; held to the 32-bit range, and
// no number at all counts 0. The skirt and brim stores and their extruder rows use this
// one rule, so the loops stored and the rows written agree.
inline int countOf(double value)
{
    return daonumbers::rounded<int>(value);
}

struct Binder {
    QSqlQuery& q;
    QCryptographicHash* sha1;
    void text(const char* placeholder, const QString& value)
    {
        q.bindValue(QLatin1String(placeholder), value);
        DAOChecksum::addText(sha1, value);
    }
    void real(const char* placeholder, double value)
    {
        q.bindValue(QLatin1String(placeholder), value);
        DAOChecksum::addDouble(sha1, value);
    }
    void integer(const char* placeholder, int value)
    {
        q.bindValue(QLatin1String(placeholder), value);
        DAOChecksum::addInt(sha1, value);
    }
    // A count typed with a fraction is stored as the nearest whole number.
    void count(const char* placeholder, double value) { integer(placeholder, countOf(value)); }
};

// Runs the insert; on success *outKey receives a new integer holding the row's key.
inline int insert(QSqlQuery& q, const char* operation, qlonglong** outKey)
{
    if (!q.exec()) {
        DAOLog::statementReport(q);
        DAOLog::line(QLatin1String(operation) + QStringLiteral("Error"));
        return -1;
    }
    *outKey = new qlonglong(q.lastInsertId().toLongLong());
    return 0;
}

// Doubles differ when their products with 1000 differ or either is not a number.
inline bool differ(double a, double b)
{
    const double x = a * 1000.0, y = b * 1000.0;
    return std::isnan(x) || std::isnan(y) || x != y;
}

inline bool noneSet(const bool* flags, int count)
{
    for (int i = 0; i < count; ++i) {
        if (flags[i])
            return false;
    }
    return true;
}

// The three lines of a load whose row is missing.
inline void reportMissingRow(const QString& statement)
{
    DAOLog::line(statement);
    DAOLog::line(QString());
    DAOLog::line(QString());
}

// The fields the skirt and the brim rows both begin with, in their column order.
struct RingFields {
    QString* name;
    QString* description;
    double* distance;       // mm
    double* extrusionWidth; // mm
    int* perimeters;
    int* slices;
    int* additionalSlices;
};

// A skirt or brim load: nothing when not `enabled`; otherwise the row of `key` selected by
// `statement` (columns as in RingFields, then the section's own, which `rest` reads, setting
// `bad` through DAOFinite). The last row wins; `found` (may be null) tells whether there was
// one. -1 after the statement report when the select fails, and after the report of the
// column when a stored number is not finite (the outputs are then not to be used).
inline int loadRingRow(QSqlDatabase* db, bool enabled, qlonglong key, const QString& statement,
                       const RingFields& f, bool* found,
                       const std::function<void(const QSqlQuery&, bool& bad)>& rest)
{
    if (found)
        *found = false;
    if (!enabled)
        return 0;
    QSqlQuery q(*db);
    q.prepare(statement);
    q.bindValue(QStringLiteral(":pk"), DAOKey::bind(key));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        return -1;
    }
    while (q.next()) {
        bool bad = false;
        const double distance = DAOFinite::value(q, 2, bad);
        const double extrusionWidth = DAOFinite::value(q, 3, bad);
        if (bad)
            return -1;
        *f.name = q.value(0).toString();
        *f.description = q.value(1).toString();
        *f.distance = distance;
        *f.extrusionWidth = extrusionWidth;
        *f.perimeters = q.value(4).toInt();
        *f.slices = q.value(5).toInt();
        *f.additionalSlices = q.value(6).toInt();
        rest(q, bad);
        if (bad)
            return -1;
        if (found)
            *found = true;
    }
    return 0;
}

} // namespace sectionvalues
