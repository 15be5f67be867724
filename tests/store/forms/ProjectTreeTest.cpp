// The project tree and the profile-link listings, on a plain tree and plain table cells.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QStringList>
#include <QTableWidgetItem>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <cstdlib>
#include <ctime>

#include "store/DAODate.h"
#include "store/DAOLog.h"
#include "store/DAOProject.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

namespace {

class QtApplication : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "test_store_forms";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            app = new QApplication(argc, argv);
    }
    void TearDown() override { delete app; }

private:
    QApplication* app = nullptr;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new QtApplication);

// The dialog's tree: three headed columns.
struct ProjectTree
{
    ProjectTree()
    {
        tree.setColumnCount(3);
        tree.setHeaderLabels({"Project", "Description", "Creation Date"});
    }
    QTreeWidget tree;
};

void addRow(QSqlDatabase* db, int pk, const QString& parent, const QString& date = "01.02.2020 03:04:05.006")
{
    ASSERT_TRUE(exec(db, QString("INSERT INTO slicerproject(PK, Name, Description, CreationDate, FK_parentproject) "
                                 "VALUES (%1, 'p%1', 'd%1', '%3', %2)")
                             .arg(pk)
                             .arg(parent.isEmpty() ? "NULL" : parent)
                             .arg(date)));
}

// Pre-order walk: "<depth>:<column 3>", every item checked for type and expansion.
void walk(QTreeWidgetItem* item, int depth, QStringList& out)
{
    EXPECT_EQ(item->type(), 1);
    EXPECT_TRUE(item->isExpanded());
    out << QString("%1:%2").arg(depth).arg(item->text(3));
    for (int i = 0; i < item->childCount(); ++i)
        walk(item->child(i), depth + 1, out);
}

QStringList walk(QTreeWidget& tree)
{
    QStringList out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i), 0, out);
    return out;
}

class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* tz)
    {
        const char* old = std::getenv("TZ");
        hadOld = old != nullptr;
        if (hadOld)
            previous = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (hadOld)
            ::setenv("TZ", previous.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    bool hadOld = false;
    std::string previous;
};

} // namespace

TEST(ProjectTree, AnEmptyTableGivesAnEmptyTreeAndNoLine)
{
    TestDatabase t("project-tree-empty");
    ASSERT_TRUE(t.ok);
    ProjectTree p;
    DAOLog::Capture out;
    EXPECT_EQ(DAOProject::updateProjectList(&p.tree, t.db()), 0);
    EXPECT_EQ(p.tree.topLevelItemCount(), 0);
    EXPECT_EQ(out.text(), "");
}

TEST(ProjectTree, DepthFirstInKeyOrderWithUnreachableProjectsLeftOut)
{
    TestDatabase t("project-tree-order");
    ASSERT_TRUE(t.ok);
    addRow(t.db(), 5, "");
    addRow(t.db(), 2, "");
    addRow(t.db(), 9, "");
    addRow(t.db(), 7, "2");  // child of 2: directly under 2, before 5
    addRow(t.db(), 3, "2");
    addRow(t.db(), 11, "3"); // third level
    addRow(t.db(), 4, "5");
    addRow(t.db(), 20, "99");  // parent does not exist
    addRow(t.db(), 21, "22");  // a chain that never reaches the top
    addRow(t.db(), 22, "21");

    ProjectTree p;
    // the tree is appended to, never cleared
    new QTreeWidgetItem(&p.tree, QStringList{"kept"}, 1);
    p.tree.topLevelItem(0)->setExpanded(true);
    DAOLog::Capture out;
    ASSERT_EQ(DAOProject::updateProjectList(&p.tree, t.db()), 0);
    EXPECT_EQ(walk(p.tree), (QStringList{"0:", "0:2", "1:3", "2:11", "1:7", "0:5", "1:4", "0:9"}));
    EXPECT_EQ(p.tree.topLevelItem(0)->text(0), "kept");
    EXPECT_EQ(out.text(), QString("updateProjectList Create Top Level \n").repeated(3));
}

TEST(ProjectTree, ItemsCarryTheRowTextsAndTheLocalDate)
{
    TestDatabase t("project-tree-columns");
    ASSERT_TRUE(t.ok);
    addRow(t.db(), 12, "");
    addRow(t.db(), 13, "12", "not a date");
    ProjectTree p;
    DAOLog::Capture out;
    {
        ScopedTimeZone zone("UTC0");
        ASSERT_EQ(DAOProject::updateProjectList(&p.tree, t.db()), 0);
    }
    QTreeWidgetItem* top = p.tree.topLevelItem(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text(0), "p12");
    EXPECT_EQ(top->text(1), "d12");
    EXPECT_EQ(top->text(2), "01.02.2020 03:04:05.006");
    EXPECT_EQ(top->text(3), "12");
    EXPECT_EQ(top->text(4), "");
    ASSERT_EQ(top->childCount(), 1);
    EXPECT_EQ(top->child(0)->text(2), "");
    EXPECT_EQ(top->child(0)->text(4), "12");
    EXPECT_EQ(top->columnCount(), 5);
}

TEST(ProjectTree, TheShownDateIsTheOneHandedBackAtSaveInAnyZone)
{
    // a fixed instant whose UTC digits fall into the spring-forward hour of Central Europe
    const QDateTime instant(QDate(2019, 3, 31), QTime(2, 30), Qt::UTC);
    DAODate::setClock([instant] { return instant; });
    struct Case
    {
        const char* tz;
        const char* shown; // the instant on that zone's clock
    } cases[] = {{"UTC0", "31.03.2019 02:30:00.000"},
                 {"JST-9", "31.03.2019 11:30:00.000"},
                 {"EST5EDT,M3.2.0,M11.1.0", "30.03.2019 22:30:00.000"},
                 {"NPT-5:45", "31.03.2019 08:15:00.000"},
                 {"CET-1CEST,M3.5.0,M10.5.0/3", "31.03.2019 04:30:00.000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        ScopedTimeZone zone(c.tz);
        TestDatabase t("project-tree-zone");
        ASSERT_TRUE(t.ok);
        qulonglong top = 0, child = 0;
        QString topDate, childDate;
        DAOLog::Capture out;
        ASSERT_EQ(DAOProject::saveProject_slicerproject(t.db(), "top", "", "", &top, &topDate), 0);
        ASSERT_EQ(DAOProject::saveProject_slicerproject(t.db(), "child", "", QString::number(top), &child,
                                                        &childDate),
                  0);
        EXPECT_EQ(topDate, c.shown);
        EXPECT_EQ(scalar(t.db(), QString("SELECT CreationDate FROM slicerproject WHERE PK = %1").arg(top)).toString(),
                  "31.03.2019 02:30:00.000"); // stored in UTC
        ProjectTree p;
        ASSERT_EQ(DAOProject::updateProjectList(&p.tree, t.db()), 0);
        ASSERT_EQ(p.tree.topLevelItemCount(), 1);
        EXPECT_EQ(p.tree.topLevelItem(0)->text(2), c.shown);
        EXPECT_EQ(p.tree.topLevelItem(0)->child(0)->text(2), childDate);
    }
    DAODate::setClock({});
}

TEST(ProjectTree, AFailingQueryStopsTheFillAndKeepsTheItemsMade)
{
    TestDatabase t("project-tree-failure");
    ASSERT_TRUE(t.ok);
    ProjectTree p;
    ASSERT_TRUE(exec(t.db(), "DROP TABLE slicerproject"));
    {
        DAOLog::Capture out;
        EXPECT_EQ(DAOProject::updateProjectList(&p.tree, t.db()), -1);
        EXPECT_EQ(out.text(), "updateProjectListError\n");
    }
    QTreeWidgetItem parent(1);
    DAOLog::Capture out;
    EXPECT_EQ(DAOProject::updateProjectList_rec(&p.tree, t.db(), &parent, 1), -1);
    EXPECT_EQ(out.text(), "updateProjectList_recError\n");
    EXPECT_EQ(p.tree.topLevelItemCount(), 0);
}

namespace {

// Cell texts of listed rows; the cells are freed.
QStringList takeRows(DAOProject::ProfileRows& rows)
{
    QStringList out;
    for (DAOProject::ProfileRow& row : rows) {
        QStringList texts;
        for (QTableWidgetItem* cell : row) {
            texts << cell->text();
            delete cell;
        }
        out << texts.join('|');
    }
    rows.clear();
    return out;
}

} // namespace

TEST(ProjectProfileListing, ProfilesListWithTheirConfigurationAndPrinter)
{
    TestDatabase t("project-listing");
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(exec(t.db(), "INSERT INTO printercore(PK, Brand, Name, Description) VALUES (4, 'Acme', 'P1', 'x')"));
    ASSERT_TRUE(exec(t.db(), "INSERT INTO printerconf(PK, Name, Description, FK_printercore) VALUES (6, 'C1', 'y', 4)"));
    ASSERT_TRUE(exec(t.db(), "INSERT INTO quickslicerprofile(PK, name, description, FK_printerconf) VALUES (8, 'Q', 'qd', 6)"));
    ASSERT_TRUE(exec(t.db(), "INSERT INTO detailedslicerprofile(PK, Name, Description, FK_printerconf) VALUES (9, 'D', 'dd', 77)"));
    qulonglong link = 0;
    DAOLog::Capture out;
    ASSERT_EQ(DAOProject::saveProjectQuickSlice_map(t.db(), 1, 8, &link), 0);
    ASSERT_EQ(DAOProject::saveProjectQuickSlice_map(t.db(), 1, 3, &link), 0); // profile 3 does not exist
    ASSERT_EQ(DAOProject::saveProjectDetailedSlice_map(t.db(), 1, 9, &link), 0);
    ASSERT_EQ(DAOProject::saveProjectQuickSlice_map(t.db(), 2, 8, &link), 0);

    DAOProject::ProfileRows quick, detailed;
    // a row listed before stays the caller's
    quick.append(DAOProject::ProfileRow{new QTableWidgetItem("earlier")});
    ASSERT_EQ(DAOProject::select_mapslicerproject2quickslicer(t.db(), 1, &quick), 0);
    EXPECT_EQ(takeRows(quick), (QStringList{"earlier", "Acme|P1|4|C1|6|Q|qd|8",
                                            "||18446744073709551615||18446744073709551615|||3"}));
    ASSERT_EQ(DAOProject::select_mapslicerproject2detailedslicer(t.db(), 1, &detailed), 0);
    // a missing configuration: empty name, its key as stored, printer -1
    EXPECT_EQ(takeRows(detailed), (QStringList{"||18446744073709551615||77|D|dd|9"}));
    ASSERT_EQ(DAOProject::select_mapslicerproject2detailedslicer(t.db(), 5, &detailed), 0);
    EXPECT_TRUE(detailed.isEmpty());
    EXPECT_EQ(out.text(), "");
}

TEST(ProjectProfileListing, FailuresWriteTheirTagAndKeepEarlierRows)
{
    struct Case
    {
        const char* drop;
        bool quick;
        QString expected; // first line of the output
    } cases[] = {
        {"mapslicerprojectquickslicerprofile", true, "select_mapslicerproject2quickslicerError 1 "},
        {"mapslicerprojectdetailedslicerprofile", false, "select_mapslicerproject2detailedslicerError 1"},
        {"quickslicerprofile", true, "select_mapslicerproject2quickslicerError 2"},
        {"detailedslicerprofile", false, "select_mapslicerproject2detailedslicerError 2"},
        {"printerconf", true, "select_mapslicerproject2quickslicerError 3"},
        {"printercore", false, "select_mapslicerproject2detailedslicerError 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        TestDatabase t("project-listing-failure");
        ASSERT_TRUE(t.ok);
        qulonglong link = 0;
        ASSERT_EQ(DAOProject::saveProjectQuickSlice_map(t.db(), 1, 8, &link), 0);
        ASSERT_EQ(DAOProject::saveProjectDetailedSlice_map(t.db(), 1, 9, &link), 0);
        ASSERT_TRUE(exec(t.db(), QString("DROP TABLE %1").arg(c.drop)));
        DAOProject::ProfileRows rows;
        rows.append(DAOProject::ProfileRow{new QTableWidgetItem("earlier")});
        DAOLog::Capture out;
        const int r = c.quick ? DAOProject::select_mapslicerproject2quickslicer(t.db(), 1, &rows)
                              : DAOProject::select_mapslicerproject2detailedslicer(t.db(), 1, &rows);
        EXPECT_EQ(r, -1);
        const QStringList lines = out.text().split('\n');
        EXPECT_EQ(lines.first(), c.expected);
        // the first query adds the statement report, the lookups do not
        EXPECT_EQ(lines.size(), c.expected.contains("Error 1") ? 5 : 2);
        EXPECT_EQ(takeRows(rows), QStringList{"earlier"});
    }
}
