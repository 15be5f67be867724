/*
 * Drives the main window through opening, switching and closing project tabs, and checks what
 * follows the current tab: the titles, the enabled and checked actions, the tool bar and the
 * viewer's rendered picture. Each case builds its own SlicerMain on the fixture's environment,
 * whose database is written before the window exists. Results are read from the widgets, from
 * frames grabbed from the viewer and from the debug log, where one line marks each set-up of the
 * render system. Message boxes are answered by a ModalAnswerer, which also records them for the
 * checks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <Ogre.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include "app/SlicerMain.h"
#include "dialogs/QuickSliceDialog.h"
#include "slicing/QuickSlicer.h"
#include "support/GuiTestEnv.h"
#include "support/LogCapture.h"
#include "support/ViewerTestTools.h"
#include "ui_MainWindow.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"

namespace {

class TabsTest : public testing::Test {
protected:
    // Runs after env is constructed and before the test body, so the work folder is known and the
    // database is in place when a window is made.
    void SetUp() override { writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0"); }
    // Counts lines equal to the whole text, not lines that contain it. The log is read afresh on
    // each call and covers the test so far, so counts grow from round to round.
    int countLines(const std::string& line) const
    {
        const std::vector<std::string> log = env.debugLogLines();
        return int(std::count(log.begin(), log.end(), line));
    }
    GuiTestEnv env{"tabs"};
};

}  // namespace

TEST_F(TabsTest, NewShowsARenderedPlate)
{
    SlicerMain window;
    window.resize(1000, 800);
    window.show();
    window.ProjectNew();
    ASSERT_EQ(window.tabs->count(), 1);
    OgreViewer* viewer = window.currentViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(window.tabs->tabText(0), QString("Project: untitled"));
    EXPECT_EQ(window.windowTitle(), QString("Quintrel3D Slicer | Project: untitled"));
    EXPECT_FALSE(window.ui->toolBar->isHidden());
    EXPECT_TRUE(window.ui->actionSlicerQuintrel->isEnabled());
    EXPECT_FALSE(window.ui->actionQuickSlicePrintPreview->isEnabled());
    EXPECT_TRUE(window.ui->actionSelect->isChecked());

    const QImage frame = grabViewer(viewer, "tabs-new-plate");
    EXPECT_FALSE(isUniform(frame));
    // The world origin projected into the picture; it must lie inside the frame before its pixel
    // may be read.
    const QPoint centre = projectToImage(viewer, 0, 0, 0);
    ASSERT_TRUE(frame.rect().contains(centre));
    EXPECT_NE(frame.pixel(centre), frame.pixel(2, 2));  // the plate, not the background

    // A quick-slicing result enables its two actions at the next update.
    viewer->quickSliceDialog->quickSlicer = std::make_shared<QuickSlicer>();
    window.updateActionsEnabled();
    EXPECT_TRUE(window.ui->actionQuickSlicePrintPreview->isEnabled());
    EXPECT_TRUE(window.ui->actionQuickSliceSaveGCode->isEnabled());
    // The two kinds of result are kept apart: a quick result leaves the action for saving the
    // detailed slicing's G-code off.
    EXPECT_FALSE(window.ui->actionSliceSaveGCode->isEnabled());
}

TEST_F(TabsTest, TwoNewTabsAndTheToolActionsFollowTheCurrentOne)
{
    SlicerMain window;
    window.show();
    window.ProjectNew();
    window.ProjectNew();
    // Viewers are listed in the order they were opened, and the newest tab becomes the current
    // one.
    ASSERT_EQ(window.viewers.size(), 2);
    EXPECT_EQ(window.tabs->tabText(0), QString("Project: untitled"));
    EXPECT_EQ(window.tabs->tabText(1), QString("Project: untitled"));
    OgreViewer* first = window.viewers[0];
    OgreViewer* second = window.viewers[1];
    EXPECT_EQ(window.currentViewer(), second);
    Ogre::Root* root = window.ogreCommon->mRoot;
    EXPECT_EQ(root->getRenderTarget("OgreViewer_1"), first->ogreWidget->getRenderWindow());
    EXPECT_EQ(root->getRenderTarget("OgreViewer_2"), second->ogreWidget->getRenderWindow());
    EXPECT_EQ(countLines("Before OgreCommon"), 1);  // only the first found no viewer

    const QList<QAction*> tools = {window.ui->actionSelect, window.ui->actionTranslate, window.ui->actionScale,
                                   window.ui->actionRotate, window.ui->actionArrange, window.ui->actionSupports,
                                   window.ui->actionWipeTowers, window.ui->actionSelectMenu,
                                   window.ui->actionGizmo, window.ui->actionTranslateMenu,
                                   window.ui->actionScaleMenu, window.ui->actionRotateMenu,
                                   window.ui->actionArrangeMenu, window.ui->actionSelect_Face_Align_To_Bed,
                                   window.ui->actionSelect_Face_Align_To_BedMenu,
                                   window.ui->actionSupportsMenu, window.ui->actionWipeTowersMenu,
                                   window.ui->actionMeshProperties};
    // Back and forth: the actions end on the current viewer only, once each.
    window.tabs->setCurrentIndex(0);
    // The second tab was current already, and a tab widget signals only a real change, so the
    // detour over tab 0 is what makes the actions move twice.
    window.tabs->setCurrentIndex(1);
    for (QAction* action : tools) {
        SCOPED_TRACE(action->objectName().toStdString());
        // disconnect returns whether it broke a connection, so it serves as a probe: nothing may
        // lead to the first viewer, and triggered must lead to the second. The probe takes the
        // connections away, so the tools no longer work afterwards.
        EXPECT_FALSE(QObject::disconnect(action, nullptr, first, nullptr));
        EXPECT_TRUE(QObject::disconnect(action, &QAction::triggered, second, nullptr));
        EXPECT_FALSE(QObject::disconnect(action, nullptr, second, nullptr));  // there was one only
    }
}

// Closing the last tab must tear down enough for the next new project to set everything up again,
// with a picture that is really drawn each time.
TEST_F(TabsTest, CloseTheOnlyTabThenNewRebuildsTheSetUp)
{
    ModalAnswerer answerer;
    SlicerMain window;
    window.show();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        window.ProjectNew();
        ASSERT_EQ(window.viewers.size(), 1);
        // The log line adds up over the rounds, so the count equals the round only if each new
        // project does exactly one set-up.
        EXPECT_EQ(countLines("Before OgreCommon"), round);
        EXPECT_FALSE(isUniform(grabViewer(window.viewers[0], "tabs-new-round-" + std::to_string(round))));
        // Called with true, the close asks nothing; the empty list of boxes at the end confirms
        // it.
        window.closeTab_(0, true);
        EXPECT_TRUE(window.viewers.isEmpty());
        EXPECT_EQ(window.tabs->count(), 0);
        EXPECT_EQ(window.windowTitle(), QString("Quintrel3D Slicer"));
    }
    EXPECT_EQ(countLines("Exception"), 0);
    EXPECT_TRUE(answerer.boxes.empty());
}

TEST_F(TabsTest, ModeActionsFollowTheSelectionMode)
{
    // One selection mode with the actions that must end up checked; unknown marks a mode that must
    // be logged as a warning.
    struct Row {
        int mode;
        std::vector<const char*> checked;
        bool unknown;
    };
    // Modes 32 and 64 check none of the listed actions but are known, so they stay silent; 256
    // also checks none and brings the warning.
    const Row rows[] = {
        {1, {"actionSelect", "actionSelectMenu"}, false},
        {2, {"actionTranslate", "actionTranslateMenu"}, false},
        {4, {"actionRotate", "actionRotateMenu"}, false},
        {8, {"actionScale", "actionScaleMenu"}, false},
        {128, {"actionSelect_Face_Align_To_Bed", "actionSelect_Face_Align_To_BedMenu"}, false},
        {32, {}, false},
        {64, {}, false},
        {256, {}, true},
    };
    const char* modeActions[] = {"actionSelect", "actionTranslate", "actionScale", "actionRotate",
                                 "actionSelectMenu", "actionTranslateMenu", "actionScaleMenu",
                                 "actionRotateMenu", "actionSelect_Face_Align_To_Bed",
                                 "actionSelect_Face_Align_To_BedMenu"};
    SlicerMain window;
    window.ProjectNew();
    OgreViewer* viewer = window.currentViewer();
    ASSERT_NE(viewer, nullptr);
    // Make every mode action checkable, so the table can see each one.
    for (const char* name : modeActions)
        window.findChild<QAction*>(name)->setCheckable(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        // All start out checked, so an action that the call fails to switch off shows up as an
        // error.
        for (const char* name : modeActions)
            window.findChild<QAction*>(name)->setChecked(true);
        viewer->selectionMode = row.mode;
        // A new capture for each row, so the text and the warning count belong to this mode alone.
        LogCapture capture;
        window.restoreToolbarState(viewer);
        const std::string out = capture.text();
        for (const char* name : modeActions) {
            // The names are compared as strings, since == on two char pointers compares addresses.
            const bool expected = std::find_if(row.checked.begin(), row.checked.end(), [&](const char* c) {
                                      return std::string(c) == name;
                                  }) != row.checked.end();
            EXPECT_EQ(window.findChild<QAction*>(name)->isChecked(), expected) << name;
        }
        EXPECT_EQ(out, row.unknown ? "restoreToolbarState : unknown kind of selectionMode \n" : "");
        EXPECT_EQ(capture.count(LogLevel::Warning), row.unknown ? 1u : 0u);
    }
    window.restoreToolbarState(nullptr);  // nothing happens
}

TEST_F(TabsTest, ClosingAsksAndExitClosesEveryTab)
{
    SlicerMain window;
    window.show();
    window.ProjectNew();
    // The lambda runs only if the assertion fails; it then adds the whole debug log to the
    // message.
    ASSERT_EQ(window.tabs->count(), 1) << [&] {
        std::string all;
        for (const std::string& line : env.debugLogLines())
            all += line + "\n";
        return all;
    }();
    {
        // The block ends this answerer before the one for the exit is made. Answering No must
        // leave the tab open.
        ModalAnswerer answerer({QMessageBox::No});
        // Stands in for a click on the tab's close button.
        emit window.tabs->tabCloseRequested(0);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, QString("Closing tab"));
        EXPECT_EQ(answerer.boxes[0].text, QString("Are you sure to close this tab ?"));
        EXPECT_EQ(window.tabs->count(), 1);
    }
    // A tab that is no plate viewer: plate and result actions off, tool bar hidden.
    auto* plain = new QWidget();
    // addTab returns the new tab's index and the tab widget becomes the parent of the page, so
    // plain is not deleted here.
    window.tabs->setCurrentIndex(window.tabs->addTab(plain, "Settings"));
    EXPECT_EQ(window.currentViewer(), nullptr);
    for (QAction* action : {window.ui->actionSlicerImportModel, window.ui->actionSlicerExportBed,
                            window.ui->actionSlicerClearPlater, window.ui->actionSlicerQuintrel,
                            window.ui->actionSlicerSlice, window.ui->actionQuickSlicePrintPreview,
                            window.ui->actionSliceSaveGCode})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_FALSE(window.ui->menuEdit->isEnabled());
    EXPECT_TRUE(window.ui->toolBar->isHidden());
    EXPECT_EQ(window.windowTitle(), QString("Quintrel3D Slicer | Settings"));

    window.ProjectNew();
    ASSERT_EQ(window.tabs->count(), 3);
    // One Yes is enough for three tabs: the exit asks once for the whole window and not for each
    // tab.
    ModalAnswerer answerer({QMessageBox::Yes});
    // Queued so that the exit is triggered inside the event loop below; a quit before the loop
    // runs would have no effect.
    QTimer::singleShot(0, &window, [&] { window.ui->actionExit->trigger(); });
    EXPECT_TRUE(execUntilQuit(answerer));
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, QString("Exiting"));
    EXPECT_EQ(window.tabs->count(), 0);
    EXPECT_TRUE(window.viewers.isEmpty());
    EXPECT_EQ(window.windowTitle(), QString("Quintrel3D Slicer"));
}
