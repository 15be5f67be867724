/*
 * Stores slicing statistics as a tree of rows and reads them back. An entry row owns core metrics,
 * project metrics and slices; a slice owns totals and extruders, and an extruder owns its own
 * metrics. Profiles reach entries through link rows that carry a time, and projects point at those
 * link rows, so reading a project takes one step more than reading a profile. Saving runs from
 * owner to owned, since a child needs its parent's new key. Functions return 0 or stop at the
 * first failure with a nonzero code, and the loaders append to the caller's vectors without
 * clearing them.
 */
#include "store/DAOStats.h"

#include "store/DAOSchema.h"

#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Holds the replaceable clock shared by now and setClock. The reference lets setClock assign to
// the same object that now reads, and the static inside the function is built on first use, so it
// exists however early a caller comes. It starts empty, which now takes as a sign to use the
// system time.
std::function<QDateTime()>& momentClock()
{
    static std::function<QDateTime()> c;
    return c;
}

// Turns a key of the public interface back into the signed form that is bound. The save methods
// get keys by casting a signed lastInsertId to unsigned, so this cast restores the same number.
QVariant key(qulonglong value)
{
    return DAOKey::bind(static_cast<qlonglong>(value));
}

// Joins the two texts with nothing between them, so a space has to come from the problem text:
// "SaveStats_Entry" with "Problem @ insert 0" logs as "SaveStats_EntryProblem @ insert 0".
void tag(const char* operation, const char* problem)
{
    DAOLog::line(QLatin1String(operation) + QLatin1String(problem));
}

// An exact, case-sensitive match against the two names that SaveStats_Entry writes into the entry
// row. A further metric table would have to be added here as well, or its rows could be saved but
// not loaded.
bool isMetricTable(const QString& name)
{
    return name == QLatin1String("statcore") || name == QLatin1String("statproject");
}

// Fills three placeholders and leaves the owner's key to the caller, because its placeholder
// differs from table to table. The statement must use the names :metric, :unit and :value.
void bindMetric(QSqlQuery& q, const DAOStats::StatMetric& m)
{
    q.bindValue(QStringLiteral(":metric"), m.metric);
    q.bindValue(QStringLiteral(":unit"), m.unit);
    q.bindValue(QStringLiteral(":value"), m.value);
}

// Reads by position: the SELECT has to list metric, unit, value first and in that order, and the
// query must already stand on a row.
DAOStats::StatMetric readMetric(const QSqlQuery& q)
{
    DAOStats::StatMetric m;
    m.metric = q.value(0).toString();
    m.unit = q.value(1).toString();
    m.value = q.value(2).toString();
    return m;
}

// Common path of the quick and detailed saves. The statement must contain :FK_statentry, :datetime
// and the placeholder given for the profile.
int saveWithLink(QSqlDatabase* db, const QString& statement, const QString& profilePlaceholder, qulonglong profileKey,
                 const DAOStats::StatEntry& entry, qulonglong& linkKey, qulonglong& entryKey, const char* operation)
{
    // The entry goes first because the link row stores its key. If this step fails, no link is
    // written and its code is passed on unchanged.
    const int r = DAOStats::SaveStats_Entry(db, entry, entryKey);
    if (r != 0)
        return r;
    QSqlQuery q(*db);
    q.prepare(statement);
    q.bindValue(profilePlaceholder, key(profileKey));
    q.bindValue(QStringLiteral(":FK_statentry"), key(entryKey));
    q.bindValue(QStringLiteral(":datetime"), DAOStats::now());
    if (!q.exec()) {
        tag(operation, "Problem @ insert 1");
        return -1;
    }
    // Set only once the link row exists. entryKey is filled earlier, so after a failed link insert
    // it already holds the key of the new entry row.
    linkKey = static_cast<qulonglong>(q.lastInsertId().toLongLong());
    return 0;
}

// Runs a link query for one profile; the statement must select the entry key first and the time
// second. A profile without links succeeds and adds nothing.
int loadLinks(QSqlDatabase* db, const QString& statement, const QString& placeholder, qulonglong profileKey,
              QVector<DAOStats::StatLink>& links, const char* operation)
{
    QSqlQuery q(*db);
    q.prepare(statement);
    q.bindValue(placeholder, key(profileKey));
    if (!q.exec()) {
        tag(operation, "Problem @ select 0");
        return -1;
    }
    while (q.next()) {
        DAOStats::StatLink link;
        link.fk_statentry = q.value(0).toLongLong();
        link.datetime = q.value(1).toString();
        links.append(link);
    }
    return 0;
}

int loadEntries(QSqlDatabase* db, const QVector<DAOStats::StatLink>& links, QVector<DAOStats::StatEntry>& entries)
{
    for (const DAOStats::StatLink& link : links) {
        // A fresh entry for each link, because LoadStats_Entry appends to the vectors it is given;
        // reusing one object would carry the rows of one entry into the next.
        DAOStats::StatEntry entry;
        const int r = DAOStats::LoadStats_Entry(db, static_cast<qulonglong>(link.fk_statentry), entry);
        if (r != 0)
            return r;
        // A link whose entry row is gone still adds an entry, an empty one, since LoadStats_Entry
        // succeeds in that case. After full success the added entries therefore match the links
        // one to one and in order.
        entries.append(entry);
    }
    return 0;
}

// The links of a project of one kind: the project link rows, then each profile link row.
int loadProjectLinks(QSqlDatabase* db, qulonglong projectKey, const QString& projectStatement,
                     const QString& linkStatement, const QString& linkPlaceholder, QVector<DAOStats::StatLink>& links,
                     const char* projectProblem, const char* linkProblem)
{
    QSqlQuery q(*db);
    q.prepare(projectStatement);
    q.bindValue(QStringLiteral(":fk_slicerproject"), key(projectKey));
    if (!q.exec()) {
        tag("LoadStats_Project", projectProblem);
        return -1;
    }
    // The outer rows hold keys of link rows, not of entries, so each needs a second lookup. A
    // project row with link key 7 leads to the link with PK 7, and that row's fk_statentry, say
    // 12, is what gets collected. A key that finds no link row adds nothing and is not an error.
    while (q.next()) {
        // A query object of its own, since the outer one is still being stepped through.
        QSqlQuery l(*db);
        l.prepare(linkStatement);
        l.bindValue(linkPlaceholder, DAOKey::bind(q.value(0).toLongLong()));
        if (!l.exec()) {
            tag("LoadStats_Project", linkProblem);
            return -1;
        }
        while (l.next()) {
            DAOStats::StatLink link;
            link.fk_statentry = l.value(0).toLongLong();
            link.datetime = l.value(1).toString();
            links.append(link);
        }
    }
    return 0;
}

} // namespace

void DAOStats::ensureIndexes(QSqlDatabase* db)
{
    // The indexed columns are the ones the loaders filter by in Load_EntryBases and
    // Load_SliceEntries. IF NOT EXISTS lets this run again on a file that already has them.
    DAOSchema::createIndexes(db, {
        "CREATE INDEX IF NOT EXISTS statsidx_core ON statcore (FK_STATENTRY)",
        "CREATE INDEX IF NOT EXISTS statsidx_project ON statproject (FK_STATENTRY)",
        "CREATE INDEX IF NOT EXISTS statsidx_slices ON statsliceentry (fk_statentry)",
        "CREATE INDEX IF NOT EXISTS statsidx_totals ON statstotalsliceentries (FK_STATSLICEENTRY)",
        "CREATE INDEX IF NOT EXISTS statsidx_extruders ON statsextruderssliceentries (FK_STATSLICEENTRY)",
        "CREATE INDEX IF NOT EXISTS statsidx_details ON statsextrudersdetailedentries "
        "(FK_statsextrudersliceentries)",
    });
}

QString DAOStats::now()
{
    // The first pair of brackets fetches the stored function, the second calls it.
    const QDateTime moment = momentClock() ? momentClock()() : QDateTime::currentDateTimeUtc();
    // The conversion matters for a replaced clock that returns local time: 12:05:07 at two hours
    // ahead of UTC is stored as 10:05:07Z. The ISO format used here has no milliseconds, so links
    // made within one second can carry equal times.
    return moment.toUTC().toString(Qt::ISODate);
}

void DAOStats::setClock(std::function<QDateTime()> c)
{
    momentClock() = std::move(c);
}

// Returns two keys: entryKey for the statistics themselves and linkKey for the row tying them to
// the profile. SaveStats_Project expects the link key.
int DAOStats::SaveStats_QuickSlice(QSqlDatabase* db, qulonglong quickProfileKey, const StatEntry& entry,
                                   qulonglong& linkKey, qulonglong& entryKey)
{
    return saveWithLink(db,
                        QStringLiteral("INSERT INTO mapquickslicertostats(FK_quickslicerprofile, FK_statentry, datetime) "
                                       "VALUES(:FK_quickslicerprofile, :FK_statentry, :datetime)"),
                        QStringLiteral(":FK_quickslicerprofile"), quickProfileKey, entry, linkKey, entryKey,
                        "SaveStats_QuickSlice");
}

// Same path as the quick save with the detailed link table. The two kinds keep separate tables, so
// a link key means something only together with its kind.
int DAOStats::SaveStats_DetailedSlice(QSqlDatabase* db, qulonglong detailedProfileKey, const StatEntry& entry,
                                      qulonglong& linkKey, qulonglong& entryKey)
{
    return saveWithLink(db,
                        QStringLiteral("INSERT INTO mapdetailslicertostats(FK_detailslicerprofile, FK_statentry, datetime) "
                                       "VALUES(:FK_detailslicerprofile, :FK_statentry, :datetime)"),
                        QStringLiteral(":FK_detailslicerprofile"), detailedProfileKey, entry, linkKey, entryKey,
                        "SaveStats_DetailedSlice");
}

int DAOStats::SaveStats_Entry(QSqlDatabase* db, const StatEntry& entry, qulonglong& entryKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO statentry(logs, coretable, projecttable) VALUES(:logs, :coretable, :projecttable)"));
    q.bindValue(QStringLiteral(":logs"), entry.logs);
    // The row records which tables hold its metrics, and LoadStats_Entry later reads the names
    // from here instead of assuming them. They must match the tables written to below and be
    // accepted by isMetricTable.
    q.bindValue(QStringLiteral(":coretable"), QStringLiteral("statcore"));
    q.bindValue(QStringLiteral(":projecttable"), QStringLiteral("statproject"));
    if (!q.exec()) {
        tag("SaveStats_Entry", "Problem @ insert 0");
        return -1;
    }
    // Taken before the children are written, because they all refer to it. The caller sees this
    // key even when a later step fails.
    entryKey = static_cast<qulonglong>(q.lastInsertId().toLongLong());
    // Each step runs only if the one before it returned 0, so r ends as the first failure. When no
    // transaction is open, the one started by Save_SliceEntries covers the slice rows alone;
    // inside a caller's transaction the whole entry belongs to it.
    int r = Save_SliceEntries(db, entryKey, entry.slices);
    if (r == 0)
        r = Save_EntryBases(db, QStringLiteral("statcore"), entryKey, entry.core);
    if (r == 0)
        r = Save_EntryBases(db, QStringLiteral("statproject"), entryKey, entry.project);
    return r;
}

int DAOStats::Save_SliceEntries(QSqlDatabase* db, qulonglong entryKey, const QVector<StatSlice>& slices)
{
    // fails when the caller has one open: the rows then belong to the caller's transaction
    const bool own = db->transaction();
    // Logs before rolling back, while the query still holds the error of its failed statement. The
    // rollback is limited to a transaction started here; otherwise -1 tells the caller to decide
    // about its own.
    auto fail = [&](const QSqlQuery& q) {
        tag("Save_SliceEntries", " Problem @ insert ");
        DAOLog::statementReport(q);
        if (own)
            db->rollback();
        return -1;
    };

    // Four statements prepared once and run again with new values for each row: slices, slice
    // totals, extruders and extruder metrics. Two slices with three totals and one extruder of two
    // metrics each make 2, 6, 2 and 4 rows.
    QSqlQuery a(*db);
    a.prepare(QStringLiteral("INSERT INTO statsliceentry(slice, fk_statentry) VALUES (:slice, :fk_statentry)"));
    QSqlQuery b(*db);
    b.prepare(QStringLiteral("INSERT INTO statstotalsliceentries(metric, unit, value, FK_STATSLICEENTRY) "
                             "VALUES (:metric,:unit,:value,:fk_statsliceentry)"));
    QSqlQuery c(*db);
    c.prepare(QStringLiteral("INSERT INTO statsextruderssliceentries(name, FK_STATSLICEENTRY) "
                             "VALUES (:name, :fk_statsliceentry)"));
    QSqlQuery d(*db);
    d.prepare(QStringLiteral("INSERT INTO statsextrudersdetailedentries(metric, unit, value, "
                             "FK_statsextrudersliceentries) VALUES (:metric,:unit,:value,:FK_statsextrudersliceentries)"));
    // sliceKeys[i] is the row key of slices[i]. The two later passes depend on this pairing, so a
    // slice may not be skipped in the first pass without leaving a place for it here.
    QVector<qlonglong> sliceKeys;
    sliceKeys.reserve(slices.size());
    for (const StatSlice& s : slices) {
        a.bindValue(QStringLiteral(":slice"), s.slice);
        a.bindValue(QStringLiteral(":fk_statentry"), key(entryKey));
        if (!a.exec())
            return fail(a);
        sliceKeys.append(a.lastInsertId().toLongLong());
    }
    for (int i = 0; i < slices.size(); ++i) {
        for (const StatMetric& m : slices[i].totals) {
            bindMetric(b, m);
            b.bindValue(QStringLiteral(":fk_statsliceentry"), DAOKey::bind(sliceKeys[i]));
            if (!b.exec())
                return fail(b);
        }
    }
    for (int i = 0; i < slices.size(); ++i) {
        for (const StatExtruder& e : slices[i].extruders) {
            c.bindValue(QStringLiteral(":name"), e.name);
            c.bindValue(QStringLiteral(":fk_statsliceentry"), DAOKey::bind(sliceKeys[i]));
            if (!c.exec())
                return fail(c);
            // Read before the metrics are inserted, as each of them stores this key as its owner.
            const qlonglong extruderKey = c.lastInsertId().toLongLong();
            for (const StatMetric& m : e.metrics) {
                bindMetric(d, m);
                d.bindValue(QStringLiteral(":FK_statsextrudersliceentries"), DAOKey::bind(extruderKey));
                if (!d.exec())
                    return fail(d);
            }
        }
    }
    // A refused commit is handled here and not through fail, because there is no failed query to
    // report. With no slices at all the code still gets here and commits an empty transaction.
    if (own && !db->commit()) {
        tag("Save_SliceEntries", " Problem @ insert ");
        db->rollback();
        return -1;
    }
    return 0;
}

int DAOStats::Save_EntryBases(QSqlDatabase* db, const QString& tableName, qulonglong entryKey,
                              const QVector<StatMetric>& rows)
{
    // SQL takes no placeholder for a table name, so the name becomes part of the text while the
    // values stay bound. With an empty list the statement is prepared but not run, and the result
    // is 0.
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO %1 (metric, unit, value, FK_STATENTRY) VALUES (:metric, :unit, :value, "
                             ":fk_statentry)")
                  .arg(tableName));
    for (const StatMetric& m : rows) {
        bindMetric(q, m);
        q.bindValue(QStringLiteral(":fk_statentry"), key(entryKey));
        if (!q.exec()) {
            tag("Save_EntryBases", " Problem @ insert ");
            return -1;
        }
    }
    return 0;
}

// Ties a project to link rows that already exist. The two halves are independent: a key is read
// only when its flag is set, and with both flags false nothing is written and the result is 0. The
// quick row is inserted first, so a failure there means the detailed one is not tried.
int DAOStats::SaveStats_Project(QSqlDatabase* db, qulonglong projectKey, bool hasQuick, qulonglong quickLinkKey,
                                bool hasDetailed, qulonglong detailedLinkKey)
{
    if (hasQuick) {
        QSqlQuery q(*db);
        q.prepare(QStringLiteral("INSERT INTO mapprojecttomapquickstats(datetime, FK_mapquickslicertostats, "
                                 "FK_slicerproject) VALUES (:datetime, :fk_mapquickslicertostats, :fk_slicerproject)"));
        q.bindValue(QStringLiteral(":datetime"), now());
        // This is the linkKey of SaveStats_QuickSlice, not its entryKey; LoadStats_Project looks
        // the number up as the PK of the link table.
        q.bindValue(QStringLiteral(":fk_mapquickslicertostats"), key(quickLinkKey));
        q.bindValue(QStringLiteral(":fk_slicerproject"), key(projectKey));
        if (!q.exec()) {
            tag("SaveStats_Project", " Problem @ insert 0 ");
            return -1;
        }
    }
    if (hasDetailed) {
        QSqlQuery q(*db);
        q.prepare(QStringLiteral("INSERT INTO mapprojecttomapdetailedstats(datetime, FK_mapdetailedslicertostats, "
                                 "FK_slicerproject) VALUES (:datetime, :fk_mapdetailedslicertostats, :fk_slicerproject)"));
        q.bindValue(QStringLiteral(":datetime"), now());
        q.bindValue(QStringLiteral(":fk_mapdetailedslicertostats"), key(detailedLinkKey));
        q.bindValue(QStringLiteral(":fk_slicerproject"), key(projectKey));
        if (!q.exec()) {
            tag("SaveStats_Project", " Problem @ insert 1 ");
            return -1;
        }
    }
    return 0;
}

// Loads the entry row, then its slices, core metrics and project metrics. The log text is
// replaced, while the three vectors grow, so a caller wanting just this entry passes an empty one.
int DAOStats::LoadStats_Entry(QSqlDatabase* db, qulonglong entryKey, StatEntry& entry)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT logs, coretable, projecttable FROM statentry WHERE PK = :pk_entry"));
    q.bindValue(QStringLiteral(":pk_entry"), key(entryKey));
    if (!q.exec()) {
        tag("LoadStats_Entry", "Problem @ select 0");
        return -1;
    }
    while (q.next()) {
        entry.logs = q.value(0).toString();
        int r = Load_SliceEntries(db, entryKey, entry.slices);
        // Columns 1 and 2 are the table names stored at save time. The query stays on its row
        // during these calls, since the loaders use query objects of their own.
        if (r == 0)
            r = Load_EntryBases(db, q.value(1).toString(), entryKey, entry.core);
        if (r == 0)
            r = Load_EntryBases(db, q.value(2).toString(), entryKey, entry.project);
        if (r != 0)
            return r;
    }
    return 0;
}

int DAOStats::Load_EntryBases(QSqlDatabase* db, const QString& tableName, qulonglong entryKey,
                              QVector<StatMetric>& rows)
{
    // the name comes from the file: only the two metric tables may reach the statement
    if (!isMetricTable(tableName)) {
        tag("Load_EntryBases", " Problem @ select ");
        return -1;
    }
    QSqlQuery q(*db);
    // Sorted by PK, so the order does not depend on how the database happens to scan the table or
    // its index.
    q.prepare(QStringLiteral("SELECT metric, unit, value FROM %1 WHERE FK_STATENTRY = :fk_statentry ORDER BY PK ASC")
                  .arg(tableName));
    q.bindValue(QStringLiteral(":fk_statentry"), key(entryKey));
    if (!q.exec()) {
        tag("Load_EntryBases", " Problem @ select ");
        return -1;
    }
    while (q.next())
        rows.append(readMetric(q));
    return 0;
}

// Rebuilds the tree with nested reads: slices outside, then the totals and extruders of each
// slice, then the metrics of each extruder. Four query objects are needed because an outer result
// is still being read while the inner ones run.
int DAOStats::Load_SliceEntries(QSqlDatabase* db, qulonglong entryKey, QVector<StatSlice>& slices)
{
    QSqlQuery s0(*db), s1(*db), s2(*db), s3(*db);
    s0.prepare(QStringLiteral("SELECT slice, PK FROM statsliceentry WHERE fk_statentry = :fk_statentry ORDER BY PK ASC"));
    s1.prepare(QStringLiteral("SELECT metric, unit, value FROM statstotalsliceentries WHERE fk_statsliceentry = "
                              ":fk_statsliceentry ORDER BY PK ASC"));
    s2.prepare(QStringLiteral("SELECT name, PK FROM statsextruderssliceentries WHERE  FK_STATSLICEENTRY = "
                              ":fk_statsliceentry ORDER BY PK ASC"));
    s3.prepare(QStringLiteral("SELECT metric, unit, value FROM statsextrudersdetailedentries WHERE "
                              "FK_statsextrudersliceentries = :FK_statsextrudersliceentries ORDER BY PK ASC"));
    s0.bindValue(QStringLiteral(":fk_statentry"), key(entryKey));
    if (!s0.exec()) {
        tag("Load_SliceEntries", " Problem @ select 0 ");
        return -1;
    }
    while (s0.next()) {
        StatSlice slice;
        slice.slice = s0.value(0).toString();
        // The slice's row key is not kept in StatSlice; it serves only to find the totals and
        // extruders of this slice.
        const qlonglong sliceKey = s0.value(1).toLongLong();
        // The inner statements are prepared once above; binding a new key and running them again
        // replaces the previous result.
        s1.bindValue(QStringLiteral(":fk_statsliceentry"), DAOKey::bind(sliceKey));
        if (!s1.exec()) {
            tag("Load_SliceEntries", "Problem @ select 1 ");
            return -1;
        }
        s2.bindValue(QStringLiteral(":fk_statsliceentry"), DAOKey::bind(sliceKey));
        if (!s2.exec()) {
            tag("Load_SliceEntries", "Problem @ select 2 ");
            return -1;
        }
        while (s1.next())
            slice.totals.append(readMetric(s1));
        while (s2.next()) {
            StatExtruder extruder;
            extruder.name = s2.value(0).toString();
            // Column 1 of the extruder row is its PK, the owner key of the detail rows. s3 is read
            // to its end before the next extruder runs it again.
            s3.bindValue(QStringLiteral(":FK_statsextrudersliceentries"), DAOKey::bind(s2.value(1).toLongLong()));
            if (!s3.exec()) {
                tag("Load_SliceEntries", "Problem @ select 3 ");
                return -1;
            }
            while (s3.next())
                extruder.metrics.append(readMetric(s3));
            slice.extruders.append(extruder);
        }
        // Appended only when complete, so after a failure the vector holds the finished slices and
        // not the one being read.
        slices.append(slice);
    }
    return 0;
}

// Gives the links without loading the entries behind them; LoadStats_QuickSliceEntries does both.
// Sorting by PK and not by time keeps links with equal times in a fixed order.
int DAOStats::LoadStats_QuickSlice(QSqlDatabase* db, qulonglong quickProfileKey, QVector<StatLink>& links)
{
    return loadLinks(db,
                     QStringLiteral("SELECT fk_statentry, datetime FROM mapquickslicertostats WHERE "
                                    "FK_quickslicerprofile = :fk_quickslicerprofile ORDER BY PK"),
                     QStringLiteral(":fk_quickslicerprofile"), quickProfileKey, links, "LoadStats_QuickSlice");
}

int DAOStats::LoadStats_DetailedSlice(QSqlDatabase* db, qulonglong detailedProfileKey, QVector<StatLink>& links)
{
    return loadLinks(db,
                     QStringLiteral("SELECT fk_statentry, datetime FROM mapdetailslicertostats WHERE "
                                    "FK_detailslicerprofile = :fk_detailslicerprofile ORDER BY PK"),
                     QStringLiteral(":fk_detailslicerprofile"), detailedProfileKey, links, "LoadStats_DetailedSlice");
}

int DAOStats::LoadStats_QuickSliceEntries(QSqlDatabase* db, qulonglong quickProfileKey, QVector<StatEntry>& entries)
{
    QVector<StatLink> links;
    const int r = LoadStats_QuickSlice(db, quickProfileKey, links);
    // If the links cannot be read, entries is left untouched. If an entry fails later, the ones
    // loaded before it stay in the vector.
    return r != 0 ? r : loadEntries(db, links, entries);
}

// Detailed counterpart of LoadStats_QuickSliceEntries, with the same order and the same partial
// result on failure.
int DAOStats::LoadStats_DetailedSliceEntries(QSqlDatabase* db, qulonglong detailedProfileKey,
                                             QVector<StatEntry>& entries)
{
    QVector<StatLink> links;
    const int r = LoadStats_DetailedSlice(db, detailedProfileKey, links);
    return r != 0 ? r : loadEntries(db, links, entries);
}

// Reads the quick links first; if that fails, detailedLinks is not touched. The numbers in the
// problem texts tell the statements apart in the log: 0 and 2 are the project rows and links of
// the quick kind, 1 and 3 those of the detailed kind.
int DAOStats::LoadStats_Project(QSqlDatabase* db, qulonglong projectKey, QVector<StatLink>& quickLinks,
                                QVector<StatLink>& detailedLinks)
{
    const int r = loadProjectLinks(
        db, projectKey,
        QStringLiteral("SELECT FK_mapquickslicertostats FROM mapprojecttomapquickstats WHERE FK_slicerproject = "
                       ":fk_slicerproject"),
        QStringLiteral("SELECT fk_statentry, datetime FROM mapquickslicertostats WHERE PK = :fk_mapquickslicertostats"),
        QStringLiteral(":fk_mapquickslicertostats"), quickLinks, " Problem @ select 0 ", " Problem @ select 2 ");
    if (r != 0)
        return r;
    return loadProjectLinks(
        db, projectKey,
        QStringLiteral("SELECT FK_mapdetailedslicertostats FROM mapprojecttomapdetailedstats WHERE FK_slicerproject = "
                       ":fk_slicerproject"),
        QStringLiteral("SELECT fk_statentry, datetime FROM mapdetailslicertostats WHERE PK = "
                       ":fk_mapdetailedslicertostats"),
        QStringLiteral(":fk_mapdetailedslicertostats"), detailedLinks, " Problem @ select 1 ", " Problem @ select 3 ");
}

// Collects all links of both kinds before it loads any entry, so a failing link query leaves both
// result vectors as they were. Quick entries come next, and detailed ones are loaded only when
// every quick entry succeeded.
int DAOStats::LoadStats_ProjectEntries(QSqlDatabase* db, qulonglong projectKey, QVector<StatEntry>& quickEntries,
                                       QVector<StatEntry>& detailedEntries)
{
    QVector<StatLink> quick, detailed;
    int r = LoadStats_Project(db, projectKey, quick, detailed);
    if (r == 0)
        r = loadEntries(db, quick, quickEntries);
    if (r == 0)
        r = loadEntries(db, detailed, detailedEntries);
    return r;
}
