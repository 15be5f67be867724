// Add New Entry on a master table of the main window's slicing settings: the new row is the
// chosen one, so what is added next in its detail tables is stored under it.
#include <gtest/gtest.h>

#include <QAction>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "support/PopupMenus.h"
#include "support/ProjectWindowTest.h"
#include "tables/ProfileTables.h"
#include "tables/TableFrame.h"
#include "ui_MainWindow.h"

namespace {

class NewEntryMasterTest : public ProjectWindowTest {
protected:
    NewEntryMasterTest() : ProjectWindowTest("new-entry-master", false, true) {}

    // The "Slicing settings" page, opened from the main window's menu entry.
    QTabWidget* openSlicingSettings()
    {
        window.ui->actionSettingsSlicing->trigger();
        return qobject_cast<QTabWidget*>(window.tabs->currentWidget());
    }
    static void clickTab(QTabWidget* inner, int index)
    {
        QTest::mouseClick(inner->tabBar(), Qt::LeftButton, Qt::NoModifier, inner->tabBar()->tabRect(index).center());
        QApplication::processEvents();
    }
    // A click on the row's first shown cell.
    static void clickRow(QTableView* table, int row)
    {
        int column = 0;
        while (table->isColumnHidden(column))
            ++column;
        const QModelIndex cell = table->model()->index(row, column);
        table->scrollTo(cell);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cell).center());
    }
    static int rowOfKey(QTableView* table, qlonglong key)
    {
        auto* model = qobject_cast<QSqlTableModel*>(table->model());
        return TableFrame::rowOfKey(model, key);
    }
    static void addNewEntry(QTableView* table)
    {
        popup::withMenu([&] { emit table->customContextMenuRequested(QPoint(5, 5)); }, [](QMenu*) {},
                        "Add New Entry");
    }
    qlonglong scalar(const QString& statement)
    {
        QSqlQuery query(window.database);
        return query.exec(statement) && query.next() ? query.value(0).toLongLong() : -99;
    }
};

}  // namespace

TEST_F(NewEntryMasterTest, WhatIsAddedUnderANewRowIsStoredUnderIt)
{
    const qlonglong firstPrinter = scalar("SELECT MIN(PK) FROM printercore");
    const qlonglong firstBundle = scalar(QString("SELECT MIN(PK) FROM printerconf WHERE FK_printercore = %1")
                                             .arg(firstPrinter));
    ASSERT_GE(firstBundle, 0) << "the seed has a bundle under its printer";
    ASSERT_GT(scalar(QString("SELECT COUNT(*) FROM polygonconf WHERE FK_printerconf = %1").arg(firstBundle)), 0);

    QTabWidget* inner = openSlicingSettings();
    ASSERT_NE(inner, nullptr);
    auto* printers = qobject_cast<PrinterTable*>(inner->widget(0));
    auto* bundles = qobject_cast<PrinterConfTable*>(inner->widget(1));
    auto* polygons = qobject_cast<PolygonConfTable*>(inner->widget(8));
    ASSERT_TRUE(printers && bundles && polygons);

    // the seed's printer and bundle chosen first, as a user browsing does
    clickRow(printers, rowOfKey(printers, firstPrinter));
    clickTab(inner, 1);
    ASSERT_EQ(bundles->model->rowCount(), 1);
    clickRow(bundles, 0);
    ASSERT_GT(polygons->model->rowCount(), 0);

    // Add New Entry on the printers, then on the bundles: no click in between
    clickTab(inner, 0);
    addNewEntry(printers);
    const qlonglong newPrinter = scalar("SELECT MAX(PK) FROM printercore");
    ASSERT_NE(newPrinter, firstPrinter);
    EXPECT_EQ(printers->getCurrentPk(), newPrinter);
    clickTab(inner, 1);
    EXPECT_EQ(bundles->model->rowCount(), 0) << "the bundles of the new printer are listed";
    addNewEntry(bundles);
    const qlonglong newBundle = scalar("SELECT MAX(PK) FROM printerconf");
    EXPECT_EQ(scalar(QString("SELECT FK_printercore FROM printerconf WHERE PK = %1").arg(newBundle)), newPrinter);
    EXPECT_EQ(bundles->getCurrentPk(), quint64(newBundle));
    // the bundle's sections follow it as well: the new bundle has none
    clickTab(inner, 8);
    EXPECT_EQ(polygons->model->rowCount(), 0) << "the polygon settings of the bundle chosen before are listed";

    // after a restart of the page: the new printer lists its bundle
    window.tabs->removeTab(window.tabs->indexOf(inner));
    inner->deleteLater();
    QTabWidget* reopened = openSlicingSettings();
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened, inner);
    auto* printersAgain = qobject_cast<PrinterTable*>(reopened->widget(0));
    auto* bundlesAgain = qobject_cast<PrinterConfTable*>(reopened->widget(1));
    ASSERT_TRUE(printersAgain && bundlesAgain);
    clickRow(printersAgain, rowOfKey(printersAgain, newPrinter));
    clickTab(reopened, 1);
    ASSERT_EQ(bundlesAgain->model->rowCount(), 1);
    EXPECT_EQ(bundlesAgain->model->record(0).value(0).toLongLong(), newBundle);
}
