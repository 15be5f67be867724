/*
 * Drives the main window's import paths and checks what they leave behind in the
 * "recentImportFilesList" setting, the ten recent-file actions and the viewer's mesh list. The
 * first test seeds the setting, calls setCurrentFile and compares both list and actions, then
 * imports through an action and through onImport. The second closes the only tab and sends drag
 * and drop events straight to the window, so the first drop has to open a project before it can
 * import.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSettings>
#include <QTabWidget>
#include <QUrl>

#include "app/SlicerMain.h"
#include "support/GuiTestEnv.h"
#include "support/ProjectWindowTest.h"
#include "support/ViewerTestTools.h"
#include "viewer/OgreViewer.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

namespace {

// A shown main window with one project tab and a 10 mm cube file.
class ImportCommandsTest : public CubeWindowTest {
protected:
    ImportCommandsTest() : CubeWindowTest("importcommands") {}

    QString file(const std::string& name) const { return QString::fromStdString(env.work + "/" + name); }

    // Lives as long as the test, so a modal dialog raised by an import is answered instead of
    // blocking the run.
    ModalAnswerer answerer;
};

}  // namespace

TEST_F(ImportCommandsTest, RecentFilesNewestFirstAtMostTenExactNames)
{
    struct Step {
        const char* what;
        QStringList before;
        QString name;
        QStringList after;
    };
    QStringList eleven;
    for (int i = 0; i < 10; ++i)
        eleven << QString("f%1").arg(i);
    // The list above holds ten names, f0 to f9. mid(0, 9) keeps f0 to f8, so with "new" in front
    // the expected list is ten long again and f9 is gone.
    QStringList shifted = eleven.mid(0, 9);
    shifted.prepend("new");
    const Step steps[] = {
        {"third moves to the front", {"a", "b", "c", "d"}, "c", {"c", "a", "b", "d"}},
        {"an eleventh drops the oldest", eleven, "new", shifted},
        {"letter case makes two entries", {"a.stl"}, "A.stl", {"A.stl", "a.stl"}},
    };
    for (const Step& s : steps) {
        // Each step overwrites the whole setting, so none depends on the list the step before it
        // left.
        QSettings().setValue("recentImportFilesList", s.before);
        window.setCurrentFile(s.name);
        EXPECT_EQ(QSettings().value("recentImportFilesList").toStringList(), s.after) << s.what;
        // Hidden actions are checked as well: with four names, actions 0 to 3 must be visible and
        // 4 to 9 hidden.
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(window.recentFileActions[i]->isVisible(), i < s.after.size()) << s.what << i;
            if (i < s.after.size()) {
                EXPECT_EQ(window.recentFileActions[i]->text(), s.after[i]) << s.what;
            }
        }
    }
    QSettings().setValue("recentImportFilesList", QStringList());
    // The setting was emptied directly, not through setCurrentFile, so the actions have to be
    // refreshed by hand before they are checked.
    window.updateRecentFileActions();
    for (QAction* action : window.recentFileActions)
        EXPECT_FALSE(action->isVisible());

    // a recent-file action imports its file
    window.setCurrentFile(QString::fromStdString(cube));
    window.recentFileActions[0]->trigger();
    EXPECT_EQ(instanceCount(viewer), 1u);

    // a refused file stays out of the list and pushes no good one out
    writeFileBytes(env.work + "/refused.stl", "not a mesh");
    QStringList refused{file("refused.stl")};
    {
        LogCapture quiet;
        viewer->onImport(&refused);  // its repair dialog answered "Import None"
    }
    EXPECT_EQ(QSettings().value("recentImportFilesList").toStringList(), QStringList{QString::fromStdString(cube)});
    writeCubeStl(env.work + "/good.stl", 4.0f);
    QStringList good{file("good.stl")};
    viewer->onImport(&good);
    EXPECT_EQ(QSettings().value("recentImportFilesList").toStringList(),
              QStringList({file("good.stl"), QString::fromStdString(cube)}));
}

TEST_F(ImportCommandsTest, DropsOpenAProjectAndImportInDropOrder)
{
    window.closeTab_(0, true);
    ASSERT_EQ(window.currentViewer(), nullptr);
    writeCubeStl(env.work + "/b.stl", 4.0f);
    writeCubeStl(env.work + "/c.stl", 6.0f);
    QMimeData data;
    // The order c, cube, b is not alphabetical, so an import that sorted the names would fail the
    // entry checks below.
    data.setUrls({QUrl::fromLocalFile(file("c.stl")), QUrl::fromLocalFile(QString::fromStdString(cube)),
                  QUrl::fromLocalFile(file("b.stl"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    // Fetched after the drop because no viewer existed before it. The web link further down is
    // dropped on this same project.
    OgreViewer* target = window.currentViewer();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(window.tabs->tabText(window.tabs->currentIndex()), "Project: untitled");
    ASSERT_EQ(target->meshList.entries.size(), 3u);
    EXPECT_EQ(target->meshList.entries[0].name, env.work + "/c.stl");
    EXPECT_EQ(target->meshList.entries[1].name, cube);
    EXPECT_EQ(target->meshList.entries[2].name, env.work + "/b.stl");

    QMimeData text;
    text.setText("cube.stl");
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Put in the unaccepted state first, so isAccepted() can be true afterwards only if the window
    // accepted plain text.
    refused.ignore();
    QApplication::sendEvent(&window, &refused);
    EXPECT_FALSE(refused.isAccepted());

    // a web link reaches the viewer as an empty name, which it does not read
    QMimeData link;
    link.setUrls({QUrl("https://example.org/cube.stl")});
    QDragEnterEvent linkEnter(QPoint(10, 10), Qt::CopyAction, &link, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &linkEnter);
    EXPECT_TRUE(linkEnter.isAccepted());
    QDropEvent web(QPointF(10, 10), Qt::CopyAction, &link, Qt::LeftButton, Qt::NoModifier);
    captureLog();
    QApplication::sendEvent(&window, &web);
    const std::string log = capturedLog();
    // The newline directly after "= " makes the search match an empty name only; a line that went
    // on with the link's text would not be found.
    EXPECT_NE(log.find("importFilesUnsupported filename = \n"), std::string::npos);
    EXPECT_EQ(target->meshList.entries.size(), 3u);
    // nor does it enter the recent files
    EXPECT_FALSE(QSettings().value("recentImportFilesList").toStringList().contains(""));
}
