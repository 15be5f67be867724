// Deleting a project with everything stored under it.
#include "store/DAOProject.h"

#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// Row sets of the project, as sub-selects on :p (the project key); each statement below
// runs while the rows its sets read are still there.
const QString kMeshFiles = QStringLiteral("(SELECT FK_meshconf FROM mapslicerprojectmeshconf WHERE FK_slicerproject = :p)");
// The instances of all mesh files linked to the project. The text embeds kMeshFiles, so it must
// stay below it: constants in one source file are initialised from top to bottom. Since it reads
// both mapslicerprojectmeshconf and meshinstance, statements that use it must run before either
// table is emptied.
const QString kInstances = QStringLiteral("(SELECT PK FROM meshinstance WHERE FK_meshconf IN ") + kMeshFiles +
                           QStringLiteral(")");
const QString kTowers = QStringLiteral("(SELECT PK FROM wipetower WHERE FK_project = :p)");
const QString kTowerGCode =
    QStringLiteral("(SELECT FK_gcodeconf FROM mapwipetowerextruder WHERE FK_wipetower IN ") + kTowers + ")";
// Like kTowerGCode, this reads a map table through kTowers, so the rows of mapwipetowerinfill and
// wipetower must outlive every statement built on it.
const QString kTowerInfills =
    QStringLiteral("(SELECT FK_infill FROM mapwipetowerinfill WHERE FK_wipetower IN ") + kTowers + ")";
// the bases that a grid or triangle pattern of a tower's infill names
const QString kTowerSubInfills =
    QStringLiteral("(SELECT FK_horizontal_infillbaseconf FROM gridinfillconf WHERE FK_infillbaseconf IN ") +
    kTowerInfills + " UNION SELECT FK_vertical_infillbaseconf FROM gridinfillconf WHERE FK_infillbaseconf IN " +
    kTowerInfills + " UNION SELECT FK_horizontal_infillbaseconf FROM triangleinfillconf WHERE FK_infillbaseconf IN " +
    kTowerInfills + " UNION SELECT FK_vertical_infillbaseconf FROM triangleinfillconf WHERE FK_infillbaseconf IN " +
    kTowerInfills + " UNION SELECT FK_closing_infillbaseconf FROM triangleinfillconf WHERE FK_infillbaseconf IN " +
    kTowerInfills + ")";
const char* const kPatternTables[] = {"lineinfillconf",      "gridinfillconf",  "triangleinfillconf",
                                      "concentricinfillconf", "hexinfillconf",   "stronghexinfillconf",
                                      "zigzaginfillconf",     "roundzigzaginfillconf"};

// Builds the deletes for one set of infill bases: first the pattern rows that point at a base,
// then the bases themselves. `bases` is a parenthesised sub-select, evaluated anew by each
// statement, so it must not read rows that an earlier statement of the same list removes.
QStringList infillDeletes(const QString& bases)
{
    QStringList statements;
    for (const char* table : kPatternTables)
        statements << QStringLiteral("DELETE FROM %1 WHERE FK_infillbaseconf IN %2").arg(QLatin1String(table), bases);
    statements << QStringLiteral("DELETE FROM infillbaseconf WHERE PK IN %1").arg(bases);
    return statements;
}

// The order of this list is what makes the sub-selects work. A table that a set reads is emptied
// only after the last statement using that set, so moving a line up can make later statements
// match nothing and leave rows behind without an error.
QStringList deleteStatements()
{
    // Read through mapmeshinstancetogridsupportconf, which is why that map is deleted last among
    // the support rows, after the pillars and the configurations it leads to.
    const QString supportConfs =
        QStringLiteral("(SELECT FK_gridsupportconf FROM mapmeshinstancetogridsupportconf WHERE FK_meshinstance IN ") +
        kInstances + ")";
    QStringList s;
    // the instances' supports
    s << "DELETE FROM meshsupportpillar WHERE FK_meshsupportconfiguration IN (SELECT PK FROM "
         "meshsupportconfiguration WHERE FK_meshinstance IN " + kInstances + ")"
      << "DELETE FROM meshsupportconfiguration WHERE FK_meshinstance IN " + kInstances
      << "DELETE FROM gridsupportpillars WHERE FK_gridsupportconf IN " + supportConfs
      << "DELETE FROM gridsupportconf WHERE PK IN " + supportConfs
      << "DELETE FROM mapmeshinstancetogridsupportconf WHERE FK_meshinstance IN " + kInstances;
    // groups and per-mesh sets
    s << "DELETE FROM mapgroupmeshinstance WHERE FK_group IN (SELECT PK FROM mapslicerprojectgroup WHERE "
         "FK_slicerproject = :p) OR FK_meshinstance IN " + kInstances
      << "DELETE FROM mapslicerprojectgroup WHERE FK_slicerproject = :p"
      << "DELETE FROM projectmapslicerconftomeshinstances WHERE FK_conf IN (SELECT PK FROM "
         "projectconfmapslicerconftomeshinstances WHERE FK_slicerproject = :p) OR FK_meshinstance IN " + kInstances
      << "DELETE FROM projectconfmapslicerconftomeshinstances WHERE FK_slicerproject = :p";
    // meshes
    s << "DELETE FROM meshinstance WHERE FK_meshconf IN " + kMeshFiles
      << "DELETE FROM meshconf WHERE PK IN " + kMeshFiles + " OR FK_slicerproject = :p"
      << "DELETE FROM mapslicerprojectmeshconf WHERE FK_slicerproject = :p";
    // wipe towers with their extruder and infill rows
    s << infillDeletes(kTowerSubInfills) << infillDeletes(kTowerInfills);
    // The retraction rows are found through gcodeextruderconf, so they go before it; gcodeconf
    // goes last because the other four tables refer to it.
    s << "DELETE FROM gcodeextruderretractionconf WHERE FK_gcodeextruderconf IN (SELECT PK FROM gcodeextruderconf "
         "WHERE FK_gcodeconf IN " + kTowerGCode + ")"
      << "DELETE FROM gcodeextruderconf WHERE FK_gcodeconf IN " + kTowerGCode
      << "DELETE FROM gcodegpx WHERE FK_gcodeconf IN " + kTowerGCode
      << "DELETE FROM gcodepostprocess WHERE FK_gcodeconf IN " + kTowerGCode
      << "DELETE FROM gcodeconf WHERE PK IN " + kTowerGCode;
    // Only now may the tower maps go: kTowerGCode and kTowerInfills read them above. The wipetower
    // rows follow, as kTowers still needs them here.
    for (const char* table : {"mapwipetowerextruder", "mapwipetowerinfill", "wipetowermeshinstance"})
        s << QStringLiteral("DELETE FROM %1 WHERE FK_wipetower IN %2").arg(QLatin1String(table), kTowers);
    s << "DELETE FROM wipetower WHERE FK_project = :p";
    // cameras, statistics and profile links, the row itself
    for (const char* table : {"projectcamera", "mapprojecttomapquickstats", "mapprojecttomapdetailedstats",
                              "mapslicerprojectquickslicerprofile", "mapslicerprojectdetailedslicerprofile"})
        s << QStringLiteral("DELETE FROM %1 WHERE FK_slicerproject = :p").arg(QLatin1String(table));
    s << "DELETE FROM slicerproject WHERE PK = :p";
    return s;
}

// Binds the key to every occurrence of :p, each under a name of its own.
bool runWithKey(QSqlDatabase* db, QString statement, qulonglong projectKey)
{
    // Counts the placeholders made, which is also the number of values to bind. For example, the
    // meshconf delete holds :p twice, once inside kMeshFiles and once in its own condition, and
    // becomes a statement with :key0 and :key1. `statement` is a copy, so the caller's text stays
    // as it was.
    int n = 0;
    for (int at = statement.indexOf(QLatin1String(":p")); at >= 0; at = statement.indexOf(QLatin1String(":p"), at)) {
        // A match counts only if no letter or digit follows. In ":p)" the next character is a
        // bracket, so it is replaced; a longer name such as ":pk" would be stepped over.
        const bool whole = at + 2 >= statement.size() || !statement.at(at + 2).isLetterOrNumber();
        if (!whole) {
            at += 2;
            continue;
        }
        const QString name = QStringLiteral(":key%1").arg(n++);
        statement.replace(at, 2, name);
        // The search resumes behind the inserted name, so each pass moves forward and the loop
        // ends when indexOf gives -1.
        at += name.size();
    }
    QSqlQuery q(*db);
    if (!q.prepare(statement)) {
        DAOLog::line(QStringLiteral("deleteProject Error "), LogLevel::Error);
        DAOLog::statementReport(q);
        return false;
    }
    for (int k = 0; k < n; ++k)
        q.bindValue(QStringLiteral(":key%1").arg(k), DAOKey::bind(qlonglong(projectKey)));
    if (!q.exec()) {
        DAOLog::line(QStringLiteral("deleteProject Error "), LogLevel::Error);
        DAOLog::statementReport(q);
        return false;
    }
    return true;
}

}  // namespace

// A key without any rows is no error: each statement then simply matches nothing and the result is
// 0. parentKeyText must be empty or a decimal number, because toLongLong turns other text into 0.
int DAOProject::deleteProject(QSqlDatabase* db, qulonglong projectKey, const QString& parentKeyText)
{
    // the children move up first, to the parent or to the top level
    QSqlQuery move(*db);
    move.prepare(QStringLiteral("UPDATE slicerproject SET FK_parentproject = :parent WHERE FK_parentproject = :pk"));
    // With project 7 and the text "3", every project whose parent is 7 gets parent 3; with an
    // empty text it gets the absent key instead. Done after the delete, the children would for a
    // time name a parent that is gone.
    move.bindValue(QStringLiteral(":parent"),
                   parentKeyText.isEmpty() ? DAOKey::absent() : DAOKey::bind(parentKeyText.toLongLong()));
    move.bindValue(QStringLiteral(":pk"), DAOKey::bind(qlonglong(projectKey)));
    if (!move.exec()) {
        DAOLog::line(QStringLiteral("deleteProject Error "), LogLevel::Error);
        DAOLog::statementReport(move);
        return -1;
    }
    for (const QString& statement : deleteStatements())
        if (!runWithKey(db, statement, projectKey))
            return -1;
    return 0;
}
