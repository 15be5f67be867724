/*
 * Drives the viewer's tool dialogs in a main window with cubes on its plate: the tests open
 * dialogs and menus through the viewer's methods, signals and buttons, then read back visibility,
 * texts, selection mode and scene state. They share a fixture that adds cube import and node
 * lookup to CubeWindowTest and clears leftover cursors afterwards. Selection is steered by writing
 * viewer->selectedNode, which sends no signal, so a test that wants an open dialog to follow emits
 * the signal or calls the update itself. Message boxes are modal, so an answerer has to exist
 * before the call that raises one.
 */
#include <gtest/gtest.h>

#include <functional>

#include <Ogre.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QKeyEvent>

#include "app/SlicerMain.h"
#include "app/StatDialog.h"
#include "app/StatusReportDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/WipeTowersDialog.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/MeshPropertiesDialog.h"
#include "viewer/tools/OgreViewerPresetsDialog.h"
#include "ui_viewerPresetsDialog.h"
#include "dialogs/SupportDialog.h"
#include "ui_supportsDialog.h"

using popup::allActions;
using popup::entries;
using popup::pressKey;
using popup::withMenu;

namespace {

class ToolDialogsTest : public CubeWindowTest {
protected:
    ToolDialogsTest() : CubeWindowTest("tooldialogs") {}

    // Override cursors form one stack for the whole application, and the support modes leave
    // theirs set. Popping until it is empty keeps a cursor from reaching the next test.
    void TearDown() override
    {
        while (QApplication::overrideCursor() != nullptr)
            QApplication::restoreOverrideCursor();
    }

    // Imports the same file count times. The copies share one mesh entry, so importCubes(2) gives
    // entries[0] with instances 0 and 1, which instanceNode() relies on.
    void importCubes(int count)
    {
        QStringList files;
        for (int i = 0; i < count; ++i)
            files << QString::fromStdString(cube);
        viewer->onImport(&files);
    }
    // The instance must have been imported before. Returns the scene node above its object, the
    // kind of node that viewer->selectedNode holds.
    Ogre::SceneNode* instanceNode(uint32_t instance)
    {
        return viewer->meshList.entries[0].instances[instance]->getParentSceneNode();
    }
};

}  // namespace

// Checks first that the dialogs are tied to this viewer, its picker and its materials, then opens
// nine windows through their slots.
TEST_F(ToolDialogsTest, EveryToolDialogIsBuiltAndShownByItsSlot)
{
    ASSERT_NE(viewer->supportsDialog, nullptr);
    EXPECT_EQ(viewer->supportsDialog->viewer(), viewer);
    EXPECT_EQ(viewer->supportsDialog->picker(), viewer->supportPaintRayCaster);
    EXPECT_EQ(viewer->supportsDialog->supportMaterials[SupportDialog::ModelPillar], "green_widget");
    EXPECT_EQ(viewer->supportsDialog->supportMaterials[SupportDialog::BedPillar], "yellow_widget");
    EXPECT_EQ(viewer->supportsDialog->supportMaterials[SupportDialog::Surface], "Voxel/Default");
    EXPECT_EQ(viewer->presetsDialog->viewer, viewer);
    EXPECT_EQ(viewer->meshPropertiesDialog->viewer, viewer);
    for (QDialog* dialog : {viewer->translationDialog, viewer->rotationDialog, viewer->scalingDialog,
                            viewer->mirrorDialog, viewer->trsDialog})
        ASSERT_NE(dialog, nullptr);
    EXPECT_GT(viewer->ui->materialListWidget->count(), 0);
    EXPECT_EQ(viewer->ui->materialListWidget->count(),
              viewer->trsDialog->findChild<QListWidget*>("materialListWidget")->count());

    struct Row {
        const char* name;
        std::function<void()> show;
        // A function rather than a pointer, so the window is looked up at the moment of the check
        // and not when the table is built.
        std::function<QWidget*()> window;
    };
    // The rows run in order on one viewer: the cube imported for the quick slicer stays on the
    // plate for the rows after it.
    const std::vector<Row> rows = {
        {"presets", [&] { viewer->showPresetsDialog(); }, [&] { return (QWidget*)viewer->presetsDialog; }},
        {"wipe towers", [&] { viewer->showWipeTowersDialog(); }, [&] { return (QWidget*)viewer->wipeTowersDialog; }},
        {"mesh properties", [&] { viewer->showMeshPropertiesDialog(); },
         [&] { return (QWidget*)viewer->meshPropertiesDialog; }},
        {"quick slicer",
         [&] {
             importCubes(1);  // an empty plate has nothing to open it for
             viewer->showQuickSliceDialog2();
         },
         [&] { return (QWidget*)viewer->quickSliceDialog->window; }},
        {"slicer", [&] { viewer->showSliceDialog(); }, [&] { return (QWidget*)viewer->sliceDialog->form.window; }},
        {"quick statistics", [&] { viewer->ShowQuickSliceStatistics(); },
         [&] { return (QWidget*)viewer->quickSliceDialog->statDialog; }},
        {"statistics", [&] { viewer->ShowSliceStatistics(); }, [&] { return (QWidget*)viewer->sliceDialog->statDialog; }},
        {"quick reports", [&] { viewer->ShowQuickSliceStatusReports(); },
         [&] { return (QWidget*)viewer->quickSliceDialog->statusReportDialog; }},
        {"reports", [&] { viewer->ShowSliceStatusReports(); },
         [&] { return (QWidget*)viewer->sliceDialog->statusReportDialog; }},
    };
    ModalAnswerer answerer;  // the detailed slicer reports the profile it cannot load
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Must be hidden beforehand, or the check after show() would prove nothing.
        EXPECT_FALSE(row.window()->isVisible());
        row.show();
        EXPECT_TRUE(row.window()->isVisible());
        row.window()->hide();
    }
}

// The steps are changed before opening, so the dialog has to pick them up from the viewer.
// ZoomIncrement is left alone: its starting value 1 is written as "1", without a decimal point.
TEST_F(ToolDialogsTest, PresetsDialogShowsTheViewersSteps)
{
    viewer->presets.RotateIncrement = 2.5;
    viewer->presets.GizmoScaleIncrement = 0.25;
    viewer->showPresetsDialog();
    EXPECT_EQ(viewer->presetsDialog->ui->RotateIncrement->text(), "2.5");
    EXPECT_EQ(viewer->presetsDialog->ui->GizmoScaleIncrement->text(), "0.25");
    EXPECT_EQ(viewer->presetsDialog->ui->ZoomIncrement->text(), "1");
}

// Walks through the dialog's whole stay: refused without a selection, opened on the second cube,
// handed to the first, unmoved by a foreign node, and closed by reject().
TEST_F(ToolDialogsTest, SupportsDialogNeedsASelectionAndFollowsTheSelectedMesh)
{
    {
        ModalAnswerer answerer;
        viewer->showSupportsDialog();
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Supports");
        EXPECT_EQ(answerer.boxes[0].text, "Please select a model before");
        EXPECT_FALSE(viewer->supportsDialog->isVisible());
    }
    importCubes(2);
    viewer->selectedNode = instanceNode(1);
    MeshInstanceSupport* second = viewer->meshList.entries[0].supports[1];
    // Gives the instance pillars to lose. Without the ASSERT that follows, the later check for an
    // empty supportObjects could pass with nothing ever built.
    second->showPillarsOnExit(viewer, true, true, "green_widget", "yellow_widget");
    ASSERT_FALSE(second->supportObjects.empty());
    viewer->showSupportsDialog();
    EXPECT_TRUE(viewer->supportsDialog->isVisible());
    ASSERT_NE(viewer->supportsDialog->selectedMesh, nullptr);
    // The pair is mesh entry and instance, so (0, 1) is the second copy of the one imported mesh.
    EXPECT_EQ(*viewer->supportsDialog->selectedMesh, std::make_pair(0u, 1u));
    EXPECT_TRUE(second->supportObjects.empty());  // the exit pillars give way while the dialog is open

    // the selection signal hands the new instance over
    viewer->selectedNode = instanceNode(0);
    emit viewer->selectedSceneNodeChanged();
    EXPECT_EQ(*viewer->supportsDialog->selectedMesh, std::make_pair(0u, 0u));

    // a node without a mesh object of the plate keeps the dialog's mesh
    Ogre::SceneNode* bare = viewer->sceneManager->getRootSceneNode()->createChildSceneNode();
    // A real ManualObject on a real node, but absent from meshList, so it is the lookup in the
    // plate that finds nothing here, not the node that is empty.
    Ogre::ManualObject* other = viewer->sceneManager->createManualObject("notAMesh");
    bare->attachObject(other);
    viewer->selectedNode = bare;
    viewer->updateSupportsDialog();
    EXPECT_EQ(*viewer->supportsDialog->selectedMesh, std::make_pair(0u, 0u));

    // closing returns to select mode and keeps the pillars on the plate
    viewer->manualSupportsDialog();
    // Called out of manual mode, so mode and title both have to change back. The editing pillars
    // in pillarObjects go, and supportObjects is filled again.
    viewer->supportsDialog->reject();
    EXPECT_EQ(viewer->selectionMode, 1);
    EXPECT_EQ(viewer->supportsDialog->windowTitle(), "Supports");
    EXPECT_TRUE(viewer->meshList.entries[0].supports[0]->pillarObjects.empty());
    EXPECT_FALSE(viewer->meshList.entries[0].supports[0]->supportObjects.empty());
    // The arrow is itself an override cursor, so the stack is not empty here; TearDown() removes
    // it.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
}

TEST_F(ToolDialogsTest, SupportModeButtonsToggleWithTitlesAndOneCursor)
{
    SupportDialog* dialog = viewer->supportsDialog;
    // a selected instance: the surfaces box that painting ticks needs one
    ModalAnswerer answerer;
    importCubes(1);
    dialog->setSelectedMesh({0, 0});
    struct Step {
        QPushButton* button;
        int mode;
        const char* title;
        Qt::CursorShape cursor;
    };
    // A second click on the same button returns to mode 1, while a click on the other button
    // switches straight over: the fourth step goes from 32 to 256 without passing through 1.
    const std::vector<Step> steps = {
        {dialog->ui->manualSupports, 32, "Supports - Manual Selection", Qt::CrossCursor},
        {dialog->ui->manualSupports, 1, "Supports", Qt::ArrowCursor},
        {dialog->ui->manualSupports, 32, "Supports - Manual Selection", Qt::CrossCursor},
        {dialog->ui->paintSupports, 256, "Supports - Paint Selection", Qt::OpenHandCursor},
        {dialog->ui->paintSupports, 1, "Supports", Qt::ArrowCursor},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        // Cleared before each click, so a tick seen afterwards was set by that click and is not
        // left from an earlier step.
        dialog->ui->showSupportsSurfaces->setCheckState(Qt::Unchecked);
        steps[i].button->click();
        EXPECT_EQ(viewer->selectionMode, steps[i].mode);
        EXPECT_EQ(dialog->windowTitle(), steps[i].title);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), steps[i].cursor);
        // painting ticks the surfaces on the way in and on the way out
        EXPECT_EQ(dialog->ui->showSupportsSurfaces->isChecked(), steps[i].button == dialog->ui->paintSupports);
    }
    // five changes, one cursor on the stack
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // (what the clear button does to painted faces is the support dialog's own test)
}

TEST_F(ToolDialogsTest, TransformFormEditsSetModifiedByTheirTable)
{
    struct Row {
        const char* form;
        QWidget* parent;
        const char* widget;
        bool sets;
    };
    // The same name can differ by form: pushButtonReset raises the flag in scale and mirror but
    // not in translate and rotate. That is also why the widget is searched below its own form.
    const std::vector<Row> rows = {
        {"translate", viewer->translationDialog, "pushButtonXUp", true},
        {"translate", viewer->translationDialog, "lineEditZ", true},
        {"translate", viewer->translationDialog, "pushButtonReset", false},
        {"translate", viewer->translationDialog, "pushButtonFinishTranslation", false},
        {"rotate", viewer->rotationDialog, "pushButtonZDown", true},
        {"rotate", viewer->rotationDialog, "lineEditY", true},
        // (Set is not listed either, but its slot marks the plate itself)
        {"rotate", viewer->rotationDialog, "pushButtonFinishRotation", false},
        {"rotate", viewer->rotationDialog, "pushButtonReset", false},
        {"scale", viewer->scalingDialog, "pushButtonReset", true},
        {"scale", viewer->scalingDialog, "lineEditHeight", true},
        {"scale", viewer->scalingDialog, "pushButtonFinishScaling", false},
        {"scale", viewer->scalingDialog, "checkBoxNonUniform", false},
        {"mirror", viewer->mirrorDialog, "pushButtonMirrorY", true},
        {"mirror", viewer->mirrorDialog, "pushButtonReset", true},
        {"mirror", viewer->mirrorDialog, "pushButtonFinishMirror", false},
        {"combined", viewer->trsDialog, "pushButtonSetR", true},
        {"combined", viewer->trsDialog, "lineEditScaleX", true},
        {"combined", viewer->trsDialog, "checkBoxNonUniform", false},
        {"dock", viewer->ui->dockWidgetTRS, "lineEditXT", true},
        {"dock", viewer->ui->dockWidgetTRS, "pushButtonResetM", true},
        {"dock", viewer->ui->dockWidgetTRS, "checkBoxNonUniform", false},
        {"dock", viewer->ui->dockWidgetTRS, "pushButtonFitToBed", false},
    };
    viewer->trsDialog->show();
    viewer->translationDialog->show();
    viewer->rotationDialog->show();
    viewer->scalingDialog->show();
    viewer->mirrorDialog->show();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.form) + " " + row.widget);
        // One flag serves all the rows; without this, the first row that raises it would carry
        // over.
        viewer->modified = false;
        QWidget* widget = row.parent->findChild<QWidget*>(row.widget);
        ASSERT_NE(widget, nullptr);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            edit->setText("1");  // set by program: no edit
            // setText() emits textChanged() but not textEdited(), so a value written by the
            // program must leave the flag down; the key press below counts as a user's edit.
            EXPECT_FALSE(viewer->modified);
            edit->setEnabled(true);  // the per-axis fields start disabled
            edit->setFocus();
            pressKey(edit, Qt::Key_2, "2");
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            check->click();
        } else {
            qobject_cast<QPushButton*>(widget)->click();
        }
        EXPECT_EQ(viewer->modified, row.sets);
    }
}

TEST_F(ToolDialogsTest, ContextMenuHoldsTheTableFromBothPlaces)
{
    // Submenu names are joined by slashes and a separator is "-", so "Edit/Align/X Min" lies two
    // levels down and "Edit/-" divides the Edit menu. Order counts.
    const QStringList expected = {
        "Import Models", "Import Models (keep origin)", "Edit/Undo", "Edit/Redo", "Edit/-", "Edit/Duplicate",
        "Edit/Duplicate Many", "Edit/Delete", "Edit/-", "Edit/Group", "Edit/UnGroup", "Edit/Rename Group",
        "Edit/Deselect All", "Edit/Align Meshes Origins", "Edit/Reset Meshes Origins", "Edit/-",
        "Edit/Align/X Min", "Edit/Align/Y Min", "Edit/Align/Z Min", "Edit/Align/X Max", "Edit/Align/Y Max",
        "Edit/Align/Z Max", "Edit/Align/X Center", "Edit/Align/Y Center", "Edit/Align/Z Center",
        "Edit/Align/Z Zero", "Tools/Select", "Tools/Show Gizmo", "Tools/Translate", "Tools/Scale", "Tools/Rotate",
        "Tools/Arrange", "Tools/Select Face, Align to Bed", "Tools/Clear Bed", "Tools/Supports",
        "Tools/Wipe Towers", "Tools/Mesh Properties", "Show and Hide/Hide Selection", "Show and Hide/Hide All",
        "Show and Hide/Hide All Except Selection", "Show and Hide/Show All", "Show and Hide/Show Selection",
        "Bed Parameters", "Camera", "Show Presets"};
    // Plain action texts in menu order, unlike the paths above. These seven need a selected node;
    // once there is one, nothing may be disabled.
    const QStringList disabled = {"Translate", "Scale", "Rotate", "Supports", "Hide Selection",
                                  "Hide All Except Selection", "Show Selection"};
    // Counted before the first menu and compared after both are closed, so actions that stayed
    // behind on the viewer would show as a higher number.
    const int actionsBefore = viewer->findChildren<QAction*>().size();

    QStringList fromView, fromTree, disabledSeen;
    // The first function opens the menu and the second looks at it while it is open; what it finds
    // is copied out, because the menu is gone afterwards.
    withMenu([&] { emit viewer->ogreWidget->customContextMenuRequested(QPoint(10, 10)); },
             [&](QMenu* menu) {
                 fromView = entries(menu);
                 for (QAction* action : allActions(menu))
                     if (!action->isEnabled())
                         disabledSeen << action->text();
                 EXPECT_EQ(menu->parent(), viewer);
             });
    withMenu([&] { emit viewer->ui->treeWidget->customContextMenuRequested(QPoint(5, 5)); },
             [&](QMenu* menu) { fromTree = entries(menu); });
    EXPECT_EQ(fromView, expected);
    EXPECT_EQ(fromTree, expected);
    EXPECT_EQ(disabledSeen, disabled);
    // closed without a choice: nothing of the menu is left
    EXPECT_EQ(viewer->findChildren<QAction*>().size(), actionsBefore);
    EXPECT_TRUE(viewer->findChildren<QMenu*>().isEmpty());

    // with a selection everything is enabled
    importCubes(1);
    viewer->selectedNode = instanceNode(0);
    withMenu([&] { viewer->showViewerContextMenu(QPoint(20, 20)); },
             [&](QMenu* menu) {
                 for (QAction* action : allActions(menu))
                     EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
             });
}

TEST_F(ToolDialogsTest, ContextMenuTextsFollowTheOpenDialogsAndEntriesRun)
{
    // The entries' texts follow the dialogs that are open: with these two shown, Translate and
    // Rotate become "Finish" entries, while Scale keeps its name.
    viewer->translationDialog->show();
    viewer->rotationDialog->show();
    QStringList tools;
    withMenu([&] { viewer->showViewerContextMenu(QPoint(20, 20)); },
             [&](QMenu* menu) {
                 // "Tools/" has 6 characters, so mid(6) turns "Tools/Finish Translate" into
                 // "Finish Translate".
                 for (QString entry : entries(menu))
                     if (entry.startsWith("Tools/"))
                         tools << entry.mid(6);
             });
    EXPECT_TRUE(tools.contains("Finish Translate"));
    EXPECT_TRUE(tools.contains("Scale"));
    EXPECT_TRUE(tools.contains("Finish Rotate"));

    // a chosen entry runs its operation
    withMenu([&] { viewer->showViewerContextMenu(QPoint(20, 20)); }, [](QMenu*) {}, "Show Presets");
    // The last argument of withMenu() names the entry to choose; the empty function before it
    // inspects nothing.
    EXPECT_TRUE(viewer->presetsDialog->isVisible());
    withMenu([&] { viewer->showViewerContextMenu(QPoint(20, 20)); }, [](QMenu*) {}, "Mesh Properties");
    EXPECT_TRUE(viewer->meshPropertiesDialog->isVisible());
    // Something has to be on the plate first, or finding no entries after Clear Bed would prove
    // nothing.
    importCubes(2);
    withMenu([&] { viewer->showViewerContextMenu(QPoint(20, 20)); }, [](QMenu*) {}, "Clear Bed");
    EXPECT_TRUE(viewer->meshList.entries.empty());
    EXPECT_TRUE(viewer->findChildren<QMenu*>().isEmpty());
}
