#include <gtest/gtest.h>

#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>

#include "app/SlicerMain.h"
#include "support/GuiTestEnv.h"
#include "ui_MainWindow.h"
#include "viewer/OgreViewer.h"

// The main window's first start fits the screen; its size, place and the plate tabs' dock
// layout, kept when the window is closed, come back at the next start.
TEST(WindowLayout, FitsTheScreenFirstAndComesBackAtTheNextStart)
{
    GuiTestEnv env("window-layout");
    writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect placed;
    {
        ModalAnswerer answerer({QMessageBox::No});  // "Are you sure ?" after the close: stay
        SlicerMain first;
        first.restoreWindowLayout();
        ASSERT_TRUE(showActive(&first));
        // larger than the form's 800 x 600 on this screen, never beyond it
        EXPECT_GT(first.width(), 800);
        EXPECT_GT(first.height(), 600);
        EXPECT_TRUE(screen.contains(first.frameGeometry())) << first.frameGeometry().width();
        EXPECT_TRUE(first.ui->toolBar->isHidden());
        first.setGeometry(40, 50, 900, 700);
        processEventsFor(100);
        placed = first.geometry();
        first.ProjectNew();
        OgreViewer* viewer = first.currentViewer();
        ASSERT_NE(viewer, nullptr);
        auto* dock = viewer->findChild<QDockWidget*>("dockWidgetMesh");
        ASSERT_NE(dock, nullptr);
        ASSERT_NE(viewer->dockWidgetArea(dock), Qt::RightDockWidgetArea);
        viewer->addDockWidget(Qt::RightDockWidgetArea, dock);  // as a drag of its title bar ends
        first.close();
    }
    ModalAnswerer answerer;
    SlicerMain second;
    second.restoreWindowLayout();
    ASSERT_TRUE(showActive(&second));
    processEventsFor(100);
    EXPECT_EQ(second.geometry(), placed);
    EXPECT_TRUE(second.ui->toolBar->isHidden());
    second.ProjectNew();
    OgreViewer* viewer = second.currentViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->dockWidgetArea(viewer->findChild<QDockWidget*>("dockWidgetMesh")), Qt::RightDockWidgetArea);
    EXPECT_TRUE(answerer.boxes.empty());
}
