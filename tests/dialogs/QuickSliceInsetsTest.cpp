// The quick slicer's inset widths table in the plate's own window: a cell a user types into
// refuses what no printer takes, and the default extruder reaches the rows with the values
// the form's checks accept only.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "dialogs/DialogTestTools.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "slicing/travel/ExtruderModel.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "support/ProjectWindowTest.h"
#include "ui_extruderConfiguration.h"
#include "ui_quickSlice.h"

namespace quicksliceinsets {

using dialogtesttools::clickTabsTo;

using dialogtesttools::typeIntoCell;

std::vector<ModalAnswerer::Box> titled(const ModalAnswerer& answerer, const QString& title)
{
    std::vector<ModalAnswerer::Box> found;
    for (const ModalAnswerer::Box& box : answerer.boxes)
        if (box.title == title)
            found.push_back(box);
    return found;
}

class QuickSliceInsetsTest : public CubeWindowTest {
protected:
    QuickSliceInsetsTest() : CubeWindowTest("quickslice-insets") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        quick = viewer->quickSliceDialog;
        ASSERT_NE(quick, nullptr);
        ui = quick->globalEntry.ui;
        QStringList files{QString::fromStdString(cube)};
        viewer->onImport(&files);
        quick->showQuickSliceDialog(false);
        ASSERT_TRUE(showActive(quick->window));
        table = ui->InsetsExtrusionWidths;
    }

    // a modified dialog would ask on closing, after the answerer is gone
    void TearDown() override
    {
        if (quick != nullptr)
            quick->setModified(false);
    }

    // The inset page, its table switched on by its box.
    void openTable()
    {
        ASSERT_TRUE(showActive(quick->window));
        ASSERT_NO_FATAL_FAILURE(clickTabsTo(table));
        if (!ui->UseAdvancedInsets->isChecked())
            QTest::mouseClick(ui->UseAdvancedInsets, Qt::LeftButton, Qt::NoModifier,
                              QPoint(4, ui->UseAdvancedInsets->height() / 2));
        ASSERT_TRUE(ui->UseAdvancedInsets->isChecked());
        ASSERT_TRUE(table->isEnabled());
    }

    // "Insert" of the table's menu, on the current row.
    void insertRow()
    {
        const int rows = table->rowCount();
        popup::withMenu([this] { emit table->customContextMenuRequested(QPoint(5, 5)); }, [](QMenu*) {}, "Insert");
        QCoreApplication::processEvents();
        ASSERT_EQ(table->rowCount(), rows + 1);
    }

    ExtruderDialog* rowDialog(int row) const { return quick->globalEntry.insetExtruderDialogs.at(size_t(row)); }

    QuickSliceDialog* quick = nullptr;
    Ui_quickSlice* ui = nullptr;
    QTableWidget* table = nullptr;
    ModalAnswerer answerer{{QMessageBox::Yes}};
};

// "nan", "inf", "-inf" and "1e999" read as numbers; typed into a cell each is refused there,
// once the edit closes, naming the column and the row; the cell and the row's extruder keep
// what they held.
TEST_F(QuickSliceInsetsTest, ACellThatReadsNoFiniteNumberIsRefusedWhereItIsTyped)
{
    ASSERT_NO_FATAL_FAILURE(openTable());
    if (table->rowCount() == 0)
        ASSERT_NO_FATAL_FAILURE(insertRow());
    ASSERT_NO_FATAL_FAILURE(insertRow());
    const int row = table->rowCount() - 1;
    ASSERT_GE(row, 1);
    struct Column {
        int index;
        const char* name;
    };
    for (const Column column : {Column{0, "Width"}, Column{1, "Overlap"}}) {
        for (const char* text : {"nan", "inf", "-inf", "1e999"}) {
            SCOPED_TRACE(std::string(column.name) + " " + text);
            QTableWidgetItem* cell = table->item(row, column.index);
            ASSERT_NE(cell, nullptr);
            const QString before = cell->text();
            const double width = rowDialog(row)->getModel().lineWidth;
            answerer.boxes.clear();
            ASSERT_NO_FATAL_FAILURE(typeIntoCell(cell, text));
            processEventsUntil([this] { return !titled(answerer, "QuickSliceDialog Insets").empty(); }, 10000);
            const auto refusals = titled(answerer, "QuickSliceDialog Insets");
            ASSERT_EQ(refusals.size(), 1u);
            EXPECT_EQ(refusals[0].icon, QMessageBox::Critical);
            EXPECT_EQ(refusals[0].text, QString("The %1 of inset %2 must be a number, please correct the highlighted "
                                                "cell.")
                                            .arg(column.name)
                                            .arg(row));
            EXPECT_EQ(cell->text(), before);
            EXPECT_EQ(table->currentItem(), cell);
            EXPECT_EQ(rowDialog(row)->getModel().lineWidth, width);
            EXPECT_TRUE(std::isfinite(rowDialog(row)->getModel().lineWidth));
        }
    }
    // a number is taken by the row's extruder, without a refusal
    answerer.boxes.clear();
    ASSERT_NO_FATAL_FAILURE(typeIntoCell(table->item(row, 0), "0.45"));
    processEventsFor(100);
    EXPECT_TRUE(titled(answerer, "QuickSliceDialog Insets").empty());
    EXPECT_DOUBLE_EQ(rowDialog(row)->getModel().lineWidth, 0.45);
}

// The default extruder takes the form's values when a window that shows it opens (here the
// advanced infill list); a nozzle size the form's checks refuse stays out of it, so Insert and
// "Use Default Extruder" give the rows the last size it took.
TEST_F(QuickSliceInsetsTest, ARefusedNozzleSizeDoesNotReachTheInsetRows)
{
    for (const char* text : {"nan", "abc", "inf"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(showActive(quick->window));
        ASSERT_NO_FATAL_FAILURE(clickTabsTo(ui->ExtruderNozzleSize));
        const QString nozzle = ui->ExtruderNozzleSize->text();
        ASSERT_TRUE(dialogtesttools::typeThenLeave(ui->ExtruderNozzleSize, text, ui->LayerIncrement));
        ASSERT_NO_FATAL_FAILURE(clickTabsTo(ui->SetAdvancedInfill));
        QTest::mouseClick(ui->SetAdvancedInfill, Qt::LeftButton);
        processEventsFor(50);
        quick->globalEntry.advancedInfillDialog->window->hide();

        ASSERT_NO_FATAL_FAILURE(openTable());
        if (table->rowCount() == 0)
            ASSERT_NO_FATAL_FAILURE(insertRow());
        table->setCurrentCell(-1, -1);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualItemRect(table->item(0, 0)).center());
        ASSERT_NO_FATAL_FAILURE(insertRow());
        EXPECT_EQ(table->item(1, 0)->text().toDouble(), nozzle.toDouble()) << table->item(1, 0)->text().toStdString();

        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualItemRect(table->item(0, 0)).center());
        ASSERT_EQ(table->currentRow(), 0);
        QTest::mouseClick(ui->InsetsUseDefaultExtruder, Qt::LeftButton);
        processEventsFor(50);
        EXPECT_EQ(table->item(0, 0)->text().toDouble(), nozzle.toDouble()) << table->item(0, 0)->text().toStdString();
        EXPECT_EQ(rowDialog(0)->getModel().lineWidth, nozzle.toDouble());
        EXPECT_EQ(rowDialog(0)->getModel().nozzleSize, nozzle.toDouble());

        ASSERT_NO_FATAL_FAILURE(clickTabsTo(ui->ExtruderNozzleSize));
        ASSERT_TRUE(dialogtesttools::typeThenLeave(ui->ExtruderNozzleSize, nozzle, ui->LayerIncrement));
    }
}

// A width typed into a row reaches the row's extruder record without making the extruder's
// form, which nobody opened; the dialog the row's button opens then shows the width, and its
// OK stores the record the row had given it.
TEST_F(QuickSliceInsetsTest, ATypedWidthReachesTheRowsExtruderBeforeItsDialogOpens)
{
    ASSERT_NO_FATAL_FAILURE(openTable());
    if (table->rowCount() == 0)
        ASSERT_NO_FATAL_FAILURE(insertRow());
    ExtruderDialog* extruder = rowDialog(0);
    ASSERT_NE(extruder, nullptr);
    ASSERT_TRUE(extruder->findChildren<QWidget*>().isEmpty()) << "the row's form was made before the edit";
    ASSERT_NO_FATAL_FAILURE(typeIntoCell(table->item(0, 0), "0.47"));
    processEventsFor(50);
    const ExtruderModel typed = extruder->getModel();
    EXPECT_EQ(typed.lineWidth, 0.47);
    EXPECT_TRUE(extruder->findChildren<QWidget*>().isEmpty()) << "the edit made the row's form";
    EXPECT_TRUE(titled(answerer, "QuickSliceDialog Insets").empty());

    ASSERT_EQ(table->currentRow(), 0);
    ASSERT_NO_FATAL_FAILURE(clickTabsTo(ui->insetsExtruderConfiguration));
    QTest::mouseClick(ui->insetsExtruderConfiguration, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return extruder->isVisible(); }, 5000));
    Ui_extruderConfiguration* f = extruder->form();
    EXPECT_EQ(f->ExtrusionWidth->text(), "0.47");
    QPushButton* ok = f->buttonBox->button(QDialogButtonBox::Ok);
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
    EXPECT_FALSE(extruder->isVisible());
    const ExtruderModel accepted = extruder->getModel();
    EXPECT_TRUE(accepted.Equals(typed));
    EXPECT_EQ(accepted.lineWidth, typed.lineWidth);
    EXPECT_EQ(accepted.writeSpeed, typed.writeSpeed);
    EXPECT_EQ(accepted.tool, typed.tool);
    EXPECT_EQ(accepted.toolChange, typed.toolChange);
    EXPECT_EQ(table->item(0, 0)->text(), "0.47");
}

// A row inserted into the table starts as the default extruder of the form (its filament,
// retraction and tool), its own form still unmade; the Extruder Configuration button with no
// row selected, as the window opens, opens the first row's extruder.
TEST_F(QuickSliceInsetsTest, AnInsertedRowStartsAsTheDefaultExtruderAndTheButtonOpensTheFirstRow) {
    ASSERT_NO_FATAL_FAILURE(openTable());
    for (const auto& [field, text] :
         {std::pair<QLineEdit*, const char*>{ui->FilamentDiameter, "1.75"},
          {ui->StandbyTemperature, "170"},
          {ui->gCodeTool, "T1"}}) {
        ASSERT_NO_FATAL_FAILURE(clickTabsTo(field));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
    ASSERT_NO_FATAL_FAILURE(clickTabsTo(table));
    const int rows = table->rowCount();
    ASSERT_NO_FATAL_FAILURE(insertRow());
    const int added = table->currentRow();
    ExtruderDialog* extruder = rowDialog(added);
    ASSERT_NE(extruder, nullptr);
    EXPECT_TRUE(extruder->findChildren<QWidget*>().isEmpty())
        << "the insertion made the row's form";
    const ExtruderModel m = extruder->getModel();
    EXPECT_DOUBLE_EQ(m.filamentDiameter, 1.75);
    EXPECT_DOUBLE_EQ(m.standbyTemperature, 170.0);
    EXPECT_EQ(m.tool, QString("T1"));
    EXPECT_EQ(table->rowCount(), rows + 1);

    table->setCurrentCell(-1, -1);
    ASSERT_EQ(table->currentRow(), -1);
    ASSERT_NO_FATAL_FAILURE(clickTabsTo(ui->insetsExtruderConfiguration));
    QTest::mouseClick(ui->insetsExtruderConfiguration, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return rowDialog(0)->isVisible(); }, 5000));
    EXPECT_EQ(table->currentRow(), 0);
    rowDialog(0)->hide();
}

}  // namespace quicksliceinsets
