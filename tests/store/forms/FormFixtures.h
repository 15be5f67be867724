#pragma once

#include <QSqlQuery>
#include <QStringList>
#include <QWidget>

#include "tests/store/StoreFixtures.h"
#include "ui_quickSlice.h"

// The quick slicer's form on a page of its own.
struct QuickForm {
    QWidget page;
    Ui_quickSlice ui;
    QuickForm() { ui.setupUi(&page); }
};

// The rows of a table that a condition selects, in key order, each as its values joined
// with '|'. Keys (PK and the FK_ columns, in any case) are left out, so two saves compare by
// what they hold.
inline QStringList storedValues(QSqlDatabase* db, const QString& table, const QString& where)
{
    QStringList kept;
    for (const QString& column : storetest::columns(db, table))
        if (column != QLatin1String("PK") && !column.startsWith(QLatin1String("FK_"), Qt::CaseInsensitive))
            kept << '"' + column + '"';
    if (kept.isEmpty())
        kept << "''";  // a table of keys only: one empty text a row
    QSqlQuery q(*db);
    QStringList rows;
    if (!q.exec(QString("SELECT %1 FROM %2 WHERE %3 ORDER BY PK").arg(kept.join(", "), table, where)))
        return {"failed: " + q.lastQuery()};
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < kept.size(); ++i)
            values << q.value(i).toString();
        rows << values.join('|');
    }
    return rows;
}
