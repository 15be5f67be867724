#include "tables/PrinterCascade.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include "store/DAOLog.h"

namespace {

// The subqueries of the keys that go, "%1" the printer.
const char* const kBundles = "SELECT PK FROM printerconf WHERE FK_printercore = %1";
const char* const kQuick = "SELECT PK FROM quickslicerprofile WHERE FK_PRINTERCONF IN (SELECT PK FROM printerconf WHERE FK_printercore = %1)";
const char* const kDetailed = "SELECT PK FROM detailedslicerprofile WHERE FK_printerconf IN (SELECT PK FROM printerconf WHERE FK_printercore = %1)";
const char* const kAdaptive = "SELECT PK FROM adaptativesliceprofile WHERE FK_printer = %1 OR FK_printerconf IN (SELECT PK FROM printerconf WHERE FK_printercore = %1)";

// Rows that point at a profile that goes, by the profile's key: table, column, profile keys.
struct ProfileLink {
    const char* table;
    const char* column;
    const char* keys;
};
const ProfileLink kProfileLinks[] = {
    {"mapQuickSlicerToSlicer", "fk_quickslicerprofile", kQuick},
    {"quickslicerfirstlayer", "PK_quickslicerprofile", kQuick},
    {"quickslicerprintermodeconf", "FK_quickslicerprofile", kQuick},
    {"mapquickslicertostats", "FK_quickslicerprofile", kQuick},
    {"mapdetailedslicertoslicer", "FK_detailedslicerprofile", kDetailed},
    {"detailedslicerprintermodeconf", "FK_detailedslicerprofile", kDetailed},
    {"mapdefaultextruder", "FK_detailedprofile", kDetailed},
    {"mapdetailslicertostats", "FK_detailedslicerprofile", kDetailed},
    {"adaptativesliceprofilerange", "FK_adaptativeslicerprofile", kAdaptive},
};

// Project rows that keep a printer: they are never deleted with it.
const ProfileLink kProjectLinks[] = {
    {"slicerproject", "FK_printercore", "SELECT %1"},
    {"slicerproject", "FK_printerconf", kBundles},
    {"mapslicerprojectquickslicerprofile", "FK_quickslicerprofile", kQuick},
    {"mapslicerprojectdetailedslicerprofile", "FK_detailedslicerprofile", kDetailed},
    {"projectmapslicerconftomeshinstances", "FK_quickslicerconf", kQuick},
};

// Tables the owner columns do not make part of the printer.
bool keptTable(const QString& table)
{
    return table.compare(QLatin1String("slicerproject"), Qt::CaseInsensitive) == 0;
}

bool tableHasColumn(QSqlDatabase& db, const QString& table, const char* column)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
        return false;
    while (q.next())
        if (q.value(1).toString().compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Every table with the owner column, named as the file names it.
QStringList tablesWith(QSqlDatabase& db, const char* column)
{
    QStringList found;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")))
        return found;
    QStringList all;
    while (q.next())
        all << q.value(0).toString();
    for (const QString& table : all)
        if (!keptTable(table) && tableHasColumn(db, table, column))
            found << table;
    return found;
}

// The deletions of the rows that go, in an order where every key list is read before the
// rows it is made of go.
QStringList deletionsFor(QSqlDatabase& db, qlonglong printer)
{
    const QString p = QString::number(printer);
    const QString head = QStringLiteral("DELETE FROM ");
    QStringList out;
    for (const ProfileLink& link : kProfileLinks)
        if (tableHasColumn(db, QLatin1String(link.table), link.column))
            out << head + QStringLiteral("%1 WHERE %2 IN (%3)").arg(QLatin1String(link.table), QLatin1String(link.column),
                                                                     QString::fromLatin1(link.keys).arg(p));
    // the default choices that name the printer
    out << head + QStringLiteral("defaultprofile WHERE name IN (SELECT name FROM defaultprofile WHERE "
                                 "tablename = 'PrinterTable' AND FK_tablename = %1)").arg(p);
    for (const QString& table : tablesWith(db, "FK_printerconf"))
        if (table.compare(QLatin1String("printerconf"), Qt::CaseInsensitive) != 0)
            out << head + QStringLiteral("\"%1\" WHERE FK_printerconf IN (%2)").arg(table, QString::fromLatin1(kBundles).arg(p));
    for (const QString& table : tablesWith(db, "FK_printer"))
        out << head + QStringLiteral("\"%1\" WHERE FK_printer = %2").arg(table, p);
    for (const QString& table : tablesWith(db, "FK_printercore"))
        out << head + QStringLiteral("\"%1\" WHERE FK_printercore = %2").arg(table, p);
    return out;
}

bool countOf(QSqlDatabase& db, const QString& statement, int& n)
{
    QSqlQuery q(db);
    if (!q.exec(statement) || !q.next()) {
        DAOLog::statementReport(q);
        return false;
    }
    n = q.value(0).toInt();
    return true;
}

// Runs one deletion; the rows it removed are added to `n`.
bool run(QSqlDatabase& db, const QString& statement, int& n)
{
    QSqlQuery q(db);
    if (!q.exec(statement)) {
        DAOLog::statementReport(q);
        return false;
    }
    n += qMax(0, q.numRowsAffected());
    return true;
}

}  // namespace

bool PrinterCascade::countProjects(QSqlDatabase& db, qlonglong printer, int& projects)
{
    projects = 0;
    const QString p = QString::number(printer);
    for (const ProfileLink& link : kProjectLinks) {
        if (!tableHasColumn(db, QLatin1String(link.table), link.column))
            continue;
        int n = 0;
        if (!countOf(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IN (%3)")
                             .arg(QLatin1String(link.table), QLatin1String(link.column), QString::fromLatin1(link.keys).arg(p)),
                     n))
            return false;
        projects += n;
    }
    return true;
}

QString PrinterCascade::listing(const QString& printerName) const
{
    QStringList lines;
    lines << QStringLiteral("With the printer %1 go:").arg(printerName);
    lines << QStringLiteral("- %1 bundle(s)").arg(bundles);
    lines << QStringLiteral("- %1 quick profile(s)").arg(quickProfiles);
    lines << QStringLiteral("- %1 detailed profile(s)").arg(detailedProfiles);
    lines << QStringLiteral("- %1 adaptive profile(s)").arg(adaptiveProfiles);
    lines << QStringLiteral("- %1 other row(s): their sections, the printer's parts and the default choices").arg(otherRows);
    return lines.join(QLatin1Char('\n'));
}

bool PrinterCascade::remove(QSqlDatabase& db, qlonglong printer, PrinterCascade& removed)
{
    removed = PrinterCascade();
    removed.printer = printer;
    const QString p = QString::number(printer);
    // the profiles and bundles counted by name before the rows that hold them go
    const auto count = [&](const char* keys, int& n) {
        return countOf(db, QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(QString::fromLatin1(keys).arg(p)), n);
    };
    if (!count(kBundles, removed.bundles) || !count(kQuick, removed.quickProfiles)
        || !count(kDetailed, removed.detailedProfiles) || !count(kAdaptive, removed.adaptiveProfiles))
        return false;
    int rows = 0;
    for (const QString& statement : deletionsFor(db, printer))
        if (!run(db, statement, rows))
            return false;
    if (!run(db, QStringLiteral("DELETE FROM printercore WHERE PK = %1").arg(p), rows))
        return false;
    removed.otherRows = rows - 1 - removed.bundles - removed.quickProfiles - removed.detailedProfiles
                        - removed.adaptiveProfiles;
    return true;
}
