#include <gtest/gtest.h>

#include <functional>

#include <QDockWidget>
#include <QGuiApplication>
#include <QApplication>
#include <QTimer>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include "app/SlicerMain.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "ui_MainWindow.h"
#include "viewer/OgreViewer.h"

// The main window's first start fits the screen; its size, place and the plate tabs' dock
// layout come back at the next start, however the window was quit: closed and kept open
// after "Are you sure ?" (No), or quit through Project/Exit or Ctrl+Q (Yes), which closes
// the tabs.
TEST(WindowLayout, FitsTheScreenFirstAndComesBackAtTheNextStart) {
    struct Case {
        const char* name;
        QMessageBox::StandardButton answer;  // to "Are you sure ?"
        std::function<void(SlicerMain&)> quit;
    };
    const Case cases[] = {
        // through the window system, where the shortcuts are matched
        {"Ctrl+Q", QMessageBox::Yes,
         [](SlicerMain& window) {
             QTest::keyClick(window.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
         }},
        {"closed, then No", QMessageBox::No, [](SlicerMain& window) { window.close(); }},
        {"Project/Exit", QMessageBox::Yes,
         [](SlicerMain& window) {
             popup::chooseFromMenuBar(window, window.ui->menuSlice, window.ui->actionExit);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuiTestEnv env("window-layout");
        writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0");
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QRect placed;
        {
            ModalAnswerer answerer({c.answer});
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
            viewer->addDockWidget(Qt::RightDockWidgetArea,
                                  dock);  // as a drag of its title bar ends
            ASSERT_TRUE(showActive(&first));
            c.quit(first);
            processEventsUntil([&] { return !answerer.boxes.empty(); }, 3000);
            ASSERT_EQ(answerer.titles(), std::vector<QString>{"Exiting"});
            EXPECT_EQ(first.isVisible(), c.answer == QMessageBox::No);
        }
        // the quit ends the program's loop in main; here a loop of its own takes it, so the
        // next window's boxes open
        QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        QApplication::exec();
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
        EXPECT_EQ(viewer->dockWidgetArea(viewer->findChild<QDockWidget*>("dockWidgetMesh")),
                  Qt::RightDockWidgetArea);
        EXPECT_TRUE(answerer.boxes.empty());
    }
}
