/*
 * Checks the state of a freshly started main window and the question it asks before it goes away.
 * The exit test runs the menu action and the close button with both answers, each in a new window,
 * and watches whether the event loop ends.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include "app/SlicerMain.h"
#include "support/GuiTestEnv.h"
#include "ui_MainWindow.h"

namespace {

// A start-up with a current database in the working directory: no box at all.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override { writeVersionOnlyDatabase(env.work + "/Core.db", "R1_1_0"); }
    GuiTestEnv env{"main-window"};
};

}  // namespace

TEST_F(MainWindowTest, StartsWithoutTabReadyAndToolBarHidden)
{
    // Created before the window, so it is already in place during start-up; its empty box list at
    // the end shows that nothing was asked.
    ModalAnswerer answerer;
    SlicerMain window;
    window.show();
    processEventsFor(200);
    EXPECT_EQ(window.windowTitle(), QString("Quintrel3D Slicer"));
    EXPECT_EQ(window.statusBar()->currentMessage(), QString("Ready"));
    EXPECT_TRUE(window.ui->toolBar->isHidden());
    EXPECT_EQ(window.tabs->count(), 0);
    EXPECT_EQ(window.centralWidget(), window.tabs.get());
    EXPECT_EQ(window.tabs->tabPosition(), QTabWidget::South);
    EXPECT_TRUE(window.tabs->tabsClosable());
    EXPECT_TRUE(window.acceptDrops());
    EXPECT_TRUE(answerer.boxes.empty());
    saveWindowPng(&window, "main-window-after-start");
}

TEST_F(MainWindowTest, ExitQuestionKeepsTheWindowOrEndsTheEventLoop)
{
    struct Case {
        const char* name;
        bool useExitAction;  // else the window's close button
        QMessageBox::StandardButton answer;
        bool loopEnds;
    };
    const Case cases[] = {
        {"exit-no", true, QMessageBox::No, false},
        {"exit-yes", true, QMessageBox::Yes, true},
        {"close-no", false, QMessageBox::No, false},
        {"close-yes", false, QMessageBox::Yes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalAnswerer answerer({c.answer});
        SlicerMain window;
        window.show();
        processEventsFor(100);

        // Posted to run inside the loop started below, since a quit requested before the loop is
        // running would have no effect.
        QTimer::singleShot(0, &window, [&] {
            if (c.useExitAction)
                window.ui->actionExit->trigger();
            else
                window.close();
        });
        const bool ended = execUntilQuit(answerer);

        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, QString("Exiting"));
        EXPECT_EQ(answerer.boxes[0].text, QString("Are you sure ?"));
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Question);
        EXPECT_EQ(ended, c.loopEnds);
        // Checked for No only: the refused exit must leave the window on screen, not merely keep
        // the loop running.
        if (!c.loopEnds) {
            EXPECT_TRUE(window.isVisible());
        }
    }
}
