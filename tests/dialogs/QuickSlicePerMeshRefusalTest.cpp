// The quick slicer with a configuration per model, in the plate's own window: what keeps the
// sets' job from printing is refused in the one box of a job that cannot print, every
// problem of every set listed there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include "dialogs/DialogTestTools.h"
#include "dialogs/QuickSliceDialog.h"
#include "support/LogCapture.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "support/ProjectWindowTest.h"
#include "ui_quickSlice.h"

namespace quickslicepermeshrefusal {

using dialogtesttools::clickTabsTo;

class QuickSlicePerMeshRefusalTest : public CubeWindowTest {
protected:
    QuickSlicePerMeshRefusalTest() : CubeWindowTest("quickslice-per-mesh-refusal") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CubeWindowTest::SetUp());
        quick = viewer->quickSliceDialog;
        ASSERT_NE(quick, nullptr);
        ui = quick->globalEntry.ui;
        QStringList files{QString::fromStdString(cube), QString::fromStdString(cube)};
        viewer->onImport(&files);
        quick->showQuickSliceDialog(false);
        ASSERT_TRUE(showActive(quick->window));
        answerer.boxes.clear();  // the first opening asks for a profile
    }

    // a modified dialog would ask on closing, after the answerer is gone
    void TearDown() override
    {
        if (quick != nullptr)
            quick->setModified(false);
    }

    std::vector<QTreeWidgetItem*> instanceItems() const
    {
        std::vector<QTreeWidgetItem*> items;
        for (QTreeWidgetItemIterator it(quick->cfgTreeMeshes); *it != nullptr; ++it)
            if ((*it)->type() == 2)
                items.push_back(*it);
        return items;
    }

    void typeInto(QLineEdit* field, const QString& text)
    {
        ASSERT_NO_FATAL_FAILURE(clickTabsTo(field));
        QWidget* next = nullptr;  // another field of its page ends the edit
        for (QLineEdit* other : field->parentWidget()->findChildren<QLineEdit*>())
            if (other != field && other->isVisible() && next == nullptr)
                next = other;
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(dialogtesttools::typeThenLeave(field, text, next));
    }

    // The form's default extruder on its tool, with that tool as its tool-change code, and
    // every feature of the form on it ("Use Default Extruder" of the core page, Yes).
    void everyFeatureOn(const QString& tool)
    {
        ASSERT_NO_FATAL_FAILURE(typeInto(ui->gCodeTool, tool));
        ui->gCodeToolChange->setFocus();
        QTest::keyClick(ui->gCodeToolChange, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(ui->gCodeToolChange, Qt::Key_Delete);
        QTest::keyClicks(ui->gCodeToolChange, tool);
        ASSERT_NO_FATAL_FAILURE(clickTabsTo(ui->CoreUseDefaultExtruder));
        answerer.answers = {QMessageBox::Yes};
        QTest::mouseClick(ui->CoreUseDefaultExtruder, Qt::LeftButton);
        processEventsFor(50);
        ASSERT_EQ(answerer.boxes.size(), 1u) << answerer.boxes.front().title.toStdString() << ": "
                                             << answerer.boxes.front().text.toStdString();
        answerer.boxes.clear();
    }

    // The instance clicked in the Models page, then "Use Current Configuration" of its menu.
    void giveTheFormTo(QTreeWidgetItem* instance)
    {
        QTreeWidget* meshes = quick->cfgTreeMeshes;
        ASSERT_NO_FATAL_FAILURE(clickTabsTo(meshes));
        meshes->scrollToItem(instance);
        const QPoint at = meshes->visualItemRect(instance).center();
        QTest::mouseClick(meshes->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(instance->isSelected());
        answerer.answers = {QMessageBox::Yes};  // a set given before is replaced
        popup::withMenu([&] { quick->cfgTreeMeshContextMenu(at); }, [](QMenu*) {}, "Use Current Configuration");
        processEventsFor(50);
        for (const ModalAnswerer::Box& box : answerer.boxes)
            ASSERT_EQ(box.text, "A configuration is already set on the mesh, are you sure to update it ?");
        answerer.boxes.clear();
        answerer.answers.clear();
    }

    QuickSliceDialog* quick = nullptr;
    Ui_quickSlice* ui = nullptr;
    ModalAnswerer answerer;
};

// One set prints without a tool, the other with T1 (as T1's own set, it passes alone); the
// second also lacks a filament diameter in one row.
TEST_F(QuickSlicePerMeshRefusalTest, TheSetsProblemsAreListedInTheOneBoxOfAJobThatCannotPrint)
{
    const QString emptyTool = "has no tool while the job also prints with T1: name the tool it prints with";
    const QString noFilament = "Extruder: the extruder has no filament diameter";
    struct Case {
        const char* name;
        const char* secondDiameter;
        std::vector<QString> lines;
    };
    const Case cases[] = {
        {"a missing tool across the sets", "1.75", {emptyTool}},
        {"and a set's own problem", "0", {noFilament, emptyTool}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(clickTabsTo(ui->applyCfgAllMeshes));
        if (ui->applyCfgAllMeshes->isChecked())
            QTest::mouseClick(ui->applyCfgAllMeshes, Qt::LeftButton, Qt::NoModifier,
                              QPoint(4, ui->applyCfgAllMeshes->height() / 2));
        ASSERT_FALSE(ui->applyCfgAllMeshes->isChecked());
        const std::vector<QTreeWidgetItem*> items = instanceItems();
        ASSERT_EQ(items.size(), 2u);

        ASSERT_NO_FATAL_FAILURE(typeInto(ui->FilamentDiameter, "1.75"));
        ASSERT_NO_FATAL_FAILURE(everyFeatureOn(""));
        ASSERT_NO_FATAL_FAILURE(giveTheFormTo(items[0]));
        ASSERT_NO_FATAL_FAILURE(typeInto(ui->FilamentDiameter, c.secondDiameter));
        ASSERT_NO_FATAL_FAILURE(everyFeatureOn("T1"));
        ASSERT_NO_FATAL_FAILURE(giveTheFormTo(items[1]));

        ASSERT_TRUE(showActive(quick->window));
        {
            LogCapture quiet;
            QTest::mouseClick(ui->pushButtonSlice, Qt::LeftButton);
            processEventsFor(100);
        }
        QStringList shown;
        for (const ModalAnswerer::Box& box : answerer.boxes)
            shown << box.title + ": " + box.text;
        ASSERT_EQ(answerer.boxes.size(), 1u) << shown.join(" | ").toStdString();
        const ModalAnswerer::Box& box = answerer.boxes[0];
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.title, "QuickSlice");
        EXPECT_TRUE(box.text.startsWith("This job cannot be printed:\n")) << box.text.toStdString();
        for (const QString& line : c.lines)
            EXPECT_TRUE(box.text.contains(line)) << line.toStdString() << " in " << box.text.toStdString();
        EXPECT_EQ(quick->quickSlicer, nullptr);
        answerer.boxes.clear();
    }
}

}  // namespace quickslicepermeshrefusal
