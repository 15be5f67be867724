// Statistics entries moved between a statistics window's widgets and selector tables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <QTextEdit>

#include "store/DAOLog.h"
#include "store/DAOStats.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;
using Stats = DAOStats;

namespace {

// Widgets need a living QApplication, so googletest's environment hooks create it before the first
// test runs and delete it after the last one.
class QtApplication : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // QApplication keeps references to argc and argv for its whole life, so both have static
        // storage. The array ends in a null pointer that argc does not count.
        static int argc = 1;
        static char name[] = "test_store_forms";
        static char* argv[] = {name, nullptr};
        // An application that already exists is left alone. app then stays null, and the delete in
        // TearDown does nothing.
        if (!QApplication::instance())
            app = new QApplication(argc, argv);
    }
    void TearDown() override { delete app; }

private:
    QApplication* app = nullptr;
};

// This runs during static initialization, before main starts the tests. googletest takes ownership
// of the environment, so nothing here deletes it.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new QtApplication);

// The window's five widgets under their names, with the form's columns.
struct StatWindow
{
    StatWindow()
    {
        for (QTableWidget* t : {tableCore, tableProject, tableSliceDetail})
            t->setHorizontalHeaderLabels({"Metric", "Unit", "Value"});
        tableSlices->setHorizontalHeaderLabels({"Slice"});
    }
    // The widgets have no parent, so no Qt object deletes them and the window has to.
    ~StatWindow()
    {
        delete textEdit;
        delete tableCore;
        delete tableProject;
        delete tableSlices;
        delete tableSliceDetail;
    }
    // These initializers run before the constructor body, which relies on the tables and their
    // columns being there to label.
    QTextEdit* textEdit = new QTextEdit;
    QTableWidget* tableCore = new QTableWidget(0, 3);
    QTableWidget* tableProject = new QTableWidget(0, 3);
    QTableWidget* tableSlices = new QTableWidget(0, 1);
    QTableWidget* tableSliceDetail = new QTableWidget(0, 3);
};

QStringList rowsOf(QTableWidget* t)
{
    QStringList rows;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c)
            cells << (t->item(r, c) ? t->item(r, c)->text() : "<none>");
        rows << cells.join('|');
    }
    return rows;
}

// Fills the first three columns whatever the table's width; row 1, column 2 reads "old 1.2". The
// table takes ownership of the items.
void fill(QTableWidget* t, int rows)
{
    t->setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 3; ++c)
            t->setItem(r, c, new QTableWidgetItem(QString("old %1.%2").arg(r).arg(c)));
}

} // namespace

TEST(StatsForms, AnEntryShownReplacesTheRowsAndComesBackTheSame)
{
    StatWindow window;
    // The window starts with more rows than the entry has, 10 against 3 and 2 against 0, so a row
    // left over from before would show in the comparison.
    fill(window.tableCore, 10);
    fill(window.tableProject, 2);
    window.tableSlices->setRowCount(4);
    Stats::StatEntry entry;
    entry.logs = "Run time on: now\nsecond line";
    // The blanks around " a " and "x " and the empty unit must survive both directions unchanged.
    entry.core = {{"Total XY Distance:", "mm", "1.5"}, {" a ", "", "x "}, {"c", "d", "e"}};
    entry.slices.resize(2);
    entry.slices[0].slice = "Slice 0";
    entry.slices[1].slice = "Slice 1";
    ASSERT_EQ(Stats::SetStatDialogFromStatEntry(entry, StatWindowWidgets::of(window)), 0);
    EXPECT_EQ(rowsOf(window.tableCore), (QStringList{"Total XY Distance:|mm|1.5", " a ||x ", "c|d|e"}));
    EXPECT_EQ(window.tableProject->rowCount(), 0);
    EXPECT_EQ(rowsOf(window.tableSlices), (QStringList{"Slice 0", "Slice 1"}));
    EXPECT_EQ(window.textEdit->toPlainText(), entry.logs);

    Stats::StatEntry read;
    read.core = {{"kept", "", ""}}; // appended to, never cleared
    read.logs = "replaced";
    ASSERT_EQ(Stats::SetStatEntryFromStatDialog(StatWindowWidgets::of(window), read), 0);
    EXPECT_EQ(read.logs, "Run time on: now\nsecond line"); // one line feed, none added
    // One entry was there before and three rows are appended, so the table's second row " a " is
    // found at index 2.
    ASSERT_EQ(read.core.size(), 4);
    EXPECT_EQ(read.core[0].metric, "kept");
    EXPECT_EQ(read.core[2].metric, " a ");
    EXPECT_EQ(read.core[2].unit, "");
    EXPECT_EQ(read.core[2].value, "x ");
    EXPECT_TRUE(read.project.isEmpty());
    // The slice table shows two rows at this point, yet reading the window adds no slices to the
    // entry.
    EXPECT_TRUE(read.slices.isEmpty());

    // an empty slice list leaves the slice table without rows
    ASSERT_EQ(Stats::SetStatDialogFromStatEntry(Stats::StatEntry(), StatWindowWidgets::of(window)), 0);
    EXPECT_EQ(window.tableSlices->rowCount(), 0);
    EXPECT_EQ(window.tableCore->rowCount(), 0);
    EXPECT_EQ(window.textEdit->toPlainText(), "");
}

TEST(StatsForms, AWindowRoundTripsThroughTheDatabase)
{
    TestDatabase t("forms-stats");
    ASSERT_TRUE(t.ok);
    StatWindow window;
    window.textEdit->setPlainText("Run time on: 1\nline two");
    fill(window.tableCore, 3);
    fill(window.tableProject, 4);
    Stats::StatEntry entry;
    ASSERT_EQ(Stats::SetStatEntryFromStatDialog(StatWindowWidgets::of(window), entry), 0);
    qulonglong entryKey = 0, linkKey = 0;
    // The capture covers the save, the load and the display, and its text must still be empty at
    // the end.
    DAOLog::Capture out;
    // The link key comes before the entry key in the arguments. The load below needs the entry
    // key, so swapping the two would look up the wrong row.
    ASSERT_EQ(Stats::SaveStats_QuickSlice(t.db(), 2, entry, linkKey, entryKey), 0);
    Stats::StatEntry loaded;
    ASSERT_EQ(Stats::LoadStats_Entry(t.db(), entryKey, loaded), 0);
    // A fresh window has no rows of its own, so what it shows can only come from the loaded entry.
    StatWindow shown;
    ASSERT_EQ(Stats::SetStatDialogFromStatEntry(loaded, StatWindowWidgets::of(shown)), 0);
    EXPECT_EQ(rowsOf(shown.tableCore), rowsOf(window.tableCore));
    EXPECT_EQ(rowsOf(shown.tableProject), rowsOf(window.tableProject));
    EXPECT_EQ(shown.textEdit->toPlainText(), window.textEdit->toPlainText());
    EXPECT_EQ(out.text(), "");
}

TEST(StatsForms, SelectorsListLinksWithTheirKeysInDecimal)
{
    // The second key does not fit in 32 bits, so a narrowed key would show up as a different
    // number.
    const QVector<Stats::StatLink> links{{12, "2019-03-14T10:05:07Z"}, {9000000000LL, "2020-01-01T00:00:00Z"}};
    // Both selector functions must build the same table, so one body checks them in turn.
    for (int detailed = 0; detailed < 2; ++detailed) {
        SCOPED_TRACE(detailed);
        // The table starts as 5 by 4 with old texts and must end as 2 by 2, which shows that rows,
        // columns and headers are all replaced.
        QTableWidget selector(5, 4);
        fill(&selector, 5);
        ASSERT_EQ(detailed ? Stats::SetStatSelectorFromEntry_Detailed(links, &selector)
                           : Stats::SetStatSelectorFromEntry(links, &selector),
                  0);
        EXPECT_EQ(selector.columnCount(), 2);
        EXPECT_EQ(selector.horizontalHeaderItem(0)->text(), "Date");
        EXPECT_EQ(selector.horizontalHeaderItem(1)->text(), "fk_statentry");
        EXPECT_EQ(rowsOf(&selector), (QStringList{"2019-03-14T10:05:07Z|12", "2020-01-01T00:00:00Z|9000000000"}));
        bool ok = false;
        // The key is read back from the cell's text, so the text has to be plain base 10 without
        // grouping or an exponent.
        EXPECT_EQ(selector.item(1, 1)->text().toLongLong(&ok, 10), 9000000000LL);
        EXPECT_TRUE(ok);
    }
}
