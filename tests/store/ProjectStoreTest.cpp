// Project rows and their profile links.
#include <gtest/gtest.h>

#include <QDateTime>

#include <functional>

#include "store/DAOLog.h"
#include "store/DAOProject.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

// Runs the project store functions against a database made afresh for the test or case, then reads
// the tables back with plain SQL, so a call is judged by the rows it leaves. A call returns 0 or
// -1, hands keys, dates and names back through its arguments, and writes failures to the log,
// which a DAOLog::Capture in scope collects. The ProjectStore tests work on slicerproject, the
// ProjectLinks tests on the two map tables that tie a project to quick and detailed profiles.
TEST(ProjectStore, SaveStoresNullOrTheParsedParent)
{
    TestDatabase t("project-save");
    ASSERT_TRUE(t.ok);
    DAOLog::Capture out;
    qulonglong top = 0, child = 0;
    QString date;
    // The parent key comes as text: an empty string stores NULL, and "12" stores the number 12. No
    // project 12 exists, so the second insert also shows that a parent need not exist.
    ASSERT_EQ(DAOProject::saveProject_slicerproject(t.db(), "A", "first", "", &top, &date), 0);
    ASSERT_EQ(DAOProject::saveProject_slicerproject(t.db(), "B", "", "12", &child, &date), 0);
    EXPECT_GT(child, top);
    EXPECT_EQ(scalar(t.db(), QString("SELECT FK_parentproject IS NULL FROM slicerproject WHERE PK = %1").arg(top)).toInt(), 1);
    // typeof in front of the value checks the storage class together with the number; a parent
    // stored as text would read text12.
    EXPECT_EQ(scalar(t.db(), QString("SELECT typeof(FK_parentproject) || FK_parentproject FROM slicerproject WHERE PK = %1")
                                 .arg(child))
                  .toString(),
              "integer12");
    EXPECT_EQ(scalar(t.db(), QString("SELECT Name || '/' || Description FROM slicerproject WHERE PK = %1").arg(top)).toString(),
              "A/first");
    EXPECT_EQ(out.text(), "");
}

TEST(ProjectStore, AFailedInsertStillHandsBackTheDateAndLeavesTheKey)
{
    TestDatabase t("project-save-failure");
    ASSERT_TRUE(t.ok);
    // The trigger refuses the insert while it runs, after the statement was prepared, and its
    // message becomes the error text expected as the third log line. A TEMP trigger belongs to
    // this connection alone.
    ASSERT_TRUE(exec(t.db(), "CREATE TEMP TRIGGER refuse BEFORE INSERT ON slicerproject "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    qulonglong key = 77;
    QString date;
    DAOLog::Capture out;
    EXPECT_EQ(DAOProject::saveProject_slicerproject(t.db(), "A", "", "", &key, &date), -1);
    EXPECT_EQ(key, 77u);
    // Parsing with the exact format rejects an empty string as well as another layout, so this
    // proves that the date was filled in although no row was written.
    EXPECT_TRUE(QDateTime::fromString(date, "dd.MM.yyyy hh:mm:ss.zzz").isValid()) << date.toStdString();
    const QStringList lines = out.text().split('\n');
    // Five parts mean four line breaks. Asserted, because the indexing below would run out of
    // range on a shorter list.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "saveProject_slicerproject");
    EXPECT_TRUE(lines[1].startsWith("INSERT INTO slicerproject(Name, Description, CreationDate, FK_parentproject)"));
    EXPECT_EQ(lines[2], "refused");
}

TEST(ProjectStore, RenameDescribeAndDelete)
{
    TestDatabase t("project-rename");
    ASSERT_TRUE(t.ok);
    DAOLog::Capture out;
    qulonglong key = 0, child = 0;
    QString date;
    ASSERT_EQ(DAOProject::saveProject_slicerproject(t.db(), "A", "", "", &key, &date), 0);
    ASSERT_EQ(DAOProject::saveProject_slicerproject(t.db(), "B", "", QString::number(key), &child, &date), 0);

    QString name;
    // The name goes in and out: the empty one is replaced by ChangeMe, and the caller gets back
    // the name that was stored. A name with text, as in the next rename, comes back unchanged.
    ASSERT_EQ(DAOProject::renameProject(t.db(), key, name), 0);
    EXPECT_EQ(name, "ChangeMe");
    name = "Renamed";
    ASSERT_EQ(DAOProject::renameProject(t.db(), child, name), 0);
    EXPECT_EQ(name, "Renamed");
    ASSERT_EQ(DAOProject::updateProjectDescription(t.db(), key, "about"), 0);
    // The second description shows as empty text after the colon. Had it been stored as NULL, the
    // whole concatenation for that row would be NULL and group_concat would leave the row out.
    EXPECT_EQ(scalar(t.db(), "SELECT group_concat(Name || ':' || Description, ',') FROM slicerproject").toString(),
              "ChangeMe:about,Renamed:");

    // missing keys succeed and change nothing
    name = "x";
    EXPECT_EQ(DAOProject::renameProject(t.db(), 999, name), 0);
    EXPECT_EQ(DAOProject::updateProjectDescription(t.db(), 999, "x"), 0);
    EXPECT_EQ(DAOProject::delete_slicerproject(t.db(), 999), 0);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM slicerproject").toInt(), 2);

    // the row alone: the child keeps its parent key
    ASSERT_EQ(DAOProject::delete_slicerproject(t.db(), key), 0);
    // With keys 1 and 2 the remaining row reads 2:1. A parent reset to NULL would make the
    // expression NULL and the text empty.
    EXPECT_EQ(scalar(t.db(), "SELECT group_concat(PK || ':' || FK_parentproject) FROM slicerproject").toString(),
              QString("%1:%2").arg(child).arg(key));
    EXPECT_EQ(out.text(), "");
}

TEST(ProjectStore, RowFailuresWriteTheirTagAlone)
{
    TestDatabase t("project-row-failures");
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(exec(t.db(), "DROP TABLE slicerproject"));
    QString name = "n";
    struct Case
    {
        std::function<int()> run;
        // The whole expected output, with its closing blank and line break: the statement and the
        // SQL error are not logged here, unlike in a failed save.
        QString line;
    } cases[] = {
        {[&] { return DAOProject::renameProject(t.db(), 1, name); }, "renameProject Error \n"},
        {[&] { return DAOProject::updateProjectDescription(t.db(), 1, "d"); }, "updateProjectDescription Error \n"},
        {[&] { return DAOProject::delete_slicerproject(t.db(), 1); }, "delete_slicerproject Error \n"},
    };
    for (const Case& c : cases) {
        DAOLog::Capture out;
        EXPECT_EQ(c.run(), -1);
        EXPECT_EQ(out.text(), c.line);
    }
}

TEST(ProjectLinks, AProjectWithoutLinks)
{
    TestDatabase t("project-links-none");
    ASSERT_TRUE(t.ok);
    // Flags start true and keys at odd values, so the checks can tell the two apart: a missing
    // link clears its flag but leaves its key as it was. Callers must read the flag first.
    bool hasQuick = true, hasDetailed = true;
    qlonglong quick = 41, detailed = 42;
    DAOLog::Capture out;
    ASSERT_EQ(DAOProject::LoadProject_Profiles(t.db(), 3, &hasQuick, &quick, &hasDetailed, &detailed), 0);
    EXPECT_FALSE(hasQuick);
    EXPECT_FALSE(hasDetailed);
    EXPECT_EQ(quick, 41);
    EXPECT_EQ(detailed, 42);
    EXPECT_EQ(DAOProject::delete_mapslicerproject2quickslicerAll(t.db(), 3), 0);
    EXPECT_EQ(DAOProject::delete_mapslicerproject2detailedslicerAll(t.db(), 3), 0);
    EXPECT_EQ(DAOProject::delete_mapslicerproject2quickslicer(t.db(), 3, 1), 0);
    EXPECT_EQ(out.text(), "");
}

TEST(ProjectLinks, FirstLinksLoadAndDeletesRemoveEveryMatchingRow)
{
    TestDatabase t("project-links");
    ASSERT_TRUE(t.ok);
    qulonglong first = 0, second = 0, link = 0;
    ASSERT_EQ(DAOProject::saveProjectQuickSlice_map(t.db(), 1, 8, &first), 0);
    ASSERT_EQ(DAOProject::saveProjectQuickSlice_map(t.db(), 1, 8, &second), 0); // the same pair twice
    EXPECT_GT(second, first);
    // 5 is stored after 8 so that first means the earliest link and not the smallest key: the load
    // must return 8.
    ASSERT_EQ(DAOProject::saveProjectQuickSlice_map(t.db(), 1, 5, &link), 0);
    ASSERT_EQ(DAOProject::saveProjectQuickSlice_map(t.db(), 2, 8, &link), 0);
    ASSERT_EQ(DAOProject::saveProjectDetailedSlice_map(t.db(), 1, 6, &link), 0);
    ASSERT_EQ(DAOProject::saveProjectDetailedSlice_map(t.db(), 1, 7, &link), 0);
    ASSERT_EQ(DAOProject::saveProjectDetailedSlice_map(t.db(), 2, 6, &link), 0);

    bool hasQuick = false, hasDetailed = false;
    qlonglong quick = -1, detailed = -1;
    ASSERT_EQ(DAOProject::LoadProject_Profiles(t.db(), 1, &hasQuick, &quick, &hasDetailed, &detailed), 0);
    EXPECT_TRUE(hasQuick);
    EXPECT_TRUE(hasDetailed);
    EXPECT_EQ(quick, 8);
    EXPECT_EQ(detailed, 6);

    ASSERT_EQ(DAOProject::delete_mapslicerproject2quickslicer(t.db(), 1, 8), 0);
    EXPECT_EQ(scalar(t.db(), "SELECT group_concat(FK_slicerproject || ':' || FK_quickslicerprofile) "
                             "FROM mapslicerprojectquickslicerprofile")
                  .toString(),
              "1:5,2:8");
    ASSERT_EQ(DAOProject::delete_mapslicerproject2detailedslicer(t.db(), 1, 7), 0);
    // The quick links of project 1 go before the detailed ones are listed, which shows that the
    // quick delete leaves the detailed table alone.
    ASSERT_EQ(DAOProject::delete_mapslicerproject2quickslicerAll(t.db(), 1), 0);
    EXPECT_EQ(scalar(t.db(), "SELECT group_concat(FK_slicerproject || ':' || FK_detailedslicerprofile) "
                             "FROM mapslicerprojectdetailedslicerprofile")
                  .toString(),
              "1:6,2:6");
    ASSERT_EQ(DAOProject::delete_mapslicerproject2detailedslicerAll(t.db(), 1), 0);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM mapslicerprojectdetailedslicerprofile").toInt(), 1);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM mapslicerprojectquickslicerprofile").toInt(), 1);
}

TEST(ProjectLinks, FailuresWriteTheirLines)
{
    struct Case
    {
        const char* drop;
        // Takes the database as a parameter because each case makes its own inside the loop; one
        // with a dropped table could not serve the next case.
        std::function<int(QSqlDatabase*)> run;
        QString firstLine;
        int lines; // including the tag line
    } cases[] = {
        {"mapslicerprojectquickslicerprofile",
         [](QSqlDatabase* db) { qulonglong k = 5; return DAOProject::saveProjectQuickSlice_map(db, 1, 2, &k); },
         "saveProjectQuickSlice_map", 4},
        {"mapslicerprojectdetailedslicerprofile",
         [](QSqlDatabase* db) { qulonglong k = 5; return DAOProject::saveProjectDetailedSlice_map(db, 1, 2, &k); },
         "saveProjectDetailedSlice_map", 4},
        {"mapslicerprojectquickslicerprofile",
         [](QSqlDatabase* db) { return DAOProject::delete_mapslicerproject2quickslicer(db, 1, 2); },
         "delete_mapslicerproject2quickslicer Error ", 4},
        {"mapslicerprojectdetailedslicerprofile",
         [](QSqlDatabase* db) { return DAOProject::delete_mapslicerproject2detailedslicer(db, 1, 2); },
         "delete_mapslicerproject2detailedslicer Error ", 1},
        {"mapslicerprojectquickslicerprofile",
         [](QSqlDatabase* db) { return DAOProject::delete_mapslicerproject2quickslicerAll(db, 1); },
         "delete_mapslicerproject2quickslicer Error ", 1},
        {"mapslicerprojectdetailedslicerprofile",
         [](QSqlDatabase* db) { return DAOProject::delete_mapslicerproject2detailedslicerAll(db, 1); },
         "delete_mapslicerproject2detailedslicer Error ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine.toStdString());
        TestDatabase t("project-links-failure");
        ASSERT_TRUE(t.ok);
        ASSERT_TRUE(exec(t.db(), QString("DROP TABLE %1").arg(c.drop)));
        DAOLog::Capture out;
        EXPECT_EQ(c.run(t.db()), -1);
        QStringList lines = out.text().split('\n');
        // Each line ends with a break, so the split leaves an empty last part: two lines give
        // three parts.
        lines.removeLast();
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines[0], c.firstLine);
    }
}

TEST(ProjectLinks, AFailedQuickQueryLeavesTheDetailedOutputs)
{
    TestDatabase t("project-links-load-failure");
    ASSERT_TRUE(t.ok);
    qulonglong link = 0;
    // Had the detailed query run after the failed quick one, this link would turn detailed from 4
    // into 6. A reset at the start would show as hasDetailed false.
    ASSERT_EQ(DAOProject::saveProjectDetailedSlice_map(t.db(), 1, 6, &link), 0);
    ASSERT_TRUE(exec(t.db(), "DROP TABLE mapslicerprojectquickslicerprofile"));
    bool hasQuick = true, hasDetailed = true;
    qlonglong quick = 3, detailed = 4;
    DAOLog::Capture out;
    EXPECT_EQ(DAOProject::LoadProject_Profiles(t.db(), 1, &hasQuick, &quick, &hasDetailed, &detailed), -1);
    EXPECT_FALSE(hasQuick);
    EXPECT_TRUE(hasDetailed);
    EXPECT_EQ(detailed, 4);
    const QStringList lines = out.text().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "LoadProject_Profiles");
    EXPECT_EQ(lines[1], "SELECT FK_quickslicerprofile FROM mapslicerprojectquickslicerprofile WHERE FK_slicerproject = :FK_project ");
}
