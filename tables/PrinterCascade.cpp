/*
 * Deletes a printer, or one bundle, together with the profiles, sections and default choices that
 * depend on it, and refuses while project rows still point at them. The confirming entry point
 * counts those project rows, runs the whole deletion once and takes it back to learn the numbers,
 * shows them in a question, and after a Yes runs it again and commits. A run first gathers the
 * keys into temporary tables on the connection, then builds a list of DELETE statements from fixed
 * tables and the schema, then executes them in order. Rows that can only be found through another
 * row must go before that row.
 */
#include "tables/PrinterCascade.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include "store/DAOLog.h"
#include "store/DAOSchema.h"
#include "store/forms/WriteTransaction.h"

namespace {

// A free function, because the code calls it both from the class and from outside it; without a
// loaded translation Qt hands the English text back.
QString tr(const char* text) { return QCoreApplication::translate("PrinterCascade", text); }

// The bundles that go, "%1" the printer or the bundle.
QString bundlesOf(PrinterCascade::Owner owner) {
    // The result is a bare subquery for an IN list. Printer 5 gives each printerconf row whose
    // FK_printercore is 5; bundle 5 gives just the row with that PK, or nothing when it is not
    // there.
    return owner == PrinterCascade::Owner::Printer
               ? QStringLiteral("SELECT PK FROM printerconf WHERE FK_printercore = %1")
               : QStringLiteral("SELECT PK FROM printerconf WHERE PK = %1");
}

// The key lists of a deletion, kept in temporary tables while it runs, so each is read once,
// before the rows it is made of go.
const char* const kBundles = "SELECT PK FROM temp.cascade_bundles";
// A whole subquery, like its neighbours, so it can stand between the brackets of an IN unchanged.
const char* const kQuick = "SELECT PK FROM temp.cascade_quick";
const char* const kDetailed = "SELECT PK FROM temp.cascade_detailed";
const char* const kAdaptive = "SELECT PK FROM temp.cascade_adaptive";
// The order is shared with `fills` and `counts` in collectKeys, which are matched to these names
// by index; a list added or moved here must be added or moved there too.
const char* const kKeyTables[] = {"cascade_bundles", "cascade_quick", "cascade_detailed",
                                  "cascade_adaptive"};

// Rows that point at a key that goes: table, column, key list.
struct Link {
    // `table` and `column` go into the SQL unquoted, and `keys` is the text of a subquery, not a
    // single key.
    const char* table;
    const char* column;
    const char* keys;
};
// The ranges stand before adaptativesliceprofile because they carry its key. Adaptive profiles are
// deleted here by PK, since one may be chosen through its printer or a quick profile and then
// carry no key of a bundle that goes. Quick and detailed profiles are not listed: they go later
// with the tables that have an FK_printerconf column.
const Link kProfileLinks[] = {
    {"mapQuickSlicerToSlicer", "fk_quickslicerprofile", kQuick},
    {"quickslicerfirstlayer", "PK_quickslicerprofile", kQuick},
    {"quickslicerprintermodeconf", "FK_quickslicerprofile", kQuick},
    {"mapquickslicertostats", "FK_quickslicerprofile", kQuick},
    {"mapdetailedslicertoslicer", "FK_detailedslicerprofile", kDetailed},
    {"detailedslicerprintermodeconf", "FK_detailedslicerprofile", kDetailed},
    {"mapdefaultextruder", "FK_detailedprofile", kDetailed},
    {"mapdetailslicertostats", "FK_detailedslicerprofile", kDetailed},
    {"adaptativesliceprofilerange", "FK_adaptativeslicerprofile", kAdaptive},
    {"adaptativesliceprofile", "PK", kAdaptive},
};

// The sections of the bundles that go: "%1" a section table.
const char* const kSections =
    "SELECT PK FROM \"%1\" WHERE FK_printerconf IN (SELECT PK FROM temp.cascade_bundles)";
// Retraction rows sit two steps below a bundle, so their keys are found through gcodeextruderconf
// and then gcodeconf; both must still hold their rows when this is read.
const char* const kExtruders =
    "SELECT PK FROM gcodeextruderconf WHERE FK_gcodeconf IN (SELECT PK FROM gcodeconf WHERE "
    "FK_printerconf IN "
    "(SELECT PK FROM temp.cascade_bundles))";

// Rows under a section, which carry the section's key instead of the bundle's: table, column,
// the section table (or, with a null section, `kExtruders`). Deepest first.
struct SectionChild {
    // A table may appear more than once, when its rows can hang from different sections.
    const char* table;
    const char* column;
    const char* section;
};
// The retraction entry must stay first: the next entry empties gcodeextruderconf, and after that
// kExtruders would find no keys and the retraction rows would be left behind. The section rows
// themselves are deleted later, by their FK_printerconf.
const SectionChild kSectionChildren[] = {
    {"gcodeextruderretractionconf", "FK_gcodeextruderconf", nullptr},
    {"gcodeextruderconf", "FK_gcodeconf", "gcodeconf"},
    {"gcodegpx", "FK_gcodeconf", "gcodeconf"},
    {"gcodepostprocess", "FK_gcodeconf", "gcodeconf"},
    {"mapinfilltemplateconf", "FK_gcodeconf", "gcodeconf"},
    {"mapinfilltemplateconf", "FK_infillbaseconf", "infillbaseconf"},
    {"lineinfillconf", "FK_infillbaseconf", "infillbaseconf"},
    {"gridinfillconf", "FK_infillbaseconf", "infillbaseconf"},
    {"triangleinfillconf", "FK_infillbaseconf", "infillbaseconf"},
    {"concentricinfillconf", "FK_infillbaseconf", "infillbaseconf"},
    {"hexinfillconf", "FK_infillbaseconf", "infillbaseconf"},
    {"stronghexinfillconf", "FK_infillbaseconf", "infillbaseconf"},
    {"zigzaginfillconf", "FK_infillbaseconf", "infillbaseconf"},
    {"roundzigzaginfillconf", "FK_infillbaseconf", "infillbaseconf"},
    {"insetextrusionwidthconf", "FK_insetconf", "insetConf"},
    {"travelconf", "FK_travelcomputation", "travelcomputationconf"},
    {"travelorderconf", "FK_travelcomputationconf", "travelcomputationconf"},
    {"BedTopSupportConf", "fk_supportconf", "supportconf"},
    {"BedBottomSupportConf", "fk_supportconf", "supportconf"},
    {"BedPillarSupportConf", "fk_supportconf", "supportconf"},
    {"BedConicBottomSupportConf", "fk_supportconf", "supportconf"},
    {"ObjTopSupportConf", "fk_supportconf", "supportconf"},
    {"ObjBottomSupportConf", "fk_supportconf", "supportconf"},
    {"ObjPillarSupportConf", "fk_supportconf", "supportconf"},
    {"ObjConicBottomSupportConf", "fk_supportconf", "supportconf"},
};

// Project rows that keep a printer or bundle: they are never deleted with it. "%B" the
// bundles, "%P" the printer (none for a bundle).
struct ProjectLink {
    // "%P" is compared with the whole of `keys`, while "%B" is replaced wherever it stands inside
    // a longer query.
    const char* table;
    const char* column;
    const char* keys;
};
// Profiles are looked up from the bundles by a nested query, not from the temporary key tables,
// because the count runs before those are filled.
const ProjectLink kProjectLinks[] = {
    {"slicerproject", "FK_printercore", "%P"},
    {"slicerproject", "FK_printerconf", "%B"},
    {"mapslicerprojectquickslicerprofile", "FK_quickslicerprofile",
     "SELECT PK FROM quickslicerprofile WHERE FK_PRINTERCONF IN (%B)"},
    {"mapslicerprojectdetailedslicerprofile", "FK_detailedslicerprofile",
     "SELECT PK FROM detailedslicerprofile WHERE FK_printerconf IN (%B)"},
    {"projectmapslicerconftomeshinstances", "FK_quickslicerconf",
     "SELECT PK FROM quickslicerprofile WHERE FK_PRINTERCONF IN (%B)"},
};

// Tables the owner columns do not make part of the printer.
bool keptTable(const QString& table)
{
    // slicerproject has owner columns of its own, so without this test the search by column would
    // list it and the projects would be deleted as parts of the printer. SQLite ignores case in
    // table names, hence the comparison does too.
    return table.compare(QLatin1String("slicerproject"), Qt::CaseInsensitive) == 0;
}

// A table that does not exist gives no rows and so false, which lets the callers skip tables or
// columns that a database file does not have.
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

// Adds to `n` instead of setting it, so one counter can run through a series of statements. A
// failure is reported to DAOLog, where the failure boxes look for their cause.
bool run(QSqlDatabase& db, const QString& statement, int* n = nullptr) {
    QSqlQuery q(db);
    if (!q.exec(statement)) {
        DAOLog::statementReport(q);
        return false;
    }
    // Qt gives -1 when the number of rows is not known; the lower bound keeps that from reducing
    // the sum.
    if (n != nullptr) *n += qMax(0, q.numRowsAffected());
    return true;
}

// Sets `n`, in contrast to run, and leaves it untouched on failure. COUNT(*) yields one row even
// for an empty table, so a missing row is treated as a failure.
bool countOf(QSqlDatabase& db, const QString& statement, int& n) {
    QSqlQuery q(db);
    if (!q.exec(statement) || !q.next()) {
        DAOLog::statementReport(q);
        return false;
    }
    n = q.value(0).toInt();
    return true;
}

// Runs before the lists are filled, to clear any left on this connection, and again after the
// deletion. IF EXISTS makes the first call succeed when there are none.
bool dropKeyTables(QSqlDatabase& db) {
    for (const char* table : kKeyTables)
        if (!run(db, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(QLatin1String(table))))
            return false;
    return true;
}

// Fills the key tables for `owner` `key` and counts them into `removed`.
bool collectKeys(QSqlDatabase& db, PrinterCascade::Owner owner, qlonglong key,
                 PrinterCascade& removed) {
    // The keys enter the SQL as text made from an integer, so they need no quoting.
    const QString k = QString::number(key);
    const bool printer = owner == PrinterCascade::Owner::Printer;
    const QString quick =
        QStringLiteral("SELECT PK FROM quickslicerprofile WHERE FK_PRINTERCONF IN (%1)")
            .arg(kBundles);
    // an adaptive profile built on a quick profile that goes is of no use without it
    const QString adaptive =
        QStringLiteral(
            "SELECT PK FROM adaptativesliceprofile WHERE FK_printerconf IN (%1)%2 OR "
            "PK_firstlayer_quickprofile IN (%3) OR PK IN (SELECT FK_adaptativeslicerprofile FROM "
            "adaptativesliceprofilerange WHERE FK_quicksliceprofile IN (%3))")
            .arg(QLatin1String(kBundles),
                 printer ? QStringLiteral(" OR FK_printer = %1").arg(k) : QString(),
                 QLatin1String(kQuick));
    // Each query may read the tables filled before it: the profile queries read the bundles, and
    // the adaptive one also reads the quick profiles. The order therefore has to stay bundles,
    // quick, detailed, adaptive.
    const QString fills[] = {
        bundlesOf(owner).arg(k),
        quick,
        QStringLiteral("SELECT PK FROM detailedslicerprofile WHERE FK_printerconf IN (%1)")
            .arg(kBundles),
        adaptive,
    };
    if (!dropKeyTables(db)) return false;
    // DISTINCT keeps a key from being listed twice, which would make the counts below larger than
    // the number of rows deleted.
    for (int i = 0; i < 4; ++i)
        if (!run(db, QStringLiteral("CREATE TEMP TABLE %1 AS SELECT DISTINCT PK FROM (%2)")
                         .arg(QLatin1String(kKeyTables[i]), fills[i])))
            return false;
    int* counts[] = {&removed.bundles, &removed.quickProfiles, &removed.detailedProfiles,
                     &removed.adaptiveProfiles};
    for (int i = 0; i < 4; ++i)
        if (!countOf(
                db,
                QStringLiteral("SELECT COUNT(*) FROM temp.%1").arg(QLatin1String(kKeyTables[i])),
                *counts[i]))
            return false;
    return true;
}

// The deletions of the rows that go, children before the rows whose keys they carry.
QStringList deletionsFor(QSqlDatabase& db, PrinterCascade::Owner owner, qlonglong key) {
    // Nothing is deleted here: the whole list is built from the schema first, and remove then
    // executes it in this order.
    const QString k = QString::number(key);
    const QString head = QStringLiteral("DELETE FROM ");
    QStringList out;
    for (const Link& link : kProfileLinks)
        if (tableHasColumn(db, QLatin1String(link.table), link.column))
            out << head + QStringLiteral("%1 WHERE %2 IN (%3)")
                              .arg(QLatin1String(link.table), QLatin1String(link.column),
                                   QLatin1String(link.keys));
    // the default choices that name the printer, a bundle or a profile that goes
    QString named = QStringLiteral(
                        "(tablename = 'PrinterConfTable' AND FK_tablename IN (%1)) OR "
                        "(tablename = 'QuickProfileTable' AND FK_tablename IN (%2)) OR "
                        "(tablename = 'DetailedProfileTable' AND FK_tablename IN (%3)) OR "
                        "(tablename = 'AdaptativeProfileTable' AND FK_tablename IN (%4))")
                        .arg(QLatin1String(kBundles), QLatin1String(kQuick),
                             QLatin1String(kDetailed), QLatin1String(kAdaptive));
    // Only a printer's deletion takes the choices naming the printer; when a bundle goes, its
    // printer stays.
    if (owner == PrinterCascade::Owner::Printer)
        named += QStringLiteral(" OR (tablename = 'PrinterTable' AND FK_tablename = %1)").arg(k);
    // Default choices go by name, not by row: if one name has a row for printer 3 and a row for
    // quick profile 7, deleting profile 7 removes both, so no choice stays half filled.
    out << head + QStringLiteral(
                      "defaultprofile WHERE name IN (SELECT name FROM defaultprofile WHERE %1)")
                      .arg(named);
    // These have to precede the section tables, because their keys are read from section rows that
    // must still be there.
    for (const SectionChild& child : kSectionChildren) {
        if (!tableHasColumn(db, QLatin1String(child.table), child.column)) continue;
        const QString keys = child.section == nullptr
                                 ? QLatin1String(kExtruders)
                                 : QString::fromLatin1(kSections).arg(QLatin1String(child.section));
        out << head + QStringLiteral("\"%1\" WHERE %2 IN (%3)")
                          .arg(QLatin1String(child.table), QLatin1String(child.column), keys);
    }
    // a time evaluation goes with the last extrusion set naming it
    if (tableHasColumn(db, QStringLiteral("gcodeconf"), "FK_timeeval"))
        out << head +
                   QStringLiteral(
                       "gcodetimeeval WHERE PK IN (SELECT FK_timeeval FROM gcodeconf WHERE "
                       "FK_printerconf IN (%1)) AND PK NOT IN (SELECT FK_timeeval FROM gcodeconf "
                       "WHERE FK_timeeval IS NOT NULL AND COALESCE(FK_printerconf, -1) NOT IN "
                       "(%1))")
                       .arg(QLatin1String(kBundles));
    // By now the child rows and the time evaluations, which were looked up through gcodeconf, have
    // been dealt with, so the sections and profiles can go. printerconf is left out because its
    // own rows are deleted by PK further down.
    for (const QString& table : tablesWith(db, "FK_printerconf"))
        if (table.compare(QLatin1String("printerconf"), Qt::CaseInsensitive) != 0)
            out << head + QStringLiteral("\"%1\" WHERE FK_printerconf IN (%2)")
                              .arg(table, QLatin1String(kBundles));
    if (owner == PrinterCascade::Owner::Printer) {
        for (const QString& table : tablesWith(db, "FK_printer"))
            out << head + QStringLiteral("\"%1\" WHERE FK_printer = %2").arg(table, k);
        // printerconf carries this column too, but its rows have their own statement after this
        // block.
        for (const QString& table : tablesWith(db, "FK_printercore"))
            if (table.compare(QLatin1String("printerconf"), Qt::CaseInsensitive) != 0)
                out << head + QStringLiteral("\"%1\" WHERE FK_printercore = %2").arg(table, k);
    }
    // Bundles go after the rows pointing at them, and the printer after its bundles.
    out << head + QStringLiteral("printerconf WHERE PK IN (%1)").arg(QLatin1String(kBundles));
    if (owner == PrinterCascade::Owner::Printer)
        out << head + QStringLiteral("printercore WHERE PK = %1").arg(k);
    return out;
}

// One deletion in its own transaction, committed or (to count what would go) taken back.
bool removeInTransaction(QWidget* parent, QSqlDatabase& db, PrinterCascade::Owner owner,
                         qlonglong key, PrinterCascade& cascade, bool keep, const QString& what) {
    WriteTransaction write(db, parent, QStringLiteral("Deletion confirmation"), what);
    if (!write.started()) return false;
    if (!PrinterCascade::remove(db, owner, key, cascade)) {
        // Taken back before the box is shown, so an own transaction does not stay open, holding
        // its lock, while the user reads.
        write.rollback();
        write.showFailure();
        return false;
    }
    // The rollback restores the rows but not `cascade`, which keeps the numbers the trial run
    // counted.
    if (!keep) {
        write.rollback();
        return true;
    }
    // A refused commit shows its own box, so none is needed here.
    return write.commit();
}

}  // namespace

// Adds up the project rows found through each link, without changing anything in the database. On
// false, `projects` may hold a partial sum and must not be used.
bool PrinterCascade::countProjects(QSqlDatabase& db, Owner owner, qlonglong key, int& projects) {
    projects = 0;
    const QString k = QString::number(key);
    const QString bundles = bundlesOf(owner).arg(k);
    for (const ProjectLink& link : kProjectLinks) {
        QString keys = QString::fromLatin1(link.keys);
        // For printer 5 the placeholder becomes "SELECT 5", which fits the same IN as the other
        // key queries. A bundle skips this link, since projects that merely use its printer do not
        // hold it.
        if (keys == QLatin1String("%P")) {
            if (owner != Owner::Printer) continue;
            keys = QStringLiteral("SELECT %1").arg(k);
        }
        keys.replace(QLatin1String("%B"), bundles);
        if (!tableHasColumn(db, QLatin1String(link.table), link.column)) continue;
        int n = 0;
        if (!countOf(db,
                     QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IN (%3)")
                         .arg(QLatin1String(link.table), QLatin1String(link.column), keys),
                     n))
            return false;
        projects += n;
    }
    return true;
}

// Describes the counts of a finished run, so it is meaningful only after remove has filled the
// object. The number of bundles is shown for a printer alone, as a bundle's deletion takes just
// itself.
QString PrinterCascade::listing(const QString& name) const {
    QStringList lines;
    if (owner == Owner::Printer) {
        lines << QStringLiteral("With the printer %1 go:").arg(name);
        lines << QStringLiteral("- %1 bundle(s)").arg(bundles);
    } else {
        lines << QStringLiteral("With the bundle %1 go:").arg(name);
    }
    lines << QStringLiteral("- %1 quick profile(s)").arg(quickProfiles);
    lines << QStringLiteral("- %1 detailed profile(s)").arg(detailedProfiles);
    lines << QStringLiteral("- %1 adaptive profile(s)").arg(adaptiveProfiles);
    lines << (owner == Owner::Printer
                  ? QStringLiteral("- %1 other row(s): their sections, the printer's parts and the "
                                   "default choices")
                  : QStringLiteral("- %1 other row(s): their sections and the default choices"))
                 .arg(otherRows);
    return lines.join(QLatin1Char('\n'));
}

// Opens no transaction of its own. A false return can come after some statements have already run,
// so the caller must have a transaction open and roll it back, as removeInTransaction does.
bool PrinterCascade::remove(QSqlDatabase& db, Owner owner, qlonglong key, PrinterCascade& removed) {
    removed = PrinterCascade();
    removed.owner = owner;
    removed.key = key;
    if (!collectKeys(db, owner, key, removed)) return false;
    int rows = 0;
    // A row already deleted by an earlier statement is not counted again by a later one, so `rows`
    // is the number of rows the statements removed.
    for (const QString& statement : deletionsFor(db, owner, key))
        if (!run(db, statement, &rows)) return false;
    if (!dropKeyTables(db)) return false;
    // What the listing names by itself is subtracted, with 1 for the printer's own row. For a
    // printer with 40 rows deleted, 2 bundles and 3 quick, 2 detailed and 1 adaptive profiles, 40
    // - 1 - 2 - 3 - 2 - 1 leaves 31.
    removed.otherRows = rows - (owner == Owner::Printer ? 1 : 0) - removed.bundles -
                        removed.quickProfiles - removed.detailedProfiles - removed.adaptiveProfiles;
    return true;
}

// True means the deletion was committed; a refusal because of projects, a failure and a No from
// the user all give false.
bool PrinterCascade::confirmAndRemove(QWidget* parent, QSqlDatabase& db, Owner owner, qlonglong key,
                                      const QString& name) {
    const QString title = QStringLiteral("Deletion confirmation");
    const bool printer = owner == Owner::Printer;
    const QString what = printer ? tr("Cannot delete the printer") : tr("Cannot delete the bundle");
    int projects = 0;
    // No write has been opened yet, so the cause is taken straight from the failure DAOLog holds
    // and shown through the static box.
    if (!countProjects(db, owner, key, projects)) {
        WriteTransaction::showFailure(parent, title, what,
                                      DAOSchema::failureCause(DAOLog::lastFailure()));
        return false;
    }
    if (projects > 0) {
        QMessageBox::warning(
            parent, title,
            (printer ? tr("The printer %1 cannot be deleted: %2 project(s) use it or its profiles.")
                     : tr("The bundle %1 cannot be deleted: %2 project(s) use it or its profiles."))
                .arg(name)
                .arg(projects),
            QMessageBox::Ok);
        return false;
    }
    PrinterCascade cascade;
    // The trial run, with `keep` false: it executes the real statements, so the numbers in the
    // question come from the deletion itself and not from a separate estimate.
    if (!removeInTransaction(parent, db, owner, key, cascade, false, what)) return false;
    // No transaction of this function is open while the question waits. Closing the box without
    // choosing Yes counts as No.
    if (QMessageBox::question(
            parent, title, QStringLiteral("Really delete?\n\n") + cascade.listing(name),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) != QMessageBox::Yes)
        return false;
    // Starts again from the beginning: remove resets `cascade` and collects the keys anew, because
    // the temporary tables of the trial run are gone.
    return removeInTransaction(parent, db, owner, key, cascade, true, what);
}
