/*
 * Stores, renames, describes and deletes slicer projects, and keeps their links to quick and
 * detailed profiles in two mapping tables. The methods run prepared statements on the caller's
 * open database, write failures to the log and return 0 or -1. A link needs the key that saving
 * the project hands back, so the project is saved first. No transaction is opened here, so a
 * caller that needs several steps to succeed or fail together has to provide one.
 */
#include "store/DAOProject.h"

#include "store/DAODate.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Keys are unsigned in this interface but bound as signed 64-bit values, so all keys go through
// this one conversion.
QVariant key(qulonglong value)
{
    return DAOKey::bind(static_cast<qlonglong>(value));
}

// Runs a prepared statement; on failure writes "<tag> Error " and, when asked, the
// statement report after it.
int runOrReport(QSqlQuery& q, const char* tag, bool withReport)
{
    // Success means only that the statement ran. An update or delete that matches no row also
    // returns 0, so callers cannot use the result to learn whether the key existed.
    if (q.exec())
        return 0;
    DAOLog::line(QLatin1String(tag) + QStringLiteral(" Error "), LogLevel::Error);
    if (withReport)
        DAOLog::statementReport(q);
    return -1;
}

// Shared insert for both mapping tables. The statement must name its project placeholder
// :FK_slicerproject, while the profile placeholder differs per table and is passed in. linkKey is
// written only on success.
int insertLink(QSqlDatabase* db, const QString& statement, const QString& profilePlaceholder,
               qulonglong projectKey, qulonglong profileKey, qulonglong* linkKey, const char* tag)
{
    QSqlQuery q(*db);
    q.prepare(statement);
    q.bindValue(QStringLiteral(":FK_slicerproject"), key(projectKey));
    q.bindValue(profilePlaceholder, key(profileKey));
    if (!q.exec()) {
        DAOLog::line(QLatin1String(tag));
        DAOLog::statementReport(q);
        return -1;
    }
    *linkKey = static_cast<qulonglong>(q.lastInsertId().toLongLong());
    return 0;
}

// The first row's column 0 of one link query, if any.
int firstLink(QSqlDatabase* db, const QString& statement, qulonglong projectKey, bool* has,
              qlonglong* out)
{
    *has = false;
    QSqlQuery q(*db);
    q.prepare(statement);
    // Both statements passed in must use this placeholder name, whatever their column is called.
    q.bindValue(QStringLiteral(":FK_project"), key(projectKey));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("LoadProject_Profiles"));
        DAOLog::statementReport(q);
        return -1;
    }
    // Only the first row is used, and the statements set no order, so with several links the
    // database decides which one is returned. Without a row, out keeps its old value and must be
    // read only when has is true.
    if (q.next()) {
        *out = q.value(0).toLongLong();
        *has = true;
    }
    // A project without a link is not an error: the result is 0 with has false.
    return 0;
}

} // namespace

// Inserts a project and returns its key in newKey, which is written only on success. An empty
// parentKeyText makes a project without a parent.
int DAOProject::saveProject_slicerproject(QSqlDatabase* db, const QString& name,
                                          const QString& description, const QString& parentKeyText,
                                          qulonglong* newKey, QString* creationDateText)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO slicerproject(Name, Description, CreationDate, FK_parentproject) "
                             "VALUES (:Name, :Description, :CreationDate, :FK_parentproject)"));
    q.bindValue(QStringLiteral(":Name"), name);
    q.bindValue(QStringLiteral(":Description"), description);
    // The clock is read once, so the stored date and the text for the caller describe the same
    // instant, the first taken from the UTC value and the second converted to local time.
    const QDateTime nowUtc = DAODate::nowUtc();
    q.bindValue(QStringLiteral(":CreationDate"), DAODate::toStored(nowUtc));
    // handed back before the insert runs, so a failed insert still has it
    *creationDateText = nowUtc.toLocalTime().toString(DAODate::format());
    // The parent arrives as decimal text: "12" binds key 12, and an empty text binds the absent
    // value instead of a number. Text that is not a number converts to 0.
    if (parentKeyText.isEmpty())
        q.bindValue(QStringLiteral(":FK_parentproject"), DAOKey::absent());
    else
        q.bindValue(QStringLiteral(":FK_parentproject"), DAOKey::bind(parentKeyText.toLongLong(nullptr, 10)));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("saveProject_slicerproject"));
        DAOLog::statementReport(q);
        return -1;
    }
    *newKey = static_cast<qulonglong>(q.lastInsertId().toLongLong());
    return 0;
}

// The name is both input and output. An empty one is replaced in the caller's string as well,
// before the update runs, so the caller can show what was stored; the replacement stays even if
// the update fails.
int DAOProject::renameProject(QSqlDatabase* db, const qulonglong& pk, QString& name)
{
    if (name.isEmpty())
        name = QStringLiteral("ChangeMe");
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("UPDATE slicerproject SET Name = :name WHERE PK = :my_pk"));
    q.bindValue(QStringLiteral(":name"), name);
    q.bindValue(QStringLiteral(":my_pk"), key(pk));
    return runOrReport(q, "renameProject", false);
}

// Unlike a name, an empty description is accepted and bound unchanged.
int DAOProject::updateProjectDescription(QSqlDatabase* db, const qulonglong& pk,
                                         const QString& description)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("UPDATE slicerproject SET Description = :description WHERE PK = :my_pk"));
    q.bindValue(QStringLiteral(":description"), description);
    q.bindValue(QStringLiteral(":my_pk"), key(pk));
    return runOrReport(q, "updateProjectDescription", false);
}

// Issues a delete for the project row only. The links have their own delete methods below, and
// this one does not call them.
int DAOProject::delete_slicerproject(QSqlDatabase* db, qulonglong pk)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("DELETE FROM slicerproject WHERE PK = :my_pk"));
    q.bindValue(QStringLiteral(":my_pk"), key(pk));
    return runOrReport(q, "delete_slicerproject", false);
}

// Links a project to a quick profile. No check for an existing link is made here; whether a
// repeated pair is accepted depends on the table's constraints.
int DAOProject::saveProjectQuickSlice_map(QSqlDatabase* db, qulonglong projectKey,
                                          qulonglong quickProfileKey, qulonglong* linkKey)
{
    return insertLink(db,
                      QStringLiteral("INSERT INTO mapslicerprojectquickslicerprofile(FK_slicerproject, "
                                     "FK_quickslicerprofile) VALUES (:FK_slicerproject, :FK_quickslicerprofile)"),
                      QStringLiteral(":FK_quickslicerprofile"), projectKey, quickProfileKey, linkKey,
                      "saveProjectQuickSlice_map");
}

// The counterpart for detailed profiles, with its own table and profile placeholder.
int DAOProject::saveProjectDetailedSlice_map(QSqlDatabase* db, qulonglong projectKey,
                                             qulonglong detailedProfileKey, qulonglong* linkKey)
{
    return insertLink(db,
                      QStringLiteral("INSERT INTO mapslicerprojectdetailedslicerprofile(FK_slicerproject, "
                                     "FK_detailedslicerprofile) VALUES (:FK_slicerproject, "
                                     ":FK_detailedslicerprofile)"),
                      QStringLiteral(":FK_detailedslicerprofile"), projectKey, detailedProfileKey, linkKey,
                      "saveProjectDetailedSlice_map");
}

// Removes the link by its pair of keys rather than by its own key, so every row holding that pair
// goes. The project and the profile themselves are not touched.
int DAOProject::delete_mapslicerproject2quickslicer(QSqlDatabase* db, qulonglong projectKey,
                                                    qulonglong quickProfileKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("DELETE FROM mapslicerprojectquickslicerprofile WHERE FK_slicerproject = "
                             ":pk_slicerproject AND FK_quickslicerprofile = :pk_quickslicerproject"));
    q.bindValue(QStringLiteral(":pk_slicerproject"), key(projectKey));
    q.bindValue(QStringLiteral(":pk_quickslicerproject"), key(quickProfileKey));
    // This delete asks for the statement report after the error line; the other deletes log the
    // error line alone.
    return runOrReport(q, "delete_mapslicerproject2quickslicer", true);
}

// Same pairwise removal in the detailed mapping table; quick links of the project remain.
int DAOProject::delete_mapslicerproject2detailedslicer(QSqlDatabase* db, qulonglong projectKey,
                                                       qulonglong detailedProfileKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("DELETE FROM mapslicerprojectdetailedslicerprofile WHERE FK_slicerproject = "
                             ":pk_slicerproject AND FK_detailedslicerprofile = :pk_detailedslicerprofile"));
    q.bindValue(QStringLiteral(":pk_slicerproject"), key(projectKey));
    q.bindValue(QStringLiteral(":pk_detailedslicerprofile"), key(detailedProfileKey));
    return runOrReport(q, "delete_mapslicerproject2detailedslicer", false);
}

// Removes all quick links of a project in one statement. A project that has none still gives 0.
int DAOProject::delete_mapslicerproject2quickslicerAll(QSqlDatabase* db, qulonglong projectKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral(
        "DELETE FROM mapslicerprojectquickslicerprofile WHERE FK_slicerproject = :pk_slicerproject"));
    q.bindValue(QStringLiteral(":pk_slicerproject"), key(projectKey));
    return runOrReport(q, "delete_mapslicerproject2quickslicer", false);
}

// Clears the detailed links only, so unlinking a project completely takes this call and the quick
// one above.
int DAOProject::delete_mapslicerproject2detailedslicerAll(QSqlDatabase* db, qulonglong projectKey)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral(
        "DELETE FROM mapslicerprojectdetailedslicerprofile WHERE FK_slicerproject = :pk_slicerproject"));
    q.bindValue(QStringLiteral(":pk_slicerproject"), key(projectKey));
    return runOrReport(q, "delete_mapslicerproject2detailedslicer", false);
}

// Looks up the quick link, then the detailed one. If the first query fails the method returns at
// once and hasDetailed and detailedProfileKey are not written, so callers should check the result
// before reading them.
int DAOProject::LoadProject_Profiles(QSqlDatabase* db, qulonglong projectKey, bool* hasQuick,
                                     qlonglong* quickProfileKey, bool* hasDetailed,
                                     qlonglong* detailedProfileKey)
{
    if (firstLink(db,
                  QStringLiteral("SELECT FK_quickslicerprofile FROM mapslicerprojectquickslicerprofile "
                                 "WHERE FK_slicerproject = :FK_project "),
                  projectKey, hasQuick, quickProfileKey)
        != 0)
        return -1;
    // If only this query fails, the result is -1 although the quick outputs are already filled.
    return firstLink(db,
                     QStringLiteral("SELECT FK_detailedslicerprofile FROM mapslicerprojectdetailedslicerprofile "
                                    "WHERE FK_slicerproject = :FK_project "),
                     projectKey, hasDetailed, detailedProfileKey);
}
