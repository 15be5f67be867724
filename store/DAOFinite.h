#pragma once

#include <cmath>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include "store/DAOLog.h"

// Stored numbers as the readers take them. A nan or inf (written into a file by hand or by
// another program; SQLite keeps the text "nan" as it is) is no setting: the reader that meets
// one fails after a report naming the column, so no such value reaches a job.
class DAOFinite
{
public:
    // The column's number; `bad` is set, and the first bad column reported, when it is not finite.
    static double value(const QSqlQuery& q, int column, bool& bad)
    {
        const double v = q.value(column).toDouble();
        if (!std::isfinite(v)) {
            if (!bad)
                DAOLog::line(QStringLiteral("A stored number is not finite: column %1 (%2) of %3")
                                 .arg(q.record().fieldName(column), q.value(column).toString(), q.lastQuery()));
            bad = true;
        }
        return v;
    }
};
