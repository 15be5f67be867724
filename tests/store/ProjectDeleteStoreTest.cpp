// Deleting a project with every row stored under it.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "store/DAOLog.h"
#include "store/DAOProject.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

// Every row a saved project owns, keys offset by `base`: a mesh file with an instance and
// its supports, a group, a per-mesh set, a wipe tower with its extruder and a grid infill
// (two sub-bases), a camera, statistics links and profile links.
bool addProjectRows(QSqlDatabase* db, int project, int base)
{
    // In each text {p} stands for the project key and {b} for the base. With base 1000 the mesh
    // file gets key 1100 and its instance 1200. The highest offset is 902, so bases 1000 apart
    // keep the keys of different projects from meeting.
    const QStringList statements = {
        "INSERT INTO meshconf(PK, filename) VALUES ({b}+100, 'a.stl')",
        "INSERT INTO mapslicerprojectmeshconf(FK_slicerproject, FK_meshconf) VALUES ({p}, {b}+100)",
        "INSERT INTO meshinstance(PK, FK_meshconf) VALUES ({b}+200, {b}+100)",
        "INSERT INTO meshsupportconfiguration(PK, FK_meshinstance) VALUES ({b}+300, {b}+200)",
        "INSERT INTO meshsupportpillar(FK_meshsupportconfiguration) VALUES ({b}+300)",
        "INSERT INTO gridsupportconf(PK) VALUES ({b}+400)",
        "INSERT INTO mapmeshinstancetogridsupportconf(FK_meshinstance, FK_gridsupportconf) VALUES ({b}+200, {b}+400)",
        "INSERT INTO gridsupportpillars(FK_gridsupportconf) VALUES ({b}+400)",
        "INSERT INTO mapslicerprojectgroup(PK, FK_slicerproject, name) VALUES ({b}+500, {p}, 'g')",
        "INSERT INTO mapgroupmeshinstance(FK_group, FK_meshinstance) VALUES ({b}+500, {b}+200)",
        "INSERT INTO projectconfmapslicerconftomeshinstances(PK, FK_slicerproject) VALUES ({b}+600, {p})",
        "INSERT INTO projectmapslicerconftomeshinstances(FK_conf, FK_meshinstance) VALUES ({b}+600, {b}+200)",
        "INSERT INTO wipetower(PK, FK_project) VALUES ({b}+700, {p})",
        "INSERT INTO gcodeconf(PK) VALUES ({b}+800)",
        "INSERT INTO gcodeextruderconf(PK, FK_gcodeconf) VALUES ({b}+801, {b}+800)",
        "INSERT INTO gcodeextruderretractionconf(FK_gcodeextruderconf) VALUES ({b}+801)",
        "INSERT INTO mapwipetowerextruder(FK_wipetower, FK_gcodeconf) VALUES ({b}+700, {b}+800)",
        "INSERT INTO infillbaseconf(PK) VALUES ({b}+900), ({b}+901), ({b}+902)",
        "INSERT INTO gridinfillconf(FK_infillbaseconf, FK_horizontal_infillbaseconf, FK_vertical_infillbaseconf) "
        "VALUES ({b}+900, {b}+901, {b}+902)",
        "INSERT INTO lineinfillconf(FK_infillbaseconf) VALUES ({b}+901), ({b}+902)",
        "INSERT INTO mapwipetowerinfill(FK_wipetower, FK_infill) VALUES ({b}+700, {b}+900)",
        "INSERT INTO wipetowermeshinstance(FK_wipetower) VALUES ({b}+700)",
        "INSERT INTO projectcamera(FK_slicerproject, Name) VALUES ({p}, 'Top_Cam')",
        "INSERT INTO mapprojecttomapquickstats(FK_slicerproject) VALUES ({p})",
        "INSERT INTO mapprojecttomapdetailedstats(FK_slicerproject) VALUES ({p})",
        "INSERT INTO mapslicerprojectquickslicerprofile(FK_slicerproject, FK_quickslicerprofile) VALUES ({p}, 1)",
        "INSERT INTO mapslicerprojectdetailedslicerprofile(FK_slicerproject, FK_detailedslicerprofile) VALUES ({p}, 1)",
    };
    // The replacements work on a copy of each statement. The first statement that fails ends the
    // function with false, and the rows inserted before it stay.
    for (const QString& statement : statements)
        if (!exec(db, QString(statement).replace("{b}", QString::number(base)).replace("{p}", QString::number(project))))
            return false;
    return true;
}

// The tables whose rows a project's rows own, with the column naming the owner.
const char* const kOwnedRows[][2] = {
    {"meshconf", "PK"},
    {"meshinstance", "FK_meshconf"},
    {"meshsupportconfiguration", "FK_meshinstance"},
    {"meshsupportpillar", "FK_meshsupportconfiguration"},
    {"gridsupportconf", "PK"},
    {"gridsupportpillars", "FK_gridsupportconf"},
    {"mapmeshinstancetogridsupportconf", "FK_meshinstance"},
    {"mapgroupmeshinstance", "FK_group"},
    {"projectmapslicerconftomeshinstances", "FK_conf"},
    {"gcodeconf", "PK"},
    {"gcodeextruderconf", "FK_gcodeconf"},
    {"gcodeextruderretractionconf", "FK_gcodeextruderconf"},
    {"infillbaseconf", "PK"},
    {"gridinfillconf", "FK_infillbaseconf"},
    {"lineinfillconf", "FK_infillbaseconf"},
    {"mapwipetowerextruder", "FK_wipetower"},
    {"mapwipetowerinfill", "FK_wipetower"},
    {"wipetowermeshinstance", "FK_wipetower"},
};
// These tables hold the project key itself, so their rows are counted by equality. The tables
// above know just the keys of their owners and are counted by the range that belongs to the base.
const char* const kProjectRows[][2] = {
    {"mapslicerprojectmeshconf", "FK_slicerproject"},
    {"mapslicerprojectgroup", "FK_slicerproject"},
    {"projectconfmapslicerconftomeshinstances", "FK_slicerproject"},
    {"wipetower", "FK_project"},
    {"projectcamera", "FK_slicerproject"},
    {"mapprojecttomapquickstats", "FK_slicerproject"},
    {"mapprojecttomapdetailedstats", "FK_slicerproject"},
    {"mapslicerprojectquickslicerprofile", "FK_slicerproject"},
    {"mapslicerprojectdetailedslicerprofile", "FK_slicerproject"},
};

// Rows of the project (or owned by rows keyed from base) per table, "table:n" each.
QString rowCounts(QSqlDatabase* db, int project, int base)
{
    // The result lists tables and counts but no keys, for example "meshconf:1" or
    // "infillbaseconf:3". Projects filled by addProjectRows with different bases therefore give
    // the same text and can be compared directly.
    QStringList out;
    for (const auto& row : kOwnedRows)
        out << QString("%1:%2").arg(row[0]).arg(
                   scalar(db, QString("SELECT count(*) FROM %1 WHERE %2 BETWEEN %3 AND %4")
                                  .arg(row[0], row[1])
                                  .arg(base + 100)
                                  .arg(base + 999))
                       .toInt());
    for (const auto& row : kProjectRows)
        out << QString("%1:%2").arg(row[0]).arg(
                   scalar(db, QString("SELECT count(*) FROM %1 WHERE %2 = %3").arg(row[0], row[1]).arg(project)).toInt());
    // The project's own row is counted too, so a project without that row cannot match the
    // reference text.
    out << QString("slicerproject:%1").arg(scalar(db, QString("SELECT count(*) FROM slicerproject WHERE PK = %1").arg(project)).toInt());
    return out.join(',');
}

class ProjectDeleteStore : public testing::Test {
protected:
    // A failed ASSERT here ends the setup, and the test framework then skips the test body, so no
    // test runs on a half-filled database.
    void SetUp() override
    {
        ASSERT_TRUE(t.ok);
        // 10 with child 11 and grandchild 12; 20 beside it; 30 under 20 with child 31
        ASSERT_TRUE(exec(t.db(), "INSERT INTO slicerproject(PK, Name, FK_parentproject) VALUES (10, 'P', NULL), "
                                 "(11, 'C', 10), (12, 'G', 11), (20, 'O', NULL), (30, 'M', 20), (31, 'N', 30)"));
        // Projects 10, 11 and 30 get rows: one to delete, its child and one in another tree. The
        // reference text is taken from project 10 before a test changes anything.
        ASSERT_TRUE(addProjectRows(t.db(), 10, 1000));
        ASSERT_TRUE(addProjectRows(t.db(), 11, 2000));
        ASSERT_TRUE(addProjectRows(t.db(), 30, 3000));
        full = rowCounts(t.db(), 10, 1000);
    }

    // Writes each project as key and parent, with "-" for NULL. The inner query sorts by PK to
    // give the text a fixed order; after the setup it reads "10:-,11:10,12:11,20:-,30:20,31:30".
    QString parents()
    {
        return scalar(t.db(), "SELECT group_concat(PK || ':' || ifnull(FK_parentproject, '-'), ',') FROM "
                              "(SELECT * FROM slicerproject ORDER BY PK)")
            .toString();
    }

    TestDatabase t{"project-delete"};
    QString full;
};

}  // namespace

TEST_F(ProjectDeleteStore, ATopLevelProjectGoesWithEverythingItOwnsAndItsChildrenMoveUp)
{
    ASSERT_EQ(rowCounts(t.db(), 11, 2000), full);  // every table holds a row to delete
    DAOLog::Capture out;
    // The last argument is the parent's key as text, and the empty text means there is none. Child
    // 11 then gets NULL as its parent and becomes a top-level project, while 12 stays under 11.
    ASSERT_EQ(DAOProject::deleteProject(t.db(), 10, ""), 0);
    EXPECT_EQ(out.text(), "");
    // Turns the reference into the text expected after the delete by setting each count to zero,
    // such as "infillbaseconf:3" to "infillbaseconf:0". The copy keeps the reference itself for
    // the checks on the other projects.
    const QString none = QString(full).replace(QRegularExpression(":\\d+"), ":0");
    EXPECT_EQ(rowCounts(t.db(), 10, 1000), none);
    // the child keeps its subtree and its rows; the other projects are untouched
    EXPECT_EQ(parents(), "11:-,12:11,20:-,30:20,31:30");
    EXPECT_EQ(rowCounts(t.db(), 11, 2000), full);
    EXPECT_EQ(rowCounts(t.db(), 30, 3000), full);
}

TEST_F(ProjectDeleteStore, AChildProjectsChildrenMoveUnderItsParent)
{
    ASSERT_EQ(DAOProject::deleteProject(t.db(), 30, "20"), 0);
    EXPECT_EQ(parents(), "10:-,11:10,12:11,20:-,31:20");
    // The parent key is passed as text but must be stored as a number. parents() prints "20" in
    // both cases, so the storage type needs its own check.
    EXPECT_EQ(scalar(t.db(), "SELECT typeof(FK_parentproject) FROM slicerproject WHERE PK = 31").toString(), "integer");
    EXPECT_EQ(rowCounts(t.db(), 10, 1000), full);
}

TEST_F(ProjectDeleteStore, ARefusedDeleteReportsAndARollbackKeepsEveryRow)
{
    // The trigger refuses one of the deletes the operation needs. RAISE(ABORT) undoes the
    // statement that hit it but leaves the transaction open, so other deletes already done would
    // remain without a rollback.
    ASSERT_TRUE(exec(t.db(), "CREATE TEMP TRIGGER refuse BEFORE DELETE ON projectcamera "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString before = parents();
    // The transaction belongs to the caller: deleteProject reports -1, and it is the rollback
    // below that brings the rows back. Code that calls it without a transaction could be left with
    // a partly deleted project.
    ASSERT_TRUE(t.db()->transaction());
    DAOLog::Capture out;
    EXPECT_EQ(DAOProject::deleteProject(t.db(), 10, ""), -1);
    EXPECT_TRUE(out.text().startsWith("deleteProject Error \n")) << out.text().toStdString();
    EXPECT_TRUE(out.text().contains("refused"));
    ASSERT_TRUE(t.db()->rollback());
    EXPECT_EQ(parents(), before);
    EXPECT_EQ(rowCounts(t.db(), 10, 1000), full);
}
