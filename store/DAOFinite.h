#pragma once

#include <cmath>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include "store/DAOLog.h"

// Stored numbers as the readers take them. A nan or inf (written into a file by hand or by
// another program; SQLite keeps the text "nan" as it is), or a text that is no number, is no
// setting: the reader that meets one fails after a report naming the column, so no such
// value reaches a job.
class DAOFinite
{
public:
    // A stored number as a double: a text that is no number ("abc", written by hand or by
    // another program) is NaN, so it meets every check a stored "nan" meets instead of
    // passing for 0. NULL and an empty text read 0, as they always have.
    static double number(const QVariant& stored)
    {
        bool isNumber = false;
        const double v = stored.toDouble(&isNumber);
        if (isNumber || stored.isNull() || stored.toString().trimmed().isEmpty())
            return v;
        return std::nan("");
    }

    // The column's number; `bad` is set, and the first bad column reported, when it is not
    // finite or no number at all.
    static double value(const QSqlQuery& q, int column, bool& bad)
    {
        const double v = number(q.value(column));
        if (!std::isfinite(v)) {
            if (!bad)
                DAOLog::line(QStringLiteral("A stored number is not finite: column %1 (%2) of %3")
                                 .arg(q.record().fieldName(column), q.value(column).toString(), q.lastQuery()));
            bad = true;
        }
        return v;
    }
};
